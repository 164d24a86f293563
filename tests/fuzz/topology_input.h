#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Arbitrary bytes as the topology file: the one entry that the fuzz target
// and the regression replay share.
//
// Writes the bytes to the file topologyPath (a "network.txt" in a directory
// of the caller's own), clears the result records and the run counter as at process start, runs
// the application's computation phase on that file (with a seed taken from
// the bytes, so that one input always draws the same groups) and checks what
// the records then hold. The reports land beside the file. Returns the
// failure message of the phase, or nullptr for a run through to the end.
// Aborts when a record holds something no run can produce.
const char* runTopologyInput(const std::string& topologyPath, const std::uint8_t* data, std::size_t size);

// True for the outcomes a topology file may have: a normal run, or one of
// the failures of loading and ranking.
bool isExpectedOutcome(const char* failure);
