/* The steam tables from plain C against hydrix_ext.h, linked to the Linux
   library: the saturated phases, the state at pressure and enthalpy, the
   array calls, and the statuses of refused states and bad arguments. The
   C example of docs/steam-tables.md is taken from here. */
#include <math.h>
#include <stdio.h>

#include "hydrix_ext.h"

static int failures = 0;

static void check(int ok, const char* what, double got) {
    if (!ok) {
        printf("FAIL %s: %.17g\n", what, got);
        ++failures;
    }
}

int main(void) {
    /* The saturated phases at 100 degC, with their slopes along the line. */
    hydrix_saturated s;
    int32_t status = hydrix_saturated_at_temperature(100.0, 1, &s);
    printf("100 degC: status %d, p %.2f Pa, h_l %.1f, h_v %.1f, h_lv %.1f J/kg, dh_lv/dT %.3f "
           "J/(kg K)\n",
           (int)status, s.p, s.h_l, s.h_v, s.h_lv, s.dh_lv_dt);
    check(status == 0, "status at 100 degC", status);
    /* h'' - h' from an mpmath evaluation of IFC-67 (src/tables/tables_reference.py) */
    check(fabs(s.h_lv - 2256944.0797361589) < 1e-6, "h_lv at 100 degC", s.h_lv);
    check(fabs(s.p - 101325.26197136249) < 1e-8, "psat at 100 degC", s.p);

    /* Without slopes every slope field is NaN. */
    hydrix_saturated plain;
    hydrix_saturated_at_temperature(100.0, 0, &plain);
    check(plain.h_lv == s.h_lv && isnan(plain.dh_lv_dt) && isnan(plain.dp_dt),
          "slopes = 0 at 100 degC", plain.dh_lv_dt);

    /* The same table by pressure. */
    hydrix_saturated at_p;
    status = hydrix_saturated_at_pressure(s.p, 1, &at_p);
    check(status == 0 && fabs(at_p.tc - 100.0) < 1e-12, "tsat(psat(100 degC))", at_p.tc);

    /* Above 350 degC the liquid equation does not reach the saturation line. */
    hydrix_saturated hot;
    status = hydrix_saturated_at_temperature(360.0, 1, &hot);
    printf("360 degC: status %d (%s), rho_l %g\n", (int)status, hydrix_status_meaning(status),
           hot.rho_l);
    check(status == HYDRIX_STATUS_OUTSIDE_VALIDITY && isnan(hot.rho_l) && isnan(hot.p),
          "status at 360 degC", status);

    /* The state at 1 bar and 1.5 MJ/kg: a two-phase mixture. */
    hydrix_ph_state w;
    status = hydrix_state_at_ph(1e5, 1.5e6, 1, &w);
    printf("1 bar, 1.5 MJ/kg: status %d, phase %d, x %.4f, tc %.3f degC, rho %.4f kg/m3\n",
           (int)status, (int)w.phase, w.x, w.tc, w.rho);
    check(status == 0 && w.phase == HYDRIX_PHASE_TWO_PHASE, "phase at 1 bar, 1.5 MJ/kg", w.phase);

    /* On the phase boundaries the quality is exactly 0 and 1. */
    hydrix_saturated bar;
    hydrix_saturated_at_pressure(1e5, 0, &bar);
    hydrix_ph_state bubble, dew;
    hydrix_state_at_ph(1e5, bar.h_l, 0, &bubble);
    hydrix_state_at_ph(1e5, bar.h_v, 0, &dew);
    check(bubble.x == 0.0 && bubble.tc == bar.tc, "x at h'", bubble.x);
    check(dew.x == 1.0 && dew.tc == bar.tc, "x at h''", dew.x);

    /* Three states in one call: liquid, steam, and one between 350 degC liquid
       and the steam region at 20 MPa, which is refused. */
    const double p[3] = {1e7, 1e6, 2e7};
    const double h[3] = {1e6, 3e6, 2e6};
    hydrix_ph_state out[3];
    int32_t per_state[3];
    size_t refused = hydrix_state_at_ph_array(3, p, h, 1, out, per_state);
    for (int i = 0; i < 3; ++i)
        printf("p %g Pa, h %g J/kg: status %d, phase %d, tc %.3f degC, dtc/dh %.4e K kg/J\n", p[i],
               h[i], (int)per_state[i], (int)out[i].phase, out[i].tc, out[i].dtc_dh);
    printf("%d refused\n", (int)refused);
    check(refused == 1 && per_state[0] == 0 && out[0].phase == HYDRIX_PHASE_LIQUID &&
              per_state[1] == 0 && out[1].phase == HYDRIX_PHASE_STEAM && per_state[2] == 2 &&
              out[2].phase == 0 && isnan(out[2].tc),
          "array of three (p, h) states", (double)refused);
    check(hydrix_state_at_ph_array(3, p, h, 0, out, NULL) == 1, "array without statuses", 0);

    const double tcs[3] = {0.0, 350.0, 400.0};
    hydrix_saturated table[3];
    refused = hydrix_saturated_at_temperature_array(3, tcs, 1, table, per_state);
    check(refused == 1 && per_state[0] == 0 && per_state[1] == 0 && per_state[2] == 2,
          "saturated array at 0, 350 and 400 degC", (double)refused);
    const double ps[2] = {611.0, 1e5};
    refused = hydrix_saturated_at_pressure_array(2, ps, 0, table, per_state);
    check(refused == 0 && fabs(table[1].tc - 99.6) < 0.1, "saturated array at 611 Pa, 1 bar",
          table[1].tc);

    /* A NaN input is refused; a NULL result is an invalid argument. */
    check(hydrix_state_at_ph(NAN, 1e6, 1, &w) == 2 && w.phase == 0 && isnan(w.rho), "NaN p", w.rho);
    check(hydrix_state_at_ph(1e5, 1e6, 1, NULL) == HYDRIX_STATUS_INVALID_ARGUMENT, "NULL out", 0);
    check(hydrix_saturated_at_temperature(100.0, 1, NULL) == HYDRIX_STATUS_INVALID_ARGUMENT,
          "NULL saturated out", 0);
    int32_t six[2] = {0, 0};
    check(hydrix_state_at_ph_array(2, NULL, h, 1, out, six) == 2 && six[0] == 6 && six[1] == 6,
          "NULL input array", 0);

    printf("%s\n", failures ? "FAILED" : "ok");
    return failures != 0;
}
