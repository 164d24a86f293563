// run-computation TOPOLOGY: the application's computation phase on one
// topology file and nothing else, for memory checkers to watch. The reports
// land beside the file. Prints the outcome; exits with 0 after a normal run
// or a loading message, with 1 after any other outcome.

#include <cstdio>
#include <string>

#include "app/computation_phase.h"
#include "tests/fuzz/topology_input.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: run-computation TOPOLOGY\n");
        return 2;
    }
    const std::string failure = runComputationPhase(argv[1], 1u).report.failure;
    std::printf("%s: %s\n", argv[1], !failure.empty() ? failure.c_str() : "normal run");
    return isExpectedOutcome(failure) ? 0 : 1;
}
