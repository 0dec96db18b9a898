// hydrix_procedure_array: any of the fifteen procedures over arrays, under
// one floating-point guard. Each element is one call of the procedure's body
// (procedures.h), on locals preset to NaN, so an
// element gets exactly the procedure's value and status, and NaN where the
// procedure writes nothing. The saturation line goes to the array routines of
// src/batch, which give every element the same bits four at a time.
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
// which outputs are slopes (written only on request).
struct Shape {
    int inputs;
    int outputs;
    int first_slope; // index of the first slope output; `outputs` when none
};

Shape shape_of(int32_t procedure) {
    switch (procedure) {
    case HYDRIX_SAPRH2O:
        return {1, 2, 1};
    case HYDRIX_SATEH2O:
        return {2, 2, 2};
    case HYDRIX_SURFTENH2O:
        return {1, 1, 1};
    case HYDRIX_DYLQH2O:
    case HYDRIX_ENLQH2O:
    case HYDRIX_VDILQH2O:
    case HYDRIX_DYVPH2O:
    case HYDRIX_ENVPH2O:
    case HYDRIX_VDIVPH2O:
        return {2, 3, 1};
    case HYDRIX_COMPLQH2O:
    case HYDRIX_VKILQH2O:
    case HYDRIX_COMPVPH2O:
    case HYDRIX_VKIVPH2O:
        return {2, 1, 1};
    case HYDRIX_SAPRBRINEHAAS1976:
        return {2, 1, 1};
    case HYDRIX_DYLQBRINEHAAS1970:
        return {3, 1, 1};
    default:
        return {0, 0, 0};
    }
}

// One call of the procedure on x (inputs) and y (outputs); returns its status.
[[gnu::always_inline]] inline int32_t call(int32_t procedure, int32_t deriv, const double* x,
                                           double* y) {
    int32_t ierr = 0;
    switch (procedure) {
    case HYDRIX_SAPRH2O:
        hydrix::procedure::saprh2o(&y[0], &y[1], deriv, &x[0]);
        break;
    case HYDRIX_SATEH2O:
        hydrix::procedure::sateh2o(&y[0], &y[1], &x[0], &x[1], &ierr);
        break;
    case HYDRIX_SURFTENH2O:
        hydrix::procedure::surftenh2o(&y[0], &x[0]);
        break;
    case HYDRIX_DYLQH2O:
        hydrix::procedure::dylqh2o(&y[0], &y[1], &y[2], deriv, &x[0], &x[1], &ierr);
        break;
    case HYDRIX_COMPLQH2O:
        hydrix::procedure::complqh2o(&y[0], &x[0], &x[1], &ierr);
        break;
    case HYDRIX_ENLQH2O:
        hydrix::procedure::enlqh2o(&y[0], &y[1], &y[2], deriv, &x[0], &x[1], &ierr);
        break;
    case HYDRIX_VDILQH2O:
        hydrix::procedure::vdilqh2o(&y[0], &y[1], &y[2], deriv, &x[0], &x[1]);
        break;
    case HYDRIX_VKILQH2O:
        hydrix::procedure::vkilqh2o(&y[0], &x[0], &x[1], &ierr);
        break;
    case HYDRIX_DYVPH2O:
        hydrix::procedure::dyvph2o(&y[0], &y[1], &y[2], deriv, &x[0], &x[1]);
        break;
    case HYDRIX_COMPVPH2O:
        hydrix::procedure::compvph2o(&y[0], &x[0], &x[1]);
        break;
    case HYDRIX_ENVPH2O:
        hydrix::procedure::envph2o(&y[0], &y[1], &y[2], deriv, &x[0], &x[1]);
        break;
    case HYDRIX_VDIVPH2O:
        hydrix::procedure::vdivph2o(&y[0], &y[1], &y[2], deriv, &x[0], &x[1]);
        break;
    case HYDRIX_VKIVPH2O:
        hydrix::procedure::vkivph2o(&y[0], &x[0], &x[1]);
        break;
    case HYDRIX_SAPRBRINEHAAS1976:
        hydrix::procedure::saprbrinehaas1976(&x[0], &y[0], &x[1]);
        break;
    case HYDRIX_DYLQBRINEHAAS1970:
        hydrix::procedure::dylqbrinehaas1970(&x[0], &y[0], &x[1], &x[2], &ierr);
        break;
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
    switch (procedure) {
    case HYDRIX_SURFTENH2O:
        return each<HYDRIX_SURFTENH2O>(n, deriv, inputs, outputs, status);
    case HYDRIX_DYLQH2O:
        return each<HYDRIX_DYLQH2O>(n, deriv, inputs, outputs, status);
    case HYDRIX_COMPLQH2O:
        return each<HYDRIX_COMPLQH2O>(n, deriv, inputs, outputs, status);
    case HYDRIX_ENLQH2O:
        return each<HYDRIX_ENLQH2O>(n, deriv, inputs, outputs, status);
    case HYDRIX_VDILQH2O:
        return each<HYDRIX_VDILQH2O>(n, deriv, inputs, outputs, status);
    case HYDRIX_VKILQH2O:
        return each<HYDRIX_VKILQH2O>(n, deriv, inputs, outputs, status);
    case HYDRIX_DYVPH2O:
        return each<HYDRIX_DYVPH2O>(n, deriv, inputs, outputs, status);
    case HYDRIX_COMPVPH2O:
        return each<HYDRIX_COMPVPH2O>(n, deriv, inputs, outputs, status);
    case HYDRIX_ENVPH2O:
        return each<HYDRIX_ENVPH2O>(n, deriv, inputs, outputs, status);
    case HYDRIX_VDIVPH2O:
        return each<HYDRIX_VDIVPH2O>(n, deriv, inputs, outputs, status);
    case HYDRIX_VKIVPH2O:
        return each<HYDRIX_VKIVPH2O>(n, deriv, inputs, outputs, status);
    case HYDRIX_SAPRBRINEHAAS1976:
        return each<HYDRIX_SAPRBRINEHAAS1976>(n, deriv, inputs, outputs, status);
    default: // HYDRIX_DYLQBRINEHAAS1970: the selector was checked with the arrays
        return each<HYDRIX_DYLQBRINEHAAS1970>(n, deriv, inputs, outputs, status);
    }
}

} // extern "C"
