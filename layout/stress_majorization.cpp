#include "layout/stress_majorization.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "layout/double_lanes.h"
#include "layout/eigenpairs.h"
#include "layout/hop_distances.h"
#include "layout/layout_stress.h"
#include "layout/same_spot.h"
#include "layout/wide_lanes.h"
#include "layout/wide_majorization.h"

namespace {

constexpr int scalingIterations = 100;

double mean(const std::vector<double>& values)
{
    double sum = 0.0;
    for (double value : values)
        sum += value;
    return sum / double(values.size());
}

// Classical (Torgerson) scaling: the two leading eigenvectors of
// B = -1/2 J D^2 J, J the centring matrix, B applied without being stored.
std::vector<MapPoint> classicalScaling(const HopDistanceMatrix& hops)
{
    const int n = hops.nodeCount();
    std::vector<double> centred(n);
    const LinearOperator apply = [&](const std::vector<double>& x, std::vector<double>& y) {
        const double shift = mean(x);
        for (int i = 0; i < n; ++i)
            centred[i] = x[i] - shift;
        for (int i = 0; i < n; ++i) {
            const std::int32_t* row = hops.row(i);
            double sum = 0.0;
            for (int j = 0; j < n; ++j)
                sum += double(row[j]) * double(row[j]) * centred[j];
            y[i] = sum;
        }
        const double rowShift = mean(y);
        for (int i = 0; i < n; ++i)
            y[i] = -0.5 * (y[i] - rowShift);
    };
    const TopEigenpairs pairs = topTwoEigenpairs(n, apply, scalingIterations);
    const double scaleX = std::sqrt(std::max(pairs.values[0], 0.0));
    const double scaleY = std::sqrt(std::max(pairs.values[1], 0.0));
    std::vector<MapPoint> positions(n);
    for (int i = 0; i < n; ++i)
        positions[i] = {scaleX * pairs.vectors[0][i], scaleY * pairs.vectors[1][i]};
    return positions;
}

// Moves every node in turn to the minimum of the stress's majorizer with
// the other nodes held: the weighted mean of where each other node would
// put it at its ideal distance. Coordinates are kept in separate arrays
// and every weight sum is fixed, so the inner loop is plain arithmetic.
class MajorizationSweeps {
public:
    MajorizationSweeps(const HopDistanceMatrix& hops, const std::vector<MapPoint>& start, bool wide)
        : hops(hops), n(hops.nodeCount()), wide(wide), inverse(inverseHops(hops)), x(n), y(n), weightSums(n, 0.0)
    {
        for (int i = 0; i < n; ++i) {
            x[i] = start[i].x;
            y[i] = start[i].y;
            const std::int32_t* row = hops.row(i);
            for (int j = 0; j < n; ++j)
                weightSums[i] += inverse[row[j]] * inverse[row[j]];
        }
    }

    // Returns the stress as the sweep met the pairs: each pair twice, once
    // from either node just before it moved (every node before it already
    // moved). It tells convergence apart as the stress of the positions
    // does, without a second pass over all pairs. Each node goes
    // overRelaxation times the way to that mean (1: to the mean).
    double sweep(double overRelaxation)
    {
        double met = 0.0;
        for (int i = 0; i < n; ++i) {
            const std::int32_t* row = hops.row(i);
            const double xi = x[i];
            const double yi = y[i];
            double sumX[lanes];
            double sumY[lanes];
            double stress[lanes];
            const int whole = n - n % lanes;
            if (wide)
                wideMajorizationSums(row, inverse.data(), x.data(), y.data(), whole, xi, yi, sumX, sumY, stress);
            else
                laneSums(row, whole, xi, yi, sumX, sumY, stress);
            for (int j = whole; j < n; ++j)
                addTerm(row[j], xi, yi, j, sumX[0], sumY[0], stress[0]);
            const double meanX = (sumX[0] + sumX[1] + sumX[2] + sumX[3]) / weightSums[i];
            const double meanY = (sumY[0] + sumY[1] + sumY[2] + sumY[3]) / weightSums[i];
            x[i] = overRelaxation == 1.0 ? meanX : xi + overRelaxation * (meanX - xi);
            y[i] = overRelaxation == 1.0 ? meanY : yi + overRelaxation * (meanY - yi);
            met += (stress[0] + stress[1]) + (stress[2] + stress[3]);
        }
        return 0.5 * met;
    }

    std::vector<MapPoint> positions() const
    {
        std::vector<MapPoint> result(n);
        for (int i = 0; i < n; ++i)
            result[i] = {x[i], y[i]};
        return result;
    }

private:
    static constexpr int lanes = DoubleLanes::count;

    // Four running sums per coordinate, side by side in lanes, over the
    // nodes before whole (a multiple of the lanes).
    void laneSums(const std::int32_t* row, int whole, double xi, double yi, double* sumX, double* sumY,
                  double* stress) const
    {
        const DoubleLanes hereX = DoubleLanes::all(xi);
        const DoubleLanes hereY = DoubleLanes::all(yi);
        DoubleLanes laneX = DoubleLanes::all(0.0);
        DoubleLanes laneY = DoubleLanes::all(0.0);
        DoubleLanes laneStress = DoubleLanes::all(0.0);
        for (int j = 0; j < whole; j += lanes) {
            const DoubleLanes toIdeal =
                DoubleLanes::of(inverse[row[j]], inverse[row[j + 1]], inverse[row[j + 2]], inverse[row[j + 3]]);
            const DoubleLanes thereX = DoubleLanes::load(x.data() + j);
            const DoubleLanes thereY = DoubleLanes::load(y.data() + j);
            const DoubleLanes dx = hereX - thereX;
            const DoubleLanes dy = hereY - thereY;
            const DoubleLanes squared = max(dx * dx + dy * dy, DoubleLanes::all(nearestSquare));
            const DoubleLanes push = toIdeal / sqrt(squared);
            const DoubleLanes weight = toIdeal * toIdeal;
            laneX = laneX + (weight * thereX + push * dx);
            laneY = laneY + (weight * thereY + push * dy);
            const DoubleLanes off = squared * push - DoubleLanes::all(1.0);
            laneStress = laneStress + whereAbove(toIdeal, DoubleLanes::all(0.0), off * off);
        }
        laneX.store(sumX);
        laneY.store(sumY);
        laneStress.store(stress);
    }
    // Two nodes nearer than the root of this count as that far apart.
    static constexpr double nearestSquare = 1e-24;

    // w (x_j + d (x_i - x_j) / |x_i - x_j|) with w = 1 / d^2; j == i adds
    // nothing (1 / d is 0 there), and neither does a node on i's spot. The
    // pair's stress (|x_i - x_j| / d - 1)^2 goes to stress.
    void addTerm(std::int32_t hopCount, double xi, double yi, int j, double& sumX, double& sumY, double& stress) const
    {
        const double toIdeal = inverse[hopCount];
        const double dx = xi - x[j];
        const double dy = yi - y[j];
        const double squared = std::max(dx * dx + dy * dy, nearestSquare);
        const double push = toIdeal / std::sqrt(squared);
        const double weight = toIdeal * toIdeal;
        sumX += weight * x[j] + push * dx;
        sumY += weight * y[j] + push * dy;
        const double off = squared * push - 1.0;  // |x_i - x_j| / d - 1
        stress += toIdeal > 0.0 ? off * off : 0.0;
    }

    const HopDistanceMatrix& hops;
    int n;
    bool wide;
    std::vector<double> inverse;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> weightSums;
};

}  // namespace

std::vector<MapPoint> stressMajorizationLayout(const LinkAdjacency& connectedPart, const StressOptions& options)
{
    const int n = connectedPart.nodeCount();
    if (n <= 1)
        return std::vector<MapPoint>(n, MapPoint{0.0, 0.0});
    const HopDistanceMatrix hops(connectedPart);
    std::vector<MapPoint> positions = classicalScaling(hops);
    // Classical scaling cannot tell apart nodes of equal place, such as the
    // leaves of a star, and majorization has no direction to part them along.
    std::vector<int> nodes(n);
    for (int i = 0; i < n; ++i)
        nodes[i] = i;
    setApartOnOneSpot(positions, nodes, 1e-3);
    return majorized(hops, std::move(positions), options);
}

std::vector<MapPoint> majorized(const HopDistanceMatrix& hops, std::vector<MapPoint> positions, const StressOptions& options)
{
    const int n = hops.nodeCount();
    if (n <= 1)
        return positions;
    MajorizationSweeps sweeps(hops, positions, options.wideLanes && wideLanesAvailable());
    const double affordable = std::max(options.pairBudget / (double(n) * double(n)), double(options.minimumSweeps));
    const int sweepLimit = int(std::min(double(options.maxSweeps), affordable));
    // Each sweep's stress as it met the pairs against the sweep's before: a
    // sweep later than the stress of the positions would tell.
    double stress = -1.0;
    double overRelaxation = options.overRelaxation;
    for (int sweep = 0; sweep < sweepLimit; ++sweep) {
        const double met = sweeps.sweep(overRelaxation);
        if (!(met > 0.0))
            break;
        // Past the mean a sweep may overshoot: plain sweeps from there on,
        // whose stress never rises.
        if (stress > 0.0 && met > stress && overRelaxation != 1.0) {
            overRelaxation = 1.0;
            stress = met;
            continue;
        }
        if (stress > 0.0 && (stress - met) / stress < options.tolerance)
            break;
        stress = met;
    }
    return sweeps.positions();
}
