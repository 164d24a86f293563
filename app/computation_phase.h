#pragma once

#include <optional>
#include <string>
#include <vector>

// The file the application reads its topology from when no other is named,
// in the working directory.
inline constexpr char topologyFileName[] = "network.txt";

// What a computation phase tells besides the records it fills.
struct PhaseReport {
    std::string failure;             // why the phase ended early; empty when every step ran
    std::vector<std::string> notes;  // for standard error, in order: what the reader took as no link or
                                     // skipped, then each multicast run that failed or spans several parts
    bool loaded = false;             // the topology was read
    bool matrixFile = true;          // read as an N x N matrix (its extension is neither .gml nor .edges)
    std::string weightRule;          // how the link weights were made: "matrix", "km", "hops", an attribute
};

// Every computation of a run, once and in this order: loads the topology
// file (its format by its extension, weight choosing the link weights of GML
// and edge lists), seeds the random generator from the clock and then with
// seed when given, computes the spanning forest into mstFrom/mstTo and its
// report, then three multicast runs into result sets 1, 2 and 3 with their
// reports, a GML file's nodes report, and the map. The reports are named
// after fileName and land beside it. The records are sized by the network.
//
// A failure of the load ends the phase and leaves every record as it was;
// a multicast run that fails leaves its result set empty and the next runs
// go on.
PhaseReport computationPhase(const std::string& fileName, const std::string& weight = "",
                             std::optional<unsigned> seed = std::nullopt);

// computationPhase, telling its notes on standard error as nodvarel does
// ("nodvarel: network.txt: run 2: ..."). Returns nullptr when every step
// ran, else the failure's text, valid until the next call.
const char* runComputationPhase(const std::string& fileName, const std::string& weight = "",
                                std::optional<unsigned> seed = std::nullopt);
const char* runComputationPhase(const std::string& fileName, std::optional<unsigned> seed);

// The topology as a window caption or a message names it: "Kdl.gml
// (weights: km)" for a GML file or an edge list that was read, the name
// alone otherwise.
std::string describedTopology(const std::string& name, const PhaseReport& report);
