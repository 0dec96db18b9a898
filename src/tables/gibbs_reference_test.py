#!/usr/bin/python3
"""The derived Gibbs functions at 50 digits (gibbs_reference.py):

- d zeta/d beta is the reduced volume and zeta - theta d zeta/d theta the
  reduced enthalpy of tables_reference.py, to the 50 digits, at states over
  the ranges of both sub-regions;
- the Maxwell relation ds/dp|T = -dv/dT|p with s from zeta and v from the
  volume equation;
- the reference state: s' = 0 and u' = 0 (to the rounding of the published
  coefficients) at the triple point, the two phases' Gibbs energies equal
  there, so s'' - s' = (h'' - h')/T;
- the constants A2 and B02 of the C++ are the doubles nearest the derived
  ones.

    /usr/bin/python3 src/tables/gibbs_reference_test.py SOURCE_DIR
"""
import os
import re
import sys
import unittest

from mpmath import mp, mpf, diff

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gibbs_reference as g  # noqa: E402
import tables_reference as ref  # noqa: E402

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..")

d = g.d
# (p Pa, tc degC) over each range: sub-region 1 from psat to 100 MPa, 0 to
# 350 degC; sub-region 2 from 1 Pa to the saturation line or the boundary,
# 0 to 800 degC (near both ends, and on the saturation line itself).
LIQUID = [("611.2", "0.01"), ("1e5", "0"), ("1e5", "20"), ("1e8", "0"), ("1e8", "350"),
          ("2e7", "300"), ("1.7e7", "350"), ("5e6", "150"), ("1.01e5", "99.9"),
          ("5e7", "250"), ("3e6", "233")]
STEAM = [("611.2", "0.01"), ("1", "0"), ("1e3", "800"), ("1e8", "800"), ("1e5", "100"),
         ("1e5", "200"), ("1e7", "400"), ("2e7", "380"), ("1.6e7", "350"), ("8.5e6", "300"),
         ("3e7", "500"), ("5e6", "700")]
STATES = [("liquid", p, t) for p, t in LIQUID] + [("steam", p, t) for p, t in STEAM]

CHI = {"liquid": lambda p, t: ref.liquid_volume(p, t) / g.VC,
       "steam": lambda p, t: ref.steam_volume(p, t) / g.VC}
EPS = {"liquid": lambda p, t: ref.liquid_enthalpy(p, t) / g.HSCALE,
       "steam": lambda p, t: ref.steam_enthalpy(p, t) / g.HSCALE}
VOLUME = {"liquid": ref.liquid_volume, "steam": ref.steam_volume}

# 50 digits less the cancellation of the sub-region 1 enthalpy near 0 degC
# (about five digits) and what diff keeps.
RELATIVE = mpf(10) ** -40


def entropy_slopes(region, p, t):
    """ds/dp at constant T and ds/dT at constant p from the second
    derivatives of zeta (one two-variable diff: nesting diff over a
    one-variable diff loses the digits of its step)."""
    zeta = g.ZETA[region]
    th, be = g.reduced(p, t)
    scale = -g.HSCALE / g.TC
    with mp.workdps(2 * mp.dps):  # the difference of a second derivative
        return (+(scale * diff(zeta, (th, be), (1, 1)) / g.PC),
                +(scale * diff(zeta, (th, be), (2, 0)) / g.TC))


def close(x, y, scale=None):
    return abs(x - y) <= RELATIVE * (abs(y) if scale is None else scale)


class Derivatives(unittest.TestCase):
    def test_volume_and_enthalpy_from_zeta(self):
        for region, p, t in STATES:
            p, t = d(p), d(t)
            zeta = g.ZETA[region]
            th, be = g.reduced(p, t)
            chi = diff(lambda q: zeta(th, q), be)
            eps = zeta(th, be) - th * diff(lambda u: zeta(u, be), th)
            with self.subTest(region=region, p=p, tc=t):
                self.assertTrue(close(chi, CHI[region](p, t)), (chi, CHI[region](p, t)))
                self.assertTrue(close(eps, EPS[region](p, t)), (eps, EPS[region](p, t)))

    def test_maxwell_relation(self):
        # ds/dp|T = -dv/dT|p in reduced variables: with sigma = -d zeta/d
        # theta (s = (hc/Tc) sigma), d sigma/d beta from zeta against
        # -d chi/d theta from the volume equation (no zeta). In SI units the
        # two sides differ by the ratio of the enthalpy unit hc = 70120.4 J/kg
        # to pc vc = 22120000 Pa times the double nearest 0.00317 m3/kg,
        # 1 - 7.5e-17: the library's enthalpy and volume carry these units.
        for region, p, t in STATES:
            p, t = d(p), d(t)
            th, be = g.reduced(p, t)
            with mp.workdps(2 * mp.dps):  # the difference of a second derivative
                dsigma_dbeta = -diff(g.ZETA[region], (th, be), (1, 1))
            dchi_dtheta = diff(lambda u: CHI[region](p, u * g.TC - g.T0), th)
            with self.subTest(region=region, p=p, tc=t):
                self.assertTrue(close(dsigma_dbeta, -dchi_dtheta), (dsigma_dbeta, -dchi_dtheta))

    def test_derived_properties_agree_with_their_definitions(self):
        # cp = dh/dT from the enthalpy equation; w^2 = dp/drho at constant s.
        for region, p, t in STATES[::3]:
            p, t = d(p), d(t)
            th = g.thermo(region, p, t)
            enthalpy = ref.liquid_enthalpy if region == "liquid" else ref.steam_enthalpy
            cp = diff(lambda u: enthalpy(p, u), t)
            with self.subTest(region=region, p=p, tc=t):
                # Both scaled by hc: to the 50 digits.
                self.assertTrue(close(th["cp"], cp), (th["cp"], cp))
                # The density by vc, the entropy by hc: to 1e-15 (see above).
                # At constant s: dp/drho = -(ds/dT)/(drho/dT ds/dp/(ds/dT)... )
                # written as the Jacobian d(p, s)/d(rho, s) in (p, T).
                rho = lambda q, u: 1 / VOLUME[region](q, u)  # noqa: E731
                r_p, r_t = diff(lambda q: rho(q, t), p), diff(lambda u: rho(p, u), t)
                s_p, s_t = entropy_slopes(region, p, t)
                w2 = s_t / (r_p * s_t - r_t * s_p)
                self.assertLess(abs(th["w"] ** 2 / w2 - 1), mpf("1e-15"))


class ReferenceState(unittest.TestCase):
    pt, tt = g.P_TRIPLE, g.TC_TRIPLE

    def test_saturated_liquid_at_the_triple_point(self):
        s = g.entropy("liquid", self.pt, self.tt)
        self.assertLess(abs(s), mpf(10) ** -40)
        # u' = h' - p v' is zero by the enthalpy's own constant A1, to the
        # rounding of the published ten-digit coefficients (A1 = -542.2 to
        # 1e-7 is 1e-7 hc = 7 mJ/kg).
        u = ref.liquid_enthalpy(self.pt, self.tt) - self.pt * ref.liquid_volume(self.pt, self.tt)
        self.assertLess(abs(u), mpf("0.002"))

    def test_phases_in_equilibrium_at_the_triple_point(self):
        gl, gv = g.gibbs("liquid", self.pt, self.tt), g.gibbs("steam", self.pt, self.tt)
        self.assertLess(abs(gl - gv), mpf(10) ** -40)
        T = self.tt + g.T0
        ds = g.entropy("steam", self.pt, self.tt) - g.entropy("liquid", self.pt, self.tt)
        dh = ref.steam_enthalpy(self.pt, self.tt) - ref.liquid_enthalpy(self.pt, self.tt)
        self.assertTrue(close(ds, dh / T), (ds, dh / T))
        # The vapour entropy near the published 9.156 kJ/(kg K) of the
        # saturated vapour at the triple point.
        self.assertAlmostEqual(float(ds), 9156.0, delta=5.0)


class CppConstants(unittest.TestCase):
    def constant(self, path, name):
        with open(os.path.join(SOURCE, path)) as f:
            m = re.search(r"constexpr double %s = ([-+0-9.e]+);" % name, f.read())
        self.assertIsNotNone(m, f"{name} in {path}")
        return float(m.group(1))

    def test_c1_constants_are_the_derived_ones(self):
        self.assertEqual(self.constant("src/liquid/region1.h", "A2"), float(g.A2))
        self.assertEqual(self.constant("src/steam/region2.h", "B02"), float(g.B02))


if __name__ == "__main__":
    mp.dps = 50
    unittest.main()
