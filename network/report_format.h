#pragma once

#include <string>
#include <string_view>

#include "topology/number_text.h"  // formatReportNumber: weights and sums as the reports print them

// "<from + 1> - <to + 1> : <weight>", the edge line of every report.
std::string formatEdgeLine(int from, int to, double weight);
// The same line and its line end, appended to text.
void appendEdgeLine(std::string& text, int from, int to, double weight);
