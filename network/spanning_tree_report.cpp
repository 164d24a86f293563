/*
 * Builds the whole report in one string; the 32 characters reserved per line are an estimate, and
 * longer text still fits.
 */
#include "network/report_format.h"
#include "network/spanning_forest.h"

std::string spanningTreeReportText(const SpanningForest& forest)
{
    std::string text;
    text.reserve(forest.edges.size() * 32 + 32);
    for (const TopologyLink& edge : forest.edges)
        appendEdgeLine(text, edge.from, edge.to, edge.weight);
    text += "Total Cost : " + formatReportNumber(forest.totalCost) + '\n';
    return text;
}
