// A host that runs with floating-point exceptions unmasked, as many Delphi
// programs and some Fortran runtimes do: invalid operation, division by zero
// and overflow trap (SIGFPE). Every call at a state inside the validity of its
// formulation, and every call that reports a refused state through its
// status, must complete without a trap; and every call must leave the x87 and
// SSE control words as it found them and nothing on the x87 register stack.
#include <gtest/gtest.h>

#include <cfenv>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "native.h"
#include "states.h"

namespace {

using namespace hydrix::reliability;

// The floating-point control state of the calling thread.
struct FpControl {
    std::uint16_t x87_cw = 0;
    std::uint32_t mxcsr = 0;    // control bits only: masks, rounding, DAZ, FZ
    std::uint16_t x87_tags = 0; // 0xffff: every x87 register empty
    std::uint16_t x87_top = 0;  // top-of-stack field of the status word
};

FpControl read_control() {
    FpControl c;
#if defined(__x86_64__) || defined(__i386__)
    struct {
        std::uint32_t cw, sw, tw, ip, cs, dp, ds;
    } env;
    std::uint32_t mxcsr = 0;
    // fnstenv masks every x87 exception; fldenv puts the environment back.
    __asm__ volatile("fnstenv %0\n\tfldenv %0" : "=m"(env));
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    c.x87_cw = static_cast<std::uint16_t>(env.cw & 0x1f3f);
    c.mxcsr = mxcsr & 0xffc0;
    c.x87_tags = static_cast<std::uint16_t>(env.tw);
    c.x87_top = static_cast<std::uint16_t>((env.sw >> 11) & 7);
#endif
    return c;
}

bool operator==(const FpControl& a, const FpControl& b) {
    return a.x87_cw == b.x87_cw && a.mxcsr == b.mxcsr && a.x87_tags == b.x87_tags &&
           a.x87_top == b.x87_top;
}

std::string describe(const FpControl& c) {
    char s[96];
    std::snprintf(s, sizeof s, "x87 cw %04x tags %04x top %u, mxcsr %04x", c.x87_cw, c.x87_tags,
                  c.x87_top, c.mxcsr);
    return s;
}

sigjmp_buf trap_return;
volatile sig_atomic_t trap_code = 0;

void on_sigfpe(int, siginfo_t* info, void*) {
    trap_code = info->si_code;
    siglongjmp(trap_return, 1);
}

const char* trap_name(int code) {
    switch (code) {
    case FPE_FLTINV:
        return "invalid operation";
    case FPE_FLTDIV:
        return "division by zero";
    case FPE_FLTOVF:
        return "overflow";
    default:
        return "floating-point trap";
    }
}

std::string describe_call(const Export& e, const State& s, std::int32_t deriv) {
    std::string r = std::string(e.name) + "(";
    for (int i = 0; i < inputs(e); ++i) {
        char v[32];
        std::snprintf(v, sizeof v, "%s%.17g", i ? ", " : "", s.in[i]);
        r += v;
    }
    return r + (has_deriv(e) ? ", deriv " + std::to_string(deriv) : std::string()) + ")";
}

// One host setting: which exceptions trap, and a rounding mode.
struct HostSetting {
    const char* name;
    int traps;    // feenableexcept mask
    int rounding; // fesetround mode
};

// One call under the host setting; the control state just before and just
// after it. Returns 0, or the si_code of the trap that stopped the call
// midway (the kernel runs the handler in a fresh environment, and the
// default one is put back after every call).
__attribute__((noinline)) int guarded_call(const Bound& b, double* const (&out)[3],
                                           const double* const (&in)[3], std::int32_t deriv,
                                           std::int32_t* ierr, const HostSetting& h,
                                           FpControl& before, FpControl& after) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(h.rounding);
    feenableexcept(h.traps);
    before = read_control();
    trap_code = 0;
    if (sigsetjmp(trap_return, 1) != 0) {
        std::fesetenv(FE_DFL_ENV);
        return trap_code != 0 ? static_cast<int>(trap_code) : -1;
    }
    b.call(out, in, deriv, ierr);
    after = read_control();
    std::fesetenv(FE_DFL_ENV);
    return 0;
}

class LegacyHost : public ::testing::Test {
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

    // Calls every bound procedure at every state with the host setting in
    // force; returns one line per call that trapped, changed the control
    // state or left the x87 stack in use.
    std::vector<std::string> run(const HostSetting& h, bool refused_states) {
        std::vector<std::string> faults;
        const std::int32_t derivs[] = {1, 0, -1};
        for (const Bound& b : bound_exports()) {
            const Export& e = *b.row;
            // A refused state must also come back with its status.
            std::vector<Refused> states;
            if (refused_states) {
                if (has_status(e))
                    states = refused(e.domain);
            } else {
                for (const State& s : grid(e.domain, 12, 9, psat_of))
                    states.push_back({s, -1});
            }
            ++procedures_;
            for (const auto& [s, expected] : states) {
                for (std::int32_t deriv : derivs) {
                    if (!has_deriv(e) && deriv != 1)
                        continue;
                    double o[3] = {0.0, 0.0, 0.0};
                    double* out[] = {&o[0], &o[1], &o[2]};
                    const double* in[] = {&s.in[0], &s.in[1], &s.in[2]};
                    std::int32_t ierr = 0;
                    FpControl before, after;
                    const int trap = guarded_call(b, out, in, deriv, &ierr, h, before, after);
                    ++calls_;
                    if (trap != 0) {
                        faults.push_back(describe_call(e, s, deriv) + ": " + trap_name(trap));
                    } else if (!(after == before)) {
                        faults.push_back(describe_call(e, s, deriv) + ": control state " +
                                         describe(before) + " became " + describe(after));
                    } else if (expected >= 0 && ierr != expected) {
                        faults.push_back(describe_call(e, s, deriv) + ": status " +
                                         std::to_string(ierr) + ", expected " +
                                         std::to_string(expected));
                    }
                }
            }
        }
        return faults;
    }

    static void report(const std::vector<std::string>& faults, const char* setting) {
        std::string text;
        const std::size_t shown = std::min<std::size_t>(faults.size(), 20);
        for (std::size_t i = 0; i < shown; ++i)
            text += "  " + faults[i] + "\n";
        EXPECT_TRUE(faults.empty())
            << faults.size() << " faulty calls under " << setting << " (first " << shown << "):\n"
            << text;
    }

    struct sigaction previous_ {};
    int calls_ = 0;
    int procedures_ = 0;
};

const HostSetting kTrapping = {"invalid, divide-by-zero and overflow unmasked",
                               FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW, FE_TONEAREST};
const HostSetting kTowardZero = {"masked exceptions, rounding toward zero", 0, FE_TOWARDZERO};

TEST_F(LegacyHost, StatesInsideValidityCompleteWithoutTrap) {
    report(run(kTrapping, false), kTrapping.name);
    std::printf("%d calls to %d procedures\n", calls_, procedures_);
}

TEST_F(LegacyHost, RefusedStatesComeBackAsStatusWithoutTrap) {
    report(run(kTrapping, true), kTrapping.name);
}

TEST_F(LegacyHost, ControlStateSurvivesAnotherRoundingMode) {
    report(run(kTowardZero, false), kTowardZero.name);
}

// Every harness here works from the rows of exports.h and skips a row whose
// procedure is missing: every row must answer, so that none is skipped.
TEST(ExportTable, EveryRowAnswers) {
    for (const Export& e : kExports) {
        EXPECT_NE(lookup(e.name), nullptr) << e.name << " is not exported";
    }
}

// The trap detection itself: a division by zero under the trapping setting
// reaches the handler.
TEST_F(LegacyHost, TrapsAreSeen) {
    volatile double zero = 0.0;
    volatile double r = 0.0;
    feenableexcept(FE_DIVBYZERO);
    trap_code = 0;
    if (sigsetjmp(trap_return, 1) == 0) {
        r = 1.0 / zero;
    }
    fedisableexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(trap_code, FPE_FLTDIV) << r;
}

} // namespace
