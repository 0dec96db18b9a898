// The floating-point guard that opens every export, timed alone: a call of
// an export's shape (two pointers, one rounded multiplication) with the
// guard, under a host with the library's own control bits (the usual case:
// the MXCSR is only read, twice) and under a host with Delphi's (invalid,
// divide-by-zero and overflow unmasked: the MXCSR is loaded on entry and on
// return), beside the same call without the guard. Linked into the
// benchmark only: the instruction-count table covers the exports, which
// include the guard.
#include "boundary/fp_guard.h"
#include "harness.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace hydrix::bench {
namespace {

__attribute__((noinline)) void with_guard(double* out, const double* in) {
    FloatingPointGuard guard;
    *out = *in * (1.0 / 3.0);
}

__attribute__((noinline)) void without_guard(double* out, const double* in) {
    *out = *in * (1.0 / 3.0);
}

template <void (*F)(double*, const double*)> std::int32_t run_calls(int cycles) {
    double out = 0.0;
    sweep(saturation_temperatures(), cycles, [&](const State& s) { F(&out, &s.tc); });
    keep(out);
    return 0;
}

std::int32_t run_delphi_host(int cycles) {
#if defined(__SSE__)
    const unsigned host = _mm_getcsr();
    _mm_setcsr(0x1900); // invalid, divide-by-zero, overflow unmasked
    run_calls<with_guard>(cycles);
    _mm_setcsr(host);
#else
    run_calls<with_guard>(cycles);
#endif
    return 0;
}

const Register registered{
    {"guard", -1, "default-host", 0.5, run_calls<with_guard>},
    {"guard", -1, "delphi-host", 0.0, run_delphi_host},
    {"guard", -1, "no-guard", 0.0, run_calls<without_guard>},
};

} // namespace
} // namespace hydrix::bench
