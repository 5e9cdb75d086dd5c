/*
 * Checks that a seed fixes the stream, that values spread evenly over 0 up to but not including 1,
 * and that seed 0 still gives varied output.
 */
#include "platform/time/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace ls {
namespace {

std::vector<double> draw(Random& r, int n) {
    std::vector<double> v(n);
    for (double& x : v) x = r.next();
    return v;
}

TEST(Random, SameSeedSameStream) {
    Random a(42), b(42), c(43);
    const auto first = draw(a, 1000);
    EXPECT_EQ(first, draw(b, 1000));
    EXPECT_NE(first, draw(c, 1000));
    a.seed(42);  // re-seeding restarts the stream
    EXPECT_EQ(first, draw(a, 1000));
}

TEST(Random, UniformInHalfOpenUnitRange) {
    Random r(7);
    int buckets[10] = {};
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        double x = r.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        // The asserts above keep the index within 0 to 9.
        buckets[int(x * 10)]++;
    }
    for (int b : buckets) EXPECT_NEAR(b, n / 10, 600);  // about 6 standard deviations
}

TEST(Random, SeedZeroIsUsable) {
    Random r(0);
    const auto v = draw(r, 100);
    int distinct = 0;
    // Counts neighbours that differ, at most 99 here, so a generator stuck on one value would
    // score 0.
    for (size_t i = 1; i < v.size(); ++i) distinct += v[i] != v[i - 1];
    EXPECT_GT(distinct, 95);
}

}  // namespace
}  // namespace ls
