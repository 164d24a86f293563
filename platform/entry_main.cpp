// The process entry on Linux: main calls the program's WinMain with our
// module instance, no previous instance, the arguments as one command line
// and SW_SHOWDEFAULT, and returns its result.
//
// It lives in a library of its own (platform_entry) that the platform target
// links after everything else, so a program with a main of its own (a test
// with gtest_main) never pulls it in. For that the object must define main
// and nothing else that another object could need: no templates, no inline
// functions, only C library calls and the layer's expectWindows, and the module
// instance is the linker's __executable_start, as platform::moduleInstance()
// returns it.

#include <cstdlib>
#include <cstring>

#include "platform/warm_up.h"
#include "platform/win32.h"

extern "C" char __executable_start;

int main(int argc, char** argv) {
    // A WinMain program opens windows: once it registers a class, the display
    // connection can get ready with the fonts while it does its own work.
    platform::expectWindows();
    // The arguments after the program name, separated by spaces; one with a
    // space or tab in it (or an empty one) is quoted, as on a Windows command line.
    std::size_t length = 1;
    for (int i = 1; i < argc; ++i) length += std::strlen(argv[i]) + 3;
    char* commandLine = static_cast<char*>(std::malloc(length));
    if (commandLine == nullptr) return EXIT_FAILURE;
    char* end = commandLine;
    for (int i = 1; i < argc; ++i) {
        std::size_t size = std::strlen(argv[i]);
        bool quote = size == 0 || std::strpbrk(argv[i], " \t") != nullptr;
        if (i > 1) *end++ = ' ';
        if (quote) *end++ = '"';
        std::memcpy(end, argv[i], size);
        end += size;
        if (quote) *end++ = '"';
    }
    *end = '\0';
    int result = WinMain(reinterpret_cast<HINSTANCE>(&__executable_start), nullptr, commandLine, SW_SHOWDEFAULT);
    std::free(commandLine);
    return result;
}
