/*
 * Builds the help texts as strings and leaves the printing to the caller. Names, summaries, ranges
 * and examples come from the tables behind groups() and exports(), so a new entry there appears
 * here without further work, while the option descriptions are written out by hand. The small
 * helpers measure, pad and wrap text by its width on the terminal rather than by its bytes. The
 * general help walks the list of groups; a group's help looks up one entry and lays out its inputs
 * and outputs according to how many tables it has.
 */
#include "help.h"

#include "groups.h"

namespace hydrix::cli {
namespace {

// Columns on a terminal: UTF-8 continuation bytes take no room.
std::size_t display(const std::string& s) {
    // A byte of the form 10xxxxxx continues a character and is not counted, so "°C" is three bytes
    // but two columns. Each character is taken to be one column wide.
    std::size_t w = 0;
    for (const char c : s)
        w += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    return w;
}

std::string padded(const std::string& s, std::size_t width) {
    const std::size_t w = display(s);
    // Text that fills or exceeds the width still gets two spaces, so it never runs into the next
    // column. The line then shifts right instead of being cut.
    return w < width ? s + std::string(width - w, ' ') : s + "  ";
}

// `text` in lines of at most 80 columns; the lines after the first begin
// with `indent` spaces (the first follows what is written already).
std::string wrapped(const std::string& text, std::size_t indent) {
    std::string out, line;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find(' ', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(begin, end - begin);
        // The indent counts against the 80 columns: with an indent of 14, a line holds 66 columns
        // of text. The test for an empty line lets a word that is too long stand on a line of its
        // own instead of being preceded by a blank one.
        if (!line.empty() && indent + display(line + " " + word) > 80) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // Steps over the space. After the last word, end is the size of the text, so begin passes
        // it and the loop stops.
        begin = end + 1;
    }
    // The last line is still in line, not in out. The result always ends in a newline, even for
    // empty text, and callers count on that when they add blank lines.
    return out + line + "\n";
}

// Inputs are described in the library's units, not in those of --units, because a number without a
// suffix is read in the library's unit.
std::string inputs_help(const Group& g) {
    std::string s;
    for (const Input& in : g.inputs) {
        const Unit& u = library_unit(in.quantity);
        // Two spaces and a field of 16 make the 18 columns passed to wrapped as the indent; change
        // one and the continuation lines no longer align. "--tc LIST" takes 9 columns and gets 7
        // spaces.
        s += "  " + padded(std::string("--") + in.name + " LIST", 16) +
             wrapped(std::string(quantity_name(in.quantity)) + ", " + std::string(u.shown) +
                         " unless suffixed (" + unit_names(in.quantity) + ")" +
                         (in.fallback ? std::string("; default ") + in.fallback : std::string()),
                     18);
    }
    return s;
}

std::string outputs_help(const std::vector<Output>& outputs, const UnitChoice& units) {
    std::string s;
    for (const Output& out : outputs) {
        const std::string unit = column_unit(out, units);
        // The description starts at column 34 (2 + 12 + 20) and is not wrapped, so it has to be
        // short. A word column has no unit and gets blanks instead of empty brackets.
        s += "  " + padded(std::string(out.name) + (out.by_default ? " *" : ""), 12) +
             padded(unit.empty() ? "" : "[" + unit + "]", 20) + out.what + "\n";
    }
    return s;
}

// Lines are broken by hand here, because wrapped splits at spaces only and would count a newline
// as a column of text.
const char* formats_help =
    "Formats:\n"
    "  aligned text with 6 digits; --csv or --json with every digit; --sep ';' for a\n"
    "  spreadsheet's CSV, --ascii for headers without UTF-8, --bom for a byte-order mark.\n"
    "  --units engineering (or h=kJ/kg,p=bar,...) for other units, --columns NAME,... or\n"
    "  --columns all for other columns, --pairs or --input FILE for states given row by\n"
    "  row, --strict to hide values outside the range, --decimal-comma for 45,2.\n"
    "  hydrix --help explains each one.\n";

} // namespace

// The names are copied once from groups(), so they keep the order of the help.
const std::vector<std::string>& group_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const GroupEntry& g : groups())
            n.emplace_back(g.name);
        return n;
    }();
    return names;
}

const std::vector<std::string>& common_options() {
    // This list is not tied to the option text in program_help, so a new option has to be added in
    // both places. Options that depend on the group, such as --tc or the --deriv of call, do not
    // belong here.
    static const std::vector<std::string> names = {
        "--units",         "--columns", "--pairs", "--input",   "--strict",
        "--csv",           "--json",    "--sep",   "--ascii",   "--bom",
        "--decimal-comma", "--help",    "-h",      "--version", "-V"};
    return names;
}

std::string program_help() {
    std::string s =
        "Usage: hydrix GROUP [INPUTS] [OPTIONS]\n"
        "Tables of the properties of water, steam and NaCl brine: the IFC-67 saturation\n"
        "line, sub-regions 1 (compressed liquid) and 2 (superheated steam), and the Haas\n"
        "brine correlations.\n"
        "\n"
        "Groups:\n";
    // The indent of 14 is the two leading spaces plus the field of 12.
    for (const GroupEntry& a : groups())
        s += "  " + padded(a.name, 12) + wrapped(a.summary, 14);
    s += "  hydrix GROUP --help lists a group's inputs, outputs with their units, range of\n"
         "  validity and an example.\n"
         "\n"
         "Inputs:\n"
         "  A LIST is values and start:stop:step ranges separated by commas (--tc 0:350:25,\n"
         "  --p 1bar,5bar,1e6). Temperatures are \u00b0C, pressures Pa, salt weight percent,\n"
         "  enthalpies J/kg, unless a unit is written: 373.15K, 212F, 1bar, 0.1MPa, 1atm,\n"
         "  14.7psi, 2800kJ/kg. An option may be repeated; every combination of the lists\n"
         "  becomes a row, the last input varying fastest.\n"
         "\n"
         "Options:\n"
         "  --units LIST    output units: engineering (bar, \u00b0C, kg/m\u00b3, kJ/kg, "
         "mPa\u00b7s, mm\u00b2/s,\n"
         "                  mN/m), si (the default), or KEY=UNIT items such as\n"
         "                  h=kJ/kg,p=bar,rho=g/cm3,mu=mPa.s (a KEY is a column, as tc, p,\n"
         "                  h, rho, mu, nu, sigma, wtpct, x, and names all of its kind);\n"
         "                  slopes follow their quantities, kappa the pressure\n"
         "  --columns LIST  the result columns to show, named as in the headers (rho,mu), or\n"
         "                  all; the inputs and the status are always shown\n"
         "  --pairs         take the lists as aligned columns, one row per position, instead\n"
         "                  of every combination; the lists have one length (a single value\n"
         "                  serves every row)\n"
         "  --input FILE    read the states from a CSV file (- for standard input), row by\n"
         "                  row as the table is written: a header naming the inputs in any\n"
         "                  case with optional units (P [bara],tc [\u00b0C]), one state per\n"
         "                  line; other columns (an ID, a name) pass through in their place;\n"
         "                  where the separator is not a comma, 45,2 is 45.2; the output\n"
         "                  columns and status of a table written by hydrix are passed over,\n"
         "                  so a table reads back\n"
         "  --strict        show no values for a state outside the range of its formulation\n"
         "  --csv           comma-separated values with every digit\n"
         "  --json          JSON with every digit; each row has \"validity\"\n"
         "  --sep CHAR      the CSV separator: , ; | or tab (implies --csv)\n"
         "  --ascii         headers and statuses in ASCII: degC, m3, Pa s\n"
         "  --bom           a UTF-8 byte-order mark first, for spreadsheets that need one\n"
         "  --decimal-comma\n"
         "                  numbers with a decimal comma (45,2), in text and in CSV, whose\n"
         "                  separator is then ; unless --sep names another\n"
         "  -h, --help      this help; after a group (or as hydrix help GROUP), the\n"
         "                  group's inputs, outputs, range of validity and an example\n"
         "  -V, --version   the version\n"
         "\n"
         "Status:\n"
         "  The last column says \"ok\"; or \"extrapolated: REASON\" for a state outside the\n"
         "  range of its formulation, whose values are still shown (not with --strict); or\n"
         "  why the procedure refused the state, with no values: - in text, an empty field\n"
         "  in CSV, null in JSON. A liquid or steam state where the formulation gives a\n"
         "  negative density, viscosity or compressibility, or no finite value, is refused\n"
         "  so too.\n"
         "\n"
         "Exit status:\n"
         "  0  every row's procedures succeeded (some rows may be extrapolated)\n"
         "  1  a row was refused, or with --strict lay outside its range\n"
         "  2  bad input: one line on standard error, nothing on standard output (but\n"
         "     the rows before a bad line of a long --input file)\n"
         "  3  the table could not be written (a full disk, a closed pipe): one line on\n"
         "     standard error; the program stops at the first failed write\n"
         "\n"
         "Examples:\n";
    // The examples come from the same entries as the summaries above, so the two lists cannot
    // drift apart.
    for (const GroupEntry& a : groups())
        s += "  " + std::string(a.example) + "\n";
    // The doubled backslashes reach the reader as \n, which the shell's printf turns into line
    // breaks: a header line, then one state at 10 bar and 150 °C.
    s += "  printf 'p [bar],tc [\u00b0C]\\n10,150\\n' | hydrix liquid --input - --csv\n";
    return s;
}

std::string group_help(std::string_view group, const UnitChoice& units) {
    const GroupEntry* a = find_group(group);
    if (a == nullptr)
        return {};
    std::string s = wrapped("hydrix " + std::string(a->name) + ": " + a->summary, 0) + "\n";
    // call has to be handled before the other branch, because its entry has no tables and front()
    // on an empty vector is undefined. A further group without tables would need a branch of its
    // own.
    if (group == "call") {
        s += "Usage: hydrix call [NAME ARGS...] [--deriv N] [OPTIONS]\n\n"
             "ARGS are the procedure's inputs in the order of its argument list, each a LIST;\n"
             "--deriv (default 1) is the derivative request flag passed to the procedure.\n\n"
             "Procedures:\n";
        // Procedures are listed with their outputs in the chosen units; an input that has a
        // fallback is marked as optional.
        for (const Export& e : exports()) {
            std::string inputs;
            for (const Input& in : e.inputs)
                inputs += (inputs.empty() ? "" : ", ") + std::string(in.name) +
                          (in.fallback ? " (optional)" : "");
            std::string outputs;
            for (const Output& out : e.outputs)
                outputs += (outputs.empty() ? "" : ", ") + std::string(out.name) + " [" +
                           column_unit(out, units) + "]";
            s += "  " + padded(e.name, 19) + padded(inputs, 22) + outputs + "\n";
        }
    } else {
        // Two tables are taken to mean the saturation line, with its choice between --tc and --p.
        // Any other group with two tables would be given that same usage line.
        const bool saturation = a->tables.size() == 2;
        const Group& g = *a->tables.front();
        s += "Usage: hydrix " + std::string(a->name);
        if (saturation) {
            s += " [--tc LIST | --p LIST]";
        } else {
            for (const Input& in : g.inputs)
                s += std::string(" [--") + in.name + " LIST]";
        }
        s += " [OPTIONS]\n\nInputs:\n" + inputs_help(g);
        if (saturation)
            s += inputs_help(*a->tables.back());
        s += "\nOutputs (* shown without --columns), in the units of --units (SI without it):\n";
        if (saturation) {
            // The first two outputs of each saturation table are shown as its own, and the rest
            // are printed once, from the temperature table, for both. This holds only while each
            // table has at least two outputs and the two agree from the third on.
            const std::vector<Output>& t = a->tables.front()->outputs;
            const std::vector<Output>& p = a->tables.back()->outputs;
            s += "  by temperature:\n" + outputs_help({t.begin(), t.begin() + 2}, units) +
                 "  by pressure:\n" + outputs_help({p.begin(), p.begin() + 2}, units) +
                 "  both:\n" + outputs_help({t.begin() + 2, t.end()}, units);
        } else {
            s += outputs_help(g.outputs, units);
        }
    }
    // wrapped and formats_help both end in a newline, so the single "\n" after each gives one
    // blank line between sections.
    s += "\nRange of validity:\n  " + wrapped(a->range, 2) + "\n" + formats_help +
         "\nExample:\n  " + a->example + "\n";
    return s;
}

} // namespace hydrix::cli
