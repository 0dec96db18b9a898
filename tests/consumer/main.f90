! Liquid density from Fortran through the installed module (hydrix::fortran);
! deriv is a plain integer literal, of whatever kind the compiler's default is.
program consumer
    use, intrinsic :: iso_c_binding, only: c_double, c_int32_t
    use hydrix
    implicit none
    real(c_double) :: rho, drhodp, drhodt
    integer(c_int32_t) :: ierr

    ierr = 0
    call dylqh2o(rho, drhodp, drhodt, 1, 1.0d5, 20.0d0, ierr)
    if (ierr /= hydrix_success) then
        print '(a)', hydrix_status_meaning(ierr)
        stop 1
    end if
    print '(a, i0, a, f8.3, a, es10.3, a)', "Fortran (default integer of ", kind(1), &
        " bytes): rho(1 bar, 20 degC) = ", rho, " kg/m3, drho/dp = ", drhodp, " kg/m3/Pa"
end program consumer
