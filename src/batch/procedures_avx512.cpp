// The procedures of hydrix_procedure_array in vector lanes, with AVX-512
// (F, DQ, VL: this file is compiled for it; procedure_array.cpp calls it
// only on a processor that has it): the kernels of procedures_lanes.h on
// eight or sixteen states a block, the last four of a count that is not a
// multiple of eight as one block of eight whose unused lanes repeat the
// first of them. Every element gets the bits and the status of the
// procedure itself, as with AVX2 (procedures_avx2.cpp).
#include "batch/batch.h"

#include "batch/blocks_avx512.h"
#include "batch/lanes_avx512.h"
#include "batch/procedures_lanes.h"

#include <cstddef>
#include <cstdint>

namespace hydrix {
namespace {

using namespace procedure_lanes;

// The lanes of each block, with and without the slopes, as for the whole
// states: sixteen for the liquid and for steam without slopes (two vectors
// side by side hide the chains' latency), eight for the rest.
template <class P, bool Deriv> struct Wide { using type = v8; };
template <bool Deriv> struct Wide<LiquidEnthalpy, Deriv> { using type = v16; };
template <bool Deriv> struct Wide<LiquidViscosity, Deriv> { using type = v16; };
template <bool Deriv> struct Wide<LiquidCompressibility, Deriv> { using type = v16; };
template <bool Deriv> struct Wide<LiquidKinematicViscosity, Deriv> { using type = v16; };
template <> struct Wide<SteamDensity, false> { using type = v16; };
template <> struct Wide<SteamEnthalpy, false> { using type = v16; };
template <> struct Wide<SteamViscosity, false> { using type = v16; };
template <> struct Wide<SteamCompressibility, false> { using type = v16; };
template <> struct Wide<SteamKinematicViscosity, false> { using type = v16; };

// A block of P into the output arrays from element i on, eight lanes at a
// time, `use` the lanes of the last block that are elements: output k where
// the lane is accepted and k < written (the value, and the slopes when asked
// for), NaN elsewhere; an output array may be null (a slope not asked for).
// The statuses as 32-bit integers; returns the count of refused lanes.
template <class P, class V>
[[gnu::always_inline]] inline std::size_t write(const Outcome<V>& o, int written, double* const* y,
                                                std::size_t i, std::int32_t* status,
                                                k8 use) noexcept {
    const f8 none = _mm512_set1_pd(nan);
    std::size_t refused = 0;
#pragma GCC unroll 2
    for (std::size_t k = 0; k < width<V> / 8; ++k) {
        const k8 ok = part(o.ok, k);
        const std::size_t at = i + 8 * k;
#pragma GCC unroll 3
        for (int j = 0; j < P::outputs; ++j) {
            if (y[j] != nullptr) {
                _mm512_mask_storeu_pd(y[j] + at, use,
                                      j < written ? _mm512_mask_mov_pd(none, ok, part(o.y[j], k))
                                                  : none);
            }
        }
        const k8 out = static_cast<k8>(~ok & use);
        if (status != nullptr) {
            _mm256_mask_storeu_epi32(status + at, use,
                                     _mm256_maskz_mov_epi32(out, _mm256_set1_epi32(P::refused)));
        }
        refused += static_cast<std::size_t>(__builtin_popcount(static_cast<unsigned>(out)));
    }
    return refused;
}

// One block of P at element i; `use` as for write (a mask of all eight for
// every block but a last one of four, which has one vector).
template <class P, bool Deriv, class V>
[[gnu::always_inline]] inline std::size_t one_block(const double* const* x, double* const* y,
                                                    std::size_t i, std::int32_t* status,
                                                    k8 use) noexcept {
    V in[P::inputs];
#pragma GCC unroll 3
    for (int k = 0; k < P::inputs; ++k) {
        if constexpr (width<V> == 8) {
            in[k] = v8{_mm512_mask_loadu_pd(_mm512_set1_pd(x[k][i]), use, x[k] + i)};
        } else {
            in[k] = load<V>(x[k] + i);
        }
    }
    const Outcome<V> o = P::template block<Deriv, V>(in);
    return write<P>(o, Deriv ? P::outputs : 1, y, i, status, use);
}

// The blocks of P over elements [0, n), n a multiple of four.
template <class P, bool Deriv>
std::size_t blocks_of(std::size_t n, const double* const* x, double* const* y,
                      std::int32_t* status) noexcept {
    using W = typename Wide<P, Deriv>::type;
    constexpr k8 all = 0xff;
    std::size_t refused = 0;
    std::size_t i = 0;
    for (; i + width<W> <= n; i += width<W>) {
        refused += one_block<P, Deriv, W>(x, y, i, status, all);
    }
    for (; i + 8 <= n; i += 8) {
        refused += one_block<P, Deriv, v8>(x, y, i, status, all);
    }
    if (i < n) {
        refused += one_block<P, Deriv, v8>(x, y, i, status, 0x0f);
    }
    return refused;
}

template <class P>
std::size_t run(std::size_t n, bool deriv, const double* const* x, double* const* y,
                std::int32_t* status) noexcept {
    if constexpr (P::slopes) {
        if (deriv) {
            return blocks_of<P, true>(n, x, y, status);
        }
    }
    return blocks_of<P, false>(n, x, y, status);
}

} // namespace

ProcedureBlocks procedure_blocks_avx512(std::int32_t procedure) noexcept {
    switch (procedure) {
    case HYDRIX_SURFTENH2O:
        return run<SurfaceTension>;
    case HYDRIX_ENLQH2O:
        return run<LiquidEnthalpy>;
    case HYDRIX_COMPLQH2O:
        return run<LiquidCompressibility>;
    case HYDRIX_VDILQH2O:
        return run<LiquidViscosity>;
    case HYDRIX_VKILQH2O:
        return run<LiquidKinematicViscosity>;
    case HYDRIX_DYVPH2O:
        return run<SteamDensity>;
    case HYDRIX_COMPVPH2O:
        return run<SteamCompressibility>;
    case HYDRIX_ENVPH2O:
        return run<SteamEnthalpy>;
    case HYDRIX_VDIVPH2O:
        return run<SteamViscosity>;
    case HYDRIX_VKIVPH2O:
        return run<SteamKinematicViscosity>;
    default: // the brine: AVX2's lanes
        return nullptr;
    }
}

} // namespace hydrix
