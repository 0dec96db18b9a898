// Eight states at a time as two 256-bit vectors: the lane type of the AVX2
// array blocks of eight. Every operator applies the four-lane operation to
// each half, so a lane's result has the bits the four-lane type gives it;
// the two halves are independent chains, issued side by side, so each
// half's latency (the divisions, the square root, exp and pow) overlaps the
// other's work. Included only by code compiled for AVX2 and FMA.
#ifndef HYDRIX_BATCH_PAIRS_AVX2_H
#define HYDRIX_BATCH_PAIRS_AVX2_H

#include <cstdint>

namespace hydrix {
namespace vector_math {

typedef double d4 __attribute__((vector_size(32)));
typedef std::int64_t m4 __attribute__((vector_size(32)));

// Lanes 0 to 3 in lo, 4 to 7 in hi.
struct d8 {
    d4 lo, hi;
};
struct m8 {
    m4 lo, hi;
};

#define HYDRIX_PAIR_BINARY(R, T, op)                                                               \
    [[gnu::always_inline]] inline R operator op(T a, T b) noexcept {                               \
        return R{a.lo op b.lo, a.hi op b.hi};                                                      \
    }                                                                                              \
    [[gnu::always_inline]] inline R operator op(T a, double b) noexcept {                          \
        return R{a.lo op b, a.hi op b};                                                            \
    }                                                                                              \
    [[gnu::always_inline]] inline R operator op(double a, T b) noexcept {                          \
        return R{a op b.lo, a op b.hi};                                                            \
    }
#define HYDRIX_PAIR_ASSIGN(T, op)                                                                  \
    [[gnu::always_inline]] inline T& operator op##=(T& a, T b) noexcept {                          \
        a.lo op## = b.lo;                                                                          \
        a.hi op## = b.hi;                                                                          \
        return a;                                                                                  \
    }

HYDRIX_PAIR_BINARY(d8, d8, +)
HYDRIX_PAIR_BINARY(d8, d8, -)
HYDRIX_PAIR_BINARY(d8, d8, *)
HYDRIX_PAIR_BINARY(d8, d8, /)
HYDRIX_PAIR_BINARY(m8, d8, <)
HYDRIX_PAIR_BINARY(m8, d8, <=)
HYDRIX_PAIR_BINARY(m8, d8, >)
HYDRIX_PAIR_BINARY(m8, d8, >=)
HYDRIX_PAIR_BINARY(m8, d8, ==)
HYDRIX_PAIR_BINARY(m8, d8, !=)
HYDRIX_PAIR_ASSIGN(d8, +)
HYDRIX_PAIR_ASSIGN(d8, -)
HYDRIX_PAIR_ASSIGN(d8, *)
HYDRIX_PAIR_ASSIGN(d8, /)

#undef HYDRIX_PAIR_BINARY
#undef HYDRIX_PAIR_ASSIGN

[[gnu::always_inline]] inline d8 operator-(d8 a) noexcept {
    return d8{-a.lo, -a.hi};
}
[[gnu::always_inline]] inline m8 operator&(m8 a, m8 b) noexcept {
    return m8{a.lo & b.lo, a.hi & b.hi};
}
[[gnu::always_inline]] inline m8 operator|(m8 a, m8 b) noexcept {
    return m8{a.lo | b.lo, a.hi | b.hi};
}
[[gnu::always_inline]] inline m8 operator~(m8 a) noexcept {
    return m8{~a.lo, ~a.hi};
}
[[gnu::always_inline]] inline m8& operator&=(m8& a, m8 b) noexcept {
    return a = a & b;
}
[[gnu::always_inline]] inline m8& operator|=(m8& a, m8 b) noexcept {
    return a = a | b;
}

} // namespace vector_math
} // namespace hydrix

#endif
