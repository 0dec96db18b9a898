// Array entry points over the whole-state routines: n states in one call,
// one status per element. No allocation and no state.
#ifndef HYDRIX_BATCH_H
#define HYDRIX_BATCH_H

#include "hydrix_ext.h"

#include <cstddef>
#include <cstdint>

namespace hydrix {

struct PhTry; // tables/tables.h

// Each element as liquid_state / steam_state would give it, bit for bit;
// status may be null. Returns the number of elements whose status is not 0.
// Blocks of eight and sixteen states with AVX-512 where the processor has
// it, else blocks of four to sixteen with AVX2 where it has that, else one
// by one.
std::size_t liquid_state_array(std::size_t n, const double* p, const double* tc, bool slopes,
                               hydrix_properties* out, std::int32_t* status) noexcept;
std::size_t steam_state_array(std::size_t n, const double* p, const double* tc, bool slopes,
                              hydrix_properties* out, std::int32_t* status) noexcept;

// The saturation line over n elements, each element as saturation_pressure
// and saturation_temperature give it, bit for bit, and NaN where they give
// nothing: dpsatdt only when `deriv` (and then written), tsat and dtsatdp
// NaN where the status is not 0. status may be null; the temperature
// returns the number of elements whose status is not 0.
void saturation_pressure_array(std::size_t n, const double* tc, bool deriv, double* psat,
                               double* dpsatdt) noexcept;
std::size_t saturation_temperature_array(std::size_t n, const double* p, const double* tguess,
                                         double* tsat, double* dtsatdp,
                                         std::int32_t* status) noexcept;

// The liquid density over n elements, each element as liquid_density gives
// it, bit for bit: status 2 and NaN in every output where it refuses the
// state; drhodp and drhodt NaN when not `deriv` (either may then be null).
// status may be null; returns the number of elements refused.
std::size_t liquid_density_array(std::size_t n, const double* p, const double* tc, bool deriv,
                                 double* rho, double* drhodp, double* drhodt,
                                 std::int32_t* status) noexcept;

// The state at (p, h) over n elements, each element as state_at_ph gives
// it, bit for bit and status for status; status may be null. Returns the
// number of elements whose status is not 0. The single-phase states away
// from the saturation line in vector lanes where the processor has AVX-512
// or AVX2, every other element by state_at_ph.
std::size_t state_at_ph_array(std::size_t n, const double* p, const double* h, bool slopes,
                              hydrix_ph_state* out, std::int32_t* status) noexcept;

// The two ways of computing them, each on its own (the tests hold both
// against the scalar calls): one state after another...
std::size_t liquid_state_array_scalar(std::size_t n, const double* p, const double* tc, bool slopes,
                                      hydrix_properties* out, std::int32_t* status) noexcept;
std::size_t steam_state_array_scalar(std::size_t n, const double* p, const double* tc, bool slopes,
                                     hydrix_properties* out, std::int32_t* status) noexcept;
void saturation_pressure_array_scalar(std::size_t n, const double* tc, bool deriv, double* psat,
                                      double* dpsatdt) noexcept;
std::size_t saturation_temperature_array_scalar(std::size_t n, const double* p,
                                                const double* tguess, double* tsat, double* dtsatdp,
                                                std::int32_t* status) noexcept;
std::size_t state_at_ph_array_scalar(std::size_t n, const double* p, const double* h, bool slopes,
                                     hydrix_ph_state* out, std::int32_t* status) noexcept;
std::size_t liquid_density_array_scalar(std::size_t n, const double* p, const double* tc,
                                        bool deriv, double* rho, double* drhodp, double* drhodt,
                                        std::int32_t* status) noexcept;

// ...and, in the x86-64 Linux builds, in blocks with AVX2; call these
// only where avx2_available() says so.
#if HYDRIX_BATCH_AVX2
bool avx2_available() noexcept;
std::size_t liquid_state_array_avx2(std::size_t n, const double* p, const double* tc, bool slopes,
                                    hydrix_properties* out, std::int32_t* status) noexcept;
std::size_t steam_state_array_avx2(std::size_t n, const double* p, const double* tc, bool slopes,
                                   hydrix_properties* out, std::int32_t* status) noexcept;
void saturation_pressure_array_avx2(std::size_t n, const double* tc, bool deriv, double* psat,
                                    double* dpsatdt) noexcept;
std::size_t saturation_temperature_array_avx2(std::size_t n, const double* p, const double* tguess,
                                              double* tsat, double* dtsatdp,
                                              std::int32_t* status) noexcept;
std::size_t state_at_ph_array_avx2(std::size_t n, const double* p, const double* h, bool slopes,
                                   hydrix_ph_state* out, std::int32_t* status) noexcept;
// The first try of state_at_ph (state_at_ph_try) of n states in the (p, h)
// array's lanes, for the tests.
void state_at_ph_try_avx2(std::size_t n, const double* p, const double* h, PhTry* out) noexcept;
std::size_t liquid_density_array_avx2(std::size_t n, const double* p, const double* tc, bool deriv,
                                      double* rho, double* drhodp, double* drhodt,
                                      std::int32_t* status) noexcept;

// ...and in blocks of eight and sixteen with AVX-512 (F, DQ and VL); call
// these only where avx512_available() says so. The dispatch takes them
// before the AVX2 blocks.
bool avx512_available() noexcept;
std::size_t liquid_state_array_avx512(std::size_t n, const double* p, const double* tc, bool slopes,
                                      hydrix_properties* out, std::int32_t* status) noexcept;
std::size_t steam_state_array_avx512(std::size_t n, const double* p, const double* tc, bool slopes,
                                     hydrix_properties* out, std::int32_t* status) noexcept;
void saturation_pressure_array_avx512(std::size_t n, const double* tc, bool deriv, double* psat,
                                      double* dpsatdt) noexcept;
std::size_t state_at_ph_array_avx512(std::size_t n, const double* p, const double* h, bool slopes,
                                     hydrix_ph_state* out, std::int32_t* status) noexcept;
void state_at_ph_try_avx512(std::size_t n, const double* p, const double* h, PhTry* out) noexcept;
std::size_t liquid_density_array_avx512(std::size_t n, const double* p, const double* tc,
                                        bool deriv, double* rho, double* drhodp, double* drhodt,
                                        std::int32_t* status) noexcept;
#endif

// --- The procedures of hydrix_procedure_array in vector lanes ---
//
// n elements of one procedure (n a multiple of four): x its input arrays and
// y its output arrays in the order of its argument list, status may be null.
// Each element as the procedure's own call gives it, bit for bit and status
// for status: the outputs it writes where it accepts the state, NaN in every
// output where it refuses it, and NaN in the slopes when not `deriv` (their
// arrays may then be null). Returns the count of refused elements.
using ProcedureBlocks = std::size_t (*)(std::size_t n, bool deriv, const double* const* x,
                                        double* const* y, std::int32_t* status) noexcept;

#if HYDRIX_BATCH_AVX2
// The lanes of a procedure (a selector of hydrix_procedure_array) with AVX2,
// or null for one that has none here; call it only where avx2_available()
// says so. With AVX-512 likewise, only where avx512_available() says so
// (the brine has AVX2's lanes alone).
ProcedureBlocks procedure_blocks_avx2(std::int32_t procedure) noexcept;
ProcedureBlocks procedure_blocks_avx512(std::int32_t procedure) noexcept;
#endif

} // namespace hydrix

#endif
