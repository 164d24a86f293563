#pragma once

#include <string>

// A private directory for the life of a fuzzing process, so that parallel
// jobs never share files, removed again when the process exits. The working
// directory stays where libFuzzer resolves corpus paths and writes crash
// files. Ends the process when the directory cannot be made.
std::string makeFuzzWorkDirectory();
