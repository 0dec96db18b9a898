! Built with -fdefault-integer-8: every procedure with deriv takes a plain
! default-kind integer (8 bytes here) and does exactly what it does with the
! same value as an integer(c_int32_t), slopes left alone included.
program test_default_integer
    use, intrinsic :: iso_c_binding, only: c_double, c_int32_t
    use, intrinsic :: iso_fortran_env, only: int64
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
