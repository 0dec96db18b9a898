// hydrix: tables of water, steam and brine properties from the command line.
//
//   hydrix saturation [--tc LIST | --p LIST]
//   hydrix liquid [--p LIST] [--tc LIST]
//   hydrix steam [--p LIST] [--tc LIST]
//   hydrix brine [--wtpct LIST] [--p LIST] [--tc LIST]
//   hydrix call [NAME ARGS...]
//
// Every table goes to stdout; a bad input gets one line on stderr, exit
// status 2 and nothing on stdout.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "groups.h"
#include "hydrix.h"
#include "table.h"
#include "units.h"

namespace hydrix::cli {
namespace {

constexpr std::size_t max_rows = 1000000;
constexpr int exit_bad_input = 2;

// The reason a command line is refused.
struct BadInput {
    std::string message;
};

const char* const group_names[] = {"saturation", "liquid", "steam", "brine", "call"};

// Lists of values for the inputs of a table, in the order of its inputs; the
// rows are all their combinations, the last input varying fastest.
using Lists = std::vector<std::vector<double>>;

std::vector<double> parse_option(const std::string& option, const std::vector<std::string>& texts,
                                 Quantity q) {
    std::vector<double> values;
    for (const std::string& text : texts)
        if (std::string err = parse_list(text, q, max_rows, values); !err.empty())
            throw BadInput{option + ": " + err};
    return values;
}

std::size_t count_rows(const Lists& lists) {
    std::size_t rows = 1;
    for (const std::vector<double>& l : lists) {
        if (l.size() > max_rows / rows)
            throw BadInput{"the table would have more than " + std::to_string(max_rows) + " rows"};
        rows *= l.size();
    }
    return rows;
}

template <class Input> std::vector<Column> input_columns(const std::vector<Input>& inputs) {
    std::vector<Column> columns;
    for (const auto& in : inputs)
        columns.push_back({in.name, in.unit});
    return columns;
}

// Writes the table of every combination of the lists; compute(in, out, status)
// fills the output cells of one row.
template <class Compute>
void write_table(Format format, const char* title, std::vector<Column> columns, const Lists& lists,
                 std::size_t n_outputs, Compute compute) {
    const std::size_t n_inputs = lists.size();
    TableWriter writer(stdout, format, title, std::move(columns));
    std::vector<std::size_t> index(n_inputs, 0);
    std::vector<double> in(n_inputs);
    std::vector<Cell> cells(n_inputs + n_outputs);
    for (;;) {
        for (std::size_t i = 0; i < n_inputs; ++i) {
            in[i] = lists[i][index[i]];
            cells[i] = Cell{in[i], true};
        }
        std::int32_t status = 0;
        compute(in.data(), cells.data() + n_inputs, status);
        writer.row(cells, status);
        std::size_t i = n_inputs;
        while (i > 0 && ++index[i - 1] == lists[i - 1].size())
            index[--i] = 0;
        if (i == 0)
            break;
    }
    writer.finish();
}

void run_group(const Group& g, const std::map<std::string, std::vector<std::string>>& given,
               Format format) {
    Lists lists;
    for (const Input& in : g.inputs) {
        const auto it = given.find(in.name);
        const std::vector<std::string> texts = it != given.end() && !it->second.empty()
                                                   ? it->second
                                                   : std::vector<std::string>{in.fallback};
        lists.push_back(parse_option(std::string("--") + in.name, texts, in.quantity));
    }
    count_rows(lists);
    std::vector<Column> columns = input_columns(g.inputs);
    for (const Output& out : g.outputs)
        columns.push_back({out.name, out.unit});
    write_table(format, g.title, std::move(columns), lists, g.outputs.size(), g.row);
}

// "p [Pa], tguess [°C] (optional)"
std::string signature(const Export& e) {
    std::string s;
    for (const Input& in : e.inputs)
        s += std::string(s.empty() ? "" : ", ") + in.name + " [" + in.unit + "]" +
             (in.fallback ? " (optional)" : "");
    return s;
}

void list_exports() {
    std::printf("%-19s %-38s %s\n", "procedure", "inputs", "what it gives: outputs");
    for (const Export& e : exports()) {
        std::string outputs;
        for (const Output& out : e.outputs)
            outputs += std::string(outputs.empty() ? "" : ", ") + out.name + " [" + out.unit + "]";
        const std::string inputs = signature(e);
        // Pad by characters, not bytes: the units hold UTF-8.
        int width = 0;
        for (const char c : inputs)
            width += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
        std::printf("%-19s %s%*s %s: %s\n", e.name, inputs.c_str(), width < 38 ? 38 - width : 0, "",
                    e.summary, outputs.c_str());
    }
}

void run_call(const std::string& name, const std::vector<std::string>& args, std::int32_t deriv,
              Format format) {
    const Export* e = find_export(name);
    if (e == nullptr)
        throw BadInput{"unknown procedure '" + name + "' (hydrix call lists them)"};
    std::size_t required = 0;
    for (const Input& in : e->inputs)
        required += in.fallback == nullptr;
    if (args.size() < required || args.size() > e->inputs.size())
        throw BadInput{name + " takes " + signature(*e) + ", not " + std::to_string(args.size()) +
                       " argument" + (args.size() == 1 ? "" : "s")};
    Lists lists;
    for (std::size_t i = 0; i < e->inputs.size(); ++i) {
        const Input& in = e->inputs[i];
        lists.push_back(
            parse_option(in.name, {i < args.size() ? args[i] : in.fallback}, in.quantity));
    }
    count_rows(lists);
    std::vector<Column> columns = input_columns(e->inputs);
    for (const Output& out : e->outputs)
        columns.push_back({out.name, out.unit});
    write_table(format, e->name, std::move(columns), lists, e->outputs.size(),
                [e, deriv](const double* in, Cell* out, std::int32_t& status) {
                    call_export(*e, in, deriv, out, status);
                });
}

// CLI11 names an unknown first word "a subcommand is required"; say what it is.
void check_group(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0 ||
            std::strcmp(a, "--version") == 0)
            return;
        if (a[0] == '-')
            continue;
        for (const char* g : group_names)
            if (std::strcmp(a, g) == 0)
                return;
        throw BadInput{std::string("unknown group '") + a +
                       "' (saturation, liquid, steam, brine or call)"};
    }
    throw BadInput{"no group given (saturation, liquid, steam, brine or call; --help for more)"};
}

std::string one_line(std::string s) {
    for (char& c : s)
        if (c == '\n')
            c = ' ';
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

int run(int argc, char** argv) {
    CLI::App app{"Properties of water, steam and NaCl brine (IFC-67, Haas) as tables.\n"
                 "LIST: values and start:stop:step ranges, comma-separated, e.g. 0:350:25 or "
                 "1bar,5bar,1e6.\nPressures in Pa unless suffixed (" +
                     std::string(unit_names(Quantity::pressure)) + "), temperatures in \u00b0C (" +
                     unit_names(Quantity::temperature) + ").",
                 "hydrix"};
    app.set_version_flag("--version", std::string("hydrix ") + HYDRIX_VERSION_STRING);
    app.fallthrough();
    app.require_subcommand(1);
    bool csv = false, json = false;
    CLI::Option* csv_flag = app.add_flag("--csv", csv, "comma-separated values");
    app.add_flag("--json", json, "JSON")->excludes(csv_flag);

    std::map<std::string, std::map<std::string, std::vector<std::string>>> given;
    auto add_inputs = [&given](CLI::App* sub, const Group& g) {
        std::vector<CLI::Option*> options;
        for (const Input& in : g.inputs) {
            const std::string help = std::string(quantity_name(in.quantity)) + " in " + in.unit +
                                     " unless suffixed" +
                                     (in.fallback ? std::string("; default ") + in.fallback : "");
            options.push_back(
                sub->add_option(std::string("--") + in.name, given[g.name][in.name], help)
                    ->type_name("LIST"));
        }
        return options;
    };

    CLI::App* saturation = app.add_subcommand(
        "saturation", "saturation line: psat by temperature (default), or tsat by pressure");
    {
        const auto by_t = add_inputs(saturation, saturation_by_temperature());
        const auto by_p = add_inputs(saturation, saturation_by_pressure());
        by_p[0]->excludes(by_t[0]);
    }
    CLI::App* liquid = app.add_subcommand("liquid", liquid_group().title);
    add_inputs(liquid, liquid_group());
    CLI::App* steam = app.add_subcommand("steam", steam_group().title);
    add_inputs(steam, steam_group());
    CLI::App* brine = app.add_subcommand("brine", brine_group().title);
    add_inputs(brine, brine_group());

    CLI::App* call =
        app.add_subcommand("call", "one procedure by its own name; without NAME, list them");
    std::string call_name;
    std::vector<std::string> call_args;
    std::int32_t deriv = 1;
    call->add_option("name", call_name, "procedure, e.g. dylqh2o");
    call->add_option("args", call_args, "its inputs in the order of its argument list")
        ->type_name("LIST");
    call->add_option("--deriv", deriv, "the derivative request flag passed to the procedure")
        ->capture_default_str();

    check_group(argc, argv);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(e);
        throw BadInput{one_line(e.what())};
    }

    const Format format = csv ? Format::csv : json ? Format::json : Format::text;
    if (saturation->parsed()) {
        const bool by_pressure = !given["saturation"]["p"].empty();
        run_group(by_pressure ? saturation_by_pressure() : saturation_by_temperature(),
                  given["saturation"], format);
    } else if (liquid->parsed()) {
        run_group(liquid_group(), given["liquid"], format);
    } else if (steam->parsed()) {
        run_group(steam_group(), given["steam"], format);
    } else if (brine->parsed()) {
        run_group(brine_group(), given["brine"], format);
    } else if (call_name.empty()) {
        list_exports();
    } else {
        run_call(call_name, call_args, deriv, format);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "hydrix: could not write the table\n");
        return 1;
    }
    return 0;
}

} // namespace
} // namespace hydrix::cli

int main(int argc, char** argv) {
    try {
        return hydrix::cli::run(argc, argv);
    } catch (const hydrix::cli::BadInput& e) {
        std::fprintf(stderr, "hydrix: %s\n", e.message.c_str());
        return hydrix::cli::exit_bad_input;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hydrix: %s\n", e.what());
        return 1;
    }
}
