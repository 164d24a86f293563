#pragma once

#include <string>
#include <vector>

// A benchmark and the baseline it is judged against; filled in as the
// benchmarks are registered, printed as ratios once all have run.
struct Comparison {
    std::string measured;
    std::string baseline;
    double ratioTarget = 0.0;            // measured / baseline at most this; 0: none
    double cpuMillisecondsTarget = 0.0;  // measured CPU time per iteration at most this; 0: none
};

void registerComputationBenchmarks(std::vector<Comparison>& comparisons);
void registerPaintBenchmarks(std::vector<Comparison>& comparisons);
void registerLoadingBenchmarks(std::vector<Comparison>& comparisons);
void registerLayoutBenchmarks(std::vector<Comparison>& comparisons);
void registerWriterBenchmarks(std::vector<Comparison>& comparisons);
void registerGroupExplorerBenchmarks(std::vector<Comparison>& comparisons);
void registerPackingBenchmarks(std::vector<Comparison>& comparisons);
void registerExplorerBenchmarks(std::vector<Comparison>& comparisons);
