! hydrix for Fortran hosts: interfaces to the fifteen procedures of the
! library, callable under their own names.
!
! Units: temperature tc in degC, pressure p absolute in Pa, SI outputs;
! slopes per Pa at constant temperature and per K at constant pressure. Every
! real is passed by reference; deriv is a logical integer passed by value,
! true when bit 0 is set (pass 1 or 0): when false the slope outputs are left
! as they were. Each procedure with deriv is a generic name that takes it as
! an integer(c_int32_t) or as an 8-byte integer, so a plain 1 serves under
! -fdefault-integer-8 too; ierr is always an integer(c_int32_t).
!
! ierr: 0 success, 2 outside the validity of the formulation, 3 the
! saturation temperature did not converge, 4 brine temperature outside 75 to
! 325 degC, 5 brine molality outside 0 to 7.3 mol/kg. The liquid procedures
! with ierr only ever write 2: set ierr = 0 before calling them.
!
! Outputs that a procedure may leave alone (slopes, and the results of a
! failing call) are intent(inout), so they keep the caller's values.
module hydrix
    use, intrinsic :: iso_c_binding, only: c_double, c_int32_t, c_int64_t
    implicit none
    private

    public :: saprh2o, sateh2o, surftenh2o
    public :: dylqh2o, complqh2o, enlqh2o, vdilqh2o, vkilqh2o
    public :: dyvph2o, compvph2o, envph2o, vdivph2o, vkivph2o
    public :: saprbrinehaas1976, dylqbrinehaas1970
    public :: hydrix_status_meaning

    integer(c_int32_t), parameter, public :: hydrix_success = 0
    integer(c_int32_t), parameter, public :: hydrix_outside_validity = 2
    integer(c_int32_t), parameter, public :: hydrix_not_converged = 3
    integer(c_int32_t), parameter, public :: hydrix_brine_temperature = 4
    integer(c_int32_t), parameter, public :: hydrix_brine_molality = 5
    integer(c_int32_t), parameter, public :: hydrix_invalid_argument = 6

    ! Saturation line of pure water.

    interface saprh2o
        ! Saturation pressure psat (Pa) at tc; dpsatdt in Pa/K.
        subroutine saprh2o(psat, dpsatdt, deriv, tc) bind(C, name="saprh2o")
            import :: c_double, c_int32_t
            real(c_double), intent(out) :: psat
            real(c_double), intent(inout) :: dpsatdt
            integer(c_int32_t), value, intent(in) :: deriv
            real(c_double), intent(in) :: tc
        end subroutine saprh2o
        module procedure saprh2o_i64
    end interface saprh2o

    interface
        ! Saturation temperature tsat (degC) at p by Newton iteration from
        ! tguess (degC; below 1 selects a built-in estimate); dtsatdp in K/Pa.
        ! To start from the last result, pass a copy of tsat as tguess.
        subroutine sateh2o(tsat, dtsatdp, p, tguess, ierr) bind(C, name="sateh2o")
            import :: c_double, c_int32_t
            real(c_double), intent(inout) :: tsat, dtsatdp
            real(c_double), intent(in) :: p, tguess
            integer(c_int32_t), intent(out) :: ierr
        end subroutine sateh2o

        ! Surface tension sigma (N/m) at tc; 0 at and above 374.15 degC.
        subroutine surftenh2o(sigma, tc) bind(C, name="surftenh2o")
            import :: c_double
            real(c_double), intent(out) :: sigma
            real(c_double), intent(in) :: tc
        end subroutine surftenh2o
    end interface

    ! Compressed liquid water, IFC-67 sub-region 1.

    interface dylqh2o
        ! Density rho (kg/m3), drhodp (kg/m3 per Pa), drhodt (kg/m3 per K).
        subroutine dylqh2o(rho, drhodp, drhodt, deriv, p, tc, ierr) bind(C, name="dylqh2o")
            import :: c_double, c_int32_t
            real(c_double), intent(inout) :: rho, drhodp, drhodt
            integer(c_int32_t), value, intent(in) :: deriv
            real(c_double), intent(in) :: p, tc
            integer(c_int32_t), intent(inout) :: ierr
        end subroutine dylqh2o
        module procedure dylqh2o_i64
    end interface dylqh2o

    interface
        ! Isothermal compressibility kappa (1/Pa); NaN on status 2.
        subroutine complqh2o(kappa, p, tc, ierr) bind(C, name="complqh2o")
            import :: c_double, c_int32_t
            real(c_double), intent(out) :: kappa
            real(c_double), intent(in) :: p, tc
            integer(c_int32_t), intent(inout) :: ierr
        end subroutine complqh2o

    end interface

    interface enlqh2o
        ! Specific enthalpy h (J/kg), dhdp (m3/kg), dhdt (J/(kg K)).
        subroutine enlqh2o(h, dhdp, dhdt, deriv, p, tc, ierr) bind(C, name="enlqh2o")
            import :: c_double, c_int32_t
            real(c_double), intent(inout) :: h, dhdp, dhdt
            integer(c_int32_t), value, intent(in) :: deriv
            real(c_double), intent(in) :: p, tc
            integer(c_int32_t), intent(inout) :: ierr
        end subroutine enlqh2o
        module procedure enlqh2o_i64
    end interface enlqh2o

    interface vdilqh2o
        ! Dynamic viscosity mu (Pa s), dmudp (Pa s per Pa), dmudt (Pa s per K).
        subroutine vdilqh2o(mu, dmudp, dmudt, deriv, p, tc) bind(C, name="vdilqh2o")
            import :: c_double, c_int32_t
            real(c_double), intent(out) :: mu
            real(c_double), intent(inout) :: dmudp, dmudt
            integer(c_int32_t), value, intent(in) :: deriv
            real(c_double), intent(in) :: p, tc
        end subroutine vdilqh2o
        module procedure vdilqh2o_i64
    end interface vdilqh2o

    interface
        ! Kinematic viscosity nu (m2/s); NaN on status 2.
        subroutine vkilqh2o(nu, p, tc, ierr) bind(C, name="vkilqh2o")
            import :: c_double, c_int32_t
            real(c_double), intent(out) :: nu
            real(c_double), intent(in) :: p, tc
            integer(c_int32_t), intent(inout) :: ierr
        end subroutine vkilqh2o
    end interface

    ! Superheated steam, IFC-67 sub-region 2: no validity test, no status.

    interface dyvph2o
        ! Density rho (kg/m3), drhodp (kg/m3 per Pa), drhodt (kg/m3 per K).
        subroutine dyvph2o(rho, drhodp, drhodt, deriv, p, tc) bind(C, name="dyvph2o")
            import :: c_double, c_int32_t
            real(c_double), intent(out) :: rho
            real(c_double), intent(inout) :: drhodp, drhodt
            integer(c_int32_t), value, intent(in) :: deriv
            real(c_double), intent(in) :: p, tc
        end subroutine dyvph2o
        module procedure dyvph2o_i64
    end interface dyvph2o

    interface
        ! Isothermal compressibility kappa (1/Pa).
        subroutine compvph2o(kappa, p, tc) bind(C, name="compvph2o")
            import :: c_double
            real(c_double), intent(out) :: kappa
            real(c_double), intent(in) :: p, tc
        end subroutine compvph2o

    end interface

    interface envph2o
        ! Specific enthalpy h (J/kg), dhdp (m3/kg), dhdt (J/(kg K)).
        subroutine envph2o(h, dhdp, dhdt, deriv, p, tc) bind(C, name="envph2o")
            import :: c_double, c_int32_t
            real(c_double), intent(out) :: h
            real(c_double), intent(inout) :: dhdp, dhdt
            integer(c_int32_t), value, intent(in) :: deriv
            real(c_double), intent(in) :: p, tc
        end subroutine envph2o
        module procedure envph2o_i64
    end interface envph2o

    interface vdivph2o
        ! Dynamic viscosity mu (Pa s), dmudp (Pa s per Pa), dmudt (Pa s per K).
        subroutine vdivph2o(mu, dmudp, dmudt, deriv, p, tc) bind(C, name="vdivph2o")
            import :: c_double, c_int32_t
            real(c_double), intent(out) :: mu
            real(c_double), intent(inout) :: dmudp, dmudt
            integer(c_int32_t), value, intent(in) :: deriv
            real(c_double), intent(in) :: p, tc
        end subroutine vdivph2o
        module procedure vdivph2o_i64
    end interface vdivph2o

    interface
        ! Kinematic viscosity nu (m2/s).
        subroutine vkivph2o(nu, p, tc) bind(C, name="vkivph2o")
            import :: c_double
            real(c_double), intent(out) :: nu
            real(c_double), intent(in) :: p, tc
        end subroutine vkivph2o

        ! Sodium-chloride brine, wtpct in weight percent NaCl.

        ! Vapour pressure psat (Pa) after Haas (1976); no range test.
        subroutine saprbrinehaas1976(wtpct, psat, tc) bind(C, name="saprbrinehaas1976")
            import :: c_double
            real(c_double), intent(in) :: wtpct
            real(c_double), intent(out) :: psat
            real(c_double), intent(in) :: tc
        end subroutine saprbrinehaas1976

        ! Liquid density rho (kg/m3) after Haas (1970); ierr 0, 2, 4 or 5,
        ! rho written only on 0.
        subroutine dylqbrinehaas1970(wtpct, rho, p, tc, ierr) bind(C, name="dylqbrinehaas1970")
            import :: c_double, c_int32_t
            real(c_double), intent(in) :: wtpct
            real(c_double), intent(inout) :: rho
            real(c_double), intent(in) :: p, tc
            integer(c_int32_t), intent(out) :: ierr
        end subroutine dylqbrinehaas1970
    end interface

contains

    ! The 32-bit flag of an 8-byte one: bit 0 decides, as in the library.
    pure function flag(deriv) result(f)
        integer(c_int64_t), intent(in) :: deriv
        integer(c_int32_t) :: f
        f = merge(1_c_int32_t, 0_c_int32_t, btest(deriv, 0))
    end function flag

    subroutine saprh2o_i64(psat, dpsatdt, deriv, tc)
        real(c_double), intent(out) :: psat
        real(c_double), intent(inout) :: dpsatdt
        integer(c_int64_t), value, intent(in) :: deriv
        real(c_double), intent(in) :: tc
        call saprh2o(psat, dpsatdt, flag(deriv), tc)
    end subroutine saprh2o_i64

    subroutine dylqh2o_i64(rho, drhodp, drhodt, deriv, p, tc, ierr)
        real(c_double), intent(inout) :: rho, drhodp, drhodt
        integer(c_int64_t), value, intent(in) :: deriv
        real(c_double), intent(in) :: p, tc
        integer(c_int32_t), intent(inout) :: ierr
        call dylqh2o(rho, drhodp, drhodt, flag(deriv), p, tc, ierr)
    end subroutine dylqh2o_i64

    subroutine enlqh2o_i64(h, dhdp, dhdt, deriv, p, tc, ierr)
        real(c_double), intent(inout) :: h, dhdp, dhdt
        integer(c_int64_t), value, intent(in) :: deriv
        real(c_double), intent(in) :: p, tc
        integer(c_int32_t), intent(inout) :: ierr
        call enlqh2o(h, dhdp, dhdt, flag(deriv), p, tc, ierr)
    end subroutine enlqh2o_i64

    subroutine vdilqh2o_i64(mu, dmudp, dmudt, deriv, p, tc)
        real(c_double), intent(out) :: mu
        real(c_double), intent(inout) :: dmudp, dmudt
        integer(c_int64_t), value, intent(in) :: deriv
        real(c_double), intent(in) :: p, tc
        call vdilqh2o(mu, dmudp, dmudt, flag(deriv), p, tc)
    end subroutine vdilqh2o_i64

    subroutine dyvph2o_i64(rho, drhodp, drhodt, deriv, p, tc)
        real(c_double), intent(out) :: rho
        real(c_double), intent(inout) :: drhodp, drhodt
        integer(c_int64_t), value, intent(in) :: deriv
        real(c_double), intent(in) :: p, tc
        call dyvph2o(rho, drhodp, drhodt, flag(deriv), p, tc)
    end subroutine dyvph2o_i64

    subroutine envph2o_i64(h, dhdp, dhdt, deriv, p, tc)
        real(c_double), intent(out) :: h
        real(c_double), intent(inout) :: dhdp, dhdt
        integer(c_int64_t), value, intent(in) :: deriv
        real(c_double), intent(in) :: p, tc
        call envph2o(h, dhdp, dhdt, flag(deriv), p, tc)
    end subroutine envph2o_i64

    subroutine vdivph2o_i64(mu, dmudp, dmudt, deriv, p, tc)
        real(c_double), intent(out) :: mu
        real(c_double), intent(inout) :: dmudp, dmudt
        integer(c_int64_t), value, intent(in) :: deriv
        real(c_double), intent(in) :: p, tc
        call vdivph2o(mu, dmudp, dmudt, flag(deriv), p, tc)
    end subroutine vdivph2o_i64

    ! What a status code means, as one line of ASCII text (degC for the degree
    ! Celsius), the text of the C library's hydrix_status_meaning.
    function hydrix_status_meaning(status) result(meaning)
        integer(c_int32_t), intent(in) :: status
        character(len=:), allocatable :: meaning
        select case (status)
        case (hydrix_success)
            meaning = "success"
        case (hydrix_outside_validity)
            meaning = "outside the validity of the formulation"
        case (hydrix_not_converged)
            meaning = "saturation temperature did not converge"
        case (hydrix_brine_temperature)
            meaning = "brine temperature outside 75 to 325 degC"
        case (hydrix_brine_molality)
            meaning = "brine molality outside 0 to 7.3 mol/kg"
        case (hydrix_invalid_argument)
            meaning = "invalid argument"
        case default
            meaning = "unknown status"
        end select
    end function hydrix_status_meaning

end module hydrix
