#pragma once

// Calls visit(side) for the splits of a subset (a bit per member) into two
// nonempty parts, each split once (the subset's lowest member on side), until
// visit returns true; returns whether it did. The subset needs two members
// or more.
template <class Visit>
bool forEachSplit(unsigned subset, Visit visit)
{
    const unsigned lowest = subset & (~subset + 1);
    const unsigned rest = subset ^ lowest;
    unsigned part = rest;
    do {
        part = (part - 1) & rest;
        if (visit(lowest | part))
            return true;
    } while (part != 0);
    return false;
}
