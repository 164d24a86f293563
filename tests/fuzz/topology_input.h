#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/run_result.h"

// Arbitrary bytes as the topology file: the one entry that the fuzz target
// and the regression replay share.
//
// Writes the bytes to the file topologyPath (a "network.txt" in a directory
// of the caller's own), runs the application's computation phase on that
// file (with a seed taken from the bytes, so that one input always draws the
// same groups) and checks what the window would be handed. The reports land
// beside the file. Returns the run; its report's failure is empty for a run
// through to the end. Aborts when the window's input holds something no run
// can produce.
RunResult runTopologyInput(const std::string& topologyPath, const std::uint8_t* data, std::size_t size);

// True for the outcomes a topology file may have: a normal run, or one of
// the failures of loading and ranking (empty: a normal run).
bool isExpectedOutcome(const std::string& failure);
