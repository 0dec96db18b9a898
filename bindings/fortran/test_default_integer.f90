! Built with -fdefault-integer-8: every procedure with deriv takes a plain
! default-kind integer (8 bytes here) and does exactly what it does with the
! same value as an integer(c_int32_t), slopes left alone included; so do the
! calls of hydrix_ext.h with their slopes flag, and an array's count is a
! plain size().
program test_default_integer
    use, intrinsic :: iso_c_binding, only: c_double, c_int32_t, c_size_t, c_loc
    use, intrinsic :: iso_fortran_env, only: int64
    use, intrinsic :: ieee_arithmetic, only: ieee_is_nan
    use hydrix
    implicit none

    real(c_double), parameter :: untouched = -999.0d0
    integer, parameter :: derivs(4) = [1, -1, 0, 2]
    real(c_double) :: a(3), b(3)
    integer(c_int32_t) :: ierr_a, ierr_b
    integer :: failures = 0, k, d

    if (kind(derivs) /= int64) call fail("compile with -fdefault-integer-8")
    do k = 1, size(derivs)
        d = derivs(k)

        a = untouched; b = untouched
        call saprh2o(a(1), a(2), d, 100.0d0)
        call saprh2o(b(1), b(2), int(d, c_int32_t), 100.0d0)
        call compare("saprh2o", d, a, b)

        a = untouched; b = untouched; ierr_a = 0; ierr_b = 0
        call dylqh2o(a(1), a(2), a(3), d, 1.0d5, 20.0d0, ierr_a)
        call dylqh2o(b(1), b(2), b(3), int(d, c_int32_t), 1.0d5, 20.0d0, ierr_b)
        call compare("dylqh2o", d, a, b)
        if (ierr_a /= ierr_b) call fail("dylqh2o status")

        a = untouched; b = untouched
        call enlqh2o(a(1), a(2), a(3), d, 1.0d5, 20.0d0, ierr_a)
        call enlqh2o(b(1), b(2), b(3), int(d, c_int32_t), 1.0d5, 20.0d0, ierr_b)
        call compare("enlqh2o", d, a, b)
        if (ierr_a /= ierr_b) call fail("enlqh2o status")

        a = untouched; b = untouched
        call vdilqh2o(a(1), a(2), a(3), d, 1.0d5, 20.0d0)
        call vdilqh2o(b(1), b(2), b(3), int(d, c_int32_t), 1.0d5, 20.0d0)
        call compare("vdilqh2o", d, a, b)

        a = untouched; b = untouched
        call dyvph2o(a(1), a(2), a(3), d, 1.0d7, 400.0d0)
        call dyvph2o(b(1), b(2), b(3), int(d, c_int32_t), 1.0d7, 400.0d0)
        call compare("dyvph2o", d, a, b)

        a = untouched; b = untouched
        call envph2o(a(1), a(2), a(3), d, 1.0d7, 400.0d0)
        call envph2o(b(1), b(2), b(3), int(d, c_int32_t), 1.0d7, 400.0d0)
        call compare("envph2o", d, a, b)

        a = untouched; b = untouched
        call vdivph2o(a(1), a(2), a(3), d, 1.0d7, 400.0d0)
        call vdivph2o(b(1), b(2), b(3), int(d, c_int32_t), 1.0d7, 400.0d0)
        call compare("vdivph2o", d, a, b)
    end do
    ! A slope asked for is written, one not asked for is not.
    a = untouched
    call dylqh2o(a(1), a(2), a(3), 1, 1.0d5, 20.0d0, ierr_a)
    if (transfer(a(2), 0_int64) == transfer(untouched, 0_int64)) call fail("dylqh2o deriv = 1 writes no slope")
    a = untouched
    call dylqh2o(a(1), a(2), a(3), 2, 1.0d5, 20.0d0, ierr_a)
    if (transfer(a(2), 0_int64) /= transfer(untouched, 0_int64)) call fail("dylqh2o deriv = 2 writes a slope")

    call whole_states()

    if (failures > 0) then
        print '(i0, a)', failures, " check(s) failed"
        error stop 1
    end if
    print '(a)', "all checks passed"

contains

    ! The slopes flag of the whole states: nonzero asks for the slopes, also
    ! where only bits above the low 32 are set.
    subroutine whole_states()
        integer, parameter :: flags(4) = [1, 0, -1, 2**32]
        ! Two liquid states and one above the boundary to region 3, refused.
        real(c_double), target :: p(3) = [1.0d5, 1.0d7, 3.0d7], tc(3) = [20.0d0, 200.0d0, 400.0d0]
        real(c_double), target :: rho(3), drhodp(3), drhodt(3)
        type(hydrix_properties) :: a, b
        type(hydrix_pt_state) :: states(3), one
        integer(c_int32_t) :: status(3), s
        real(c_double) :: want(3)
        integer :: k, i

        do k = 1, size(flags)
            s = hydrix_liquid_state(1.0d5, 20.0d0, flags(k), a)
            if (s /= 0) call fail("hydrix_liquid_state status")
            s = hydrix_liquid_state(1.0d5, 20.0d0, merge(1_c_int32_t, 0_c_int32_t, flags(k) /= 0), b)
            call compare("hydrix_liquid_state", flags(k), [a%rho, a%drho_dp, a%dh_dt], &
                [b%rho, b%drho_dp, b%dh_dt])
            if (ieee_is_nan(a%drho_dp) .eqv. flags(k) /= 0) &
                call fail("hydrix_liquid_state slopes flag")
        end do
        if (hydrix_state_at_pt_array(size(p), p, tc, 1, states, status) /= 1) &
            call fail("hydrix_state_at_pt_array count")
        do i = 1, size(p)
            s = hydrix_state_at_pt(p(i), tc(i), 1_c_int32_t, one)
            if (s /= status(i)) call fail("hydrix_state_at_pt_array status")
            call compare("hydrix_state_at_pt_array", 1, [states(i)%props%h, states(i)%thermo%s, &
                states(i)%thermo%ds_dt], [one%props%h, one%thermo%s, one%thermo%ds_dt])
        end do
        if (hydrix_procedure_array(hydrix_dylqh2o, size(p, kind=c_size_t), 1, &
            [c_loc(p), c_loc(tc)], [c_loc(rho), c_loc(drhodp), c_loc(drhodt)], status) /= 1) &
            call fail("hydrix_procedure_array count")
        do i = 1, 2
            s = 0
            call dylqh2o(want(1), want(2), want(3), 1, p(i), tc(i), s)
            call compare("hydrix_procedure_array", 1, [rho(i), drhodp(i), drhodt(i)], want)
        end do
    end subroutine whole_states

    subroutine fail(what)
        character(len=*), intent(in) :: what
        print '(a, a)', "FAIL ", what
        failures = failures + 1
    end subroutine fail

    ! The same bits from both kinds of deriv.
    subroutine compare(name, d, got, want)
        character(len=*), intent(in) :: name
        integer, intent(in) :: d
        real(c_double), intent(in) :: got(3), want(3)
        integer :: i
        do i = 1, 3
            if (transfer(got(i), 0_int64) /= transfer(want(i), 0_int64)) then
                print '(a, a, a, i0, a, i0, a, es24.16, a, es24.16)', "FAIL ", name, " deriv ", d, &
                    " output ", i, ": ", got(i), " with c_int32_t ", want(i)
                failures = failures + 1
            end if
        end do
    end subroutine compare

end program test_default_integer
