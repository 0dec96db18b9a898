// hydrix: tables of water, steam and brine properties from the command line.
//
//   hydrix saturation [--tc LIST | --p LIST]
//   hydrix liquid [--p LIST] [--tc LIST]
//   hydrix steam [--p LIST] [--tc LIST]
//   hydrix brine [--wtpct LIST] [--p LIST] [--tc LIST]
//   hydrix ph [--p LIST] [--h LIST]
//   hydrix call [NAME ARGS...]
//
// Every table goes to stdout; a bad input gets one line on stderr, exit
// status 2 and nothing on stdout. Text goes out with '\n' line ends: stdout
// stays in the platform's text mode.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "groups.h"
#include "help.h"
#include "hydrix_ext.h"
#include "input.h"
#include "suggest.h"
#include "table.h"
#include "units.h"

namespace hydrix::cli {
namespace {

constexpr std::size_t max_rows = 1000000;
constexpr int exit_refused = 1;
constexpr int exit_bad_input = 2;

// The reason a command line is refused.
struct BadInput {
    std::string message;
};

// What a table is made of, for a group and for one procedure alike.
struct Table {
    std::string title;
    std::vector<Input> inputs;
    std::vector<Output> outputs;
    std::function<void(const double* in, Cell* out, Validities& validity)> row;
    bool all_by_default = false;
};

Table table_of(const Group& g) {
    return {g.title, g.inputs, g.outputs, g.row, false};
}

// The options every group takes.
struct Common {
    bool csv = false, json = false, pairs = false, strict = false, ascii = false, bom = false;
    bool help = false, version = false;
    std::vector<std::string> units, columns;
    std::string input, sep;
};

// The states of a table: one list per input, combined into every
// combination, or aligned (--pairs, --input).
struct States {
    std::vector<std::vector<Typed>> lists;
    bool aligned = false;
    std::size_t rows = 0;
};

std::vector<Typed> parse_option(const std::string& option, const std::vector<std::string>& texts,
                                Quantity q) {
    std::vector<Typed> values;
    for (const std::string& text : texts)
        if (std::string err = parse_list(text, q, max_rows, values); !err.empty())
            throw BadInput{option + ": " + err};
    return values;
}

void count_rows(States& s, const std::vector<Input>& inputs) {
    if (s.aligned) {
        s.rows = 1;
        for (std::size_t k = 0; k < s.lists.size(); ++k) {
            const std::size_t n = s.lists[k].size();
            if (n == 1 || n == s.rows)
                continue;
            if (s.rows != 1) {
                std::size_t first = 0;
                while (s.lists[first].size() != s.rows)
                    ++first;
                throw BadInput{"--pairs: --" + std::string(inputs[first].name) + " has " +
                               std::to_string(s.rows) + " values, --" + inputs[k].name + " has " +
                               std::to_string(n) + "; aligned lists need one length"};
            }
            s.rows = n;
        }
        return;
    }
    s.rows = 1;
    for (const std::vector<Typed>& l : s.lists) {
        if (l.size() > max_rows / s.rows)
            throw BadInput{"the table would have more than " + std::to_string(max_rows) + " rows"};
        s.rows *= l.size();
    }
}

const Typed& state_value(const States& s, std::size_t row, std::size_t k) {
    const std::vector<Typed>& l = s.lists[k];
    if (s.aligned)
        return l[l.size() == 1 ? 0 : row];
    // Every combination, the last input varying fastest.
    std::size_t stride = 1;
    for (std::size_t j = s.lists.size(); j-- > k + 1;)
        stride *= s.lists[j].size();
    return l[(row / stride) % l.size()];
}

std::string read_all(const std::string& path) {
    std::FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        throw BadInput{"--input: cannot open '" + path + "'"};
    std::string text;
    char buf[65536];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    if (f != stdin)
        std::fclose(f);
    if (failed)
        throw BadInput{"--input: cannot read '" + path + "'"};
    return text;
}

std::vector<std::string> names_of(const std::vector<Output>& outputs) {
    std::vector<std::string> names;
    for (const Output& o : outputs)
        names.emplace_back(o.name);
    return names;
}

// States from --input: the header names the table's inputs.
States read_input(const Common& c, const std::vector<CsvLine>& lines, const Table& t) {
    std::vector<std::string> names, skipped = names_of(t.outputs);
    std::vector<Quantity> quantities;
    for (const Input& in : t.inputs) {
        names.emplace_back(in.name);
        quantities.push_back(in.quantity);
    }
    skipped.emplace_back("status");
    States s;
    s.aligned = true;
    const std::string source = c.input == "-" ? "standard input" : c.input;
    if (std::string err = read_states(lines, source, names, quantities, skipped, max_rows, s.lists);
        !err.empty())
        throw BadInput{"--input: " + err};
    s.rows = s.lists.front().size();
    return s;
}

std::vector<CsvLine> input_lines(const Common& c, char sep) {
    std::vector<CsvLine> lines;
    const std::string source = c.input == "-" ? "standard input" : c.input;
    if (std::string err = split_csv(read_all(c.input), sep, lines); !err.empty())
        throw BadInput{"--input: " + source + ": " + err};
    return lines;
}

// States from the options of the inputs, each a list of LISTs.
States read_options(const Common& c, const Table& t,
                    const std::vector<std::vector<std::string>>& texts) {
    States s;
    s.aligned = c.pairs;
    for (std::size_t k = 0; k < t.inputs.size(); ++k) {
        const Input& in = t.inputs[k];
        if (texts[k].empty() && in.fallback == nullptr)
            throw BadInput{std::string("--") + in.name + " is needed"};
        s.lists.push_back(parse_option(
            std::string("--") + in.name,
            texts[k].empty() ? std::vector<std::string>{in.fallback} : texts[k], in.quantity));
    }
    count_rows(s, t.inputs);
    return s;
}

// The output columns shown: --columns in its order, or the defaults.
std::vector<std::size_t> chosen_columns(const Common& c, const Table& t) {
    std::vector<std::size_t> chosen;
    auto add = [&chosen](std::size_t i) {
        if (std::find(chosen.begin(), chosen.end(), i) == chosen.end())
            chosen.push_back(i);
    };
    if (c.columns.empty()) {
        for (std::size_t i = 0; i < t.outputs.size(); ++i)
            if (t.all_by_default || t.outputs[i].by_default)
                add(i);
        return chosen;
    }
    std::vector<std::string> valid = names_of(t.outputs);
    valid.emplace_back("all");
    for (const std::string& list : c.columns) {
        std::size_t begin = 0;
        for (;;) {
            const std::size_t comma = list.find(',', begin);
            std::string name =
                list.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            while (!name.empty() && name.front() == ' ')
                name.erase(0, 1);
            bool known = name == "all";
            if (known)
                for (std::size_t i = 0; i < t.outputs.size(); ++i)
                    add(i);
            for (std::size_t i = 0; i < t.outputs.size() && !known; ++i)
                if (name == t.outputs[i].name) {
                    add(i);
                    known = true;
                }
            // The inputs are shown anyway.
            for (const Input& in : t.inputs)
                known = known || name == in.name;
            if (!known)
                throw BadInput{"--columns: unknown column '" + name + "'" +
                               nearest_suffix(name, valid)};
            if (comma == std::string::npos)
                break;
            begin = comma + 1;
        }
    }
    return chosen;
}

// The unit an input column echoes: the chosen output unit, else the one unit
// every value was typed in, else the library's.
const Unit& echo_unit(const States& s, std::size_t k, Quantity q, const UnitChoice& units) {
    if (units.is_chosen(q))
        return units.of(q);
    const Unit* typed = nullptr;
    for (const Typed& v : s.lists[k]) {
        if (v.unit == nullptr || (typed != nullptr && typed->shown != v.unit->shown))
            return library_unit(q);
        typed = v.unit;
    }
    return typed != nullptr ? *typed : library_unit(q);
}

Style style_of(const Common& c) {
    Style st;
    st.format = c.json ? Format::json : c.csv || !c.sep.empty() ? Format::csv : Format::text;
    st.ascii = c.ascii;
    st.bom = c.bom;
    if (!c.sep.empty())
        st.sep = c.sep == "tab" || c.sep == "\\t" ? '\t' : c.sep[0];
    return st;
}

// Writes the table; returns the exit status (0, or 1 when a row was refused).
int write_table(const Common& c, const Table& t, const States& s, const UnitChoice& units) {
    const std::vector<std::size_t> chosen = chosen_columns(c, t);
    std::vector<Column> columns;
    std::vector<const Unit*> echo;
    for (std::size_t k = 0; k < t.inputs.size(); ++k) {
        echo.push_back(&echo_unit(s, k, t.inputs[k].quantity, units));
        columns.push_back({t.inputs[k].name, std::string(echo.back()->shown)});
    }
    for (const std::size_t i : chosen)
        columns.push_back({t.outputs[i].name, column_unit(t.outputs[i], units)});

    TableWriter writer(stdout, style_of(c), t.title, std::move(columns));
    const std::size_t n_in = t.inputs.size();
    std::vector<double> in(n_in);
    std::vector<Cell> computed(t.outputs.size());
    std::vector<Cell> cells(n_in + chosen.size());
    int exit_status = 0;
    for (std::size_t r = 0; r < s.rows; ++r) {
        for (std::size_t k = 0; k < n_in; ++k) {
            const Typed& v = state_value(s, r, k);
            in[k] = v.value;
            const bool as_typed = v.unit != nullptr && v.unit->shown == echo[k]->shown;
            cells[k] = Cell{as_typed ? v.number : to_unit(v.value, *echo[k]), true, 0, nullptr};
        }
        Validities ranges;
        t.row(in.data(), computed.data(), ranges);
        // The status and the range of the row are those of the columns shown.
        RowStatus st;
        Validity validity = ranges[0];
        bool first = true;
        for (const std::size_t i : chosen) {
            if (st.status == 0)
                st.status = computed[i].status;
            const Validity& v = ranges[computed[i].range];
            if (first || (v.known && !v.inside && (!validity.known || validity.inside)))
                validity = v;
            first = false;
        }
        const bool outside = validity.known && !validity.inside;
        const bool hide = c.strict && outside;
        for (std::size_t j = 0; j < chosen.size(); ++j) {
            const Output& out = t.outputs[chosen[j]];
            Cell cell = computed[chosen[j]];
            cell.shown = cell.shown && !hide;
            if (cell.text == nullptr)
                cell.value = column_value(out, units, cell.value);
            cells[n_in + j] = cell;
        }
        if (st.status != 0)
            st.text = meaning(st.status) + (outside ? ": " + validity.reason : "");
        else if (outside)
            st.text = (c.strict ? "outside the range: " : "extrapolated: ") + validity.reason;
        else
            st.text = "ok";
        st.validity = !validity.known ? "" : validity.inside ? "inside" : validity.reason;
        if (st.status != 0 || hide)
            exit_status = exit_refused;
        writer.row(cells, st);
    }
    writer.finish();
    return exit_status;
}

std::string one_line(std::string s) {
    for (char& ch : s)
        if (ch == '\n')
            ch = ' ';
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

void check_common(const Common& c, bool lists_given) {
    if (c.csv && c.json)
        throw BadInput{"--csv and --json exclude each other"};
    if (!c.sep.empty()) {
        if (c.json)
            throw BadInput{"--sep is for CSV, not --json"};
        if (c.sep != "tab" && c.sep != "\\t" &&
            (c.sep.size() != 1 || std::string(",;|\t").find(c.sep[0]) == std::string::npos))
            throw BadInput{"--sep: '" + c.sep + "' is not a separator (use , ; | or tab)"};
    }
    if (c.bom && c.json)
        throw BadInput{"--bom is for text and CSV: JSON has no byte-order mark"};
    if (!c.input.empty() && lists_given)
        throw BadInput{"--input takes the states from the file: give no input lists beside it"};
    if (!c.input.empty() && c.pairs)
        throw BadInput{"--pairs is for input lists: the states of --input are aligned already"};
}

UnitChoice units_of(const Common& c) {
    UnitChoice units;
    for (const std::string& u : c.units)
        if (std::string err = parse_units(u, units); !err.empty())
            throw BadInput{err};
    return units;
}

int run(int argc, char** argv) {
    CLI::App app{"hydrix", "hydrix"};
    app.set_help_flag();
    app.fallthrough();
    app.allow_extras();
    Common c;
    app.add_flag("-h,--help", c.help);
    app.add_flag("-V,--version", c.version);
    app.add_flag("--csv", c.csv);
    app.add_flag("--json", c.json);
    app.add_flag("--pairs", c.pairs);
    app.add_flag("--strict", c.strict);
    app.add_flag("--ascii", c.ascii);
    app.add_flag("--bom", c.bom);
    app.add_option("--units", c.units)->allow_extra_args(false);
    app.add_option("--columns", c.columns)->allow_extra_args(false);
    app.add_option("--input", c.input);
    app.add_option("--sep", c.sep);

    // Each group's input options, by group and input name.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> given;
    std::map<std::string, CLI::App*> subs;
    auto add_group = [&](const std::string& name, std::vector<const Group*> tables) {
        CLI::App* sub = app.add_subcommand(name, "");
        sub->set_help_flag();
        sub->fallthrough();
        sub->allow_extras();
        for (const Group* g : tables)
            for (const Input& in : g->inputs)
                if (sub->get_option_no_throw(std::string("--") + in.name) == nullptr)
                    sub->add_option(std::string("--") + in.name, given[name][in.name])
                        ->allow_extra_args(false);
        subs[name] = sub;
    };
    add_group("saturation", {&saturation_by_temperature(), &saturation_by_pressure()});
    add_group("liquid", {&liquid_group()});
    add_group("steam", {&steam_group()});
    add_group("brine", {&brine_group()});
    add_group("ph", {&ph_group()});
    add_group("call", {});
    CLI::App* call = subs["call"];
    std::string call_name;
    std::vector<std::string> call_args;
    std::int32_t deriv = 1;
    call->add_option("name", call_name);
    call->add_option("args", call_args);
    call->add_option("--deriv", deriv);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        throw BadInput{one_line(e.what())};
    }
    std::string group;
    for (const auto& [name, sub] : subs)
        if (sub->parsed()) {
            if (!group.empty())
                throw BadInput{"one group at a time, not " + group + " and " + name};
            group = name;
        }

    // What CLI11 could not place: an unknown option or group, or a stray word;
    // "hydrix help [GROUP]" asks for the help.
    std::vector<std::string> extras = app.remaining();
    if (!extras.empty() && extras.front() == "help") {
        c.help = true;
        extras.erase(extras.begin());
    }
    if (!extras.empty()) {
        const std::string& x = extras.front();
        if (x.size() > 1 && x[0] == '-') {
            std::vector<std::string> valid = common_options();
            if (!group.empty())
                for (const CLI::Option* o : subs[group]->get_options())
                    if (!o->get_lnames().empty())
                        valid.push_back("--" + o->get_lnames().front());
            const std::string name = x.substr(0, x.find('='));
            throw BadInput{"unknown option '" + name + "'" +
                           (group.empty() ? "" : " for hydrix " + group) +
                           nearest_suffix(name, valid)};
        }
        if (group.empty())
            throw BadInput{"unknown group '" + x + "'" + nearest_suffix(x, group_names())};
        throw BadInput{"unexpected argument '" + x + "' for hydrix " + group +
                       " (a value goes after its option, as in --tc 20)"};
    }
    if (c.version) {
        std::printf("hydrix %s\n", hydrix_version());
        return 0;
    }
    const UnitChoice units = units_of(c);
    if (c.help) {
        const std::string help = group.empty() ? program_help() : group_help(group, units);
        const std::string text = c.ascii ? ascii_text(help) : help;
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (group.empty())
        throw BadInput{"no group given (saturation, liquid, steam, brine, ph or call; --help for "
                       "more)"};

    std::map<std::string, std::vector<std::string>>& lists = given[group];
    bool lists_given = false;
    for (const auto& [name, texts] : lists)
        lists_given = lists_given || !texts.empty();
    check_common(c, lists_given || !call_args.empty());
    const char input_sep = c.sep.empty() ? 0 : style_of(c).sep;

    Table t;
    if (group == "call") {
        if (call_name.empty()) {
            const std::string text =
                c.ascii ? ascii_text(group_help("call", units)) : group_help("call", units);
            std::fwrite(text.data(), 1, text.size(), stdout);
            return 0;
        }
        const Export* e = find_export(call_name);
        if (e == nullptr) {
            std::vector<std::string> names;
            for (const Export& x : exports())
                names.emplace_back(x.name);
            throw BadInput{"unknown procedure '" + call_name + "'" +
                           nearest_suffix(call_name, names) + "; hydrix call lists them"};
        }
        t = Table{e->name, e->inputs, e->outputs,
                  [e, deriv](const double* in, Cell* out, Validities& v) {
                      call_export(*e, in, deriv, out, v);
                  },
                  true};
        std::size_t required = 0;
        for (const Input& in : e->inputs)
            required += in.fallback == nullptr;
        const bool from_file = !c.input.empty();
        if (!from_file && (call_args.size() < required || call_args.size() > e->inputs.size())) {
            std::string signature;
            for (const Input& in : e->inputs)
                signature += std::string(signature.empty() ? "" : ", ") + in.name + " [" +
                             std::string(library_unit(in.quantity).shown) + "]" +
                             (in.fallback ? " (optional)" : "");
            throw BadInput{call_name + " takes " + signature + ", not " +
                           std::to_string(call_args.size()) + " argument" +
                           (call_args.size() == 1 ? "" : "s")};
        }
        std::vector<std::vector<std::string>> texts;
        for (std::size_t k = 0; k < e->inputs.size(); ++k)
            texts.push_back(k < call_args.size() ? std::vector<std::string>{call_args[k]}
                                                 : std::vector<std::string>{});
        return write_table(c, t,
                           from_file ? read_input(c, input_lines(c, input_sep), t)
                                     : read_options(c, t, texts),
                           units);
    }

    std::vector<CsvLine> lines;
    if (!c.input.empty())
        lines = input_lines(c, input_sep);
    if (group == "saturation") {
        bool by_pressure = !lists["p"].empty();
        if (by_pressure && !lists["tc"].empty())
            throw BadInput{"hydrix saturation takes --tc or --p, not both"};
        if (!lines.empty()) {
            // By pressure when the file names p and not tc.
            bool p = false, tc = false;
            for (const std::string& f : lines.front().fields) {
                std::string name, unit;
                split_header(f, name, unit);
                p = p || name == "p";
                tc = tc || name == "tc";
            }
            by_pressure = p && !tc;
        }
        t = table_of(by_pressure ? saturation_by_pressure() : saturation_by_temperature());
    } else {
        t = table_of(group == "liquid"  ? liquid_group()
                     : group == "steam" ? steam_group()
                     : group == "brine" ? brine_group()
                                        : ph_group());
    }
    if (!lines.empty())
        return write_table(c, t, read_input(c, lines, t), units);
    std::vector<std::vector<std::string>> texts;
    for (const Input& in : t.inputs)
        texts.push_back(lists[in.name]);
    return write_table(c, t, read_options(c, t, texts), units);
}

} // namespace
} // namespace hydrix::cli

int main(int argc, char** argv) {
    int status = 0;
    try {
        status = hydrix::cli::run(argc, argv);
    } catch (const hydrix::cli::BadInput& e) {
        std::fprintf(stderr, "hydrix: %s\n", e.message.c_str());
        return hydrix::cli::exit_bad_input;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hydrix: %s\n", e.what());
        return 1;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "hydrix: could not write the table\n");
        return 1;
    }
    return status;
}
