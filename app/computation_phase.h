#pragma once

#include <optional>
#include <string>

// The file the application reads its topology from, in the working directory.
inline constexpr char topologyFileName[] = "network.txt";

// Every computation of a run, once and in this order: loads the topology
// file, computes the spanning tree into mstFrom/mstTo and its report, then
// three multicast runs into result sets 1, 2 and 3 with their reports; the
// graph is released at the end. The reports are named after fileName and
// land beside it.
//
// The whole phase runs inside one catch-all: a failure ends it where it
// happens, leaves whatever was already written, and is returned as its
// message text. Returns nullptr when every step ran.
//
// seed, when given, reseeds the random generator right after loading (the
// load itself seeds it from the clock), so that the three groups are
// reproducible.
const char* runComputationPhase(const std::string& fileName, std::optional<unsigned> seed = std::nullopt);
