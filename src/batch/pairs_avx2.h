// Eight or sixteen states at a time as two or four 256-bit vectors: the lane
// types of the AVX2 array blocks wider than one vector. A Pair holds two
// halves of a narrower lane type, and every operator applies the narrower
// operation to each half, so a lane's result has the bits the four-lane
// type gives it. The halves are independent chains issued side by side, so
// one half's latency (the divisions, the square root, exp and pow) overlaps
// the other's work. Included only by code compiled for AVX2 and FMA.
#ifndef HYDRIX_BATCH_PAIRS_AVX2_H
#define HYDRIX_BATCH_PAIRS_AVX2_H

#include <cstdint>

namespace hydrix {
namespace vector_math {

typedef double d4 __attribute__((vector_size(32)));
typedef std::int64_t m4 __attribute__((vector_size(32)));

// Lanes 0 to N/2 - 1 in lo, the others in hi.
template <class H> struct Pair { H lo, hi; };

using d8 = Pair<d4>;
using m8 = Pair<m4>;
using d16 = Pair<d8>;
using m16 = Pair<m8>;

// The mask of a lane type: what its comparisons give.
template <class V> struct MaskOf { using type = m4; };
template <class H> struct MaskOf<Pair<H>> { using type = Pair<typename MaskOf<H>::type>; };
template <class V> using mask_t = typename MaskOf<V>::type;

// R: the result type of the operation on halves of type H (H itself for
// arithmetic, its mask for comparisons; the compiler's own type for a
// comparison of two vectors may differ from m4 by name only).
#define HYDRIX_PAIR_BINARY(op, R)                                                                  \
    template <class H>                                                                             \
    [[gnu::always_inline]] inline Pair<R> operator op(Pair<H> a, Pair<H> b) noexcept {             \
        return Pair<R>{a.lo op b.lo, a.hi op b.hi};                                                \
    }                                                                                              \
    template <class H>                                                                             \
    [[gnu::always_inline]] inline Pair<R> operator op(Pair<H> a, double b) noexcept {              \
        return Pair<R>{a.lo op b, a.hi op b};                                                      \
    }                                                                                              \
    template <class H>                                                                             \
    [[gnu::always_inline]] inline Pair<R> operator op(double a, Pair<H> b) noexcept {              \
        return Pair<R>{a op b.lo, a op b.hi};                                                      \
    }
#define HYDRIX_PAIR_ASSIGN(op)                                                                     \
    template <class H, class B>                                                                    \
    [[gnu::always_inline]] inline Pair<H>& operator op##=(Pair<H>& a, B b) noexcept {              \
        return a = a op b;                                                                         \
    }

HYDRIX_PAIR_BINARY(+, H)
HYDRIX_PAIR_BINARY(-, H)
HYDRIX_PAIR_BINARY(*, H)
HYDRIX_PAIR_BINARY(/, H)
HYDRIX_PAIR_BINARY(<, mask_t<H>)
HYDRIX_PAIR_BINARY(<=, mask_t<H>)
HYDRIX_PAIR_BINARY(>, mask_t<H>)
HYDRIX_PAIR_BINARY(>=, mask_t<H>)
HYDRIX_PAIR_BINARY(==, mask_t<H>)
HYDRIX_PAIR_BINARY(!=, mask_t<H>)
HYDRIX_PAIR_ASSIGN(+)
HYDRIX_PAIR_ASSIGN(-)
HYDRIX_PAIR_ASSIGN(*)
HYDRIX_PAIR_ASSIGN(/)

#undef HYDRIX_PAIR_BINARY
#undef HYDRIX_PAIR_ASSIGN

template <class H> [[gnu::always_inline]] inline Pair<H> operator-(Pair<H> a) noexcept {
    return Pair<H>{-a.lo, -a.hi};
}
// The masks: & and | of two masks and ~ of one (the operators above apply
// to them too, but only these are used on masks).
template <class H> [[gnu::always_inline]] inline Pair<H> operator&(Pair<H> a, Pair<H> b) noexcept {
    return Pair<H>{a.lo & b.lo, a.hi & b.hi};
}
template <class H> [[gnu::always_inline]] inline Pair<H> operator|(Pair<H> a, Pair<H> b) noexcept {
    return Pair<H>{a.lo | b.lo, a.hi | b.hi};
}
template <class H> [[gnu::always_inline]] inline Pair<H> operator~(Pair<H> a) noexcept {
    return Pair<H>{~a.lo, ~a.hi};
}
template <class H>
[[gnu::always_inline]] inline Pair<H>& operator&=(Pair<H>& a, Pair<H> b) noexcept {
    return a = a & b;
}
template <class H>
[[gnu::always_inline]] inline Pair<H>& operator|=(Pair<H>& a, Pair<H> b) noexcept {
    return a = a | b;
}

} // namespace vector_math
} // namespace hydrix

#endif
