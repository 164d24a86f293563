// The process entry on Linux: main calls the program's WinMain with our
// module instance, no previous instance, the arguments as one command line
// and SW_SHOWDEFAULT, and returns its result. It lives in a library of its
// own (platform_entry) that the platform target links after everything
// else, so a program with a main of its own (a test) never pulls it in.

#include <string>

#include "platform/resources.h"

namespace {

// The arguments after the program name, separated by spaces; an argument
// with a space or tab in it is quoted, as a Windows command line would hold it.
std::string commandLineOf(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        bool quote = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
        if (i > 1) line += ' ';
        line += quote ? '"' + argument + '"' : argument;
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    std::string commandLine = commandLineOf(argc, argv);
    return WinMain(platform::moduleInstance(), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
