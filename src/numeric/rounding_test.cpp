// The correctly rounded functions on their hard cases and special values.
// The hard cases (tests/rounding/hard_cases.txt, correctly rounded results
// by mpmath) are the arguments whose values lie next to a rounding midpoint,
// where the fast path hands over, and the ends of the fast paths; both the
// function and its accurate path alone must give the result's bits. The
// random arguments against mpmath are tests/rounding/check_rounding.py.
#include "numeric/exp.h"
#include "numeric/fixed_power.h"
#include "numeric/log.h"
#include "numeric/pow.h"
#include "numeric/ten_to.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace hydrix {
namespace {

std::uint64_t bits(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}
double from_bits(std::uint64_t u) {
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

double exp_accurate(double x) {
    return exp_detail::accurate(exp_detail::FromDouble{x}, 0);
}
double log_accurate(double x) {
    double y, ey, error;
    log_detail::Parts p;
    log_detail::fast(x, y, ey, error, p);
    log_detail::next_to_one(x, y, p);
    return log_detail::accurate(p, y < 0.0);
}

template <int A> double pow_accurate(double z) {
    const double a = A == 0 ? 5.0 / 17.0 : 1.256;
    double l, el, error;
    log_detail::Parts p;
    log_detail::fast(z, l, el, error, p);
    return pow_detail::accurate(z, a, l, p);
}

// Each function of the cases file: the function itself, and its accurate
// path alone.
struct Function {
    const char* name;
    double (*f)(double);
    double (*accurate)(double);
};
const Function functions[] = {
    {"exp", [](double x) { return hydrix::exp(x); }, exp_accurate},
    {"log", [](double x) { return hydrix::log(x); }, log_accurate},
    {"ten_to", [](double x) { return hydrix::ten_to(x); },
     [](double x) { return ten_to_detail::accurate(x); }},
    {"pow_5_17", power_5_17, pow_accurate<0>},
    {"pow_1_256", power_1_256, pow_accurate<1>},
};

struct Case {
    std::string name;
    double x;
    std::uint64_t want;
    std::string distance; // log2 ulps from a midpoint, or "-" for a boundary
};

std::vector<Case> hard_cases() {
    std::ifstream in(HYDRIX_ROUNDING_CASES);
    std::vector<Case> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream row(line);
        Case c;
        std::string x, y;
        row >> c.name >> x >> y >> c.distance;
        c.x = from_bits(std::stoull(x, nullptr, 16));
        c.want = std::stoull(y, nullptr, 16);
        cases.push_back(c);
    }
    return cases;
}

TEST(CorrectRounding, HardCasesAndBoundaries) {
    const std::vector<Case> cases = hard_cases();
    ASSERT_GT(cases.size(), 100u);
    for (const Case& c : cases) {
        const Function* f = nullptr;
        for (const Function& g : functions) {
            f = c.name == g.name ? &g : f;
        }
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(bits(f->f(c.x)), c.want) << c.name << "(" << c.x << ") " << c.distance;
        // The accurate path alone, inside its domain (the ends beyond it
        // are special values; 10^23, a midpoint, is an exact case the
        // function settles before it).
        const bool inside = c.name == "exp"      ? c.x > -745.2 && c.x < 709.79
                            : c.name == "ten_to" ? c.x > -323.7 && c.x < 308.3 && c.x != 23.0
                                                 : true;
        if (inside) {
            EXPECT_EQ(bits(f->accurate(c.x)), c.want) << c.name << ".accurate(" << c.x << ")";
        }
    }
}

TEST(CorrectRounding, SpecialValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct Row {
        double (*f)(double);
        const char* what;
        double x, want;
    };
    const Row rows[] = {
        {hydrix::exp, "exp(0)", 0.0, 1.0},
        {hydrix::exp, "exp(-0)", -0.0, 1.0},
        {hydrix::exp, "exp(subnormal)", tiny, 1.0},
        {hydrix::exp, "exp(-subnormal)", -tiny, 1.0},
        {hydrix::exp, "exp(+inf)", inf, inf},
        {hydrix::exp, "exp(-inf)", -inf, 0.0},
        {hydrix::exp, "exp(1000)", 1000.0, inf},
        {hydrix::exp, "exp(-1000)", -1000.0, 0.0},
        {hydrix::exp, "exp(-745.2)", -745.2, 0.0},
        {hydrix::exp, "exp(-745.1)", -745.1, tiny},
        {hydrix::log, "log(1)", 1.0, 0.0},
        {hydrix::log, "log(+inf)", inf, inf},
        {hydrix::log, "log(0)", 0.0, -inf},
        {hydrix::log, "log(-0)", -0.0, -inf},
        {hydrix::log, "log(least subnormal)", tiny, -744.4400719213812},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(bits(r.f(r.x)), bits(r.want)) << r.what;
    }
    for (const double x : {nan, -1.0, -inf, -tiny}) {
        EXPECT_TRUE(std::isnan(hydrix::log(x))) << "log(" << x << ")";
        EXPECT_TRUE(std::isnan(power_5_17(x))) << "power_5_17(" << x << ")";
        EXPECT_TRUE(std::isnan(power_1_256(x))) << "power_1_256(" << x << ")";
    }
    EXPECT_TRUE(std::isnan(hydrix::exp(nan)));
    EXPECT_TRUE(std::isnan(hydrix::ten_to(nan)));
    // The powers' one exact case, and their ends; 10^x's infinities.
    for (double (*p)(double) : {power_5_17, power_1_256}) {
        EXPECT_EQ(bits(p(1.0)), bits(1.0));
        EXPECT_EQ(bits(p(0.0)), bits(0.0));
        EXPECT_EQ(bits(p(-0.0)), bits(0.0));
        EXPECT_EQ(bits(p(inf)), bits(inf));
    }
    EXPECT_EQ(bits(pow_fraction(0.0, -5.0 / 17.0)), bits(inf));
    EXPECT_EQ(bits(pow_fraction(inf, -5.0 / 17.0)), bits(0.0));
    EXPECT_EQ(bits(hydrix::ten_to(inf)), bits(inf));
    EXPECT_EQ(bits(hydrix::ten_to(-inf)), bits(0.0));
    EXPECT_EQ(bits(hydrix::ten_to(0.0)), bits(1.0));
    EXPECT_EQ(bits(hydrix::ten_to(-0.0)), bits(1.0));
}

} // namespace
} // namespace hydrix
