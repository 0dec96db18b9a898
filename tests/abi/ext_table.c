/* A call table of the interface beside the fifteen procedures (hydrix_ext.h),
   shared by the Linux and the 64-bit Windows test hosts like call_table.c:
   whole states, saturated phases and the (p, h) state, one at a time and over
   arrays, each result printed as the bits of every field. Plain C. */
#include "ext_table.h"

#include <inttypes.h>
#include <string.h>

/* Runs the whole-state, saturation, range and (p, h) functions over fixed inputs and writes their
   results as text with exact bits. The pointer table is filled by name first; the printing step
   then tests the pointers and leaves out a block when one it needs is null. Whole states go
   through the single calls and the array calls on the same grids, so the two can be held against
   each other. Where a function takes a slopes switch, it is called with slopes first and then
   without. Row numbers restart with each name. */
void hydrix_ext_resolve(struct hydrix_ext_api* api, void* (*lookup)(const char*, void*),
                        void* ctx) {
#define RESOLVE(field, name)                                                                       \
    do {                                                                                           \
        void* address = lookup(#name, ctx);                                                        \
        memcpy(&api->field, &address, sizeof address);                                             \
    } while (0)
    /* The field drops the hydrix_ prefix of the export, so both spellings are given. The memcpy
       from a void pointer hides a wrong pairing from the compiler. */
    RESOLVE(liquid_state, hydrix_liquid_state);
    RESOLVE(steam_state, hydrix_steam_state);
    RESOLVE(liquid_state_array, hydrix_liquid_state_array);
    RESOLVE(steam_state_array, hydrix_steam_state_array);
    RESOLVE(saturated_at_temperature, hydrix_saturated_at_temperature);
    RESOLVE(saturated_at_pressure, hydrix_saturated_at_pressure);
    RESOLVE(state_at_ph, hydrix_state_at_ph);
    RESOLVE(check_range_array, hydrix_check_range_array);
    RESOLVE(range_reason_array, hydrix_range_reason_array);
#undef RESOLVE
}

/* One line: name, row, status, then the bits of n doubles from `fields`. */
static void emit(FILE* f, const char* name, int row, int32_t status, const double* fields, int n) {
    /* The status comes third, ahead of the fields, so it keeps its column whatever n is. */
    fprintf(f, "%s %d %" PRId32, name, row, status);
    for (int i = 0; i < n; ++i) {
        uint64_t bits;
        memcpy(&bits, &fields[i], sizeof bits);
        fprintf(f, " %016" PRIx64, bits);
    }
    fputc('\n', f);
}

#define COUNT(a) ((int)(sizeof(a) / sizeof((a)[0])))
/* Counts fields only for a struct made of doubles alone; an integer member or padding would spoil
   the quotient. The member whose address goes with it must be the first, or emit would read past
   the end. */
#define FIELDS(s) ((int)(sizeof(s) / sizeof(double)))

/* States on both sides of each range: p in Pa, tc in degC, h in J/kg. */
static const double lq_p[] = {1e5, 1e6, 1e7, 5e7, 1e8};
/* Crossed with all of lq_p: 5 * 6 = 30 states. */
static const double lq_tc[] = {0.0, 25.0, 100.0, 200.0, 300.0, 350.0};
static const double vp_p[] = {1e3, 1e5, 1e6, 1e7, 2e7};
static const double vp_tc[] = {100.0, 200.0, 400.0, 600.0, 800.0};
static const double sat_tc[] = {0.01, 50.0, 100.0, 200.0, 300.0, 350.0, 360.0};
static const double sat_p[] = {611.2, 1e4, 1e5, 1e6, 1e7, 1.65e7, 2e7};
static const double ph_p[] = {1e5, 1e6, 1e7};
/* Crossed with ph_p: 3 * 5 = 15 states, or 30 rows with both slope settings. */
static const double ph_h[] = {1e5, 1e6, 2e6, 3e6, 3.5e6};
/* (p, tc, wtpct) on both sides of the bounds the range queries test. */
static const double rg_p[] = {1e5, 1e5, 2e7, 1e9, 1e5, 0.0};
/* The three rg_ arrays are read in parallel, not crossed: index 2 is 2e7 Pa, 340 degC and 40
   percent. They must keep equal lengths, since COUNT(rg_p) stands for all of them. */
static const double rg_tc[] = {20.0, 200.0, 340.0, 400.0, 1000.0, 100.0};
static const double rg_w[] = {0.0, 10.0, 40.0, 150.0, -5.0, 10.0};

/* The whole-state arrays over a p x tc grid, element by element. */
static void state_array(const struct hydrix_ext_api* api, FILE* f, const char* name,
                        hydrix_fn_state_array fn, const double* ps, int np, const double* tcs,
                        int nt) {
    /* Capacity of the four buffers. The grids in use need 30 and 25 elements; the inner loop stops
       at 64, so a larger grid would be cut short here while the single calls still ran all of it. */
    enum { max = 64 };
    double p[max], tc[max];
    hydrix_properties out[max];
    int32_t status[max];
    int n = 0;
    (void)api;
    /* Flattens the grid with temperature running fastest: element i * nt + k holds ps[i] and
       tcs[k], the same order as the single-call loops. */
    for (int i = 0; i < np; ++i) {
        for (int k = 0; k < nt && n < max; ++k, ++n) {
            p[n] = ps[i];
            tc[n] = tcs[k];
        }
    }
    /* The pass without slopes continues the numbering of the first: with n = 30, element 8 is row
       8 and then row 38. The single calls alternate the two settings instead, so the same state
       has rows 16 and 17 there. */
    for (int slopes = 1; slopes >= 0; --slopes) {
        const size_t refused = fn((size_t)n, p, tc, slopes, out, status);
        for (int i = 0; i < n; ++i)
            emit(f, name, (1 - slopes) * n + i, status[i], &out[i].rho, FIELDS(out[i]));
        fprintf(f, "%s refused %d\n", name, (int)refused);
    }
}

void hydrix_print_ext_table(const struct hydrix_ext_api* api, FILE* f) {
    int row;
    /* Both functions must be present; with one missing, neither is printed. */
    if (api->liquid_state && api->steam_state) {
        hydrix_properties s;
        row = 0;
        /* The state call sits in emit's argument list. It finishes before emit starts, and &s.rho
           is only an address, so the order in which the arguments are evaluated does not matter. */
        for (int i = 0; i < COUNT(lq_p); ++i)
            for (int k = 0; k < COUNT(lq_tc); ++k)
                for (int slopes = 1; slopes >= 0; --slopes, ++row)
                    emit(f, "liquid_state", row, api->liquid_state(lq_p[i], lq_tc[k], slopes, &s),
                         &s.rho, FIELDS(s));
        row = 0;
        for (int i = 0; i < COUNT(vp_p); ++i)
            for (int k = 0; k < COUNT(vp_tc); ++k)
                for (int slopes = 1; slopes >= 0; --slopes, ++row)
                    emit(f, "steam_state", row, api->steam_state(vp_p[i], vp_tc[k], slopes, &s),
                         &s.rho, FIELDS(s));
    }
    if (api->liquid_state_array && api->steam_state_array) {
        state_array(api, f, "liquid_state_array", api->liquid_state_array, lq_p, COUNT(lq_p), lq_tc,
                    COUNT(lq_tc));
        state_array(api, f, "steam_state_array", api->steam_state_array, vp_p, COUNT(vp_p), vp_tc,
                    COUNT(vp_tc));
    }
    if (api->saturated_at_temperature && api->saturated_at_pressure) {
        hydrix_saturated s;
        row = 0;
        /* Seven temperatures with two settings give rows 0 to 13; the pressures below give as many
           under their own name. */
        for (int i = 0; i < COUNT(sat_tc); ++i)
            for (int slopes = 1; slopes >= 0; --slopes, ++row)
                emit(f, "saturated_at_temperature", row,
                     api->saturated_at_temperature(sat_tc[i], slopes, &s), &s.tc, FIELDS(s));
        row = 0;
        for (int i = 0; i < COUNT(sat_p); ++i)
            for (int slopes = 1; slopes >= 0; --slopes, ++row)
                emit(f, "saturated_at_pressure", row,
                     api->saturated_at_pressure(sat_p[i], slopes, &s), &s.tc, FIELDS(s));
    }
    if (api->check_range_array) {
        hydrix_range_check out[COUNT(rg_p)];
        int32_t status[COUNT(rg_p)];
        row = 0;
        for (int32_t range = 0; range <= 7; ++range) {
            /* One call takes all six states for a range, so state i lands on row 6 * range + i:
               state 3 of range 2 is row 15. */
            const size_t refused =
                api->check_range_array(range, COUNT(rg_p), rg_p, rg_tc, rg_w, out, status);
            for (int i = 0; i < COUNT(rg_p); ++i, ++row) {
                /* Each row gives two lines: the readable verdict here, then the status and the
                   bits of the bound. */
                fprintf(f, "check_range_array %d inside %" PRId32 " reason %" PRId32 " %s\n", row,
                        out[i].inside, out[i].reason, out[i].text);
                emit(f, "check_range_array", row, status[i], &out[i].bound, 1);
            }
            fprintf(f, "check_range_array refused %d\n", (int)refused);
        }
    }
    if (api->range_reason_array) {
        int32_t reason[COUNT(rg_p)], status[COUNT(rg_p)];
        row = 0;
        for (int32_t range = 0; range <= 7; ++range) {
            /* Same ranges, states and numbering as check_range_array, so row 15 here is the same
               query as row 15 there. */
            const size_t refused =
                api->range_reason_array(range, COUNT(rg_p), rg_p, rg_tc, rg_w, reason, status);
            for (int i = 0; i < COUNT(rg_p); ++i, ++row) {
                fprintf(f, "range_reason_array %d reason %" PRId32 " status %" PRId32 "\n", row,
                        reason[i], status[i]);
            }
            fprintf(f, "range_reason_array refused %d\n", (int)refused);
        }
    }
    if (api->state_at_ph) {
        hydrix_ph_state s;
        row = 0;
        for (int i = 0; i < COUNT(ph_p); ++i)
            for (int k = 0; k < COUNT(ph_h); ++k)
                for (int slopes = 1; slopes >= 0; --slopes, ++row) {
                    /* Called ahead of the output because the phase is printed before emit runs;
                       inside emit's arguments, as in the other blocks, the phase line would show
                       the state before. */
                    const int32_t status = api->state_at_ph(ph_p[i], ph_h[k], slopes, &s);
                    fprintf(f, "state_at_ph phase %" PRId32 "\n", s.phase);
                    /* The integer phase rules out FIELDS for this struct, so the count is written
                       out: x and the eight doubles that must follow it. */
                    emit(f, "state_at_ph", row, status, &s.x, 9);
                }
    }
}
