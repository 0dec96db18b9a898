// The correctly rounded functions on their hard cases and special values.
// The hard cases (tests/rounding/hard_cases.txt, correctly rounded results
// by mpmath) are the arguments whose values lie next to a rounding midpoint,
// where the fast path hands over, and the ends of the fast paths; both the
// function and its accurate path alone must give the result's bits, and so
// must each form of the quick paths (two roundings per multiply-add, and
// fused ones where the processor has FMA: numeric/fused.h). The random
// arguments against mpmath are tests/rounding/check_rounding.py.
#include "numeric/exp.h"
#include "numeric/fixed_power.h"
#include "numeric/fused.h"
#include "numeric/log.h"
#include "numeric/pow.h"
#include "numeric/ten_to.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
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

// The three fixed exponents: 5/17, 1.256, -5/17.
constexpr double exponents[] = {5.0 / 17.0, 1.256, -5.0 / 17.0};

template <int A> double pow_accurate(double z) {
    const double a = exponents[A];
    double l, el, error;
    log_detail::Parts p;
    log_detail::fast(z, l, el, error, p);
    return pow_detail::accurate(z, a, l, p);
}

#if HYDRIX_FUSED
// The fused forms, called from code compiled for them.
HYDRIX_FUSED_TARGET double exp_fused(double x) {
    return exp_detail::fused(x);
}
HYDRIX_FUSED_TARGET double log_fused(double x) {
    return log_detail::fused(x);
}
HYDRIX_FUSED_TARGET double ten_to_fused(double x) {
    return ten_to_detail::fused(x);
}
HYDRIX_FUSED_TARGET bool quick_fused(double x, double c, double& y, int& e, double& ey) {
    return exp_detail::quick_body<fused::Fused, true>(x, c, 0.0, y, e, &ey);
}
HYDRIX_FUSED_TARGET log_detail::Reduced reduce_fused(double x) {
    return log_detail::reduce<fused::Fused>(x);
}
HYDRIX_FUSED_TARGET double product_fused(double x, double& c) {
    return ten_to_detail::product_fused(x, c);
}
double (*const pow_5_17_fused)(double) =
    fixed_power_detail::fused_power<fixed_power_table::power_5_17>;
double (*const pow_1_256_fused)(double) =
    fixed_power_detail::fused_power<fixed_power_table::power_1_256>;
#else
double unavailable(double) {
    return 0.0;
}
double (*const exp_fused)(double) = unavailable;
double (*const log_fused)(double) = unavailable;
double (*const ten_to_fused)(double) = unavailable;
double (*const pow_5_17_fused)(double) = unavailable;
double (*const pow_1_256_fused)(double) = unavailable;
#endif
bool quick_plain(double x, double c, double& y, int& e, double& ey) {
    return exp_detail::quick_body<fused::Plain, true>(x, c, 0.0, y, e, &ey);
}

// The forms of a function's quick path that the tests take.
struct Form {
    const char* name;
    double (*f)(double);
    bool fused;
};
const Form forms[] = {
    {"exp", exp_detail::with<fused::Plain>, false},
    {"exp", exp_fused, true},
    {"log", log_detail::plain, false},
    {"log", log_fused, true},
    {"ten_to", ten_to_detail::plain, false},
    {"ten_to", ten_to_fused, true},
    {"pow_5_17", fixed_power_detail::plain_power<fixed_power_table::power_5_17>, false},
    {"pow_5_17", pow_5_17_fused, true},
    {"pow_1_256", fixed_power_detail::plain_power<fixed_power_table::power_1_256>, false},
    {"pow_1_256", pow_1_256_fused, true},
};
bool have_fma() {
    if (!fused::available()) {
        std::printf("no FMA on this processor: the fused forms are not tested here\n");
        return false;
    }
    return true;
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
    {"pow_minus_5_17", [](double z) { return pow_fraction(z, -5.0 / 17.0); }, pow_accurate<2>},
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
    const bool fma = have_fma();
    for (const Form& form : forms) {
        for (const Case& c : cases) {
            if (c.name == form.name && (fma || !form.fused)) {
                EXPECT_EQ(bits(form.f(c.x)), c.want)
                    << c.name << (form.fused ? ".fused(" : ".plain(") << c.x << ") " << c.distance;
            }
        }
    }
}

// Random arguments: each form of each function gives the bits of the
// accurate path (a sample: the accurate path is slow), and the two forms the
// same bits on many more.
TEST(CorrectRounding, BothFormsOfTheQuickPaths) {
    if (!have_fma()) {
        GTEST_SKIP() << "no FMA on this processor";
    }
    std::mt19937_64 rng(25);
    struct Range {
        const char* name;
        double lo, hi;
        double (*accurate)(double);
    };
    const Range ranges[] = {
        {"exp", -708.3, 709.7, exp_accurate},
        {"exp", -2.0, 2.0, exp_accurate},
        {"log", 1e-300, 1e300, log_accurate},
        {"log", 0.5, 2.0, log_accurate},
        {"log", 1e3, 1e8, log_accurate},
        {"ten_to", -323.6, 308.25, [](double x) { return ten_to_detail::accurate(x); }},
        {"ten_to", 0.3, 2.0, [](double x) { return ten_to_detail::accurate(x); }},
        {"pow_5_17", 0.15, 1.95, pow_accurate<0>},
        {"pow_1_256", 1e-3, 0.58, pow_accurate<1>},
    };
    for (const Range& r : ranges) {
        const Form* plain = nullptr;
        const Form* fusedf = nullptr;
        for (const Form& f : forms) {
            if (std::string(f.name) == r.name) {
                (f.fused ? fusedf : plain) = &f;
            }
        }
        // log over the whole range: uniform in the binary exponent
        const bool by_exponent = r.lo == 1e-300;
        std::uniform_real_distribution<double> u(by_exponent ? -996.0 : r.lo,
                                                 by_exponent ? 996.0 : r.hi);
        int differ = 0, misrounded = 0;
        for (int i = 0; i < 400000; ++i) {
            const double t = u(rng);
            const double x =
                by_exponent ? std::ldexp(1.0 + (t - std::floor(t)), static_cast<int>(std::floor(t)))
                            : t;
            const std::uint64_t a = bits(plain->f(x)), b = bits(fusedf->f(x));
            differ += a != b;
            if (i % 40 == 0) {
                const std::uint64_t want = bits(r.accurate(x));
                misrounded += (a != want) + (b != want);
            }
        }
        EXPECT_EQ(differ, 0) << r.name << " on [" << r.lo << ", " << r.hi << "]";
        EXPECT_EQ(misrounded, 0) << r.name << " on [" << r.lo << ", " << r.hi << "]";
    }
}

// The fused reduction of log gives the plain one's values, bit for bit
// (numeric/log.h): m r - 1 as u_hi + u_lo, exactly, either way.
TEST(CorrectRounding, FusedLogReductionIsTheSame) {
    if (!have_fma()) {
        GTEST_SKIP() << "no FMA on this processor";
    }
    std::mt19937_64 rng(2025);
    for (int i = 0; i < 2000000; ++i) {
        // every row j of the table, every binade, subnormals too
        const std::uint64_t u =
            (rng() & 0x000fffffffffffffu) | (static_cast<std::uint64_t>(rng() % 2047) << 52);
        const double x = from_bits(u == 0 ? 1 : u);
        const log_detail::Reduced p = log_detail::reduce(x), f = reduce_fused(x);
        ASSERT_EQ(bits(p.u_hi), bits(f.u_hi)) << x;
        ASSERT_EQ(bits(p.u_lo), bits(f.u_lo)) << x;
        ASSERT_EQ(bits(p.S1), bits(f.S1)) << x;
        ASSERT_EQ(bits(p.e1), bits(f.e1)) << x;
    }
}

// The bound of exp's quick path (exp.h: quick_error = 2^-60.5 relative, plus
// |c| 2^-19) in both forms: y + ey against exp(x + c) on 192 bits
// (multiword.h, within 2^-177), for c = 0 (exp) and c the rounding of x ln10
// (10^x). The largest error met is printed beside the bound.
TEST(CorrectRounding, QuickPathErrorBound) {
    const bool fma = have_fma();
    std::mt19937_64 rng(60);
    std::uniform_real_distribution<double> wide(-708.0, 708.0), narrow(-3.0, 3.0);
    for (int form = 0; form < (fma ? 2 : 1); ++form) {
        double worst = 0.0; // relative error over the bound
        double worst_error = 0.0;
        for (int i = 0; i < 200000; ++i) {
            double x = (i & 1) ? wide(rng) : narrow(rng), c = 0.0;
            if (i & 2) { // an argument of 10^x: x ln10 = x' + c
                const double x10 = x / 2.302585092994046;
                if (form == 0) {
                    x = ten_to_detail::product(x10, c);
                } else {
#if HYDRIX_FUSED
                    x = product_fused(x10, c);
#endif
                }
            }
            double y, ey;
            int e;
            if (form == 0) {
                quick_plain(x, c, y, e, ey);
            } else {
#if HYDRIX_FUSED
                quick_fused(x, c, y, e, ey);
#endif
            }
            int k;
            using W = multiword::Fixed<7>;
            const W X = multiword::add(multiword::from_double<7>(x), multiword::from_double<7>(c));
            W E = multiword::exp(X, k); // exp(x + c) = E 2^k
            for (; k > e; --k) {
                E = multiword::add(E, E);
            }
            for (; k < e; ++k) {
                E = multiword::shift_down(E, 1);
            }
            const W D = multiword::sub(
                E, multiword::add(multiword::from_double<7>(y), multiword::from_double<7>(ey)));
            const double error = std::fabs(multiword::approx(D)) / y;
            const double bound = exp_detail::quick_error + std::fabs(c) * 0x1p-19;
            worst = std::max(worst, error / bound);
            worst_error = std::max(worst_error, error);
        }
        std::printf("exp quick path (%s): worst error 2^%.2f relative, %.3f of the bound\n",
                    form == 0 ? "two roundings" : "fused", std::log2(worst_error), worst);
        EXPECT_LT(worst, 1.0) << (form == 0 ? "two roundings" : "fused");
    }
}

// The short exp (exp.h: exp_small) gives exp's bits, in both forms (the
// fused one where the processor has FMA): on exp's hard cases (those inside
// its range decided by its own path or handed on), on random arguments over
// its range and past its ends, and on its ends, one ulp beyond them and the
// special values. Each form's bound: y + ey against exp(x) on 192 bits, the
// largest error met printed beside the form's bound.
double exp_small_plain(double x) {
    return exp_small(x);
}
bool small_body_plain(double x, double& y, double& ey) {
    return exp_detail::small_body<fused::Plain>(x, y, &ey);
}
#if HYDRIX_FUSED
HYDRIX_FUSED_TARGET bool small_body_fused(double x, double& y, double& ey) {
    return exp_detail::small_body<fused::Fused>(x, y, &ey);
}
double (*const exp_small_fused)(double) = exp_detail::small_fused;
#else
bool small_body_fused(double, double&, double&) {
    return false;
}
double (*const exp_small_fused)(double) = unavailable;
#endif

TEST(CorrectRounding, ShortExp) {
    struct ShortForm {
        const char* name;
        double (*f)(double);
        bool (*body)(double, double&, double&);
        double bound;
    };
    const ShortForm short_forms[] = {
        {"two roundings", exp_small_plain, small_body_plain, exp_detail::quick_error},
        {"fused", exp_small_fused, small_body_fused, exp_detail::quick_error},
    };
    const int n_forms = have_fma() ? 2 : 1;
    const double inf = std::numeric_limits<double>::infinity();
    const double end = exp_detail::small_range;
    for (int form = 0; form < n_forms; ++form) {
        const ShortForm& sf = short_forms[form];
        SCOPED_TRACE(sf.name);
        int inside = 0;
        for (const Case& c : hard_cases()) {
            if (c.name == "exp") {
                inside += std::fabs(c.x) <= end;
                EXPECT_EQ(bits(sf.f(c.x)), c.want) << "exp_small(" << c.x << ") " << c.distance;
            }
        }
        EXPECT_GT(inside, 10);
        std::mt19937_64 rng(176);
        std::uniform_real_distribution<double> u(-0.8, 0.8);
        int differ = 0, misrounded = 0;
        for (int i = 0; i < 2000000; ++i) {
            // every eighth argument tiny: 2^-60 to 2^-1 by its exponent
            const double x =
                (i & 7) ? u(rng)
                        : std::ldexp(u(rng) > 0.0 ? 1.0 : -1.0, -static_cast<int>(rng() % 60)) *
                              (1.0 + 0x1p-52 * static_cast<double>(rng() >> 12));
            const std::uint64_t got = bits(sf.f(x));
            differ += got != bits(hydrix::exp(x));
            if (i % 50 == 0) {
                misrounded += got != bits(exp_accurate(x));
            }
        }
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(misrounded, 0);
        for (const double x :
             {0.0, -0.0, end, -end, std::nextafter(end, 1.0), std::nextafter(-end, -1.0),
              std::nextafter(end, 0.0), std::nextafter(-end, 0.0), 0x1p-54, -0x1p-54, 0x1p-53,
              -0x1p-53, std::numeric_limits<double>::denorm_min(), 1.0 / 512, -1.0 / 512,
              // where j/256 meets a tie of the rounding to a multiple of 2^-8
              3.0 / 512, -3.0 / 512, std::nextafter(3.0 / 512, 1.0), std::nextafter(3.0 / 512, 0.0),
              1000.0, -1000.0, inf, -inf}) {
            EXPECT_EQ(bits(sf.f(x)), bits(hydrix::exp(x))) << "exp_small(" << x << ")";
            if (std::fabs(x) >= 0x1p-54 && std::fabs(x) < 700.0) {
                EXPECT_EQ(bits(sf.f(x)), bits(exp_accurate(x))) << "exp_small(" << x << ")";
            }
        }
        EXPECT_TRUE(std::isnan(sf.f(std::numeric_limits<double>::quiet_NaN())));

        double worst_error = 0.0;
        std::uniform_real_distribution<double> in(-end, end);
        for (int i = 0; i < 200000; ++i) {
            // every fourth argument half a step of 2^-8 from a multiple of it,
            // where |r| is largest
            double x = in(rng);
            if ((i & 3) == 0) {
                x = (std::nearbyint(x * 256.0) + ((i & 4) ? 0.5 : -0.5)) / 256.0;
                x = std::fmax(-end, std::fmin(end, x));
            }
            double y, ey;
            sf.body(x, y, ey);
            using W = multiword::Fixed<7>;
            int k;
            W E = multiword::exp(multiword::from_double<7>(x), k); // exp(x) = E 2^k
            for (; k > 0; --k) {
                E = multiword::add(E, E);
            }
            for (; k < 0; ++k) {
                E = multiword::shift_down(E, 1);
            }
            const W D = multiword::sub(
                E, multiword::add(multiword::from_double<7>(y), multiword::from_double<7>(ey)));
            worst_error = std::max(worst_error, std::fabs(multiword::approx(D)) / y);
        }
        std::printf("short exp (%s): worst error 2^%.2f relative, %.3f of the bound\n", sf.name,
                    std::log2(worst_error), worst_error / sf.bound);
        EXPECT_LT(worst_error, sf.bound);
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
