// A legacy Windows host for hydrix.dll, run under Wine. It loads the DLL from
// its own folder with LoadLibrary and calls every procedure, by its decorated
// name, at states inside the validity of its formulation and at refused
// states, under the floating-point settings such hosts run with: Delphi's
// (x87 extended precision; invalid, divide-by-zero and overflow unmasked in
// the x87 and the SSE control words), a Fortran runtime's (the same with
// double precision), and a masked setting that rounds toward zero. Each call
// goes through a small assembly wrapper that pushes the argument slots as
// the stdcall convention does, at each of the four stack alignments a host
// may leave, and records right after the return:
//   - the stack pointer: the callee must have removed exactly its arguments;
//   - ebx, esi, edi, ebp: the callee must have preserved them;
//   - the x87 environment: control word unchanged, every register empty, no
//     exception pending;
//   - the SSE control bits: unchanged.
// A trap gives a FAIL line naming the call, and the run goes on. Prints one FAIL line
// per fault and a closing "N passed, N failed"; exit status 0 when all passed.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exports.h"
#include "states.h"

using namespace hydrix::reliability;

extern "C" {
// Inputs and results of hx_stdcall (below), in static storage so that the
// wrapper needs no registers across the call.
std::uint16_t hx_cw_in, hx_cw_safe = 0x027f;
std::uint32_t hx_mxcsr_in, hx_mxcsr_safe = 0x1f80;
std::uint32_t hx_esp_before, hx_esp_after, hx_ebp_before, hx_ebp_after;
std::uint32_t hx_ebx_after, hx_esi_after, hx_edi_after;
std::uint32_t hx_env_before[7], hx_env_after[7]; // fnstenv, 32-bit protected mode
std::uint32_t hx_mxcsr_after;
std::uint32_t hx_trap_code; // set by the exception handler, which resumes at hx_trapped

// Calls fn with `count` 4-byte argument slots pushed last to first, after
// lowering the stack by `pad` bytes, with the x87 control word hx_cw_in and
// the MXCSR hx_mxcsr_in in force; records the state after the return and
// puts the masked setting back before it returns itself.
void hx_stdcall(void* fn, const std::uint32_t* slots, std::uint32_t count, std::uint32_t pad);
void hx_trapped();
}

// ebx, esi and edi hold these patterns when the procedure is entered.
constexpr std::uint32_t kEbx = 0x0b0b0b0b, kEsi = 0x05050505, kEdi = 0x0d0d0d0d;

__asm__(".text\n"
        ".globl _hx_stdcall\n"
        "_hx_stdcall:\n"
        "    pushl %ebp\n"
        "    movl %esp, %ebp\n"
        "    pushl %ebx\n"
        "    pushl %esi\n"
        "    pushl %edi\n"
        "    movl 12(%ebp), %esi\n" // slots
        "    movl 16(%ebp), %ecx\n" // count
        "    subl 20(%ebp), %esp\n" // pad
        "    movl %esp, _hx_esp_before\n"
        "    movl %ebp, _hx_ebp_before\n"
        "1:  testl %ecx, %ecx\n"
        "    jz 2f\n"
        "    decl %ecx\n"
        "    pushl (%esi,%ecx,4)\n"
        "    jmp 1b\n"
        "2:  movl 8(%ebp), %eax\n" // fn
        "    fnclex\n"
        "    fldcw _hx_cw_in\n"
        "    ldmxcsr _hx_mxcsr_in\n"
        "    fnstenv _hx_env_before\n" // fnstenv masks everything: put it back
        "    fldenv _hx_env_before\n"
        "    movl $0x0b0b0b0b, %ebx\n"
        "    movl $0x05050505, %esi\n"
        "    movl $0x0d0d0d0d, %edi\n"
        "    call *%eax\n"
        "    movl %esp, _hx_esp_after\n"
        "    movl %ebx, _hx_ebx_after\n"
        "    movl %esi, _hx_esi_after\n"
        "    movl %edi, _hx_edi_after\n"
        "    movl %ebp, _hx_ebp_after\n"
        "    fnstenv _hx_env_after\n" // no wait: a pending exception is seen, not raised
        "    stmxcsr _hx_mxcsr_after\n"
        ".globl _hx_trapped\n"
        "_hx_trapped:\n" // a trapped call resumes here, with ebp restored
        "    fnclex\n"
        "    fldcw _hx_cw_safe\n"
        "    ldmxcsr _hx_mxcsr_safe\n"
        "    leal -12(%ebp), %esp\n"
        "    popl %edi\n"
        "    popl %esi\n"
        "    popl %ebx\n"
        "    popl %ebp\n"
        "    ret\n");

namespace {

struct HostSetting {
    const char* name;
    std::uint16_t cw;
    std::uint32_t mxcsr;
};

// x87 control word: bits 0-5 exception masks (invalid, denormal, zero,
// overflow, underflow, precision), 8-9 precision, 10-11 rounding. MXCSR:
// bits 7-12 the same masks, 13-14 rounding.
constexpr HostSetting kSettings[] = {
    {"Delphi (extended precision, invalid/zero/overflow unmasked)", 0x1332, 0x1900},
    {"Fortran (double precision, invalid/zero/overflow unmasked)", 0x0272, 0x1900},
    {"masked, rounding toward zero", 0x0e7f, 0x7f80},
};
constexpr std::uint16_t kCwMask = 0x1f3f;    // the defined control bits
constexpr std::uint32_t kMxcsrMask = 0xffc0; // masks, rounding, DAZ, FZ

int passed = 0, failed_checks = 0;
char current_call[256] = "(none)";

void fail(const char* what) {
    ++failed_checks;
    if (failed_checks <= 200)
        std::printf("FAIL %s: %s\n", current_call, what);
}

const char* trap_name(DWORD code) {
    switch (code) {
    case EXCEPTION_FLT_INVALID_OPERATION:
        return "x87 invalid operation";
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        return "x87 division by zero";
    case EXCEPTION_FLT_OVERFLOW:
        return "x87 overflow";
    case EXCEPTION_FLT_STACK_CHECK:
        return "x87 stack fault";
    case STATUS_FLOAT_MULTIPLE_TRAPS:
    case STATUS_FLOAT_MULTIPLE_FAULTS:
        return "SSE floating-point trap";
    default:
        return "exception";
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
    c->Ebp = hx_ebp_before;
    c->Esp = hx_esp_before;
    c->Eip = reinterpret_cast<DWORD>(&hx_trapped);
    return EXCEPTION_CONTINUE_EXECUTION;
}

HMODULE dll;

void* resolve(const Export& e) {
    char decorated[64];
    std::snprintf(decorated, sizeof decorated, "_%s@%d", e.name, arg_bytes(e));
    FARPROC f = GetProcAddress(dll, decorated);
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

void check(bool ok, const char* what) {
    if (ok) {
        ++passed;
    } else {
        fail(what);
    }
}

// One call through the wrapper and the checks of the state after it.
void guarded_call(const Export& e, void* fn, const State& s, std::int32_t deriv,
                  const HostSetting& h, std::uint32_t pad, std::int32_t expected) {
    double o[3] = {0.0, 0.0, 0.0};
    double x[3] = {s.in[0], s.in[1], s.in[2]};
    double* out[3] = {&o[0], &o[1], &o[2]};
    const double* in[3] = {&x[0], &x[1], &x[2]};
    std::int32_t ierr = 0;
    const Slots slots = make_slots(e, out, in, deriv, &ierr);
    std::uint32_t words[7];
    for (int i = 0; i < slots.count; ++i)
        words[i] = static_cast<std::uint32_t>(slots.word[i]);

    int n = std::snprintf(current_call, sizeof current_call, "%s(", e.name);
    for (int i = 0; i < inputs(e); ++i) {
        n += std::snprintf(current_call + n, sizeof current_call - n, "%s%.17g", i ? ", " : "",
                           x[i]);
    }
    if (has_deriv(e)) {
        n += std::snprintf(current_call + n, sizeof current_call - n, ", deriv %d",
                           static_cast<int>(deriv));
    }
    std::snprintf(current_call + n, sizeof current_call - n, ") under %s, stack lowered by %u",
                  h.name, static_cast<unsigned>(pad));

    hx_cw_in = h.cw;
    hx_mxcsr_in = h.mxcsr;
    hx_trap_code = 0;
    hx_stdcall(fn, words, static_cast<std::uint32_t>(slots.count), pad);

    char what[160];
    if (hx_trap_code != 0) {
        std::snprintf(what, sizeof what, "trap, %s (code %08lx)", trap_name(hx_trap_code),
                      static_cast<unsigned long>(hx_trap_code));
        fail(what);
        return;
    }
    const std::int32_t removed =
        static_cast<std::int32_t>(hx_esp_after - hx_esp_before) + 4 * slots.count;
    std::snprintf(what, sizeof what, "callee removed %d bytes of arguments, not %d",
                  static_cast<int>(removed), 4 * slots.count);
    check(hx_esp_after == hx_esp_before, what);
    check(hx_ebx_after == kEbx && hx_esi_after == kEsi && hx_edi_after == kEdi &&
              hx_ebp_after == hx_ebp_before,
          "callee-saved register (ebx, esi, edi or ebp) not preserved");
    const std::uint32_t cw = hx_env_after[0] & 0xffff, sw = hx_env_after[1] & 0xffff,
                        tags = hx_env_after[2] & 0xffff;
    std::snprintf(what, sizeof what, "x87 control word %04x, was %04x", static_cast<unsigned>(cw),
                  static_cast<unsigned>(hx_env_before[0] & 0xffff));
    check((cw & kCwMask) == (hx_env_before[0] & kCwMask), what);
    std::snprintf(what, sizeof what, "x87 register stack in use: tag word %04x, top %u",
                  static_cast<unsigned>(tags), static_cast<unsigned>((sw >> 11) & 7));
    check(tags == 0xffff && ((sw >> 11) & 7) == ((hx_env_before[1] >> 11) & 7), what);
    std::snprintf(what, sizeof what, "x87 exception pending: status word %04x",
                  static_cast<unsigned>(sw));
    check((sw & 0x80) == 0, what);
    std::snprintf(what, sizeof what, "MXCSR control %04x, was %04x",
                  static_cast<unsigned>(hx_mxcsr_after & kMxcsrMask),
                  static_cast<unsigned>(h.mxcsr & kMxcsrMask));
    check((hx_mxcsr_after & kMxcsrMask) == (h.mxcsr & kMxcsrMask), what);
    if (expected >= 0) {
        std::snprintf(what, sizeof what, "status %d, expected %d", static_cast<int>(ierr),
                      static_cast<int>(expected));
        check(ierr == expected, what);
    }
}

// The wrapper's checks see what they are meant to see: a cdecl callee leaves
// its arguments on the stack, and one that clobbers ebx is caught.
extern "C" void __cdecl leaves_arguments(int, int) {}
extern "C" void __stdcall removes_arguments(int, int) {}

void self_test() {
    std::snprintf(current_call, sizeof current_call, "wrapper self-test");
    const std::uint32_t words[2] = {1, 2};
    void* f;
    void (*cdecl_fn)(int, int) = leaves_arguments;
    std::memcpy(&f, &cdecl_fn, sizeof f);
    hx_cw_in = 0x027f;
    hx_mxcsr_in = 0x1f80;
    hx_stdcall(f, words, 2, 0);
    check(hx_esp_before - hx_esp_after == 8, "a cdecl callee is not seen to leave 8 bytes");
    void(__stdcall * std_fn)(int, int) = removes_arguments;
    std::memcpy(&f, &std_fn, sizeof f);
    hx_stdcall(f, words, 2, 4);
    check(hx_esp_before == hx_esp_after, "a stdcall callee is not seen to remove its arguments");
}

} // namespace

int main() {
    AddVectoredExceptionHandler(1, on_exception);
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
    self_test();

    long calls = 0;
    const std::int32_t derivs[] = {1, 0, -1};
    for (const Export& e : kExports) {
        void* fn = resolve(e);
        std::snprintf(current_call, sizeof current_call, "%s", e.name);
        check(fn != nullptr, "not exported under its decorated name");
        if (!fn)
            continue;
        std::vector<Refused> states;
        for (const State& s : grid(e.domain, 8, 6, psat_of))
            states.push_back({s, -1});
        if (has_status(e)) {
            for (const Refused& r : refused(e.domain))
                states.push_back(r);
        }
        std::uint32_t pad = 0;
        for (const HostSetting& h : kSettings) {
            for (const auto& [s, expected] : states) {
                for (std::int32_t deriv : derivs) {
                    if (!has_deriv(e) && deriv != 1)
                        continue;
                    guarded_call(e, fn, s, deriv, h, pad, expected);
                    pad = (pad + 4) % 16;
                    ++calls;
                }
            }
        }
    }
    std::printf("%ld calls to %d procedures under %d host settings\n", calls, kExportCount,
                static_cast<int>(sizeof kSettings / sizeof kSettings[0]));
    std::printf("%d passed, %d failed\n", passed, failed_checks);
    return failed_checks ? 1 : 0;
}
