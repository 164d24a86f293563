#pragma once

// One operation lane by lane over lane sets that keep their lanes in an
// array v of count (the plain-loop forms of FloatLanes and DoubleLanes):
// result.v[k] = operation(a.v[k], more.v[k]...).
template <typename Lanes, typename Operation, typename... More>
Lanes laneByLane(Operation operation, const Lanes& a, const More&... more)
{
    Lanes result;
    for (int k = 0; k < Lanes::count; ++k)
        result.v[k] = operation(a.v[k], more.v[k]...);
    return result;
}
