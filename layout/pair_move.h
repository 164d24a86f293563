#pragma once

#include <cmath>

// One step of the stochastic descent for one pair of nodes p and q, hops
// apart: both move towards their ideal distance by the share shares[hops]
// of the difference, half each. A pair with 0 hops is no pair, and nodes on
// one spot have no direction to move in.
inline void movePairTowardsIdeal(unsigned hops, float& px, float& py, float& qx, float& qy, const float* shares)
{
    if (hops == 0)
        return;
    const float dx = px - qx;
    const float dy = py - qy;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 1e-12f))
        return;
    const float move = shares[hops] * 0.5f * (1.0f - float(hops) / length);
    px -= move * dx;
    py -= move * dy;
    qx += move * dx;
    qy += move * dy;
}
