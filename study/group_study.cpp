/*
 * Draws groups of nodes, builds and measures the selected trees of each on several threads, and
 * hands the outcomes on in order. runStudy numbers the groups from 0 to total - 1; workers claim
 * runs of these numbers from a GroupQueue, build the outcomes without holding its lock, and put
 * them into a ring of slots. The calling thread empties the ring from the front and passes the
 * outcomes to consume. One mutex guards the queue's counters, slots and failure while the workers
 * run; a failure is rethrown only after they are joined.
 */
#include "study/group_study.h"

#include <algorithm>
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

// draws is built from forest, so forest must stay declared before draws in the class: members are
// initialised in the order of their declaration.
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
                                    TreeWorkspace& workspace, int exactLimit) const
{
    DijkstraSearch& search = workspace.search;
    GroupTrees result;
    result.members.assign(members.begin(), members.end());
    // Computed even when the shared tree is not selected, because its source is the root of the
    // shortest path tree and the source every tree is measured from.
    SharedTree shared = sharedTree(forest, members);
    result.source = shared.source;
    if (trees[treeIndex(TreeKind::Shared)])
        result.trees[treeIndex(TreeKind::Shared)] = std::move(shared.links);
    if (trees[treeIndex(TreeKind::ShortestPath)])
        result.trees[treeIndex(TreeKind::ShortestPath)] = shortestPathTree(search, result.source, members);
    if (trees[treeIndex(TreeKind::Approximate)])
        result.trees[treeIndex(TreeKind::Approximate)] = approximateSteinerTree(search, members);
    // An exactLimit of 20 still leaves out a group of 17, as min(20, 16) is 16; the entry then
    // stays empty and studyGroup passes over it.
    if (trees[treeIndex(TreeKind::Steiner)] && static_cast<int>(members.size()) <= std::min(exactLimit, exactSteinerLargestGroup))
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
    GroupTrees trees = network.buildTrees(outcome.members, plan.trees, workspace, plan.exactLimit);
    outcome.source = trees.source;
    for (TreeKind kind : allTreeKinds) {
        auto& links = trees.trees[treeIndex(kind)];
        if (!links)
            continue;
        // Must come before the links are moved into the outcome below, which leaves nothing to
        // measure.
        outcome.trees[treeIndex(kind)] = measureTree(network.nodeCount(), *links, trees.source, outcome.members);
        if (plan.keepLinks)
            outcome.links[treeIndex(kind)] = std::move(*links);
    }
    return outcome;
}

// Runs before any thread starts, so a bad plan throws with nothing to stop or join. Zero groups
// per size passes; runStudy then returns at once.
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

// Hands out the groups to the workers a few at a time and back in order to
// the consumer through a ring of slots: a worker takes groups only up to a
// window ahead of the first group the consumer has not had.
class GroupQueue {
public:
    GroupQueue(const StudyNetwork& network, const StudyPlan& plan, std::int64_t total, std::int64_t window,
               std::int64_t chunk)
        : network(network), plan(plan), total(total), chunk(chunk), slots(static_cast<std::size_t>(window))
    {
    }

    void work()
    {
        try {
            TreeWorkspace workspace(network.graph);
            // Each worker has its own copy of the function, but the copies may be called at the
            // same time, so what they share must bear that.
            workspace.steinerTables.memoryAvailable = plan.memoryAvailable;
            std::vector<GroupOutcome> built;
            for (;;) {
                std::int64_t first = 0;
                std::int64_t count = 0;
                {
                    std::unique_lock lock(mutex);
                    // A take is claimed only when its last group lies within one window of
                    // consumed, so two groups in flight never share a slot. With window 24, chunk
                    // 4, total 100 and consumed 0, the take at 20 goes ahead and the one at 24
                    // waits until consumed is 4. The inner min lets a shorter last take through.
                    roomMade.wait(lock, [&] {
                        return stopped || next >= total || next + std::min(chunk, total - next) <= consumed + window();
                    });
                    if (stopped || next >= total)
                        break;
                    first = next;
                    count = std::min(chunk, total - next);
                    next += count;
                }
                built.clear();
                for (std::int64_t i = first; i < first + count; ++i) {
                    // The numbers run through one size after the other: with sizes 3 and 5 and 10
                    // groups of each, i = 12 is size 5, group 3.
                    const int size = plan.sizes[static_cast<std::size_t>(i / plan.groupsPerSize)];
                    const int group = static_cast<int>(i % plan.groupsPerSize) + 1;
                    built.push_back(studyGroup(network, plan, size, group, workspace));
                }
                std::lock_guard lock(mutex);
                for (std::int64_t i = first; i < first + count; ++i)
                    slots[slotOf(i)] = std::move(built[static_cast<std::size_t>(i - first)]);
                done += count;
                // Other takes need not wake the consumer: awaited changes under the same mutex,
                // and the consumer tests the slot before it sleeps.
                if (first <= awaited && awaited < first + count)
                    ready.notify_one();
            }
        } catch (...) {
            std::lock_guard lock(mutex);
            // The first failure is kept. Workers waiting for room must be woken here, or they
            // would sleep on when the consumer stops making room.
            if (!failure)
                failure = std::current_exception();
            stopped = true;
            roomMade.notify_all();
        }
        // Reached after a failure as well as a normal end, so that consumeAll can tell when no
        // worker is left to fill a slot.
        std::lock_guard lock(mutex);
        ++workersDone;
        ready.notify_one();
    }

    // Hands the outcomes to consume in order, reporting the groups done
    // after each batch it hands on; stops the workers when anything fails.
    void consumeAll(int workers, const std::function<void(GroupOutcome&&)>& consume, const StudyProgress& progress)
    {
        std::vector<GroupOutcome> batch;
        std::int64_t reported = 0;
        try {
            for (;;) {
                batch.clear();
                std::int64_t doneNow = 0;
                {
                    std::unique_lock lock(mutex);
                    // Woken once half a window is done, not for every group.
                    awaited = std::min(consumed + window() / 2, total) - 1;
                    // After the timeout the loop goes on even if the awaited group is not done, so
                    // finished groups at the front and the progress still get through when groups
                    // are slow.
                    ready.wait_for(lock, std::chrono::milliseconds(100), [&] {
                        return failure || consumed >= total || slots[slotOf(awaited)].has_value() ||
                               workersDone == workers;
                    });
                    if (failure)
                        break;
                    // Stops at the first empty slot, which keeps the order: with groups 0, 1 and 3
                    // done, 0 and 1 are handed on and 3 waits for 2.
                    while (consumed < total && slots[slotOf(consumed)]) {
                        batch.push_back(std::move(*slots[slotOf(consumed)]));
                        // An optional that was moved from still has a value; without the reset the
                        // slot would pass for the group one window later.
                        slots[slotOf(consumed)].reset();
                        ++consumed;
                    }
                    if (!batch.empty())
                        roomMade.notify_all();
                    doneNow = done;
                    // An empty batch with all workers ended means the gap at the front will not be
                    // filled. After the last group the loop comes round once more, so its batch is
                    // consumed first.
                    if (batch.empty() && (consumed >= total || workersDone == workers))
                        break;
                }
                // Runs without the lock, so a slow consumer does not keep workers from storing
                // their outcomes.
                for (GroupOutcome& outcome : batch)
                    consume(std::move(outcome));
                if (progress && doneNow > reported) {
                    progress(doneNow, total);
                    reported = doneNow;
                }
            }
        } catch (...) {
            // Takes exceptions from consume and progress. They are kept for finish, since leaving
            // now would destroy threads not yet joined and end the program.
            std::lock_guard lock(mutex);
            if (!failure)
                failure = std::current_exception();
        }
        std::lock_guard lock(mutex);
        // Every way out of the loop passes here, so waiting workers end; a busy one finishes its
        // take before it sees the flag.
        stopped = true;
        roomMade.notify_all();
    }

    // Reads the shared state without the lock, so it must be called after all workers are joined.
    void finish(const StudyProgress& progress)
    {
        if (failure)
            std::rethrow_exception(failure);
        if (consumed < total)
            throw std::runtime_error("the study's workers stopped before the last group");
        if (progress)
            progress(done, total);
    }

private:
    std::int64_t window() const { return static_cast<std::int64_t>(slots.size()); }
    std::size_t slotOf(std::int64_t i) const { return static_cast<std::size_t>(i % window()); }

    const StudyNetwork& network;
    const StudyPlan& plan;
    const std::int64_t total;
    const std::int64_t chunk;  // groups a worker takes at once
    std::mutex mutex;
    std::condition_variable roomMade;  // the consumer moved on: workers may take more groups
    std::condition_variable ready;     // the group the consumer waits for is done, or a worker ended
    std::vector<std::optional<GroupOutcome>> slots;
    std::int64_t next = 0;      // the next group to hand out
    std::int64_t consumed = 0;  // groups handed to the consumer
    std::int64_t awaited = 0;   // the group whose end wakes the consumer
    std::int64_t done = 0;      // groups built
    bool stopped = false;
    int workersDone = 0;
    std::exception_ptr failure;
};

}  // namespace

// For example, 8 threads for 3 groups gives 3, and a thread count of 0 gives 1.
int studyThreads(const StudyPlan& plan, std::int64_t groups)
{
    return static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(plan.threads, groups)));
}

void runStudy(const StudyNetwork& network, const StudyPlan& plan, const std::function<void(GroupOutcome&&)>& consume,
              const StudyProgress& progress)
{
    checkPlan(network, plan);
    const std::int64_t total = static_cast<std::int64_t>(plan.sizes.size()) * plan.groupsPerSize;
    if (total == 0)
        return;
    const int workers = studyThreads(plan, total);
    // A few groups per take keep the lock rare; a window of many takes keeps every worker busy.
    const std::int64_t chunk = std::clamp<std::int64_t>(total / (16 * static_cast<std::int64_t>(workers)), 1, 16);
    const std::int64_t window = std::min<std::int64_t>(total, (16 + 8 * static_cast<std::int64_t>(workers)) * chunk);
    GroupQueue queue(network, plan, total, window, chunk);
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(workers));
    try {
        for (int t = 0; t < workers; ++t)
            threads.emplace_back([&queue] { queue.work(); });
    } catch (const std::system_error&) {
        // With some threads running the study goes on with those; consumeAll gets their number,
        // not the planned one, or it could wait for workers that do not exist.
        if (threads.empty())
            throw;  // not one thread: nothing can be done
    }
    queue.consumeAll(static_cast<int>(threads.size()), consume, progress);
    // The workers use queue by reference, so they must end before finish reads it and before it is
    // destroyed.
    for (std::thread& thread : threads)
        thread.join();
    queue.finish(progress);
}

std::vector<GroupOutcome> runStudy(const StudyNetwork& network, const StudyPlan& plan, const StudyProgress& progress)
{
    std::vector<GroupOutcome> outcomes;
    // consume is called on this thread only, so the vector needs no lock.
    runStudy(network, plan, [&outcomes](GroupOutcome&& outcome) { outcomes.push_back(std::move(outcome)); }, progress);
    return outcomes;
}
