// The edge walk of the polygon fill finds, line by line, the same crossings as gathering them
// from every edge: random polygons with horizontal edges, repeated points, turns on scan
// lines, edges off the area and coordinates far outside it.

#include "fwkw/draw/ScanEdges.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

void ExpectSameCrossings(const std::vector<POINT>& points, const std::vector<uint32_t>& counts,
                         int32_t width, int32_t height, int32_t firstY, int32_t lastY)
{
    ScanEdges edges;
    ScanCrossings walked, gathered;
    edges.Build(points.data(), counts.data(), uint32_t(counts.size()), width, height, firstY);
    for (int32_t y = firstY; y <= lastY; ++y) {
        edges.Gather(y, walked);
        gathered.Gather(points.data(), counts.data(), uint32_t(counts.size()), y, width, height);
        ASSERT_EQ(walked.count, gathered.count) << "line " << y;
        for (uint32_t i = 0; i < walked.count; ++i)
            ASSERT_EQ(walked.xs[i], gathered.xs[i]) << "line " << y << " crossing " << i;
    }
}

} // namespace

TEST(ScanEdgesTest, RandomPolygonsGiveTheGatheredCrossings)
{
    std::mt19937 rng(27);
    for (int round = 0; round < 400; ++round) {
        // Small ranges make horizontal edges, repeats and vertices on lines frequent.
        int32_t spread = round % 4 == 0 ? 2000000000 : round % 2 ? 12 : 60;
        std::uniform_int_distribution<int32_t> coord(-spread / 4, spread);
        std::vector<POINT> points;
        std::vector<uint32_t> counts;
        int polygons = 1 + round % 3;
        for (int k = 0; k < polygons; ++k) {
            uint32_t n = 1 + rng() % 9;
            POINT first { coord(rng), coord(rng) };
            points.push_back(first);
            for (uint32_t i = 1; i + 1 < n; ++i)
                points.push_back({ coord(rng), coord(rng) });
            if (n > 1)
                points.push_back(first);
            counts.push_back(n);
        }
        ExpectSameCrossings(points, counts, 48, 40, round % 5 == 0 ? 0 : 3, 39);
        if (HasFatalFailure())
            return;
    }
}

TEST(ScanEdgesTest, SteepAndFlatEdgesWithNegativeSlopes)
{
    const std::vector<POINT> points { { 30, -7 }, { -5, 45 }, { 47, 20 }, { 31, 20 }, { 31, 3 }, { 30, -7 } };
    ExpectSameCrossings(points, { 6 }, 48, 40, 0, 39);
}
