/* The call table shared by the Linux and the Windows test hosts. */
#include "api.h"

#include <inttypes.h>
#include <string.h>

/* Fills the pointer table through a lookup supplied by the host, then runs the resolved procedures
   over fixed states and prints the raw bits of what they return. Resolving has to come first,
   since the printing step tests each pointer and skips a procedure whose entry is null. A call
   goes through the same steps whatever the procedure: the outputs get the sentinel, the procedure
   receives pointers into constant tables, and one line is written. Output order and row numbers
   depend only on those tables and on which entries are set, so the listings of two libraries can
   be compared line by line. */
void hydrix_api_resolve(struct hydrix_api* api, void* (*lookup)(const char*, void*), void* ctx) {
    /* Function and object pointers share one representation on every target
       we build for; memcpy keeps the conversion free of pedantic warnings. */
#define RESOLVE(name)                                                                              \
    do {                                                                                           \
        void* address = lookup(#name, ctx);                                                        \
        memcpy(&api->name, &address, sizeof address);                                              \
    } while (0)
    /* The field name is also the name handed to lookup, so a new procedure needs a field spelled
       exactly like its plain export. The lookup may map it further, as the 32-bit DLL host does
       when it turns saprh2o into _saprh2o@16. */
    RESOLVE(saprh2o);
    RESOLVE(sateh2o);
    RESOLVE(surftenh2o);
    RESOLVE(dylqh2o);
    RESOLVE(complqh2o);
    RESOLVE(enlqh2o);
    RESOLVE(vdilqh2o);
    RESOLVE(vkilqh2o);
    RESOLVE(dyvph2o);
    RESOLVE(compvph2o);
    RESOLVE(envph2o);
    RESOLVE(vdivph2o);
    RESOLVE(vkivph2o);
    RESOLVE(saprbrinehaas1976);
    RESOLVE(dylqbrinehaas1970);
#undef RESOLVE
}

/* Copies the bits instead of assigning a double: loading a signalling NaN through the x87 unit
   sets its quiet bit and would turn 7FF4DEAD0000BEEF into 7FFCDEAD0000BEEF. */
static void preset(double* out, int n) {
    const uint64_t bits = HYDRIX_SENTINEL_BITS;
    for (int i = 0; i < n; ++i) {
        memcpy(&out[i], &bits, sizeof bits);
    }
}

/* Hex bits keep a last-digit difference, the sign of a zero and a NaN payload, which rounded
   decimals would lose. n must not exceed the count given to preset, or the line would show
   leftovers of an earlier call. */
static void emit(FILE* f, const char* name, int row, const double* out, int n, int32_t ierr) {
    fprintf(f, "%s %d", name, row);
    for (int i = 0; i < n; ++i) {
        uint64_t bits;
        memcpy(&bits, &out[i], sizeof bits);
        fprintf(f, " %016" PRIx64, bits);
    }
    fprintf(f, " %" PRId32 "\n", ierr);
}

/* Temperatures (degC) along the saturation line and beyond it. */
static const double sat_tc[] = {0.01, 20.0, 100.0, 200.0, 300.0, 350.0, 374.0, 374.15, 400.0};
/* Pressures (Pa) and start values (degC) for the saturation temperature. */
static const double sat_p[] = {5e4, 101325.0, 1e6, 1e7, 22120000.0, 1e8, 4e4};
static const double sat_tguess[] = {0.0, 100.0, 1.0};
/* Compressed-liquid states (p in Pa, tc in degC), the last ones rejected. */
static const double lq_state[][2] = {{1e5, 20.0},  {1e5, 0.0},   {1e6, 100.0},
                                     {2e7, 300.0}, {1e8, 150.0}, {5e7, 340.0},
                                     {1e5, 300.0}, {1e5, 350.0}, {25e6, 500.0}};
/* Superheated-steam states. */
static const double vp_state[][2] = {{1e5, 200.0},  {1e5, 100.0}, {1e7, 400.0}, {2e7, 380.0},
                                     {15e6, 350.0}, {1e3, 800.0}, {3e7, 700.0}};
/* Brine states (weight percent, p in Pa, tc in degC). */
static const double br_state[][3] = {{10.0, 2e7, 300.0}, {0.0, 1e6, 100.0},  {20.0, 1e6, 150.0},
                                     {25.0, 1e7, 300.0}, {29.9, 5e6, 200.0}, {5.0, 2e5, 75.0},
                                     {15.0, 2e7, 325.0}, {40.0, 1e6, 50.0},  {35.0, 1e6, 100.0}};

/* Works on true arrays only; on a pointer it would divide the size of the pointer itself. The cast
   avoids mixing signedness with the int loop counters. */
#define COUNT(a) ((int)(sizeof(a) / sizeof((a)[0])))

void hydrix_print_table(const struct hydrix_api* api, FILE* f) {
    /* Room for the largest result, a value and two slopes; calls with fewer outputs use the
       leading elements. */
    double o[3];
    int32_t ierr;
    int row = 0;
    /* The flag is tried as 1, then as 0, so state i takes rows 2i and 2i + 1: 100 degC, at index 2
       of sat_tc, gives saprh2o rows 4 and 5. */
    const int32_t flags[] = {1, 0};

    if (api->saprh2o) {
        row = 0;
        for (int i = 0; i < COUNT(sat_tc); ++i) {
            for (int k = 0; k < 2; ++k) {
                preset(o, 2);
                api->saprh2o(&o[0], &o[1], flags[k], &sat_tc[i]);
                /* The procedure has no status argument, so the last column is a constant 0 and
                   says nothing about the call. */
                emit(f, "saprh2o", row++, o, 2, 0);
            }
        }
    }
    if (api->sateh2o) {
        row = 0;
        for (int i = 0; i < COUNT(sat_p); ++i) {
            /* Each pressure is run from each start value, which makes the row 3i + k: 1e6 Pa
               started at 100 degC is 3 * 2 + 1 = row 7. */
            for (int k = 0; k < COUNT(sat_tguess); ++k) {
                preset(o, 2);
                ierr = HYDRIX_SENTINEL_IERR;
                api->sateh2o(&o[0], &o[1], &sat_p[i], &sat_tguess[k], &ierr);
                emit(f, "sateh2o", row++, o, 2, ierr);
            }
        }
    }
    if (api->surftenh2o) {
        row = 0;
        for (int i = 0; i < COUNT(sat_tc); ++i) {
            preset(o, 1);
            api->surftenh2o(&o[0], &sat_tc[i]);
            emit(f, "surftenh2o", row++, o, 1, 0);
        }
    }

    /* Liquid and steam: value-and-slope procedures with both flags, then the
       composites. */
    const struct {
        const char* name;
        hydrix_fn_dy fn;
    } lq_dy[] = {{"dylqh2o", api->dylqh2o}, {"enlqh2o", api->enlqh2o}};
    for (int e = 0; e < COUNT(lq_dy); ++e) {
        if (!lq_dy[e].fn)
            continue;
        /* Numbering restarts for each procedure, so a line is identified by name and row together. */
        row = 0;
        for (int i = 0; i < COUNT(lq_state); ++i) {
            for (int k = 0; k < 2; ++k) {
                preset(o, 3);
                ierr = HYDRIX_SENTINEL_IERR;
                lq_dy[e].fn(&o[0], &o[1], &o[2], flags[k], &lq_state[i][0], &lq_state[i][1], &ierr);
                emit(f, lq_dy[e].name, row++, o, 3, ierr);
            }
        }
    }
    const struct {
        const char* name;
        hydrix_fn_dyv fn;
        const double (*states)[2];
        /* states is a pointer, so COUNT cannot measure it and each entry carries its own length.
           vdilqh2o stands in this table although it takes liquid states, because its signature has
           no status. */
        int count;
    } dyv[] = {{"vdilqh2o", api->vdilqh2o, lq_state, COUNT(lq_state)},
               {"dyvph2o", api->dyvph2o, vp_state, COUNT(vp_state)},
               {"envph2o", api->envph2o, vp_state, COUNT(vp_state)},
               {"vdivph2o", api->vdivph2o, vp_state, COUNT(vp_state)}};
    for (int e = 0; e < COUNT(dyv); ++e) {
        if (!dyv[e].fn)
            continue;
        row = 0;
        for (int i = 0; i < dyv[e].count; ++i) {
            for (int k = 0; k < 2; ++k) {
                preset(o, 3);
                dyv[e].fn(&o[0], &o[1], &o[2], flags[k], &dyv[e].states[i][0],
                          &dyv[e].states[i][1]);
                emit(f, dyv[e].name, row++, o, 3, 0);
            }
        }
    }
    const struct {
        const char* name;
        hydrix_fn_pt_ierr fn;
    } lq_pt[] = {{"complqh2o", api->complqh2o}, {"vkilqh2o", api->vkilqh2o}};
    for (int e = 0; e < COUNT(lq_pt); ++e) {
        if (!lq_pt[e].fn)
            continue;
        for (int i = 0; i < COUNT(lq_state); ++i) {
            preset(o, 1);
            /* Starts from 0 and not from the sentinel, so a status the procedure leaves untouched
               prints as 0. */
            ierr = 0;
            lq_pt[e].fn(&o[0], &lq_state[i][0], &lq_state[i][1], &ierr);
            /* One call per state and no flag, so the state index serves as the row. */
            emit(f, lq_pt[e].name, i, o, 1, ierr);
        }
    }
    const struct {
        const char* name;
        hydrix_fn_pt fn;
    } vp_pt[] = {{"compvph2o", api->compvph2o}, {"vkivph2o", api->vkivph2o}};
    for (int e = 0; e < COUNT(vp_pt); ++e) {
        if (!vp_pt[e].fn)
            continue;
        for (int i = 0; i < COUNT(vp_state); ++i) {
            preset(o, 1);
            vp_pt[e].fn(&o[0], &vp_state[i][0], &vp_state[i][1]);
            emit(f, vp_pt[e].name, i, o, 1, 0);
        }
    }

    if (api->saprbrinehaas1976) {
        for (int i = 0; i < COUNT(br_state); ++i) {
            preset(o, 1);
            /* Only weight percent and temperature are passed; the pressure in column 1 is for the
               density call below. The output is the second argument here, not the first. */
            api->saprbrinehaas1976(&br_state[i][0], &o[0], &br_state[i][2]);
            emit(f, "saprbrinehaas1976", i, o, 1, 0);
        }
    }
    if (api->dylqbrinehaas1970) {
        for (int i = 0; i < COUNT(br_state); ++i) {
            preset(o, 1);
            ierr = HYDRIX_SENTINEL_IERR;
            api->dylqbrinehaas1970(&br_state[i][0], &o[0], &br_state[i][1], &br_state[i][2], &ierr);
            emit(f, "dylqbrinehaas1970", i, o, 1, ierr);
        }
    }
}
