// libFuzzer harness for every exported procedure, built with clang and the
// address and undefined-behaviour sanitizers. Each input picks a procedure
// and gives the bit patterns of its real inputs (any double: NaN payloads,
// infinities, subnormals, the largest values, -0), its derivative flag, and
// what the host stored in the outputs and in ierr before the call. Every call
// must:
//   - raise no sanitizer report: each output and input is its own 8-byte heap
//     block, and an unrequested slope is poisoned, so that even reading it is
//     a report;
//   - leave the outputs that must stay unwritten with the bits the host
//     stored (unrequested slopes; the outputs of a refused state, per row of
//     exports.h), and the inputs as they were;
//   - leave in ierr only a code the procedure may write;
//   - write a quiet NaN where a composite refuses the state;
//   - give the same bits when made again, and (sateh2o) when tsat and tguess
//     are one variable;
//   - leave no floating-point exception flag raised.
// HYDRIX_FUZZ_EXPORT=name pins the procedure, whatever the first byte says;
// HYDRIX_FUZZ_LIST=1 prints the procedures the library exports and exits.
//
// Input layout (short inputs are padded with zero bytes):
//   byte 0       procedure: row (byte mod 15) of the export table
//   byte 1       bit 0: sateh2o with tsat and tguess one variable;
//                bits 1-3: input k is decoded into its physical range
//                (bit 1+k) instead of taken as raw bits
//   bytes 2-5    deriv (int32, little endian)
//   bytes 6-9    ierr preset (int32)
//   bytes 10-33  bits of the three output presets
//   bytes 34-57  bits of the three inputs
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "native.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define HYDRIX_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define HYDRIX_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#endif
#endif
#ifndef HYDRIX_POISON
#define HYDRIX_POISON(p, n) ((void)(p), (void)(n))
#define HYDRIX_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

using namespace hydrix::reliability;

constexpr std::size_t kInputSize = 58;

struct Input {
    int row;
    bool alias;
    unsigned physical;
    std::int32_t deriv;
    std::int32_t ierr;
    std::uint64_t preset[3];
    std::uint64_t in[3];
};

template <class T> T take(const std::uint8_t* d, std::size_t at) {
    T v;
    std::memcpy(&v, d + at, sizeof v);
    return v;
}

Input decode(const std::uint8_t* data, std::size_t size) {
    std::uint8_t b[kInputSize] = {};
    std::memcpy(b, data, size < kInputSize ? size : kInputSize);
    Input in;
    in.row = b[0] % kExportCount;
    in.alias = (b[1] & 1) != 0;
    in.physical = (b[1] >> 1) & 7;
    in.deriv = take<std::int32_t>(b, 2);
    in.ierr = take<std::int32_t>(b, 6);
    for (int k = 0; k < 3; ++k) {
        in.preset[k] = take<std::uint64_t>(b, 10 + 8 * k);
        in.in[k] = take<std::uint64_t>(b, 34 + 8 * k);
    }
    return in;
}

// The bits as a value in the physical range of the input's role, so that
// mutations also walk across the ranges the formulations test.
double physical(Role r, std::uint64_t u) {
    const double f = static_cast<double>(u >> 11) * 0x1p-53; // [0, 1)
    switch (r) {
    case Role::tc:
        return -300.0 + 1400.0 * f; // °C
    case Role::p:
        return std::pow(10.0, -1.0 + 10.0 * f); // 0.1 Pa to 1 GPa
    case Role::tguess:
        return -50.0 + 1000.0 * f; // °C
    case Role::wtpct:
        return -10.0 + 120.0 * f;
    case Role::none:
        break;
    }
    return from_bits(u);
}

struct Outcome {
    std::uint64_t out[3];
    std::uint64_t in_after[3];
    std::int32_t ierr;
};

[[noreturn]] void fault(const Export& e, const Input& in, const double* x, const char* what) {
    std::fprintf(stderr, "FAULT %s: %s\n  deriv %d, ierr preset %d, inputs", e.name, what,
                 static_cast<int>(in.deriv), static_cast<int>(in.ierr));
    for (int k = 0; k < inputs(e); ++k) {
        std::fprintf(stderr, " %.17g (%016llx)", x[k],
                     static_cast<unsigned long long>(bits_of(x[k])));
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

// One call with every argument in its own heap block; `alias` passes tsat's
// block as tguess too (sateh2o), preset with the tguess value.
Outcome call(const Bound& b, const Input& in, const double* x, std::int32_t ierr_preset,
             bool alias) {
    const Export& e = *b.row;
    const int no = outputs(e), ni = inputs(e);
    double* out[3] = {};
    double* inp[3] = {};
    for (int k = 0; k < no; ++k) {
        out[k] = new double(from_bits(in.preset[k]));
    }
    for (int k = 0; k < ni; ++k) {
        inp[k] = new double(x[k]);
    }
    if (alias) {
        *out[0] = x[1];
    }
    auto* ierr = new std::int32_t(ierr_preset);
    const unsigned poisoned =
        has_deriv(e) && !requested(in.deriv) ? must_keep(e, in.deriv, 0, false) : 0u;
    for (int k = 0; k < no; ++k) {
        if (poisoned & (1u << k))
            HYDRIX_POISON(out[k], sizeof(double));
    }
    const double* cin[3] = {inp[0], alias ? out[0] : inp[1], inp[2]};
    b.call(out, cin, in.deriv, has_status(e) ? ierr : nullptr);
    Outcome r{};
    for (int k = 0; k < no; ++k) {
        HYDRIX_UNPOISON(out[k], sizeof(double));
        r.out[k] = bits_of(*out[k]);
        delete out[k];
    }
    for (int k = 0; k < ni; ++k) {
        r.in_after[k] = bits_of(*inp[k]);
        delete inp[k];
    }
    r.ierr = *ierr;
    delete ierr;
    return r;
}

const Bound* pinned = nullptr;
Bound bound[kExportCount];

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (int i = 0; i < kExportCount; ++i) {
        bound[i] = {&kExports[i], lookup(kExports[i].name)};
    }
    if (std::getenv("HYDRIX_FUZZ_LIST")) {
        for (const Bound& b : bound) {
            if (b.fn)
                std::printf("%s\n", b.row->name);
        }
        std::exit(0);
    }
    if (const char* name = std::getenv("HYDRIX_FUZZ_EXPORT")) {
        for (const Bound& b : bound) {
            if (std::strcmp(b.row->name, name) == 0 && b.fn)
                pinned = &b;
        }
        if (!pinned) {
            std::fprintf(stderr, "HYDRIX_FUZZ_EXPORT=%s: no such procedure in the library\n", name);
            std::exit(2);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input in = decode(data, size);
    const Bound& b = pinned ? *pinned : bound[in.row];
    if (!b.fn) {
        return -1; // not exported (yet): keep such inputs out of the corpus
    }
    const Export& e = *b.row;
    const int no = outputs(e), ni = inputs(e);
    double x[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < ni; ++k) {
        x[k] = (in.physical >> k) & 1 ? physical(e.inputs[k], in.in[k]) : from_bits(in.in[k]);
    }

    std::feclearexcept(FE_ALL_EXCEPT);
    const Outcome first = call(b, in, x, in.ierr, false);
    if (std::fetestexcept(FE_ALL_EXCEPT) != 0)
        fault(e, in, x, "a floating-point exception flag was left raised");
    const Outcome again = call(b, in, x, in.ierr, false);
    for (int k = 0; k < no; ++k) {
        if (first.out[k] != again.out[k])
            fault(e, in, x, "the same call gave other bits");
    }
    if (first.ierr != again.ierr)
        fault(e, in, x, "the same call gave another status");
    for (int k = 0; k < ni; ++k) {
        if (first.in_after[k] != bits_of(x[k]))
            fault(e, in, x, "an input was written");
    }

    if (has_status(e) && !status_allowed(e, in.ierr, first.ierr)) {
        fault(e, in, x, "a status the procedure may not write");
    }
    bool failed_call = failed(e, in.ierr, first.ierr);
    if (e.status == Status::liquid && in.ierr == 2) {
        // The preset hides a refusal: ask again with another preset.
        failed_call = call(b, in, x, 0, false).ierr == 2;
    }
    const unsigned keep = must_keep(e, in.deriv, first.ierr, failed_call);
    for (int k = 0; k < no; ++k) {
        if ((keep & (1u << k)) && first.out[k] != in.preset[k]) {
            fault(e, in, x,
                  k == 0 ? "the value was written where it must stay unwritten"
                         : "a slope was written where it must stay unwritten");
        }
    }
    if (failed_call && e.on_failure == OnFailure::quiet_nan &&
        !is_quiet_nan(from_bits(first.out[0]))) {
        fault(e, in, x, "a refused state did not give a quiet NaN");
    }

    if (in.alias && e.on_failure == OnFailure::keep_tsat) {
        // The host passes one variable as tguess and tsat: the same result as
        // two variables with tsat holding the start value.
        Input same = in;
        same.preset[0] = bits_of(x[1]);
        const Outcome two = call(b, same, x, in.ierr, false);
        const Outcome one = call(b, same, x, in.ierr, true);
        if (one.out[0] != two.out[0] || one.out[1] != two.out[1] || one.ierr != two.ierr) {
            fault(e, in, x, "tsat and tguess as one variable gave another result");
        }
    }
    return 0;
}
