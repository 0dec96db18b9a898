// The library's correctly rounded functions on the arguments of standard
// input, for the mpmath checks of tests/rounding: each line "name hexbits"
// gives one line of the result's bits in hex. "name.accurate" takes the
// accurate path whatever the fast path would decide, so that the checks
// reach it with every argument; "name.plain" and "name.fused" take the quick
// path with two roundings per multiply-add or with fused ones (fused.h; the
// latter only on a processor with FMA: exit status 77 on another).
#include "numeric/exp.h"
#include "numeric/fixed_power.h"
#include "numeric/log.h"
#include "numeric/pow.h"
#include "numeric/ten_to.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace hydrix;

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
    if (!(z > 0.0) || z == 1.0 || !(z < 1e300)) {
        return pow_fraction(z, a);
    }
    double l, el, error;
    log_detail::Parts p;
    log_detail::fast(z, l, el, error, p);
    return pow_detail::accurate(z, a, l, p);
}

#if HYDRIX_FUSED
double log_fused(double x) {
    return log_detail::fused(x);
}
double ten_to_fused(double x) {
    return ten_to_detail::fused(x);
}
double exp_fused(double x) {
    return exp_detail::fused(x);
}
double exp_small_fused(double x) {
    return exp_detail::small_fused(x);
}
double pow_5_17_fused(double z) {
    return fixed_power_detail::fused_power<fixed_power_table::power_5_17>(z);
}
double pow_1_256_fused(double z) {
    return fixed_power_detail::fused_power<fixed_power_table::power_1_256>(z);
}
#else
double unavailable(double) {
    return 0.0;
}
double (*const log_fused)(double) = unavailable;
double (*const ten_to_fused)(double) = unavailable;
double (*const exp_fused)(double) = unavailable;
double (*const exp_small_fused)(double) = unavailable;
double (*const pow_5_17_fused)(double) = unavailable;
double (*const pow_1_256_fused)(double) = unavailable;
#endif

struct Function {
    const char* name;
    double (*f)(double);
    bool fused = false;
};

const Function functions[] = {
    {"exp", [](double x) { return hydrix::exp(x); }},
    {"exp.accurate", exp_accurate},
    {"exp.fused", exp_fused, true},
    {"exp.small", [](double x) { return exp_small(x); }},
    {"exp.small.fused", exp_small_fused, true},
    {"log", [](double x) { return hydrix::log(x); }},
    {"log.accurate", log_accurate},
    {"log.plain", log_detail::plain},
    {"log.fused", log_fused, true},
    {"ten_to", [](double x) { return hydrix::ten_to(x); }},
    {"ten_to.accurate", [](double x) { return ten_to_detail::accurate(x); }},
    {"ten_to.plain", ten_to_detail::plain},
    {"ten_to.fused", ten_to_fused, true},
    {"pow_5_17", power_5_17},
    {"pow_5_17.general", [](double z) { return pow_fraction(z, 5.0 / 17.0); }},
    {"pow_5_17.accurate", pow_accurate<0>},
    {"pow_5_17.plain", fixed_power_detail::plain_power<fixed_power_table::power_5_17>},
    {"pow_5_17.fused", pow_5_17_fused, true},
    {"pow_1_256", power_1_256},
    {"pow_1_256.general", [](double z) { return pow_fraction(z, 1.256); }},
    {"pow_1_256.accurate", pow_accurate<1>},
    {"pow_1_256.plain", fixed_power_detail::plain_power<fixed_power_table::power_1_256>},
    {"pow_1_256.fused", pow_1_256_fused, true},
    // Z^(-5/17) of the array lanes: one state takes pow_fraction
    {"pow_minus_5_17", [](double z) { return pow_fraction(z, -5.0 / 17.0); }},
    {"pow_minus_5_17.accurate", pow_accurate<2>},
};

} // namespace

int main() {
    char name[32];
    unsigned long long u;
    while (std::scanf("%31s %llx", name, &u) == 2) {
        const Function* f = nullptr;
        for (const Function& g : functions) {
            if (std::strcmp(g.name, name) == 0) {
                f = &g;
            }
        }
        if (f == nullptr) {
            std::fprintf(stderr, "unknown function %s\n", name);
            return 2;
        }
        if (f->fused && !fused::available()) {
            std::fprintf(stderr, "%s: no FMA on this processor\n", name);
            return 77;
        }
        double x;
        std::memcpy(&x, &u, sizeof x);
        const double y = f->f(x);
        std::uint64_t v;
        std::memcpy(&v, &y, sizeof v);
        std::printf("%016llx\n", static_cast<unsigned long long>(v));
    }
    return 0;
}
