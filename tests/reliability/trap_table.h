// The trap table: every procedure called with the inputs a careless or
// hostile host hands over (empty cells as 0, missing values as NaN, the
// extremes of the double format, absolute zero), one input at a time and all
// at once, plus garbage bit patterns, under the floating-point settings of
// real hosts. Shared by the Linux host (trap_table_test.cpp) and the DLL host
// under Wine (legacy_host_win32.cpp), so both run the same calls.
#ifndef HYDRIX_RELIABILITY_TRAP_TABLE_H
#define HYDRIX_RELIABILITY_TRAP_TABLE_H

#include <cstdint>
#include <vector>

#include "exports.h"
#include "states.h"

namespace hydrix::reliability {

struct Special {
    const char* name;
    std::uint64_t bits;
};

// Bit patterns, so that the NaNs keep their kind and payload on every compiler.
inline constexpr Special kSpecials[] = {
    {"0", 0x0000000000000000ull},
    {"-0", 0x8000000000000000ull},
    {"5e-324", 0x0000000000000001ull}, // smallest subnormal
    {"-5e-324", 0x8000000000000001ull},
    {"2.2e-308", 0x000fd1d7d505cd02ull}, // 2.2e-308, just below the smallest normal
    {"-2.2e-308", 0x800fd1d7d505cd02ull},
    {"1e300", 0x7e37e43c8800759cull},
    {"-1e300", 0xfe37e43c8800759cull},
    {"DBL_MAX", 0x7fefffffffffffffull},
    {"-DBL_MAX", 0xffefffffffffffffull},
    {"inf", 0x7ff0000000000000ull},
    {"-inf", 0xfff0000000000000ull},
    {"qNaN", 0x7ff8000000000000ull},
    {"-qNaN", 0xfff8000000000000ull}, // the NaN x86 arithmetic makes
    {"sNaN", 0x7ff4000000000000ull},
    {"sNaN payload", 0x7ff0000000000001ull},
    {"-273.15", 0xc071126666666666ull}, // absolute zero in °C
    {"-273.16", 0xc071128f5c28f5c3ull},
    {"1e-37", 0x3841039d428a8b8full},
};
inline constexpr int kSpecialCount = static_cast<int>(sizeof kSpecials / sizeof kSpecials[0]);

// One floating-point setting of a host: the x87 control word and the MXCSR
// (control bits only; the flags are preset separately).
//   x87 control word: bits 0-5 exception masks (invalid, denormal, zero,
//   overflow, underflow, precision), 8-9 precision (10: 53-bit, 11: 64-bit),
//   10-11 rounding (00 nearest, 01 down, 10 up, 11 toward zero).
//   MXCSR: bit 6 DAZ, bits 7-12 the same masks, 13-14 rounding, 15 FTZ.
struct HostSetting {
    const char* name;
    std::uint16_t x87_cw;
    std::uint32_t mxcsr;
    bool traps; // invalid, divide-by-zero and overflow unmasked
};

// The library's own setting, the one every result must match: what a
// freshly started C program has.
inline constexpr HostSetting kDefaultSetting = {"masked defaults", 0x037f, 0x1f80, false};

inline constexpr HostSetting kHostSettings[] = {
    {"Delphi (64-bit precision; invalid, zero, overflow unmasked)", 0x1332, 0x1900, true},
    {"Fortran runtime (53-bit precision; invalid, zero, overflow unmasked)", 0x0272, 0x1900, true},
    {"Windows default (53-bit precision, all masked)", 0x027f, 0x1f80, false},
    {"masked, rounding toward zero, 53-bit precision", 0x0e7f, 0x7f80, false},
    kDefaultSetting,
    {"masked, rounding up", 0x0b7f, 0x5f80, false},
    {"masked, rounding down, 24-bit precision", 0x047f, 0x3f80, false},
    {"masked, flush to zero and denormals are zero", 0x037f, 0x9fc0, false},
};
inline constexpr int kHostSettingCount =
    static_cast<int>(sizeof kHostSettings / sizeof kHostSettings[0]);

// Sticky flags a host may hold when it calls: none, or the three that are
// masked under every setting above (precision, underflow, denormal), as a
// host has them after ordinary arithmetic. Bit positions are the same in the
// x87 status word and in the MXCSR.
inline constexpr std::uint16_t kFlagPresets[] = {0x0000, 0x0032};

// A valid state of each domain, in slot order, as the base of the one-input
// cases.
inline State base_state(Domain d) {
    switch (d) {
    case Domain::saturation_line:
        return {{100.0, 0.0, 0.0}};
    case Domain::saturation_temperature:
        return {{1.0e6, 0.0, 0.0}};
    case Domain::liquid:
        return {{1.0e7, 100.0, 0.0}};
    case Domain::steam:
        return {{1.0e5, 300.0, 0.0}};
    case Domain::brine_vapour:
        return {{10.0, 150.0, 0.0}};
    case Domain::brine_density:
        return {{10.0, 1.0e7, 150.0}};
    }
    return {{0.0, 0.0, 0.0}};
}

// Garbage bit patterns per procedure: every input from a fixed splitmix64
// sequence, so both hosts make the same calls.
constexpr int kGarbageStates = 48;

inline std::uint64_t splitmix64(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// The input states of the table for procedure e: each special value in each
// input alone (the others from the base state), each in every input at once,
// then the garbage patterns.
inline std::vector<State> trap_states(const Export& e) {
    std::vector<State> v;
    const State base = base_state(e.domain);
    const int n = inputs(e);
    for (const Special& s : kSpecials) {
        for (int i = 0; i < n; ++i) {
            State x = base;
            x.in[i] = from_bits(s.bits);
            v.push_back(x);
        }
        if (n > 1) {
            State all = base;
            for (int i = 0; i < n; ++i)
                all.in[i] = from_bits(s.bits);
            v.push_back(all);
        }
    }
    std::uint64_t seed = 0x5eed0000ull + static_cast<std::uint64_t>(e.name[0]) * 131u +
                         static_cast<std::uint64_t>(e.name[2]);
    for (int k = 0; k < kGarbageStates; ++k) {
        State x = base;
        for (int i = 0; i < n; ++i)
            x.in[i] = from_bits(splitmix64(seed));
        v.push_back(x);
    }
    return v;
}

// The derivative requests of the table: slopes wanted, and not wanted with
// null slope pointers.
inline std::vector<std::int32_t> trap_derivs(const Export& e) {
    if (!has_deriv(e))
        return {1};
    return {1, 0};
}

// The addresses of one call of the table: every output preset with the
// untouched pattern; with deriv bit 0 clear the slopes are null pointers.
struct CallBuffers {
    double o[3];
    double x[3];
    std::int32_t ierr;
    double* out[3];
    const double* in[3];

    CallBuffers(const Export& e, const State& s, std::int32_t deriv) {
        for (int i = 0; i < 3; ++i) {
            o[i] = from_bits(kUntouchedBits);
            x[i] = s.in[i];
            out[i] = &o[i];
            in[i] = &x[i];
        }
        if (has_deriv(e) && !requested(deriv)) {
            out[1] = nullptr;
            out[2] = nullptr;
        }
        ierr = 0;
    }
    CallBuffers(const CallBuffers&) = delete;
    CallBuffers& operator=(const CallBuffers&) = delete;
};

// What a call left, bit for bit: outputs, status, inputs.
struct Outcome {
    std::uint64_t out[3];
    std::uint64_t in[3];
    std::int32_t ierr;
};

inline Outcome outcome_of(const CallBuffers& b) {
    Outcome r{};
    for (int i = 0; i < 3; ++i) {
        r.out[i] = bits_of(b.o[i]);
        r.in[i] = bits_of(b.x[i]);
    }
    r.ierr = b.ierr;
    return r;
}

inline bool operator==(const Outcome& a, const Outcome& b) {
    for (int i = 0; i < 3; ++i) {
        if (a.out[i] != b.out[i] || a.in[i] != b.in[i])
            return false;
    }
    return a.ierr == b.ierr;
}

} // namespace hydrix::reliability

#endif
