#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// nodvarel's command line: nodvarel [--weight W] [--reports DIR] [--seed N] [TOPOLOGY], or one of
// --example, --help, --version.

// The arguments of a Windows command line as WinMain receives it (without
// the program's name), split as the Microsoft C runtime splits them: blanks
// and tabs separate arguments except inside double quotes; 2n backslashes
// before a quote give n backslashes and the quote opens or closes a quoted
// part, 2n + 1 give n backslashes and a literal quote; two quotes inside a
// quoted part give one literal quote and end the part; other backslashes
// are literal. An unclosed quoted part runs to the end.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

struct ProgramRequest {
    enum class Action { Run, ShowHelp, ShowVersion };
    Action action = Action::Run;
    bool example = false;  // --example: the installed example in the per-user data folder
    std::string topology;  // empty: network.txt in the working directory
    std::string weight;    // --weight; empty for the reader's default
    std::string reports;   // --reports; empty: the reports go beside the topology file
    std::optional<unsigned> seed;  // --seed: the random groups' seed; none: the clock's
    std::string error;     // what is wrong with the command line; empty when nothing is
};

ProgramRequest parseProgramArguments(const std::vector<std::string>& arguments);

// The text of --help.
extern const char programUsage[];
