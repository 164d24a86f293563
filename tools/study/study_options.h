#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "study/exact_steiner_tree.h"
#include "study/tree_kind.h"

// The command line of nodvarel-study.
enum class PlotKind { Ratios, Cdf, Summary };

struct StudyOptions {
    std::vector<std::string> files;  // as given: topologies or folders of them
    std::string weight;  // empty: the loader's default for the format
    std::vector<int> sizes{6, 7, 8, 9, 10, 11};
    int groups = 1000;
    std::uint64_t seed = 1;
    int threads = 1;  // the machine's cores unless given
    TreeSelection trees{true, true, true, true};
    int exactUpTo = exactSteinerMemberLimit;
    std::string out = "study.csv";
    std::string plot;  // empty: no plot
    PlotKind plotKind = PlotKind::Ratios;
    std::string linkLoad;  // empty: no link load CSV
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

// The topologies of the study: every file given, and in each folder given
// its .gml, .edges and .txt files in name order. Throws CommandLineError
// for a folder that cannot be read or holds none.
std::vector<std::string> studyTopologies(const std::vector<std::string>& files);

// Throws CommandLineError when an output (--out, --plot, --link-load) names
// a topology or another output: the same file however spelt, through ./,
// .. or symbolic links.
void checkOutputsApart(const StudyOptions& options, const std::vector<std::string>& topologies);

// The --help text.
extern const char studyUsage[];
