#include "groups.h"

#include <cstring>

#include "hydrix.h"
#include "hydrix.hpp"

namespace hydrix::cli {
namespace {

constexpr const char* degc = "\u00b0C";

const Input tc_in{"tc", degc, Quantity::temperature, nullptr};
const Input p_in{"p", "Pa", Quantity::pressure, nullptr};
const Input wtpct_in{"wtpct", "wt%", Quantity::salinity, nullptr};

Input with_default(Input in, const char* fallback) {
    in.fallback = fallback;
    return in;
}

// The columns of a density, enthalpy and viscosity with their slopes.
const std::vector<Output> phase_outputs = {
    {"rho", "kg/m\u00b3"},
    {"drhodp", "kg/m\u00b3/Pa"},
    {"drhodt", "kg/m\u00b3/K"},
    {"kappa", "1/Pa"},
    {"h", "J/kg"},
    {"dhdp", "m\u00b3/kg"},
    {"dhdt", "J/(kg K)"},
    {"mu", "Pa s"},
    {"dmudp", "Pa s/Pa"},
    {"dmudt", "Pa s/K"},
    {"nu", "m\u00b2/s"},
};

void fill(Cell* out, std::initializer_list<double> values, bool shown) {
    for (const double v : values)
        *out++ = Cell{v, shown};
}

std::int32_t first_failure(std::initializer_list<std::int32_t> statuses) {
    for (const std::int32_t s : statuses)
        if (s != status_success)
            return s;
    return status_success;
}

void saturation_tc_row(const double* in, Cell* out, std::int32_t& status) {
    const ValueSlope psat = hydrix::saprh2o(in[0]);
    const Value sigma = hydrix::surftenh2o(in[0]);
    fill(out, {psat.value, psat.slope, sigma.value}, true);
    status = status_success;
}

void saturation_p_row(const double* in, Cell* out, std::int32_t& status) {
    const ValueSlope tsat = hydrix::sateh2o(in[0]);
    const Value sigma = hydrix::surftenh2o(tsat.value);
    fill(out, {tsat.value, tsat.slope, sigma.value}, tsat.ok());
    status = tsat.status;
}

void liquid_row(const double* in, Cell* out, std::int32_t& status) {
    const double p = in[0], tc = in[1];
    const ValueSlopes rho = hydrix::dylqh2o(p, tc);
    const Value kappa = hydrix::complqh2o(p, tc);
    const ValueSlopes h = hydrix::enlqh2o(p, tc);
    const ValueSlopes mu = hydrix::vdilqh2o(p, tc);
    const Value nu = hydrix::vkilqh2o(p, tc);
    // The viscosity correlation has no validity test of its own; outside
    // sub-region 1 the row is not a liquid state and shows no numbers.
    status = first_failure({rho.status, kappa.status, h.status, nu.status});
    fill(out,
         {rho.value, rho.ddp, rho.ddt, kappa.value, h.value, h.ddp, h.ddt, mu.value, mu.ddp, mu.ddt,
          nu.value},
         status == status_success);
}

void steam_row(const double* in, Cell* out, std::int32_t& status) {
    const double p = in[0], tc = in[1];
    const ValueSlopes rho = hydrix::dyvph2o(p, tc);
    const Value kappa = hydrix::compvph2o(p, tc);
    const ValueSlopes h = hydrix::envph2o(p, tc);
    const ValueSlopes mu = hydrix::vdivph2o(p, tc);
    const Value nu = hydrix::vkivph2o(p, tc);
    fill(out,
         {rho.value, rho.ddp, rho.ddt, kappa.value, h.value, h.ddp, h.ddt, mu.value, mu.ddp, mu.ddt,
          nu.value},
         true);
    status = status_success;
}

void brine_row(const double* in, Cell* out, std::int32_t& status) {
    const double wtpct = in[0], p = in[1], tc = in[2];
    // The vapour pressure has no range test; only the density has a status.
    const Value psat = hydrix::saprbrinehaas1976(wtpct, tc);
    const Value rho = hydrix::dylqbrinehaas1970(wtpct, p, tc);
    out[0] = Cell{psat.value, true};
    out[1] = Cell{rho.value, rho.ok()};
    status = rho.status;
}

// An output the procedure left alone keeps this pattern (a signalling NaN).
constexpr std::uint64_t unwritten_bits = 0x7FF4DEADBEEF0001ULL;

} // namespace

const Group& saturation_by_temperature() {
    static const Group g{"saturation",
                         "saturation line by temperature",
                         {with_default(tc_in, "0.01,25:350:25,374.15")},
                         {{"psat", "Pa"}, {"dpsatdt", "Pa/K"}, {"sigma", "N/m"}},
                         saturation_tc_row};
    return g;
}

const Group& saturation_by_pressure() {
    static const Group g{"saturation",
                         "saturation line by pressure",
                         {p_in},
                         {{"tsat", degc}, {"dtsatdp", "K/Pa"}, {"sigma", "N/m"}},
                         saturation_p_row};
    return g;
}

const Group& liquid_group() {
    static const Group g{"liquid",
                         "compressed liquid water, IFC-67 sub-region 1",
                         {with_default(p_in, "1e5"), with_default(tc_in, "0:90:10")},
                         phase_outputs,
                         liquid_row};
    return g;
}

const Group& steam_group() {
    static const Group g{"steam",
                         "superheated steam, IFC-67 sub-region 2",
                         {with_default(p_in, "1e5"), with_default(tc_in, "100:800:50")},
                         phase_outputs,
                         steam_row};
    return g;
}

const Group& brine_group() {
    static const Group g{"brine",
                         "sodium-chloride brine, Haas (1976) vapour pressure and Haas (1970) "
                         "density",
                         {with_default(wtpct_in, "0,10,20"), with_default(p_in, "2e7"),
                          with_default(tc_in, "75:325:25")},
                         {{"psat", "Pa"}, {"rho", "kg/m\u00b3"}},
                         brine_row};
    return g;
}

const std::vector<Export>& exports() {
    const std::vector<Output> density = {
        {"rho", "kg/m\u00b3"}, {"drhodp", "kg/m\u00b3/Pa"}, {"drhodt", "kg/m\u00b3/K"}};
    const std::vector<Output> enthalpy = {
        {"h", "J/kg"}, {"dhdp", "m\u00b3/kg"}, {"dhdt", "J/(kg K)"}};
    const std::vector<Output> viscosity = {
        {"mu", "Pa s"}, {"dmudp", "Pa s/Pa"}, {"dmudt", "Pa s/K"}};
    const std::vector<Output> kappa = {{"kappa", "1/Pa"}};
    const std::vector<Output> nu = {{"nu", "m\u00b2/s"}};
    static const std::vector<Export> all = {
        {"saprh2o",
         "saturation pressure",
         {tc_in},
         {{"psat", "Pa"}, {"dpsatdt", "Pa/K"}},
         true,
         false,
         [](const double* in, double* out, std::int32_t deriv, std::int32_t*) {
             ::saprh2o(&out[0], &out[1], deriv, &in[0]);
         }},
        {"sateh2o",
         "saturation temperature (tguess below 1: built-in start)",
         {p_in, Input{"tguess", degc, Quantity::temperature, "0"}},
         {{"tsat", degc}, {"dtsatdp", "K/Pa"}},
         false,
         true,
         [](const double* in, double* out, std::int32_t, std::int32_t* ierr) {
             ::sateh2o(&out[0], &out[1], &in[0], &in[1], ierr);
         }},
        {"surftenh2o",
         "surface tension",
         {tc_in},
         {{"sigma", "N/m"}},
         false,
         false,
         [](const double* in, double* out, std::int32_t, std::int32_t*) {
             ::surftenh2o(&out[0], &in[0]);
         }},
        {"dylqh2o",
         "liquid density",
         {p_in, tc_in},
         density,
         true,
         true,
         [](const double* in, double* out, std::int32_t deriv, std::int32_t* ierr) {
             ::dylqh2o(&out[0], &out[1], &out[2], deriv, &in[0], &in[1], ierr);
         }},
        {"complqh2o",
         "liquid compressibility",
         {p_in, tc_in},
         kappa,
         false,
         true,
         [](const double* in, double* out, std::int32_t, std::int32_t* ierr) {
             ::complqh2o(&out[0], &in[0], &in[1], ierr);
         }},
        {"enlqh2o",
         "liquid enthalpy",
         {p_in, tc_in},
         enthalpy,
         true,
         true,
         [](const double* in, double* out, std::int32_t deriv, std::int32_t* ierr) {
             ::enlqh2o(&out[0], &out[1], &out[2], deriv, &in[0], &in[1], ierr);
         }},
        {"vdilqh2o",
         "liquid dynamic viscosity",
         {p_in, tc_in},
         viscosity,
         true,
         false,
         [](const double* in, double* out, std::int32_t deriv, std::int32_t*) {
             ::vdilqh2o(&out[0], &out[1], &out[2], deriv, &in[0], &in[1]);
         }},
        {"vkilqh2o",
         "liquid kinematic viscosity",
         {p_in, tc_in},
         nu,
         false,
         true,
         [](const double* in, double* out, std::int32_t, std::int32_t* ierr) {
             ::vkilqh2o(&out[0], &in[0], &in[1], ierr);
         }},
        {"dyvph2o",
         "steam density",
         {p_in, tc_in},
         density,
         true,
         false,
         [](const double* in, double* out, std::int32_t deriv, std::int32_t*) {
             ::dyvph2o(&out[0], &out[1], &out[2], deriv, &in[0], &in[1]);
         }},
        {"compvph2o",
         "steam compressibility",
         {p_in, tc_in},
         kappa,
         false,
         false,
         [](const double* in, double* out, std::int32_t, std::int32_t*) {
             ::compvph2o(&out[0], &in[0], &in[1]);
         }},
        {"envph2o",
         "steam enthalpy",
         {p_in, tc_in},
         enthalpy,
         true,
         false,
         [](const double* in, double* out, std::int32_t deriv, std::int32_t*) {
             ::envph2o(&out[0], &out[1], &out[2], deriv, &in[0], &in[1]);
         }},
        {"vdivph2o",
         "steam dynamic viscosity",
         {p_in, tc_in},
         viscosity,
         true,
         false,
         [](const double* in, double* out, std::int32_t deriv, std::int32_t*) {
             ::vdivph2o(&out[0], &out[1], &out[2], deriv, &in[0], &in[1]);
         }},
        {"vkivph2o",
         "steam kinematic viscosity",
         {p_in, tc_in},
         nu,
         false,
         false,
         [](const double* in, double* out, std::int32_t, std::int32_t*) {
             ::vkivph2o(&out[0], &in[0], &in[1]);
         }},
        {"saprbrinehaas1976",
         "brine vapour pressure, Haas (1976)",
         {wtpct_in, tc_in},
         {{"psat", "Pa"}},
         false,
         false,
         [](const double* in, double* out, std::int32_t, std::int32_t*) {
             ::saprbrinehaas1976(&in[0], &out[0], &in[1]);
         }},
        {"dylqbrinehaas1970",
         "brine liquid density, Haas (1970)",
         {wtpct_in, p_in, tc_in},
         {{"rho", "kg/m\u00b3"}},
         false,
         true,
         [](const double* in, double* out, std::int32_t, std::int32_t* ierr) {
             ::dylqbrinehaas1970(&in[0], &out[0], &in[1], &in[2], ierr);
         }},
    };
    return all;
}

const Export* find_export(std::string_view name) {
    for (const Export& e : exports())
        if (name == e.name)
            return &e;
    return nullptr;
}

void call_export(const Export& e, const double* in, std::int32_t deriv, Cell* out,
                 std::int32_t& status) {
    double values[3];
    for (double& v : values)
        std::memcpy(&v, &unwritten_bits, sizeof v);
    status = status_success;
    e.call(in, values, deriv, &status);
    for (std::size_t i = 0; i < e.outputs.size(); ++i) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &values[i], sizeof bits);
        out[i] = Cell{values[i], bits != unwritten_bits && status == status_success};
    }
}

} // namespace hydrix::cli
