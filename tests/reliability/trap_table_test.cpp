// The trap table on the Linux library (see trap_table.h): every procedure at
// the special inputs, one at a time and all at once, and at garbage bits,
// under each host setting with two presets of the sticky flags. Each setting
// first proves that the host sees a deliberate division by zero as it should
// (a SIGFPE where the setting unmasks it, an infinity and a flag where not),
// so the table cannot pass because traps stopped being delivered. After each
// call: no trap; the x87 control, status and tag words and the whole MXCSR
// (flags included) as before the call; and the outputs, status and inputs
// bit for bit those of the same call under the library's default setting.
// The value-taking entry points of hydrix_ext.h go through the same table.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hydrix_ext.h"
#include "native.h"
#include "trap_table.h"

namespace {

using namespace hydrix::reliability;

// The floating-point state a host can observe.
struct FpState {
    std::uint32_t x87_cw = 0, x87_sw = 0, x87_tags = 0xffff, mxcsr = 0;
};

#if defined(__x86_64__) || defined(__i386__)
struct X87Environment {
    std::uint32_t cw, sw, tw, ip, cs, dp, ds;
};

FpState read_state() {
    FpState s;
    X87Environment env;
    // fnstenv masks every x87 exception; fldenv puts the environment back.
    __asm__ volatile("fnstenv %0\n\tfldenv %0" : "=m"(env) : : "memory");
    __asm__ volatile("stmxcsr %0" : "=m"(s.mxcsr) : : "memory");
    s.x87_cw = env.cw & 0x1f3f; // the defined control bits
    s.x87_sw = env.sw & 0x38ff; // exception flags, stack fault, summary, top
    s.x87_tags = env.tw & 0xffff;
    return s;
}

// Loads the setting's control words with the flags preset in both units.
void load_setting(const HostSetting& h, std::uint16_t flags) {
    X87Environment env;
    __asm__ volatile("fnstenv %0" : "=m"(env) : : "memory");
    env.cw = (env.cw & 0xffff0000u) | h.x87_cw;
    env.sw = (env.sw & 0xffff0000u) | flags; // top 0, nothing pending
    env.tw = 0xffff;
    const std::uint32_t mxcsr = h.mxcsr | flags;
    __asm__ volatile("fldenv %0" : : "m"(env) : "memory");
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}
#else
FpState read_state() {
    FpState s;
    s.mxcsr = static_cast<std::uint32_t>(fegetexcept()) << 8 |
              static_cast<std::uint32_t>(std::fetestexcept(FE_ALL_EXCEPT)) |
              static_cast<std::uint32_t>(std::fegetround()) << 16;
    return s;
}

void load_setting(const HostSetting& h, std::uint16_t flags) {
    std::fesetenv(FE_DFL_ENV);
    static const int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
    std::fesetround(modes[(h.mxcsr >> 13) & 3]);
    if (flags != 0)
        std::feraiseexcept(FE_INEXACT | FE_UNDERFLOW);
    if (h.traps)
        feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}
#endif

bool operator==(const FpState& a, const FpState& b) {
    return a.x87_cw == b.x87_cw && a.x87_sw == b.x87_sw && a.x87_tags == b.x87_tags &&
           a.mxcsr == b.mxcsr;
}

std::string describe(const FpState& s) {
    char t[96];
    std::snprintf(t, sizeof t, "x87 cw %04x sw %04x tags %04x, mxcsr %08x", s.x87_cw, s.x87_sw,
                  s.x87_tags, s.mxcsr);
    return t;
}

sigjmp_buf trap_return;
volatile sig_atomic_t trap_code = 0;

void on_sigfpe(int, siginfo_t* info, void*) {
    trap_code = info->si_code;
    siglongjmp(trap_return, 1);
}

// One call with the setting in force; the state just before and after it.
// Returns 0, or the si_code of the trap that stopped the call.
__attribute__((noinline)) int call_under(const Bound& b, CallBuffers& buf, std::int32_t deriv,
                                         const HostSetting& h, std::uint16_t flags, FpState& before,
                                         FpState& after) {
    load_setting(h, flags);
    before = read_state();
    trap_code = 0;
    if (sigsetjmp(trap_return, 1) != 0) {
        std::fesetenv(FE_DFL_ENV);
        return trap_code != 0 ? static_cast<int>(trap_code) : -1;
    }
    b.call(buf.out, buf.in, deriv, &buf.ierr);
    after = read_state();
    std::fesetenv(FE_DFL_ENV);
    return 0;
}

// The same for any call: f() with the setting in force.
template <class F>
__attribute__((noinline)) int run_under(F& f, const HostSetting& h, std::uint16_t flags,
                                        FpState& before, FpState& after) {
    load_setting(h, flags);
    before = read_state();
    trap_code = 0;
    if (sigsetjmp(trap_return, 1) != 0) {
        std::fesetenv(FE_DFL_ENV);
        return trap_code != 0 ? static_cast<int>(trap_code) : -1;
    }
    f();
    after = read_state();
    std::fesetenv(FE_DFL_ENV);
    return 0;
}

// A division by zero made by the host itself under the setting, in SSE and
// (on x86) on the x87: the si_code of the trap, or 0 with the result and the
// flag checked.
struct Proof {
    int sse_trap = 0, x87_trap = 0;
    bool sse_flag = false;
    double sse_result = 0.0;
};

__attribute__((noinline)) Proof divide_by_zero(const HostSetting& h) {
    Proof p;
    volatile double zero = 0.0, r = 0.0;
    load_setting(h, 0);
    trap_code = 0;
    if (sigsetjmp(trap_return, 1) == 0) {
        r = 1.0 / zero;
        p.sse_flag = std::fetestexcept(FE_DIVBYZERO) != 0;
        p.sse_result = r;
    } else {
        p.sse_trap = trap_code;
    }
#if defined(__x86_64__)
    // long double arithmetic runs on the x87 here.
    volatile long double lzero = 0.0L, lr = 0.0L;
    load_setting(h, 0);
    trap_code = 0;
    if (sigsetjmp(trap_return, 1) == 0) {
        lr = 1.0L / lzero;
        (void)lr;
        // An unmasked x87 exception fires at the next waiting instruction.
        __asm__ volatile("fwait");
    } else {
        p.x87_trap = trap_code;
    }
#endif
    std::fesetenv(FE_DFL_ENV);
    return p;
}

std::string describe_call(const Export& e, const State& s, std::int32_t deriv) {
    std::string r = std::string(e.name) + "(";
    for (int i = 0; i < inputs(e); ++i) {
        char v[48];
        std::snprintf(v, sizeof v, "%s%.17g [%016llx]", i ? ", " : "", s.in[i],
                      static_cast<unsigned long long>(bits_of(s.in[i])));
        r += v;
    }
    return r + (has_deriv(e) ? ", deriv " + std::to_string(deriv) : std::string()) + ")";
}

std::string describe(const Outcome& o) {
    char t[128];
    std::snprintf(t, sizeof t, "out %016llx %016llx %016llx ierr %d",
                  static_cast<unsigned long long>(o.out[0]),
                  static_cast<unsigned long long>(o.out[1]),
                  static_cast<unsigned long long>(o.out[2]), static_cast<int>(o.ierr));
    return t;
}

// Every call of the table, with its outcome under the default setting.
struct TableCall {
    Bound bound;
    State state;
    std::int32_t deriv;
    Outcome reference;
};

const std::vector<TableCall>& table_calls() {
    static const std::vector<TableCall> calls = [] {
        std::vector<TableCall> v;
        for (const Bound& b : bound_exports()) {
            for (const State& s : trap_states(*b.row)) {
                for (std::int32_t deriv : trap_derivs(*b.row)) {
                    CallBuffers buf(*b.row, s, deriv);
                    b.call(buf.out, buf.in, deriv, &buf.ierr);
                    v.push_back({b, s, deriv, outcome_of(buf)});
                }
            }
        }
        return v;
    }();
    return calls;
}

class TrapTable : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        struct sigaction sa {};
        sa.sa_sigaction = on_sigfpe;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&sa.sa_mask);
        ASSERT_EQ(sigaction(SIGFPE, &sa, &previous_), 0);
    }
    void TearDown() override {
        std::fesetenv(FE_DFL_ENV);
        sigaction(SIGFPE, &previous_, nullptr);
    }
    struct sigaction previous_ {};
};

TEST_P(TrapTable, NoTrapSameStateSameBits) {
    const HostSetting& h = kHostSettings[GetParam()];
    SCOPED_TRACE(h.name);

    const Proof proof = divide_by_zero(h);
    if (h.traps) {
        ASSERT_EQ(proof.sse_trap, FPE_FLTDIV) << "the host's own division by zero did not trap";
#if defined(__x86_64__)
        ASSERT_EQ(proof.x87_trap, FPE_FLTDIV) << "the host's x87 division by zero did not trap";
#endif
    } else {
        ASSERT_EQ(proof.sse_trap, 0);
        ASSERT_EQ(proof.x87_trap, 0);
        ASSERT_TRUE(proof.sse_flag && std::isinf(proof.sse_result));
    }

    std::vector<std::string> faults;
    long calls = 0;
    for (const TableCall& c : table_calls()) {
        for (std::uint16_t flags : kFlagPresets) {
            CallBuffers buf(*c.bound.row, c.state, c.deriv);
            FpState before, after;
            const int trap = call_under(c.bound, buf, c.deriv, h, flags, before, after);
            ++calls;
            std::string fault;
            if (trap != 0) {
                fault = "trap, si_code " + std::to_string(trap);
            } else if (!(after == before)) {
                fault = "state " + describe(before) + " became " + describe(after);
            } else if (!(outcome_of(buf) == c.reference)) {
                fault = describe(outcome_of(buf)) + ", under the default setting " +
                        describe(c.reference);
            }
            if (!fault.empty()) {
                char preset[32];
                std::snprintf(preset, sizeof preset, " [flags %02x]: ", flags);
                faults.push_back(describe_call(*c.bound.row, c.state, c.deriv) + preset + fault);
            }
        }
    }
    std::string text;
    for (std::size_t i = 0; i < faults.size() && i < 20; ++i)
        text += "  " + faults[i] + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << calls << " calls faulty:\n" << text;
    std::printf("%ld calls (%zu table calls x %zu flag presets), %zu faulty\n", calls,
                table_calls().size(), sizeof kFlagPresets / sizeof kFlagPresets[0], faults.size());
}

// The entry points of hydrix_ext.h that take values (whole states,
// saturated phases, the state at pressure and enthalpy, the range queries)
// under the same settings, at the special inputs in each argument alone and
// in all at once, with and without slopes. What a call left is its status and
// every field of its result, as bits; the result is preset with a pattern,
// so a field the call leaves alone compares equal too.
struct ExtCall {
    std::string name;
    std::vector<std::uint64_t> (*run)(const double* x, std::int32_t slopes);
    int inputs;
    State base;
};

template <class T> void preset(T& out) {
    std::memset(static_cast<void*>(&out), 0xa5, sizeof out);
}

std::vector<std::uint64_t> doubles_of(std::int32_t status, const double* d, std::size_t n) {
    std::vector<std::uint64_t> v{static_cast<std::uint64_t>(status)};
    for (std::size_t i = 0; i < n; ++i)
        v.push_back(bits_of(d[i]));
    return v;
}

template <int32_t (*F)(double, double, int32_t, hydrix_properties*)>
std::vector<std::uint64_t> run_state(const double* x, std::int32_t slopes) {
    hydrix_properties out;
    preset(out);
    const std::int32_t s = F(x[0], x[1], slopes, &out);
    return doubles_of(s, &out.rho, sizeof out / sizeof(double));
}

template <int32_t (*F)(double, int32_t, hydrix_saturated*)>
std::vector<std::uint64_t> run_saturated(const double* x, std::int32_t slopes) {
    hydrix_saturated out;
    preset(out);
    const std::int32_t s = F(x[0], slopes, &out);
    return doubles_of(s, &out.tc, sizeof out / sizeof(double));
}

std::vector<std::uint64_t> run_ph(const double* x, std::int32_t slopes) {
    hydrix_ph_state out;
    preset(out);
    const std::int32_t s = hydrix_state_at_ph(x[0], x[1], slopes, &out);
    const double d[] = {out.x,      out.dx_dp, out.dx_dh,   out.tc,     out.dtc_dp,
                        out.dtc_dh, out.rho,   out.drho_dp, out.drho_dh};
    std::vector<std::uint64_t> v = doubles_of(s, d, sizeof d / sizeof d[0]);
    v.push_back(static_cast<std::uint64_t>(out.phase));
    return v;
}

// The (p, tc) state with entropy, the saturated entropy and the (p, s)
// state: every field, the phase and the reason included.
template <int32_t (*F)(double, double, int32_t, hydrix_pt_state*)>
std::vector<std::uint64_t> run_pt(const double* x, std::int32_t slopes) {
    hydrix_pt_state out;
    preset(out);
    const std::int32_t s = F(x[0], x[1], slopes, &out);
    std::vector<std::uint64_t> v = doubles_of(s, &out.props.rho, sizeof out.props / sizeof(double));
    const std::vector<std::uint64_t> t =
        doubles_of(out.phase, &out.thermo.s, sizeof out.thermo / sizeof(double));
    v.insert(v.end(), t.begin(), t.end());
    v.push_back(static_cast<std::uint64_t>(out.reason));
    return v;
}

template <int32_t (*F)(double, int32_t, hydrix_saturated_entropy*)>
std::vector<std::uint64_t> run_saturated_entropy(const double* x, std::int32_t slopes) {
    hydrix_saturated_entropy out;
    preset(out);
    const std::int32_t s = F(x[0], slopes, &out);
    return doubles_of(s, &out.tc, sizeof out / sizeof(double));
}

std::vector<std::uint64_t> run_ps(const double* x, std::int32_t slopes) {
    hydrix_ps_state out;
    preset(out);
    const std::int32_t s = hydrix_state_at_ps(x[0], x[1], slopes, &out);
    const double d[] = {out.x, out.dx_dp, out.dx_ds, out.tc,  out.dtc_dp,  out.dtc_ds,
                        out.h, out.dh_dp, out.dh_ds, out.rho, out.drho_dp, out.drho_ds};
    std::vector<std::uint64_t> v = doubles_of(s, d, sizeof d / sizeof d[0]);
    v.push_back(static_cast<std::uint64_t>(out.phase));
    return v;
}

template <int32_t Range> std::vector<std::uint64_t> run_range(const double* x, std::int32_t) {
    hydrix_range_check out;
    preset(out);
    const std::int32_t s = hydrix_check_range(Range, x[0], x[1], x[2], &out);
    std::vector<std::uint64_t> v = doubles_of(s, &out.bound, 1);
    v.push_back(static_cast<std::uint64_t>(out.inside));
    v.push_back(static_cast<std::uint64_t>(out.reason));
    for (std::size_t i = 0; i < sizeof out.text && out.text[i] != '\0'; ++i)
        v.push_back(static_cast<unsigned char>(out.text[i]));
    return v;
}

const ExtCall kExtCalls[] = {
    {"hydrix_liquid_state", run_state<hydrix_liquid_state>, 2, {{1.0e7, 100.0, 0.0}}},
    {"hydrix_steam_state", run_state<hydrix_steam_state>, 2, {{1.0e5, 300.0, 0.0}}},
    {"hydrix_saturated_at_temperature",
     run_saturated<hydrix_saturated_at_temperature>,
     1,
     {{100.0, 0.0, 0.0}}},
    {"hydrix_saturated_at_pressure",
     run_saturated<hydrix_saturated_at_pressure>,
     1,
     {{1.0e6, 0.0, 0.0}}},
    {"hydrix_state_at_ph", run_ph, 2, {{1.0e6, 1.0e6, 0.0}}},
    {"hydrix_state_at_pt", run_pt<hydrix_state_at_pt>, 2, {{1.0e7, 100.0, 0.0}}},
    {"hydrix_liquid_thermo", run_pt<hydrix_liquid_thermo>, 2, {{1.0e7, 100.0, 0.0}}},
    {"hydrix_steam_thermo", run_pt<hydrix_steam_thermo>, 2, {{1.0e5, 300.0, 0.0}}},
    {"hydrix_saturated_entropy_at_temperature",
     run_saturated_entropy<hydrix_saturated_entropy_at_temperature>,
     1,
     {{100.0, 0.0, 0.0}}},
    {"hydrix_saturated_entropy_at_pressure",
     run_saturated_entropy<hydrix_saturated_entropy_at_pressure>,
     1,
     {{1.0e6, 0.0, 0.0}}},
    {"hydrix_state_at_ps", run_ps, 2, {{1.0e6, 6000.0, 0.0}}},
    {"hydrix_check_range(saturation)",
     run_range<HYDRIX_RANGE_SATURATION>,
     3,
     {{1.0e5, 100.0, 0.0}}},
    {"hydrix_check_range(liquid)", run_range<HYDRIX_RANGE_LIQUID>, 3, {{1.0e7, 100.0, 0.0}}},
    {"hydrix_check_range(steam)", run_range<HYDRIX_RANGE_STEAM>, 3, {{1.0e5, 300.0, 0.0}}},
    {"hydrix_check_range(brine)", run_range<HYDRIX_RANGE_BRINE>, 3, {{1.0e7, 150.0, 10.0}}},
    {"hydrix_check_range(saturation pressure)",
     run_range<HYDRIX_RANGE_SATURATION_PRESSURE>,
     3,
     {{1.0e6, 0.0, 0.0}}},
    {"hydrix_check_range(brine vapour pressure)",
     run_range<HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE>,
     3,
     {{0.0, 150.0, 10.0}}},
};

std::vector<State> ext_states(const ExtCall& c) {
    std::vector<State> v;
    for (const Special& s : kSpecials) {
        for (int i = 0; i < c.inputs; ++i) {
            State x = c.base;
            x.in[i] = from_bits(s.bits);
            v.push_back(x);
        }
        State all = c.base;
        for (int i = 0; i < c.inputs; ++i)
            all.in[i] = from_bits(s.bits);
        v.push_back(all);
    }
    return v;
}

TEST_P(TrapTable, ExtendedInterfaceNoTrapSameStateSameBits) {
    const HostSetting& h = kHostSettings[GetParam()];
    SCOPED_TRACE(h.name);
    std::vector<std::string> faults;
    long calls = 0;
    for (const ExtCall& c : kExtCalls) {
        for (const State& s : ext_states(c)) {
            for (std::int32_t slopes : {1, 0}) {
                const std::vector<std::uint64_t> reference = c.run(s.in, slopes);
                for (std::uint16_t flags : kFlagPresets) {
                    std::vector<std::uint64_t> got;
                    auto call = [&] { got = c.run(s.in, slopes); };
                    FpState before, after;
                    const int trap = run_under(call, h, flags, before, after);
                    ++calls;
                    std::string fault;
                    if (trap != 0)
                        fault = "trap, si_code " + std::to_string(trap);
                    else if (!(after == before))
                        fault = "state " + describe(before) + " became " + describe(after);
                    else if (got != reference)
                        fault = "result differs from the default setting's";
                    if (!fault.empty()) {
                        char args[160];
                        std::snprintf(args, sizeof args,
                                      "(%.17g, %.17g, %.17g) slopes %d flags %02x: ", s.in[0],
                                      s.in[1], s.in[2], static_cast<int>(slopes), flags);
                        faults.push_back(c.name + args + fault);
                    }
                }
            }
        }
    }
    std::string text;
    for (std::size_t i = 0; i < faults.size() && i < 20; ++i)
        text += "  " + faults[i] + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << calls << " calls faulty:\n" << text;
    std::printf("%ld calls of the extended interface, %zu faulty\n", calls, faults.size());
}

std::string setting_name(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"Delphi",   "Fortran53", "WindowsDefault", "TowardZero",
                                        "Defaults", "Upward",    "Downward24",     "FlushToZero"};
    static_assert(sizeof names / sizeof names[0] == kHostSettingCount, "one name per setting");
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Settings, TrapTable, ::testing::Range(0, kHostSettingCount), setting_name);

// The table's bit patterns are the values their names say.
TEST(TrapTableInputs, BitsAreTheNamedValues) {
    const double named[] = {0.0,   -0.0,   5e-324,  -5e-324,  2.2e-308, -2.2e-308,
                            1e300, -1e300, DBL_MAX, -DBL_MAX, INFINITY, -INFINITY};
    for (std::size_t i = 0; i < sizeof named / sizeof named[0]; ++i)
        EXPECT_EQ(kSpecials[i].bits, bits_of(named[i])) << kSpecials[i].name;
    EXPECT_EQ(bits_of(-273.15), kSpecials[16].bits);
    EXPECT_EQ(bits_of(-273.16), kSpecials[17].bits);
    EXPECT_EQ(bits_of(1e-37), kSpecials[18].bits);
    for (int i = 12; i < 16; ++i) {
        const double d = from_bits(kSpecials[i].bits);
        EXPECT_TRUE(std::isnan(d)) << kSpecials[i].name;
        EXPECT_EQ(is_quiet_nan(d), i < 14) << kSpecials[i].name;
    }
}

} // namespace
