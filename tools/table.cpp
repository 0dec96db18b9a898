#include "table.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "hydrix.hpp"

namespace hydrix::cli {
namespace {

// Text columns hold %.6g of any double ("-1.23457e-05") without widening.
constexpr int min_text_width = 12;

// Columns on a terminal: UTF-8 continuation bytes take no room.
int display_width(const std::string& s) {
    int w = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U)
            ++w;
    return w;
}

std::string header_text(const Column& c) {
    return c.name + " [" + c.unit + "]";
}

const char* non_finite(double v) {
    if (std::isnan(v))
        return "nan";
    return v > 0 ? "inf" : "-inf";
}

// Six significant digits for reading.
std::string text_number(double v) {
    if (!std::isfinite(v))
        return non_finite(v);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The shortest text that reads back as the same double, for CSV and JSON.
std::string exact_number(double v) {
    char buf[32];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, ptr) : std::string("nan");
}

std::string status_text(std::int32_t status) {
    return status == status_success ? "ok" : status_meaning(status);
}

std::string csv_field(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos)
        return s;
    std::string q = "\"";
    for (const char c : s) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + "\"";
}

std::string json_string(const std::string& s) {
    std::string q = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\')
            q += '\\';
        q += c;
    }
    return q + "\"";
}

void put(std::FILE* out, const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), out);
}

void pad(std::FILE* out, int n) {
    for (int i = 0; i < n; ++i)
        std::fputc(' ', out);
}

} // namespace

TableWriter::TableWriter(std::FILE* out, Format format, std::string title,
                         std::vector<Column> columns)
    : out_(out), format_(format), title_(std::move(title)), columns_(std::move(columns)) {
    switch (format_) {
    case Format::text:
        for (const Column& c : columns_) {
            const std::string h = header_text(c);
            const int w = display_width(h);
            widths_.push_back(w > min_text_width ? w : min_text_width);
            pad(out_, widths_.back() - w);
            put(out_, h + "  ");
        }
        put(out_, "status\n");
        break;
    case Format::csv:
        for (const Column& c : columns_)
            put(out_, csv_field(header_text(c)) + ",");
        put(out_, "status\n");
        break;
    case Format::json:
        put(out_, "{\"table\": " + json_string(title_) + ", \"columns\": [");
        for (std::size_t i = 0; i < columns_.size(); ++i)
            put(out_, std::string(i ? ", " : "") + "{\"name\": " + json_string(columns_[i].name) +
                          ", \"unit\": " + json_string(columns_[i].unit) + "}");
        put(out_, "], \"rows\": [");
        break;
    }
}

void TableWriter::row(const std::vector<Cell>& cells, std::int32_t status) {
    switch (format_) {
    case Format::text:
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const std::string s = cells[i].shown ? text_number(cells[i].value) : "-";
            pad(out_, widths_[i] - display_width(s));
            put(out_, s + "  ");
        }
        put(out_, status_text(status) + "\n");
        break;
    case Format::csv:
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (cells[i].shown)
                put(out_, std::isfinite(cells[i].value) ? exact_number(cells[i].value)
                                                        : non_finite(cells[i].value));
            std::fputc(',', out_);
        }
        put(out_, csv_field(status_text(status)) + "\n");
        break;
    case Format::json:
        put(out_, first_row_ ? "\n{" : ",\n{");
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const bool number = cells[i].shown && std::isfinite(cells[i].value);
            put(out_, json_string(columns_[i].name) + ": " +
                          (number ? exact_number(cells[i].value) : "null") + ", ");
        }
        put(out_, "\"status\": " + std::to_string(status) +
                      ", \"meaning\": " + json_string(status_meaning(status)) + "}");
        break;
    }
    first_row_ = false;
}

void TableWriter::finish() {
    if (format_ == Format::json)
        put(out_, "\n]}\n");
}

} // namespace hydrix::cli
