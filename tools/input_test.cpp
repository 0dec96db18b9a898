/*
 * Checks the reader, the splitting functions and the layout and state parsing against small texts
 * held in memory. Reader tests go through read_lines, which puts the text in a temporary file,
 * since LineReader needs a C stream. The layout tests share one pair of inputs, p and tc, and call
 * read_layout before read_state, as the second depends on the first. Expected errors are compared
 * as prefixes, so a message may go on with further advice.
 */
#include "input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace hydrix::cli {
namespace {

// The lines a reader gives for `text` (each with its number), and its error.
struct Read {
    std::vector<std::pair<std::size_t, std::string>> lines;
    std::string error;
};

// Runs a reader to its end and collects what it gave. The rewind is needed between writing and
// reading the same stream, and the file is closed here because the reader does not own it.
Read read_lines(const std::string& text) {
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    LineReader reader(f, "f.csv");
    Read r;
    std::string line;
    std::size_t number = 0;
    while (reader.next(line, number))
        r.lines.emplace_back(number, line);
    r.error = reader.error();
    std::fclose(f);
    return r;
}

TEST(LineReader, LineEndsMarksAndBlankLines) {
    using L = std::vector<std::pair<std::size_t, std::string>>;
    const std::pair<std::string, L> cases[] = {
        {"p,tc\n1,2\n", {{1, "p,tc"}, {2, "1,2"}}},
        {"\xEF\xBB\xBFp;tc\r\n1;2\r\n", {{1, "p;tc"}, {2, "1;2"}}},
        {"p,tc\r1,2\r3,4", {{1, "p,tc"}, {2, "1,2"}, {3, "3,4"}}}, // CR alone: old exports
        {"p,tc\r\n\r\n1,2\n \n\n3,4\n", {{1, "p,tc"}, {3, "1,2"}, {6, "3,4"}}},
        {"p,tc\r\r\n1,2", {{1, "p,tc"}, {3, "1,2"}}}, // a CR line, then a CRLF line
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        const Read r = read_lines(text);
        EXPECT_EQ(r.lines, expected) << text;
        EXPECT_EQ(r.error, "") << text;
    }
    // A CRLF split across two reads of the stream.
    std::string big(max_line_bytes - 1, 'x');
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += big + "\r\n";
    const Read r = read_lines(text);
    ASSERT_EQ(r.lines.size(), 3U);
    // The number is the real check. An LF taken for a line of its own would be skipped as blank,
    // leaving three lines but raising this count.
    EXPECT_EQ(r.lines[2].first, 3U);
}

TEST(LineReader, WhatIsNotUtf8TextIsNamed) {
    // Lengths are given because the texts contain NUL bytes, at which a plain literal would end.
    // The fifth case has no byte-order mark and is caught by its first NUL instead.
    const std::pair<std::string, const char*> cases[] = {
        {std::string("\xFF\xFEp\0,\0", 6), "f.csv is UTF-16 text: save it as UTF-8"},
        {std::string("\xFE\xFF\0p\0,", 6), "f.csv is UTF-16 text: save it as UTF-8"},
        {std::string("\xFF\xFE\0\0p\0\0\0", 8), "f.csv is UTF-32 text: save it as UTF-8"},
        {std::string("\0\0\xFE\xFF\0\0\0p", 8), "f.csv is UTF-32 text: save it as UTF-8"},
        {std::string("p\0,\0t\0c\0", 8), "f.csv line 1 is not plain text (it holds NUL bytes"},
        {std::string("p,tc\n1,2\n3\0", 11), "f.csv line 3 is not plain text"},
        {std::string(max_line_bytes + 1, '1'), "f.csv line 1 is longer than 65536 bytes"},
    };
    for (const auto& [text, message] : cases) {
        const Read r = read_lines(text);
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(r.error.rfind(message, 0), 0U) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
    // The limit itself is still accepted; the case above with one byte more is refused.
    EXPECT_EQ(read_lines(std::string(max_line_bytes, '1')).error, "");
}

TEST(SplitLine, QuotesAndSpaces) {
    using F = std::vector<std::string>;
    // The last case shows that empty fields survive, also after a trailing separator; dropping
    // them is left to the layout code.
    const std::pair<const char*, F> cases[] = {
        {"p,tc", {"p", "tc"}},
        {"\"p [bar]\",\"say \"\"x\"\"\"", {"p [bar]", "say \"x\""}},
        {"\"1,5\",2", {"1,5", "2"}},
        {" p , tc ", {"p", "tc"}},
        {"p,,tc,", {"p", "", "tc", ""}},
    };
    for (const auto& [line, expected] : cases) {
        F fields;
        EXPECT_TRUE(split_line(line, ',', fields));
        EXPECT_EQ(fields, expected) << line;
    }
    F fields;
    EXPECT_FALSE(split_line("1,\"2", ',', fields));
    EXPECT_EQ(guess_separator("a;b;c,d"), ';');
    EXPECT_EQ(guess_separator("a\tb"), '\t');
    EXPECT_EQ(guess_separator("ab"), ',');
}

// The two lists run in parallel: entry k of one describes entry k of the other, and k is also the
// index stored in Layout::input.
const std::vector<std::string> names = {"p", "tc"};
const std::vector<Quantity> quantities = {Quantity::pressure, Quantity::temperature};

TEST(Layout, InputsPassThroughAndSkipped) {
    Layout l;
    // Separator 0 asks for a guess, and the header's semicolons decide it. Columns stand in
    // another order than `names` and in mixed case, so both the index mapping and the case folding
    // are exercised.
    ASSERT_EQ(read_layout("Well;TC [K];Note;P [BARA];rho [kg/m3];status;;", 1, 0, "f.csv", names,
                          quantities, {"rho", "status"}, l),
              "");
    EXPECT_EQ(l.sep, ';');
    ASSERT_EQ(l.fields.size(), 6U); // the trailing empty cells dropped
    EXPECT_EQ(l.input, (std::vector<std::size_t>{Layout::passed, 1, Layout::passed, 0,
                                                 Layout::skipped, Layout::skipped}));
    EXPECT_EQ(l.unit[1]->shown, "K");
    EXPECT_EQ(l.unit[3]->shown, "bar");
    // A state: decimal commas where the separator is not a comma, a unit in
    // the cell over that of the header, trailing empty fields.
    std::vector<std::string> fields;
    std::vector<Typed> state;
    // The line splits into 8 fields, and the two surplus empty ones are dropped to fit the 6
    // columns.
    ASSERT_EQ(
        read_state(l, "A-1;453,15;hot, dry;45,2;;;;", 2, "f.csv", names, quantities, fields, state),
        "");
    ASSERT_EQ(state.size(), 2U);
    // 45,2 under a header in bar is 45.2e5 in the unit of `value`, while `number` keeps 45.2 as
    // typed. Likewise 453,15 K becomes 180 below.
    EXPECT_DOUBLE_EQ(state[0].value, 45.2e5);
    EXPECT_EQ(state[0].number, 45.2);
    EXPECT_DOUBLE_EQ(state[1].value, 180.0);
    EXPECT_EQ(fields[0], "A-1");
    // The decimal comma is replaced only in a copy of an input's cell, so a note keeps its comma.
    EXPECT_EQ(fields[2], "hot, dry");
    // The cells' own C and MPa win over the header's K and BARA.
    ASSERT_EQ(read_state(l, "B;20C;;1MPa;;", 3, "f.csv", names, quantities, fields, state), "");
    EXPECT_EQ(state[1].value, 20.0);
    EXPECT_EQ(state[0].value, 1e6);
    // A line of empty fields holds no state.
    ASSERT_EQ(read_state(l, ";;;;;", 4, "f.csv", names, quantities, fields, state), "");
    EXPECT_TRUE(state.empty());
}

TEST(Layout, DegreeSignOfA8BitCodePage) {
    Layout l;
    // The lone byte 0xB0 is the degree sign in Latin-1 and is not valid UTF-8. The literal is
    // split in two because the C would otherwise be read as another digit of the hex escape.
    ASSERT_EQ(read_layout("p [bar];tc [\xb0"
                          "C]",
                          1, 0, "f.csv", names, quantities, {}, l),
              "");
    EXPECT_EQ(l.unit[1]->shown, "\u00b0C");
}

TEST(Layout, ErrorsNameTheLine) {
    const std::pair<const char*, const char*> headers[] = {
        {"p [psig],tc", "f.csv line 7: 'psig' in 'p [psig]' is a gauge pressure"},
        {"p [bar],tc [bar]", "f.csv line 7: unknown temperature unit 'bar'"},
        {"p,tcc", "f.csv line 7: no column tc (the header needs p, tc); is 'tcc' the column tc?"},
        {"p,Well", "f.csv line 7: no column tc (the header needs p, tc)"},
        {"p,tc,P", "f.csv line 7: column 'p' appears twice"},
        {"p,\"tc", "f.csv line 7: a quote is not closed"},
    };
    for (const auto& [header, message] : headers) {
        Layout l;
        const std::string err = read_layout(header, 7, 0, "f.csv", names, quantities, {}, l);
        EXPECT_EQ(err.rfind(message, 0), 0U) << header << "\nerror was: " << err;
    }
    Layout l;
    ASSERT_EQ(read_layout("p,tc", 1, 0, "f.csv", names, quantities, {}, l), "");
    // The third field of "1,2,3" is not empty, so it is counted and not dropped.
    const std::pair<const char*, const char*> lines[] = {
        {"1", "f.csv line 9: 1 field, the header has 2"},
        {"1,2,3", "f.csv line 9: 3 fields, the header has 2"},
        {"1,x", "f.csv line 9: tc: 'x' is not a number"},
        {"1,\"2", "f.csv line 9: a quote is not closed"},
        {"1,2;5",
         "f.csv line 9: tc: unknown temperature unit ';5'"}, // comma file: no decimal comma
    };
    for (const auto& [line, message] : lines) {
        std::vector<std::string> fields;
        std::vector<Typed> state;
        const std::string err = read_state(l, line, 9, "f.csv", names, quantities, fields, state);
        EXPECT_EQ(err.rfind(message, 0), 0U) << line << "\nerror was: " << err;
    }
}

} // namespace
} // namespace hydrix::cli
