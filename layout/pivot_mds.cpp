#include "layout/pivot_mds.h"

#include <algorithm>
#include <cmath>

#include "layout/eigenpairs.h"
#include "layout/hop_distances.h"

namespace {

constexpr int eigenIterations = 1000;

// -1/2 J D^2 J of the pivots x n matrix of hop distances D, in single
// precision: half the memory, and ample for a drawing.
std::vector<float> doubleCentred(const PivotDistances& distances)
{
    const int n = distances.nodeCount;
    const int pivots = int(distances.pivots.size());
    std::vector<double> nodeMean(n, 0.0);
    std::vector<double> pivotMean(pivots, 0.0);
    for (int p = 0; p < pivots; ++p) {
        const std::int32_t* row = distances.from(p);
        double sum = 0.0;
        for (int node = 0; node < n; ++node) {
            const double squared = double(row[node]) * double(row[node]);
            sum += squared;
            nodeMean[node] += squared / pivots;
        }
        pivotMean[p] = sum / n;
    }
    double grandMean = 0.0;
    for (double mean : pivotMean)
        grandMean += mean / pivots;
    std::vector<float> c(std::size_t(n) * std::size_t(pivots));
    for (int p = 0; p < pivots; ++p) {
        const std::int32_t* row = distances.from(p);
        float* out = c.data() + std::size_t(p) * std::size_t(n);
        const double shift = grandMean - pivotMean[p];
        for (int node = 0; node < n; ++node)
            out[node] = float(-0.5 * (double(row[node]) * double(row[node]) - nodeMean[node] + shift));
    }
    return c;
}

double dotRows(const float* a, const float* b, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += double(a[i]) * double(b[i]);
    return sum;
}

// C^T C, pivots x pivots, row-major: the dot products of the pivots' rows.
std::vector<double> gram(const std::vector<float>& c, int n, int pivots)
{
    std::vector<double> product(std::size_t(pivots) * std::size_t(pivots), 0.0);
    for (int p = 0; p < pivots; ++p)
        for (int q = p; q < pivots; ++q) {
            const double value =
                dotRows(c.data() + std::size_t(p) * std::size_t(n), c.data() + std::size_t(q) * std::size_t(n), n);
            product[std::size_t(p) * pivots + q] = value;
            product[std::size_t(q) * pivots + p] = value;
        }
    return product;
}

}  // namespace

PivotDistances pivotDistances(const LinkAdjacency& connectedPart, int pivots)
{
    const int n = connectedPart.nodeCount();
    PivotDistances distances;
    distances.nodeCount = n;
    pivots = std::clamp(pivots, 1, std::max(n, 1));
    distances.hops.resize(std::size_t(n) * std::size_t(pivots));
    std::vector<int> nearestPivot(n, n);  // hops to the nearest pivot so far
    std::vector<int> hops(n);
    std::vector<int> order;
    int pivot = 0;
    for (int p = 0; p < pivots && n > 0; ++p) {
        distances.pivots.push_back(pivot);
        std::fill(hops.begin(), hops.end(), unreachable);
        breadthFirstSearch(connectedPart, pivot, hops, order);
        std::copy(hops.begin(), hops.end(), distances.hops.begin() + std::ptrdiff_t(p) * n);
        int farthest = 0;
        for (int node = 0; node < n; ++node) {
            nearestPivot[node] = std::min(nearestPivot[node], hops[node]);
            if (nearestPivot[node] > nearestPivot[farthest])
                farthest = node;
        }
        pivot = farthest;
    }
    return distances;
}

std::vector<MapPoint> pivotMdsLayout(const PivotDistances& distances)
{
    const int n = distances.nodeCount;
    const int pivots = int(distances.pivots.size());
    if (n <= 1)
        return std::vector<MapPoint>(n, MapPoint{0.0, 0.0});
    const std::vector<float> c = doubleCentred(distances);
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
    std::vector<MapPoint> positions(n, MapPoint{0.0, 0.0});
    for (int p = 0; p < pivots; ++p) {
        const float* row = c.data() + std::size_t(p) * std::size_t(n);
        const double alongX = pairs.vectors[0][p] * axisScale[0];
        const double alongY = pairs.vectors[1][p] * axisScale[1];
        for (int node = 0; node < n; ++node) {
            positions[node].x += row[node] * alongX;
            positions[node].y += row[node] * alongY;
        }
    }
    return positions;
}

std::vector<MapPoint> pivotMdsLayout(const LinkAdjacency& connectedPart, int pivots)
{
    return pivotMdsLayout(pivotDistances(connectedPart, pivots));
}
