/* The interface beside the fifteen procedures, from plain C: the example of
   docs/c.md, run by the tests. */
#include <stdio.h>

#include "hydrix_ext.h"

int main(void) {
    /* One liquid state with every slope. */
    hydrix_properties s;
    int32_t status = hydrix_liquid_state(1e5, 20.0, 1, &s);
    printf("liquid: status %d, rho %.3f kg/m3, h %.1f J/kg, mu %.4e Pa s\n", (int)status, s.rho,
           s.h, s.mu);

    /* The liquid density of three states in one call; the last lies outside
       sub-region 1 and is refused. */
    const double p[3] = {1e5, 1e7, 1e5};
    const double tc[3] = {20.0, 200.0, 350.0};
    double rho[3];
    int32_t per_state[3];
    const double* inputs[2] = {p, tc};
    double* outputs[3] = {rho, NULL, NULL}; /* no slopes asked for: may be NULL */
    size_t refused = hydrix_procedure_array(HYDRIX_DYLQH2O, 3, 0, inputs, outputs, per_state);
    for (int i = 0; i < 3; ++i)
        printf("rho(%g Pa, %g degC) = %.3f, status %d: %s\n", p[i], tc[i], rho[i],
               (int)per_state[i], hydrix_status_meaning(per_state[i]));
    printf("%d refused; hydrix %s\n", (int)refused, hydrix_version());
    return 0;
}
