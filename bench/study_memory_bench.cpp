// nodvarel-study-memory-bench: the study tool as a whole process, each
// figure next to a baseline of the same run.
//
//   memory/groups:100000     baseline: peak resident memory of --sizes 6
//                            --groups 100000 --trees shared,spt on the 48-node
//                            network of study.sh, CSV to /dev/null
//   memory/groups:3000000    the same at 3 000 000 groups; the summary may keep
//                            up to 16 bytes per group and tree (it keeps 12),
//                            so the peak may grow by at most 2 900 000 x 2 x 16
//                            bytes (counter summary_allowance_MiB next to
//                            grown_MiB)
//   sizes/2-1000             baseline: --sizes 2-1000 on that network, which
//                            no part holds: the time to the error
//   sizes/2-1000000          the same list up to 1 000 000 sizes
//   steiner/threads:2        baseline: peak resident memory of --sizes 11
//                            --trees steiner, a group per thread, on a
//                            100 000-node random geometric network
//                            (bench::writeGeometricWan) at 2 threads
//   steiner/threads:15       the same on 15 threads (all cores of the machine
//                            it was written on): within 1 GB in all (counter
//                            per_further_thread_MiB next to the baseline's)
//
// Run: nodvarel-study-memory-bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/bench_support.h"

namespace {

struct ChildRun {
    int exitCode = -1;
    long peakKib = 0;
};

// Runs the study tool with the arguments, output and errors to /dev/null.
ChildRun runTool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{NODVAREL_STUDY_TOOL};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ChildRun run;
    int status = 0;
    rusage usage{};
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKib = usage.ru_maxrss;
    }
    return run;
}

long baselinePeakKib = 0;

void peakMemory(benchmark::State& state)
{
    const long groups = state.range(0);
    ChildRun run;
    for (auto _ : state) {
        run = runTool({"--file", NODVAREL_STUDY_NETWORK, "--sizes", "6", "--groups", std::to_string(groups),
                       "--trees", "shared,spt", "--out", "/dev/null", "--threads", "4"});
        if (run.exitCode != 0)
            state.SkipWithError("the study failed");
    }
    state.counters["peak_MiB"] = static_cast<double>(run.peakKib) / 1024.0;
    if (groups == 100000) {
        baselinePeakKib = run.peakKib;
    } else if (baselinePeakKib > 0) {
        state.counters["grown_MiB"] = static_cast<double>(run.peakKib - baselinePeakKib) / 1024.0;
        state.counters["summary_allowance_MiB"] = static_cast<double>(groups - 100000) * 2 * 16 / (1024.0 * 1024.0);
    }
}
BENCHMARK(peakMemory)->ArgName("groups")->Arg(100000)->Arg(3000000)->Iterations(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void sizeList(benchmark::State& state, const std::string& sizes)
{
    for (auto _ : state) {
        const ChildRun run = runTool({"--file", NODVAREL_STUDY_NETWORK, "--sizes", sizes, "--out", "/dev/null"});
        if (run.exitCode != 1)
            state.SkipWithError("expected the error of a size no part holds");
    }
}
BENCHMARK_CAPTURE(sizeList, 2-1000, std::string("2-1000"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(sizeList, 2-1000000, std::string("2-1000000"))->Unit(benchmark::kMillisecond)->UseRealTime();

// The 100 000-node network, written once into a folder of its own that is
// removed at the end.
struct WanFile {
    WanFile()
    {
        std::filesystem::create_directories(folder);
        bench::writeGeometricWan(file, 100000);
    }
    ~WanFile() { std::filesystem::remove_all(folder); }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nodvarel-study-memory-bench." + std::to_string(::getpid()));
    const std::filesystem::path file = folder / "wan100000.edges";
};

long baselineSteinerKib = 0;

void exactTrees(benchmark::State& state)
{
    static const WanFile wan;
    const int threads = static_cast<int>(state.range(0));
    ChildRun run;
    for (auto _ : state) {
        run = runTool({"--file", wan.file.string(), "--sizes", "11", "--groups", std::to_string(threads), "--trees",
                       "steiner", "--threads", std::to_string(threads), "--out", "/dev/null"});
        if (run.exitCode != 0)
            state.SkipWithError("the study failed");
    }
    state.counters["peak_MiB"] = static_cast<double>(run.peakKib) / 1024.0;
    if (threads == 2)
        baselineSteinerKib = run.peakKib;
    else if (baselineSteinerKib > 0)
        state.counters["per_further_thread_MiB"] =
            static_cast<double>(run.peakKib - baselineSteinerKib) / 1024.0 / (threads - 2);
}
BENCHMARK(exactTrees)->Name("steiner")->ArgName("threads")->Arg(2)->Arg(15)->Iterations(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
