// The rows of the export table that the Linux library answers, looked up by
// name in the running process (the test links libhydrix).
#ifndef HYDRIX_RELIABILITY_NATIVE_H
#define HYDRIX_RELIABILITY_NATIVE_H

#include <dlfcn.h>

#include <vector>

#include "exports.h"

namespace hydrix::reliability {

struct Bound {
    const Export* row;
    void* fn;
    void call(double* const (&out)[3], const double* const (&in)[3], std::int32_t deriv,
              std::int32_t* ierr) const {
        invoke(*row, fn, out, in, deriv, ierr);
    }
};

inline void* lookup(const char* name) {
    // A direct reference keeps the library among the process's needed
    // objects whatever the linker's as-needed setting.
    static void (*volatile const anchor)(double*, double*, int32_t, const double*) = &saprh2o;
    (void)anchor;
    return dlsym(RTLD_DEFAULT, name);
}

// Every row whose procedure the library exports, in table order.
inline std::vector<Bound> bound_exports() {
    std::vector<Bound> v;
    for (const Export& e : kExports) {
        if (void* fn = lookup(e.name)) {
            v.push_back({&e, fn});
        }
    }
    return v;
}

inline Bound bind(const char* name) {
    const Export* e = find_export(name);
    return {e, e ? lookup(name) : nullptr};
}

// Saturation pressure (Pa) at tc (°C) from the library, for laying out grids.
inline double psat_of(double tc) {
    static const Bound sat = bind("saprh2o");
    double ps = 0.0, unused = 0.0;
    double* out[3] = {&ps, &unused, nullptr};
    const double* in[3] = {&tc, nullptr, nullptr};
    sat.call(out, in, 0, nullptr);
    return ps;
}

} // namespace hydrix::reliability

#endif
