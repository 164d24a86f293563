// records-at-start: prints the result records and the window's input as a
// fresh process holds them, before anything has run; the test of the
// records at process start reads this.

#include <cstdio>
#include <cstring>

#include "app/result_records.h"
#include "display/main_window.h"
#include "display/window_input.h"

namespace {

bool holdsNoGroup(const GroupResult& group)
{
    const GroupResult zero{};
    return std::memcmp(&group, &zero, sizeof zero) == 0;
}

}  // namespace

int main()
{
    std::printf("mstFrom %zu slots, mstTo %zu slots\n", mstFrom.size(), mstTo.size());
    for (int i = 0; i < resultSetCount; ++i) {
        std::printf("result set %d: %s, %zu and %zu slots\n", i + 1, holdsNoGroup(resultSets[i].group) ? "no group" : "a group",
                    resultSets[i].treeFrom.size(), resultSets[i].treeTo.size());
    }
    std::printf("map: %s, %zu nodes\n", networkMap.bundled ? "bundled" : "computed", networkMap.centres.size());
    const WindowInput& shown = mainWindowInput();
    std::printf("window input: %s\n", shown.mstFrom == nullptr && shown.mstTo == nullptr && shown.resultSets == nullptr &&
                                              shown.map == nullptr
                                          ? "none"
                                          : "handed over");
    std::printf("client area %d x %d\n", clientWidth, clientHeight);
    return 0;
}
