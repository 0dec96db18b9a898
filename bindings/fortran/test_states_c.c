/* The C side of test_states.f90: the layout of each result struct of
 * hydrix_ext.h as the C compiler makes it (its size, and the offset and size
 * of each field by name), and each call of hydrix_ext.h made from C with its
 * inputs taken from an array, for the Fortran test to compare with its own
 * calls. */
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "hydrix_ext.h"

struct field {
    const char* type;
    const char* name;
    size_t offset;
    size_t size;
    size_t type_size;
};

#define FIELD(t, f)                                                                                \
    { #t, #f, offsetof(t, f), sizeof(((t*)0)->f), sizeof(t) }

static const struct field fields[] = {
    FIELD(hydrix_properties, rho),
    FIELD(hydrix_properties, drho_dp),
    FIELD(hydrix_properties, drho_dt),
    FIELD(hydrix_properties, h),
    FIELD(hydrix_properties, dh_dp),
    FIELD(hydrix_properties, dh_dt),
    FIELD(hydrix_properties, mu),
    FIELD(hydrix_properties, dmu_dp),
    FIELD(hydrix_properties, dmu_dt),
    FIELD(hydrix_properties, nu),
    FIELD(hydrix_properties, kappa),
    FIELD(hydrix_thermo, s),
    FIELD(hydrix_thermo, ds_dp),
    FIELD(hydrix_thermo, ds_dt),
    FIELD(hydrix_thermo, cp),
    FIELD(hydrix_thermo, cv),
    FIELD(hydrix_thermo, w),
    FIELD(hydrix_thermo, alpha),
    FIELD(hydrix_thermo, kappa_t),
    FIELD(hydrix_pt_state, phase),
    FIELD(hydrix_pt_state, reason),
    FIELD(hydrix_pt_state, props),
    FIELD(hydrix_pt_state, thermo),
    FIELD(hydrix_saturated, tc),
    FIELD(hydrix_saturated, p),
    FIELD(hydrix_saturated, dp_dt),
    FIELD(hydrix_saturated, rho_l),
    FIELD(hydrix_saturated, drho_l_dt),
    FIELD(hydrix_saturated, rho_v),
    FIELD(hydrix_saturated, drho_v_dt),
    FIELD(hydrix_saturated, h_l),
    FIELD(hydrix_saturated, dh_l_dt),
    FIELD(hydrix_saturated, h_v),
    FIELD(hydrix_saturated, dh_v_dt),
    FIELD(hydrix_saturated, h_lv),
    FIELD(hydrix_saturated, dh_lv_dt),
    FIELD(hydrix_saturated, mu_l),
    FIELD(hydrix_saturated, dmu_l_dt),
    FIELD(hydrix_saturated, mu_v),
    FIELD(hydrix_saturated, dmu_v_dt),
    FIELD(hydrix_saturated, sigma),
    FIELD(hydrix_saturated, dsigma_dt),
    FIELD(hydrix_ph_state, phase),
    FIELD(hydrix_ph_state, x),
    FIELD(hydrix_ph_state, dx_dp),
    FIELD(hydrix_ph_state, dx_dh),
    FIELD(hydrix_ph_state, tc),
    FIELD(hydrix_ph_state, dtc_dp),
    FIELD(hydrix_ph_state, dtc_dh),
    FIELD(hydrix_ph_state, rho),
    FIELD(hydrix_ph_state, drho_dp),
    FIELD(hydrix_ph_state, drho_dh),
    FIELD(hydrix_saturated_entropy, tc),
    FIELD(hydrix_saturated_entropy, p),
    FIELD(hydrix_saturated_entropy, s_l),
    FIELD(hydrix_saturated_entropy, ds_l_dt),
    FIELD(hydrix_saturated_entropy, s_v),
    FIELD(hydrix_saturated_entropy, ds_v_dt),
    FIELD(hydrix_saturated_entropy, s_lv),
    FIELD(hydrix_saturated_entropy, ds_lv_dt),
    FIELD(hydrix_ps_state, phase),
    FIELD(hydrix_ps_state, x),
    FIELD(hydrix_ps_state, dx_dp),
    FIELD(hydrix_ps_state, dx_ds),
    FIELD(hydrix_ps_state, tc),
    FIELD(hydrix_ps_state, dtc_dp),
    FIELD(hydrix_ps_state, dtc_ds),
    FIELD(hydrix_ps_state, h),
    FIELD(hydrix_ps_state, dh_dp),
    FIELD(hydrix_ps_state, dh_ds),
    FIELD(hydrix_ps_state, rho),
    FIELD(hydrix_ps_state, drho_dp),
    FIELD(hydrix_ps_state, drho_ds),
    FIELD(hydrix_range_check, inside),
    FIELD(hydrix_range_check, reason),
    FIELD(hydrix_range_check, bound),
    FIELD(hydrix_range_check, text),
};

enum { n_fields = sizeof fields / sizeof fields[0] };

/* The size of struct `type`, 0 for a name that is none of them. */
int64_t c_struct_size(const char* type) {
    for (size_t i = 0; i < n_fields; ++i) {
        if (strcmp(fields[i].type, type) == 0) {
            return (int64_t)fields[i].type_size;
        }
    }
    return 0;
}

/* How many fields struct `type` has (nested structs counted as one). */
int32_t c_field_count(const char* type) {
    int32_t count = 0;
    for (size_t i = 0; i < n_fields; ++i) {
        count += strcmp(fields[i].type, type) == 0;
    }
    return count;
}

/* The offset of field `name` in struct `type`, -1 if it has no such field. */
int64_t c_field_offset(const char* type, const char* name) {
    for (size_t i = 0; i < n_fields; ++i) {
        if (strcmp(fields[i].type, type) == 0 && strcmp(fields[i].name, name) == 0) {
            return (int64_t)fields[i].offset;
        }
    }
    return -1;
}

/* The size of field `name` of struct `type`, -1 if it has no such field. */
int64_t c_field_size(const char* type, const char* name) {
    for (size_t i = 0; i < n_fields; ++i) {
        if (strcmp(fields[i].type, type) == 0 && strcmp(fields[i].name, name) == 0) {
            return (int64_t)fields[i].size;
        }
    }
    return -1;
}

/* How far `field` lies from `base`, in bytes: the Fortran side's offsets. */
int64_t c_address_offset(const void* base, const void* field) {
    return (int64_t)((const char*)field - (const char*)base);
}

/* The call named `name` (hydrix_ext.h's name without hydrix_) on the inputs
   in[0], in[1], ... in the order of its C arguments, its result in `out`
   (the struct of the call; two doubles for the saturation temperature);
   check_range takes its range from in[0]. -1 for an unknown name. */
int32_t c_call(const char* name, const double* in, int32_t slopes, void* out) {
#define CALL2(f, type)                                                                             \
    if (strcmp(name, #f) == 0) {                                                                   \
        return hydrix_##f(in[0], in[1], slopes, (type*)out);                                       \
    }
#define CALL1(f, type)                                                                             \
    if (strcmp(name, #f) == 0) {                                                                   \
        return hydrix_##f(in[0], slopes, (type*)out);                                              \
    }
    CALL2(liquid_state, hydrix_properties)
    CALL2(steam_state, hydrix_properties)
    CALL2(state_at_pt, hydrix_pt_state)
    CALL2(liquid_thermo, hydrix_pt_state)
    CALL2(steam_thermo, hydrix_pt_state)
    CALL1(saturated_at_temperature, hydrix_saturated)
    CALL1(saturated_at_pressure, hydrix_saturated)
    CALL2(state_at_ph, hydrix_ph_state)
    CALL1(saturated_entropy_at_temperature, hydrix_saturated_entropy)
    CALL1(saturated_entropy_at_pressure, hydrix_saturated_entropy)
    CALL2(state_at_ps, hydrix_ps_state)
#undef CALL1
#undef CALL2
    if (strcmp(name, "saturation_temperature") == 0) {
        double* tc = (double*)out;
        return hydrix_saturation_temperature(in[0], &tc[0], &tc[1]);
    }
    if (strcmp(name, "check_range") == 0) {
        return hydrix_check_range((int32_t)in[0], in[1], in[2], in[3], (hydrix_range_check*)out);
    }
    return -1;
}
