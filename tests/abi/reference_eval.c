/* The reference-table evaluator (see reference_eval.h). */
#include "reference_eval.h"

#include <string.h>

/* Index of `output` among the output names of a procedure, -1 if absent. */
static int output_index(const char* const* names, int n, const char* output) {
    for (int i = 0; i < n; ++i) {
        if (strcmp(names[i], output) == 0) {
            return i;
        }
    }
    return -1;
}

int hydrix_ref_call(const struct hydrix_api* api, const char* procedure, const char* output,
                    const struct hydrix_ref_inputs* in, double* value, int32_t* ierr) {
    /* A name's position in these lists is the index of the slot in o that its branch passes for
       it, so each list must keep the argument order of its procedures. "drhodt" is entry 2 of rho
       and is therefore read from o[2]. */
    static const char* const sat_p[] = {"psat", "dpsatdt"};
    static const char* const sat_t[] = {"tsat", "dtsatdp"};
    static const char* const sigma[] = {"sigma"};
    static const char* const rho[] = {"rho", "drhodp", "drhodt"};
    static const char* const h[] = {"h", "dhdp", "dhdt"};
    static const char* const mu[] = {"mu", "dmudp", "dmudt"};
    static const char* const kappa[] = {"kappa"};
    static const char* const nu[] = {"nu"};
    static const char* const psat[] = {"psat"};

    double o[3];
    /* The pattern is copied as bytes because assigning the integer to a double would convert its
       value. A slot the procedure leaves unwritten then reaches the caller with exactly these
       bits. */
    const uint64_t bits = HYDRIX_SENTINEL_BITS;
    for (int i = 0; i < 3; ++i) {
        memcpy(&o[i], &bits, sizeof bits);
    }
    int32_t status = 0;
    /* Stays -1 when no branch runs, the same value output_index gives for a name it does not find,
       so one test at the end covers both cases. */
    int k = -1;
    const char* n = procedure;

    /* Testing the pointer along with the name lets an unresolved procedure fall through the whole
       chain instead of being called through null. */
    if (strcmp(n, "saprh2o") == 0 && api->saprh2o) {
        k = output_index(sat_p, 2, output);
        api->saprh2o(&o[0], &o[1], in->deriv, &in->tc);
    } else if (strcmp(n, "sateh2o") == 0 && api->sateh2o) {
        k = output_index(sat_t, 2, output);
        api->sateh2o(&o[0], &o[1], &in->p, &in->tguess, &status);
    } else if (strcmp(n, "surftenh2o") == 0 && api->surftenh2o) {
        k = output_index(sigma, 1, output);
        api->surftenh2o(&o[0], &in->tc);
    } else if (strcmp(n, "dylqh2o") == 0 && api->dylqh2o) {
        k = output_index(rho, 3, output);
        api->dylqh2o(&o[0], &o[1], &o[2], in->deriv, &in->p, &in->tc, &status);
    } else if (strcmp(n, "complqh2o") == 0 && api->complqh2o) {
        k = output_index(kappa, 1, output);
        api->complqh2o(&o[0], &in->p, &in->tc, &status);
    } else if (strcmp(n, "enlqh2o") == 0 && api->enlqh2o) {
        k = output_index(h, 3, output);
        api->enlqh2o(&o[0], &o[1], &o[2], in->deriv, &in->p, &in->tc, &status);
    } else if (strcmp(n, "vdilqh2o") == 0 && api->vdilqh2o) {
        k = output_index(mu, 3, output);
        /* Unlike the density and enthalpy calls for the liquid, this one takes no status argument,
           so *ierr is the preset 0. */
        api->vdilqh2o(&o[0], &o[1], &o[2], in->deriv, &in->p, &in->tc);
    } else if (strcmp(n, "vkilqh2o") == 0 && api->vkilqh2o) {
        k = output_index(nu, 1, output);
        api->vkilqh2o(&o[0], &in->p, &in->tc, &status);
    } else if (strcmp(n, "dyvph2o") == 0 && api->dyvph2o) {
        k = output_index(rho, 3, output);
        api->dyvph2o(&o[0], &o[1], &o[2], in->deriv, &in->p, &in->tc);
    } else if (strcmp(n, "compvph2o") == 0 && api->compvph2o) {
        k = output_index(kappa, 1, output);
        api->compvph2o(&o[0], &in->p, &in->tc);
    } else if (strcmp(n, "envph2o") == 0 && api->envph2o) {
        k = output_index(h, 3, output);
        api->envph2o(&o[0], &o[1], &o[2], in->deriv, &in->p, &in->tc);
    } else if (strcmp(n, "vdivph2o") == 0 && api->vdivph2o) {
        k = output_index(mu, 3, output);
        api->vdivph2o(&o[0], &o[1], &o[2], in->deriv, &in->p, &in->tc);
    } else if (strcmp(n, "vkivph2o") == 0 && api->vkivph2o) {
        k = output_index(nu, 1, output);
        api->vkivph2o(&o[0], &in->p, &in->tc);
    } else if (strcmp(n, "saprbrinehaas1976") == 0 && api->saprbrinehaas1976) {
        k = output_index(psat, 1, output);
        /* The brine calls take the salinity first, ahead of the output slot. */
        api->saprbrinehaas1976(&in->wtpct, &o[0], &in->tc);
    } else if (strcmp(n, "dylqbrinehaas1970") == 0 && api->dylqbrinehaas1970) {
        /* The count of 1 hides the slopes in the shared list: "rho" gives 0, while "drhodp" gives
           -1 because this procedure fills only o[0]. */
        k = output_index(rho, 1, output);
        api->dylqbrinehaas1970(&in->wtpct, &o[0], &in->p, &in->tc, &status);
    }
    /* An unknown output name is noticed only here, after the procedure has already run. *value and
       *ierr are left untouched on this path. */
    if (k < 0) {
        return 0;
    }
    *value = o[k];
    *ierr = status;
    return 1;
}
