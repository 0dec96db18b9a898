// The fixed powers z^(5/17) and z^1.256 by tables against pow_fraction, the
// correctly rounded power they hand over to (numeric/pow.h; tests/rounding
// checks both against mpmath): the same bits for every argument, inside the
// tables' range (where the value is formed from them, and near rounding
// midpoints where it hands over) and outside it, by each form of the quick
// path (two roundings per multiply-add, and fused ones where the processor
// has FMA); and each form's error before its last rounding against the
// bound its rounding test takes.
#include "numeric/fixed_power.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace hydrix {
namespace {

std::uint64_t bits(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// The number of arguments whose power differs in any bit from pow_fraction; the
// first few are reported.
std::size_t differences(double (*power)(double), double a, const std::vector<double>& zs) {
    std::size_t n = 0;
    for (const double z : zs) {
        const double got = power(z);
        const double want = pow_fraction(z, a);
        if (bits(got) != bits(want) && !(std::isnan(got) && std::isnan(want))) {
            if (++n <= 5) {
                ADD_FAILURE() << std::hexfloat << "z = " << z << ": " << got
                              << ", pow_fraction gives " << want;
            }
        }
    }
    return n;
}

using fixed_power_table::power_1_256;
using fixed_power_table::power_5_17;

// Each form's value y + ey before the last rounding (z within the tables).
template <class Table> void plain_value(double z, double& y, double& ey) {
    fixed_power_detail::plain<Table>(bits(z), y, ey);
}
#if HYDRIX_FUSED
template <class Table> HYDRIX_FUSED_TARGET void fused_value(double z, double& y, double& ey) {
    fixed_power_detail::fused<Table>(bits(z), y, ey);
}
#endif

bool have_fma() {
    if (!fused::available()) {
        std::printf("no FMA on this processor: the fused form is not tested here\n");
        return false;
    }
    return true;
}

// Each power with its exponent, its tables' binades, the range of the
// arguments the formulas give it, and its two forms (each with the hand-over
// to pow_fraction).
struct Power {
    const char* name;
    double (*power)(double);
    double a;
    int e_min, e_max;
    double lo, hi;
    double (*plain)(double);
    double (*fused)(double);
    void (*plain_value)(double, double&, double&);
    void (*fused_value)(double, double&, double&);
};
#if HYDRIX_FUSED
template <class Table>
constexpr double (*fused_form)(double) = fixed_power_detail::fused_power<Table>;
template <class Table>
constexpr void (*fused_form_value)(double, double&, double&) = fused_value<Table>;
#else
template <class Table> constexpr double (*fused_form)(double) = nullptr;
template <class Table> constexpr void (*fused_form_value)(double, double&, double&) = nullptr;
#endif
const Power powers[] = {
    {"Z^(5/17)", hydrix::power_5_17, 5.0 / 17.0, -4, 0, 0.15, 1.95,
     fixed_power_detail::plain_power<power_5_17>, fused_form<power_5_17>, plain_value<power_5_17>,
     fused_form_value<power_5_17>},
    {"tau^1.256", hydrix::power_1_256, 1.256, -8, -1, 1e-3, 0.58,
     fixed_power_detail::plain_power<power_1_256>, fused_form<power_1_256>,
     plain_value<power_1_256>, fused_form_value<power_1_256>},
};

// The entry point and each form of the power.
struct Form {
    const char* name;
    double (*f)(double);
};
std::vector<Form> forms_of(const Power& w, bool fma) {
    std::vector<Form> forms = {{"as called", w.power}, {"plain", w.plain}};
    if (fma && w.fused != nullptr) {
        forms.push_back({"fused", w.fused});
    }
    return forms;
}

TEST(FixedPower, RandomArgumentsHaveTheBitsOfTheGeneralPower) {
    // Log-uniform over the tables' binades and uniform over the arguments of
    // the formulas: some of these lie close enough to a rounding midpoint to
    // be handed over, the rest are formed from the tables and must round as
    // the general power does.
    const bool fma = have_fma();
    for (const Power& w : powers) {
        std::mt19937_64 rng(20261230);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<double> zs;
        const int binades = w.e_max + 1 - w.e_min;
        for (int i = 0; i < 2000000; ++i) {
            zs.push_back(std::ldexp(std::exp2(binades * unit(rng)), w.e_min));
            zs.push_back(w.lo + (w.hi - w.lo) * unit(rng));
        }
        for (const Form& f : forms_of(w, fma)) {
            EXPECT_EQ(differences(f.f, w.a, zs), 0u) << w.name << ", " << f.name;
        }
    }
}

TEST(FixedPower, IntervalEdgesAndTheEndsOfTheTables) {
    const bool fma = have_fma();
    for (const Power& w : powers) {
        // Each mantissa interval's ends and a few ulps either side, for
        // every binary exponent of the tables and the two beside them.
        std::vector<double> zs;
        for (int e = w.e_min - 1; e <= w.e_max + 1; ++e) {
            for (int j = 0; j <= 128; ++j) {
                const double edge = std::ldexp(1.0 + j / 128.0, e);
                double up = edge, down = edge;
                for (int k = 0; k < 4; ++k) {
                    zs.push_back(up);
                    zs.push_back(down);
                    up = std::nextafter(up, 4.0);
                    down = std::nextafter(down, 0.0);
                }
            }
        }
        // Results at or next to a power of two, where the spacing of the
        // doubles changes: z = 2^(-k/a) for the k whose z lies in the tables.
        for (int k = 0; k <= 12; ++k) {
            double z = std::exp2(-k / w.a);
            for (int i = 0; i < 32; ++i) {
                zs.push_back(z);
                z = std::nextafter(z, 0.0);
            }
        }
        for (const Form& f : forms_of(w, fma)) {
            EXPECT_EQ(differences(f.f, w.a, zs), 0u) << w.name << ", " << f.name;
        }
    }
}

TEST(FixedPower, ArgumentsOutsideTheTablesGoToTheGeneralPower) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> zs = {0.0,
                                    -0.0,
                                    -1.0,
                                    -0.5,
                                    -inf,
                                    inf,
                                    nan,
                                    -nan,
                                    std::numeric_limits<double>::denorm_min(),
                                    std::numeric_limits<double>::min(),
                                    std::numeric_limits<double>::max(),
                                    1e-300,
                                    0.01,
                                    std::nextafter(0.0625, 0.0),
                                    std::nextafter(1.0 / 256.0, 0.0),
                                    0.5,
                                    1.0,
                                    2.0,
                                    3.7,
                                    1e300};
    const bool fma = have_fma();
    for (const Power& w : powers) {
        for (const Form& f : forms_of(w, fma)) {
            EXPECT_EQ(differences(f.f, w.a, zs), 0u) << w.name << ", " << f.name;
            EXPECT_EQ(f.f(0.0), 0.0);
            EXPECT_EQ(f.f(inf), inf);
            EXPECT_TRUE(std::isnan(f.f(-1.0)));
            EXPECT_TRUE(std::isnan(f.f(nan)));
        }
    }
}

// |z^a - (y + ey)| / y for a form's value y + ey, against z^a = exp(a log z)
// on 192 bits (multiword.h, within 2^-170 relative).
double relative_error(double z, double a, double y, double ey) {
    using W = multiword::Fixed<7>;
    double l, el, l_error;
    log_detail::Parts p;
    log_detail::fast(z, l, el, l_error, p);
    const W X = multiword::mul(multiword::from_double<7>(a), multiword::log<7>(p.k, p.m, p.log_m));
    int k;
    const W E = multiword::exp(X, k); // z^a = E 2^k, E in [0.7, 1.42]
    const W D = multiword::sub(E, multiword::add(multiword::from_double<7>(std::ldexp(y, -k)),
                                                 multiword::from_double<7>(std::ldexp(ey, -k))));
    return std::fabs(multiword::approx(D)) / std::ldexp(y, -k);
}

// Each form's value before its last rounding lies within the bound its
// rounding test takes (fixed_power.h: 3.5 a 2^-60 relative for the plain
// form, fused_error for the fused one), over the tables' binades and at the
// ends of the mantissa intervals, where |r| is largest. The largest error met
// is printed beside each bound.
TEST(FixedPower, ErrorBeforeTheLastRoundingWithinTheBound) {
    const bool fma = have_fma();
    for (const Power& w : powers) {
        struct Bound {
            const char* name;
            void (*value)(double, double&, double&);
            double bound;
        };
        std::vector<Bound> bounds = {{"plain", w.plain_value, 3.5 * w.a * 0x1p-60}};
        if (fma && w.fused_value != nullptr) {
            bounds.push_back({"fused", w.fused_value, fixed_power_detail::fused_error});
        }
        for (const Bound& b : bounds) {
            std::mt19937_64 rng(66);
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            const int binades = w.e_max + 1 - w.e_min;
            double worst = 0.0;
            for (int i = 0; i < 100000; ++i) {
                double z = std::ldexp(std::exp2(binades * unit(rng)), w.e_min);
                if (i % 4 == 0) {
                    // the first or the last double of z's interval
                    int e;
                    const double m = std::floor(std::frexp(z, &e) * 256.0) / 256.0;
                    z = std::ldexp(i % 8 ? m : std::nextafter(m + 1.0 / 256.0, 0.0), e);
                }
                double y, ey;
                b.value(z, y, ey);
                worst = std::max(worst, relative_error(z, w.a, y, ey));
            }
            std::printf("%s, %s form: worst error 2^%.2f relative, %.3f of the bound\n", w.name,
                        b.name, std::log2(worst), worst / b.bound);
            EXPECT_LT(worst, b.bound) << w.name << ", " << b.name;
        }
    }
}

} // namespace
} // namespace hydrix
