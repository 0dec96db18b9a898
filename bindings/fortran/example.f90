! Liquid water at 1 bar and 20 degC from Fortran.
program example
    use, intrinsic :: iso_c_binding, only: c_double, c_int32_t
    use hydrix
    implicit none
    real(c_double) :: p = 1.0d5, tc = 20.0d0
    real(c_double) :: rho = 0, drhodp = 0, drhodt = 0, h = 0, dhdp = 0, dhdt = 0
    type(hydrix_pt_state) :: state
    integer(c_int32_t) :: ierr

    ierr = 0   ! the liquid procedures only ever write a failure
    call dylqh2o(rho, drhodp, drhodt, 1_c_int32_t, p, tc, ierr)
    call enlqh2o(h, dhdp, dhdt, 0_c_int32_t, p, tc, ierr)   ! no slopes
    if (ierr /= hydrix_success) then
        print '(a)', hydrix_status_meaning(ierr)
        stop 1
    end if
    print '(a, f8.3, a, es10.3, a)', "rho = ", rho, " kg/m3, drho/dT = ", drhodt, " kg/m3/K"
    print '(a, f8.1, a)', "h   = ", h, " J/kg"

    ! The whole state in one call: phase, props (rho, h, mu with slopes, nu,
    ! kappa) and thermo (s, cp, cv, w, alpha, kappa_t).
    if (hydrix_state_at_pt(p, tc, 0_c_int32_t, state) /= hydrix_success) stop 1
    print '(a, f8.2, a, f8.1, a)', "s   = ", state%thermo%s, " J/(kg K), w = ", state%thermo%w, " m/s"
end program example
