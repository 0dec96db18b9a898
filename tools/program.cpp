// The program: options, states (from lists or streamed from a file), the
// table written row by row, and the one line on standard error.
#include "program.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "groups.h"
#include "help.h"
#include "hydrix_ext.h"
#include "input.h"
#include "message.h"
#include "suggest.h"
#include "table.h"
#include "units.h"

namespace hydrix::cli {
namespace {

// The most values one input list holds (a list sits in memory; the rows
// made from the lists, and those of a file, are streamed).
constexpr std::size_t max_list_values = 1000000;

// The reason a command line is refused.
struct BadInput {
    std::string message;
};

// What a table is made of, for a group and for one procedure alike.
struct Table {
    std::string title;
    std::vector<Input> inputs;
    std::vector<Output> outputs;
    // Takes one value per input, in library units and in the order of `inputs`, and fills one cell
    // per entry of `outputs`. Each cell's `range` is the index in `validity` of the range that
    // applies to it.
    std::function<void(const double* in, Cell* out, Validities& validity)> row;
    // Set for the procedures of `call`: without --columns every output is shown, whatever its own
    // `by_default` says.
    bool all_by_default = false;
};

// Copies the group's lists and leaves `all_by_default` false, so each output's own `by_default`
// decides.
Table table_of(const Group& g) {
    return {g.title, g.inputs, g.outputs, g.row, false};
}

// The options every group takes.
struct Common {
    bool csv = false, json = false, pairs = false, strict = false, ascii = false, bom = false;
    bool decimal_comma = false, help = false, version = false;
    std::vector<std::string> units, columns;
    std::string input, sep;
    // Filled from the parser's option counts after parsing. They tell an option given with an
    // empty value, which check_common refuses, from one not given at all.
    bool input_given = false, sep_given = false;
};

// One row's states as read: the inputs (in the order of the table's), and
// the fields of the file's line that pass through.
struct Row {
    std::vector<Typed> in;
    // The cells of passed-through columns point into these strings, so a row must be written
    // before the next one is read into the same Row.
    std::vector<std::string> fields;
};

// The columns before the results: an input, echoed in `echo`, or a field of
// the file passed through.
struct Lead {
    std::size_t input; // npos: the field `field` passes through
    // Read where `input` is npos; table_from_lists has no file and puts 0 here.
    std::size_t field;
    // Null for a passed-through field, which has no unit to convert to; an input needs a unit that
    // outlives the writing of the table.
    const Unit* echo;
};
constexpr std::size_t npos = static_cast<std::size_t>(-1);

// Where the rows come from; false after the last.
using NextRow = std::function<bool(Row&)>;

// The texts are those of one option, in the order given; the same vector goes into parse_list for
// each of them. The first error ends the parsing and is thrown with the option's name in front.
std::vector<Typed> parse_option(const std::string& option, const std::vector<std::string>& texts,
                                Quantity q) {
    std::vector<Typed> values;
    for (const std::string& text : texts)
        if (std::string err = parse_list(text, q, max_list_values, values); !err.empty())
            throw BadInput{option + ": " + err};
    return values;
}

std::vector<std::string> names_of(const std::vector<Output>& outputs) {
    std::vector<std::string> names;
    for (const Output& o : outputs)
        names.emplace_back(o.name);
    return names;
}

// The output columns shown: --columns in its order, or the defaults.
std::vector<std::size_t> chosen_columns(const Common& c, const Table& t) {
    // Holds indexes into t.outputs, each at most once and at the place where it was first asked
    // for: "h,all" puts h first, then the other outputs in table order.
    std::vector<std::size_t> chosen;
    auto add = [&chosen](std::size_t i) {
        if (std::find(chosen.begin(), chosen.end(), i) == chosen.end())
            chosen.push_back(i);
    };
    // With no --columns the table's order is kept and nothing can be refused.
    if (c.columns.empty()) {
        for (std::size_t i = 0; i < t.outputs.size(); ++i)
            if (t.all_by_default || t.outputs[i].by_default)
                add(i);
        return chosen;
    }
    // Used for the nearest-name hint of the error message; the matching below goes through the
    // outputs and inputs themselves.
    std::vector<std::string> valid = names_of(t.outputs);
    valid.emplace_back("all");
    for (const Input& in : t.inputs)
        valid.emplace_back(in.name);
    for (const std::string& list : c.columns) {
        // A list of nothing but spaces gets its own message. An empty item between commas, as in
        // "h,,x", comes out below as an unknown column with an empty name.
        if (list.find_first_not_of(' ') == std::string::npos)
            throw BadInput{"--columns: empty value (names as in the headers, or all)"};
        std::size_t begin = 0;
        // For "h, x" the first turn finds the comma at 1 and takes "h"; the second starts at 2,
        // trims " x" to "x", finds no further comma and ends the loop.
        for (;;) {
            const std::size_t comma = list.find(',', begin);
            std::string name =
                list.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            while (!name.empty() && name.front() == ' ')
                name.erase(0, 1);
            // `all` is looked at before the output names, and setting `known` then keeps the loop
            // over the names from running.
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
                throw BadInput{"--columns: unknown column " + quote(name) +
                               nearest_suffix(name, valid)};
            if (comma == std::string::npos)
                break;
            begin = comma + 1;
        }
    }
    return chosen;
}

// The unit an input column of lists echoes: the chosen output unit, else the
// one unit every value was typed in, else the library's.
const Unit& echo_unit(const std::vector<Typed>& list, Quantity q, const UnitChoice& units) {
    // A chosen unit wins even where every value was typed in another; write_table then converts
    // the values.
    if (units.is_chosen(q))
        return units.of(q);
    const Unit* typed = nullptr;
    for (const Typed& v : list) {
        // One bare number, or two units that are shown differently, is enough to fall back to the
        // library's unit, since the column has a single header for all its rows.
        if (v.unit == nullptr || (typed != nullptr && typed->shown != v.unit->shown))
            return library_unit(q);
        typed = v.unit;
    }
    // `typed` is still null here when the list is empty.
    return typed != nullptr ? *typed : library_unit(q);
}

// Needs a --sep that check_common has found non-empty, as the first character is read without a
// test; check_common itself calls this after that test.
Style style_of(const Common& c) {
    Style st;
    // --sep alone asks for CSV, so --csv need not stand beside it.
    st.format = c.json ? Format::json : c.csv || c.sep_given ? Format::csv : Format::text;
    st.ascii = c.ascii;
    st.bom = c.bom;
    st.decimal_comma = c.decimal_comma;
    // Tab can be given as the word, as a backslash followed by t, or as the character itself,
    // which the last branch takes.
    if (c.sep_given)
        st.sep = c.sep == "tab" || c.sep == "\\t" ? '\t' : c.sep[0];
    else if (c.decimal_comma)
        st.sep = ';'; // what spreadsheets that write decimal commas take
    return st;
}

// Writes the table, row by row as the rows come; returns the exit status
// (0, or 1 when a row was refused).
int write_table(const Common& c, const Table& t, const std::vector<Lead>& leads,
                const std::vector<Column>& lead_columns, const NextRow& next,
                const UnitChoice& units, Sink& sink) {
    // Done before the writer exists, so an unknown column is refused before any of the table is
    // produced.
    const std::vector<std::size_t> chosen = chosen_columns(c, t);
    std::vector<Column> columns = lead_columns;
    for (const std::size_t i : chosen)
        columns.push_back({t.outputs[i].name, column_unit(t.outputs[i], units)});

    TableWriter writer(sink, style_of(c), t.title, std::move(columns));
    const std::size_t n_in = t.inputs.size();
    std::vector<double> in(n_in);
    // One cell for each output of the table, shown or not, because the row function fills them
    // all; `chosen` picks from them afterwards. The buffers are made once and used again for each
    // row.
    std::vector<Cell> computed(t.outputs.size());
    std::vector<Cell> cells(leads.size() + chosen.size());
    int exit_status = 0;
    Row r;
    // A refused row does not end the loop: it is written with its status and the rows after it
    // still follow. Bad input found by `next` leaves through BadInput instead.
    while (next(r)) {
        for (std::size_t k = 0; k < n_in; ++k)
            in[k] = r.in[k].value;
        for (std::size_t j = 0; j < leads.size(); ++j) {
            const Lead& l = leads[j];
            if (l.input == npos) {
                // The cell borrows the text of r.fields, which stays as it is until the next call
                // of `next`; writer.row runs before that.
                cells[j] = Cell{0.0, true, 0, r.fields[l.field].c_str()};
                continue;
            }
            const Typed& v = r.in[l.input];
            // A value typed in the very unit echoed is shown by its typed number. Converting it to
            // the library's unit and back could change its last digits.
            const bool as_typed = v.unit != nullptr && v.unit->shown == l.echo->shown;
            cells[j] = Cell{as_typed ? v.number : to_unit(v.value, *l.echo), true, 0, nullptr};
        }
        // Made anew for each row, so no range of the row before can carry over.
        Validities ranges;
        t.row(in.data(), computed.data(), ranges);
        // The status and the range of the row are those of the columns shown.
        RowStatus st;
        // Stands when no output is chosen, as when --columns names nothing but inputs; the row
        // then takes the first range and keeps status 0.
        Validity validity = ranges[0];
        bool first = true;
        for (const std::size_t i : chosen) {
            // The first failing status among the shown columns, in their order, becomes that of
            // the row.
            if (st.status == 0)
                st.status = computed[i].status;
            const Validity& v = ranges[computed[i].range];
            // The first column sets the range, and a later one replaces it when it is known to be
            // outside and the one held is not. For unknown, inside, outside A, outside B the row
            // ends with A; for unknown, inside it stays unknown.
            if (first || (v.known && !v.inside && (!validity.known || validity.inside)))
                validity = v;
            first = false;
        }
        // A refusal never reads as inside the range.
        if (st.status == HYDRIX_STATUS_OUTSIDE_VALIDITY && (!validity.known || validity.inside))
            validity = Validity{true, false, "the formulation gives no value here"};
        // An unknown range does not count as outside, so --strict leaves such rows alone.
        const bool outside = validity.known && !validity.inside;
        const bool hide = c.strict && outside;
        for (std::size_t j = 0; j < chosen.size(); ++j) {
            const Output& out = t.outputs[chosen[j]];
            // Works on a copy, so the entry in `computed` keeps its value in library units. Text
            // cells have no number to convert, and --strict can hide a cell but never bring back
            // one the row function hid.
            Cell cell = computed[chosen[j]];
            cell.shown = cell.shown && !hide;
            if (cell.text == nullptr)
                cell.value = column_value(out, units, cell.value);
            cells[leads.size() + j] = cell;
        }
        // A failing status speaks first, with the reason for the range added if there is one. A
        // row that was computed but lies outside reads as extrapolated, or as outside the range
        // under --strict, where its results are hidden.
        if (st.status != 0)
            st.text = meaning(st.status) + (outside ? ": " + validity.reason : "");
        else if (outside)
            st.text = (c.strict ? "outside the range: " : "extrapolated: ") + validity.reason;
        else
            st.text = "ok";
        st.validity = !validity.known ? "" : validity.inside ? "inside" : validity.reason;
        // An extrapolated row alone does not change the exit status; under --strict it does, since
        // its results were withheld. Once set, the status stays set for the rest of the table.
        if (st.status != 0 || hide)
            exit_status = exit_refused;
        writer.row(cells, st);
    }
    writer.finish();
    return exit_status;
}

// --- states from the input lists --------------------------------------------

// Every combination of the lists, the last input varying fastest, or the
// lists aligned (--pairs); the rows are made as they are written.
int table_from_lists(const Common& c, const Table& t,
                     const std::vector<std::vector<std::string>>& texts, const UnitChoice& units,
                     Sink& sink) {
    // One list per input of the table, in the table's order; the indexes of the leads and of
    // Row::in rest on this.
    std::vector<std::vector<Typed>> lists;
    for (std::size_t k = 0; k < t.inputs.size(); ++k) {
        const Input& in = t.inputs[k];
        if (texts[k].empty() && in.fallback == nullptr)
            throw BadInput{std::string("--") + in.name + " is needed"};
        // A missing option is filled with the input's fallback text, which goes through the same
        // parser as typed text.
        lists.push_back(parse_option(
            std::string("--") + in.name,
            texts[k].empty() ? std::vector<std::string>{in.fallback} : texts[k], in.quantity));
    }
    // Starts at 1, the neutral value for both branches: under --pairs it means that no longer list
    // has been seen yet, otherwise it is the product so far.
    std::size_t rows = 1;
    if (c.pairs) {
        for (std::size_t k = 0; k < lists.size(); ++k) {
            const std::size_t n = lists[k].size();
            // A list of one value fits any length, being repeated on each row. Lengths 1, 3, 3
            // make three rows, while 1, 3, 2 are refused.
            if (n == 1 || n == rows)
                continue;
            if (rows != 1) {
                // Finds the list that set the length, so the message can name both sides of the
                // mismatch. The search ends because `rows` was taken from one of the lists already
                // passed.
                std::size_t first = 0;
                while (lists[first].size() != rows)
                    ++first;
                throw BadInput{"--pairs: --" + std::string(t.inputs[first].name) + " has " +
                               std::to_string(rows) + " values, --" + t.inputs[k].name + " has " +
                               std::to_string(n) + "; aligned lists need one length"};
            }
            rows = n;
        }
    } else {
        for (const std::vector<Typed>& l : lists) {
            // Tested by division before multiplying, since an unsigned product would wrap round
            // silently and give a wrong row count.
            if (l.size() > std::numeric_limits<std::size_t>::max() / rows)
                throw BadInput{"the lists make more rows than can be counted"};
            rows *= l.size();
        }
    }
    std::vector<Lead> leads;
    std::vector<Column> columns;
    for (std::size_t k = 0; k < t.inputs.size(); ++k) {
        const Unit& echo = echo_unit(lists[k], t.inputs[k].quantity, units);
        // The leads follow the order of the inputs, so every input column comes before the
        // results.
        leads.push_back({k, 0, &echo});
        columns.push_back({t.inputs[k].name, std::string(echo.shown)});
    }
    std::size_t row = 0;
    // Holds references to the locals of this function, which is sound because write_table calls it
    // before this function returns.
    const NextRow next = [&](Row& r) {
        if (row == rows)
            return false;
        r.in.resize(lists.size());
        std::size_t stride = 1;
        // Reads the row number as a number with mixed bases, the last list being the lowest digit.
        // With lists of 2 and 3 values, row 4 takes index 4 % 3 = 1 of the last, then (4 / 3) % 2
        // = 1 of the first.
        for (std::size_t k = lists.size(); k-- > 0;) {
            const std::vector<Typed>& l = lists[k];
            if (c.pairs) {
                // A list of one value gives that value on every row; the others have exactly
                // `rows` values, as checked above.
                r.in[k] = l[l.size() == 1 ? 0 : row];
            } else {
                r.in[k] = l[(row / stride) % l.size()];
                stride *= l.size();
            }
        }
        ++row;
        return true;
    };
    return write_table(c, t, leads, columns, next, units, sink);
}

// --- states from a file -------------------------------------------------------

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// An open --input and its header line.
struct InputFile {
    // Empty when reading standard input, which belongs to the caller and must not be closed here.
    // Declared before `reader`, so the file is closed after the reader is gone.
    std::unique_ptr<std::FILE, CloseFile> owned;
    std::unique_ptr<LineReader> reader;
    std::string header;
    std::size_t header_number = 0;
};

// Leaves the reader just past the header, so the caller can look at the header to choose a table
// before any state is read.
void open_input(const Common& c, std::FILE* in, InputFile& file) {
    std::FILE* f = in;
    if (c.input != "-") {
        // Cleared so that the message cannot show an error left over from an earlier call.
        errno = 0;
        // Binary mode hands the line ends to the reader as they are in the file, on every
        // platform.
        file.owned.reset(std::fopen(c.input.c_str(), "rb"));
        if (!file.owned)
            throw BadInput{"--input: cannot open " + quote(c.input) + ": " + std::strerror(errno)};
        f = file.owned.get();
    }
    file.reader = std::make_unique<LineReader>(f, c.input == "-" ? "standard input" : c.input);
    // False can mean the end of the input or a failed read; the reader's error text tells the two
    // apart.
    if (!file.reader->next(file.header, file.header_number))
        throw BadInput{"--input: " + (file.reader->error().empty()
                                          ? file.reader->source() + ": no header line"
                                          : file.reader->error())};
}

// The separator of --input: that of --sep, else the header's.
char input_separator(const Common& c) {
    // 0 stands for no choice, and the separator is then found from the header.
    return c.sep_given ? style_of(c).sep : 0;
}

// Maps the header to the table's inputs, then reads one state at a time while write_table writes,
// so the length of the file does not decide the memory used.
int table_from_file(const Common& c, const Table& t, InputFile& file, const UnitChoice& units,
                    Sink& sink) {
    // `skipped` holds the table's own output names and `status`. Fields that the layout marks as
    // skipped get no lead below, so they do not stand beside the newly computed columns of the
    // same names.
    std::vector<std::string> names, skipped = names_of(t.outputs);
    std::vector<Quantity> quantities;
    for (const Input& in : t.inputs) {
        names.emplace_back(in.name);
        quantities.push_back(in.quantity);
    }
    skipped.emplace_back("status");
    // Lower-cases ASCII letters alone, independent of the locale; other bytes stay as they are.
    for (std::string& s : skipped)
        std::transform(s.begin(), s.end(), s.begin(), [](char ch) {
            return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        });
    const std::string& source = file.reader->source();
    Layout layout;
    if (std::string err = read_layout(file.header, file.header_number, input_separator(c), source,
                                      names, quantities, skipped, layout);
        !err.empty())
        throw BadInput{"--input: " + err};
    // The file's columns in its order: the inputs echoed in the unit chosen
    // for them, else in that of their header; the others as they are.
    std::vector<Lead> leads;
    std::vector<Column> columns;
    for (std::size_t f = 0; f < layout.fields.size(); ++f) {
        // Either an index into t.inputs or one of the two marks tested below; it must not be used
        // as an index before both are ruled out.
        const std::size_t k = layout.input[f];
        if (k == Layout::skipped)
            continue;
        if (k == Layout::passed) {
            leads.push_back({npos, f, nullptr});
            columns.push_back({layout.fields[f], ""});
            continue;
        }
        const Quantity q = t.inputs[k].quantity;
        // The header's unit is read for input fields alone, where the layout must have set one.
        const Unit& echo = units.is_chosen(q) ? units.of(q) : *layout.unit[f];
        leads.push_back({k, f, &echo});
        columns.push_back({t.inputs[k].name, std::string(echo.shown)});
    }
    std::size_t rows = 0;
    std::string line;
    const NextRow next = [&](Row& r) {
        std::size_t number = 0;
        // A line that yields no state is passed over without a row and without ending the table.
        while (file.reader->next(line, number)) {
            if (std::string err =
                    read_state(layout, line, number, source, names, quantities, r.fields, r.in);
                !err.empty())
                throw BadInput{"--input: " + err};
            if (!r.in.empty()) {
                ++rows;
                return true;
            }
        }
        // The reader also stops on a failed read, which must not pass for the end of the file and
        // a complete table.
        if (!file.reader->error().empty())
            throw BadInput{"--input: " + file.reader->error()};
        // Known only once the whole file has been read, when the writer already exists; run drops
        // what the sink still holds.
        if (rows == 0)
            throw BadInput{"--input: " + source + ": no states after the header"};
        return false;
    };
    return write_table(c, t, leads, columns, next, units, sink);
}

// --- the command line -----------------------------------------------------------

std::string one_line(std::string s) {
    // Newlines become spaces first, so that one at the end is removed by the trimming that
    // follows.
    for (char& ch : s)
        if (ch == '\n')
            ch = ' ';
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    // The parser's own messages may hold what was typed: cut it short.
    constexpr std::size_t longest = 200;
    if (s.size() > longest) {
        // Steps back over UTF-8 continuation bytes, so no character is split. If a two-byte
        // character lies at 199 and 200, the cut moves to 199 and the whole character is left out.
        std::size_t cut = longest;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0U) == 0x80U)
            --cut;
        s = s.substr(0, cut) + "...";
    }
    return s;
}

// Checks how the options go together. It runs after --version and --help have been answered, so
// those work beside a combination refused here. `lists_given` covers the arguments of `call` as
// well.
void check_common(const Common& c, bool lists_given) {
    if (c.csv && c.json)
        throw BadInput{"--csv and --json exclude each other"};
    if (c.input_given && c.input.empty())
        throw BadInput{"--input: empty file name (- reads standard input)"};
    // Must come before the test of --decimal-comma, which calls style_of and so needs a --sep with
    // at least one character.
    if (c.sep_given) {
        if (c.sep.empty())
            throw BadInput{"--sep: empty value (use , ; | or tab)"};
        if (c.json)
            throw BadInput{"--sep is for CSV, not --json"};
        if (c.sep != "tab" && c.sep != "\\t" &&
            (c.sep.size() != 1 || std::string(",;|\t").find(c.sep[0]) == std::string::npos))
            throw BadInput{"--sep: " + quote(c.sep) + " is not a separator (use , ; | or tab)"};
    }
    if (c.decimal_comma) {
        if (c.json)
            throw BadInput{"--decimal-comma is for text and CSV: JSON numbers take a point"};
        // Without --sep there is no clash, because style_of then picks the semicolon.
        if (c.sep_given && style_of(c).sep == ',')
            throw BadInput{"--decimal-comma needs a separator other than the comma "
                           "(--sep ';' or tab)"};
    }
    if (c.bom && c.json)
        throw BadInput{"--bom is for text and CSV: JSON has no byte-order mark"};
    if (c.input_given && lists_given)
        throw BadInput{"--input takes the states from the file: give no input lists beside it"};
    if (c.input_given && c.pairs)
        throw BadInput{"--pairs is for input lists: the states of --input are aligned already"};
}

// All the --units texts are read into one choice, in the order given, and the first that fails
// ends the program with its message.
UnitChoice units_of(const Common& c) {
    UnitChoice units;
    for (const std::string& u : c.units) {
        if (u.find_first_not_of(' ') == std::string::npos)
            throw BadInput{"--units: empty value (engineering, si, or KEY=UNIT items)"};
        if (std::string err = parse_units(u, units); !err.empty())
            throw BadInput{err};
    }
    return units;
}

std::int32_t parse_deriv(const std::string& text) {
    if (text.empty())
        throw BadInput{"--deriv: empty value (an integer: 1 asks for the slopes, 0 not)"};
    std::int32_t v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // Both tests are needed: `ec` catches text that is no number and values such as 3000000000
    // that do not fit, while `ptr` catches a rest, as in "1x". A leading plus or space is refused
    // too.
    if (ec != std::errc{} || ptr != end)
        throw BadInput{"--deriv: " + quote(text) +
                       " is not a 32-bit integer (1 asks for the slopes, 0 not)"};
    return v;
}

// Parses, settles the group, answers --version and --help, then builds the table and hands it to
// table_from_file or table_from_lists. Bad input is thrown as BadInput; a return gives the exit
// status.
int run_program(int argc, char** argv, const Streams& io, Sink& sink) {
    CLI::App app{"hydrix", "hydrix"};
    // Turns off CLI11's built-in help, so that -h is a plain flag and the help can be written
    // later, when the group, the units and --ascii are known.
    app.set_help_flag();
    // Lets the common options stand after the group name as well as before it.
    app.fallthrough();
    // Words the parser cannot place are kept instead of refused, so that the messages below can
    // suggest the nearest name.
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
    app.add_flag("--decimal-comma", c.decimal_comma);
    // One value for each use of the option, so the word after it is not swallowed; repeating the
    // option adds to the list.
    app.add_option("--units", c.units)->allow_extra_args(false);
    app.add_option("--columns", c.columns)->allow_extra_args(false);
    CLI::Option* input_option = app.add_option("--input", c.input);
    CLI::Option* sep_option = app.add_option("--sep", c.sep);

    // Each group's input options, by group and input name.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> given;
    std::map<std::string, CLI::App*> subs;
    auto add_group = [&](const std::string& name, std::vector<const Group*> tables) {
        CLI::App* sub = app.add_subcommand(name, "");
        sub->set_help_flag();
        sub->fallthrough();
        sub->allow_extras();
        // The parser keeps references to the vectors in `given`, and a std::map leaves its
        // elements in place as others are added. The tables of one group may share an input, whose
        // option must be added once.
        for (const Group* g : tables)
            for (const Input& in : g->inputs)
                if (sub->get_option_no_throw(std::string("--") + in.name) == nullptr)
                    sub->add_option(std::string("--") + in.name, given[name][in.name])
                        ->allow_extra_args(false);
        subs[name] = sub;
    };
    for (const GroupEntry& g : groups())
        add_group(g.name, g.tables);
    // Relies on groups() having an entry named `call`; the lookup would otherwise create a null
    // pointer.
    CLI::App* call = subs["call"];
    std::string call_name, deriv_text;
    std::vector<std::string> call_args;
    call->add_option("name", call_name);
    call->add_option("args", call_args);
    CLI::Option* deriv_option = call->add_option("--deriv", deriv_text);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        throw BadInput{one_line(e.what())};
    }
    // Counts mean something only after the parse.
    c.input_given = input_option->count() > 0;
    c.sep_given = sep_option->count() > 0;
    // Slopes are asked for unless --deriv says otherwise.
    const std::int32_t deriv = deriv_option->count() > 0 ? parse_deriv(deriv_text) : 1;
    std::string group;
    // Finds the one group used; since the map is sorted, the two names of the message come in
    // alphabetical order.
    for (const auto& [name, sub] : subs)
        if (sub->parsed()) {
            if (!group.empty())
                throw BadInput{"one group at a time, not " + group + " and " + name};
            group = name;
        }

    // What CLI11 could not place: an unknown option or group, or a stray word;
    // "hydrix help [GROUP]" asks for the help.
    std::vector<std::string> extras = app.remaining();
    // The word is removed and the rest still checked, so "hydrix help" with an unknown group is
    // refused by name.
    if (!extras.empty() && extras.front() == "help") {
        c.help = true;
        extras.erase(extras.begin());
    }
    if (!extras.empty()) {
        const std::string& x = extras.front();
        // A lone "-" counts as a word, not as an option.
        if (x.size() > 1 && x[0] == '-') {
            std::vector<std::string> valid = common_options();
            if (!group.empty())
                for (const CLI::Option* o : subs[group]->get_options())
                    if (!o->get_lnames().empty())
                        valid.push_back("--" + o->get_lnames().front());
            // For "--foo=3" the name searched for and quoted is "--foo".
            const std::string name = x.substr(0, x.find('='));
            throw BadInput{"unknown option " + quote(name) +
                           (group.empty() ? "" : " for hydrix " + group) +
                           nearest_suffix(name, valid)};
        }
        if (group.empty())
            throw BadInput{"unknown group " + quote(x) + nearest_suffix(x, group_names())};
        throw BadInput{"unexpected argument " + quote(x) + " for hydrix " + group +
                       " (a value goes after its option, as in --tc 20)"};
    }
    if (c.version) {
        sink.put(std::string("hydrix ") + hydrix_version() + "\n");
        return 0;
    }
    // Read before the help because group_help takes the units; a bad --units is therefore refused
    // even beside --help.
    const UnitChoice units = units_of(c);
    if (c.help) {
        const std::string help = group.empty() ? program_help() : group_help(group, units);
        sink.put(c.ascii ? ascii_text(help) : help);
        return 0;
    }
    if (group.empty()) {
        std::string names;
        // Three names a, b and c are joined as "a, b or c".
        for (const std::string& n : group_names())
            names += (names.empty() ? "" : n == group_names().back() ? " or " : ", ") + n;
        throw BadInput{"no group given (" + names + "; --help for more)"};
    }

    std::map<std::string, std::vector<std::string>>& lists = given[group];
    bool lists_given = false;
    for (const auto& [name, texts] : lists)
        lists_given = lists_given || !texts.empty();
    check_common(c, lists_given || !call_args.empty());

    Table t;
    InputFile file;
    if (group == "call") {
        if (call_name.empty()) {
            const std::string text =
                c.ascii ? ascii_text(group_help("call", units)) : group_help("call", units);
            sink.put(text);
            return 0;
        }
        // The row function below keeps this pointer, so the entry must stay in place until the
        // table has been written.
        const Export* e = find_export(call_name);
        if (e == nullptr) {
            std::vector<std::string> names;
            for (const Export& x : exports())
                names.emplace_back(x.name);
            throw BadInput{"unknown procedure " + quote(call_name) +
                           nearest_suffix(call_name, names) + "; hydrix call lists them"};
        }
        t = Table{e->name, e->inputs, e->outputs,
                  [e, deriv](const double* in, Cell* out, Validities& v) {
                      call_export(*e, in, deriv, out, v);
                  },
                  true};
        // Arguments are matched by position, so those left out are at the end. With three inputs
        // of which the last has a fallback, two or three arguments are accepted.
        std::size_t required = 0;
        for (const Input& in : e->inputs)
            required += in.fallback == nullptr;
        if (!c.input_given &&
            (call_args.size() < required || call_args.size() > e->inputs.size())) {
            std::string signature;
            for (const Input& in : e->inputs)
                signature += std::string(signature.empty() ? "" : ", ") + in.name + " [" +
                             std::string(library_unit(in.quantity).shown) + "]" +
                             (in.fallback ? " (optional)" : "");
            throw BadInput{call_name + " takes " + signature + ", not " +
                           std::to_string(call_args.size()) + " argument" +
                           (call_args.size() == 1 ? "" : "s")};
        }
        if (c.input_given) {
            open_input(c, io.in, file);
            return table_from_file(c, t, file, units, sink);
        }
        std::vector<std::vector<std::string>> texts;
        // An argument left out becomes an empty list of texts, for which table_from_lists takes
        // the fallback.
        for (std::size_t k = 0; k < e->inputs.size(); ++k)
            texts.push_back(k < call_args.size() ? std::vector<std::string>{call_args[k]}
                                                 : std::vector<std::string>{});
        return table_from_lists(c, t, texts, units, sink);
    }

    // Opened before the table is chosen, since the header may decide between two tables.
    if (c.input_given)
        open_input(c, io.in, file);
    // Not null: the name comes from `subs`, which was filled from groups().
    const GroupEntry& entry = *find_group(group);
    if (entry.tables.size() == 2) {
        // Two tables by their input (the saturation line by tc or by p): the
        // second where its input is given and the first's is not.
        const std::string first = entry.tables[0]->inputs.front().name;
        const std::string second = entry.tables[1]->inputs.front().name;
        bool by_second = !lists[second].empty();
        if (by_second && !lists[first].empty())
            throw BadInput{"hydrix " + group + " takes --" + first + " or --" + second +
                           ", not both"};
        // The input lists are empty here, as check_common has refused them beside --input, so the
        // header decides instead.
        if (c.input_given) {
            std::vector<std::string> fields;
            const char sep = input_separator(c);
            split_line(file.header, sep != 0 ? sep : guess_separator(file.header), fields);
            bool has_first = false, has_second = false;
            for (const std::string& f : fields) {
                std::string name, unit;
                split_header(f, name, unit);
                std::transform(name.begin(), name.end(), name.begin(), [](char ch) {
                    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
                });
                has_first = has_first || name == first;
                has_second = has_second || name == second;
            }
            // If the header has both inputs, or neither, the first table is taken.
            by_second = has_second && !has_first;
        }
        t = table_of(*entry.tables[by_second ? 1 : 0]);
    } else {
        t = table_of(*entry.tables.front());
    }
    if (c.input_given)
        return table_from_file(c, t, file, units, sink);
    // Puts the texts into the order of the chosen table's inputs, which table_from_lists goes by.
    std::vector<std::vector<std::string>> texts;
    for (const Input& in : t.inputs)
        texts.push_back(lists[in.name]);
    return table_from_lists(c, t, texts, units, sink);
}

// The one line on standard error: whatever the message holds, no control
// character nor invalid UTF-8 reaches the terminal.
void report(std::FILE* err, const std::string& message) {
    const std::string line = "hydrix: " + escaped(message) + "\n";
    // The whole line goes out in one call and is flushed at once.
    std::fwrite(line.data(), 1, line.size(), err);
    std::fflush(err);
}

} // namespace

int run(int argc, char** argv, const Streams& io) {
    // The nested try blocks are needed because the flush in the BadInput handler can itself fail:
    // an exception thrown from a handler is not caught by the handlers beside it, so the outer
    // block takes it.
    Sink sink(io.out, io.hold);
    try {
        try {
            const int status = run_program(argc, argv, io, sink);
            // Writes what the sink still holds; a failure at this point must still turn into
            // exit_write_failed, so it stays inside the try.
            sink.flush();
            return status;
        } catch (const BadInput& e) {
            // The rows before a bad line of a long file have gone out
            // already: the rest of them follow, whole; otherwise nothing.
            if (sink.written())
                sink.flush();
            else
                sink.discard();
            report(io.err, e.message);
            return exit_bad_input;
        }
    } catch (const WriteFailed& e) {
        report(io.err, std::string("cannot write the table: ") +
                           (e.error != 0 ? std::strerror(e.error) : "write error"));
        return exit_write_failed;
    } catch (const std::exception& e) {
        report(io.err, e.what());
        return exit_refused;
    }
}

} // namespace hydrix::cli
