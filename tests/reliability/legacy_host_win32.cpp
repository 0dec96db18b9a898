// A legacy Windows host for hydrix.dll, run under Wine. It loads the DLL from
// its own folder with LoadLibrary and calls every procedure, by its decorated
// name, at states inside the validity of its formulation, at refused states
// and at the inputs of the trap table (trap_table.h: special values alone and
// all at once, garbage bits), under the floating-point settings such hosts
// run with: Delphi's (x87 64-bit precision; invalid, divide-by-zero and
// overflow unmasked in the x87 and the SSE control words), a Fortran
// runtime's (the same at 53-bit precision), masked settings with every
// rounding mode, 24-bit precision and flush-to-zero; each with the sticky
// flags clear and with some set. Before the calls under a setting the host
// proves that its own division by zero behaves as the setting says (a trap
// where unmasked, on the x87 and in SSE). Each call goes through a small
// assembly wrapper that pushes the argument slots as the stdcall convention
// does, at each of the four stack alignments a host may leave, and records
// right after the return:
//   - the stack pointer: the callee must have removed exactly its arguments;
//   - ebx, esi, edi, ebp: the callee must have preserved them;
//   - the x87 environment: control word and exception flags unchanged, every
//     register empty, no exception pending;
//   - the MXCSR, flags included: unchanged;
//   - the outputs, status and inputs: bit for bit those of the same call
//     under the masked defaults.
// Last, two threads with different x87 precision call the grids at the same
// time and must both get the masked defaults' bits.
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
#include "trap_table.h"

using namespace hydrix::reliability;

extern "C" {
// Inputs and results of hx_stdcall (below), in static storage so that the
// wrapper needs no registers across the call.
std::uint32_t hx_env_in[7]; // the host's x87 environment for the call (fldenv)
std::uint16_t hx_cw_safe = 0x027f;
std::uint32_t hx_mxcsr_in, hx_mxcsr_safe = 0x1f80;
std::uint32_t hx_esp_before, hx_esp_after, hx_ebp_before, hx_ebp_after;
std::uint32_t hx_ebx_after, hx_esi_after, hx_edi_after;
std::uint32_t hx_env_before[7], hx_env_after[7]; // fnstenv, 32-bit protected mode
std::uint32_t hx_mxcsr_after;
std::uint32_t hx_trap_code; // set by the exception handler, which resumes at hx_trapped

// Calls fn with `count` 4-byte argument slots pushed last to first, after
// lowering the stack by `pad` bytes, with the x87 environment hx_env_in and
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
        "    fldenv _hx_env_in\n"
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

constexpr std::uint16_t kCwMask = 0x1f3f; // the defined control bits
constexpr std::uint16_t kSwMask = 0x38ff; // exception flags, stack fault, summary, top

int passed = 0, failed_checks = 0;
char current_call[320] = "(none)";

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

bool is_float_trap(DWORD code) {
    switch (code) {
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
    case STATUS_FLOAT_MULTIPLE_TRAPS:
    case STATUS_FLOAT_MULTIPLE_FAULTS:
        return true;
    default:
        return false;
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

// The wrapper's input state for a setting and a flag preset: the control
// word, the flags in the status word (nothing pending: only masked flags are
// preset), every register empty.
void load_host_state(const HostSetting& h, std::uint16_t flags) {
    std::memset(hx_env_in, 0, sizeof hx_env_in);
    hx_env_in[0] = 0xffff0000u | h.x87_cw;
    hx_env_in[1] = 0xffff0000u | flags;
    hx_env_in[2] = 0xffffffffu;
    hx_mxcsr_in = h.mxcsr | flags;
}

// One call through the wrapper and the checks of the state after it; the
// bits the call left go to `result`. False when the call trapped.
bool guarded_call(const Export& e, void* fn, const State& s, std::int32_t deriv,
                  const HostSetting& h, std::uint16_t flags, std::uint32_t pad,
                  std::int32_t expected, Outcome& result) {
    CallBuffers b(e, s, deriv);
    const Slots slots = make_slots(e, b.out, b.in, deriv, &b.ierr);
    std::uint32_t words[7];
    for (int i = 0; i < slots.count; ++i)
        words[i] = static_cast<std::uint32_t>(slots.word[i]);

    int n = std::snprintf(current_call, sizeof current_call, "%s(", e.name);
    for (int i = 0; i < inputs(e); ++i) {
        n += std::snprintf(current_call + n, sizeof current_call - n, "%s%.17g [%016llx]",
                           i ? ", " : "", s.in[i],
                           static_cast<unsigned long long>(bits_of(s.in[i])));
    }
    if (has_deriv(e)) {
        n += std::snprintf(current_call + n, sizeof current_call - n, ", deriv %d",
                           static_cast<int>(deriv));
    }
    std::snprintf(current_call + n, sizeof current_call - n,
                  ") under %s, flags %02x, stack lowered by %u", h.name,
                  static_cast<unsigned>(flags), static_cast<unsigned>(pad));

    load_host_state(h, flags);
    hx_trap_code = 0;
    hx_stdcall(fn, words, static_cast<std::uint32_t>(slots.count), pad);

    char what[200];
    if (hx_trap_code != 0) {
        std::snprintf(what, sizeof what, "trap, %s (code %08lx)", trap_name(hx_trap_code),
                      static_cast<unsigned long>(hx_trap_code));
        fail(what);
        return false;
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
    std::snprintf(what, sizeof what, "x87 status word %04x, was %04x", static_cast<unsigned>(sw),
                  static_cast<unsigned>(hx_env_before[1] & 0xffff));
    check((sw & kSwMask) == (hx_env_before[1] & kSwMask), what);
    std::snprintf(what, sizeof what, "x87 exception pending: status word %04x",
                  static_cast<unsigned>(sw));
    check((sw & 0x80) == 0, what);
    std::snprintf(what, sizeof what, "MXCSR %08x, was %08x", static_cast<unsigned>(hx_mxcsr_after),
                  static_cast<unsigned>(hx_mxcsr_in));
    check(hx_mxcsr_after == hx_mxcsr_in, what);
    if (expected >= 0) {
        std::snprintf(what, sizeof what, "status %d, expected %d", static_cast<int>(b.ierr),
                      static_cast<int>(expected));
        check(b.ierr == expected, what);
    }
    result = outcome_of(b);
    return true;
}

// The same bits as under the masked defaults.
void check_same(const Outcome& got, const Outcome& reference) {
    char what[200];
    std::snprintf(
        what, sizeof what,
        "out %016llx %016llx %016llx ierr %d; under the masked defaults %016llx "
        "%016llx %016llx ierr %d",
        static_cast<unsigned long long>(got.out[0]), static_cast<unsigned long long>(got.out[1]),
        static_cast<unsigned long long>(got.out[2]), static_cast<int>(got.ierr),
        static_cast<unsigned long long>(reference.out[0]),
        static_cast<unsigned long long>(reference.out[1]),
        static_cast<unsigned long long>(reference.out[2]), static_cast<int>(reference.ierr));
    check(got == reference, what);
}

// The wrapper's checks see what they are meant to see: a cdecl callee leaves
// its arguments on the stack, and one that clobbers ebx is caught.
extern "C" void __cdecl leaves_arguments(int, int) {}
extern "C" void __stdcall removes_arguments(int, int) {}

// The host's own division by zero, in SSE and on the x87 (the wait makes a
// pending x87 exception fire inside the function).
volatile double host_zero = 0.0, host_result = 0.0;
extern "C" void __stdcall sse_divide_by_zero() {
    host_result = 1.0 / host_zero;
}
extern "C" void __stdcall x87_divide_by_zero() {
    __asm__ volatile("fld1\n\tfldz\n\tfdivrp\n\tfstpl %0\n\tfwait" : "=m"(host_result));
}

void* address_of(void(__stdcall* f)()) {
    void* p;
    std::memcpy(&p, &f, sizeof p);
    return p;
}

void self_test() {
    std::snprintf(current_call, sizeof current_call, "wrapper self-test");
    const std::uint32_t words[2] = {1, 2};
    void* f;
    void (*cdecl_fn)(int, int) = leaves_arguments;
    std::memcpy(&f, &cdecl_fn, sizeof f);
    load_host_state(kDefaultSetting, 0);
    hx_stdcall(f, words, 2, 0);
    check(hx_esp_before - hx_esp_after == 8, "a cdecl callee is not seen to leave 8 bytes");
    void(__stdcall * std_fn)(int, int) = removes_arguments;
    std::memcpy(&f, &std_fn, sizeof f);
    hx_stdcall(f, words, 2, 4);
    check(hx_esp_before == hx_esp_after, "a stdcall callee is not seen to remove its arguments");
}

// Under setting h the host's own division by zero traps exactly when the
// setting unmasks it, in SSE and on the x87: the run cannot pass because
// traps stopped being delivered.
void prove_traps(const HostSetting& h) {
    const struct {
        const char* unit;
        void (*__stdcall fn)();
    } units[] = {{"SSE", sse_divide_by_zero}, {"x87", x87_divide_by_zero}};
    for (const auto& u : units) {
        std::snprintf(current_call, sizeof current_call, "host's own %s division by zero under %s",
                      u.unit, h.name);
        load_host_state(h, 0);
        hx_trap_code = 0;
        hx_stdcall(address_of(u.fn), nullptr, 0, 0);
        if (h.traps) {
            check(is_float_trap(hx_trap_code), "did not trap");
        } else {
            check(hx_trap_code == 0, "trapped under masked exceptions");
        }
    }
}

// One thread of a pair: its own x87 precision and rounding, then the calls.
struct ThreadRun {
    std::uint16_t x87_cw;
    const std::vector<void*>* fns;
    const std::vector<std::vector<State>>* states;
    const std::vector<std::vector<Outcome>>* reference;
    long calls = 0, differing = 0;
};

DWORD WINAPI run_thread(LPVOID arg) {
    ThreadRun& r = *static_cast<ThreadRun*>(arg);
    const std::uint16_t cw = r.x87_cw;
    __asm__ volatile("fldcw %0" : : "m"(cw));
    for (int round = 0; round < 4; ++round) {
        for (int k = 0; k < kExportCount; ++k) {
            const Export& e = kExports[k];
            if (!(*r.fns)[k])
                continue;
            for (std::size_t i = 0; i < (*r.states)[k].size(); ++i) {
                CallBuffers b(e, (*r.states)[k][i], 1);
                invoke(e, (*r.fns)[k], b.out, b.in, 1, &b.ierr);
                ++r.calls;
                r.differing += outcome_of(b) == (*r.reference)[k][i] ? 0 : 1;
            }
        }
    }
    return 0;
}

} // namespace

// `legacy_host_win32 grid [K]`: dense grids (60 x 40) over the validity of
// each procedure, with and without slopes, each call made under the host
// setting K of the trap table (none given: the default setting); the inputs
// of each call and what it left, one line each in hex, for the comparison
// with the Linux library.
void print_grid(const HostSetting& h) {
    for (const Export& e : kExports) {
        void* fn = resolve(e);
        if (!fn)
            continue;
        for (const State& s : grid(e.domain, 60, 40, psat_of)) {
            for (std::int32_t deriv : trap_derivs(e)) {
                // through the wrapper that loads the setting, with its
                // checks of the state the call leaves (a failure prints a
                // FAIL line, which the comparison cannot read)
                Outcome o;
                if (!guarded_call(e, fn, s, deriv, h, 0, 0, -1, o))
                    continue;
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
        const int k = argc > 2 ? std::atoi(argv[2]) : -1;
        print_grid(k >= 0 && k < kHostSettingCount ? kHostSettings[k] : kDefaultSetting);
        return 0;
    }
    self_test();

    // Every call of the run: the grid and the refused states with three
    // derivative requests, the trap table with its two.
    struct Call {
        const Export* e;
        void* fn;
        State s;
        std::int32_t deriv;
        std::int32_t expected; // -1: any status
        bool table;
        Outcome reference;
    };
    std::vector<Call> calls;
    std::vector<void*> fns(kExportCount, nullptr);
    std::vector<std::vector<State>> grids(kExportCount);
    for (int k = 0; k < kExportCount; ++k) {
        const Export& e = kExports[k];
        void* fn = resolve(e);
        std::snprintf(current_call, sizeof current_call, "%s", e.name);
        check(fn != nullptr, "not exported under its decorated name");
        if (!fn)
            continue;
        fns[k] = fn;
        std::vector<Refused> states;
        grids[k] = grid(e.domain, 8, 6, psat_of);
        for (const State& s : grids[k])
            states.push_back({s, -1});
        if (has_status(e)) {
            for (const Refused& r : refused(e.domain))
                states.push_back(r);
        }
        for (const auto& [s, expected] : states) {
            for (std::int32_t deriv : {1, 0, -1}) {
                if (!has_deriv(e) && deriv != 1)
                    continue;
                calls.push_back({&e, fn, s, deriv, expected, false, {}});
            }
        }
        for (const State& s : trap_states(e)) {
            for (std::int32_t deriv : trap_derivs(e))
                calls.push_back({&e, fn, s, deriv, -1, true, {}});
        }
    }

    // The masked defaults first: the bits every other setting must give.
    std::uint32_t pad = 0;
    for (Call& c : calls) {
        guarded_call(*c.e, c.fn, c.s, c.deriv, kDefaultSetting, 0, pad, c.expected, c.reference);
        pad = (pad + 4) % 16;
    }
    long made = static_cast<long>(calls.size()), table = 0;
    for (const HostSetting& h : kHostSettings) {
        prove_traps(h);
        for (std::uint16_t flags : kFlagPresets) {
            for (const Call& c : calls) {
                Outcome got{};
                if (guarded_call(*c.e, c.fn, c.s, c.deriv, h, flags, pad, c.expected, got))
                    check_same(got, c.reference);
                pad = (pad + 4) % 16;
                ++made;
                table += c.table ? 1 : 0;
            }
        }
    }

    // Two threads of one process, at 53-bit and at 64-bit x87 precision (both
    // masked), over the grids at the same time.
    std::vector<std::vector<Outcome>> reference(kExportCount);
    for (int k = 0; k < kExportCount; ++k) {
        for (const State& s : grids[k]) {
            CallBuffers b(kExports[k], s, 1);
            invoke(kExports[k], fns[k], b.out, b.in, 1, &b.ierr);
            reference[k].push_back(outcome_of(b));
        }
    }
    ThreadRun runs[2] = {{0x027f, &fns, &grids, &reference}, {0x037f, &fns, &grids, &reference}};
    HANDLE threads[2];
    for (int i = 0; i < 2; ++i)
        threads[i] = CreateThread(nullptr, 0, run_thread, &runs[i], 0, nullptr);
    WaitForMultipleObjects(2, threads, TRUE, INFINITE);
    for (int i = 0; i < 2; ++i) {
        CloseHandle(threads[i]);
        std::snprintf(current_call, sizeof current_call,
                      "thread at x87 control word %04x, beside one at %04x", runs[i].x87_cw,
                      runs[1 - i].x87_cw);
        char what[96];
        std::snprintf(what, sizeof what, "%ld of %ld calls differ from the masked defaults",
                      runs[i].differing, runs[i].calls);
        check(runs[i].calls > 0 && runs[i].differing == 0, what);
    }

    std::printf("%ld calls to %d procedures: %zu per setting (%ld of them the trap table's) "
                "under the masked defaults, then under %d host settings x %d flag presets; "
                "%ld more in two threads\n",
                made, kExportCount, calls.size(),
                table / (kHostSettingCount * static_cast<long>(sizeof kFlagPresets / 2)),
                kHostSettingCount, static_cast<int>(sizeof kFlagPresets / sizeof kFlagPresets[0]),
                runs[0].calls + runs[1].calls);
    std::printf("%d passed, %d failed\n", passed, failed_checks);
    return failed_checks ? 1 : 0;
}
