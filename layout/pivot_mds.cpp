#include "layout/pivot_mds.h"

#include <algorithm>
#include <cmath>

#include "layout/eigenpairs.h"
#include "layout/hop_distances.h"

namespace {

constexpr int eigenIterations = 1000;

// Squared hop distances from each pivot: squared[node * pivots + p].
std::vector<double> squaredPivotDistances(const LinkAdjacency& part, int pivots)
{
    const int n = part.nodeCount();
    std::vector<double> squared(std::size_t(n) * std::size_t(pivots));
    std::vector<int> nearestPivot(n, n);  // hops to the nearest pivot so far
    std::vector<int> distances(n);
    std::vector<int> order;
    int pivot = 0;
    for (int p = 0; p < pivots; ++p) {
        std::fill(distances.begin(), distances.end(), unreachable);
        breadthFirstSearch(part, pivot, distances, order);
        int farthest = 0;
        for (int node = 0; node < n; ++node) {
            const double hops = distances[node];
            squared[std::size_t(node) * std::size_t(pivots) + std::size_t(p)] = hops * hops;
            nearestPivot[node] = std::min(nearestPivot[node], distances[node]);
            if (nearestPivot[node] > nearestPivot[farthest])
                farthest = node;
        }
        pivot = farthest;
    }
    return squared;
}

// -1/2 J D^2 J on the n x pivots matrix, in place.
void doubleCentre(std::vector<double>& c, int n, int pivots)
{
    std::vector<double> columnMean(pivots, 0.0);
    double grandMean = 0.0;
    for (int node = 0; node < n; ++node) {
        double* row = c.data() + std::size_t(node) * std::size_t(pivots);
        for (int p = 0; p < pivots; ++p)
            columnMean[p] += row[p];
    }
    for (double& mean : columnMean) {
        grandMean += mean;
        mean /= n;
    }
    grandMean /= double(n) * double(pivots);
    for (int node = 0; node < n; ++node) {
        double* row = c.data() + std::size_t(node) * std::size_t(pivots);
        double rowMean = 0.0;
        for (int p = 0; p < pivots; ++p)
            rowMean += row[p];
        rowMean /= pivots;
        for (int p = 0; p < pivots; ++p)
            row[p] = -0.5 * (row[p] - rowMean - columnMean[p] + grandMean);
    }
}

// C^T C, pivots x pivots, row-major.
std::vector<double> gram(const std::vector<double>& c, int n, int pivots)
{
    std::vector<double> product(std::size_t(pivots) * std::size_t(pivots), 0.0);
    for (int node = 0; node < n; ++node) {
        const double* row = c.data() + std::size_t(node) * std::size_t(pivots);
        for (int p = 0; p < pivots; ++p) {
            const double value = row[p];
            double* out = product.data() + std::size_t(p) * std::size_t(pivots);
            for (int q = p; q < pivots; ++q)
                out[q] += value * row[q];
        }
    }
    for (int p = 0; p < pivots; ++p)
        for (int q = 0; q < p; ++q)
            product[std::size_t(p) * pivots + q] = product[std::size_t(q) * pivots + p];
    return product;
}

}  // namespace

std::vector<MapPoint> pivotMdsLayout(const LinkAdjacency& connectedPart, int pivots)
{
    const int n = connectedPart.nodeCount();
    if (n <= 1)
        return std::vector<MapPoint>(n, MapPoint{0.0, 0.0});
    pivots = std::clamp(pivots, 1, n);
    std::vector<double> c = squaredPivotDistances(connectedPart, pivots);
    doubleCentre(c, n, pivots);
    const std::vector<double> product = gram(c, n, pivots);
    const LinearOperator apply = [&](const std::vector<double>& x, std::vector<double>& y) {
        for (int p = 0; p < pivots; ++p) {
            double sum = 0.0;
            for (int q = 0; q < pivots; ++q)
                sum += product[std::size_t(p) * pivots + q] * x[q];
            y[p] = sum;
        }
    };
    const TopEigenpairs pairs = topTwoEigenpairs(pivots, apply, eigenIterations);
    // C v has the length of the eigenvalue mu of C^T C's square root, which
    // is of the order of the eigenvalue lambda of classical scaling; its
    // coordinates go with sqrt(lambda), hence the fourth root.
    double axisScale[2];
    for (int k = 0; k < 2; ++k)
        axisScale[k] = pairs.values[k] > 0.0 ? 1.0 / std::pow(pairs.values[k], 0.25) : 0.0;
    std::vector<MapPoint> positions(n);
    for (int node = 0; node < n; ++node) {
        const double* row = c.data() + std::size_t(node) * std::size_t(pivots);
        double along[2] = {0.0, 0.0};
        for (int k = 0; k < 2; ++k)
            for (int p = 0; p < pivots; ++p)
                along[k] += row[p] * pairs.vectors[k][p];
        positions[node] = {along[0] * axisScale[0], along[1] * axisScale[1]};
    }
    return positions;
}
