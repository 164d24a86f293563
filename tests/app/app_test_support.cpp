/*
 * Holds the links of the sample network as a table of two node numbers, counted from 0, and a
 * weight, built on first use and shared by reference.
 */
#include "app_test_support.h"

namespace apptest {

const std::vector<Link>& mapNetworkLinks()
{
    static const std::vector<Link> links = {
        {0, 1, 1100}, {0, 2, 1600},  {0, 7, 2800},  {1, 2, 600},  {1, 3, 1000}, {2, 5, 2000}, {3, 4, 600},
        {3, 10, 2400}, {4, 5, 1100}, {4, 6, 800},   {5, 9, 1200}, {5, 12, 2000}, {6, 7, 700}, {7, 8, 700},
        {8, 9, 900},  {8, 11, 500},  {8, 13, 500},  {10, 11, 800}, {10, 13, 800}, {11, 12, 300}, {12, 13, 300},
    };
    return links;
}

}  // namespace apptest
