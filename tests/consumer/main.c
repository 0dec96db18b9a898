/* Saturation pressure and liquid density from C, and the library's version. */
#include <stdio.h>

#include "hydrix.h"
#include "hydrix_ext.h"

int main(void) {
    double tc = 100.0, psat, dpsatdt;
    saprh2o(&psat, &dpsatdt, 1, &tc);
    printf("psat(100 degC) = %.0f Pa, dpsat/dT = %.1f Pa/K\n", psat, dpsatdt);

    double p = 1e5, rho, drhodp, drhodt;
    int32_t ierr = 0; /* the liquid procedures only ever write a failure */
    tc = 20.0;
    dylqh2o(&rho, &drhodp, &drhodt, 1, &p, &tc, &ierr);
    if (ierr != 0) {
        printf("dylqh2o: status %d\n", (int)ierr);
        return 1;
    }
    printf("rho(1 bar, 20 degC) = %.3f kg/m3, drho/dT = %.4f kg/m3/K\n", rho, drhodt);
    printf("hydrix %s\n", hydrix_version());
    return 0;
}
