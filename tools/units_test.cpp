/*
 * Checks how typed numbers, lists and ranges become values in library units, how output units are
 * chosen and slopes named, and how a mistyped name leads to a suggestion. The tests are mostly
 * tables of rows run through one loop, so a new case is usually one more row. A parser reports
 * success as an empty string, so a test compares the returned text first and looks at the output
 * afterwards. parse_list appends to its vector, which is why the loops create a fresh one for
 * every row. The failing row is named through SCOPED_TRACE or a streamed word.
 */
#include "units.h"

#include "suggest.h"

#include <gtest/gtest.h>

#include <tuple>

#include <cmath>
#include <vector>

namespace hydrix::cli {
namespace {

using Q = Quantity;

// Relative agreement for values that pass through one unit conversion.
constexpr double conversion_tol = 1e-14;

// An input that must be accepted. `expected` is the complete result in library units and in order,
// so a missing or extra value fails the row as well as a wrong one.
struct Good {
    const char* text;
    Q q;
    std::vector<double> expected;
};

TEST(ParseList, ValuesUnitsAndRanges) {
    // Letter case is ignored when one unit fits: "1mpa" is 1 MPa (1e6 Pa), while "1MBAR" is 1 mbar
    // (100 Pa). In "0:10:4" the next step would be 12, past the stop, so the range ends at 8.
    // "1bar:1MPa:3bar" converts each part by its own unit, giving 1e5 to 1e6 Pa in steps of 3e5.
    // 1E-310 is below the normal range of a double but still representable, so it is accepted.
    const Good cases[] = {
        // Bare numbers are degC, Pa and wt%.
        {"20", Q::temperature, {20.0}},
        {"1e5", Q::pressure, {1e5}},
        {"+2.5", Q::pressure, {2.5}},
        {"-5", Q::temperature, {-5.0}},
        {"10", Q::salinity, {10.0}},
        // Pressure units: 1 bar = 1e5 Pa, 1 atm = 101325 Pa, 1 psi = 6894.757... Pa.
        {"1bar", Q::pressure, {1e5}},
        {"0.1MPa", Q::pressure, {1e5}},
        {"101.325kPa", Q::pressure, {101325.0}},
        {"1atm", Q::pressure, {101325.0}},
        {"1013.25hPa", Q::pressure, {101325.0}},
        {"1013.25mbar", Q::pressure, {101325.0}},
        {"1psi", Q::pressure, {6894.757293168361}},
        {"0.02GPa", Q::pressure, {2e7}},
        {"5 bar", Q::pressure, {5e5}},
        // Bar absolute as plant documents write it; any case where that names one unit.
        {"5bara", Q::pressure, {5e5}},
        {"14.7psia", Q::pressure, {14.7 * 6894.757293168361}},
        {"5BAR", Q::pressure, {5e5}},
        {"1kpa", Q::pressure, {1e3}},
        {"1mpa", Q::pressure, {1e6}},
        {"1MBAR", Q::pressure, {1e2}},
        {"2800kj/kg", Q::enthalpy, {2.8e6}},
        {"373.15k", Q::temperature, {100.0}},
        {"20degc", Q::temperature, {20.0}},
        {"1E-310", Q::pressure, {1e-310}},
        // Temperature scales: T/degC = T/K - 273.15 = (T/degF - 32) * 5/9.
        {"373.15K", Q::temperature, {100.0}},
        {"212F", Q::temperature, {100.0}},
        {"20degC", Q::temperature, {20.0}},
        {"20\u00b0C", Q::temperature, {20.0}},
        {"10%", Q::salinity, {10.0}},
        {"10wt%", Q::salinity, {10.0}},
        // Lists and ranges; the stop is included when the steps land on it.
        {"20,40, 60", Q::temperature, {20.0, 40.0, 60.0}},
        {"0:100:25", Q::temperature, {0.0, 25.0, 50.0, 75.0, 100.0}},
        {"0:10:4", Q::temperature, {0.0, 4.0, 8.0}},
        {"0.1:0.3:0.1", Q::temperature, {0.1, 0.2, 0.3}},
        {"5:5:1", Q::temperature, {5.0}},
        {"100:0:-50", Q::temperature, {100.0, 50.0, 0.0}},
        {"0.01,25:50:25,374.15", Q::temperature, {0.01, 25.0, 50.0, 374.15}},
        // A unit on one part of a range serves the parts without one.
        {"1:3:1bar", Q::pressure, {1e5, 2e5, 3e5}},
        {"1bar:1MPa:3bar", Q::pressure, {1e5, 4e5, 7e5, 1e6}},
        // A temperature step converts as a difference: 10 K is 10 degC, 9 degF is 5 degC.
        {"273.15:293.15:10K", Q::temperature, {0.0, 10.0, 20.0}},
        {"32:50:9F", Q::temperature, {0.0, 5.0, 10.0}},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<double> values;
        // A failed ASSERT leaves the whole test, so the rows after it do not run. The size check
        // has to come before the loop, which indexes `expected` by the positions of `values`.
        ASSERT_EQ(parse_list(c.text, c.q, 1000000, values), "");
        ASSERT_EQ(values.size(), c.expected.size());
        // The tolerance is relative for magnitudes above 1 and a fixed 1e-14 below that. A purely
        // relative bound would be zero for an expected 0.0, as from 273.15K, and would demand an
        // exact result.
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.expected[i],
                        conversion_tol * std::fmax(1.0, std::fabs(c.expected[i])))
                << "value " << i;
    }
}

// In doubles 0.1 + 2 * 0.1 is 0.30000000000000004, which the tolerance of the table test would let
// through. Exact equality here proves that the stop is stored as parsed.
TEST(ParseList, RangeStopIsExact) {
    // The last value is the stop itself, not the stop plus accumulated rounding.
    std::vector<double> values;
    ASSERT_EQ(parse_list("0.1:0.3:0.1", Q::temperature, 100, values), "");
    EXPECT_EQ(values.back(), 0.3);
}

// An input that must be refused, with the part of the error text that matters; the wording around
// that part may change without breaking the row.
struct Bad {
    const char* text;
    Q q;
    const char* message; // a part of the error
};

TEST(ParseList, RefusesBadInput) {
    // The limit passed below is 1000000, and "0:1000000:1" has one value more because both ends
    // count. "0:1:1e-300" would need about 1e300 values, so it must be refused before any are
    // generated. 1e-400 is smaller than the smallest double above zero and is an error rather than
    // a silent 0. The last row has 43 characters, of which 40 are shown before the dots.
    const Bad cases[] = {
        {"abc", Q::temperature, "'abc' is not a number"},
        {"", Q::temperature, "empty value"},
        {"  ", Q::pressure, "empty value"},
        {"20,,40", Q::temperature, "empty value in list"},
        {"20,", Q::temperature, "empty value in list"},
        {"nan", Q::temperature, "not a finite number"},
        {"inf", Q::pressure, "not a finite number"},
        {"1e999", Q::pressure, "not a finite number"},
        {"+-1", Q::pressure, "not a number"},
        {"1psig", Q::pressure, "'psig' in '1psig' is a gauge pressure"},
        {"5 barg", Q::pressure, "'barg' in '5 barg' is a gauge pressure"},
        {"1e-400", Q::pressure, "'1e-400' underflows"},
        {"1mbara", Q::pressure, "unknown pressure unit 'mbara'"},
        {"1bar", Q::temperature, "unknown temperature unit 'bar'"},
        {"20C", Q::pressure, "unknown pressure unit 'C'"},
        {"1kg", Q::pressure, "unknown pressure unit 'kg'"},
        {"0:100", Q::temperature, "needs start:stop:step"},
        {"0:100:5:1", Q::temperature, "more than start:stop:step"},
        {"0::5", Q::temperature, "empty part in range"},
        {"10:0:5", Q::temperature, "reversed range '10:0:5'"},
        {"0:10:-1", Q::temperature, "reversed range"},
        {"0:10:0", Q::temperature, "zero step"},
        {"0:1bar:0bar", Q::pressure, "zero step"},
        {"0:1000000:1", Q::temperature, "more than 1000000 values"},
        {"0:1:1e-300", Q::temperature, "more than 1000000 values"},
        // What was typed, shown short and on one line.
        {"20\nxx", Q::temperature, "unknown temperature unit '\\nxx' in '20\\nxx'"},
        {"abcdefghijabcdefghijabcdefghijabcdefghijabc", Q::temperature,
         "'abcdefghijabcdefghijabcdefghijabcdefghij...' is not a number"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<double> values;
        const std::string err = parse_list(c.text, c.q, 1000000, values);
        // Input that is wrongly accepted fails here too: the error is then empty, and no message
        // can be found in it.
        EXPECT_NE(err.find(c.message), std::string::npos) << "error was: " << err;
    }
}

// The limit applies to the whole list and not to each range. "1,2,3:5:1" has 2 single values and 3
// from the range, 5 in all against a limit of 4, although the range alone would fit.
TEST(ParseList, RowLimitCountsEveryPart) {
    std::vector<double> values;
    // Exactly the limit is accepted.
    EXPECT_EQ(parse_list("0:999999:1", Q::temperature, 1000000, values), "");
    EXPECT_EQ(values.size(), 1000000U);
    // Without this, the million values of the previous call would stay in the vector, since
    // parse_list adds to what is there.
    values.clear();
    EXPECT_NE(parse_list("1,2,3:5:1", Q::temperature, 4, values), "");
    values.clear();
    EXPECT_NE(parse_list("1,2,3,4,5", Q::temperature, 4, values), "");
}

// The tolerance is purely relative here, which suits rows whose expected values are well above
// zero. In the range row the unit written on the step also serves the start and stop, so 100
// becomes 1e5 J/kg.
TEST(ParseList, EnthalpyUnits) {
    const Good cases[] = {
        {"2800kJ/kg", Q::enthalpy, {2.8e6}},
        {"1e5", Q::enthalpy, {1e5}},
        {"2.8MJ/kg", Q::enthalpy, {2.8e6}},
        {"100:300:100kJ/kg", Q::enthalpy, {1e5, 2e5, 3e5}},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<double> values;
        ASSERT_EQ(parse_list(c.text, c.q, 100, values), "");
        ASSERT_EQ(values.size(), c.expected.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.expected[i], conversion_tol * c.expected[i]);
    }
}

// The numbers as typed, for the input columns to echo: exact, in the unit
// written, and no unit where the parts of a range disagree.
TEST(ParseList, KeepsTheNumbersAsTyped) {
    struct Case {
        const char* text;
        // In the unit written, not the library's; left empty when `unit` is null, because the
        // numbers are then not compared.
        std::vector<double> numbers;
        const char* unit; // shown name, or null for none
    };
    const Case cases[] = {
        {"14.7psi", {14.7}, "psi"},
        {"1:3:1bar", {1.0, 2.0, 3.0}, "bar"},
        {"0.1:0.3:0.1MPa", {0.1, 0.2, 0.3}, "MPa"}, // the stop exactly as written
        {"1bar:1MPa:3bar", {}, nullptr},
        {"1e5", {1e5}, "Pa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Typed> values;
        ASSERT_EQ(parse_list(c.text, Q::pressure, 100, values), "");
        for (std::size_t i = 0; i < values.size(); ++i) {
            // When the parts of a range carry different units, no single unit describes the
            // numbers, so the null pointer is all that is checked.
            if (c.unit == nullptr) {
                EXPECT_EQ(values[i].unit, nullptr);
                continue;
            }
            ASSERT_NE(values[i].unit, nullptr);
            EXPECT_EQ(values[i].unit->shown, c.unit);
            // The last number must match to the bit, because it is the stop as typed: 0.3, not 0.1
            // plus two steps. A single value is also its own last one, so 14.7 is held to the same
            // rule. Numbers in between may carry rounding from the stepping.
            if (i + 1 == values.size()) {
                EXPECT_EQ(values[i].number, c.numbers.back());
            }
            EXPECT_NEAR(values[i].number, c.numbers[i], 1e-12 * c.numbers[i]);
        }
    }
}

TEST(OutputUnits, ChoicesAndTheirErrors) {
    struct Case {
        const char* text;
        Q q;
        const char* shown; // the unit of q after the choice
        const char* error; // a part of the error, or empty
    };
    // Items apply from left to right and a later one wins: "engineering,si" ends at Pa, and
    // "engineering,p=MPa" replaces bar. An alias reports the shared display name, so cP appears as
    // mPa·s. A column name such as h_lv sets the unit of its whole quantity, here enthalpy.
    const Case cases[] = {
        {"engineering", Q::pressure, "bar", ""},
        {"engineering", Q::enthalpy, "kJ/kg", ""},
        {"engineering", Q::viscosity, "mPa\u00b7s", ""},
        {"engineering", Q::kinematic_viscosity, "mm\u00b2/s", ""},
        {"engineering", Q::surface_tension, "mN/m", ""},
        {"engineering", Q::temperature, "\u00b0C", ""},
        {"engineering,si", Q::pressure, "Pa", ""},
        {"engineering,p=MPa", Q::pressure, "MPa", ""},
        {"h=kJ/kg", Q::enthalpy, "kJ/kg", ""},
        {"h_lv=MJ/kg", Q::enthalpy, "MJ/kg", ""},
        {"enthalpy=kJ/kg", Q::enthalpy, "kJ/kg", ""},
        {"rho=g/cm3", Q::density, "g/cm\u00b3", ""},
        {"mu=cP", Q::viscosity, "mPa\u00b7s", ""},
        {"tc=K", Q::temperature, "K", ""},
        {" p = bar ", Q::pressure, "bar", ""},
        {"h=kJ", Q::enthalpy, "", "unknown enthalpy unit 'kJ' for h"},
        {"h=", Q::enthalpy, "", "unknown enthalpy unit '' for h"},
        {"rhoo=g/cm3", Q::density, "", "unknown quantity 'rhoo' (did you mean rho?)"},
        {"imperial", Q::pressure, "", "neither engineering, si nor KEY=UNIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Built anew for each row, so it starts from the library's units and no earlier choice
        // carries over.
        UnitChoice choice;
        const std::string err = parse_units(c.text, choice);
        if (*c.error != '\0') {
            EXPECT_NE(err.find(c.error), std::string::npos) << "error was: " << err;
            // After an expected error the choice is not examined, so these rows do not settle what
            // a refused text leaves in it.
            continue;
        }
        EXPECT_EQ(err, "");
        EXPECT_EQ(choice.of(c.q).shown, c.shown);
    }
}

TEST(OutputUnits, ConversionsAndSlopeNames) {
    UnitChoice u;
    // The preset comes first and tc=F then replaces its temperature unit; the other quantities
    // keep their engineering units for the checks below.
    ASSERT_EQ(parse_units("engineering,tc=F", u), "");
    // 100 degC = 212 degF; 1 MPa = 10 bar; a slope per degF is 5/9 of one per K.
    EXPECT_DOUBLE_EQ(to_unit(100.0, u.of(Q::temperature)), 212.0);
    EXPECT_DOUBLE_EQ(to_unit(1e6, u.of(Q::pressure)), 10.0);
    // A slope uses the scales without the offset of 32. 4180 J/kg per K is 4.18 kJ/kg per K, and a
    // degree Fahrenheit is 5/9 of a kelvin, which leaves about 2.32 kJ/kg per degree.
    EXPECT_DOUBLE_EQ(slope_to_units(4180.0, u.of(Q::enthalpy), u.of(Q::temperature)),
                     4.18 * 5.0 / 9.0);
    // The numerator is a pure number, so the denominator alone changes the value: 1e-9 per Pa
    // times 1e5 Pa in a bar is 1e-4 per bar.
    EXPECT_DOUBLE_EQ(slope_to_units(1e-9, u.of(Q::none), u.of(Q::pressure)), 1e-4);
    // Brackets keep a header to one reading. A quotient over a plain unit joins the two
    // denominators, as in kJ/(kg·bar); a quotient in the denominator is bracketed whole. A product
    // such as mPa·s needs no brackets in the numerator.
    const std::pair<std::pair<const char*, const char*>, const char*> names[] = {
        {{"kJ/kg", "bar"}, "kJ/(kg\u00b7bar)"},
        {{"Pa", "K"}, "Pa/K"},
        {{"K", "Pa"}, "K/Pa"},
        {{"1", "bar"}, "1/bar"},
        {{"K", "J/kg"}, "K/(J/kg)"},
        {{"kg/m\u00b3", "J/kg"}, "(kg/m\u00b3)/(J/kg)"},
        {{"mPa\u00b7s", "bar"}, "mPa\u00b7s/bar"},
    };
    for (const auto& [in, expected] : names)
        EXPECT_EQ(slope_unit_text(in.first, in.second), expected);
}

TEST(Suggest, NearestName) {
    const std::vector<std::string> groups = {"saturation", "liquid", "steam",
                                             "brine",      "ph",     "call"};
    // Slips of one missing letter or of swapped letters, including a swap in a name of two
    // letters.
    const std::pair<const char*, const char*> cases[] = {
        {"saturaton", "saturation"}, {"stema", "steam"}, {"liqiud", "liquid"},
        {"brin", "brine"},           {"hp", "ph"},       {"cal", "call"},
    };
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(nearest(word, groups), expected) << word;
    // nearest_suffix returns text ready to append to an error message, with its own leading space,
    // or nothing when there is no candidate.
    EXPECT_EQ(nearest_suffix("x", {}), "");
    EXPECT_EQ(nearest_suffix("--pp", {"--p", "--tc"}), " (did you mean --p?)");
    // The words people type, and only what is close.
    const std::vector<std::string> options = {"--p", "--tc", "--sep", "--help", "-h", "--units"};
    const std::vector<std::string> columns = {"rho", "drhodt", "h", "mu", "nu", "kappa"};
    // Whole words lead to short names that share little spelling with them, such as density to
    // rho, so edit distance alone could not pass these rows. "dens1ty" gets no suggestion: a
    // misspelt word is not traced back to its short name. Each tuple points to its candidate list,
    // so both vectors must outlive the table.
    const std::tuple<const char*, const std::vector<std::string>*, const char*> words[] = {
        {"--T", &options, "--tc"},           {"--temp", &options, "--tc"},
        {"--Temperature", &options, "--tc"}, {"-p", &options, "--p"},
        {"--pressure", &options, "--p"},     {"--TC", &options, "--tc"},
        {"--unit", &options, "--units"},     {"--frobnicate", &options, ""},
        {"density", &columns, "rho"},        {"enthalpy", &columns, "h"},
        {"viscosity", &columns, "mu"},       {"Rho", &columns, "rho"},
        {"dens1ty", &columns, ""},           {"zz", &columns, ""},
    };
    for (const auto& [word, names, expected] : words)
        EXPECT_EQ(nearest(word, *names), expected) << word;
    // The suggestion depends on the names on offer: "temperature" gives tsat here because the list
    // has no tc.
    EXPECT_EQ(nearest("tsat", {"p", "tc"}), "tc");
    EXPECT_EQ(nearest("temperature", {"p", "tsat", "rho_l"}), "tsat");
}

} // namespace
} // namespace hydrix::cli
