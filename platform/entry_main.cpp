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
    // The arguments after the program name, separated by spaces, written so
    // that the Windows rules read them back: one with a space, a tab or a
    // quote in it (or an empty one) is quoted, a quote is escaped with a
    // backslash, and backslashes before a quote (or the closing one) doubled.
    std::size_t length = 1;
    for (int i = 1; i < argc; ++i) length += 2 * std::strlen(argv[i]) + 3;
    char* commandLine = static_cast<char*>(std::malloc(length));
    if (commandLine == nullptr) return EXIT_FAILURE;
    char* end = commandLine;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        bool quote = *argument == '\0' || std::strpbrk(argument, " \t\"") != nullptr;
        if (i > 1) *end++ = ' ';
        if (quote) *end++ = '"';
        for (const char* c = argument;; ++c) {
            std::size_t backslashes = 0;
            while (*c == '\\') ++backslashes, ++c;
            bool beforeQuote = *c == '"' || (*c == '\0' && quote);
            for (std::size_t b = 0; b < (beforeQuote ? 2 * backslashes : backslashes); ++b) *end++ = '\\';
            if (*c == '\0') break;
            if (*c == '"') *end++ = '\\';
            *end++ = *c;
        }
        if (quote) *end++ = '"';
    }
    *end = '\0';
    int result = WinMain(reinterpret_cast<HINSTANCE>(&__executable_start), nullptr, commandLine, SW_SHOWDEFAULT);
    std::free(commandLine);
    return result;
}
