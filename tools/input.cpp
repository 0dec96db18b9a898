#include "input.h"

#include <algorithm>

#include "suggest.h"

namespace hydrix::cli {
namespace {

std::string trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Splits one line at `sep` outside quotes; false when a quote is left open.
bool split_line(const std::string& line, char sep, std::vector<std::string>& fields) {
    fields.assign(1, std::string());
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == sep) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    for (std::string& f : fields)
        f = trim(f);
    return !quoted;
}

char guess_separator(const std::string& header) {
    char best = ',';
    std::ptrdiff_t most = 0;
    for (const char c : {',', ';', '\t'}) {
        const std::ptrdiff_t n = std::count(header.begin(), header.end(), c);
        if (n > most) {
            best = c;
            most = n;
        }
    }
    return best;
}

} // namespace

std::string split_csv(const std::string& text, char sep, std::vector<CsvLine>& lines) {
    std::size_t begin = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::size_t number = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(begin, end - begin);
        begin = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (trim(line).empty())
            continue;
        if (lines.empty() && sep == 0)
            sep = guess_separator(line);
        CsvLine l{number, {}};
        if (!split_line(line, sep, l.fields))
            return "line " + std::to_string(number) + ": a quote is not closed";
        // A line of empty fields (a spreadsheet's trailing rows) is blank too.
        if (std::all_of(l.fields.begin(), l.fields.end(),
                        [](const std::string& f) { return f.empty(); }))
            continue;
        lines.push_back(std::move(l));
    }
    if (lines.empty())
        return "no header line";
    return {};
}

void split_header(const std::string& field, std::string& name, std::string& unit) {
    const std::size_t open = field.find('[');
    const std::size_t close = field.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        name = trim(field);
        unit.clear();
        return;
    }
    name = trim(field.substr(0, open));
    unit = trim(field.substr(open + 1, close - open - 1));
}

std::string read_states(const std::vector<CsvLine>& lines, const std::string& source,
                        const std::vector<std::string>& names,
                        const std::vector<Quantity>& quantities,
                        const std::vector<std::string>& skipped, std::size_t max_rows,
                        std::vector<std::vector<Typed>>& columns) {
    const CsvLine& header = lines.front();
    const std::string at_header = source + " line " + std::to_string(header.number) + ": ";
    // For each field of the header: the input it holds (or npos) and its unit.
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> input_of(header.fields.size(), none);
    std::vector<const Unit*> unit_of(header.fields.size(), nullptr);
    std::vector<bool> found(names.size(), false);
    for (std::size_t f = 0; f < header.fields.size(); ++f) {
        std::string name, unit;
        split_header(header.fields[f], name, unit);
        const auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end()) {
            if (std::find(skipped.begin(), skipped.end(), name) != skipped.end())
                continue;
            if (name.empty())
                return at_header + "column " + std::to_string(f + 1) + " has no name";
            return at_header + "unknown column '" + name + "'" + nearest_suffix(name, names);
        }
        const std::size_t k = static_cast<std::size_t>(it - names.begin());
        if (found[k])
            return at_header + "column '" + name + "' appears twice";
        found[k] = true;
        input_of[f] = k;
        unit_of[f] = find_unit(quantities[k], unit);
        if (unit_of[f] == nullptr)
            return at_header + "unknown " + quantity_name(quantities[k]) + " unit '" + unit +
                   "' in '" + header.fields[f] + "' (use " + unit_names(quantities[k]) + ")";
    }
    for (std::size_t k = 0; k < names.size(); ++k)
        if (!found[k])
            return at_header + "no column " + names[k] + " (the header needs " + [&names] {
                std::string all;
                for (const std::string& n : names)
                    all += (all.empty() ? "" : ", ") + n;
                return all;
            }() + ")";
    if (lines.size() == 1)
        return source + ": no states after the header";
    if (lines.size() - 1 > max_rows)
        return source + ": more than " + std::to_string(max_rows) + " rows";
    columns.assign(names.size(), {});
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const CsvLine& line = lines[i];
        const std::string at = source + " line " + std::to_string(line.number) + ": ";
        if (line.fields.size() != header.fields.size())
            return at + std::to_string(line.fields.size()) + " field" +
                   (line.fields.size() == 1 ? "" : "s") + ", the header has " +
                   std::to_string(header.fields.size());
        for (std::size_t f = 0; f < line.fields.size(); ++f) {
            if (input_of[f] == none)
                continue;
            const std::size_t k = input_of[f];
            Typed t;
            if (std::string err = parse_typed(line.fields[f], quantities[k], unit_of[f], t);
                !err.empty())
                return at + names[k] + ": " + err;
            columns[k].push_back(t);
        }
    }
    return {};
}

} // namespace hydrix::cli
