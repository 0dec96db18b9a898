/*
 * Checks the table writer's output byte for byte in its three formats, and the ASCII form of unit
 * signs. The helper runs a full table through a temporary file in the order a caller must keep:
 * header, rows, finish, flush. The expected strings therefore pin padding, quoting and escaping
 * together.
 */
#include "table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace hydrix::cli {
namespace {

// What a writer puts out for one table of two columns and the given rows.
std::string written(Style style, const std::vector<std::pair<std::vector<Cell>, RowStatus>>& rows) {
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    Sink sink(f);
    // The quotes in the title test JSON escaping; the title appears in no other format.
    TableWriter w(sink, style, "t \"x\"", {{"rho", "kg/m\u00b3"}, {"phase", ""}});
    for (const auto& [cells, status] : rows)
        w.row(cells, status);
    w.finish();
    // The three short rows stay far below the default hold, so without this flush the file would
    // still be empty when it is read back.
    sink.flush();
    std::rewind(f);
    std::string s;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
        s += static_cast<char>(c);
    std::fclose(f);
    return s;
}

TEST(TableWriter, EveryFormat) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rows cover a plain number and word, hidden cells of which one still carries a word, and
    // a shown nan. The second status holds both a comma and quotes, to force CSV quoting.
    const std::vector<std::pair<std::vector<Cell>, RowStatus>> rows = {
        {{Cell{0.1, true, 0, nullptr}, Cell{0, true, 0, "two-phase"}}, {0, "ok", "inside"}},
        {{Cell{nan, false, 2, nullptr}, Cell{0, false, 2, "steam"}},
         {2, "refused: a, b \"c\"", ""}},
        {{Cell{nan, true, 0, nullptr}, Cell{0, true, 0, "liquid"}}, {0, "ok", "above 350 \u00b0C"}},
    };
    struct Case {
        Style style;
        const char* expected;
    };
    // In the text case "rho [kg/m³]" is 11 columns wide in a 12-wide column, hence one leading
    // space. With ';' the refused status is still quoted, because of its own quotes and not its
    // comma.
    const Case cases[] = {
        {Style{Format::csv, ',', false, false}, "rho [kg/m\u00b3],phase,status\n"
                                                "0.1,two-phase,ok\n"
                                                ",,\"refused: a, b \"\"c\"\"\"\n"
                                                "nan,liquid,ok\n"},
        {Style{Format::csv, ';', true, true}, "\xEF\xBB\xBFrho [kg/m3];phase;status\n"
                                              "0.1;two-phase;ok\n"
                                              ";;\"refused: a, b \"\"c\"\"\"\n"
                                              "nan;liquid;ok\n"},
        {Style{Format::text, ',', false, false}, " rho [kg/m\u00b3]         phase  status\n"
                                                 "         0.1     two-phase  ok\n"
                                                 "           -             -  refused: a, b \"c\"\n"
                                                 "         nan        liquid  ok\n"},
        {Style{Format::json, ',', false, false},
         "{\"table\": \"t \\\"x\\\"\", \"columns\": [{\"name\": \"rho\", \"unit\": "
         "\"kg/m\u00b3\"}, "
         "{\"name\": \"phase\", \"unit\": \"\"}], \"rows\": [\n"
         "{\"rho\": 0.1, \"phase\": \"two-phase\", \"status\": 0, \"meaning\": \"success\", "
         "\"validity\": \"inside\"},\n"
         "{\"rho\": null, \"phase\": null, \"status\": 2, \"meaning\": \"outside the validity of "
         "the formulation\", \"validity\": null},\n"
         "{\"rho\": null, \"phase\": \"liquid\", \"status\": 0, \"meaning\": \"success\", "
         "\"validity\": \"above 350 \u00b0C\"}\n"
         "]}\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(written(c.style, rows), c.expected);
}

TEST(TableWriter, AsciiText) {
    // The degF case shows that the sign is replaced by itself, whatever letter follows it.
    const std::pair<const char*, const char*> cases[] = {
        {"tc [\u00b0C]", "tc [degC]"},
        {"kg/(m\u00b3\u00b7bar)", "kg/(m3 bar)"},
        {"mm\u00b2/s", "mm2/s"},
        {"\u00b5Pa\u00b7s", "uPa s"},
        {"above 350 \u00b0F", "above 350 degF"},
        {"plain", "plain"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ascii_text(in), out);
}

} // namespace
} // namespace hydrix::cli
