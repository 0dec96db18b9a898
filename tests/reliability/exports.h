// The fifteen exported procedures as rows of one table, for the reliability
// harnesses (fuzzer, legacy hosts, threads, domain sweeps). A row says how the
// 4-byte argument slots of the procedure are laid out and what it may write:
// which status codes, and which outputs it must leave as the host stored them.
// Procedures are looked up by name at run time, so a row whose procedure the
// library does not export yet is skipped, and one row is all a new procedure
// needs. Builds with g++/clang++ on Linux and with mingw-w64 for the DLL host.
// Names, slots, input roles and status kinds are checked against the table of
// the procedures (src/boundary/procedure_fronts.py).
#ifndef HYDRIX_RELIABILITY_EXPORTS_H
#define HYDRIX_RELIABILITY_EXPORTS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hydrix.h"

namespace hydrix::reliability {

// What a real input means, so that harnesses can pick or decode a value in
// its unit.
enum class Role { none, tc, p, tguess, wtpct };

// The status argument: none; sateh2o (writes 0 on entry, then 2 or 3); the
// four compressed-liquid procedures (only ever write 2); the brine density
// (writes 0 on entry, then 2, 4 or 5).
enum class Status { none, saturation, liquid, brine };

// What a procedure does with its outputs when it reports a failure.
enum class OnFailure {
    nothing,    // no status, or nothing beyond the status
    keep_tsat,  // sateh2o: tsat and dtsatdp unwritten on 2, dtsatdp on 3
    keep_all,   // dylqh2o, enlqh2o: every output unwritten on 2
    quiet_nan,  // complqh2o, vkilqh2o: a quiet NaN on 2
    keep_brine, // dylqbrinehaas1970: rho unwritten on 2, 4 and 5
};

// The set of physical states a procedure belongs to, for the sweeps and the
// states inside validity.
enum class Domain {
    saturation_line,
    saturation_temperature,
    liquid,
    steam,
    brine_vapour,
    brine_density
};

struct Export {
    const char* name;
    // One letter per argument slot, in order: o real out, i real in, d the
    // derivative flag by value, e the status.
    const char* slots;
    Role inputs[3]; // roles of the real inputs, in slot order
    Status status;
    OnFailure on_failure;
    Domain domain;
};

// Short names for the table's role columns.
constexpr Role kT = Role::tc, kP = Role::p, kG = Role::tguess, kW = Role::wtpct, kNo = Role::none;

inline constexpr Export kExports[] = {
    {"saprh2o", "oodi", {kT, kNo, kNo}, Status::none, OnFailure::nothing, Domain::saturation_line},
    {"sateh2o",
     "ooiie",
     {kP, kG, kNo},
     Status::saturation,
     OnFailure::keep_tsat,
     Domain::saturation_temperature},
    {"surftenh2o", "oi", {kT, kNo, kNo}, Status::none, OnFailure::nothing, Domain::saturation_line},
    {"dylqh2o", "ooodiie", {kP, kT, kNo}, Status::liquid, OnFailure::keep_all, Domain::liquid},
    {"complqh2o", "oiie", {kP, kT, kNo}, Status::liquid, OnFailure::quiet_nan, Domain::liquid},
    {"enlqh2o", "ooodiie", {kP, kT, kNo}, Status::liquid, OnFailure::keep_all, Domain::liquid},
    {"vdilqh2o", "ooodii", {kP, kT, kNo}, Status::none, OnFailure::nothing, Domain::liquid},
    {"vkilqh2o", "oiie", {kP, kT, kNo}, Status::liquid, OnFailure::quiet_nan, Domain::liquid},
    {"dyvph2o", "ooodii", {kP, kT, kNo}, Status::none, OnFailure::nothing, Domain::steam},
    {"compvph2o", "oii", {kP, kT, kNo}, Status::none, OnFailure::nothing, Domain::steam},
    {"envph2o", "ooodii", {kP, kT, kNo}, Status::none, OnFailure::nothing, Domain::steam},
    {"vdivph2o", "ooodii", {kP, kT, kNo}, Status::none, OnFailure::nothing, Domain::steam},
    {"vkivph2o", "oii", {kP, kT, kNo}, Status::none, OnFailure::nothing, Domain::steam},
    {"saprbrinehaas1976",
     "ioi",
     {kW, kT, kNo},
     Status::none,
     OnFailure::nothing,
     Domain::brine_vapour},
    {"dylqbrinehaas1970",
     "ioiie",
     {kW, kP, kT},
     Status::brine,
     OnFailure::keep_brine,
     Domain::brine_density},
};
inline constexpr int kExportCount = static_cast<int>(sizeof kExports / sizeof kExports[0]);

inline int count_slots(const Export& e, char kind) {
    int n = 0;
    for (const char* s = e.slots; *s; ++s) {
        n += *s == kind;
    }
    return n;
}
inline int outputs(const Export& e) {
    return count_slots(e, 'o');
}
inline int inputs(const Export& e) {
    return count_slots(e, 'i');
}
inline bool has_deriv(const Export& e) {
    return count_slots(e, 'd') != 0;
}
inline bool has_status(const Export& e) {
    return count_slots(e, 'e') != 0;
}
inline int arg_bytes(const Export& e) {
    return 4 * static_cast<int>(std::strlen(e.slots));
}

inline const Export* find_export(const char* name) {
    for (const Export& e : kExports) {
        if (std::strcmp(e.name, name) == 0) {
            return &e;
        }
    }
    return nullptr;
}

inline bool requested(std::int32_t deriv) {
    return (deriv & 1) != 0;
}

// Outputs (bit i for the i-th real output) that must still hold the bits the
// host stored after a call that returned `ierr`; `failed` says whether the
// call reported a failure (for the liquid four, whether it wrote 2).
inline unsigned must_keep(const Export& e, std::int32_t deriv, std::int32_t ierr, bool failed) {
    unsigned keep = 0;
    if (has_deriv(e) && !requested(deriv)) {
        keep |= ((1u << outputs(e)) - 1u) & ~1u; // every slope
    }
    if (!failed) {
        return keep;
    }
    switch (e.on_failure) {
    case OnFailure::keep_tsat:
        keep |= ierr == 2 ? 3u : 2u;
        break;
    case OnFailure::keep_all:
        keep |= (1u << outputs(e)) - 1u;
        break;
    case OnFailure::keep_brine:
        keep |= 1u;
        break;
    case OnFailure::nothing:
    case OnFailure::quiet_nan:
        break;
    }
    return keep;
}

// Whether a status the call left is one the procedure may leave, given what
// the host stored before.
inline bool status_allowed(const Export& e, std::int32_t preset, std::int32_t after) {
    switch (e.status) {
    case Status::none:
        return after == preset;
    case Status::saturation:
        return after == 0 || after == 2 || after == 3;
    case Status::liquid:
        return after == preset || after == 2;
    case Status::brine:
        return after == 0 || after == 2 || after == 4 || after == 5;
    }
    return false;
}

// Whether the call reported a failure. For the liquid four a host preset of 2
// hides it; callers that need to know call again with another preset.
inline bool failed(const Export& e, std::int32_t preset, std::int32_t after) {
    switch (e.status) {
    case Status::none:
        return false;
    case Status::liquid:
        return after != preset;
    case Status::saturation:
    case Status::brine:
        return after != 0;
    }
    return false;
}

// Function and object pointers share one representation on every target we
// build for; memcpy keeps the conversion free of pedantic warnings.
template <class F> F as_function(void* address) {
    F f;
    static_assert(sizeof f == sizeof address, "function pointer size");
    std::memcpy(&f, &address, sizeof f);
    return f;
}

// The argument slots of one call, in order, as the procedure receives them:
// addresses of the real outputs and inputs and of the status, and the flag.
struct Slots {
    std::uintptr_t word[7];
    int count;
};

inline Slots make_slots(const Export& e, double* const (&out)[3], const double* const (&in)[3],
                        std::int32_t deriv, std::int32_t* ierr) {
    Slots s{};
    int o = 0, i = 0;
    for (const char* c = e.slots; *c; ++c) {
        std::uintptr_t w = 0;
        switch (*c) {
        case 'o':
            w = reinterpret_cast<std::uintptr_t>(out[o++]);
            break;
        case 'i':
            w = reinterpret_cast<std::uintptr_t>(in[i++]);
            break;
        case 'd':
            w = static_cast<std::uint32_t>(deriv);
            break;
        case 'e':
            w = reinterpret_cast<std::uintptr_t>(ierr);
            break;
        }
        s.word[s.count++] = w;
    }
    return s;
}

// Calls procedure `fn` of row `e` through a pointer of its exact type (stdcall
// on 32-bit Windows). out/in hold the addresses of the real outputs and
// inputs in slot order; entries past the procedure's count are not used.
inline void invoke(const Export& e, void* fn, double* const (&out)[3], const double* const (&in)[3],
                   std::int32_t deriv, std::int32_t* ierr) {
    using D = double*;
    using C = const double*;
    using I = std::int32_t;
    const char* s = e.slots;
    if (std::strcmp(s, "oodi") == 0) {
        as_function<void(HYDRIX_CALL*)(D, D, I, C)>(fn)(out[0], out[1], deriv, in[0]);
    } else if (std::strcmp(s, "ooiie") == 0) {
        as_function<void(HYDRIX_CALL*)(D, D, C, C, I*)>(fn)(out[0], out[1], in[0], in[1], ierr);
    } else if (std::strcmp(s, "oi") == 0) {
        as_function<void(HYDRIX_CALL*)(D, C)>(fn)(out[0], in[0]);
    } else if (std::strcmp(s, "ooodiie") == 0) {
        as_function<void(HYDRIX_CALL*)(D, D, D, I, C, C, I*)>(fn)(out[0], out[1], out[2], deriv,
                                                                  in[0], in[1], ierr);
    } else if (std::strcmp(s, "oiie") == 0) {
        as_function<void(HYDRIX_CALL*)(D, C, C, I*)>(fn)(out[0], in[0], in[1], ierr);
    } else if (std::strcmp(s, "ooodii") == 0) {
        as_function<void(HYDRIX_CALL*)(D, D, D, I, C, C)>(fn)(out[0], out[1], out[2], deriv, in[0],
                                                              in[1]);
    } else if (std::strcmp(s, "oii") == 0) {
        as_function<void(HYDRIX_CALL*)(D, C, C)>(fn)(out[0], in[0], in[1]);
    } else if (std::strcmp(s, "ioi") == 0) {
        as_function<void(HYDRIX_CALL*)(C, D, C)>(fn)(in[0], out[0], in[1]);
    } else if (std::strcmp(s, "ioiie") == 0) {
        as_function<void(HYDRIX_CALL*)(C, D, C, C, I*)>(fn)(in[0], out[0], in[1], in[2], ierr);
    }
}

inline std::uint64_t bits_of(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}
inline double from_bits(std::uint64_t u) {
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// A quiet NaN has the top fraction bit set.
inline bool is_quiet_nan(double d) {
    const std::uint64_t u = bits_of(d);
    return (u & 0x7ff0000000000000ull) == 0x7ff0000000000000ull && (u & 0x0008000000000000ull) != 0;
}

// A signalling-NaN payload that no arithmetic produces: an output preset with
// it and still holding it afterwards was not written.
inline constexpr std::uint64_t kUntouchedBits = 0x7ff4dead0000beefull;

} // namespace hydrix::reliability

#endif
