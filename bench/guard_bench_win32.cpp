// The floating-point guard as hydrix.dll has it (mingw-w64, 32-bit x86: SSE2
// arithmetic, the x87 environment saved and restored), timed under Wine. A
// call of an export's shape with the guard, under a host with the Windows
// default control words (x87 53-bit precision, all masked) and under
// Delphi's (x87 64-bit precision; invalid, divide-by-zero and overflow
// unmasked in both units), beside the same call without the guard; then two
// exports through the DLL itself. Each figure also in units of one exp call
// of the same C runtime (the DLL's own exp), timed in alternating chunks as
// on Linux. Run by scripts/bench_win32.sh.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "boundary/fp_guard.h"
#include "hydrix.h"

namespace {

constexpr int kStates = 64;
constexpr int kCyclesPerChunk = 16; // 1024 calls per chunk
constexpr int kChunks = 4000;
constexpr int kRepetitions = 5;

template <class T> inline void keep(const T& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

double inputs[kStates], exp_args[kStates];

__attribute__((noinline)) void __stdcall with_guard(double* out, const double* in) {
    hydrix::FloatingPointGuard guard;
    *out = *in * (1.0 / 3.0);
}

__attribute__((noinline)) void __stdcall without_guard(double* out, const double* in) {
    *out = *in * (1.0 / 3.0);
}

void exp_chunk() {
    for (int c = 0; c < kCyclesPerChunk; ++c) {
        for (const double x : exp_args) {
            const double y = std::exp(x);
            keep(y);
        }
    }
}

using Shape = void(__stdcall*)(double*, const double*);
using Saprh2o = void(__stdcall*)(double*, double*, std::int32_t, const double*);
using Dyvph2o = void(__stdcall*)(double*, double*, double*, std::int32_t, const double*,
                                 const double*);

struct Row {
    const char* name;
    std::uint16_t x87_cw;
    std::uint32_t mxcsr;
    bool inexact; // the host's precision flags set before the calls
    void (*chunk)();
};

const std::int32_t kThree = 3;

Shape shape_fn;
Saprh2o saprh2o_fn;
Dyvph2o dyvph2o_fn;

void shape_chunk() {
    double out = 0.0;
    for (int c = 0; c < kCyclesPerChunk; ++c) {
        for (const double& x : inputs)
            shape_fn(&out, &x);
    }
    keep(out);
}

void saprh2o_chunk() {
    double psat = 0.0, dpsatdt = 0.0;
    for (int c = 0; c < kCyclesPerChunk; ++c) {
        for (const double& tc : inputs)
            saprh2o_fn(&psat, &dpsatdt, 0, &tc);
    }
    keep(psat);
}

void dyvph2o_chunk() {
    double rho = 0.0;
    const double p = 1.0e5;
    for (int c = 0; c < kCyclesPerChunk; ++c) {
        for (const double& t : inputs) {
            const double tc = t + 150.0; // superheated at 1 bar
            dyvph2o_fn(&rho, nullptr, nullptr, 0, &p, &tc);
        }
    }
    keep(rho);
}

double seconds(LARGE_INTEGER a, LARGE_INTEGER b, LARGE_INTEGER f) {
    return static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

// The host's control words, with its exception flags clear; then, for a
// host that has done arithmetic of its own, the precision flag raised in
// both units (one inexact division each).
void load(const Row& r) {
    __asm__ volatile("fnclex\n\tfldcw %0\n\tldmxcsr %1" : : "m"(r.x87_cw), "m"(r.mxcsr) : "memory");
    if (r.inexact) {
        volatile double one = 1.0, three = 3.0;
        keep(one / three);
        __asm__ volatile("fld1\n\tfidivl %0\n\tfstp %%st(0)" : : "m"(kThree) : "memory");
    }
}

// ns per call and exp-units of one row, median of the repetitions.
void time_row(const Row& r, void (*prepare)()) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    std::vector<double> ns, units;
    for (int rep = 0; rep < kRepetitions; ++rep) {
        double t_call = 0.0, t_exp = 0.0;
        for (int k = 0; k < kChunks; ++k) {
            LARGE_INTEGER a, b, c;
            load(r);
            prepare();
            if (k % 2 == 0) {
                QueryPerformanceCounter(&a);
                r.chunk();
                QueryPerformanceCounter(&b);
                exp_chunk();
                QueryPerformanceCounter(&c);
                t_call += seconds(a, b, f);
                t_exp += seconds(b, c, f);
            } else {
                QueryPerformanceCounter(&a);
                exp_chunk();
                QueryPerformanceCounter(&b);
                r.chunk();
                QueryPerformanceCounter(&c);
                t_exp += seconds(a, b, f);
                t_call += seconds(b, c, f);
            }
        }
        load({"", 0x027f, 0x1f80, false, nullptr});
        const double calls = static_cast<double>(kChunks) * kCyclesPerChunk * kStates;
        ns.push_back(1e9 * t_call / calls);
        units.push_back(t_call / t_exp);
    }
    std::sort(ns.begin(), ns.end());
    std::sort(units.begin(), units.end());
    std::printf("| %s | %.1f | %.2f |\n", r.name, ns[kRepetitions / 2], units[kRepetitions / 2]);
}

} // namespace

int main() {
    char path[MAX_PATH];
    const DWORD len = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, len);
    dir = dir.substr(0, dir.find_last_of("\\/") + 1);
    HMODULE dll = LoadLibraryA((dir + "hydrix.dll").c_str());
    if (!dll) {
        std::printf("LoadLibrary(hydrix.dll) failed: error %lu\n",
                    static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    const FARPROC sap = GetProcAddress(dll, "_saprh2o@16");
    const FARPROC dyv = GetProcAddress(dll, "_dyvph2o@24");
    std::memcpy(&saprh2o_fn, &sap, sizeof sap);
    std::memcpy(&dyvph2o_fn, &dyv, sizeof dyv);
    for (int i = 0; i < kStates; ++i) {
        // Temperatures over the saturation line (shuffled by a stride), exp
        // arguments over -12..1 as on Linux.
        inputs[i] = 0.01 + 370.0 * static_cast<double>((i * 37) % kStates) / kStates;
        exp_args[i] = -12.0 + 13.0 * static_cast<double>((i * 29) % kStates) / kStates;
    }
    const auto guarded = [] { shape_fn = with_guard; };
    const auto plain = [] { shape_fn = without_guard; };
    const auto none = [] {};
    std::printf("| hydrix.dll under Wine | ns/call | exp-units |\n|---|---:|---:|\n");
    time_row({"guard, Windows default host (x87 0x027f, MXCSR 0x1f80)", 0x027f, 0x1f80, false,
              shape_chunk},
             guarded);
    time_row({"guard, Delphi host (x87 0x1332, MXCSR 0x1900)", 0x1332, 0x1900, false, shape_chunk},
             guarded);
    time_row({"the same call without the guard", 0x027f, 0x1f80, false, shape_chunk}, plain);
    time_row({"saprh2o, deriv 0, Windows default host, flags clear", 0x027f, 0x1f80, false,
              saprh2o_chunk},
             none);
    time_row({"saprh2o, deriv 0, Windows default host, precision flags set", 0x027f, 0x1f80, true,
              saprh2o_chunk},
             none);
    time_row({"saprh2o, deriv 0, Delphi host", 0x1332, 0x1900, true, saprh2o_chunk}, none);
    time_row({"dyvph2o, deriv 0, Windows default host, precision flags set", 0x027f, 0x1f80, true,
              dyvph2o_chunk},
             none);
    time_row({"dyvph2o, deriv 0, host at 64-bit precision (x87 0x037f), precision flags set",
              0x037f, 0x1f80, true, dyvph2o_chunk},
             none);
    return 0;
}
