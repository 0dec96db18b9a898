#include "input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hydrix::cli {
namespace {

std::vector<std::vector<std::string>> fields(const std::string& text, char sep = 0) {
    std::vector<CsvLine> lines;
    EXPECT_EQ(split_csv(text, sep, lines), "");
    std::vector<std::vector<std::string>> f;
    for (const CsvLine& l : lines)
        f.push_back(l.fields);
    return f;
}

TEST(SplitCsv, SpreadsheetSpellings) {
    using F = std::vector<std::vector<std::string>>;
    const std::pair<const char*, F> cases[] = {
        {"p,tc\n1,2\n", {{"p", "tc"}, {"1", "2"}}},
        {"\xEF\xBB\xBFp;tc\r\n1;2\r\n", {{"p", "tc"}, {"1", "2"}}},
        {"p\ttc\n1\t2", {{"p", "tc"}, {"1", "2"}}},
        {"\"p [bar]\",\"say \"\"x\"\"\"\n\"1,5\",2\n", {{"p [bar]", "say \"x\""}, {"1,5", "2"}}},
        {"p,tc\n\n , \n1,2\n,\n", {{"p", "tc"}, {"1", "2"}}}, // blank lines and empty rows
        {" p , tc \n 1 , 2 \n", {{"p", "tc"}, {"1", "2"}}},
        {"p [bar]\n1\n", {{"p [bar]"}, {"1"}}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(fields(text), expected) << text;
    // An explicit separator wins over the header's.
    EXPECT_EQ(fields("a;b,c\n1;2,3\n", ','), (F{{"a;b", "c"}, {"1;2", "3"}}));
}

TEST(SplitCsv, LineNumbersCountBlankLines) {
    std::vector<CsvLine> lines;
    ASSERT_EQ(split_csv("p,tc\n\n1,2\n\n\n3,4\n", 0, lines), "");
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[1].number, 3U);
    EXPECT_EQ(lines[2].number, 6U);
    lines.clear();
    EXPECT_EQ(split_csv("p,tc\n1,\"2\n", 0, lines), "line 2: a quote is not closed");
    lines.clear();
    EXPECT_EQ(split_csv("\n \n", 0, lines), "no header line");
}

TEST(ReadStates, UnitsFromTheHeaderAndTheCell) {
    std::vector<CsvLine> lines;
    ASSERT_EQ(
        split_csv("tc [K],rho [kg/m3],p [bar],status\n373.15,1,10,ok\n300,,2MPa,\n", 0, lines), "");
    std::vector<std::vector<Typed>> cols;
    ASSERT_EQ(read_states(lines, "f.csv", {"p", "tc"}, {Quantity::pressure, Quantity::temperature},
                          {"rho", "status"}, 100, cols),
              "");
    ASSERT_EQ(cols.size(), 2U);
    EXPECT_DOUBLE_EQ(cols[0][0].value, 1e6);
    EXPECT_EQ(cols[0][0].number, 10.0);
    EXPECT_EQ(cols[0][0].unit->shown, "bar");
    EXPECT_DOUBLE_EQ(cols[0][1].value, 2e6); // the cell's own unit
    EXPECT_EQ(cols[0][1].unit->shown, "MPa");
    EXPECT_NEAR(cols[1][0].value, 100.0, 1e-12);
    EXPECT_EQ(cols[1][0].number, 373.15);
}

// A spreadsheet that saves CSV in Windows-1252 writes the degree sign as one byte.
TEST(ReadStates, DegreeSignOfA8BitCodePage) {
    std::vector<CsvLine> lines;
    ASSERT_EQ(split_csv("p [bar];tc [\xb0"
                        "C]\r\n10;150\r\n",
                        0, lines),
              "");
    std::vector<std::vector<Typed>> cols;
    ASSERT_EQ(read_states(lines, "f.csv", {"p", "tc"}, {Quantity::pressure, Quantity::temperature},
                          {}, 100, cols),
              "");
    EXPECT_EQ(cols[1][0].value, 150.0);
    EXPECT_EQ(cols[1][0].unit->shown, "\u00b0C");
}

TEST(ReadStates, ErrorsNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"p,tc\n1,2\n3\n", "f.csv line 3: 1 field, the header has 2"},
        {"p,tc\n1,x\n", "f.csv line 2: tc: 'x' is not a number"},
        {"p [psig],tc\n1,2\n", "f.csv line 1: unknown pressure unit 'psig'"},
        {"p,t\n1,2\n", "f.csv line 1: unknown column 't' (did you mean tc?)"},
        {"p,,tc\n1,,2\n", "f.csv line 1: column 2 has no name"},
        {"tc\n1\n", "f.csv line 1: no column p (the header needs p, tc)"},
        {"p,tc\n", "f.csv: no states after the header"},
        {"p,tc\n1,2\n3,4\n5,6\n", "f.csv: more than 2 rows"},
    };
    for (const auto& [text, message] : cases) {
        std::vector<CsvLine> lines;
        ASSERT_EQ(split_csv(text, 0, lines), "");
        std::vector<std::vector<Typed>> cols;
        const std::string err = read_states(
            lines, "f.csv", {"p", "tc"}, {Quantity::pressure, Quantity::temperature}, {}, 2, cols);
        EXPECT_EQ(err.rfind(message, 0), 0U) << text << "\nerror was: " << err;
    }
}

} // namespace
} // namespace hydrix::cli
