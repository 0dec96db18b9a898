#!/usr/bin/env python3
"""Every front end of the fifteen procedures against the one table of them
(procedure_table.py), and the one text of each status (status_exports.cpp).

Files made from the table, committed, and checked to be what it makes:
    src/boundary/hydrix.def         32-bit export table, plain and _name@N
    src/boundary/hydrix_x64.def     64-bit export table, the plain names
    src/boundary/exports.map        the Linux library's version script
    src/boundary/procedure_table.h  shapes and calls for hydrix_procedure_array
    tests/abi/export_list.h         name, bytes, ordinal for the ABI tests
    bindings/vba/hydrix.bas         the VBA module (and its status texts)
Files written by hand and checked here, each by the facts it states: the C
declarations (hydrix.h, exports.cpp, procedures.h), the selectors of
hydrix_ext.h, hydrix.hpp, the command line's `call`, the test tables
(tests/abi/api.h, tests/reliability/exports.h), the Python and Fortran
bindings, and in README.md and docs/ every VBA Declare line and every table
of the procedures (their arguments, the statuses they write, their ranges).

    procedure_fronts.py            check; name each front end out of step
    procedure_fronts.py --write    write the made files from the table
    procedure_fronts.py --self-test
                                   change the table in a few ways and show
                                   that the check names the front ends that
                                   state what changed

Status texts: C hosts get plain ASCII (hydrix_status_meaning, "degC"), and so
do the Fortran and VBA sources, whose compilers and editors may not read
UTF-8; C++ and Python, whose strings are UTF-8 or Unicode, spell it "°C". The
one rule between the two forms is utf8_text() below.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written into the source tree
import procedure_table  # noqa: E402

MADE_BY = "src/boundary/procedure_fronts.py from procedure_table.py"


# ---- What follows from a row ----------------------------------------------

def outs(p):
    return [a for a in p.args if a.kind == "out"]


def ins(p):
    return [a for a in p.args if a.kind == "in"]


def has_deriv(p):
    return any(a.kind == "deriv" for a in p.args)


def has_status(p):
    return any(a.kind == "status" for a in p.args)


def first_slope(p):
    """Index of the first output written only on request; len(outs) if none."""
    if not has_deriv(p):
        return len(outs(p))
    return next(k for k, a in enumerate(outs(p)) if a.slope)


def arg_bytes(p):
    return 4 * len(p.args)


def selector(table, p):
    return 1 + [q.name for q in table].index(p.name)


def signature(args):
    return ", ".join("%s %s" % (a.name, a.kind) for a in args)


def table_problems(table):
    """The table's own rules: ordinals by alphabetical order, argument order."""
    problems = []
    names = sorted(p.name for p in table)
    for p in table:
        want = 2 * names.index(p.name) + 1
        if p.ordinal != want:
            problems.append("%s: ordinal %d, but alphabetical order gives %d"
                            % (p.name, p.ordinal, want))
        kinds = [a.kind for a in p.args]
        if kinds.count("deriv") > 1 or kinds.count("status") > 1:
            problems.append("%s: more than one flag or status" % p.name)
        if has_status(p) and kinds[-1] != "status":
            problems.append("%s: the status is not the last argument" % p.name)
        if has_status(p) != (p.status is not None):
            problems.append("%s: an ierr argument and its status codes go together" % p.name)
        for a in p.args:
            if a.slope and a.slope not in [i.name for i in ins(p)]:
                problems.append("%s: %s is a slope with respect to %s, not an input"
                                % (p.name, a.name, a.slope))
    if len(set(names)) != len(names):
        problems.append("a name appears twice")
    return problems


# ---- Status texts -----------------------------------------------------------

UNKNOWN = "unknown status"


def utf8_text(ascii_text):
    """The text of a status where strings are Unicode: degC written as °C."""
    return ascii_text.replace("degC", "\u00b0C")


def c_string(literal):
    r"""The value of a C/C++ string literal's body (\uXXXX and \" escapes)."""
    s = re.sub(r"\\u([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), literal)
    return s.replace('\\"', '"').replace("\\\\", "\\")


def read_statuses(root):
    """(code, name, text) of every status, from hydrix_ext.h's codes and
    status_exports.cpp's texts, the one place the texts are written."""
    codes = dict(re.findall(r"#define HYDRIX_STATUS_(\w+) (\d+)",
                            read(root, "include/hydrix_ext.h")))
    texts = re.findall(r'case HYDRIX_STATUS_(\w+):\s*return "((?:[^"\\]|\\.)*)";',
                       read(root, "src/boundary/status_exports.cpp"))
    return [(int(codes[name]), name, c_string(text)) for name, text in texts]


def status_problems(found, statuses, form, default):
    """found: {code: text} of a front end; form: ascii or utf8."""
    problems = []
    for code, name, text in statuses:
        want = utf8_text(text) if form == "utf8" else text
        if code not in found:
            problems.append("status %d (%s): no text, the library's is %r" % (code, name, want))
        elif found[code] != want:
            problems.append("status %d: text %r, the library's is %r" % (code, found[code], want))
    extra = set(found) - {s[0] for s in statuses}
    for code in sorted(extra):
        problems.append("status %d: a text for a code the library does not have" % code)
    if default != UNKNOWN:
        problems.append("unknown codes: %r, the library's is %r" % (default, UNKNOWN))
    return problems


# ---- The files made from the table -------------------------------------------

def make_def32(table, statuses):
    lines = ["; Export table of hydrix.dll: every procedure under its plain name and its",
             "; stdcall-decorated name _name@N (N = 4 bytes per argument). Ordinals follow",
             "; the alphabetical order of the plain names: the k-th name has 2k-1, its",
             "; decorated twin 2k.",
             "; Made by " + MADE_BY + ".",
             "LIBRARY hydrix.dll", "EXPORTS"]
    for p in sorted(table, key=lambda p: p.ordinal):
        n = arg_bytes(p)
        lines.append("    %s = %s@%d @%d" % (p.name, p.name, n, p.ordinal))
        lines.append("    _%s@%d = %s@%d @%d" % (p.name, n, p.name, n, p.ordinal + 1))
    return "\n".join(lines) + "\n"


def make_def64(table, statuses):
    lines = ["; Export table of the 64-bit hydrix.dll: x64 has one calling convention, so",
             "; every procedure has its plain name only, at ordinals 1 to 15 in alphabetical",
             "; order. The hydrix_ functions of hydrix_ext.h are marked for export where they",
             "; are declared (HYDRIX_EXT_API); the linker numbers them after these and writes",
             "; the whole list to hydrix_x64.def in the build folder.",
             "; Made by " + MADE_BY + ".",
             "LIBRARY hydrix.dll", "EXPORTS"]
    for p in sorted(table, key=lambda p: p.ordinal):
        lines.append("    %s @%d" % (p.name, (p.ordinal + 1) // 2))
    return "\n".join(lines) + "\n"


def make_map(table, statuses):
    lines = ["/* The Linux library exports the plain names of the fifteen procedures and the",
             "   hydrix_ functions of hydrix_ext.h, and nothing else.",
             "   Made by " + MADE_BY + ". */",
             "{", "    global:"]
    lines += ["        %s;" % p.name for p in sorted(table, key=lambda p: p.ordinal)]
    lines += ["        hydrix_*;", "    local:", "        *;", "};"]
    return "\n".join(lines) + "\n"


def make_export_list(table, statuses):
    lines = ["/* The export table of the library: plain name, bytes of arguments (4 per",
             "   argument slot, the N of the decorated name _name@N) and the ordinal of the",
             "   plain name (its decorated twin has the next one). One list for the Linux",
             "   symbol check, the Windows export-directory check and the call tables.",
             "   Made by " + MADE_BY + ". */"]
    for p in sorted(table, key=lambda p: p.ordinal):
        lines.append("HYDRIX_EXPORT(%s, %d, %d)" % (p.name, arg_bytes(p), p.ordinal))
    return "\n".join(lines) + "\n"


def passed(p, out, inp, deriv, status):
    """The expression each argument of p is passed as in a call: out(k) for
    the k-th output, inp(k, name) for the k-th input, then the flag's and the
    status's expressions."""
    count = {"out": 0, "in": 0}
    result = []
    for a in p.args:
        if a.kind in count:
            k = count[a.kind]
            count[a.kind] += 1
            result.append(out(k) if a.kind == "out" else inp(k, a.name))
        else:
            result.append(deriv if a.kind == "deriv" else status)
    return result


def call_args(p):
    """The arguments of one element's call in hydrix_procedure_array: y[k]
    the k-th output, x[k] the k-th input, deriv and ierr its locals."""
    return ", ".join(passed(p, "&y[%d]".__mod__, lambda k, n: "&x[%d]" % k, "deriv", "&ierr"))


def make_procedure_table_h(table, statuses):
    lines = ["// The fifteen procedures for hydrix_procedure_array, in the order of their",
             "// selectors: HYDRIX_PROCEDURE(name, selector, inputs, outputs, first_slope,",
             "// args). inputs and outputs count the real arguments; first_slope is the",
             "// index of the first output written only on request (outputs when none);",
             "// args is the call of the procedure's body on y (outputs), x (inputs),",
             "// deriv and ierr. Included with HYDRIX_PROCEDURE defined.",
             "// Made by " + MADE_BY + "."]
    for p in table:
        head = "HYDRIX_PROCEDURE(%s, HYDRIX_%s, %d, %d, %d," % (
            p.name, p.name.upper(), len(ins(p)), len(outs(p)), first_slope(p))
        tail = "(%s))" % call_args(p)
        if len(head) + 1 + len(tail) <= 100:
            lines.append(head + " " + tail)
        else:
            lines += [head, " " * len("HYDRIX_PROCEDURE(") + tail]
    return "\n".join(lines) + "\n"


def vba_declare(p):
    params = []
    for a in p.args:
        if a.kind in ("out", "in"):
            params.append("ByRef %s As Double" % a.name)
        elif a.kind == "deriv":
            params.append("ByVal deriv As Long")
        else:
            params.append("ByRef ierr As Long")
    return 'Declare PtrSafe Sub %s Lib "hydrix.dll" (%s)' % (p.name, ", ".join(params))


def vba_comment(p):
    def one(a):
        return "%s %s" % (a.name, a.unit) if a.unit else a.name
    said = "; ".join(x for x in (", ".join(one(a) for a in outs(p)),
                                  ", ".join(one(a) for a in ins(p))) if x)
    status = ""
    if p.status:
        status = "; ierr " + ", ".join(str(c) for c in p.status.codes)
        status += " (0 written on entry)" if p.status.zero_on_entry else " (preset it to 0)"
    return "' %s: %s%s" % (p.description, said, status)


def make_vba(table, statuses):
    lines = ['Attribute VB_Name = "hydrix"',
             "' hydrix for VBA hosts (Excel and the other Office programs): the fifteen",
             "' procedures of hydrix.dll. Import this module (File > Import File in the VBA",
             "' editor) and put the folder of the hydrix.dll of your Office's bitness, x86 or",
             "' x64, on PATH, or write its full path after Lib. A Double ByRef is the",
             "' library's real by reference, deriv a Long by value (1 asks for the slopes, 0",
             "' leaves them as they were), ierr a Long by reference. Temperatures in degC,",
             "' pressures in Pa (absolute), salt in weight percent NaCl.",
             "' Made by " + MADE_BY + ".",
             "Option Explicit", "",
             "' Status codes: those the procedures write to ierr, and 6, which only the",
             "' hydrix_ functions of the 64-bit DLL give."]
    for code, name, text in statuses:
        lines.append("Public Const HYDRIX_STATUS_%s As Long = %d" % (name, code))
    lines.append("")
    for p in table:
        lines.append(vba_comment(p))
        lines.append(vba_declare(p))
    lines += ["", "' What a status code means, as one line of text.",
              "Public Function HydrixStatusMeaning(ByVal status As Long) As String",
              "    Select Case status"]
    for code, name, text in statuses:
        lines.append("    Case HYDRIX_STATUS_%s: HydrixStatusMeaning = \"%s\"" % (name, text))
    lines += ["    Case Else: HydrixStatusMeaning = \"%s\"" % UNKNOWN,
              "    End Select", "End Function"]
    # The VBA editor imports a module with Windows line ends.
    return "\r\n".join(lines) + "\r\n"


MADE = [
    ("src/boundary/hydrix.def", make_def32),
    ("src/boundary/hydrix_x64.def", make_def64),
    ("src/boundary/exports.map", make_map),
    ("src/boundary/procedure_table.h", make_procedure_table_h),
    ("tests/abi/export_list.h", make_export_list),
    ("bindings/vba/hydrix.bas", make_vba),
]


# ---- The files written by hand -------------------------------------------------

C_KINDS = {"double*": "out", "const double*": "in", "int32_t": "deriv", "std::int32_t": "deriv",
           "int32_t*": "status", "std::int32_t*": "status"}


def c_params(text):
    """[(name, kind)] of a C parameter list."""
    result = []
    for param in text.split(","):
        param = " ".join(param.replace("*", "* ").split())
        m = re.fullmatch(r"(.*?)\s*(\w+)", param)
        ctype = m.group(1).replace(" *", "*")
        result.append((m.group(2), C_KINDS.get(ctype, "?" + ctype)))
    return result


def compare_args(name, found, p):
    want = [(a.name, a.kind) for a in p.args]
    if found == want:
        return []
    return ["%s: arguments (%s), the table has (%s)"
            % (name, ", ".join("%s %s" % x for x in found), signature(p.args))]


def names_problems(found, table, what):
    want = [p.name for p in table]
    missing = [n for n in want if n not in found]
    extra = [n for n in found if n not in want]
    problems = ["%s: no %s" % (n, what) for n in missing]
    problems += ["%s: a %s for a procedure the table does not have" % (n, what) for n in extra]
    return problems


def check_c_declarations(table, statuses, text, pattern, what):
    found = {m.group(1): c_params(m.group(2)) for m in re.finditer(pattern, text, re.S)}
    problems = names_problems(list(found), table, what)
    for p in table:
        if p.name in found:
            problems += compare_args(p.name, found[p.name], p)
    return problems


def check_hydrix_h(table, statuses, text):
    return check_c_declarations(table, statuses, text,
                                r"HYDRIX_API void HYDRIX_CALL (\w+)\(([^)]*)\);", "declaration")


def check_exports_cpp(table, statuses, text):
    pattern = r"HYDRIX_API void HYDRIX_CALL (\w+)\(([^)]*)\) \{"
    problems = check_c_declarations(table, statuses, text, pattern, "definition")
    for m in re.finditer(pattern + r".*?hydrix::procedure::(\w+)\(([^)]*)\);", text, re.S):
        params = [n for n, _ in c_params(m.group(2))]
        passed = [a.strip() for a in m.group(4).split(",")]
        if m.group(3) != m.group(1) or passed != params:
            problems.append("%s: calls %s(%s), not its body with its own arguments"
                            % (m.group(1), m.group(3), ", ".join(passed)))
    return problems


def check_procedures_h(table, statuses, text):
    return check_c_declarations(table, statuses, text, r"inline void (\w+)\(([^)]*)\) noexcept",
                                "body")


def check_ext_selectors(table, statuses, text):
    found = {name.lower(): int(n) for name, n in re.findall(r"#define HYDRIX_(\w+) (\d+)", text)}
    problems = []
    for p in table:
        want = selector(table, p)
        if found.get(p.name) != want:
            problems.append("%s: selector HYDRIX_%s is %s, its place in the table gives %d"
                            % (p.name, p.name.upper(), found.get(p.name, "missing"), want))
    return problems


HPP_FIELDS = {"Value": ["value"], "ValueSlope": ["value", "slope"],
              "ValueSlopes": ["value", "ddp", "ddt"]}
HPP_RESULT = {1: "Value", 2: "ValueSlope", 3: "ValueSlopes"}


def check_hpp(table, statuses, text):
    problems = []
    wrappers = {}
    outside = re.sub(r"namespace detail \{.*?\n\} // namespace detail", "", text, flags=re.S)
    for m in re.finditer(r"inline (Value|ValueSlope|ValueSlopes) (\w+)\(([^)]*)\) noexcept \{"
                         r"(.*?)\n\}", outside, re.S):
        wrappers[m.group(2)] = m.groups()
    problems += names_problems(list(wrappers), table, "C++ wrapper")
    for p in table:
        if p.name not in wrappers:
            continue
        result, _, params, body = wrappers[p.name]
        want_result = HPP_RESULT.get(len(outs(p)), "?")
        if result != want_result:
            problems.append("%s: returns %s, %d outputs make it %s"
                            % (p.name, result, len(outs(p)), want_result))
        names = [re.sub(r"\s*=.*", "", x).split()[-1] for x in params.split(",") if x.strip()]
        want = [a.name for a in ins(p)] + (["slopes"] if has_deriv(p) else [])
        if names != want:
            problems.append("%s: parameters (%s), the table's inputs make them (%s)"
                            % (p.name, ", ".join(names), ", ".join(want)))
        call = re.search(r"::%s\(([^)]*)\);" % p.name, body)
        fields = HPP_FIELDS.get(result, [])
        expect = passed(p, lambda k: "&r." + (fields[k] if k < len(fields) else "?"),
                        lambda k, n: "&" + n, "slopes ? 1 : 0", "&r.status")
        got = [x.strip() for x in call.group(1).split(",")] if call else []
        if got != expect:
            problems.append("%s: calls ::%s(%s), the table makes it (%s)"
                            % (p.name, p.name, ", ".join(got), ", ".join(expect)))
        if ("detail::finish(r)" in body) != has_status(p):
            problems.append("%s: %s" % (p.name, "sets the outputs to NaN on a status it cannot get"
                                        if not has_status(p) else
                                        "does not set the outputs to NaN on a failing status"))
    ranges = dict(re.findall(r"inline RangeCheck (\w+)\([^)]*\) noexcept \{\s*"
                             r"return check_range\(Range::(\w+)", text))
    for p in table:
        if ranges.get(p.name) != p.range:
            problems.append("%s: range_of answers for Range::%s, the table's range is %s"
                            % (p.name, ranges.get(p.name, "nothing"), p.range))
    constants = dict(re.findall(r"constexpr std::int32_t status_(\w+) = (\d+);", text))
    meaning = re.search(r"status_meaning\(std::int32_t status\) noexcept \{(.*?)\n\}", text, re.S)
    found, default = {}, None
    if meaning:
        for name, literal in re.findall(r'case status_(\w+):\s*return "((?:[^"\\]|\\.)*)";',
                                        meaning.group(1)):
            found[int(constants.get(name, -1))] = c_string(literal)
        d = re.search(r'default:\s*return "((?:[^"\\]|\\.)*)";', meaning.group(1))
        default = c_string(d.group(1)) if d else None
    for code, name, _ in statuses:
        if constants.get(name.lower()) != str(code):
            problems.append("status_%s: %s, the library's code is %d"
                            % (name.lower(), constants.get(name.lower(), "missing"), code))
    problems += ["status_meaning: " + x for x in status_problems(found, statuses, "utf8", default)]
    return problems


def split_top(text, sep=","):
    """text split at sep outside (), {} and string literals."""
    parts, depth, cur, quoted = [], 0, "", False
    for i, ch in enumerate(text):
        if ch == '"' and (i == 0 or text[i - 1] != "\\"):
            quoted = not quoted
        if not quoted:
            if ch in "({[":
                depth += 1
            elif ch in ")}]":
                depth -= 1
            elif ch == sep and depth == 0:
                parts.append(cur.strip())
                cur = ""
                continue
        cur += ch
    if cur.strip():
        parts.append(cur.strip())
    return parts


def check_call_cpp(table, statuses, text, groups_cpp):
    phase = re.search(r"phase_outputs\(\) \{(.*?)\n\}", groups_cpp, re.S)
    phase_names = re.findall(r'\{"(\w+)", Q::', phase.group(1)) if phase else []
    slices = {}
    for name, lo, hi in re.findall(r"const std::vector<Output> (\w+)\(phase\.begin\(\)"
                                   r"(?: \+ (\d+))?, phase\.(?:begin\(\) \+ (\d+)|end\(\))\);",
                                   text):
        slices[name] = phase_names[int(lo or 0):int(hi) if hi else len(phase_names)]
    singles = dict(re.findall(r'const (?:Input|Output) (\w+)\{"(\w+)"', text))
    body = re.search(r"static const std::vector<Export> all = \{(.*?)\n    \};", text, re.S)
    if not body:
        return ["no `static const std::vector<Export> all = {...};` in exports(): "
                "nothing to check the table against"]
    entries = split_top(body.group(1))
    problems = []
    order = []
    for entry in entries:
        fields = split_top(entry.strip()[1:-1])
        if len(fields) != 8:
            problems.append("an entry of %d fields, not 8: %s" % (len(fields), entry[:40]))
            continue
        name = c_string(fields[0].strip('"'))
        order.append(name)
        p = next((q for q in table if q.name == name), None)
        if p is None:
            continue

        def names_of(field):
            field = field.strip()
            if re.fullmatch(r"\w+", field):
                return slices.get(field, ["?" + field])
            got = []
            for item in split_top(field[1:-1]):
                m = re.match(r'(?:Input)?\{"(\w+)"', item)
                got.append(m.group(1) if m else singles.get(item, "?" + item))
            return got
        checks = [
            ("description", c_string(fields[1].strip('"')), p.description),
            ("inputs", names_of(fields[2]), [a.name for a in ins(p)]),
            ("outputs", names_of(fields[3]), [a.name for a in outs(p)]),
            ("has_deriv", fields[4], "true" if has_deriv(p) else "false"),
            ("has_status", fields[5], "true" if has_status(p) else "false"),
            ("range", fields[7], "HYDRIX_RANGE_" + p.range.upper()),
        ]
        for what, got, want in checks:
            if got != want:
                problems.append("%s: %s %s, the table's is %s" % (name, what, got, want))
        call = re.search(r"::(\w+)\(([^)]*)\);", fields[6])
        want = passed(p, "&out[%d]".__mod__, lambda k, n: "&in[%d]" % k, "deriv", "ierr")
        got = [x.strip() for x in call.group(2).split(",")] if call else []
        if not call or call.group(1) != name or got != want:
            problems.append("%s: calls %s(%s), the table makes it ::%s(%s)"
                            % (name, call.group(1) if call else "nothing", ", ".join(got), name,
                               ", ".join(want)))
    problems += names_problems(order, table, "entry")
    if not problems and order != [p.name for p in table]:
        problems.append("entries in the order %s, the table's is %s"
                        % (" ".join(order), " ".join(p.name for p in table)))
    return problems


def check_api_h(table, statuses, text):
    types = {}
    for name, params in re.findall(r"typedef void\(HYDRIX_CALL\* (\w+)\)\(([^)]*)\);", text, re.S):
        types[name] = [C_KINDS.get(" ".join(x.split()), "?" + x.strip()) for x in params.split(",")]
    struct = re.search(r"struct hydrix_api \{(.*?)\};", text, re.S)
    fields = dict((f, t) for t, f in re.findall(r"(\w+) (\w+);", struct.group(1))) if struct else {}
    problems = names_problems(list(fields), table, "field of struct hydrix_api")
    for p in table:
        if p.name in fields:
            got = types.get(fields[p.name], ["?"])
            want = [a.kind for a in p.args]
            if got != want:
                problems.append("%s: pointer type %s takes (%s), the table's arguments are (%s)"
                                % (p.name, fields[p.name], ", ".join(got), ", ".join(want)))
    return problems


SLOT = {"out": "o", "in": "i", "deriv": "d", "status": "e"}
ROLE = {"kT": "tc", "kP": "p", "kG": "tguess", "kW": "wtpct", "kNo": None}
STATUS_KIND = {None: "none", procedure_table.SATURATION: "saturation",
               procedure_table.LIQUID: "liquid", procedure_table.BRINE: "brine"}


def check_reliability(table, statuses, text):
    rows = re.findall(r'\{"(\w+)",\s*"([oide]+)",\s*\{(\w+), (\w+), (\w+)\},\s*Status::(\w+)', text)
    problems = names_problems([r[0] for r in rows], table, "row")
    for name, slots, r0, r1, r2, status in rows:
        p = next((q for q in table if q.name == name), None)
        if p is None:
            continue
        want = "".join(SLOT[a.kind] for a in p.args)
        if slots != want:
            problems.append("%s: slots %s, the table's arguments make %s" % (name, slots, want))
        roles = [ROLE.get(r, "?" + r) for r in (r0, r1, r2)]
        want_roles = [a.name for a in ins(p)] + [None] * (3 - len(ins(p)))
        if roles != want_roles:
            problems.append("%s: input roles %s, the table's inputs are %s"
                            % (name, roles, [a.name for a in ins(p)]))
        kind = STATUS_KIND.get(p.status, "no kind for %s" % (p.status,))
        if status != kind:
            problems.append("%s: Status::%s, the table's status makes it %s" % (name, status, kind))
    return problems


PY_LAYOUT = {"_Y0": ("out", 0), "_Y1": ("out", 1), "_Y2": ("out", 2), "_X0": ("in", 0),
             "_X1": ("in", 1), "_X2": ("in", 2), '"deriv"': ("deriv", 0), "_E": ("status", 0)}


def check_python(table, statuses, text, library_py, common_py, init_py):
    problems = []
    exported = re.search(r"__all__ = \[(.*?)\]", init_py, re.S)
    exported = re.findall(r'"(\w+)"', exported.group(1)) if exported else []
    problems += ["__init__.py: %s is not in __all__" % p.name
                 for p in table if p.name not in exported]
    kinds = {k: v.split() for k, v in re.findall(r'(\w+) = result_type\("\w+", "([\w ]+)"', text)}
    made = {}
    for var, helper, name, kind, status, rng in re.findall(
            r'(\w+) = _(sloped|single)\("(\w+)", (\w+), (True|False), "(\w+)"', text):
        n = 3 if helper == "sloped" else 1
        kinds_of = [("out", k) for k in range(n)] + ([("deriv", 0)] if n == 3 else [])
        kinds_of += [("in", 0), ("in", 1)] + ([("status", 0)] if status == "True" else [])
        made[name] = dict(layout=kinds_of, inputs=["p", "tc"], outputs=kinds.get(kind, []),
                          range=rng, deriv=n == 3, n_out=n, first_slope=1, var=var)
    for name in [p.name for p in table if p.name not in made]:
        layout = re.search(r"_%s_layout = \(([^)]*)\)" % name, text)
        func = re.search(r"def %s\(([^)]*)\):" % name, text)
        array = re.search(r'_array\("%s", (\w+), \(([^)]*)\), (\d+), (\d+)' % name, text)
        rng = re.search(r'warn_outside\("%s", "(\w+)"' % name, text)
        if not (layout and func and array and rng):
            continue
        params = [x.strip().split("=")[0].strip() for x in func.group(1).split(",")]
        inputs = params[:[x in ("deriv", "errors") for x in params].index(True)]
        made[name] = dict(layout=[PY_LAYOUT.get(x.strip(), ("?" + x.strip(), 0))
                                  for x in layout.group(1).split(",") if x.strip()],
                          inputs=inputs, outputs=kinds.get(array.group(1), []), range=rng.group(1),
                          deriv="deriv" in params, n_out=int(array.group(3)),
                          first_slope=int(array.group(4)))
    problems += names_problems(list(made), table, "function")
    for p in table:
        m = made.get(p.name)
        if m is None:
            continue
        count = {"out": 0, "in": 0, "deriv": 0, "status": 0}
        want_layout = []
        for a in p.args:
            want_layout.append((a.kind, count[a.kind]))
            count[a.kind] += 1
        if m["layout"] != want_layout:
            problems.append("%s: arguments laid out as (%s), the table's are (%s)"
                            % (p.name, ", ".join(k for k, _ in m["layout"]),
                               ", ".join(a.kind for a in p.args)))
        checks = [("inputs", m["inputs"], [a.name for a in ins(p)]),
                  ("outputs", m["outputs"], [a.name for a in outs(p)]),
                  ("range", m["range"], p.range),
                  ("deriv", m["deriv"], has_deriv(p)),
                  ("outputs of the array call", m["n_out"], len(outs(p))),
                  ("first slope of the array call", m["first_slope"], first_slope(p))]
        for what, got, want in checks:
            if got != want:
                problems.append("%s: %s %s, the table's is %s" % (p.name, what, got, want))
    order = re.search(r"PROCEDURES = \(([^)]*)\)", library_py, re.S)
    names = re.findall(r'"(\w+)"', order.group(1)) if order else []
    if names != [p.name for p in table]:
        problems.append("_library.py: PROCEDURES in the order %s, the table's (the selectors') "
                        "is %s" % (" ".join(names), " ".join(p.name for p in table)))
    meanings = re.search(r"_MEANINGS = \{(.*?)\}", common_py, re.S)
    found = {int(c): c_string(t) for c, t in
             re.findall(r'(\d+): "((?:[^"\\]|\\.)*)"', meanings.group(1))} if meanings else {}
    default = re.search(r'_MEANINGS\.get\(int\(status\), "([^"]*)"\)', common_py)
    problems += ["_common.py: " + x for x in
                 status_problems(found, statuses, "utf8", default.group(1) if default else None)]
    return problems


def check_fortran(table, statuses, text):
    text = re.sub(r"&[ \t]*\n[ \t]*&?", "", text)  # continuation lines joined
    problems = []
    found = {}
    for m in re.finditer(r'subroutine (\w+)\(([^)]*)\) bind\(C, name="(\w+)"\)(.*?)end subroutine',
                         text, re.S):
        name, arglist, bound, body = m.groups()
        kinds = {}
        for ftype, attrs, names in re.findall(
                r"(real\(c_double\)|integer\(c_int32_t\))([^:\n]*) :: ([\w, ]+)", body):
            for n in names.split(","):
                n = n.strip()
                if ftype.startswith("real"):
                    kinds[n] = "in" if "intent(in)" in attrs else "out"
                else:
                    kinds[n] = "deriv" if "value" in attrs else "status"
        args = [x.strip() for x in arglist.split(",")]
        found[name] = [(a, kinds.get(a, "?")) for a in args]
        if bound != name:
            problems.append("%s: bound to the C name %s" % (name, bound))
    problems += names_problems(list(found), table, "interface")
    for p in table:
        if p.name in found:
            problems += compare_args(p.name, found[p.name], p)
        wrapper = re.search(r"subroutine %s_i64\(([^)]*)\)" % p.name, text)
        if has_deriv(p) and not (wrapper and "module procedure %s_i64" % p.name in text):
            problems.append("%s: takes deriv but has no 8-byte-integer form %s_i64"
                            % (p.name, p.name))
        if wrapper and [x.strip() for x in wrapper.group(1).split(",")] != [a.name for a in p.args]:
            problems.append("%s_i64: arguments (%s), the table's are (%s)"
                            % (p.name, wrapper.group(1), ", ".join(a.name for a in p.args)))
        if wrapper and not has_deriv(p):
            problems.append("%s_i64: a flag form of a procedure without deriv" % p.name)
    constants = dict(re.findall(r"parameter, public :: hydrix_(\w+) = (\d+)", text))
    meaning = re.search(r"function hydrix_status_meaning(.*?)end function", text, re.S)
    found_text, default = {}, None
    if meaning:
        for name, t in re.findall(r'case \(hydrix_(\w+)\)\s*meaning = "([^"]*)"', meaning.group(1)):
            found_text[int(constants.get(name, -1))] = t
        d = re.search(r'case default\s*meaning = "([^"]*)"', meaning.group(1))
        default = d.group(1) if d else None
    for code, name, _ in statuses:
        if constants.get(name.lower()) != str(code):
            problems.append("hydrix_%s: %s, the library's code is %d"
                            % (name.lower(), constants.get(name.lower(), "missing"), code))
    problems += ["hydrix_status_meaning: " + x
                 for x in status_problems(found_text, statuses, "ascii", default)]
    return problems


def check_declare_lines(table, statuses, root):
    """Every VBA Declare line of README.md and docs/ is one of hydrix.bas."""
    module = {line.strip() for line in make_vba(table, statuses).splitlines()}
    problems = []
    for page in markdown_pages(root):
        for n, line in enumerate(read(root, page).splitlines(), 1):
            if re.match(r"\s*(Public |Private )?Declare ", line) and line.strip() not in module:
                problems.append("%s:%d: a Declare line that bindings/vba/hydrix.bas does not "
                                "have: %s" % (page, n, line.strip()))
    return problems


def markdown_pages(root):
    return ["README.md"] + sorted(
        os.path.relpath(os.path.join(d, f), root)
        for d, _, files in os.walk(os.path.join(root, "docs")) for f in files if f.endswith(".md"))


def check_markdown_tables(table, statuses, root):
    """The tables of README.md and docs/ that list the procedures: each row's
    arguments, the statuses it writes, and the procedures of each range."""
    by_name = {p.name: p for p in table}
    problems = []
    for page in markdown_pages(root):
        header = []
        for n, line in enumerate(read(root, page).splitlines(), 1):
            if not line.startswith("|"):
                header = []
                continue
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if not header:
                header = cells
                continue
            where = "%s:%d: " % (page, n)
            first = re.fullmatch(r"`(\w+)`", cells[0])
            if first and first.group(1) in by_name and "arguments" in header:
                p = by_name[first.group(1)]
                names = re.findall(r"`(\w+)`", cells[header.index("arguments")])
                if names != [a.name for a in p.args]:
                    problems.append(where + "%s: arguments %s, the table's are %s"
                                    % (p.name, ", ".join(names), ", ".join(a.name for a in p.args)))
                written = [i for i, h in enumerate(header) if "written" in h]
                if written:
                    want = "none"
                    if p.status:
                        want = ", ".join(str(c) for c in ((0,) if p.status.zero_on_entry else ())
                                         + p.status.codes)
                    if cells[written[0]] != want:
                        problems.append(where + "%s: writes %s to ierr, the table's are %s"
                                        % (p.name, cells[written[0]], want))
            rng = re.search(r"`HYDRIX_RANGE_(\w+)`", cells[0])
            if rng and "procedures" in header:
                names = re.findall(r"`(\w+)`", cells[header.index("procedures")])
                want = [p.name for p in table if p.range == rng.group(1).lower()]
                if sorted(names) != sorted(want):
                    problems.append(where + "HYDRIX_RANGE_%s: procedures %s, the table's are %s"
                                    % (rng.group(1), ", ".join(names), ", ".join(want)))
    return problems


def read(root, path):
    full = os.path.join(root, path)
    if not os.path.exists(full):
        return ""
    with open(full, encoding="utf-8", newline="") as f:
        return f.read()


def hand_written(root):
    """(front end, check) for every file written by hand; check(table,
    statuses) gives its problems."""
    r = lambda path: read(root, path)  # noqa: E731
    return [
        ("include/hydrix.h", lambda t, s: check_hydrix_h(t, s, r("include/hydrix.h"))),
        ("src/boundary/exports.cpp",
         lambda t, s: check_exports_cpp(t, s, r("src/boundary/exports.cpp"))),
        ("src/boundary/procedures.h",
         lambda t, s: check_procedures_h(t, s, r("src/boundary/procedures.h"))),
        ("include/hydrix_ext.h", lambda t, s: check_ext_selectors(t, s, r("include/hydrix_ext.h"))),
        ("include/hydrix.hpp", lambda t, s: check_hpp(t, s, r("include/hydrix.hpp"))),
        ("tools/call.cpp",
         lambda t, s: check_call_cpp(t, s, r("tools/call.cpp"), r("tools/groups.cpp"))),
        ("tests/abi/api.h", lambda t, s: check_api_h(t, s, r("tests/abi/api.h"))),
        ("tests/reliability/exports.h",
         lambda t, s: check_reliability(t, s, r("tests/reliability/exports.h"))),
        ("bindings/python/hydrix",
         lambda t, s: check_python(t, s, r("bindings/python/hydrix/_procedures.py"),
                                   r("bindings/python/hydrix/_library.py"),
                                   r("bindings/python/hydrix/_common.py"),
                                   r("bindings/python/hydrix/__init__.py"))),
        ("bindings/fortran/hydrix.f90",
         lambda t, s: check_fortran(t, s, r("bindings/fortran/hydrix.f90"))),
        ("VBA Declare lines of README.md and docs/", lambda t, s: check_declare_lines(t, s, root)),
        ("tables of README.md and docs/", lambda t, s: check_markdown_tables(t, s, root)),
    ]


def problems_by_front(table, statuses, root):
    """{front end: [problem]} for every front end out of step with the table."""
    result = {}
    own = table_problems(table)
    if own:
        result["src/boundary/procedure_table.py"] = own
    for path, make in MADE:
        want = make(table, statuses)
        have = read(root, path)
        if have != want:
            first = next((n for n, (a, b) in enumerate(
                zip(have.splitlines() + [""] * 999, want.splitlines()), 1) if a != b), 0)
            result[path] = ["not what the table makes (first difference at line %d: %r); "
                            "python3 src/boundary/procedure_fronts.py --write remakes it"
                            % (first, want.splitlines()[first - 1] if first else "")]
    for front, check in hand_written(root):
        found = check(table, statuses)
        if found:
            result[front] = found
    return result


def report(found):
    for front, problems in found.items():
        print("%s is out of step:" % front)
        for x in problems:
            print("    " + x)


# ---- The check of the check -------------------------------------------------------

def replaced(table, name, **change):
    return tuple(p._replace(**change) if p.name == name else p for p in table)


def with_args(table, name, edit):
    p = next(q for q in table if q.name == name)
    return replaced(table, name, args=tuple(edit(list(p.args))))


def swap(args, a, b):
    i, j = [x.name for x in args].index(a), [x.name for x in args].index(b)
    args[i], args[j] = args[j], args[i]
    return args


CPP_SIGNATURE = ["include/hydrix.h", "src/boundary/exports.cpp", "src/boundary/procedures.h"]
EVERY_SIGNATURE = CPP_SIGNATURE + [
    "include/hydrix.hpp", "tools/call.cpp", "bindings/python/hydrix",
    "bindings/fortran/hydrix.f90", "tests/reliability/exports.h", "bindings/vba/hydrix.bas",
    "tables of README.md and docs/"]


def perturbations(table, statuses):
    """(what changes, table, statuses, the front ends that must object)."""
    no_status = with_args(table, "complqh2o", lambda a: a[:-1])
    no_status = replaced(no_status, "complqh2o", status=None)
    renamed = with_args(table, "dyvph2o",
                        lambda a: [x._replace(name="rho_v") if x.name == "rho" else x for x in a])
    four = [(c, n, t.replace("325", "330")) if c == 4 else (c, n, t) for c, n, t in statuses]
    return [
        ("dylqh2o takes tc before p", with_args(table, "dylqh2o", lambda a: swap(a, "p", "tc")),
         statuses, EVERY_SIGNATURE + ["VBA Declare lines of README.md and docs/"]),
        ("complqh2o without ierr", no_status, statuses,
         EVERY_SIGNATURE + ["tests/abi/api.h", "src/boundary/hydrix.def", "tests/abi/export_list.h",
                            "src/boundary/procedure_table.h"]),
        ("dyvph2o's density named rho_v", renamed, statuses,
         CPP_SIGNATURE + ["bindings/python/hydrix", "bindings/fortran/hydrix.f90",
                          "tools/call.cpp", "bindings/vba/hydrix.bas",
                          "tables of README.md and docs/"]),
        ("saprh2o and sateh2o change places", tuple(
            [table[1], table[0]] + list(table[2:])), statuses,
         ["include/hydrix_ext.h", "tools/call.cpp", "bindings/python/hydrix",
          "src/boundary/procedure_table.h", "bindings/vba/hydrix.bas"]),
        ("vdivph2o in the liquid range", replaced(table, "vdivph2o", range="liquid"), statuses,
         ["include/hydrix.hpp", "tools/call.cpp", "bindings/python/hydrix",
          "tables of README.md and docs/"]),
        ("the ordinal of saprh2o", replaced(table, "saprh2o", ordinal=31), statuses,
         ["src/boundary/procedure_table.py", "src/boundary/hydrix.def",
          "tests/abi/export_list.h", "src/boundary/exports.map", "src/boundary/hydrix_x64.def"]),
        ("the description of surftenh2o", replaced(table, "surftenh2o", description="sigma"),
         statuses, ["tools/call.cpp", "bindings/vba/hydrix.bas"]),
        ("sateh2o leaves ierr alone on success",
         replaced(table, "sateh2o", status=procedure_table.Status(False, (2, 3))), statuses,
         ["tests/reliability/exports.h", "tables of README.md and docs/",
          "bindings/vba/hydrix.bas"]),
        ("status 4 says 330 degC", table, four,
         ["include/hydrix.hpp", "bindings/python/hydrix",
          "bindings/fortran/hydrix.f90", "bindings/vba/hydrix.bas"]),
    ]


def self_test(root):
    table, statuses = procedure_table.PROCEDURES, read_statuses(root)
    failures = 0
    for what, t, s, must in perturbations(table, statuses):
        found = problems_by_front(t, s, root)
        missed = [f for f in must if f not in found]
        print("%s: %d front ends object%s" % (what, len(found),
                                               "; MISSED " + ", ".join(missed) if missed else ""))
        for front in sorted(found):
            print("    %s: %s" % (front, found[front][0]))
        failures += bool(missed)
    return failures


def main(argv):
    root = ROOT
    table = procedure_table.PROCEDURES
    statuses = read_statuses(root)
    if "--write" in argv:
        for path, make in MADE:
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8", newline="") as f:
                f.write(make(table, statuses))
        return 0
    if "--self-test" in argv:
        if problems_by_front(table, statuses, root):
            print("the tree is out of step with the table itself; run the check first")
            return 1
        return 1 if self_test(root) else 0
    found = problems_by_front(table, statuses, root)
    report(found)
    if not found:
        print("%d procedures, %d statuses: every front end agrees with the table"
              % (len(table), len(statuses)))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
