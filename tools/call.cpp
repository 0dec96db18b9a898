// hydrix call: the fifteen procedures one by one, by their own names.
#include <cstring>

#include "groups.h"
#include "hydrix.h"
#include "hydrix.hpp"
#include "hydrix_ext.h"

namespace hydrix::cli {
namespace {

using Q = Quantity;

// call_export finds pressure, temperature and salinity by comparing input names with "p", "tc" and
// "wtpct", so renaming one of these three here would leave the range check working with 0 for that
// quantity.
const Input tc_in{"tc", Q::temperature, nullptr};
const Input p_in{"p", Q::pressure, nullptr};
const Input wtpct_in{"wtpct", Q::salinity, nullptr};
// Used by the saprh2o entry alone; the brine vapour pressure declares its own "psat" output with a
// different description.
const Output psat{"psat", Q::pressure, Q::none, "saturation pressure"};
const Output dpsatdt{"dpsatdt", Q::pressure, Q::temperature, "slope of psat"};

// An output the procedure left alone keeps this pattern (a signalling NaN).
constexpr std::uint64_t unwritten_bits = 0x7FF4DEADBEEF0001ULL;

} // namespace

// Builds the table behind find_export and call_export. Outputs of the liquid and steam entries are
// cut from phase_outputs() by position, so each pair of procedures, such as dylqh2o and dyvph2o,
// shares the same descriptors. Reordering phase_outputs() would attach wrong names and units to
// the numbers without any compile error.
const std::vector<Export>& exports() {
    const std::vector<Output>& phase = phase_outputs();
    // The slices are half-open: positions 0 to 2 are density, 3 is compressibility, 4 to 6
    // enthalpy and 7 to 9 viscosity. The list must therefore hold at least ten entries.
    const std::vector<Output> density(phase.begin(), phase.begin() + 3);
    const std::vector<Output> kappa(phase.begin() + 3, phase.begin() + 4);
    const std::vector<Output> enthalpy(phase.begin() + 4, phase.begin() + 7);
    const std::vector<Output> viscosity(phase.begin() + 7, phase.begin() + 10);
    // Takes everything from position 10 on. An output appended to phase_outputs() would land here
    // too, although the kinematic viscosity lambdas fill out[0] only.
    const std::vector<Output> nu(phase.begin() + 10, phase.end());
    // Initialised on the first call and kept for the whole run. In each entry the first flag is
    // true exactly where the lambda passes deriv on, the second where it passes ierr on. The
    // lambda's in[] and out[] indices must follow the order of the entry's input and output lists:
    // dylqbrinehaas1970 reads wtpct, p, tc as in[0], in[1], in[2], while its C function takes the
    // output between the first two.
    static const std::vector<Export> all = {
        {"saprh2o",
         "saturation pressure",
         {tc_in},
         {psat, dpsatdt},
         true,
         false,
         [](const double* in, double* out, std::int32_t deriv, std::int32_t*) {
             ::saprh2o(&out[0], &out[1], deriv, &in[0]);
         },
         HYDRIX_RANGE_SATURATION},
        {"sateh2o",
         "saturation temperature (tguess below 1: built-in start)",
         {p_in, Input{"tguess", Quantity::temperature, "0"}},
         {{"tsat", Q::temperature, Q::none, "saturation temperature"},
          {"dtsatdp", Q::temperature, Q::pressure, "slope of tsat"}},
         false,
         true,
         [](const double* in, double* out, std::int32_t, std::int32_t* ierr) {
             ::sateh2o(&out[0], &out[1], &in[0], &in[1], ierr);
         },
         HYDRIX_RANGE_SATURATION_PRESSURE},
        {"surftenh2o",
         "surface tension",
         {tc_in},
         {{"sigma", Q::surface_tension, Q::none, "surface tension"}},
         false,
         false,
         [](const double* in, double* out, std::int32_t, std::int32_t*) {
             ::surftenh2o(&out[0], &in[0]);
         },
         HYDRIX_RANGE_SATURATION},
        {"dylqh2o",
         "liquid density",
         {p_in, tc_in},
         density,
         true,
         true,
         [](const double* in, double* out, std::int32_t deriv, std::int32_t* ierr) {
             ::dylqh2o(&out[0], &out[1], &out[2], deriv, &in[0], &in[1], ierr);
         },
         HYDRIX_RANGE_LIQUID},
        {"complqh2o",
         "liquid compressibility",
         {p_in, tc_in},
         kappa,
         false,
         true,
         [](const double* in, double* out, std::int32_t, std::int32_t* ierr) {
             ::complqh2o(&out[0], &in[0], &in[1], ierr);
         },
         HYDRIX_RANGE_LIQUID},
        {"enlqh2o",
         "liquid enthalpy",
         {p_in, tc_in},
         enthalpy,
         true,
         true,
         [](const double* in, double* out, std::int32_t deriv, std::int32_t* ierr) {
             ::enlqh2o(&out[0], &out[1], &out[2], deriv, &in[0], &in[1], ierr);
         },
         HYDRIX_RANGE_LIQUID},
        {"vdilqh2o",
         "liquid dynamic viscosity",
         {p_in, tc_in},
         viscosity,
         true,
         false,
         [](const double* in, double* out, std::int32_t deriv, std::int32_t*) {
             ::vdilqh2o(&out[0], &out[1], &out[2], deriv, &in[0], &in[1]);
         },
         HYDRIX_RANGE_LIQUID},
        {"vkilqh2o",
         "liquid kinematic viscosity",
         {p_in, tc_in},
         nu,
         false,
         true,
         [](const double* in, double* out, std::int32_t, std::int32_t* ierr) {
             ::vkilqh2o(&out[0], &in[0], &in[1], ierr);
         },
         HYDRIX_RANGE_LIQUID},
        {"dyvph2o",
         "steam density",
         {p_in, tc_in},
         density,
         true,
         false,
         [](const double* in, double* out, std::int32_t deriv, std::int32_t*) {
             ::dyvph2o(&out[0], &out[1], &out[2], deriv, &in[0], &in[1]);
         },
         HYDRIX_RANGE_STEAM},
        {"compvph2o",
         "steam compressibility",
         {p_in, tc_in},
         kappa,
         false,
         false,
         [](const double* in, double* out, std::int32_t, std::int32_t*) {
             ::compvph2o(&out[0], &in[0], &in[1]);
         },
         HYDRIX_RANGE_STEAM},
        {"envph2o",
         "steam enthalpy",
         {p_in, tc_in},
         enthalpy,
         true,
         false,
         [](const double* in, double* out, std::int32_t deriv, std::int32_t*) {
             ::envph2o(&out[0], &out[1], &out[2], deriv, &in[0], &in[1]);
         },
         HYDRIX_RANGE_STEAM},
        {"vdivph2o",
         "steam dynamic viscosity",
         {p_in, tc_in},
         viscosity,
         true,
         false,
         [](const double* in, double* out, std::int32_t deriv, std::int32_t*) {
             ::vdivph2o(&out[0], &out[1], &out[2], deriv, &in[0], &in[1]);
         },
         HYDRIX_RANGE_STEAM},
        {"vkivph2o",
         "steam kinematic viscosity",
         {p_in, tc_in},
         nu,
         false,
         false,
         [](const double* in, double* out, std::int32_t, std::int32_t*) {
             ::vkivph2o(&out[0], &in[0], &in[1]);
         },
         HYDRIX_RANGE_STEAM},
        {"saprbrinehaas1976",
         "brine vapour pressure, Haas (1976)",
         {wtpct_in, tc_in},
         {{"psat", Q::pressure, Q::none, "brine vapour pressure"}},
         false,
         false,
         [](const double* in, double* out, std::int32_t, std::int32_t*) {
             ::saprbrinehaas1976(&in[0], &out[0], &in[1]);
         },
         HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE},
        {"dylqbrinehaas1970",
         "brine liquid density, Haas (1970)",
         {wtpct_in, p_in, tc_in},
         {{"rho", Q::density, Q::none, "brine liquid density"}},
         false,
         true,
         [](const double* in, double* out, std::int32_t, std::int32_t* ierr) {
             ::dylqbrinehaas1970(&in[0], &out[0], &in[1], &in[2], ierr);
         },
         HYDRIX_RANGE_BRINE},
    };
    return all;
}

// Exact, case-sensitive search from the front. The pointer refers into the static table, so the
// caller must not free it; an unknown name gives null.
const Export* find_export(std::string_view name) {
    for (const Export& e : exports())
        if (name == e.name)
            return &e;
    return nullptr;
}

// Runs one table entry on a single set of inputs. `in` must hold the values in the order of
// e.inputs, and `out` needs room for one Cell per entry of e.outputs.
void call_export(const Export& e, const double* in, std::int32_t deriv, Cell* out,
                 Validities& validity) {
    // Three slots cover the largest output lists above, a value with two slopes. An entry with
    // more outputs needs a larger array.
    double values[3];
    // Copied as raw bytes so that the exact pattern is stored.
    for (double& v : values)
        std::memcpy(&v, &unwritten_bits, sizeof v);
    // Preset because lambdas without an error argument never touch it; for those procedures the
    // status stays at success.
    std::int32_t status = status_success;
    e.call(in, values, deriv, &status);
    for (std::size_t i = 0; i < e.outputs.size(); ++i) {
        // Compared as integers, since a NaN is unequal even to itself and a floating-point test
        // could not recognise the pattern.
        std::uint64_t bits = 0;
        std::memcpy(&bits, &values[i], sizeof bits);
        // The flag needs both a changed bit pattern and a successful status. After a refusal every
        // cell is flagged false, even one that was written; after a success only the untouched
        // outputs are.
        out[i] =
            Cell{values[i], bits != unwritten_bits && status == status_success, status, nullptr};
    }
    // Quantities the entry does not take stay 0: for surftenh2o the range check gets the given tc
    // with p and wtpct at 0. The tguess of sateh2o matches no name and is left out.
    double p = 0.0, tc = 0.0, wtpct = 0.0;
    for (std::size_t i = 0; i < e.inputs.size(); ++i) {
        const std::string_view name = e.inputs[i].name;
        if (name == "p")
            p = in[i];
        else if (name == "tc")
            tc = in[i];
        else if (name == "wtpct")
            wtpct = in[i];
    }
    // Fills the first element only, and does so whatever the status was.
    validity[0] = check_range(e.range, p, tc, wtpct);
}

} // namespace hydrix::cli
