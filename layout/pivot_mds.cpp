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

// C^T C, pivots x pivots, row-major: the dot products of the pivots' rows.
// Row p goes against four later rows at once: each sum still adds its terms
// in node order (the same bits), but four sums no longer wait on one
// another's additions.
std::vector<double> gram(const std::vector<float>& c, int n, int pivots)
{
    std::vector<double> product(std::size_t(pivots) * std::size_t(pivots), 0.0);
    const auto rowOf = [&](int p) { return c.data() + std::size_t(p) * std::size_t(n); };
    const auto set = [&](int p, int q, double value) {
        product[std::size_t(p) * pivots + q] = value;
        product[std::size_t(q) * pivots + p] = value;
    };
    for (int p = 0; p < pivots; ++p) {
        const float* a = rowOf(p);
        int q = p;
        for (; q + 4 <= pivots; q += 4) {
            const float* b0 = rowOf(q);
            const float* b1 = rowOf(q + 1);
            const float* b2 = rowOf(q + 2);
            const float* b3 = rowOf(q + 3);
            double sums[4] = {0.0, 0.0, 0.0, 0.0};
            for (int i = 0; i < n; ++i) {
                const double here = double(a[i]);
                sums[0] += here * double(b0[i]);
                sums[1] += here * double(b1[i]);
                sums[2] += here * double(b2[i]);
                sums[3] += here * double(b3[i]);
            }
            for (int k = 0; k < 4; ++k)
                set(p, q + k, sums[k]);
        }
        for (; q < pivots; ++q) {
            const float* b = rowOf(q);
            double sum = 0.0;
            for (int i = 0; i < n; ++i)
                sum += double(a[i]) * double(b[i]);
            set(p, q, sum);
        }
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
    // Four rows at a time, as in gram: each sum in the order of its row.
    const LinearOperator apply = [&](const std::vector<double>& x, std::vector<double>& y) {
        int p = 0;
        for (; p + 4 <= pivots; p += 4) {
            const double* rows = product.data() + std::size_t(p) * pivots;
            double sums[4] = {0.0, 0.0, 0.0, 0.0};
            for (int q = 0; q < pivots; ++q)
                for (int k = 0; k < 4; ++k)
                    sums[k] += rows[std::size_t(k) * pivots + q] * x[q];
            for (int k = 0; k < 4; ++k)
                y[p + k] = sums[k];
        }
        for (; p < pivots; ++p) {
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
