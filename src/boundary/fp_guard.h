// The caller's floating-point environment, kept out of every entry point.
// Each C entry point of the library opens with one FloatingPointGuard: inside
// the call the library computes under its own settings, and on return the
// caller finds its control words and status flags as it left them.
//
// The library's settings are IEEE 754 defaults: round to nearest, every
// exception masked (an overflow gives an infinity, an invalid operation a
// NaN, nothing traps), subnormals neither flushed nor treated as zero. Under
// them every input gives the same bits whatever the host's settings, and a
// host that unmasks exceptions (many Delphi and Fortran programs do) sees no
// trap from any input.
//
// x86-64: all double arithmetic runs on SSE, and the exponential, logarithm
// and powers are the library's own (numeric/), so the MXCSR is the whole
// state; the x87 is never used (the test suite checks the code of
// libhydrix.so and of the 64-bit DLL for x87 instructions). The library's MXCSR is loaded only when
// the caller's control bits differ from it; the caller's is loaded back on every return, since
// reading it first to see whether the call raised a flag costs more than the load (the read waits
// for every operation of the call to retire).
//
// 32-bit x86 (hydrix.dll): the arithmetic runs on SSE2 as well, and the
// exponential, logarithm and powers are the library's own (numeric/): the
// x87 computes nothing, so its precision and rounding control cannot change
// a result and the guard leaves the control word as the caller set it. The
// calling convention still returns a double in st(0): the x87 loads and
// stores doubles unchanged, but a load can raise the denormal-operand (or,
// for a signalling NaN, the invalid) flag, and trap where the caller unmasks
// it. So the guard keeps the caller's x87 flags: a caller that masks every
// x87 exception (the Windows default) has its flags cleared when it had
// none, else its status word put back through the x87 environment (fnstenv
// and fldenv, the slow way, taken only when the call raised a flag it did
// not have); a caller that unmasks one (Delphi, Fortran runtimes) has its
// whole environment saved (fnstenv masks every exception) and restored. No
// exception is left pending. (tests/reliability checks the DLL's code for
// x87 instructions other than these moves and the guard's own.)
//
// Other targets: the C library's environment functions do the same (saved,
// set to the default environment, restored). HYDRIX_FP_GUARD_PORTABLE selects
// that way on x86 too, to test it.
#ifndef HYDRIX_FP_GUARD_H
#define HYDRIX_FP_GUARD_H

#include <cstdint>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) &&                             \
    !defined(HYDRIX_FP_GUARD_PORTABLE)
#define HYDRIX_FP_GUARD_X86 1
#else
#include <cfenv>
#endif

namespace hydrix {

class FloatingPointGuard {
  public:
#if defined(HYDRIX_FP_GUARD_X86)
    FloatingPointGuard() noexcept {
#if defined(__i386__)
        __asm__ volatile("fnstcw %0" : "=m"(x87_cw_) : : "memory");
        if (unmasks_x87()) {
            // fnstenv masks every x87 exception, and fldenv gives the caller
            // its masks back with its status word: cheaper than switching
            // the masks with the control word twice.
            __asm__ volatile("fnstenv %0" : "=m"(x87_env_) : : "memory");
        } else {
            __asm__ volatile("fnstsw %%ax" : "=a"(x87_sw_) : : "memory");
        }
#endif
#if defined(__SSE__)
        __asm__ volatile("stmxcsr %0" : "=m"(mxcsr_) : : "memory");
        // The sticky flags (bits 0-5) do not change any result: a caller
        // whose control bits are the library's keeps its MXCSR as it is.
        if ((mxcsr_ & ~mxcsr_flags) != mxcsr_control) {
            __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr_control) : "memory");
        }
#endif
    }

    ~FloatingPointGuard() {
#if defined(__SSE__)
        // The caller's flags exactly: none of the call's is left behind.
        __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr_) : "memory");
#endif
#if defined(__i386__)
        if (unmasks_x87()) {
            __asm__ volatile("fldenv %0" : : "m"(x87_env_) : "memory");
            return;
        }
        // The caller's flags (its control word is untouched).
        if ((x87_sw_ & x87_flags) == 0) {
            __asm__ volatile("fnclex" : : : "memory");
        } else {
            std::uint16_t sw;
            __asm__ volatile("fnstsw %%ax" : "=a"(sw) : : "memory");
            if ((sw & x87_flags) != (x87_sw_ & x87_flags)) {
                X87Environment env;
                __asm__ volatile("fnstenv %0" : "=m"(env) : : "memory");
                env.word[1] = (env.word[1] & ~std::uint32_t{x87_flags}) | (x87_sw_ & x87_flags);
                __asm__ volatile("fldenv %0" : : "m"(env) : "memory");
            }
        }
#endif
    }
#else
    FloatingPointGuard() noexcept {
        std::fegetenv(&env_);
        std::fesetenv(FE_DFL_ENV);
    }
    ~FloatingPointGuard() {
        std::fesetenv(&env_);
    }
#endif

    FloatingPointGuard(const FloatingPointGuard&) = delete;
    FloatingPointGuard& operator=(const FloatingPointGuard&) = delete;

  private:
#if defined(HYDRIX_FP_GUARD_X86)
    // MXCSR: exception flags in bits 0-5, DAZ bit 6, masks bits 7-12,
    // rounding bits 13-14 (00: to nearest), FTZ bit 15.
    static constexpr std::uint32_t mxcsr_flags = 0x003f;
    static constexpr std::uint32_t mxcsr_control = 0x1f80; // all masked, to nearest
    std::uint32_t mxcsr_;
#if defined(__i386__)
    // x87 control word: masks in bits 0-5.
    static constexpr std::uint16_t x87_masks = 0x003f;
    // x87 status word: exception flags in bits 0-5, stack fault bit 6,
    // exception summary bit 7.
    static constexpr std::uint16_t x87_flags = 0x00ff;
    // The environment as fnstenv stores it in 32-bit protected mode: control,
    // status and tag words, instruction and operand pointers.
    struct X87Environment {
        std::uint32_t word[7];
    };
    bool unmasks_x87() const noexcept {
        return (x87_cw_ & x87_masks) != x87_masks;
    }
    std::uint16_t x87_cw_;
    std::uint16_t x87_sw_;   // when the caller masks every x87 exception
    X87Environment x87_env_; // when it unmasks one
#endif
#else
    std::fenv_t env_;
#endif
};

} // namespace hydrix

#endif
