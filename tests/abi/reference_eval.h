/* One output of one procedure at one state, called through a table of
   function pointers: the evaluator behind the reference-table tests of the
   Linux library and of hydrix.dll under Wine. Plain C. */
#ifndef HYDRIX_TESTS_REFERENCE_EVAL_H
#define HYDRIX_TESTS_REFERENCE_EVAL_H

#include "api.h"

/* The named inputs a row can give; a procedure reads only its own. */
struct hydrix_ref_inputs {
    double tc;     /* degC */
    double p;      /* Pa */
    double tguess; /* degC */
    double wtpct;  /* weight percent NaCl */
    int32_t deriv; /* by value */
};

/* Calls `procedure` once with every output preset to HYDRIX_SENTINEL_BITS and
   the status preset to 0 (the liquid procedures only ever write a failure),
   then stores the output named `output` in *value and the status in *ierr (0
   for a procedure without one). Returns 0 when the procedure is unknown or
   not resolved, or when it has no output of that name. */
int hydrix_ref_call(const struct hydrix_api* api, const char* procedure, const char* output,
                    const struct hydrix_ref_inputs* in, double* value, int32_t* ierr);

#endif
