// An x64 Windows host for the 64-bit hydrix.dll, run under Wine. It loads the
// DLL from its own folder with LoadLibrary and calls every procedure, by its
// plain name, at states inside the validity of its formulation and at
// refused states, under the floating-point settings x64 hosts run with: SSE
// invalid, divide-by-zero and overflow unmasked (a Fortran or Delphi runtime
// with traps on), everything masked with rounding toward zero, and
// flush-to-zero with denormals-are-zero (a host built with fast-math).
// Each call goes through a small assembly wrapper that passes the arguments
// as the x64 convention does (four in rcx, rdx, r8, r9 with 32 bytes of
// shadow space, the rest on the stack, the stack 16-byte aligned at the
// call, and the upper half of the 32-bit deriv register filled with
// garbage) and records right after the return:
//   - rsp: unchanged (the caller removes the arguments);
//   - rbx, rbp, rsi, rdi, r12 to r15 and xmm6 to xmm15: preserved, as the x64
//     convention requires of every callee;
//   - the MXCSR control bits and the x87 control word: unchanged, and no
//     MXCSR exception flag left raised (each call starts with them clear).
// The functions of hydrix_ext.h that take a state go through the same
// wrapper, their reals by value in xmm0 to xmm3, their status checked in eax.
// A trap gives a FAIL line naming the call, and the run goes on. Prints one
// FAIL line per fault and a closing "N passed, N failed"; exit status 0 when
// all passed.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <immintrin.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "exports.h"
#include "states.h"
#include "trap_table.h"

using namespace hydrix::reliability;

extern "C" {
// Inputs and results of hx64_call (below), in static storage so that the
// wrapper needs no registers of its own across the call.
std::uint16_t hx_cw_in, hx_cw_safe = 0x027f, hx_cw_after;
std::uint32_t hx_mxcsr_in, hx_mxcsr_safe = 0x1f80, hx_mxcsr_after;
std::uint64_t hx_rsp_before, hx_rsp_after, hx_rbp_before, hx_rax_after;
std::uint64_t hx_regs_after[8];  // rbx, rsi, rdi, r12, r13, r14, r15, rbp
std::uint64_t hx_xmm_in[20];     // xmm6 to xmm15 when the procedure is entered
std::uint64_t hx_xmm_after[20];  // and after it returns
std::uint64_t hx_xmm_caller[20]; // the caller's, put back by the wrapper
std::uint32_t hx_trap_code;      // set by the exception handler, which resumes at hx64_trapped

// Calls fn with `count` 8-byte argument slots (at most 7) as the x64
// convention passes them, with the x87 control word hx_cw_in and the MXCSR
// hx_mxcsr_in in force; records the state after the return and puts the
// masked setting back before it returns itself.
void hx64_call(void* fn, const std::uint64_t* slots, std::uint64_t count);
void hx64_trapped();
}

// What the callee-saved general registers hold when the procedure is entered.
constexpr std::uint64_t kRegs[7] = {
    0x0b0b0b0b0b0b0b0bull, 0x0505050505050505ull, 0x0d0d0d0d0d0d0d0dull, 0x1212121212121212ull,
    0x1313131313131313ull, 0x1414141414141414ull, 0x1515151515151515ull};
const char* const kRegNames[8] = {"rbx", "rsi", "rdi", "r12", "r13", "r14", "r15", "rbp"};

__asm__(".text\n"
        ".globl hx64_call\n"
        "hx64_call:\n"
        "    pushq %rbp\n"
        "    movq %rsp, %rbp\n"
        "    pushq %rbx\n"
        "    pushq %rsi\n"
        "    pushq %rdi\n"
        "    pushq %r12\n"
        "    pushq %r13\n"
        "    pushq %r14\n"
        "    pushq %r15\n" // rsp is 8 mod 16 here
        "    movdqu %xmm6, hx_xmm_caller+0(%rip)\n"
        "    movdqu %xmm7, hx_xmm_caller+16(%rip)\n"
        "    movdqu %xmm8, hx_xmm_caller+32(%rip)\n"
        "    movdqu %xmm9, hx_xmm_caller+48(%rip)\n"
        "    movdqu %xmm10, hx_xmm_caller+64(%rip)\n"
        "    movdqu %xmm11, hx_xmm_caller+80(%rip)\n"
        "    movdqu %xmm12, hx_xmm_caller+96(%rip)\n"
        "    movdqu %xmm13, hx_xmm_caller+112(%rip)\n"
        "    movdqu %xmm14, hx_xmm_caller+128(%rip)\n"
        "    movdqu %xmm15, hx_xmm_caller+144(%rip)\n"
        "    movq %rcx, %rax\n" // fn
        "    movq %rdx, %r10\n" // slots
        "    movq %r8, %r11\n"  // count
        "    subq $88, %rsp\n"  // shadow space and three stack slots; 16-aligned
        "    movq $4, %rcx\n"
        "1:  cmpq %r11, %rcx\n"
        "    jae 2f\n"
        "    movq (%r10,%rcx,8), %rdx\n"
        "    movq %rdx, (%rsp,%rcx,8)\n" // slot i at 32 + 8 (i - 4)
        "    incq %rcx\n"
        "    jmp 1b\n"
        "2:  movq 0(%r10), %rcx\n" // each of the first four slots in both of
        "    movq 8(%r10), %rdx\n" // its registers: a double goes in xmm0-3,
        "    movq 16(%r10), %r8\n" // anything else in rcx, rdx, r8, r9
        "    movq 24(%r10), %r9\n"
        "    movq %rcx, %xmm0\n"
        "    movq %rdx, %xmm1\n"
        "    movq %r8, %xmm2\n"
        "    movq %r9, %xmm3\n"
        "    movq %rsp, hx_rsp_before(%rip)\n"
        "    movq %rbp, hx_rbp_before(%rip)\n"
        "    fnclex\n"
        "    fldcw hx_cw_in(%rip)\n"
        "    ldmxcsr hx_mxcsr_in(%rip)\n"
        "    movdqu hx_xmm_in+0(%rip), %xmm6\n"
        "    movdqu hx_xmm_in+16(%rip), %xmm7\n"
        "    movdqu hx_xmm_in+32(%rip), %xmm8\n"
        "    movdqu hx_xmm_in+48(%rip), %xmm9\n"
        "    movdqu hx_xmm_in+64(%rip), %xmm10\n"
        "    movdqu hx_xmm_in+80(%rip), %xmm11\n"
        "    movdqu hx_xmm_in+96(%rip), %xmm12\n"
        "    movdqu hx_xmm_in+112(%rip), %xmm13\n"
        "    movdqu hx_xmm_in+128(%rip), %xmm14\n"
        "    movdqu hx_xmm_in+144(%rip), %xmm15\n"
        "    movabsq $0x0b0b0b0b0b0b0b0b, %rbx\n"
        "    movabsq $0x0505050505050505, %rsi\n"
        "    movabsq $0x0d0d0d0d0d0d0d0d, %rdi\n"
        "    movabsq $0x1212121212121212, %r12\n"
        "    movabsq $0x1313131313131313, %r13\n"
        "    movabsq $0x1414141414141414, %r14\n"
        "    movabsq $0x1515151515151515, %r15\n"
        "    callq *%rax\n"
        "    movq %rax, hx_rax_after(%rip)\n"
        "    movq %rsp, hx_rsp_after(%rip)\n"
        "    movq %rbx, hx_regs_after+0(%rip)\n"
        "    movq %rsi, hx_regs_after+8(%rip)\n"
        "    movq %rdi, hx_regs_after+16(%rip)\n"
        "    movq %r12, hx_regs_after+24(%rip)\n"
        "    movq %r13, hx_regs_after+32(%rip)\n"
        "    movq %r14, hx_regs_after+40(%rip)\n"
        "    movq %r15, hx_regs_after+48(%rip)\n"
        "    movq %rbp, hx_regs_after+56(%rip)\n"
        "    movdqu %xmm6, hx_xmm_after+0(%rip)\n"
        "    movdqu %xmm7, hx_xmm_after+16(%rip)\n"
        "    movdqu %xmm8, hx_xmm_after+32(%rip)\n"
        "    movdqu %xmm9, hx_xmm_after+48(%rip)\n"
        "    movdqu %xmm10, hx_xmm_after+64(%rip)\n"
        "    movdqu %xmm11, hx_xmm_after+80(%rip)\n"
        "    movdqu %xmm12, hx_xmm_after+96(%rip)\n"
        "    movdqu %xmm13, hx_xmm_after+112(%rip)\n"
        "    movdqu %xmm14, hx_xmm_after+128(%rip)\n"
        "    movdqu %xmm15, hx_xmm_after+144(%rip)\n"
        "    fnstcw hx_cw_after(%rip)\n"
        "    stmxcsr hx_mxcsr_after(%rip)\n"
        ".globl hx64_trapped\n"
        "hx64_trapped:\n" // a trapped call resumes here, with rbp restored
        "    fnclex\n"
        "    fldcw hx_cw_safe(%rip)\n"
        "    ldmxcsr hx_mxcsr_safe(%rip)\n"
        "    movdqu hx_xmm_caller+0(%rip), %xmm6\n"
        "    movdqu hx_xmm_caller+16(%rip), %xmm7\n"
        "    movdqu hx_xmm_caller+32(%rip), %xmm8\n"
        "    movdqu hx_xmm_caller+48(%rip), %xmm9\n"
        "    movdqu hx_xmm_caller+64(%rip), %xmm10\n"
        "    movdqu hx_xmm_caller+80(%rip), %xmm11\n"
        "    movdqu hx_xmm_caller+96(%rip), %xmm12\n"
        "    movdqu hx_xmm_caller+112(%rip), %xmm13\n"
        "    movdqu hx_xmm_caller+128(%rip), %xmm14\n"
        "    movdqu hx_xmm_caller+144(%rip), %xmm15\n"
        "    leaq -56(%rbp), %rsp\n"
        "    popq %r15\n"
        "    popq %r14\n"
        "    popq %r13\n"
        "    popq %r12\n"
        "    popq %rdi\n"
        "    popq %rsi\n"
        "    popq %rbx\n"
        "    popq %rbp\n"
        "    ret\n");

namespace {

struct HostSetting {
    const char* name;
    std::uint16_t cw;
    std::uint32_t mxcsr;
};

// MXCSR: bits 7-12 the exception masks (invalid, denormal, zero, overflow,
// underflow, precision), 13-14 rounding, 15 flush-to-zero, 6
// denormals-are-zero. The x87 control word is not used by x64 code, but it
// belongs to the caller all the same: an unusual one must survive.
constexpr HostSetting kSettings[] = {
    {"SSE invalid/zero/overflow unmasked", 0x027f, 0x1900},
    {"masked, rounding toward zero, x87 extended precision", 0x037f, 0x7f80},
    {"flush-to-zero and denormals-are-zero", 0x027f, 0x9fc0},
};
constexpr std::uint32_t kMxcsrMask = 0xffc0; // masks, rounding, DAZ, FZ
// Garbage in the upper half of the register that carries the 32-bit deriv.
constexpr std::uint64_t kDerivHigh = 0xa5a5a5a500000000ull;

int passed = 0, failed_checks = 0;
char current_call[256] = "(none)";

void fail(const char* what) {
    ++failed_checks;
    if (failed_checks <= 200)
        std::printf("FAIL %s: %s\n", current_call, what);
}

void check(bool ok, const char* what) {
    if (ok) {
        ++passed;
    } else {
        fail(what);
    }
}

// A trap inside a call: the library stopped midway through the host's call.
// The handler notes it and resumes in the wrapper after the call, which puts
// the masked setting back, so that the run goes on with the next call.
LONG CALLBACK on_exception(EXCEPTION_POINTERS* info) {
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    if ((code & 0xc0000000u) != 0xc0000000u || hx_trap_code != 0) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    hx_trap_code = code;
    CONTEXT* c = info->ContextRecord;
    c->Rbp = hx_rbp_before;
    c->Rsp = hx_rsp_before;
    c->Rip = reinterpret_cast<DWORD64>(&hx64_trapped);
    c->MxCsr = hx_mxcsr_safe;
    c->FltSave.MxCsr = hx_mxcsr_safe;
    return EXCEPTION_CONTINUE_EXECUTION;
}

HMODULE dll;

void* resolve(const Export& e) {
    FARPROC f = GetProcAddress(dll, e.name);
    void* p;
    std::memcpy(&p, &f, sizeof p);
    return p;
}

double psat_of(double tc) {
    static void* fn = resolve(*find_export("saprh2o"));
    double ps = 0.0, unused = 0.0;
    double* out[3] = {&ps, &unused, nullptr};
    const double* in[3] = {&tc, nullptr, nullptr};
    invoke(*find_export("saprh2o"), fn, out, in, 0, nullptr);
    return ps;
}

// The checks after a call through the wrapper; false when the call trapped.
bool checks_after(const HostSetting& h) {
    char what[160];
    if (hx_trap_code != 0) {
        std::snprintf(what, sizeof what, "trap (code %08lx)",
                      static_cast<unsigned long>(hx_trap_code));
        fail(what);
        return false;
    }
    std::snprintf(what, sizeof what, "rsp moved by %lld bytes",
                  static_cast<long long>(hx_rsp_after - hx_rsp_before));
    check(hx_rsp_after == hx_rsp_before, what);
    for (int r = 0; r < 8; ++r) {
        const std::uint64_t want = r < 7 ? kRegs[r] : hx_rbp_before;
        std::snprintf(what, sizeof what, "callee-saved %s not preserved: %016llx", kRegNames[r],
                      static_cast<unsigned long long>(hx_regs_after[r]));
        check(hx_regs_after[r] == want, what);
    }
    for (int r = 0; r < 10; ++r) {
        std::snprintf(what, sizeof what, "callee-saved xmm%d not preserved", r + 6);
        check(hx_xmm_after[2 * r] == hx_xmm_in[2 * r] &&
                  hx_xmm_after[2 * r + 1] == hx_xmm_in[2 * r + 1],
              what);
    }
    std::snprintf(what, sizeof what, "MXCSR control %04x, was %04x",
                  static_cast<unsigned>(hx_mxcsr_after & kMxcsrMask),
                  static_cast<unsigned>(h.mxcsr & kMxcsrMask));
    check((hx_mxcsr_after & kMxcsrMask) == (h.mxcsr & kMxcsrMask), what);
    std::snprintf(what, sizeof what, "MXCSR flags %02x raised",
                  static_cast<unsigned>(hx_mxcsr_after & 0x3f));
    check((hx_mxcsr_after & 0x3f) == 0, what);
    std::snprintf(what, sizeof what, "x87 control word %04x, was %04x",
                  static_cast<unsigned>(hx_cw_after), static_cast<unsigned>(h.cw));
    check((hx_cw_after & 0x1f3f) == (h.cw & 0x1f3f), what);
    return true;
}

// One call through the wrapper and the checks of the state after it.
void guarded_call(const Export& e, void* fn, const State& s, std::int32_t deriv,
                  const HostSetting& h, std::int32_t expected) {
    double o[3] = {0.0, 0.0, 0.0};
    double x[3] = {s.in[0], s.in[1], s.in[2]};
    double* out[3] = {&o[0], &o[1], &o[2]};
    const double* in[3] = {&x[0], &x[1], &x[2]};
    std::int32_t ierr = 0;
    const Slots slots = make_slots(e, out, in, deriv, &ierr);
    std::uint64_t words[7] = {};
    for (int i = 0; i < slots.count; ++i) {
        words[i] = slots.word[i];
        if (e.slots[i] == 'd')
            words[i] |= kDerivHigh;
    }

    int n = std::snprintf(current_call, sizeof current_call, "%s(", e.name);
    for (int i = 0; i < inputs(e); ++i) {
        n += std::snprintf(current_call + n, sizeof current_call - n, "%s%.17g", i ? ", " : "",
                           x[i]);
    }
    if (has_deriv(e)) {
        n += std::snprintf(current_call + n, sizeof current_call - n, ", deriv %d",
                           static_cast<int>(deriv));
    }
    std::snprintf(current_call + n, sizeof current_call - n, ") under %s", h.name);

    hx_cw_in = h.cw;
    hx_mxcsr_in = h.mxcsr;
    hx_trap_code = 0;
    hx64_call(fn, words, static_cast<std::uint64_t>(slots.count));

    if (!checks_after(h))
        return;
    char what[160];
    if (expected >= 0) {
        std::snprintf(what, sizeof what, "status %d, expected %d", static_cast<int>(ierr),
                      static_cast<int>(expected));
        check(ierr == expected, what);
    }
}

// The functions of hydrix_ext.h take their reals by value, in xmm0 to xmm3,
// and return their status in eax. One call of `name` with the four argument
// slots `words`, and the checks after it; `expected` < 0 takes any status.
void ext_call(const char* name, const char* args, const std::uint64_t (&words)[4],
              const HostSetting& h, std::int32_t expected) {
    FARPROC f = GetProcAddress(dll, name);
    void* fn;
    std::memcpy(&fn, &f, sizeof fn);
    std::snprintf(current_call, sizeof current_call, "%s(%s) under %s", name, args, h.name);
    check(fn != nullptr, "not exported");
    if (!fn)
        return;
    std::uint64_t slots[7] = {words[0], words[1], words[2], words[3], 0, 0, 0};
    hx_cw_in = h.cw;
    hx_mxcsr_in = h.mxcsr;
    hx_trap_code = 0;
    hx64_call(fn, slots, 4);
    if (!checks_after(h) || expected < 0)
        return;
    const auto status = static_cast<std::int32_t>(hx_rax_after & 0xffffffffu);
    char what[64];
    std::snprintf(what, sizeof what, "status %d, expected %d", static_cast<int>(status),
                  static_cast<int>(expected));
    check(status == expected, what);
}

// Every function of hydrix_ext.h that takes a state, at states inside its
// range, refused ones and NaN: statuses as the header says, never a trap.
long ext_calls(const HostSetting& h) {
    static unsigned char out[512]; // large enough for every result struct
    const std::uint64_t out_slot = reinterpret_cast<std::uintptr_t>(out);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    long calls = 0;
    char args[96];
    auto state_call = [&](const char* name, double a, double b, std::int32_t slopes,
                          std::int32_t expected) {
        std::snprintf(args, sizeof args, "%.17g, %.17g, %d", a, b, static_cast<int>(slopes));
        ext_call(name, args, {bits_of(a), bits_of(b), static_cast<std::uint32_t>(slopes), out_slot},
                 h, expected);
        ++calls;
    };
    auto line_call = [&](const char* name, double a, std::int32_t slopes, std::int32_t expected) {
        std::snprintf(args, sizeof args, "%.17g, %d", a, static_cast<int>(slopes));
        ext_call(name, args, {bits_of(a), static_cast<std::uint32_t>(slopes), out_slot, 0}, h,
                 expected);
        ++calls;
    };
    for (std::int32_t slopes : {1, 0}) {
        for (const State& s : grid(Domain::liquid, 8, 6, psat_of))
            state_call("hydrix_liquid_state", s.in[0], s.in[1], slopes, 0);
        for (const Refused& r : refused(Domain::liquid))
            state_call("hydrix_liquid_state", r.state.in[0], r.state.in[1], slopes, 2);
        for (const State& s : grid(Domain::steam, 8, 6, psat_of))
            state_call("hydrix_steam_state", s.in[0], s.in[1], slopes, -1);
        for (const char* name : {"hydrix_liquid_state", "hydrix_steam_state"}) {
            state_call(name, nan, 20.0, slopes, 2);
            state_call(name, 1e5, nan, slopes, 2);
        }
        for (const State& s : grid(Domain::saturation_line, 12, 1, psat_of))
            line_call("hydrix_saturated_at_temperature", s.in[0], slopes, -1);
        for (const State& s : grid(Domain::saturation_temperature, 1, 12, psat_of))
            line_call("hydrix_saturated_at_pressure", s.in[0], slopes, -1);
        line_call("hydrix_saturated_at_temperature", nan, slopes, 2);
        line_call("hydrix_saturated_at_pressure", nan, slopes, 2);
        for (double p : {1e4, 1e5, 1e6, 1e7, 3e7})
            for (double hh : {5e4, 5e5, 1.5e6, 2.5e6, 3.5e6})
                state_call("hydrix_state_at_ph", p, hh, slopes, -1);
        state_call("hydrix_state_at_ph", nan, 1e6, slopes, 2);
        state_call("hydrix_state_at_ph", 1e6, nan, slopes, 2);
    }
    return calls;
}

// The wrapper's checks see what they are meant to see: a callee that
// clobbers rbx and xmm6 and one that changes the MXCSR rounding are caught.
extern "C" void clobbers(void);
extern "C" void rounds_up(void);
__asm__(".text\n"
        "clobbers:\n"
        "    xorl %ebx, %ebx\n"
        "    pxor %xmm6, %xmm6\n"
        "    ret\n"
        "rounds_up:\n"
        "    subq $8, %rsp\n"
        "    stmxcsr (%rsp)\n"
        "    orl $0x4000, (%rsp)\n"
        "    ldmxcsr (%rsp)\n"
        "    addq $8, %rsp\n"
        "    ret\n");

void self_test() {
    std::snprintf(current_call, sizeof current_call, "wrapper self-test");
    const std::uint64_t words[1] = {0};
    void* f;
    void (*fn)(void) = clobbers;
    std::memcpy(&f, &fn, sizeof f);
    hx_cw_in = 0x027f;
    hx_mxcsr_in = 0x1f80;
    hx64_call(f, words, 0);
    check(hx_regs_after[0] == 0, "a clobbered rbx is not seen");
    check(hx_xmm_after[0] == 0 && hx_xmm_after[1] == 0 && hx_xmm_in[0] != 0,
          "a clobbered xmm6 is not seen");
    fn = rounds_up;
    std::memcpy(&f, &fn, sizeof f);
    hx64_call(f, words, 0);
    check((hx_mxcsr_after & 0x6000) == 0x4000, "a changed MXCSR rounding is not seen");
}

} // namespace

// `legacy_host_win64 grid [K]`: as legacy_host_win32's grid: dense grids
// (60 x 40) over the validity of each procedure, each call made under the
// host setting K of the trap table (its x87 control word and MXCSR loaded
// around the call; none given: the default setting), one line per call in
// hex for the comparison with the Linux library. A trap ends the program.
void print_grid(const hydrix::reliability::HostSetting& h) {
    for (const Export& e : kExports) {
        void* fn = resolve(e);
        if (!fn)
            continue;
        for (const State& s : grid(e.domain, 60, 40, psat_of)) {
            for (std::int32_t deriv : trap_derivs(e)) {
                CallBuffers b(e, s, deriv);
                std::uint16_t cw_host;
                const std::uint32_t mxcsr_host = _mm_getcsr();
                __asm__ volatile("fnstcw %0" : "=m"(cw_host));
                const std::uint16_t cw = h.x87_cw;
                __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(cw));
                _mm_setcsr(h.mxcsr);
                invoke(e, fn, b.out, b.in, deriv, &b.ierr);
                _mm_setcsr(mxcsr_host);
                __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(cw_host));
                const Outcome o = outcome_of(b);
                std::printf("%s %d", e.name, static_cast<int>(deriv));
                for (int i = 0; i < 3; ++i)
                    std::printf(" %016llx", static_cast<unsigned long long>(bits_of(s.in[i])));
                for (int i = 0; i < 3; ++i)
                    std::printf(" %016llx", static_cast<unsigned long long>(o.out[i]));
                std::printf(" %d\n", static_cast<int>(o.ierr));
            }
        }
    }
}

int main(int argc, char** argv) {
    AddVectoredExceptionHandler(1, on_exception);
    for (int i = 0; i < 20; ++i)
        hx_xmm_in[i] = 0x3ff0000000000000ull + 0x0101010101ull * static_cast<unsigned>(i + 1);
    // From the folder of this program, as a host finds its DLL.
    char path[MAX_PATH];
    const DWORD len = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, len);
    dir = dir.substr(0, dir.find_last_of("\\/") + 1);
    dll = LoadLibraryA((dir + "hydrix.dll").c_str());
    if (!dll) {
        std::printf("FAIL LoadLibrary(hydrix.dll): error %lu\n",
                    static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "grid") == 0) {
        using namespace hydrix::reliability;
        const int k = argc > 2 ? std::atoi(argv[2]) : -1;
        print_grid(k >= 0 && k < kHostSettingCount ? kHostSettings[k] : kDefaultSetting);
        return 0;
    }
    self_test();

    long calls = 0;
    const std::int32_t derivs[] = {1, 0, -1};
    for (const Export& e : kExports) {
        void* fn = resolve(e);
        std::snprintf(current_call, sizeof current_call, "%s", e.name);
        check(fn != nullptr, "not exported under its plain name");
        if (!fn)
            continue;
        std::vector<Refused> states;
        for (const State& s : grid(e.domain, 8, 6, psat_of))
            states.push_back({s, -1});
        if (has_status(e)) {
            for (const Refused& r : refused(e.domain))
                states.push_back(r);
        }
        for (const auto& h : kSettings) {
            for (const auto& [s, expected] : states) {
                for (std::int32_t deriv : derivs) {
                    if (!has_deriv(e) && deriv != 1)
                        continue;
                    guarded_call(e, fn, s, deriv, h, expected);
                    ++calls;
                }
            }
        }
    }
    long ext = 0;
    for (const auto& h : kSettings)
        ext += ext_calls(h);
    std::printf("%ld calls to %d procedures and %ld to hydrix_ext.h under %d host settings\n",
                calls, kExportCount, ext, static_cast<int>(sizeof kSettings / sizeof kSettings[0]));
    std::printf("%d passed, %d failed\n", passed, failed_checks);
    return failed_checks ? 1 : 0;
}
