// The multiply-adds of the quick paths, in two forms: two roundings (a b
// rounded, then the sum; every processor) and one (the fused multiply-add of
// x86-64 processors with FMA). A quick path ends in a test of its result's
// remainder against its own error bound; when the test passes, the result is
// the correctly rounded value whichever form computed it, so both forms give
// the same bits (log's fused reduction even gives the same values). Undecided
// arguments go on to the fast and accurate paths, which use two roundings
// only.
//
// Which form a call takes is chosen at its entry (log: the reduction;
// ten_to: the product x ln10 and the quick path of exp; the liquid and
// steam procedures and whole states: their whole body, the steam's with
// the short exp of sub-region 2 fused, steam/steam.cpp) by the processor's
// FMA bit as the compiler's runtime reads it at load time
// (__builtin_cpu_supports: cpuid, and the operating system's support of
// the AVX registers by xgetbv, read by a constructor that runs before those
// of the library and of the host; a call before it sees no FMA and takes
// the two roundings, with the same bits). The fused bodies are compiled for
// FMA by a target attribute on their functions alone, and contraction stays
// off everywhere, so such a body fuses only the multiply-adds its source
// writes as __builtin_fma. The 32-bit build (HYDRIX_FUSED 0) has the two
// roundings only.
#ifndef HYDRIX_NUMERIC_FUSED_H
#define HYDRIX_NUMERIC_FUSED_H

#if defined(__x86_64__) && defined(__GNUC__) && !defined(HYDRIX_NO_FUSED)
#define HYDRIX_FUSED 1
// On a function whose body takes the fused form (and its callees inlined).
#define HYDRIX_FUSED_TARGET __attribute__((target("fma")))
#else
#define HYDRIX_FUSED 0
#define HYDRIX_FUSED_TARGET
#endif

namespace hydrix {
namespace fused {

// The two forms, as template arguments: a b + c with two roundings, and
// rounded once (__builtin_fma, only in a HYDRIX_FUSED_TARGET function:
// elsewhere it would be a call to the C library's fma).
struct Plain {
    static constexpr bool fused = false;
};
struct Fused {
    static constexpr bool fused = true;
};

// Whether this processor runs the fused form.
inline bool available() noexcept {
#if HYDRIX_FUSED
    return __builtin_cpu_supports("fma") != 0;
#else
    return false;
#endif
}

} // namespace fused
} // namespace hydrix

#endif
