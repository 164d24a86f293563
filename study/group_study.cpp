#include "study/group_study.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "study/approximate_steiner_tree.h"
#include "study/exact_steiner_tree.h"
#include "study/shortest_path_tree.h"

StudyNetwork::StudyNetwork(const Topology& topology)
    : graph(makeLinkGraph(topology)), forest(minimumSpanningForest(topology)), draws(forest.part, forest.partCount)
{
}

std::vector<int> StudyNetwork::drawGroup(std::uint64_t seed, int size, int group) const
{
    std::mt19937_64 generator = groupGenerator(seed, size, group);
    return draws.draw(size, generator);
}

GroupTrees StudyNetwork::buildTrees(std::span<const int> members, const TreeSelection& trees,
                                    TreeWorkspace& workspace) const
{
    DijkstraSearch& search = workspace.search;
    GroupTrees result;
    result.members.assign(members.begin(), members.end());
    SharedTree shared = sharedTree(forest, members);
    result.source = shared.source;
    if (trees[treeIndex(TreeKind::Shared)])
        result.trees[treeIndex(TreeKind::Shared)] = std::move(shared.links);
    if (trees[treeIndex(TreeKind::ShortestPath)])
        result.trees[treeIndex(TreeKind::ShortestPath)] = shortestPathTree(search, result.source, members);
    if (trees[treeIndex(TreeKind::Approximate)])
        result.trees[treeIndex(TreeKind::Approximate)] = approximateSteinerTree(search, members);
    if (trees[treeIndex(TreeKind::Steiner)] && static_cast<int>(members.size()) <= workspace.exactUpTo)
        result.trees[treeIndex(TreeKind::Steiner)] = exactSteinerTree(search, members, workspace.steinerTables);
    return result;
}

namespace {

GroupOutcome studyGroup(const StudyNetwork& network, const StudyPlan& plan, int size, int group,
                        TreeWorkspace& workspace)
{
    GroupOutcome outcome;
    outcome.size = size;
    outcome.group = group;
    outcome.members = network.drawGroup(plan.seed, size, group);
    const GroupTrees trees = network.buildTrees(outcome.members, plan.trees, workspace);
    outcome.source = trees.source;
    for (TreeKind kind : allTreeKinds) {
        const auto& links = trees.trees[treeIndex(kind)];
        if (links)
            outcome.trees[treeIndex(kind)] = measureTree(network.nodeCount(), *links, trees.source, outcome.members);
    }
    return outcome;
}

void checkPlan(const StudyNetwork& network, const StudyPlan& plan)
{
    for (int size : plan.sizes) {
        if (size < 1)
            throw std::invalid_argument("a group needs at least one member, not " + std::to_string(size));
        if (size > network.largestPart())
            throw std::invalid_argument("no connected part holds a group of " + std::to_string(size) +
                                        " nodes: the largest has " + std::to_string(network.largestPart()));
    }
    if (plan.groupsPerSize < 0)
        throw std::invalid_argument("a negative number of groups");
}

// Hands out the groups one at a time; each worker writes only the outcomes
// of the groups it took.
class GroupQueue {
public:
    GroupQueue(const StudyNetwork& network, const StudyPlan& plan, std::vector<GroupOutcome>& outcomes)
        : network(network), plan(plan), outcomes(outcomes)
    {
    }

    void work()
    {
        try {
            TreeWorkspace workspace(network.graph);
            workspace.exactUpTo = plan.exactUpTo;
            const std::int64_t total = static_cast<std::int64_t>(outcomes.size());
            for (std::int64_t i = next++; i < total && !failed; i = next++) {
                const int size = plan.sizes[i / plan.groupsPerSize];
                const int group = static_cast<int>(i % plan.groupsPerSize) + 1;
                outcomes[i] = studyGroup(network, plan, size, group, workspace);
                ++done;
            }
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!failure)
                failure = std::current_exception();
            failed = true;
        }
        std::lock_guard lock(mutex);
        ++workersDone;
        changed.notify_all();
    }

    // Waits for the workers, reporting the groups done about every 100 ms.
    void wait(int workers, const std::function<void(std::int64_t, std::int64_t)>& progress)
    {
        const std::int64_t total = static_cast<std::int64_t>(outcomes.size());
        for (;;) {
            {
                std::unique_lock lock(mutex);
                if (changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return workersDone == workers; }))
                    break;
            }
            if (progress)
                progress(done, total);
        }
        if (failure)
            std::rethrow_exception(failure);
        if (progress)
            progress(done, total);
    }

private:
    const StudyNetwork& network;
    const StudyPlan& plan;
    std::vector<GroupOutcome>& outcomes;
    std::atomic<std::int64_t> next{0};
    std::atomic<std::int64_t> done{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::condition_variable changed;
    int workersDone = 0;
    std::exception_ptr failure;
};

}  // namespace

int studyThreads(const StudyPlan& plan, std::int64_t groups)
{
    return static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(plan.threads, groups)));
}

std::vector<GroupOutcome> runStudy(const StudyNetwork& network, const StudyPlan& plan,
                                   const std::function<void(std::int64_t, std::int64_t)>& progress)
{
    checkPlan(network, plan);
    std::vector<GroupOutcome> outcomes(plan.sizes.size() * static_cast<std::size_t>(plan.groupsPerSize));
    if (outcomes.empty())
        return outcomes;
    GroupQueue queue(network, plan, outcomes);
    const int workers = studyThreads(plan, static_cast<std::int64_t>(outcomes.size()));
    std::vector<std::thread> threads;
    threads.reserve(workers);
    try {
        for (int t = 0; t < workers; ++t)
            threads.emplace_back([&queue] { queue.work(); });
    } catch (const std::system_error&) {
        if (threads.empty())
            throw;  // not one thread: nothing can be done
    }
    try {
        queue.wait(static_cast<int>(threads.size()), progress);
    } catch (...) {
        for (std::thread& thread : threads)
            thread.join();
        throw;
    }
    for (std::thread& thread : threads)
        thread.join();
    return outcomes;
}
