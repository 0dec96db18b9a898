! The Fortran interfaces against the Linux library: every procedure answers
! under its name with its arguments in place (reference values rounded to
! three significant digits), deriv by value, and the status conventions.
program test_hydrix
    use, intrinsic :: iso_c_binding, only: c_double, c_int32_t
    use, intrinsic :: ieee_arithmetic, only: ieee_is_nan
    use, intrinsic :: iso_fortran_env, only: int64
    use hydrix
    implicit none

    ! Three significant digits: half a unit in the third digit, relative.
    real(c_double), parameter :: ref_tol = 5.0d-3
    ! What a slope keeps when it is not requested.
    real(c_double), parameter :: untouched = -999.0d0
    integer :: failures = 0
    real(c_double) :: v, d1, d2
    integer(c_int32_t) :: ierr

    ! Saturation line.
    call saprh2o(v, d1, 1_c_int32_t, 100.0d0)
    call check("saprh2o psat at 100 degC", v, 1.01d5)
    call check("saprh2o dpsatdt at 100 degC", d1, 3.62d3)
    d1 = untouched
    call saprh2o(v, d1, 2_c_int32_t, 100.0d0)
    call check_exact("saprh2o deriv = 2 leaves dpsatdt", d1, untouched)
    call sateh2o(v, d1, 101325.0d0, 0.0d0, ierr)
    call check("sateh2o tsat at 1 atm", v, 100.0d0)
    call check("sateh2o dtsatdp at 1 atm", d1, 2.76d-4)
    call check_status("sateh2o at 1 atm", ierr, hydrix_success)
    call sateh2o(v, d1, 49999.99d0, 0.0d0, ierr)
    call check_status("sateh2o below 50 kPa", ierr, hydrix_outside_validity)
    call surftenh2o(v, 20.0d0)
    call check("surftenh2o at 20 degC", v, 0.0728d0)

    ! Compressed liquid at 20 degC, 1 bar; ierr keeps a preset 9 on success.
    ierr = 9
    call dylqh2o(v, d1, d2, -1_c_int32_t, 1.0d5, 20.0d0, ierr)
    call check("dylqh2o rho", v, 998.0d0)
    call check("dylqh2o drhodp", d1, 4.55d-7)
    call check("dylqh2o drhodt", d2, -0.206d0)
    call check_status("dylqh2o keeps ierr on success", ierr, 9_c_int32_t)
    ierr = 0
    call complqh2o(v, 1.0d5, 20.0d0, ierr)
    call check("complqh2o kappa", v, 4.55d-10)
    call enlqh2o(v, d1, d2, 1_c_int32_t, 1.0d5, 20.0d0, ierr)
    call check("enlqh2o h", v, 8.40d4)
    call check("enlqh2o dhdp", d1, 9.41d-4)
    call check("enlqh2o dhdt", d2, 4.18d3)
    call vdilqh2o(v, d1, d2, 1_c_int32_t, 1.0d5, 20.0d0)
    call check("vdilqh2o mu", v, 1.00d-3)
    call check("vdilqh2o dmudp", d1, -1.24d-13)
    call check("vdilqh2o dmudt", d2, -2.44d-5)
    call vkilqh2o(v, 1.0d5, 20.0d0, ierr)
    call check("vkilqh2o nu", v, 1.00d-6)
    call check_status("liquid calls at 20 degC, 1 bar", ierr, hydrix_success)
    v = untouched
    call dylqh2o(v, d1, d2, 1_c_int32_t, 1.0d5, 350.0d0, ierr)
    call check_status("dylqh2o at 350 degC, 1 bar", ierr, hydrix_outside_validity)
    call check_exact("dylqh2o leaves rho on failure", v, untouched)
    ierr = 0
    call vkilqh2o(v, 1.0d5, 350.0d0, ierr)
    call check_status("vkilqh2o at 350 degC, 1 bar", ierr, hydrix_outside_validity)
    if (.not. ieee_is_nan(v)) call fail("vkilqh2o writes NaN on failure")

    ! Superheated steam at 400 degC, 10 MPa.
    call dyvph2o(v, d1, d2, 1_c_int32_t, 1.0d7, 400.0d0)
    call check("dyvph2o rho", v, 37.9d0)
    call check("dyvph2o drhodp", d1, 4.56d-6)
    call check("dyvph2o drhodt", d2, -0.102d0)
    call compvph2o(v, 1.0d7, 400.0d0)
    call check("compvph2o kappa", v, 1.20d-7)
    call envph2o(v, d1, d2, 1_c_int32_t, 1.0d7, 400.0d0)
    call check("envph2o h", v, 3.10d6)
    call check("envph2o dhdp", d1, -0.0217d0)
    call check("envph2o dhdt", d2, 3.09d3)
    call vdivph2o(v, d1, d2, 1_c_int32_t, 1.0d7, 400.0d0)
    call check("vdivph2o mu", v, 2.58d-5)
    call check("vdivph2o dmudp", d1, 1.84d-13)
    call check("vdivph2o dmudt", d2, 3.66d-8)
    call vkivph2o(v, 1.0d7, 400.0d0)
    call check("vkivph2o nu", v, 6.80d-7)
    d1 = untouched
    d2 = untouched
    call envph2o(v, d1, d2, 0_c_int32_t, 1.0d7, 400.0d0)
    call check("envph2o h without slopes", v, 3.10d6)
    call check_exact("envph2o deriv = 0 leaves dhdp", d1, untouched)
    call check_exact("envph2o deriv = 0 leaves dhdt", d2, untouched)

    ! Brine: wtpct first.
    call saprbrinehaas1976(20.0d0, v, 150.0d0)
    call check("saprbrinehaas1976 at 20 wt%, 150 degC", v, 4.03d5)
    call dylqbrinehaas1970(10.0d0, v, 2.0d7, 300.0d0, ierr)
    call check("dylqbrinehaas1970 at 10 wt%, 20 MPa, 300 degC", v, 847.0d0)
    call check_status("dylqbrinehaas1970 in range", ierr, hydrix_success)
    call dylqbrinehaas1970(10.0d0, v, 2.0d7, 50.0d0, ierr)
    call check_status("dylqbrinehaas1970 at 50 degC", ierr, hydrix_brine_temperature)
    call dylqbrinehaas1970(30.0d0, v, 2.0d7, 100.0d0, ierr)
    call check_status("dylqbrinehaas1970 at 30 wt%", ierr, hydrix_brine_molality)

    if (hydrix_status_meaning(hydrix_outside_validity) /= "outside the validity of the formulation") &
        call fail("hydrix_status_meaning(2)")

    if (failures > 0) then
        print '(i0, a)', failures, " check(s) failed"
        error stop 1
    end if
    print '(a)', "all checks passed"

contains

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

    ! Bit for bit: an output left alone keeps exactly what the caller stored.
    subroutine check_exact(what, got, want)
        character(len=*), intent(in) :: what
        real(c_double), intent(in) :: got, want
        if (transfer(got, 0_int64) /= transfer(want, 0_int64)) then
            print '(a, a, a, es24.16)', "FAIL ", what, ": ", got
            failures = failures + 1
        end if
    end subroutine check_exact

    subroutine check_status(what, got, want)
        character(len=*), intent(in) :: what
        integer(c_int32_t), intent(in) :: got, want
        if (got /= want) then
            print '(a, a, a, i0, a, i0)', "FAIL ", what, ": status ", got, " expected ", want
            failures = failures + 1
        end if
    end subroutine check_status

end program test_hydrix
