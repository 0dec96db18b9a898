// hydrix_procedure_array: any of the fifteen procedures over arrays, under
// one floating-point guard. Each element is one call of the procedure's body
// (procedures.h), on locals preset to NaN, so an
// element gets exactly the procedure's value and status, and NaN where the
// procedure writes nothing. The saturation line and the liquid density go to
// the array routines of src/batch, and every other procedure to its vector
// lanes there (procedures_avx512.cpp on a processor with AVX-512, else
// procedures_avx2.cpp with AVX2), four to sixteen elements at a time: each
// element the same bits and status.
#include "hydrix.h"
#include "hydrix_ext.h"

#include "batch/batch.h"
#include "boundary/fp_guard.h"
#include "boundary/procedures.h"
#include "boundary/refuse.h"

#include <limits>

namespace {

constexpr double no_value = std::numeric_limits<double>::quiet_NaN();

// The shape of a procedure's argument list: how many inputs and outputs, and
// which outputs are slopes (written only on request), from the table of the
// procedures (procedure_table.h).
struct Shape {
    int inputs;
    int outputs;
    int first_slope; // index of the first slope output; `outputs` when none
};

Shape shape_of(int32_t procedure) {
    switch (procedure) {
#define HYDRIX_PROCEDURE(name, selector, inputs, outputs, first_slope, args)                       \
    case selector:                                                                                 \
        return {inputs, outputs, first_slope};
#include "boundary/procedure_table.h"
#undef HYDRIX_PROCEDURE
    default:
        return {0, 0, 0};
    }
}

// One call of the procedure on x (inputs) and y (outputs); returns its status.
[[gnu::always_inline]] inline int32_t call(int32_t procedure, int32_t deriv, const double* x,
                                           double* y) {
    int32_t ierr = 0;
    switch (procedure) {
#define HYDRIX_PROCEDURE(name, selector, inputs, outputs, first_slope, args)                       \
    case selector:                                                                                 \
        hydrix::procedure::name args;                                                              \
        break;
#include "boundary/procedure_table.h"
#undef HYDRIX_PROCEDURE
    default:
        ierr = HYDRIX_STATUS_INVALID_ARGUMENT;
        break;
    }
    return ierr;
}

// The element loop of one procedure, the procedure fixed at compile time so
// that no element pays for the choice.
template <int32_t Procedure>
size_t each(size_t n, int32_t deriv, const double* const* inputs, double* const* outputs,
            int32_t* status) {
    const Shape shape = shape_of(Procedure);
    size_t refused = 0;
    for (size_t i = 0; i < n; ++i) {
        double x[3];
        double y[3] = {no_value, no_value, no_value};
        for (int k = 0; k < shape.inputs; ++k) {
            x[k] = inputs[k][i];
        }
        const int32_t s = call(Procedure, deriv, x, y);
        // A refused state leaves values the procedure may have half-formed
        // behind: NaN in every output then.
        for (int k = 0; k < shape.outputs; ++k) {
            if (outputs[k] != nullptr) {
                outputs[k][i] = s == 0 ? y[k] : no_value;
            }
        }
        refused += s != 0 ? 1u : 0u;
        if (status != nullptr) {
            status[i] = s;
        }
    }
    return refused;
}

// Every element by its scalar call, the procedure chosen once.
size_t scalar_elements(int32_t procedure, size_t n, int32_t deriv, const double* const* inputs,
                       double* const* outputs, int32_t* status) {
    switch (procedure) {
#define HYDRIX_PROCEDURE(name, selector, n_inputs, n_outputs, first_slope, args)                   \
    case selector:                                                                                 \
        return each<selector>(n, deriv, inputs, outputs, status);
#include "boundary/procedure_table.h"
#undef HYDRIX_PROCEDURE
    default: // unreachable: the selector was checked with the arrays
        return hydrix::refuse_all(n, status);
    }
}

#if HYDRIX_BATCH_AVX2
// The blocks of four in the procedure's vector lanes, the last n mod 4
// elements by its scalar call.
size_t in_lanes(hydrix::ProcedureBlocks lanes, int32_t procedure, size_t n, int32_t deriv,
                const double* const* inputs, double* const* outputs, int32_t* status) {
    const Shape shape = shape_of(procedure);
    const size_t done = n - n % 4;
    const size_t refused = lanes(done, (deriv & 1) != 0, inputs, outputs, status);
    const double* rest_in[3] = {nullptr, nullptr, nullptr};
    double* rest_out[3] = {nullptr, nullptr, nullptr};
    for (int k = 0; k < shape.inputs; ++k) {
        rest_in[k] = inputs[k] + done;
    }
    for (int k = 0; k < shape.outputs; ++k) {
        rest_out[k] = outputs[k] != nullptr ? outputs[k] + done : nullptr;
    }
    return refused + scalar_elements(procedure, n - done, deriv, rest_in, rest_out,
                                     status != nullptr ? status + done : nullptr);
}
#endif

} // namespace

extern "C" {

HYDRIX_EXT_API size_t hydrix_procedure_array(int32_t procedure, size_t n, int32_t deriv,
                                             const double* const* inputs, double* const* outputs,
                                             int32_t* status) {
    const Shape shape = shape_of(procedure);
    const bool slopes = (deriv & 1) != 0;
    bool usable = shape.inputs > 0 && inputs != nullptr && outputs != nullptr;
    for (int k = 0; usable && k < shape.inputs; ++k) {
        usable = inputs[k] != nullptr;
    }
    for (int k = 0; usable && k < shape.outputs; ++k) {
        usable = outputs[k] != nullptr || (k >= shape.first_slope && !slopes);
    }
    if (!usable) {
        return hydrix::refuse_all(n, status);
    }
    hydrix::FloatingPointGuard guard;
    if (procedure == HYDRIX_SAPRH2O) {
        double* dpsatdt = outputs[1];
        hydrix::saturation_pressure_array(n, inputs[0], slopes, outputs[0], dpsatdt);
        for (size_t i = 0; i < n; ++i) {
            if (!slopes && dpsatdt != nullptr) {
                dpsatdt[i] = no_value; // not asked for: not written by the procedure
            }
            if (status != nullptr) {
                status[i] = 0;
            }
        }
        return 0;
    }
    if (procedure == HYDRIX_DYLQH2O) {
        return hydrix::liquid_density_array(n, inputs[0], inputs[1], slopes, outputs[0], outputs[1],
                                            outputs[2], status);
    }
    if (procedure == HYDRIX_SATEH2O) {
        return hydrix::saturation_temperature_array(n, inputs[0], inputs[1], outputs[0], outputs[1],
                                                    status);
    }
#if HYDRIX_BATCH_AVX2
    if (hydrix::avx512_available()) {
        if (const hydrix::ProcedureBlocks lanes = hydrix::procedure_blocks_avx512(procedure)) {
            return in_lanes(lanes, procedure, n, deriv, inputs, outputs, status);
        }
    }
    if (hydrix::avx2_available()) {
        if (const hydrix::ProcedureBlocks lanes = hydrix::procedure_blocks_avx2(procedure)) {
            return in_lanes(lanes, procedure, n, deriv, inputs, outputs, status);
        }
    }
#endif
    return scalar_elements(procedure, n, deriv, inputs, outputs, status);
}

} // extern "C"
