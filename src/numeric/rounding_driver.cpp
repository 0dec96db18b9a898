// The library's correctly rounded functions on the arguments of standard
// input, for the mpmath checks of tests/rounding: each line "name hexbits"
// gives one line of the result's bits in hex. "name.accurate" takes the
// accurate path whatever the fast path would decide, so that the checks
// reach it with every argument.
#include "numeric/exp.h"
#include "numeric/log.h"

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
    double y;
    log_detail::Parts p;
    log_detail::fast(x, y, p);
    if (p.k == -1 && p.m >= 2.0 - 1.0 / 128.0) {
        p.k = 0;
        p.m = x;
        p.log_m = y;
    }
    return log_detail::accurate(p, y < 0.0);
}

struct Function {
    const char* name;
    double (*f)(double);
};

const Function functions[] = {
    {"exp", [](double x) { return hydrix::exp(x); }},
    {"exp.accurate", exp_accurate},
    {"log", [](double x) { return hydrix::log(x); }},
    {"log.accurate", log_accurate},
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
        double x;
        std::memcpy(&x, &u, sizeof x);
        const double y = f->f(x);
        std::uint64_t v;
        std::memcpy(&v, &y, sizeof v);
        std::printf("%016llx\n", static_cast<unsigned long long>(v));
    }
    return 0;
}
