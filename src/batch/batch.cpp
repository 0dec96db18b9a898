// Array entry points: the AVX-512 blocks where the processor has them, else
// the AVX2 blocks where it has those, else a loop over the scalar routines.
#include "batch/batch.h"

#include "liquid/liquid.h"
#include "saturation/saturation.h"
#include "state/state.h"
#include "tables/tables.h"

#include <limits>

namespace hydrix {
namespace {

// Evaluates water and steam properties over arrays, one independent element per index, with
// nothing carried from one element to the next. A dispatching function asks the processor on every
// call which block set it may run, hands over the whole array with its arguments unchanged, and
// returns that routine's result directly. The scalar loops call the single-state routine for each
// index, store its status if the caller gave an array for it, and count nonzero statuses. A
// refused element therefore doesn't stop the loop, and n = 0 touches no array and returns 0.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using ScalarState = std::int32_t (*)(double, double, bool, hydrix_properties&) noexcept;

// Shared loop for the liquid and steam entry points, which differ only in the routine passed as
// `state`. That routine writes straight into out[i], so a refused element holds whatever the
// routine left there; nothing is overwritten with NaN here.
std::size_t each(ScalarState state, std::size_t n, const double* p, const double* tc, bool slopes,
                 hydrix_properties* out, std::int32_t* status) noexcept {
    std::size_t refused = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t s = state(p[i], tc[i], slopes, out[i]);
        // Counts elements, not codes: statuses 0, 2, 2 give 1 + 1 = 2, not 4.
        refused += s != 0 ? 1u : 0u;
        if (status != nullptr) {
            status[i] = s;
        }
    }
    return refused;
}

} // namespace

#if HYDRIX_BATCH_AVX2
// The processor's own answer (CPUID, and whether the system saves the 256-bit
// registers), read where the C runtime keeps it; nothing is cached here.
bool avx2_available() noexcept {
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("fma") != 0;
}

// The AVX-512 blocks use the foundation, the 64-bit integer lanes (DQ) and
// the 256-bit forms of the masked moves (VL), and FMA. The C runtime sets
// the AVX-512 features only where the system also saves the mask registers
// and all 512 bits of the 32 vector registers (XCR0, read by xgetbv), so a
// kernel that does not leaves the AVX2 blocks in use. (Some Intel
// processors lower their clock while 512-bit instructions run; AMD's do
// not.)
bool avx512_available() noexcept {
    // FMA is tested through avx2_available(), so a true answer here implies a true answer there.
    // The dispatchers must therefore ask this question first, or the AVX-512 blocks would never be
    // chosen.
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512dq") != 0 &&
           __builtin_cpu_supports("avx512vl") != 0 && avx2_available();
}
#endif

std::size_t liquid_state_array_scalar(std::size_t n, const double* p, const double* tc, bool slopes,
                                      hydrix_properties* out, std::int32_t* status) noexcept {
    return each(liquid_state, n, p, tc, slopes, out, status);
}

std::size_t steam_state_array_scalar(std::size_t n, const double* p, const double* tc, bool slopes,
                                     hydrix_properties* out, std::int32_t* status) noexcept {
    return each(steam_state, n, p, tc, slopes, out, status);
}

void saturation_pressure_array_scalar(std::size_t n, const double* tc, bool deriv, double* psat,
                                      double* dpsatdt) noexcept {
    // Gives the slope reference a target when `deriv` is false, so that dpsatdt is not indexed and
    // may be null.
    double unused = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        // Both arms of the conditional are double lvalues, so it yields a reference to the chosen
        // one and the routine can write its slope through it. Turning either arm into a plain
        // value would break that binding.
        saturation_pressure(psat[i], deriv ? dpsatdt[i] : unused, deriv, tc[i]);
    }
}

std::size_t saturation_temperature_array_scalar(std::size_t n, const double* p,
                                                const double* tguess, double* tsat, double* dtsatdp,
                                                std::int32_t* status) noexcept {
    std::size_t refused = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Results go to locals first, so a value left by a failed solve never reaches the caller's
        // arrays.
        double t = nan, slope = nan;
        std::int32_t s = 0;
        saturation_temperature(t, slope, p[i], tguess[i], s);
        // tsat and dtsatdp are written for every element, refused or not, so neither may be null;
        // only status is optional.
        tsat[i] = s == 0 ? t : nan;
        dtsatdp[i] = s == 0 ? slope : nan;
        refused += s != 0 ? 1u : 0u;
        if (status != nullptr) {
            status[i] = s;
        }
    }
    return refused;
}

std::size_t liquid_state_array(std::size_t n, const double* p, const double* tc, bool slopes,
                               hydrix_properties* out, std::int32_t* status) noexcept {
#if HYDRIX_BATCH_AVX2
    if (avx512_available()) {
        return liquid_state_array_avx512(n, p, tc, slopes, out, status);
    }
    if (avx2_available()) {
        return liquid_state_array_avx2(n, p, tc, slopes, out, status);
    }
#endif
    return liquid_state_array_scalar(n, p, tc, slopes, out, status);
}

std::size_t steam_state_array(std::size_t n, const double* p, const double* tc, bool slopes,
                              hydrix_properties* out, std::int32_t* status) noexcept {
#if HYDRIX_BATCH_AVX2
    if (avx512_available()) {
        return steam_state_array_avx512(n, p, tc, slopes, out, status);
    }
    if (avx2_available()) {
        return steam_state_array_avx2(n, p, tc, slopes, out, status);
    }
#endif
    return steam_state_array_scalar(n, p, tc, slopes, out, status);
}

void saturation_pressure_array(std::size_t n, const double* tc, bool deriv, double* psat,
                               double* dpsatdt) noexcept {
#if HYDRIX_BATCH_AVX2
    if (avx512_available()) {
        saturation_pressure_array_avx512(n, tc, deriv, psat, dpsatdt);
        return;
    }
    if (avx2_available()) {
        saturation_pressure_array_avx2(n, tc, deriv, psat, dpsatdt);
        return;
    }
#endif
    saturation_pressure_array_scalar(n, tc, deriv, psat, dpsatdt);
}

std::size_t saturation_temperature_array(std::size_t n, const double* p, const double* tguess,
                                         double* tsat, double* dtsatdp,
                                         std::int32_t* status) noexcept {
#if HYDRIX_BATCH_AVX2
    // There is no AVX-512 branch for this function. A processor with AVX-512 also passes this
    // test, so it takes the AVX2 blocks.
    if (avx2_available()) {
        return saturation_temperature_array_avx2(n, p, tguess, tsat, dtsatdp, status);
    }
#endif
    return saturation_temperature_array_scalar(n, p, tguess, tsat, dtsatdp, status);
}

std::size_t liquid_density_array_scalar(std::size_t n, const double* p, const double* tc,
                                        bool deriv, double* rho, double* drhodp, double* drhodt,
                                        std::int32_t* status) noexcept {
    std::size_t refused = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Starting from NaN means that a derivative the routine doesn't set, as when `deriv` is
        // false, comes out as NaN rather than as an indeterminate value.
        double r = nan, dp = nan, dt = nan;
        std::int32_t st = 0;
        liquid_density(r, dp, dt, deriv, p[i], tc[i], st);
        const bool ok = st == 0;
        // With statuses 0, 2, 0 the middle element gets NaN here and in whichever derivative
        // arrays were given, its neighbours keep their densities, and the call returns 1.
        rho[i] = ok ? r : nan;
        // Each derivative array is tested on its own and regardless of `deriv`, so a caller may
        // ask for just one of the two.
        if (drhodp != nullptr) {
            drhodp[i] = ok ? dp : nan;
        }
        if (drhodt != nullptr) {
            drhodt[i] = ok ? dt : nan;
        }
        refused += ok ? 0u : 1u;
        if (status != nullptr) {
            status[i] = st;
        }
    }
    return refused;
}

std::size_t liquid_density_array(std::size_t n, const double* p, const double* tc, bool deriv,
                                 double* rho, double* drhodp, double* drhodt,
                                 std::int32_t* status) noexcept {
#if HYDRIX_BATCH_AVX2
    if (avx512_available()) {
        return liquid_density_array_avx512(n, p, tc, deriv, rho, drhodp, drhodt, status);
    }
    if (avx2_available()) {
        return liquid_density_array_avx2(n, p, tc, deriv, rho, drhodp, drhodt, status);
    }
#endif
    return liquid_density_array_scalar(n, p, tc, deriv, rho, drhodp, drhodt, status);
}

std::size_t state_at_ph_array_scalar(std::size_t n, const double* p, const double* h, bool slopes,
                                     hydrix_ph_state* out, std::int32_t* status) noexcept {
    std::size_t refused = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The status is the return value here, while the state goes directly into out[i] without a
        // local copy or a NaN fill on refusal.
        const std::int32_t s = state_at_ph(p[i], h[i], slopes, out[i]);
        refused += s != 0 ? 1u : 0u;
        if (status != nullptr) {
            status[i] = s;
        }
    }
    return refused;
}

std::size_t state_at_ph_array(std::size_t n, const double* p, const double* h, bool slopes,
                              hydrix_ph_state* out, std::int32_t* status) noexcept {
#if HYDRIX_BATCH_AVX2
    // The widest blocks are tried first because the AVX2 test below would also succeed on such a
    // processor.
    if (avx512_available()) {
        return state_at_ph_array_avx512(n, p, h, slopes, out, status);
    }
    if (avx2_available()) {
        return state_at_ph_array_avx2(n, p, h, slopes, out, status);
    }
#endif
    return state_at_ph_array_scalar(n, p, h, slopes, out, status);
}

} // namespace hydrix
