#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "study/exact_steiner_tree.h"
#include "study/tree_kind.h"

// The command line of nodvarel-study.
struct StudyOptions {
    std::string file;
    std::string weight;  // empty: the loader's default for the format
    std::vector<int> sizes{6, 7, 8, 9, 10, 11};
    int groups = 1000;
    std::uint64_t seed = 1;
    int threads = 1;  // the machine's cores unless given
    TreeSelection trees{true, true, true, true};
    int exactUpTo = exactSteinerMemberLimit;
    std::string out = "study.csv";
    std::string plot;  // empty: no plot
    bool help = false;
    bool version = false;
};

// What is wrong with a command line, as one line of text.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name; "--name value" and
// "--name=value" alike. defaultThreads is what --threads defaults to.
// Throws CommandLineError.
StudyOptions parseStudyOptions(const std::vector<std::string>& arguments, int defaultThreads);

// The --help text.
extern const char studyUsage[];
