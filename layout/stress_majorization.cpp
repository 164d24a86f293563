#include "layout/stress_majorization.h"

#include <cmath>

#include "layout/eigenpairs.h"
#include "layout/hop_distances.h"
#include "layout/layout_stress.h"

namespace {

constexpr int scalingIterations = 100;
constexpr double goldenAngle = 2.399963229728653;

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
// put it at its ideal distance.
void majorizationSweep(std::vector<MapPoint>& positions, const HopDistanceMatrix& hops,
                       const std::vector<double>& inverse)
{
    const int n = hops.nodeCount();
    for (int i = 0; i < n; ++i) {
        const std::int32_t* row = hops.row(i);
        double sumX = 0.0;
        double sumY = 0.0;
        double weightSum = 0.0;
        const MapPoint here = positions[i];
        for (int j = 0; j < n; ++j) {
            if (j == i)
                continue;
            const double ideal = row[j];
            const double weight = inverse[row[j]] * inverse[row[j]];
            const double dx = here.x - positions[j].x;
            const double dy = here.y - positions[j].y;
            const double drawn = std::sqrt(dx * dx + dy * dy);
            double towardX = positions[j].x;
            double towardY = positions[j].y;
            if (drawn > 1e-12) {
                towardX += ideal * dx / drawn;
                towardY += ideal * dy / drawn;
            } else {
                // Two nodes on one spot have no direction between them: a
                // fixed one per pair parts them.
                const double angle = goldenAngle * double(i) + double(j);
                towardX += ideal * std::cos(angle);
                towardY += ideal * std::sin(angle);
            }
            sumX += weight * towardX;
            sumY += weight * towardY;
            weightSum += weight;
        }
        positions[i] = {sumX / weightSum, sumY / weightSum};
    }
}

}  // namespace

std::vector<MapPoint> stressMajorizationLayout(const LinkAdjacency& connectedPart, const StressOptions& options)
{
    const int n = connectedPart.nodeCount();
    if (n <= 1)
        return std::vector<MapPoint>(n, MapPoint{0.0, 0.0});
    const HopDistanceMatrix hops(connectedPart);
    std::vector<MapPoint> positions = classicalScaling(hops);
    const std::vector<double> inverse = inverseHops(hops);
    double stress = stressSums(positions, hops).stress();
    for (int sweep = 0; sweep < options.maxSweeps && stress > 0.0; ++sweep) {
        majorizationSweep(positions, hops, inverse);
        const double next = stressSums(positions, hops).stress();
        const double change = (stress - next) / stress;
        stress = next;
        if (change < options.tolerance)
            break;
    }
    return positions;
}
