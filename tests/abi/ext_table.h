/* The interface of hydrix_ext.h as a table of function pointers, so that the
   same call table runs against the Linux library and against the 64-bit
   hydrix.dll loaded at run time (see ext_table.c). Plain C. */
#ifndef HYDRIX_TESTS_EXT_TABLE_H
#define HYDRIX_TESTS_EXT_TABLE_H

#include <stdio.h>

#include "hydrix_ext.h"

typedef int32_t (*hydrix_fn_state)(double, double, int32_t, hydrix_properties*);
typedef size_t (*hydrix_fn_state_array)(size_t, const double*, const double*, int32_t,
                                        hydrix_properties*, int32_t*);
typedef int32_t (*hydrix_fn_saturated)(double, int32_t, hydrix_saturated*);
typedef int32_t (*hydrix_fn_ph)(double, double, int32_t, hydrix_ph_state*);
typedef size_t (*hydrix_fn_range_array)(int32_t, size_t, const double*, const double*,
                                        const double*, hydrix_range_check*, int32_t*);
typedef size_t (*hydrix_fn_reason_array)(int32_t, size_t, const double*, const double*,
                                         const double*, int32_t*, int32_t*);

/* A null pointer marks a function the library does not export. */
struct hydrix_ext_api {
    hydrix_fn_state liquid_state;
    hydrix_fn_state steam_state;
    hydrix_fn_state_array liquid_state_array;
    hydrix_fn_state_array steam_state_array;
    hydrix_fn_saturated saturated_at_temperature;
    hydrix_fn_saturated saturated_at_pressure;
    hydrix_fn_ph state_at_ph;
    hydrix_fn_range_array check_range_array;
    hydrix_fn_reason_array range_reason_array;
};

/* Fills `api` through lookup(name), which returns the address or null. */
void hydrix_ext_resolve(struct hydrix_ext_api* api, void* (*lookup)(const char* name, void* ctx),
                        void* ctx);

/* Calls every function on a fixed table of states and prints one line per
   result: name, row, status and the bits of every field. */
void hydrix_print_ext_table(const struct hydrix_ext_api* api, FILE* out);

#endif
