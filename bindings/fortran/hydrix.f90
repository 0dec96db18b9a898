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
!
! Beside them, the calls of hydrix_ext.h as functions under their C names:
! the whole states, the saturated phases, the saturation temperature, the
! states at (p, T), (p, h) and (p, s), the ranges of validity, and their
! array forms. Their result structs are `type, bind(C)` twins of the C
! structs, with the same names and fields (hydrix_properties,
! hydrix_pt_state, ...). Inputs by value; a scalar call returns its status,
! an array call (an integer(c_size_t) count n, size(p, kind=c_size_t), and
! arrays of at least n elements) returns the number of elements whose status
! is not 0 and writes one status per element to `status`, which may be left
! out. Every field of a result is written on every call, NaN where it holds
! no valid result (every field when the status is not 0, the slopes when
! none were asked for). `slopes` asks for the slopes when nonzero; like
! deriv it is an integer(c_int32_t) or an 8-byte integer, so a plain 1
! serves under -fdefault-integer-8 too.
module hydrix
    use, intrinsic :: iso_c_binding, only: c_double, c_int32_t, c_int64_t, c_size_t, c_char, &
        c_null_char, c_ptr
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

    ! ---- The calls of hydrix_ext.h ----------------------------------------

    public :: hydrix_properties, hydrix_thermo, hydrix_pt_state, hydrix_saturated
    public :: hydrix_ph_state, hydrix_saturated_entropy, hydrix_ps_state, hydrix_range_check
    public :: hydrix_liquid_state, hydrix_liquid_state_array
    public :: hydrix_steam_state, hydrix_steam_state_array
    public :: hydrix_state_at_pt, hydrix_state_at_pt_array
    public :: hydrix_liquid_thermo, hydrix_steam_thermo
    public :: hydrix_saturation_temperature, hydrix_saturation_temperature_array
    public :: hydrix_saturated_at_temperature, hydrix_saturated_at_temperature_array
    public :: hydrix_saturated_at_pressure, hydrix_saturated_at_pressure_array
    public :: hydrix_state_at_ph, hydrix_state_at_ph_array
    public :: hydrix_saturated_entropy_at_temperature, hydrix_saturated_entropy_at_temperature_array
    public :: hydrix_saturated_entropy_at_pressure, hydrix_saturated_entropy_at_pressure_array
    public :: hydrix_state_at_ps, hydrix_state_at_ps_array
    public :: hydrix_check_range, hydrix_check_range_array, hydrix_range_reason_array
    public :: hydrix_range_text
    public :: hydrix_procedure_array

    ! The phase of hydrix_ph_state, hydrix_ps_state and hydrix_pt_state; 0 when refused.
    integer(c_int32_t), parameter, public :: hydrix_phase_liquid = 1
    integer(c_int32_t), parameter, public :: hydrix_phase_two_phase = 2
    integer(c_int32_t), parameter, public :: hydrix_phase_steam = 3

    ! The formulation whose range hydrix_check_range is asked about.
    integer(c_int32_t), parameter, public :: hydrix_range_saturation = 1
    integer(c_int32_t), parameter, public :: hydrix_range_liquid = 2
    integer(c_int32_t), parameter, public :: hydrix_range_steam = 3
    integer(c_int32_t), parameter, public :: hydrix_range_brine = 4
    integer(c_int32_t), parameter, public :: hydrix_range_saturation_pressure = 5
    integer(c_int32_t), parameter, public :: hydrix_range_brine_vapour_pressure = 6

    ! Which bound a state lies beyond (the `reason` of the results), and the
    ! unit of that bound.
    integer(c_int32_t), parameter, public :: hydrix_inside = 0
    integer(c_int32_t), parameter, public :: hydrix_not_a_number = 1       ! an input NaN or infinite
    integer(c_int32_t), parameter, public :: hydrix_below_temperature = 2  ! degC
    integer(c_int32_t), parameter, public :: hydrix_above_temperature = 3  ! degC
    integer(c_int32_t), parameter, public :: hydrix_below_pressure = 4     ! Pa
    integer(c_int32_t), parameter, public :: hydrix_above_pressure = 5     ! Pa
    integer(c_int32_t), parameter, public :: hydrix_vapour_side = 6        ! liquid below psat, Pa
    integer(c_int32_t), parameter, public :: hydrix_liquid_side = 7        ! steam above psat, Pa
    integer(c_int32_t), parameter, public :: hydrix_above_boundary = 8     ! steam above region 3, Pa
    integer(c_int32_t), parameter, public :: hydrix_above_molality = 9     ! brine, weight percent
    integer(c_int32_t), parameter, public :: hydrix_salinity_as_water = 10 ! wtpct 0 or 100
    integer(c_int32_t), parameter, public :: hydrix_unknown_range = 11     ! bound NaN

    ! The selectors of hydrix_procedure_array, one per procedure.
    integer(c_int32_t), parameter, public :: hydrix_saprh2o = 1
    integer(c_int32_t), parameter, public :: hydrix_sateh2o = 2
    integer(c_int32_t), parameter, public :: hydrix_surftenh2o = 3
    integer(c_int32_t), parameter, public :: hydrix_dylqh2o = 4
    integer(c_int32_t), parameter, public :: hydrix_complqh2o = 5
    integer(c_int32_t), parameter, public :: hydrix_enlqh2o = 6
    integer(c_int32_t), parameter, public :: hydrix_vdilqh2o = 7
    integer(c_int32_t), parameter, public :: hydrix_vkilqh2o = 8
    integer(c_int32_t), parameter, public :: hydrix_dyvph2o = 9
    integer(c_int32_t), parameter, public :: hydrix_compvph2o = 10
    integer(c_int32_t), parameter, public :: hydrix_envph2o = 11
    integer(c_int32_t), parameter, public :: hydrix_vdivph2o = 12
    integer(c_int32_t), parameter, public :: hydrix_vkivph2o = 13
    integer(c_int32_t), parameter, public :: hydrix_saprbrinehaas1976 = 14
    integer(c_int32_t), parameter, public :: hydrix_dylqbrinehaas1970 = 15

    ! The result structs, field for field those of hydrix_ext.h (a test holds
    ! the offsets and sizes to the C compiler's). Units: degC, Pa, kg/m3,
    ! J/kg, J/(kg K), Pa s, m2/s, m/s, N/m; slopes per Pa and per K unless
    ! the name says otherwise.

    ! A whole state of one phase.
    type, bind(C) :: hydrix_properties
        real(c_double) :: rho, drho_dp, drho_dt ! density
        real(c_double) :: h, dh_dp, dh_dt       ! specific enthalpy
        real(c_double) :: mu, dmu_dp, dmu_dt    ! dynamic viscosity
        real(c_double) :: nu                    ! kinematic viscosity
        real(c_double) :: kappa                 ! isothermal compressibility, 1/Pa
    end type hydrix_properties

    ! Entropy and the properties derived from the slopes of the same state.
    type, bind(C) :: hydrix_thermo
        real(c_double) :: s, ds_dp, ds_dt ! specific entropy
        real(c_double) :: cp              ! isobaric heat capacity
        real(c_double) :: cv              ! isochoric heat capacity
        real(c_double) :: w               ! speed of sound
        real(c_double) :: alpha           ! isobaric expansion coefficient, 1/K
        real(c_double) :: kappa_t         ! isothermal compressibility, 1/Pa
    end type hydrix_thermo

    ! One state at (p, tc): ds_dp and ds_dt are NaN unless slopes were asked
    ! for; s, cp, cv, w, alpha and kappa_t are always given.
    type, bind(C) :: hydrix_pt_state
        integer(c_int32_t) :: phase  ! hydrix_phase_liquid or _steam; 0 when refused
        integer(c_int32_t) :: reason ! hydrix_inside or the bound it lies beyond
        type(hydrix_properties) :: props
        type(hydrix_thermo) :: thermo
    end type hydrix_pt_state

    ! Both phases on the saturation line; each slope along the line, per K.
    type, bind(C) :: hydrix_saturated
        real(c_double) :: tc, p, dp_dt
        real(c_double) :: rho_l, drho_l_dt
        real(c_double) :: rho_v, drho_v_dt
        real(c_double) :: h_l, dh_l_dt
        real(c_double) :: h_v, dh_v_dt
        real(c_double) :: h_lv, dh_lv_dt ! latent heat h_v - h_l
        real(c_double) :: mu_l, dmu_l_dt
        real(c_double) :: mu_v, dmu_v_dt
        real(c_double) :: sigma, dsigma_dt ! surface tension
    end type hydrix_saturated

    ! The state at (p, h): slopes per Pa at constant h and per J/kg at constant p.
    type, bind(C) :: hydrix_ph_state
        integer(c_int32_t) :: phase ! hydrix_phase_*; 0 when refused
        real(c_double) :: x, dx_dp, dx_dh ! quality, 0 liquid to 1 steam
        real(c_double) :: tc, dtc_dp, dtc_dh
        real(c_double) :: rho, drho_dp, drho_dh
    end type hydrix_ph_state

    ! The saturated phases' entropy; each slope along the line, per K.
    type, bind(C) :: hydrix_saturated_entropy
        real(c_double) :: tc, p
        real(c_double) :: s_l, ds_l_dt
        real(c_double) :: s_v, ds_v_dt
        real(c_double) :: s_lv, ds_lv_dt ! s_v - s_l
    end type hydrix_saturated_entropy

    ! The state at (p, s): slopes per Pa at constant s and per J/(kg K) at constant p.
    type, bind(C) :: hydrix_ps_state
        integer(c_int32_t) :: phase ! hydrix_phase_*; 0 when refused
        real(c_double) :: x, dx_dp, dx_ds
        real(c_double) :: tc, dtc_dp, dtc_ds
        real(c_double) :: h, dh_dp, dh_ds
        real(c_double) :: rho, drho_dp, drho_ds
    end type hydrix_ps_state

    ! Whether a state lies inside the range of a formulation, and if not why.
    ! text: "inside", or the reason in words with the bound and its unit,
    ! UTF-8, NUL to the end (hydrix_range_text gives it as a string).
    type, bind(C) :: hydrix_range_check
        integer(c_int32_t) :: inside ! 1 inside, 0 outside
        integer(c_int32_t) :: reason ! hydrix_inside or the bound it lies beyond
        real(c_double) :: bound      ! the bound, in the reason's unit; NaN when inside
        character(kind=c_char) :: text(160)
    end type hydrix_range_check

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

    ! Whole states, the saturated phases and the states at (p, h) and (p, s).

    interface hydrix_liquid_state
        ! Compressed liquid, IFC-67 sub-region 1, every field bit for bit that of
        ! the liquid procedure giving it; status 2 where any of them refuses.
        function hydrix_liquid_state(p, tc, slopes, out) &
                bind(C, name="hydrix_liquid_state") result(status)
            import :: c_double, c_int32_t, hydrix_properties
            real(c_double), value, intent(in) :: p, tc
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_properties), intent(out) :: out
            integer(c_int32_t) :: status
        end function hydrix_liquid_state
        module procedure hydrix_liquid_state_i64
    end interface hydrix_liquid_state

    interface hydrix_liquid_state_array
        function hydrix_liquid_state_array(n, p, tc, slopes, out, status) &
                bind(C, name="hydrix_liquid_state_array") result(failed)
            import :: c_double, c_int32_t, c_size_t, hydrix_properties
            integer(c_size_t), value, intent(in) :: n
            real(c_double), intent(in) :: p(*), tc(*)
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_properties), intent(out) :: out(*)
            integer(c_int32_t), intent(out), optional :: status(*)
            integer(c_size_t) :: failed
        end function hydrix_liquid_state_array
        module procedure hydrix_liquid_state_array_i64
    end interface hydrix_liquid_state_array

    interface hydrix_steam_state
        ! Superheated steam, IFC-67 sub-region 2, bit for bit the steam procedures;
        ! status 2 where a requested output is not finite.
        function hydrix_steam_state(p, tc, slopes, out) &
                bind(C, name="hydrix_steam_state") result(status)
            import :: c_double, c_int32_t, hydrix_properties
            real(c_double), value, intent(in) :: p, tc
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_properties), intent(out) :: out
            integer(c_int32_t) :: status
        end function hydrix_steam_state
        module procedure hydrix_steam_state_i64
    end interface hydrix_steam_state

    interface hydrix_steam_state_array
        function hydrix_steam_state_array(n, p, tc, slopes, out, status) &
                bind(C, name="hydrix_steam_state_array") result(failed)
            import :: c_double, c_int32_t, c_size_t, hydrix_properties
            integer(c_size_t), value, intent(in) :: n
            real(c_double), intent(in) :: p(*), tc(*)
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_properties), intent(out) :: out(*)
            integer(c_int32_t), intent(out), optional :: status(*)
            integer(c_size_t) :: failed
        end function hydrix_steam_state_array
        module procedure hydrix_steam_state_array_i64
    end interface hydrix_steam_state_array

    interface hydrix_state_at_pt
        ! The state at (p, tc) in the phase the formulation gives it (liquid at
        ! p = psat(tc) exactly); status 2 with the reason elsewhere.
        function hydrix_state_at_pt(p, tc, slopes, out) &
                bind(C, name="hydrix_state_at_pt") result(status)
            import :: c_double, c_int32_t, hydrix_pt_state
            real(c_double), value, intent(in) :: p, tc
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_pt_state), intent(out) :: out
            integer(c_int32_t) :: status
        end function hydrix_state_at_pt
        module procedure hydrix_state_at_pt_i64
    end interface hydrix_state_at_pt

    interface hydrix_state_at_pt_array
        function hydrix_state_at_pt_array(n, p, tc, slopes, out, status) &
                bind(C, name="hydrix_state_at_pt_array") result(failed)
            import :: c_double, c_int32_t, c_size_t, hydrix_pt_state
            integer(c_size_t), value, intent(in) :: n
            real(c_double), intent(in) :: p(*), tc(*)
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_pt_state), intent(out) :: out(*)
            integer(c_int32_t), intent(out), optional :: status(*)
            integer(c_size_t) :: failed
        end function hydrix_state_at_pt_array
        module procedure hydrix_state_at_pt_array_i64
    end interface hydrix_state_at_pt_array

    interface hydrix_liquid_thermo
        ! One phase with entropy, cp, cv, w, alpha, kappa_t and no phase test.
        function hydrix_liquid_thermo(p, tc, slopes, out) &
                bind(C, name="hydrix_liquid_thermo") result(status)
            import :: c_double, c_int32_t, hydrix_pt_state
            real(c_double), value, intent(in) :: p, tc
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_pt_state), intent(out) :: out
            integer(c_int32_t) :: status
        end function hydrix_liquid_thermo
        module procedure hydrix_liquid_thermo_i64
    end interface hydrix_liquid_thermo

    interface hydrix_steam_thermo
        function hydrix_steam_thermo(p, tc, slopes, out) &
                bind(C, name="hydrix_steam_thermo") result(status)
            import :: c_double, c_int32_t, hydrix_pt_state
            real(c_double), value, intent(in) :: p, tc
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_pt_state), intent(out) :: out
            integer(c_int32_t) :: status
        end function hydrix_steam_thermo
        module procedure hydrix_steam_thermo_i64
    end interface hydrix_steam_thermo

    interface hydrix_saturated_at_temperature
        ! Saturated liquid and vapour, 0 to 350 degC (610.8 Pa to 16.535 MPa).
        function hydrix_saturated_at_temperature(tc, slopes, out) &
                bind(C, name="hydrix_saturated_at_temperature") result(status)
            import :: c_double, c_int32_t, hydrix_saturated
            real(c_double), value, intent(in) :: tc
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_saturated), intent(out) :: out
            integer(c_int32_t) :: status
        end function hydrix_saturated_at_temperature
        module procedure hydrix_saturated_at_temperature_i64
    end interface hydrix_saturated_at_temperature

    interface hydrix_saturated_at_temperature_array
        function hydrix_saturated_at_temperature_array(n, tc, slopes, out, status) &
                bind(C, name="hydrix_saturated_at_temperature_array") result(failed)
            import :: c_double, c_int32_t, c_size_t, hydrix_saturated
            integer(c_size_t), value, intent(in) :: n
            real(c_double), intent(in) :: tc(*)
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_saturated), intent(out) :: out(*)
            integer(c_int32_t), intent(out), optional :: status(*)
            integer(c_size_t) :: failed
        end function hydrix_saturated_at_temperature_array
        module procedure hydrix_saturated_at_temperature_array_i64
    end interface hydrix_saturated_at_temperature_array

    interface hydrix_saturated_at_pressure
        function hydrix_saturated_at_pressure(p, slopes, out) &
                bind(C, name="hydrix_saturated_at_pressure") result(status)
            import :: c_double, c_int32_t, hydrix_saturated
            real(c_double), value, intent(in) :: p
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_saturated), intent(out) :: out
            integer(c_int32_t) :: status
        end function hydrix_saturated_at_pressure
        module procedure hydrix_saturated_at_pressure_i64
    end interface hydrix_saturated_at_pressure

    interface hydrix_saturated_at_pressure_array
        function hydrix_saturated_at_pressure_array(n, p, slopes, out, status) &
                bind(C, name="hydrix_saturated_at_pressure_array") result(failed)
            import :: c_double, c_int32_t, c_size_t, hydrix_saturated
            integer(c_size_t), value, intent(in) :: n
            real(c_double), intent(in) :: p(*)
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_saturated), intent(out) :: out(*)
            integer(c_int32_t), intent(out), optional :: status(*)
            integer(c_size_t) :: failed
        end function hydrix_saturated_at_pressure_array
        module procedure hydrix_saturated_at_pressure_array_i64
    end interface hydrix_saturated_at_pressure_array

    interface hydrix_state_at_ph
        ! The state at pressure and enthalpy: phase, quality, temperature, density.
        function hydrix_state_at_ph(p, h, slopes, out) &
                bind(C, name="hydrix_state_at_ph") result(status)
            import :: c_double, c_int32_t, hydrix_ph_state
            real(c_double), value, intent(in) :: p, h
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_ph_state), intent(out) :: out
            integer(c_int32_t) :: status
        end function hydrix_state_at_ph
        module procedure hydrix_state_at_ph_i64
    end interface hydrix_state_at_ph

    interface hydrix_state_at_ph_array
        function hydrix_state_at_ph_array(n, p, h, slopes, out, status) &
                bind(C, name="hydrix_state_at_ph_array") result(failed)
            import :: c_double, c_int32_t, c_size_t, hydrix_ph_state
            integer(c_size_t), value, intent(in) :: n
            real(c_double), intent(in) :: p(*), h(*)
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_ph_state), intent(out) :: out(*)
            integer(c_int32_t), intent(out), optional :: status(*)
            integer(c_size_t) :: failed
        end function hydrix_state_at_ph_array
        module procedure hydrix_state_at_ph_array_i64
    end interface hydrix_state_at_ph_array

    interface hydrix_saturated_entropy_at_temperature
        ! Entropy of the saturated phases, over the ranges of hydrix_saturated.
        function hydrix_saturated_entropy_at_temperature(tc, slopes, out) &
                bind(C, name="hydrix_saturated_entropy_at_temperature") result(status)
            import :: c_double, c_int32_t, hydrix_saturated_entropy
            real(c_double), value, intent(in) :: tc
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_saturated_entropy), intent(out) :: out
            integer(c_int32_t) :: status
        end function hydrix_saturated_entropy_at_temperature
        module procedure hydrix_saturated_entropy_at_temperature_i64
    end interface hydrix_saturated_entropy_at_temperature

    interface hydrix_saturated_entropy_at_temperature_array
        function hydrix_saturated_entropy_at_temperature_array(n, tc, slopes, out, status) &
                bind(C, name="hydrix_saturated_entropy_at_temperature_array") result(failed)
            import :: c_double, c_int32_t, c_size_t, hydrix_saturated_entropy
            integer(c_size_t), value, intent(in) :: n
            real(c_double), intent(in) :: tc(*)
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_saturated_entropy), intent(out) :: out(*)
            integer(c_int32_t), intent(out), optional :: status(*)
            integer(c_size_t) :: failed
        end function hydrix_saturated_entropy_at_temperature_array
        module procedure hydrix_saturated_entropy_at_temperature_array_i64
    end interface hydrix_saturated_entropy_at_temperature_array

    interface hydrix_saturated_entropy_at_pressure
        function hydrix_saturated_entropy_at_pressure(p, slopes, out) &
                bind(C, name="hydrix_saturated_entropy_at_pressure") result(status)
            import :: c_double, c_int32_t, hydrix_saturated_entropy
            real(c_double), value, intent(in) :: p
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_saturated_entropy), intent(out) :: out
            integer(c_int32_t) :: status
        end function hydrix_saturated_entropy_at_pressure
        module procedure hydrix_saturated_entropy_at_pressure_i64
    end interface hydrix_saturated_entropy_at_pressure

    interface hydrix_saturated_entropy_at_pressure_array
        function hydrix_saturated_entropy_at_pressure_array(n, p, slopes, out, status) &
                bind(C, name="hydrix_saturated_entropy_at_pressure_array") result(failed)
            import :: c_double, c_int32_t, c_size_t, hydrix_saturated_entropy
            integer(c_size_t), value, intent(in) :: n
            real(c_double), intent(in) :: p(*)
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_saturated_entropy), intent(out) :: out(*)
            integer(c_int32_t), intent(out), optional :: status(*)
            integer(c_size_t) :: failed
        end function hydrix_saturated_entropy_at_pressure_array
        module procedure hydrix_saturated_entropy_at_pressure_array_i64
    end interface hydrix_saturated_entropy_at_pressure_array

    interface hydrix_state_at_ps
        ! The state at pressure and entropy; status 3 if the temperature iteration
        ! does not settle.
        function hydrix_state_at_ps(p, s, slopes, out) &
                bind(C, name="hydrix_state_at_ps") result(status)
            import :: c_double, c_int32_t, hydrix_ps_state
            real(c_double), value, intent(in) :: p, s
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_ps_state), intent(out) :: out
            integer(c_int32_t) :: status
        end function hydrix_state_at_ps
        module procedure hydrix_state_at_ps_i64
    end interface hydrix_state_at_ps

    interface hydrix_state_at_ps_array
        function hydrix_state_at_ps_array(n, p, s, slopes, out, status) &
                bind(C, name="hydrix_state_at_ps_array") result(failed)
            import :: c_double, c_int32_t, c_size_t, hydrix_ps_state
            integer(c_size_t), value, intent(in) :: n
            real(c_double), intent(in) :: p(*), s(*)
            integer(c_int32_t), value, intent(in) :: slopes
            type(hydrix_ps_state), intent(out) :: out(*)
            integer(c_int32_t), intent(out), optional :: status(*)
            integer(c_size_t) :: failed
        end function hydrix_state_at_ps_array
        module procedure hydrix_state_at_ps_array_i64
    end interface hydrix_state_at_ps_array

    interface
        ! The saturation temperature tc (degC) at p and its slope dtc_dp (K/Pa),
        ! without iteration, from 610.8 Pa to 16.535 MPa; status 2 outside, with
        ! both NaN. sateh2o keeps its own iteration from 50 kPa to 100 MPa.
        function hydrix_saturation_temperature(p, tc, dtc_dp) &
                bind(C, name="hydrix_saturation_temperature") result(status)
            import :: c_double, c_int32_t
            real(c_double), value, intent(in) :: p
            real(c_double), intent(out) :: tc, dtc_dp
            integer(c_int32_t) :: status
        end function hydrix_saturation_temperature

        function hydrix_saturation_temperature_array(n, p, tc, dtc_dp, status) &
                bind(C, name="hydrix_saturation_temperature_array") result(failed)
            import :: c_double, c_int32_t, c_size_t
            integer(c_size_t), value, intent(in) :: n
            real(c_double), intent(in) :: p(*)
            real(c_double), intent(out) :: tc(*), dtc_dp(*)
            integer(c_int32_t), intent(out), optional :: status(*)
            integer(c_size_t) :: failed
        end function hydrix_saturation_temperature_array

        ! Is (p, tc, wtpct) inside the range of the formulation `range`
        ! (hydrix_range_*)? Inputs the range does not use are ignored. Status 0,
        ! or 6 for an unknown range.
        function hydrix_check_range(range, p, tc, wtpct, out) &
                bind(C, name="hydrix_check_range") result(status)
            import :: c_double, c_int32_t, hydrix_range_check
            integer(c_int32_t), value, intent(in) :: range
            real(c_double), value, intent(in) :: p, tc, wtpct
            type(hydrix_range_check), intent(out) :: out
            integer(c_int32_t) :: status
        end function hydrix_check_range

        ! The same over n states. An input the range ignores may be left out
        ! (one it uses, left out, reads as NaN: "not a finite number").
        function hydrix_check_range_array(range, n, p, tc, wtpct, out, status) &
                bind(C, name="hydrix_check_range_array") result(failed)
            import :: c_double, c_int32_t, c_size_t, hydrix_range_check
            integer(c_int32_t), value, intent(in) :: range
            integer(c_size_t), value, intent(in) :: n
            real(c_double), intent(in), optional :: p(*), tc(*), wtpct(*)
            type(hydrix_range_check), intent(out) :: out(*)
            integer(c_int32_t), intent(out), optional :: status(*)
            integer(c_size_t) :: failed
        end function hydrix_check_range_array

        ! Only the reason of each state (hydrix_inside or the bound), without
        ! the texts: for a simulator that wants to know which cells lie outside
        ! (their texts then from hydrix_check_range). An unknown range gives
        ! each reason hydrix_unknown_range and each status 6.
        function hydrix_range_reason_array(range, n, p, tc, wtpct, reason, status) &
                bind(C, name="hydrix_range_reason_array") result(failed)
            import :: c_double, c_int32_t, c_size_t
            integer(c_int32_t), value, intent(in) :: range
            integer(c_size_t), value, intent(in) :: n
            real(c_double), intent(in), optional :: p(*), tc(*), wtpct(*)
            integer(c_int32_t), intent(out) :: reason(*)
            integer(c_int32_t), intent(out), optional :: status(*)
            integer(c_size_t) :: failed
        end function hydrix_range_reason_array
    end interface

    interface hydrix_procedure_array
        ! One of the fifteen procedures (selector hydrix_saprh2o, ...) on n
        ! states: inputs(k) = c_loc of the array of its k-th input, outputs(k)
        ! that of its k-th output, in the order of the procedure's arguments
        ! (dylqh2o: inputs [p, tc], outputs [rho, drhodp, drhodt]); the arrays
        ! need the target attribute. Slope outputs may be c_null_ptr when deriv
        ! asks for none. Element i gets the procedure's value and status (0 for
        ! those without one), NaN where it writes no output.
        function hydrix_procedure_array(selector, n, deriv, inputs, outputs, status) &
                bind(C, name="hydrix_procedure_array") result(failed)
            import :: c_int32_t, c_size_t, c_ptr
            integer(c_int32_t), value, intent(in) :: selector
            integer(c_size_t), value, intent(in) :: n
            integer(c_int32_t), value, intent(in) :: deriv
            type(c_ptr), intent(in) :: inputs(*), outputs(*)
            integer(c_int32_t), intent(out), optional :: status(*)
            integer(c_size_t) :: failed
        end function hydrix_procedure_array
        module procedure hydrix_procedure_array_i64
    end interface hydrix_procedure_array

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

    ! The 8-byte-integer forms of the calls with slopes.

    function hydrix_liquid_state_i64(p, tc, slopes, out) result(status)
        real(c_double), value, intent(in) :: p, tc
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_properties), intent(out) :: out
        integer(c_int32_t) :: status
        status = hydrix_liquid_state(p, tc, nonzero(slopes), out)
    end function hydrix_liquid_state_i64

    function hydrix_liquid_state_array_i64(n, p, tc, slopes, out, status) result(failed)
        integer(c_size_t), value, intent(in) :: n
        real(c_double), intent(in) :: p(*), tc(*)
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_properties), intent(out) :: out(*)
        integer(c_int32_t), intent(out), optional :: status(*)
        integer(c_size_t) :: failed
        failed = hydrix_liquid_state_array(n, p, tc, nonzero(slopes), out, status)
    end function hydrix_liquid_state_array_i64

    function hydrix_steam_state_i64(p, tc, slopes, out) result(status)
        real(c_double), value, intent(in) :: p, tc
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_properties), intent(out) :: out
        integer(c_int32_t) :: status
        status = hydrix_steam_state(p, tc, nonzero(slopes), out)
    end function hydrix_steam_state_i64

    function hydrix_steam_state_array_i64(n, p, tc, slopes, out, status) result(failed)
        integer(c_size_t), value, intent(in) :: n
        real(c_double), intent(in) :: p(*), tc(*)
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_properties), intent(out) :: out(*)
        integer(c_int32_t), intent(out), optional :: status(*)
        integer(c_size_t) :: failed
        failed = hydrix_steam_state_array(n, p, tc, nonzero(slopes), out, status)
    end function hydrix_steam_state_array_i64

    function hydrix_state_at_pt_i64(p, tc, slopes, out) result(status)
        real(c_double), value, intent(in) :: p, tc
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_pt_state), intent(out) :: out
        integer(c_int32_t) :: status
        status = hydrix_state_at_pt(p, tc, nonzero(slopes), out)
    end function hydrix_state_at_pt_i64

    function hydrix_state_at_pt_array_i64(n, p, tc, slopes, out, status) result(failed)
        integer(c_size_t), value, intent(in) :: n
        real(c_double), intent(in) :: p(*), tc(*)
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_pt_state), intent(out) :: out(*)
        integer(c_int32_t), intent(out), optional :: status(*)
        integer(c_size_t) :: failed
        failed = hydrix_state_at_pt_array(n, p, tc, nonzero(slopes), out, status)
    end function hydrix_state_at_pt_array_i64

    function hydrix_liquid_thermo_i64(p, tc, slopes, out) result(status)
        real(c_double), value, intent(in) :: p, tc
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_pt_state), intent(out) :: out
        integer(c_int32_t) :: status
        status = hydrix_liquid_thermo(p, tc, nonzero(slopes), out)
    end function hydrix_liquid_thermo_i64

    function hydrix_steam_thermo_i64(p, tc, slopes, out) result(status)
        real(c_double), value, intent(in) :: p, tc
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_pt_state), intent(out) :: out
        integer(c_int32_t) :: status
        status = hydrix_steam_thermo(p, tc, nonzero(slopes), out)
    end function hydrix_steam_thermo_i64

    function hydrix_saturated_at_temperature_i64(tc, slopes, out) result(status)
        real(c_double), value, intent(in) :: tc
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_saturated), intent(out) :: out
        integer(c_int32_t) :: status
        status = hydrix_saturated_at_temperature(tc, nonzero(slopes), out)
    end function hydrix_saturated_at_temperature_i64

    function hydrix_saturated_at_temperature_array_i64(n, tc, slopes, out, status) result(failed)
        integer(c_size_t), value, intent(in) :: n
        real(c_double), intent(in) :: tc(*)
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_saturated), intent(out) :: out(*)
        integer(c_int32_t), intent(out), optional :: status(*)
        integer(c_size_t) :: failed
        failed = hydrix_saturated_at_temperature_array(n, tc, nonzero(slopes), out, status)
    end function hydrix_saturated_at_temperature_array_i64

    function hydrix_saturated_at_pressure_i64(p, slopes, out) result(status)
        real(c_double), value, intent(in) :: p
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_saturated), intent(out) :: out
        integer(c_int32_t) :: status
        status = hydrix_saturated_at_pressure(p, nonzero(slopes), out)
    end function hydrix_saturated_at_pressure_i64

    function hydrix_saturated_at_pressure_array_i64(n, p, slopes, out, status) result(failed)
        integer(c_size_t), value, intent(in) :: n
        real(c_double), intent(in) :: p(*)
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_saturated), intent(out) :: out(*)
        integer(c_int32_t), intent(out), optional :: status(*)
        integer(c_size_t) :: failed
        failed = hydrix_saturated_at_pressure_array(n, p, nonzero(slopes), out, status)
    end function hydrix_saturated_at_pressure_array_i64

    function hydrix_state_at_ph_i64(p, h, slopes, out) result(status)
        real(c_double), value, intent(in) :: p, h
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_ph_state), intent(out) :: out
        integer(c_int32_t) :: status
        status = hydrix_state_at_ph(p, h, nonzero(slopes), out)
    end function hydrix_state_at_ph_i64

    function hydrix_state_at_ph_array_i64(n, p, h, slopes, out, status) result(failed)
        integer(c_size_t), value, intent(in) :: n
        real(c_double), intent(in) :: p(*), h(*)
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_ph_state), intent(out) :: out(*)
        integer(c_int32_t), intent(out), optional :: status(*)
        integer(c_size_t) :: failed
        failed = hydrix_state_at_ph_array(n, p, h, nonzero(slopes), out, status)
    end function hydrix_state_at_ph_array_i64

    function hydrix_saturated_entropy_at_temperature_i64(tc, slopes, out) result(status)
        real(c_double), value, intent(in) :: tc
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_saturated_entropy), intent(out) :: out
        integer(c_int32_t) :: status
        status = hydrix_saturated_entropy_at_temperature(tc, nonzero(slopes), out)
    end function hydrix_saturated_entropy_at_temperature_i64

    function hydrix_saturated_entropy_at_temperature_array_i64(n, tc, slopes, out, status) &
            result(failed)
        integer(c_size_t), value, intent(in) :: n
        real(c_double), intent(in) :: tc(*)
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_saturated_entropy), intent(out) :: out(*)
        integer(c_int32_t), intent(out), optional :: status(*)
        integer(c_size_t) :: failed
        failed = hydrix_saturated_entropy_at_temperature_array(n, tc, nonzero(slopes), out, status)
    end function hydrix_saturated_entropy_at_temperature_array_i64

    function hydrix_saturated_entropy_at_pressure_i64(p, slopes, out) result(status)
        real(c_double), value, intent(in) :: p
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_saturated_entropy), intent(out) :: out
        integer(c_int32_t) :: status
        status = hydrix_saturated_entropy_at_pressure(p, nonzero(slopes), out)
    end function hydrix_saturated_entropy_at_pressure_i64

    function hydrix_saturated_entropy_at_pressure_array_i64(n, p, slopes, out, status) &
            result(failed)
        integer(c_size_t), value, intent(in) :: n
        real(c_double), intent(in) :: p(*)
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_saturated_entropy), intent(out) :: out(*)
        integer(c_int32_t), intent(out), optional :: status(*)
        integer(c_size_t) :: failed
        failed = hydrix_saturated_entropy_at_pressure_array(n, p, nonzero(slopes), out, status)
    end function hydrix_saturated_entropy_at_pressure_array_i64

    function hydrix_state_at_ps_i64(p, s, slopes, out) result(status)
        real(c_double), value, intent(in) :: p, s
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_ps_state), intent(out) :: out
        integer(c_int32_t) :: status
        status = hydrix_state_at_ps(p, s, nonzero(slopes), out)
    end function hydrix_state_at_ps_i64

    function hydrix_state_at_ps_array_i64(n, p, s, slopes, out, status) result(failed)
        integer(c_size_t), value, intent(in) :: n
        real(c_double), intent(in) :: p(*), s(*)
        integer(c_int64_t), value, intent(in) :: slopes
        type(hydrix_ps_state), intent(out) :: out(*)
        integer(c_int32_t), intent(out), optional :: status(*)
        integer(c_size_t) :: failed
        failed = hydrix_state_at_ps_array(n, p, s, nonzero(slopes), out, status)
    end function hydrix_state_at_ps_array_i64

    ! The 32-bit slopes flag of an 8-byte one: nonzero asks for the slopes, as
    ! in the C calls (a plain conversion would drop the high bits).
    pure function nonzero(slopes) result(f)
        integer(c_int64_t), intent(in) :: slopes
        integer(c_int32_t) :: f
        f = merge(1_c_int32_t, 0_c_int32_t, slopes /= 0)
    end function nonzero

    function hydrix_procedure_array_i64(selector, n, deriv, inputs, outputs, status) &
            result(failed)
        integer(c_int32_t), value, intent(in) :: selector
        integer(c_size_t), value, intent(in) :: n
        integer(c_int64_t), value, intent(in) :: deriv
        type(c_ptr), intent(in) :: inputs(*), outputs(*)
        integer(c_int32_t), intent(out), optional :: status(*)
        integer(c_size_t) :: failed
        failed = hydrix_procedure_array(selector, n, flag(deriv), inputs, outputs, status)
    end function hydrix_procedure_array_i64

    ! The text of a range check as a Fortran string: its characters up to the
    ! first NUL (UTF-8 bytes as they are).
    function hydrix_range_text(check) result(text)
        type(hydrix_range_check), intent(in) :: check
        character(len=:), allocatable :: text
        integer :: i, n
        n = size(check%text)
        do i = 1, size(check%text)
            if (check%text(i) == c_null_char) then
                n = i - 1
                exit
            end if
        end do
        allocate(character(len=n) :: text)
        do i = 1, n
            text(i:i) = check%text(i)
        end do
    end function hydrix_range_text

end module hydrix
