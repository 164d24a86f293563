// nodvarel-bench: every benchmark with its baseline, then one table of the
// ratios and of the targets they are held to.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/comparison.h"

namespace {

struct Timing {
    double realSeconds = 0.0;
    double cpuSeconds = 0.0;
};

// The console output as usual, and the time per iteration of every
// benchmark kept by name (the median, when repetitions are asked for).
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string name = run.run_name.function_name;
            if (median || !medians.count(name)) {
                const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
                timings[name] = {run.GetAdjustedRealTime() / perSecond, run.GetAdjustedCPUTime() / perSecond};
            }
            if (median)
                medians[name] = true;
        }
    }

    std::map<std::string, Timing> timings;

private:
    std::map<std::string, bool> medians;
};

std::string milliseconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    return text;
}

void printComparisons(const std::vector<Comparison>& comparisons, const std::map<std::string, Timing>& timings)
{
    std::printf("\n%-22s %-18s %12s %12s %8s  %s\n", "benchmark", "baseline", "real time", "baseline", "ratio",
                "target");
    for (const Comparison& c : comparisons) {
        const auto measured = timings.find(c.measured);
        const auto baseline = timings.find(c.baseline);
        if (measured == timings.end() || baseline == timings.end())
            continue;
        const double ratio = measured->second.realSeconds / baseline->second.realSeconds;
        std::string target = "-";
        if (c.ratioTarget > 0.0)
            target = "ratio <= " + std::to_string(c.ratioTarget).substr(0, 3) +
                     (ratio <= c.ratioTarget ? ": met" : ": MISSED");
        if (c.cpuMillisecondsTarget > 0.0) {
            const double cpu = measured->second.cpuSeconds * 1e3;
            target = "CPU " + milliseconds(measured->second.cpuSeconds) + " <= " +
                     milliseconds(c.cpuMillisecondsTarget / 1e3) + (cpu <= c.cpuMillisecondsTarget ? ": met" : ": MISSED");
        }
        std::printf("%-22s %-18s %12s %12s %7.2fx  %s\n", c.measured.c_str(), c.baseline.c_str(),
                    milliseconds(measured->second.realSeconds).c_str(),
                    milliseconds(baseline->second.realSeconds).c_str(), ratio, target.c_str());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<Comparison> comparisons;
    registerComputationBenchmarks(comparisons);
    registerPaintBenchmarks(comparisons);
    registerLoadingBenchmarks(comparisons);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printComparisons(comparisons, reporter.timings);
    return 0;
}
