! The calls of hydrix_ext.h through the Fortran module: each result type laid
! out as the C compiler lays out its struct (its size, and the offset and size
! of every field by name, from test_states_c.c), each call giving the bits of
! the same call made from C, the whole states the bits of the fifteen
! procedures, the arrays the bits of the scalar calls, refused states their
! status and NaNs, and reference values rounded to three significant digits.
program test_states
    use, intrinsic :: iso_c_binding, only: c_double, c_int32_t, c_int64_t, c_size_t, c_char, &
        c_null_char, c_loc, c_null_ptr, c_sizeof
    use, intrinsic :: ieee_arithmetic, only: ieee_is_nan, ieee_value, ieee_quiet_nan
    use hydrix
    implicit none

    interface
        function c_struct_size(type) bind(C) result(bytes)
            import :: c_char, c_int64_t
            character(kind=c_char), intent(in) :: type(*)
            integer(c_int64_t) :: bytes
        end function c_struct_size

        function c_field_count(type) bind(C) result(count)
            import :: c_char, c_int32_t
            character(kind=c_char), intent(in) :: type(*)
            integer(c_int32_t) :: count
        end function c_field_count

        function c_field_offset(type, name) bind(C) result(offset)
            import :: c_char, c_int64_t
            character(kind=c_char), intent(in) :: type(*), name(*)
            integer(c_int64_t) :: offset
        end function c_field_offset

        function c_field_size(type, name) bind(C) result(bytes)
            import :: c_char, c_int64_t
            character(kind=c_char), intent(in) :: type(*), name(*)
            integer(c_int64_t) :: bytes
        end function c_field_size

        ! Where the Fortran compiler put `field` in `base`, in bytes.
        function offset(base, field) bind(C, name="c_address_offset") result(bytes)
            import :: c_int64_t
            type(*), intent(in) :: base, field
            integer(c_int64_t) :: bytes
        end function offset

        ! The call `name` made from C on in(1), in(2), ...
        function c_call(name, in, slopes, out) bind(C) result(status)
            import :: c_char, c_double, c_int32_t
            character(kind=c_char), intent(in) :: name(*)
            real(c_double), intent(in) :: in(*)
            integer(c_int32_t), value, intent(in) :: slopes
            type(*) :: out
            integer(c_int32_t) :: status
        end function c_call
    end interface

    ! The values of each result, field by field, for comparing bits.
    interface values
        procedure props_values, thermo_values, pt_values, saturated_values, ph_values, &
            entropy_values, ps_values, range_values
    end interface values

    ! What the C side's saturation temperature writes: tc, then dtc_dp.
    type, bind(C) :: tc_pair
        real(c_double) :: tc, dtc_dp
    end type tc_pair

    ! Three significant digits: half a unit in the third digit, relative.
    real(c_double), parameter :: ref_tol = 5.0d-3
    integer :: failures = 0

    call layouts()
    call against_c()
    call against_procedures()
    call arrays()
    call refused()
    call phases()
    call reference()

    if (failures > 0) then
        print '(i0, a)', failures, " check(s) failed"
        error stop 1
    end if
    print '(a)', "all checks passed"

contains

    ! ---- Layout -----------------------------------------------------------

    subroutine layouts()
        type(hydrix_properties) :: a
        type(hydrix_thermo) :: b
        type(hydrix_pt_state) :: c
        type(hydrix_saturated) :: d
        type(hydrix_ph_state) :: e
        type(hydrix_saturated_entropy) :: f
        type(hydrix_ps_state) :: g
        type(hydrix_range_check) :: r

        call struct("hydrix_properties", c_sizeof(a), 11)
        call field("hydrix_properties", "rho", offset(a, a%rho), c_sizeof(a%rho))
        call field("hydrix_properties", "drho_dp", offset(a, a%drho_dp), c_sizeof(a%drho_dp))
        call field("hydrix_properties", "drho_dt", offset(a, a%drho_dt), c_sizeof(a%drho_dt))
        call field("hydrix_properties", "h", offset(a, a%h), c_sizeof(a%h))
        call field("hydrix_properties", "dh_dp", offset(a, a%dh_dp), c_sizeof(a%dh_dp))
        call field("hydrix_properties", "dh_dt", offset(a, a%dh_dt), c_sizeof(a%dh_dt))
        call field("hydrix_properties", "mu", offset(a, a%mu), c_sizeof(a%mu))
        call field("hydrix_properties", "dmu_dp", offset(a, a%dmu_dp), c_sizeof(a%dmu_dp))
        call field("hydrix_properties", "dmu_dt", offset(a, a%dmu_dt), c_sizeof(a%dmu_dt))
        call field("hydrix_properties", "nu", offset(a, a%nu), c_sizeof(a%nu))
        call field("hydrix_properties", "kappa", offset(a, a%kappa), c_sizeof(a%kappa))
        call struct("hydrix_thermo", c_sizeof(b), 8)
        call field("hydrix_thermo", "s", offset(b, b%s), c_sizeof(b%s))
        call field("hydrix_thermo", "ds_dp", offset(b, b%ds_dp), c_sizeof(b%ds_dp))
        call field("hydrix_thermo", "ds_dt", offset(b, b%ds_dt), c_sizeof(b%ds_dt))
        call field("hydrix_thermo", "cp", offset(b, b%cp), c_sizeof(b%cp))
        call field("hydrix_thermo", "cv", offset(b, b%cv), c_sizeof(b%cv))
        call field("hydrix_thermo", "w", offset(b, b%w), c_sizeof(b%w))
        call field("hydrix_thermo", "alpha", offset(b, b%alpha), c_sizeof(b%alpha))
        call field("hydrix_thermo", "kappa_t", offset(b, b%kappa_t), c_sizeof(b%kappa_t))
        call struct("hydrix_pt_state", c_sizeof(c), 4)
        call field("hydrix_pt_state", "phase", offset(c, c%phase), c_sizeof(c%phase))
        call field("hydrix_pt_state", "reason", offset(c, c%reason), c_sizeof(c%reason))
        call field("hydrix_pt_state", "props", offset(c, c%props), c_sizeof(c%props))
        call field("hydrix_pt_state", "thermo", offset(c, c%thermo), c_sizeof(c%thermo))
        call struct("hydrix_saturated", c_sizeof(d), 19)
        call field("hydrix_saturated", "tc", offset(d, d%tc), c_sizeof(d%tc))
        call field("hydrix_saturated", "p", offset(d, d%p), c_sizeof(d%p))
        call field("hydrix_saturated", "dp_dt", offset(d, d%dp_dt), c_sizeof(d%dp_dt))
        call field("hydrix_saturated", "rho_l", offset(d, d%rho_l), c_sizeof(d%rho_l))
        call field("hydrix_saturated", "drho_l_dt", offset(d, d%drho_l_dt), c_sizeof(d%drho_l_dt))
        call field("hydrix_saturated", "rho_v", offset(d, d%rho_v), c_sizeof(d%rho_v))
        call field("hydrix_saturated", "drho_v_dt", offset(d, d%drho_v_dt), c_sizeof(d%drho_v_dt))
        call field("hydrix_saturated", "h_l", offset(d, d%h_l), c_sizeof(d%h_l))
        call field("hydrix_saturated", "dh_l_dt", offset(d, d%dh_l_dt), c_sizeof(d%dh_l_dt))
        call field("hydrix_saturated", "h_v", offset(d, d%h_v), c_sizeof(d%h_v))
        call field("hydrix_saturated", "dh_v_dt", offset(d, d%dh_v_dt), c_sizeof(d%dh_v_dt))
        call field("hydrix_saturated", "h_lv", offset(d, d%h_lv), c_sizeof(d%h_lv))
        call field("hydrix_saturated", "dh_lv_dt", offset(d, d%dh_lv_dt), c_sizeof(d%dh_lv_dt))
        call field("hydrix_saturated", "mu_l", offset(d, d%mu_l), c_sizeof(d%mu_l))
        call field("hydrix_saturated", "dmu_l_dt", offset(d, d%dmu_l_dt), c_sizeof(d%dmu_l_dt))
        call field("hydrix_saturated", "mu_v", offset(d, d%mu_v), c_sizeof(d%mu_v))
        call field("hydrix_saturated", "dmu_v_dt", offset(d, d%dmu_v_dt), c_sizeof(d%dmu_v_dt))
        call field("hydrix_saturated", "sigma", offset(d, d%sigma), c_sizeof(d%sigma))
        call field("hydrix_saturated", "dsigma_dt", offset(d, d%dsigma_dt), c_sizeof(d%dsigma_dt))
        call struct("hydrix_ph_state", c_sizeof(e), 10)
        call field("hydrix_ph_state", "phase", offset(e, e%phase), c_sizeof(e%phase))
        call field("hydrix_ph_state", "x", offset(e, e%x), c_sizeof(e%x))
        call field("hydrix_ph_state", "dx_dp", offset(e, e%dx_dp), c_sizeof(e%dx_dp))
        call field("hydrix_ph_state", "dx_dh", offset(e, e%dx_dh), c_sizeof(e%dx_dh))
        call field("hydrix_ph_state", "tc", offset(e, e%tc), c_sizeof(e%tc))
        call field("hydrix_ph_state", "dtc_dp", offset(e, e%dtc_dp), c_sizeof(e%dtc_dp))
        call field("hydrix_ph_state", "dtc_dh", offset(e, e%dtc_dh), c_sizeof(e%dtc_dh))
        call field("hydrix_ph_state", "rho", offset(e, e%rho), c_sizeof(e%rho))
        call field("hydrix_ph_state", "drho_dp", offset(e, e%drho_dp), c_sizeof(e%drho_dp))
        call field("hydrix_ph_state", "drho_dh", offset(e, e%drho_dh), c_sizeof(e%drho_dh))
        call struct("hydrix_saturated_entropy", c_sizeof(f), 8)
        call field("hydrix_saturated_entropy", "tc", offset(f, f%tc), c_sizeof(f%tc))
        call field("hydrix_saturated_entropy", "p", offset(f, f%p), c_sizeof(f%p))
        call field("hydrix_saturated_entropy", "s_l", offset(f, f%s_l), c_sizeof(f%s_l))
        call field("hydrix_saturated_entropy", "ds_l_dt", offset(f, f%ds_l_dt), c_sizeof(f%ds_l_dt))
        call field("hydrix_saturated_entropy", "s_v", offset(f, f%s_v), c_sizeof(f%s_v))
        call field("hydrix_saturated_entropy", "ds_v_dt", offset(f, f%ds_v_dt), c_sizeof(f%ds_v_dt))
        call field("hydrix_saturated_entropy", "s_lv", offset(f, f%s_lv), c_sizeof(f%s_lv))
        call field("hydrix_saturated_entropy", "ds_lv_dt", offset(f, f%ds_lv_dt), c_sizeof(f%ds_lv_dt))
        call struct("hydrix_ps_state", c_sizeof(g), 13)
        call field("hydrix_ps_state", "phase", offset(g, g%phase), c_sizeof(g%phase))
        call field("hydrix_ps_state", "x", offset(g, g%x), c_sizeof(g%x))
        call field("hydrix_ps_state", "dx_dp", offset(g, g%dx_dp), c_sizeof(g%dx_dp))
        call field("hydrix_ps_state", "dx_ds", offset(g, g%dx_ds), c_sizeof(g%dx_ds))
        call field("hydrix_ps_state", "tc", offset(g, g%tc), c_sizeof(g%tc))
        call field("hydrix_ps_state", "dtc_dp", offset(g, g%dtc_dp), c_sizeof(g%dtc_dp))
        call field("hydrix_ps_state", "dtc_ds", offset(g, g%dtc_ds), c_sizeof(g%dtc_ds))
        call field("hydrix_ps_state", "h", offset(g, g%h), c_sizeof(g%h))
        call field("hydrix_ps_state", "dh_dp", offset(g, g%dh_dp), c_sizeof(g%dh_dp))
        call field("hydrix_ps_state", "dh_ds", offset(g, g%dh_ds), c_sizeof(g%dh_ds))
        call field("hydrix_ps_state", "rho", offset(g, g%rho), c_sizeof(g%rho))
        call field("hydrix_ps_state", "drho_dp", offset(g, g%drho_dp), c_sizeof(g%drho_dp))
        call field("hydrix_ps_state", "drho_ds", offset(g, g%drho_ds), c_sizeof(g%drho_ds))
        call struct("hydrix_range_check", c_sizeof(r), 4)
        call field("hydrix_range_check", "inside", offset(r, r%inside), c_sizeof(r%inside))
        call field("hydrix_range_check", "reason", offset(r, r%reason), c_sizeof(r%reason))
        call field("hydrix_range_check", "bound", offset(r, r%bound), c_sizeof(r%bound))
        call field("hydrix_range_check", "text", offset(r, r%text(1)), c_sizeof(r%text))
    end subroutine layouts

    ! The type's size against the C struct's, and as many fields.
    subroutine struct(type, bytes, fields)
        character(len=*), intent(in) :: type
        integer(c_size_t), intent(in) :: bytes
        integer, intent(in) :: fields
        integer(c_int64_t) :: want_bytes
        integer :: want_fields
        want_bytes = c_struct_size(c_str(type))
        want_fields = c_field_count(c_str(type))
        if (want_bytes /= int(bytes, c_int64_t) .or. want_fields /= fields) then
            print '(a, a, a, i0, a, i0, a, i0, a, i0, a)', "FAIL ", type, ": ", bytes, " bytes, ", &
                fields, " fields; the C struct ", want_bytes, " bytes, ", want_fields, " fields"
            failures = failures + 1
        end if
    end subroutine struct

    ! A field, by name, at the C field's offset and of its size.
    subroutine field(type, name, offset, bytes)
        character(len=*), intent(in) :: type, name
        integer(c_int64_t), intent(in) :: offset
        integer(c_size_t), intent(in) :: bytes
        integer(c_int64_t) :: want_offset, want_bytes
        want_offset = c_field_offset(c_str(type), c_str(name))
        want_bytes = c_field_size(c_str(type), c_str(name))
        if (offset /= want_offset .or. int(bytes, c_int64_t) /= want_bytes) then
            print '(a, a, a, a, a, i0, a, i0, a, i0, a, i0)', "FAIL ", type, "%", name, ": offset ", &
                offset, ", ", bytes, " bytes; in C ", want_offset, ", ", want_bytes
            failures = failures + 1
        end if
    end subroutine field

    ! ---- The same calls made from C ---------------------------------------

    subroutine against_c()
        ! (p, tc): liquid, steam, the liquid refused at 1 bar and 350 degC,
        ! steam above the boundary to region 3, and 10 bar at 100 degC.
        real(c_double), parameter :: pt(2, 5) = reshape([1.0d5, 20.0d0, 1.0d7, 400.0d0, &
            1.0d5, 350.0d0, 3.0d7, 400.0d0, 1.0d6, 100.0d0], [2, 5])
        real(c_double), parameter :: tcs(4) = [0.01d0, 100.0d0, 349.9d0, 360.0d0]
        real(c_double), parameter :: ps(5) = [610.8d0, 1.0d5, 1.65d7, 2.0d7, 100.0d0]
        ! (p, h) and (p, s): two-phase, liquid, steam, refused.
        real(c_double), parameter :: ph(2, 4) = reshape([1.0d6, 2.0d6, 1.0d5, 1.0d5, &
            1.0d7, 3.1d6, 1.0d5, -1.0d6], [2, 4])
        real(c_double), parameter :: psx(2, 4) = reshape([1.0d4, 6600.0d0, 1.0d5, 300.0d0, &
            1.0d7, 6218.0d0, 1.0d5, -1.0d4], [2, 4])
        ! (range, p, tc, wtpct): outside, inside, brine inside, steam above the
        ! boundary, an unknown range.
        real(c_double), parameter :: ranges(4, 5) = reshape([2.0d0, 1.0d5, 350.0d0, 0.0d0, &
            2.0d0, 1.0d7, 300.0d0, 0.0d0, 4.0d0, 2.0d7, 300.0d0, 10.0d0, &
            3.0d0, 3.0d7, 400.0d0, 0.0d0, 99.0d0, 1.0d5, 20.0d0, 0.0d0], [4, 5])
        type(hydrix_properties) :: a, a_c
        type(hydrix_pt_state) :: b, b_c
        type(hydrix_saturated) :: d, d_c
        type(hydrix_saturated_entropy) :: f, f_c
        type(hydrix_ph_state) :: e, e_c
        type(hydrix_ps_state) :: g, g_c
        type(hydrix_range_check) :: r, r_c
        real(c_double) :: t(2)
        type(tc_pair) :: t_c
        integer(c_int32_t) :: s, sc, k
        integer :: i

        do k = 0, 1
            do i = 1, size(pt, 2)
                associate (p => pt(1, i), tc => pt(2, i), in => pt(:, i))
                    s = hydrix_liquid_state(p, tc, k, a)
                    sc = c_call(c_str("liquid_state"), in, k, a_c)
                    call same("hydrix_liquid_state", in, k, s, sc, values(a), values(a_c))
                    s = hydrix_steam_state(p, tc, k, a)
                    sc = c_call(c_str("steam_state"), in, k, a_c)
                    call same("hydrix_steam_state", in, k, s, sc, values(a), values(a_c))
                    s = hydrix_state_at_pt(p, tc, k, b)
                    sc = c_call(c_str("state_at_pt"), in, k, b_c)
                    call same("hydrix_state_at_pt", in, k, s, sc, values(b), values(b_c))
                    s = hydrix_liquid_thermo(p, tc, k, b)
                    sc = c_call(c_str("liquid_thermo"), in, k, b_c)
                    call same("hydrix_liquid_thermo", in, k, s, sc, values(b), values(b_c))
                    s = hydrix_steam_thermo(p, tc, k, b)
                    sc = c_call(c_str("steam_thermo"), in, k, b_c)
                    call same("hydrix_steam_thermo", in, k, s, sc, values(b), values(b_c))
                end associate
            end do
            do i = 1, size(tcs)
                s = hydrix_saturated_at_temperature(tcs(i), k, d)
                sc = c_call(c_str("saturated_at_temperature"), tcs(i:i), k, d_c)
                call same("hydrix_saturated_at_temperature", tcs(i:i), k, s, sc, values(d), &
                    values(d_c))
                s = hydrix_saturated_entropy_at_temperature(tcs(i), k, f)
                sc = c_call(c_str("saturated_entropy_at_temperature"), tcs(i:i), k, f_c)
                call same("hydrix_saturated_entropy_at_temperature", tcs(i:i), k, s, sc, values(f), &
                    values(f_c))
            end do
            do i = 1, size(ps)
                s = hydrix_saturated_at_pressure(ps(i), k, d)
                sc = c_call(c_str("saturated_at_pressure"), ps(i:i), k, d_c)
                call same("hydrix_saturated_at_pressure", ps(i:i), k, s, sc, values(d), values(d_c))
                s = hydrix_saturated_entropy_at_pressure(ps(i), k, f)
                sc = c_call(c_str("saturated_entropy_at_pressure"), ps(i:i), k, f_c)
                call same("hydrix_saturated_entropy_at_pressure", ps(i:i), k, s, sc, values(f), &
                    values(f_c))
            end do
            do i = 1, size(ph, 2)
                s = hydrix_state_at_ph(ph(1, i), ph(2, i), k, e)
                sc = c_call(c_str("state_at_ph"), ph(:, i), k, e_c)
                call same("hydrix_state_at_ph", ph(:, i), k, s, sc, values(e), values(e_c))
                s = hydrix_state_at_ps(psx(1, i), psx(2, i), k, g)
                sc = c_call(c_str("state_at_ps"), psx(:, i), k, g_c)
                call same("hydrix_state_at_ps", psx(:, i), k, s, sc, values(g), values(g_c))
            end do
        end do
        do i = 1, size(ps)
            s = hydrix_saturation_temperature(ps(i), t(1), t(2))
            sc = c_call(c_str("saturation_temperature"), ps(i:i), 0_c_int32_t, t_c)
            call same("hydrix_saturation_temperature", ps(i:i), 0_c_int32_t, s, sc, t, &
                [t_c%tc, t_c%dtc_dp])
        end do
        do i = 1, size(ranges, 2)
            s = hydrix_check_range(int(ranges(1, i), c_int32_t), ranges(2, i), ranges(3, i), &
                ranges(4, i), r)
            sc = c_call(c_str("check_range"), ranges(:, i), 0_c_int32_t, r_c)
            call same("hydrix_check_range", ranges(:, i), 0_c_int32_t, s, sc, values(r), values(r_c))
            if (hydrix_range_text(r) /= hydrix_range_text(r_c)) call fail("hydrix_check_range text")
        end do
    end subroutine against_c

    ! ---- The whole states against the fifteen procedures ------------------

    subroutine against_procedures()
        ! Liquid states from 0.01 to 350 degC, steam states from 1 kPa to 100 MPa.
        real(c_double), parameter :: liquid(2, 4) = reshape([1.23d5, 0.01d0, 1.0d5, 20.0d0, &
            2.7d7, 151.3d0, 1.68d7, 349.9d0], [2, 4])
        real(c_double), parameter :: steam(2, 4) = reshape([3.3d3, 45.5d0, 1.0d7, 400.0d0, &
            2.6d7, 420.0d0, 1.0d8, 800.0d0], [2, 4])
        ! sateh2o's range inside that of the saturation temperature.
        real(c_double), parameter :: sat_p(5) = [5.0d4, 101325.0d0, 1.0d6, 1.0d7, 1.65d7]
        type(hydrix_properties) :: a
        type(hydrix_pt_state) :: b
        real(c_double) :: want(11), tc, dtc_dp, tsat, dtsatdp
        integer(c_int32_t) :: s, ierr
        integer :: i

        do i = 1, size(liquid, 2)
            associate (p => liquid(1, i), t => liquid(2, i))
                ierr = 0
                call dylqh2o(want(1), want(2), want(3), 1_c_int32_t, p, t, ierr)
                call enlqh2o(want(4), want(5), want(6), 1_c_int32_t, p, t, ierr)
                call vdilqh2o(want(7), want(8), want(9), 1_c_int32_t, p, t)
                call vkilqh2o(want(10), p, t, ierr)
                call complqh2o(want(11), p, t, ierr)
                s = hydrix_liquid_state(p, t, 1_c_int32_t, a)
                call same("hydrix_liquid_state and the liquid procedures", liquid(:, i), &
                    1_c_int32_t, s, ierr, values(a), want)
                s = hydrix_state_at_pt(p, t, 1_c_int32_t, b)
                call same("hydrix_state_at_pt%props and hydrix_liquid_state", liquid(:, i), &
                    1_c_int32_t, s, 0_c_int32_t, values(b%props), values(a))
                if (b%phase /= hydrix_phase_liquid) call fail("hydrix_state_at_pt phase liquid")
            end associate
        end do
        do i = 1, size(steam, 2)
            associate (p => steam(1, i), t => steam(2, i))
                call dyvph2o(want(1), want(2), want(3), 1_c_int32_t, p, t)
                call envph2o(want(4), want(5), want(6), 1_c_int32_t, p, t)
                call vdivph2o(want(7), want(8), want(9), 1_c_int32_t, p, t)
                call vkivph2o(want(10), p, t)
                call compvph2o(want(11), p, t)
                s = hydrix_steam_state(p, t, 1_c_int32_t, a)
                call same("hydrix_steam_state and the steam procedures", steam(:, i), &
                    1_c_int32_t, s, 0_c_int32_t, values(a), want)
                s = hydrix_steam_thermo(p, t, 1_c_int32_t, b)
                call same("hydrix_steam_thermo%props and hydrix_steam_state", steam(:, i), &
                    1_c_int32_t, s, 0_c_int32_t, values(b%props), values(a))
            end associate
        end do
        ! The saturation temperature agrees with sateh2o's iteration to 1e-9 K.
        do i = 1, size(sat_p)
            s = hydrix_saturation_temperature(sat_p(i), tc, dtc_dp)
            call sateh2o(tsat, dtsatdp, sat_p(i), 0.0d0, ierr)
            if (s /= 0 .or. ierr /= 0 .or. .not. abs(tc - tsat) <= 1.0d-9) then
                print '(a, es10.3, a, i0, es24.16, a, i0, es24.16)', &
                    "FAIL hydrix_saturation_temperature at ", sat_p(i), " Pa: ", s, tc, &
                    ", sateh2o ", ierr, tsat
                failures = failures + 1
            end if
            call check("hydrix_saturation_temperature dtc_dp", dtc_dp, dtsatdp)
        end do
    end subroutine against_procedures

    ! ---- Arrays against the scalar calls ----------------------------------

    subroutine arrays()
        ! The third element is refused by every call (a NaN pressure, a
        ! temperature above 350 degC), and so counted by its return value.
        real(c_double) :: p(5) = [1.0d5, 1.0d6, 0.0d0, 1.0d7, 2.0d5]
        real(c_double), parameter :: tc(5) = [20.0d0, 100.0d0, 500.0d0, 300.0d0, 120.2d0]
        real(c_double), parameter :: tcs(5) = [0.01d0, 100.0d0, 380.0d0, 300.0d0, 200.0d0]
        real(c_double), parameter :: h(5) = [1.0d5, 2.0d6, 1.0d5, 3.1d6, 1.0d6]
        real(c_double), parameter :: s(5) = [300.0d0, 5000.0d0, 300.0d0, 6218.0d0, 2000.0d0]
        real(c_double), parameter :: wtpct(5) = [0.0d0, 10.0d0, 0.0d0, 20.0d0, 5.0d0]
        integer(c_size_t), parameter :: n = 5
        type(hydrix_properties) :: a(5), a1
        type(hydrix_pt_state) :: b(5), b1
        type(hydrix_saturated) :: d(5), d1
        type(hydrix_saturated_entropy) :: f(5), f1
        type(hydrix_ph_state) :: e(5), e1
        type(hydrix_ps_state) :: g(5), g1
        type(hydrix_range_check) :: r(5), r1
        real(c_double) :: t(5), dt(5), t1, dt1
        real(c_double), target :: rho(5), drhodp(5), drhodt(5), pp(5), tt(5)
        real(c_double) :: want(3)
        integer(c_int32_t) :: status(5), s1, reason(5), ierr
        integer(c_size_t) :: failed
        integer :: i, r_kind

        p(3) = ieee_value(0.0d0, ieee_quiet_nan)
        failed = hydrix_liquid_state_array(n, p, tc, 1_c_int32_t, a, status)
        call count_failed("hydrix_liquid_state_array", failed, status)
        do i = 1, 5
            s1 = hydrix_liquid_state(p(i), tc(i), 1_c_int32_t, a1)
            call same("hydrix_liquid_state_array", [p(i), tc(i)], 1_c_int32_t, status(i), s1, &
                values(a(i)), values(a1))
        end do
        ! Without the statuses.
        a%rho = -1.0d0
        if (hydrix_liquid_state_array(n, p, tc, 1_c_int32_t, a) /= failed) &
            call fail("hydrix_liquid_state_array without status")
        s1 = hydrix_liquid_state(p(5), tc(5), 1_c_int32_t, a1)
        call same("hydrix_liquid_state_array without status", [p(5), tc(5)], 1_c_int32_t, &
            0_c_int32_t, s1, values(a(5)), values(a1))
        failed = hydrix_steam_state_array(n, p, tc, 1_c_int32_t, a, status)
        call count_failed("hydrix_steam_state_array", failed, status)
        do i = 1, 5
            s1 = hydrix_steam_state(p(i), tc(i), 1_c_int32_t, a1)
            call same("hydrix_steam_state_array", [p(i), tc(i)], 1_c_int32_t, status(i), s1, &
                values(a(i)), values(a1))
        end do
        failed = hydrix_state_at_pt_array(n, p, tc, 1_c_int32_t, b, status)
        call count_failed("hydrix_state_at_pt_array", failed, status)
        do i = 1, 5
            s1 = hydrix_state_at_pt(p(i), tc(i), 1_c_int32_t, b1)
            call same("hydrix_state_at_pt_array", [p(i), tc(i)], 1_c_int32_t, status(i), s1, &
                values(b(i)), values(b1))
        end do
        failed = hydrix_saturated_at_temperature_array(n, tcs, 1_c_int32_t, d, status)
        call count_failed("hydrix_saturated_at_temperature_array", failed, status)
        do i = 1, 5
            s1 = hydrix_saturated_at_temperature(tcs(i), 1_c_int32_t, d1)
            call same("hydrix_saturated_at_temperature_array", tcs(i:i), 1_c_int32_t, status(i), s1, &
                values(d(i)), values(d1))
        end do
        failed = hydrix_saturated_at_pressure_array(n, p, 1_c_int32_t, d, status)
        call count_failed("hydrix_saturated_at_pressure_array", failed, status)
        do i = 1, 5
            s1 = hydrix_saturated_at_pressure(p(i), 1_c_int32_t, d1)
            call same("hydrix_saturated_at_pressure_array", p(i:i), 1_c_int32_t, status(i), s1, &
                values(d(i)), values(d1))
        end do
        failed = hydrix_saturated_entropy_at_temperature_array(n, tcs, 1_c_int32_t, f, status)
        call count_failed("hydrix_saturated_entropy_at_temperature_array", failed, status)
        do i = 1, 5
            s1 = hydrix_saturated_entropy_at_temperature(tcs(i), 1_c_int32_t, f1)
            call same("hydrix_saturated_entropy_at_temperature_array", tcs(i:i), 1_c_int32_t, status(i), s1, &
                values(f(i)), values(f1))
        end do
        failed = hydrix_saturated_entropy_at_pressure_array(n, p, 1_c_int32_t, f, status)
        call count_failed("hydrix_saturated_entropy_at_pressure_array", failed, status)
        do i = 1, 5
            s1 = hydrix_saturated_entropy_at_pressure(p(i), 1_c_int32_t, f1)
            call same("hydrix_saturated_entropy_at_pressure_array", p(i:i), 1_c_int32_t, status(i), s1, &
                values(f(i)), values(f1))
        end do
        failed = hydrix_state_at_ph_array(n, p, h, 1_c_int32_t, e, status)
        call count_failed("hydrix_state_at_ph_array", failed, status)
        do i = 1, 5
            s1 = hydrix_state_at_ph(p(i), h(i), 1_c_int32_t, e1)
            call same("hydrix_state_at_ph_array", [p(i), h(i)], 1_c_int32_t, status(i), s1, &
                values(e(i)), values(e1))
        end do
        failed = hydrix_state_at_ps_array(n, p, s, 1_c_int32_t, g, status)
        call count_failed("hydrix_state_at_ps_array", failed, status)
        do i = 1, 5
            s1 = hydrix_state_at_ps(p(i), s(i), 1_c_int32_t, g1)
            call same("hydrix_state_at_ps_array", [p(i), s(i)], 1_c_int32_t, status(i), s1, &
                values(g(i)), values(g1))
        end do
        failed = hydrix_saturation_temperature_array(n, p, t, dt, status)
        call count_failed("hydrix_saturation_temperature_array", failed, status)
        do i = 1, 5
            s1 = hydrix_saturation_temperature(p(i), t1, dt1)
            call same("hydrix_saturation_temperature_array", p(i:i), 0_c_int32_t, status(i), s1, &
                [t(i), dt(i)], [t1, dt1])
        end do

        ! The ranges: texts and reasons as the scalar check gives them.
        do r_kind = 1, 4
            associate (range => int(r_kind, c_int32_t))
                failed = hydrix_check_range_array(range, n, p, tc, wtpct, r, status)
                if (failed /= 0) call fail("hydrix_check_range_array status")
                do i = 1, 5
                    s1 = hydrix_check_range(range, p(i), tc(i), wtpct(i), r1)
                    call same("hydrix_check_range_array", [real(r_kind, c_double), p(i), tc(i), &
                        wtpct(i)], 0_c_int32_t, status(i), s1, &
                        values(r(i)), values(r1))
                    if (hydrix_range_text(r(i)) /= hydrix_range_text(r1)) &
                        call fail("hydrix_check_range_array text")
                end do
                failed = hydrix_range_reason_array(range, n, p, tc, wtpct, reason, status)
                if (failed /= 0) call fail("hydrix_range_reason_array status")
                if (any(reason /= r%reason)) call fail("hydrix_range_reason_array reasons")
            end associate
        end do
        ! The saturation line by temperature reads no pressure; the liquid
        ! range without pressures finds none finite.
        failed = hydrix_range_reason_array(hydrix_range_saturation, n, tc=tcs, reason=reason)
        do i = 1, 5
            s1 = hydrix_check_range(hydrix_range_saturation, 0.0d0, tcs(i), 0.0d0, r1)
            if (reason(i) /= r1%reason) call fail("hydrix_range_reason_array without p")
        end do
        if (failed /= 0 .or. reason(3) /= hydrix_above_temperature) &
            call fail("hydrix_range_reason_array at 380 degC")
        failed = hydrix_check_range_array(hydrix_range_liquid, n, tc=tc, out=r, status=status)
        if (failed /= 0 .or. any(r%reason /= hydrix_not_a_number)) &
            call fail("hydrix_check_range_array without p: not a number")
        failed = hydrix_range_reason_array(99_c_int32_t, n, p, tc, wtpct, reason, status)
        if (failed /= n .or. any(reason /= hydrix_unknown_range) .or. &
            any(status /= hydrix_invalid_argument)) call fail("hydrix_range_reason_array unknown range")

        ! dylqh2o over the arrays: each element the procedure's own.
        pp = p
        tt = tc
        failed = hydrix_procedure_array(hydrix_dylqh2o, n, 1_c_int32_t, [c_loc(pp), c_loc(tt)], &
            [c_loc(rho), c_loc(drhodp), c_loc(drhodt)], status)
        call count_failed("hydrix_procedure_array", failed, status)
        do i = 1, 5
            want = ieee_value(0.0d0, ieee_quiet_nan)
            ierr = 0
            call dylqh2o(want(1), want(2), want(3), 1_c_int32_t, p(i), tc(i), ierr)
            call same("hydrix_procedure_array(hydrix_dylqh2o)", [p(i), tc(i)], 1_c_int32_t, &
                status(i), ierr, [rho(i), drhodp(i), drhodt(i)], want)
        end do
        ! No slopes asked for: their arrays may be null.
        failed = hydrix_procedure_array(hydrix_dylqh2o, n, 0_c_int32_t, [c_loc(pp), c_loc(tt)], &
            [c_loc(rho), c_null_ptr, c_null_ptr], status)
        if (failed /= 1 .or. status(3) /= hydrix_outside_validity) &
            call fail("hydrix_procedure_array without slope arrays")
    end subroutine arrays

    ! The count an array call returns is that of its nonzero statuses, and
    ! the third element is refused.
    subroutine count_failed(what, failed, status)
        character(len=*), intent(in) :: what
        integer(c_size_t), intent(in) :: failed
        integer(c_int32_t), intent(in) :: status(:)
        if (failed /= count(status /= 0) .or. status(3) == 0) then
            print '(a, a, a, i0, a, 5(1x, i0))', "FAIL ", what, ": returned ", failed, &
                ", statuses", status
            failures = failures + 1
        end if
    end subroutine count_failed

    ! ---- Refused states, and slopes not asked for -------------------------

    subroutine refused()
        type(hydrix_properties) :: a
        type(hydrix_pt_state) :: b
        type(hydrix_saturated) :: d
        type(hydrix_saturated_entropy) :: f
        type(hydrix_ph_state) :: e
        type(hydrix_ps_state) :: g
        type(hydrix_range_check) :: r
        real(c_double) :: tc, dtc_dp

        call check_status("hydrix_liquid_state at 1 bar, 350 degC", &
            hydrix_liquid_state(1.0d5, 350.0d0, 1_c_int32_t, a), hydrix_outside_validity)
        call all_nan("hydrix_liquid_state refused", values(a))
        call check_status("hydrix_state_at_pt at 30 MPa, 400 degC", &
            hydrix_state_at_pt(3.0d7, 400.0d0, 1_c_int32_t, b), hydrix_outside_validity)
        if (b%phase /= 0 .or. b%reason /= hydrix_above_boundary) &
            call fail("hydrix_state_at_pt above the boundary: phase 0, hydrix_above_boundary")
        call all_nan("hydrix_state_at_pt refused", [values(b%props), values(b%thermo)])
        call check_status("hydrix_state_at_pt at -1 degC", &
            hydrix_state_at_pt(1.0d5, -1.0d0, 1_c_int32_t, b), hydrix_outside_validity)
        if (b%reason /= hydrix_below_temperature) call fail("hydrix_state_at_pt below 0 degC")
        call check_status("hydrix_saturation_temperature at 100 Pa", &
            hydrix_saturation_temperature(100.0d0, tc, dtc_dp), hydrix_outside_validity)
        call all_nan("hydrix_saturation_temperature refused", [tc, dtc_dp])
        call check_status("hydrix_saturated_at_temperature at 360 degC", &
            hydrix_saturated_at_temperature(360.0d0, 1_c_int32_t, d), hydrix_outside_validity)
        call all_nan("hydrix_saturated_at_temperature refused", values(d))
        call check_status("hydrix_saturated_entropy_at_pressure at 20 MPa", &
            hydrix_saturated_entropy_at_pressure(2.0d7, 1_c_int32_t, f), hydrix_outside_validity)
        call all_nan("hydrix_saturated_entropy_at_pressure refused", values(f))
        call check_status("hydrix_state_at_ph at h = -1 MJ/kg", &
            hydrix_state_at_ph(1.0d5, -1.0d6, 1_c_int32_t, e), hydrix_outside_validity)
        if (e%phase /= 0) call fail("hydrix_state_at_ph refused: phase 0")
        call all_nan("hydrix_state_at_ph refused", [e%x, e%dx_dp, e%dx_dh, e%tc, e%dtc_dp, &
            e%dtc_dh, e%rho, e%drho_dp, e%drho_dh])
        call check_status("hydrix_state_at_ps at 101 MPa", &
            hydrix_state_at_ps(1.01d8, 1000.0d0, 1_c_int32_t, g), hydrix_outside_validity)
        if (g%phase /= 0) call fail("hydrix_state_at_ps refused: phase 0")
        call all_nan("hydrix_state_at_ps refused", [g%x, g%dx_dp, g%dx_ds, g%tc, g%dtc_dp, &
            g%dtc_ds, g%h, g%dh_dp, g%dh_ds, g%rho, g%drho_dp, g%drho_ds])
        call check_status("hydrix_check_range with an unknown range", &
            hydrix_check_range(99_c_int32_t, 1.0d5, 20.0d0, 0.0d0, r), hydrix_invalid_argument)
        if (r%reason /= hydrix_unknown_range .or. r%inside /= 0) &
            call fail("hydrix_check_range unknown range: reason, inside")

        ! Slopes not asked for are NaN, the values are given.
        call check_status("hydrix_liquid_state without slopes", &
            hydrix_liquid_state(1.0d5, 20.0d0, 0_c_int32_t, a), hydrix_success)
        call all_nan("hydrix_liquid_state slopes", [a%drho_dp, a%drho_dt, a%dh_dp, a%dh_dt, &
            a%dmu_dp, a%dmu_dt])
        call no_nan("hydrix_liquid_state values", [a%rho, a%h, a%mu, a%nu, a%kappa])
        call check_status("hydrix_state_at_pt without slopes", &
            hydrix_state_at_pt(1.0d7, 400.0d0, 0_c_int32_t, b), hydrix_success)
        call all_nan("hydrix_state_at_pt slopes", [b%thermo%ds_dp, b%thermo%ds_dt, b%props%dh_dt])
        call no_nan("hydrix_state_at_pt values", [b%thermo%s, b%thermo%cp, b%thermo%cv, &
            b%thermo%w, b%thermo%alpha, b%thermo%kappa_t])
        call check_status("hydrix_state_at_ps without slopes", &
            hydrix_state_at_ps(1.0d4, 6600.0d0, 0_c_int32_t, g), hydrix_success)
        call all_nan("hydrix_state_at_ps slopes", [g%dx_dp, g%dx_ds, g%dtc_dp, g%dtc_ds, &
            g%dh_dp, g%dh_ds, g%drho_dp, g%drho_ds])
        call no_nan("hydrix_state_at_ps values", [g%x, g%tc, g%h, g%rho])
    end subroutine refused

    ! ---- The phase of the state at (p, T) about the saturation line -------

    subroutine phases()
        real(c_double), parameter :: tcs(4) = [0.5d0, 100.0d0, 250.0d0, 349.0d0]
        ! Just above psat, exactly at it, just below.
        real(c_double), parameter :: factor(3) = [1.0d0 + 1.0d-9, 1.0d0, 1.0d0 - 1.0d-9]
        integer(c_int32_t), parameter :: want(3) = [hydrix_phase_liquid, hydrix_phase_liquid, &
            hydrix_phase_steam]
        type(hydrix_pt_state) :: b
        real(c_double) :: psat, dpsatdt
        integer(c_int32_t) :: s
        integer :: i, j

        do i = 1, size(tcs)
            call saprh2o(psat, dpsatdt, 0_c_int32_t, tcs(i))
            do j = 1, size(factor)
                s = hydrix_state_at_pt(psat * factor(j), tcs(i), 1_c_int32_t, b)
                if (s /= 0 .or. b%phase /= want(j) .or. b%reason /= hydrix_inside) then
                    print '(a, f6.1, a, es22.14, a, i0, a, i0, a, i0)', &
                        "FAIL hydrix_state_at_pt phase at ", tcs(i), " degC, ", psat * factor(j), &
                        " Pa: status ", s, " phase ", b%phase, ", expected ", want(j)
                    failures = failures + 1
                end if
            end do
        end do
        ! Above 350 degC: steam below the boundary to region 3, refused above.
        call check_status("hydrix_state_at_pt at 20 MPa, 400 degC", &
            hydrix_state_at_pt(2.0d7, 400.0d0, 1_c_int32_t, b), hydrix_success)
        if (b%phase /= hydrix_phase_steam) call fail("hydrix_state_at_pt at 20 MPa, 400 degC: steam")
    end subroutine phases

    ! ---- Reference values -------------------------------------------------

    ! The whole states from the reference table of the procedures (rounded
    ! as in test_hydrix.f90); entropy, cp, cv, w, alpha, kappa_t and the
    ! saturated and (p, h), (p, s) states from IAPWS-IF97, a later
    ! formulation, where it agrees with IFC-67 to three digits.
    subroutine reference()
        type(hydrix_properties) :: a
        type(hydrix_pt_state) :: b
        type(hydrix_saturated) :: d
        type(hydrix_saturated_entropy) :: f
        type(hydrix_ph_state) :: e
        type(hydrix_ps_state) :: g
        type(hydrix_range_check) :: r
        real(c_double) :: tc, dtc_dp
        integer(c_int32_t) :: s

        s = hydrix_liquid_state(1.0d5, 20.0d0, 1_c_int32_t, a)
        call check("liquid rho", a%rho, 998.0d0)
        call check("liquid drho_dp", a%drho_dp, 4.55d-7)
        call check("liquid drho_dt", a%drho_dt, -0.206d0)
        call check("liquid h", a%h, 8.40d4)
        call check("liquid dh_dp", a%dh_dp, 9.41d-4)
        call check("liquid dh_dt", a%dh_dt, 4.18d3)
        call check("liquid mu", a%mu, 1.00d-3)
        call check("liquid dmu_dp", a%dmu_dp, -1.24d-13)
        call check("liquid dmu_dt", a%dmu_dt, -2.44d-5)
        call check("liquid nu", a%nu, 1.00d-6)
        call check("liquid kappa", a%kappa, 4.55d-10)
        s = hydrix_steam_state(1.0d7, 400.0d0, 1_c_int32_t, a)
        call check("steam rho", a%rho, 37.9d0)
        call check("steam drho_dp", a%drho_dp, 4.56d-6)
        call check("steam drho_dt", a%drho_dt, -0.102d0)
        call check("steam h", a%h, 3.10d6)
        call check("steam dh_dp", a%dh_dp, -0.0217d0)
        call check("steam dh_dt", a%dh_dt, 3.09d3)
        call check("steam mu", a%mu, 2.58d-5)
        call check("steam nu", a%nu, 6.80d-7)
        call check("steam kappa", a%kappa, 1.20d-7)

        s = hydrix_state_at_pt(1.0d6, 100.0d0, 1_c_int32_t, b)
        call check("liquid at 10 bar, 100 degC: s", b%thermo%s, 1.31d3)
        call check("liquid ds_dt = cp/T", b%thermo%ds_dt, 11.3d0)
        call check("liquid cp", b%thermo%cp, 4.21d3)
        call check("liquid cv", b%thermo%cv, 3.77d3)
        s = hydrix_state_at_pt(1.0d6, 300.0d0, 1_c_int32_t, b)
        if (b%phase /= hydrix_phase_steam) call fail("10 bar, 300 degC: steam")
        call check("steam at 10 bar, 300 degC: s", b%thermo%s, 7.12d3)
        call check("steam cp", b%thermo%cp, 2.14d3)
        call check("steam cv", b%thermo%cv, 1.61d3)
        call check("steam w", b%thermo%w, 579.0d0)
        call check("steam alpha", b%thermo%alpha, 1.92d-3)
        call check("steam kappa_t", b%thermo%kappa_t, 1.03d-6)

        s = hydrix_saturated_at_temperature(100.0d0, 1_c_int32_t, d)
        call check("saturated at 100 degC: p", d%p, 1.01d5)
        call check("saturated dp_dt", d%dp_dt, 3.62d3)
        call check("saturated rho_l", d%rho_l, 958.0d0)
        call check("saturated rho_v", d%rho_v, 0.598d0)
        call check("saturated h_l", d%h_l, 4.19d5)
        call check("saturated h_v", d%h_v, 2.68d6)
        call check("saturated h_lv", d%h_lv, 2.26d6)
        call check("saturated sigma", d%sigma, 0.0589d0)
        s = hydrix_saturated_at_pressure(101325.0d0, 1_c_int32_t, d)
        call check("saturated at 1 atm: tc", d%tc, 100.0d0)
        s = hydrix_saturated_entropy_at_temperature(100.0d0, 1_c_int32_t, f)
        call check("saturated at 100 degC: s_l", f%s_l, 1.31d3)
        call check("saturated s_v", f%s_v, 7.35d3)
        call check("saturated s_lv", f%s_lv, 6.05d3)
        s = hydrix_saturation_temperature(101325.0d0, tc, dtc_dp)
        call check("saturation temperature at 1 atm", tc, 100.0d0)
        call check("saturation temperature slope at 1 atm", dtc_dp, 2.76d-4)

        s = hydrix_state_at_ph(1.0d6, 2.0d6, 1_c_int32_t, e)
        if (e%phase /= hydrix_phase_two_phase) call fail("10 bar, 2 MJ/kg: two-phase")
        call check("10 bar, 2 MJ/kg: x", e%x, 0.614d0)
        call check("10 bar, 2 MJ/kg: tc", e%tc, 180.0d0)
        call check("10 bar, 2 MJ/kg: rho", e%rho, 8.35d0)
        ! An isentropic expansion from 10 MPa, 500 degC to 10 kPa.
        s = hydrix_state_at_pt(1.0d7, 500.0d0, 1_c_int32_t, b)
        call check("10 MPa, 500 degC: s", b%thermo%s, 6.60d3)
        s = hydrix_state_at_ps(1.0d4, b%thermo%s, 1_c_int32_t, g)
        if (g%phase /= hydrix_phase_two_phase) call fail("10 kPa after the expansion: two-phase")
        call check("10 kPa after the expansion: x", g%x, 0.793d0)
        call check("10 kPa after the expansion: tc", g%tc, 45.8d0)
        call check("10 kPa after the expansion: h", g%h, 2.09d6)
        call check("10 kPa after the expansion: rho", g%rho, 0.0859d0)

        ! The liquid range ends at psat(350 degC), 16.5 MPa.
        s = hydrix_check_range(hydrix_range_liquid, 1.0d5, 350.0d0, 0.0d0, r)
        if (r%inside /= 0 .or. r%reason /= hydrix_vapour_side) &
            call fail("hydrix_check_range at 1 bar, 350 degC: vapour side")
        call check("hydrix_check_range bound", r%bound, 1.65d7)
        if (index(hydrix_range_text(r), "16.535 MPa") == 0) &
            call fail("hydrix_range_text names the bound: " // hydrix_range_text(r))
        s = hydrix_check_range(hydrix_range_liquid, 1.0d7, 300.0d0, 0.0d0, r)
        if (r%inside /= 1 .or. hydrix_range_text(r) /= "inside" .or. len(hydrix_range_text(r)) /= 6) &
            call fail("hydrix_range_text inside: " // hydrix_range_text(r))
    end subroutine reference

    ! ---- Helpers ----------------------------------------------------------

    ! A C string of a Fortran one.
    pure function c_str(text) result(chars)
        character(len=*), intent(in) :: text
        character(kind=c_char) :: chars(len_trim(text) + 1)
        integer :: i
        do i = 1, len_trim(text)
            chars(i) = text(i:i)
        end do
        chars(len_trim(text) + 1) = c_null_char
    end function c_str

    function props_values(x) result(v)
        type(hydrix_properties), intent(in) :: x
        real(c_double), allocatable :: v(:)
        v = [x%rho, x%drho_dp, x%drho_dt, x%h, x%dh_dp, x%dh_dt, x%mu, x%dmu_dp, x%dmu_dt, &
             x%nu, x%kappa]
    end function props_values

    function thermo_values(x) result(v)
        type(hydrix_thermo), intent(in) :: x
        real(c_double), allocatable :: v(:)
        v = [x%s, x%ds_dp, x%ds_dt, x%cp, x%cv, x%w, x%alpha, x%kappa_t]
    end function thermo_values

    function pt_values(x) result(v)
        type(hydrix_pt_state), intent(in) :: x
        real(c_double), allocatable :: v(:)
        v = [real(x%phase, c_double), real(x%reason, c_double), props_values(x%props), &
             thermo_values(x%thermo)]
    end function pt_values

    function saturated_values(x) result(v)
        type(hydrix_saturated), intent(in) :: x
        real(c_double), allocatable :: v(:)
        v = [x%tc, x%p, x%dp_dt, x%rho_l, x%drho_l_dt, x%rho_v, x%drho_v_dt, x%h_l, x%dh_l_dt, &
             x%h_v, x%dh_v_dt, x%h_lv, x%dh_lv_dt, x%mu_l, x%dmu_l_dt, x%mu_v, x%dmu_v_dt, &
             x%sigma, x%dsigma_dt]
    end function saturated_values

    function ph_values(x) result(v)
        type(hydrix_ph_state), intent(in) :: x
        real(c_double), allocatable :: v(:)
        v = [real(x%phase, c_double), x%x, x%dx_dp, x%dx_dh, x%tc, x%dtc_dp, x%dtc_dh, x%rho, &
             x%drho_dp, x%drho_dh]
    end function ph_values

    function entropy_values(x) result(v)
        type(hydrix_saturated_entropy), intent(in) :: x
        real(c_double), allocatable :: v(:)
        v = [x%tc, x%p, x%s_l, x%ds_l_dt, x%s_v, x%ds_v_dt, x%s_lv, x%ds_lv_dt]
    end function entropy_values

    function ps_values(x) result(v)
        type(hydrix_ps_state), intent(in) :: x
        real(c_double), allocatable :: v(:)
        v = [real(x%phase, c_double), x%x, x%dx_dp, x%dx_ds, x%tc, x%dtc_dp, x%dtc_ds, x%h, &
             x%dh_dp, x%dh_ds, x%rho, x%drho_dp, x%drho_ds]
    end function ps_values

    function range_values(x) result(v)
        type(hydrix_range_check), intent(in) :: x
        real(c_double), allocatable :: v(:)
        v = [real(x%inside, c_double), real(x%reason, c_double), x%bound]
    end function range_values

    ! The same status and the same bits in every field (NaN included).
    subroutine same(what, inputs, slopes, status, want_status, got, want)
        character(len=*), intent(in) :: what
        real(c_double), intent(in) :: inputs(:)
        integer(c_int32_t), intent(in) :: slopes, status, want_status
        real(c_double), intent(in) :: got(:), want(:)
        integer :: i
        if (status /= want_status) then
            print '(a, a, a, *(es12.4))', "FAIL ", what, " at", inputs
            print '(a, i0, a, i0, a, i0)', "    slopes ", slopes, ": status ", status, ", expected ", &
                want_status
            failures = failures + 1
        end if
        do i = 1, size(want)
            if (transfer(got(i), 0_c_int64_t) /= transfer(want(i), 0_c_int64_t)) then
                print '(a, a, a, *(es12.4))', "FAIL ", what, " at", inputs
                print '(a, i0, a, i0, a, es24.16, a, es24.16)', "    slopes ", slopes, ", field ", i, &
                    ": ", got(i), ", expected ", want(i)
                failures = failures + 1
            end if
        end do
    end subroutine same

    subroutine all_nan(what, v)
        character(len=*), intent(in) :: what
        real(c_double), intent(in) :: v(:)
        if (.not. all(ieee_is_nan(v))) then
            print '(a, a, a, *(es11.3))', "FAIL ", what, ": not all NaN:", v
            failures = failures + 1
        end if
    end subroutine all_nan

    subroutine no_nan(what, v)
        character(len=*), intent(in) :: what
        real(c_double), intent(in) :: v(:)
        if (any(ieee_is_nan(v))) then
            print '(a, a, a, *(es11.3))', "FAIL ", what, ": NaN among", v
            failures = failures + 1
        end if
    end subroutine no_nan

    subroutine fail(what)
        character(len=*), intent(in) :: what
        print '(a, a)', "FAIL ", what
        failures = failures + 1
    end subroutine fail

    subroutine check(what, got, want)
        character(len=*), intent(in) :: what
        real(c_double), intent(in) :: got, want
        if (.not. (abs(got - want) <= ref_tol * abs(want))) then
            print '(a, a, a, es16.8, a, es11.3, a, es9.2)', "FAIL ", what, ": ", got, &
                " expected ", want, " relative error ", abs(got - want) / abs(want)
            failures = failures + 1
        end if
    end subroutine check

    subroutine check_status(what, got, want)
        character(len=*), intent(in) :: what
        integer(c_int32_t), intent(in) :: got, want
        if (got /= want) then
            print '(a, a, a, i0, a, i0)', "FAIL ", what, ": status ", got, " expected ", want
            failures = failures + 1
        end if
    end subroutine check_status

end program test_states
