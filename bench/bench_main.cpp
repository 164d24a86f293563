// nodvarel-bench: every benchmark with its baseline, then, with the console
// format, one table of the ratios and of the targets they are held to.
// Google Benchmark's own flags work as usual (--benchmark_format=json on
// standard output, --benchmark_out, filters, repetitions).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/comparison.h"

namespace {

// One benchmark's time per iteration, in seconds whatever unit it was reported in, with its
// counters by name.
struct Timing {
    double realSeconds = 0.0;
    double cpuSeconds = 0.0;
    std::map<std::string, double> counters;
};

// Hands every call to the reporter of the chosen format, and keeps the time
// per iteration of every benchmark by name (the median, when repetitions
// are asked for).
class RecordingReporter : public benchmark::BenchmarkReporter {
public:
    explicit RecordingReporter(std::unique_ptr<benchmark::BenchmarkReporter> shown) : shown(std::move(shown)) {}

    bool ReportContext(const Context& context) override { return shown->ReportContext(context); }
    void Finalize() override { shown->Finalize(); }

    // The chosen reporter gets the runs unfiltered. Of these, runs that failed and aggregates
    // other than the median (mean, deviation) are not recorded, so a benchmark that only failed
    // has no entry in timings.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        shown->ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            // The key is the function name without arguments or repetition suffix;
            // printComparisons looks timings up by it.
            const std::string name = run.run_name.function_name;
            // Single repetitions overwrite one another until a median arrives, and from then on
            // they are ignored. Repetitions of 5, 4 and 6 ms leave 6 ms at first, then the median
            // of 5 ms replaces it.
            if (median || !medians.count(name)) {
                // The multiplier is the number of units in a second, so a time of 2.5 in
                // milliseconds is divided by 1000 and stored as 0.0025.
                const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
                Timing& timing = timings[name];
                timing.realSeconds = run.GetAdjustedRealTime() / perSecond;
                timing.cpuSeconds = run.GetAdjustedCPUTime() / perSecond;
                for (const auto& [counter, value] : run.counters)
                    timing.counters[counter] = value.value;
            }
            if (median)
                medians[name] = true;
        }
    }

    std::map<std::string, Timing> timings;

private:
    std::unique_ptr<benchmark::BenchmarkReporter> shown;
    // Names whose median is recorded. Presence in the map is what counts, as ReportRuns tests it
    // with count().
    std::map<std::string, bool> medians;
};

// The value of one of Google Benchmark's flags (the last one given), as it will read it.
std::string flagValue(int argc, char** argv, const std::string& name, const std::string& fallback)
{
    std::string value = fallback;
    // The equals sign is part of the match, so a flag given without a value is passed over, and so
    // is a longer flag that starts with the same name.
    const std::string flag = "--" + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag.c_str(), flag.size()) == 0)
            value = argv[i] + flag.size();
    }
    return value;
}

bool isTrue(const std::string& value)
{
    return value == "true" || value == "yes" || value == "on" || value == "1" || value == "t" || value == "y";
}

// The console's options from --benchmark_color and --benchmark_counters_tabular.
benchmark::ConsoleReporter::OutputOptions consoleOptions(int argc, char** argv)
{
    const std::string colour = flagValue(argc, argv, "benchmark_color", "auto");
    // With "auto", colour depends on standard output being a terminal, which keeps escape codes
    // out of redirected output.
    const bool coloured = colour == "auto" ? isatty(STDOUT_FILENO) != 0 : isTrue(colour);
    const bool tabular = isTrue(flagValue(argc, argv, "benchmark_counters_tabular", "false"));
    // Collected as an int, because combining the enum's values with | yields an int; the cast at
    // the end turns it back.
    int options = benchmark::ConsoleReporter::OO_None;
    if (coloured)
        options |= benchmark::ConsoleReporter::OO_Color;
    if (tabular)
        options |= benchmark::ConsoleReporter::OO_Tabular;
    return static_cast<benchmark::ConsoleReporter::OutputOptions>(options);
}

// Any format other than json and csv gets the console reporter, the one that uses the options.
std::unique_ptr<benchmark::BenchmarkReporter> reporterFor(const std::string& format,
                                                          benchmark::ConsoleReporter::OutputOptions options)
{
    if (format == "json")
        return std::make_unique<benchmark::JSONReporter>();
    if (format == "csv") {
        // Still one of Google Benchmark's formats, though it calls it deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        return std::make_unique<benchmark::CSVReporter>();
#pragma GCC diagnostic pop
    }
    return std::make_unique<benchmark::ConsoleReporter>(options);
}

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
        // A filter or a failed run can leave either side without a time; there is then no ratio,
        // and the row is left out.
        if (measured == timings.end() || baseline == timings.end())
            continue;
        // Below 1 means faster than the baseline: 2 ms against 8 ms prints as 0.25x.
        const double ratio = measured->second.realSeconds / baseline->second.realSeconds;
        std::string target = "-";
        if (c.ratioTarget > 0.0) {
            char limit[16];
            std::snprintf(limit, sizeof limit, "%g", c.ratioTarget);
            target = std::string("ratio <= ") + limit + (ratio <= c.ratioTarget ? ": met" : ": MISSED");
        }
        // A target of 0 means none is set. When both are set, the CPU target replaces the ratio
        // target's text, though the ratio itself is still printed. The limit is in milliseconds
        // and milliseconds() takes seconds, hence the division: 0.012 s against a limit of 16
        // reads "CPU 12.000 ms <= 16.000 ms: met".
        if (c.cpuMillisecondsTarget > 0.0) {
            const double cpu = measured->second.cpuSeconds * 1e3;
            target = "CPU " + milliseconds(measured->second.cpuSeconds) + " <= " +
                     milliseconds(c.cpuMillisecondsTarget / 1e3) + (cpu <= c.cpuMillisecondsTarget ? ": met" : ": MISSED");
        }
        std::printf("%-22s %-18s %12s %12s %7.2fx  %s\n", c.measured.c_str(), c.baseline.c_str(),
                    milliseconds(measured->second.realSeconds).c_str(),
                    milliseconds(baseline->second.realSeconds).c_str(), ratio, target.c_str());
    }
    // Peak memory of whole processes, where measured.
    for (const auto& [name, timing] : timings) {
        // Goes through all recorded benchmarks, not just the compared ones, and prints those that
        // set this counter.
        const auto peak = timing.counters.find("peak_MB");
        if (peak != timing.counters.end())
            std::printf("%-41s %9.1f MB peak resident\n", name.c_str(), peak->second);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to come first: a child started by peakKilobytesOf enters here too. Its peak should not
    // include the registrations below, and Google Benchmark would not know its arguments.
    if (bench::runChildWork(argc, argv))
        return 0;

    std::vector<Comparison> comparisons;
    registerComputationBenchmarks(comparisons);
    registerPaintBenchmarks(comparisons);
    registerLoadingBenchmarks(comparisons);
    registerLayoutBenchmarks(comparisons);
    registerWriterBenchmarks(comparisons);
    registerGroupExplorerBenchmarks(comparisons);
    registerPackingBenchmarks(comparisons);
    registerExplorerBenchmarks(comparisons);

    // The flags are read before Initialize, which removes the ones it recognises from argv.
    const std::string format = flagValue(argc, argv, "benchmark_format", "console");
    const auto options = consoleOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Whatever Initialize left in argv is unknown to it, so a mistyped flag ends the program
    // before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter(reporterFor(format, options));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // With json or csv the table is left out, so standard output stays in the format asked for.
    if (format == "console")
        printComparisons(comparisons, reporter.timings);
    return 0;
}
