#pragma once

#include <optional>
#include <string>
#include <vector>

// The file the application reads its topology from when no other is named,
// in the working directory.
inline constexpr char topologyFileName[] = "network.txt";

struct RunResult;

// How many multicast trees a run computes: trees 1, 2 and 3.
inline constexpr int multicastTreeCount = 3;

// What a computation phase tells besides the trees it computes.
struct PhaseReport {
    std::string failure;             // why the phase ended early; empty when every step ran
    std::vector<std::string> notes;  // for standard error, in order: what the reader took as no link or
                                     // skipped, then each multicast run that failed or spans several parts
    bool loaded = false;             // the topology was read
    bool matrixFile = true;          // read as an N x N matrix (its extension is neither .gml nor .edges)
    std::string weightRule;          // how the link weights were made: "matrix", "km", "hops", an attribute

    // Where the reports went.
    std::string reportBase;                   // their common prefix; empty when the load failed
    std::vector<std::string> reportsWritten;  // each report written, in writing order
    std::vector<std::string> reportFailures;  // each report that could not be written, and why
    std::string reportsMovedFrom;             // the folder meant for them, when it could not be written and
                                              // they went to the fallback folder instead; empty otherwise
};

// Where the reports go: their folder (empty: the topology's own), and the
// folder they go to instead when that one cannot be written (empty: none).
struct ReportPlace {
    std::string folder;
    std::string fallback;
};

// Every computation of a run, once and in this order: loads the topology
// file (its format by its extension, weight choosing the link weights of GML
// and edge lists), seeds the C library's generator from the clock and then
// with seed when given, computes the spanning forest, then three multicast
// runs drawing from that generator, writes their reports (app/run_reports.h)
// and computes the map. The reports are named after fileName less its
// extension and land beside it, or in place.folder; when that folder cannot
// be written they go to place.fallback, and report.reportsMovedFrom and a
// note say so. A report that cannot be written leaves its older file as it
// was and is named in reportFailures and in the notes.
//
// A failure of the load ends the phase: the result then holds its report
// only (no network, the bundled map, no trees); a multicast run that fails
// holds no group and the next runs go on.
RunResult computationPhase(const std::string& fileName, const std::string& weight = "",
                           std::optional<unsigned> seed = std::nullopt, const ReportPlace& place = {});

// Three new multicast runs on the run's spanning forest, drawing on from
// where the generator's sequence stands (so that a seeded run followed by
// this is reproducible), and their reports written again: what a window
// that asks for new groups is to show. A loaded run only.
void drawNewGroups(RunResult& run);

// computationPhase, telling its notes on standard error as nodvarel does
// ("nodvarel: network.txt: run 2: ...").
RunResult runComputationPhase(const std::string& fileName, const std::string& weight = "",
                              std::optional<unsigned> seed = std::nullopt);
RunResult runComputationPhase(const std::string& fileName, std::optional<unsigned> seed);

// The topology as a window caption or a message names it: "Kdl.gml
// (weights: km)" for a GML file or an edge list that was read, the name
// alone otherwise.
std::string describedTopology(const std::string& name, const PhaseReport& report);

// The folder that holds the reports of a run: "sub" for the base "sub/net",
// "." for "net".
std::string reportFolderOf(const PhaseReport& report);

// What the window's caption adds about the reports: nothing when they were
// written where they belong, " - reports could not be written" when one
// failed, else " - reports in FOLDER" when they went to the fallback folder.
std::string reportsCaption(const PhaseReport& report);
