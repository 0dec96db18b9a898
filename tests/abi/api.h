/* The library's procedures as a table of function pointers, so that the same
   call table runs against the Linux library and against hydrix.dll loaded at
   run time. Plain C. The argument types are checked against the table of the
   procedures (src/boundary/procedure_fronts.py). */
#ifndef HYDRIX_TESTS_API_H
#define HYDRIX_TESTS_API_H

#include <stdio.h>

#include "hydrix.h"

typedef void(HYDRIX_CALL* hydrix_fn_saprh2o)(double*, double*, int32_t, const double*);
typedef void(HYDRIX_CALL* hydrix_fn_sateh2o)(double*, double*, const double*, const double*,
                                             int32_t*);
typedef void(HYDRIX_CALL* hydrix_fn_surftenh2o)(double*, const double*);
typedef void(HYDRIX_CALL* hydrix_fn_dy)(double*, double*, double*, int32_t, const double*,
                                        const double*, int32_t*);
typedef void(HYDRIX_CALL* hydrix_fn_dyv)(double*, double*, double*, int32_t, const double*,
                                         const double*);
typedef void(HYDRIX_CALL* hydrix_fn_pt_ierr)(double*, const double*, const double*, int32_t*);
typedef void(HYDRIX_CALL* hydrix_fn_pt)(double*, const double*, const double*);
typedef void(HYDRIX_CALL* hydrix_fn_saprbrine)(const double*, double*, const double*);
typedef void(HYDRIX_CALL* hydrix_fn_dybrine)(const double*, double*, const double*, const double*,
                                             int32_t*);

/* A null pointer marks a procedure the library does not (yet) export. */
struct hydrix_api {
    hydrix_fn_saprh2o saprh2o;
    hydrix_fn_sateh2o sateh2o;
    hydrix_fn_surftenh2o surftenh2o;
    hydrix_fn_dy dylqh2o;
    hydrix_fn_pt_ierr complqh2o;
    hydrix_fn_dy enlqh2o;
    hydrix_fn_dyv vdilqh2o;
    hydrix_fn_pt_ierr vkilqh2o;
    hydrix_fn_dyv dyvph2o;
    hydrix_fn_pt compvph2o;
    hydrix_fn_dyv envph2o;
    hydrix_fn_dyv vdivph2o;
    hydrix_fn_pt vkivph2o;
    hydrix_fn_saprbrine saprbrinehaas1976;
    hydrix_fn_dybrine dylqbrinehaas1970;
};

/* Fills `api` through lookup(name), which returns the address or null. */
void hydrix_api_resolve(struct hydrix_api* api, void* (*lookup)(const char* name, void* ctx),
                        void* ctx);

/* Calls every procedure on a fixed table of states and prints one line per
   call: name, row, the bits of every output (preset to a sentinel, so an
   unwritten output shows as that sentinel) and the status. */
void hydrix_print_table(const struct hydrix_api* api, FILE* out);

/* Bit pattern stored in every output before a call: a signalling NaN that no
   computation produces. */
#define HYDRIX_SENTINEL_BITS 0x7FF4DEAD0000BEEFull
#define HYDRIX_SENTINEL_IERR 9

#endif
