Attribute VB_Name = "hydrix"
' hydrix for VBA hosts (Excel and the other Office programs): the fifteen
' procedures of hydrix.dll. Import this module (File > Import File in the VBA
' editor) and put the folder of the hydrix.dll of your Office's bitness, x86 or
' x64, on PATH, or write its full path after Lib. A Double ByRef is the
' library's real by reference, deriv a Long by value (1 asks for the slopes, 0
' leaves them as they were), ierr a Long by reference. Temperatures in degC,
' pressures in Pa (absolute), salt in weight percent NaCl.
' Made by src/boundary/procedure_fronts.py from procedure_table.py.
Option Explicit

' Status codes: those the procedures write to ierr, and 6, which only the
' hydrix_ functions of the 64-bit DLL give.
Public Const HYDRIX_STATUS_SUCCESS As Long = 0
Public Const HYDRIX_STATUS_OUTSIDE_VALIDITY As Long = 2
Public Const HYDRIX_STATUS_NOT_CONVERGED As Long = 3
Public Const HYDRIX_STATUS_BRINE_TEMPERATURE As Long = 4
Public Const HYDRIX_STATUS_BRINE_MOLALITY As Long = 5
Public Const HYDRIX_STATUS_INVALID_ARGUMENT As Long = 6

' saturation pressure: psat Pa, dpsatdt Pa/K; tc degC
Declare PtrSafe Sub saprh2o Lib "hydrix.dll" (ByRef psat As Double, ByRef dpsatdt As Double, ByVal deriv As Long, ByRef tc As Double)
' saturation temperature (tguess below 1: built-in start): tsat degC, dtsatdp K/Pa; p Pa, tguess degC; ierr 2, 3 (0 written on entry)
Declare PtrSafe Sub sateh2o Lib "hydrix.dll" (ByRef tsat As Double, ByRef dtsatdp As Double, ByRef p As Double, ByRef tguess As Double, ByRef ierr As Long)
' surface tension: sigma N/m; tc degC
Declare PtrSafe Sub surftenh2o Lib "hydrix.dll" (ByRef sigma As Double, ByRef tc As Double)
' liquid density: rho kg/m3, drhodp kg/m3 per Pa, drhodt kg/m3 per K; p Pa, tc degC; ierr 2 (preset it to 0)
Declare PtrSafe Sub dylqh2o Lib "hydrix.dll" (ByRef rho As Double, ByRef drhodp As Double, ByRef drhodt As Double, ByVal deriv As Long, ByRef p As Double, ByRef tc As Double, ByRef ierr As Long)
' liquid compressibility: kappa 1/Pa; p Pa, tc degC; ierr 2 (preset it to 0)
Declare PtrSafe Sub complqh2o Lib "hydrix.dll" (ByRef kappa As Double, ByRef p As Double, ByRef tc As Double, ByRef ierr As Long)
' liquid enthalpy: h J/kg, dhdp m3/kg, dhdt J/(kg K); p Pa, tc degC; ierr 2 (preset it to 0)
Declare PtrSafe Sub enlqh2o Lib "hydrix.dll" (ByRef h As Double, ByRef dhdp As Double, ByRef dhdt As Double, ByVal deriv As Long, ByRef p As Double, ByRef tc As Double, ByRef ierr As Long)
' liquid dynamic viscosity: mu Pa s, dmudp Pa s per Pa, dmudt Pa s per K; p Pa, tc degC
Declare PtrSafe Sub vdilqh2o Lib "hydrix.dll" (ByRef mu As Double, ByRef dmudp As Double, ByRef dmudt As Double, ByVal deriv As Long, ByRef p As Double, ByRef tc As Double)
' liquid kinematic viscosity: nu m2/s; p Pa, tc degC; ierr 2 (preset it to 0)
Declare PtrSafe Sub vkilqh2o Lib "hydrix.dll" (ByRef nu As Double, ByRef p As Double, ByRef tc As Double, ByRef ierr As Long)
' steam density: rho kg/m3, drhodp kg/m3 per Pa, drhodt kg/m3 per K; p Pa, tc degC
Declare PtrSafe Sub dyvph2o Lib "hydrix.dll" (ByRef rho As Double, ByRef drhodp As Double, ByRef drhodt As Double, ByVal deriv As Long, ByRef p As Double, ByRef tc As Double)
' steam compressibility: kappa 1/Pa; p Pa, tc degC
Declare PtrSafe Sub compvph2o Lib "hydrix.dll" (ByRef kappa As Double, ByRef p As Double, ByRef tc As Double)
' steam enthalpy: h J/kg, dhdp m3/kg, dhdt J/(kg K); p Pa, tc degC
Declare PtrSafe Sub envph2o Lib "hydrix.dll" (ByRef h As Double, ByRef dhdp As Double, ByRef dhdt As Double, ByVal deriv As Long, ByRef p As Double, ByRef tc As Double)
' steam dynamic viscosity: mu Pa s, dmudp Pa s per Pa, dmudt Pa s per K; p Pa, tc degC
Declare PtrSafe Sub vdivph2o Lib "hydrix.dll" (ByRef mu As Double, ByRef dmudp As Double, ByRef dmudt As Double, ByVal deriv As Long, ByRef p As Double, ByRef tc As Double)
' steam kinematic viscosity: nu m2/s; p Pa, tc degC
Declare PtrSafe Sub vkivph2o Lib "hydrix.dll" (ByRef nu As Double, ByRef p As Double, ByRef tc As Double)
' brine vapour pressure, Haas (1976): psat Pa; wtpct wt% NaCl, tc degC
Declare PtrSafe Sub saprbrinehaas1976 Lib "hydrix.dll" (ByRef wtpct As Double, ByRef psat As Double, ByRef tc As Double)
' brine liquid density, Haas (1970): rho kg/m3; wtpct wt% NaCl, p Pa, tc degC; ierr 2, 4, 5 (0 written on entry)
Declare PtrSafe Sub dylqbrinehaas1970 Lib "hydrix.dll" (ByRef wtpct As Double, ByRef rho As Double, ByRef p As Double, ByRef tc As Double, ByRef ierr As Long)

' What a status code means, as one line of text.
Public Function HydrixStatusMeaning(ByVal status As Long) As String
    Select Case status
    Case HYDRIX_STATUS_SUCCESS: HydrixStatusMeaning = "success"
    Case HYDRIX_STATUS_OUTSIDE_VALIDITY: HydrixStatusMeaning = "outside the validity of the formulation"
    Case HYDRIX_STATUS_NOT_CONVERGED: HydrixStatusMeaning = "saturation temperature did not converge"
    Case HYDRIX_STATUS_BRINE_TEMPERATURE: HydrixStatusMeaning = "brine temperature outside 75 to 325 degC"
    Case HYDRIX_STATUS_BRINE_MOLALITY: HydrixStatusMeaning = "brine molality outside 0 to 7.3 mol/kg"
    Case HYDRIX_STATUS_INVALID_ARGUMENT: HydrixStatusMeaning = "invalid argument"
    Case Else: HydrixStatusMeaning = "unknown status"
    End Select
End Function
