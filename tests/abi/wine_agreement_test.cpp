// A DLL under Wine against the Linux library: the same call table, run
// through both, must give the same outputs to HYDRIX_REL_TOL relative (0:
// bit for bit), the same unwritten outputs and the same status codes. And
// the DLL against the reference table of tests/data: every row within its
// own rtol.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "reference_table.h"

#ifdef HYDRIX_WITH_EXT
extern "C" {
#include "ext_table.h"
}
#endif

namespace {

constexpr double rel_tol = HYDRIX_REL_TOL;

// The Linux side loads the library at run time, as a host would.
void* lookup_linux(const char* name, void* library) {
    return dlsym(library, name);
}

std::string run(const char* command) {
    std::string out;
    FILE* pipe = popen(command, "r");
    if (!pipe)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    pclose(pipe);
    return out;
}

std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            v.push_back(line);
    }
    return v;
}

double from_bits(const std::string& hex) {
    std::uint64_t bits = std::stoull(hex, nullptr, 16);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// A table as the Linux library prints it: its entry points resolved into an
// Api by `resolve`, the rows written by `print`.
template <class Api, class Resolve, class Print>
std::vector<std::string> linux_rows(Resolve resolve, Print print) {
    char* buf = nullptr;
    size_t size = 0;
    FILE* mem = open_memstream(&buf, &size);
    void* library = dlopen(HYDRIX_LINUX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (mem == nullptr || library == nullptr) {
        const char* why = library == nullptr ? dlerror() : "no memory stream";
        ADD_FAILURE() << "no table from the Linux library: " << (why != nullptr ? why : "");
        return {};
    }
    Api api;
    resolve(&api, lookup_linux, library);
    print(&api, mem);
    std::fclose(mem);
    std::vector<std::string> rows = lines(std::string(buf, size));
    std::free(buf);
    return rows;
}

} // namespace

TEST(WineAgreement, CallTableMatchesLinuxLibrary) {
    const std::vector<std::string> native =
        linux_rows<hydrix_api>(hydrix_api_resolve, hydrix_print_table);

    const std::string command =
        std::string(HYDRIX_WINE) + " " + HYDRIX_DLL_HOST + " table 2>/dev/null";
    const std::vector<std::string> windows = lines(run(command.c_str()));
    ASSERT_EQ(windows.size(), native.size()) << "rows from the DLL under Wine";
    ASSERT_GT(native.size(), 0u);

    size_t compared = 0, identical = 0;
    for (size_t i = 0; i < native.size(); ++i) {
        std::istringstream a(native[i]), b(windows[i]);
        std::vector<std::string> ta, tb;
        for (std::string t; a >> t;)
            ta.push_back(t);
        for (std::string t; b >> t;)
            tb.push_back(t);
        SCOPED_TRACE("Linux: " + native[i] + "\nWine:  " + windows[i]);
        ASSERT_EQ(ta.size(), tb.size());
        ASSERT_EQ(ta[0], tb[0]);         // procedure
        ASSERT_EQ(ta[1], tb[1]);         // row
        EXPECT_EQ(ta.back(), tb.back()); // status
        for (size_t k = 2; k + 1 < ta.size(); ++k) {
            ++compared;
            if (ta[k] == tb[k]) {
                ++identical;
                continue; // same bits, sentinels included
            }
            const double x = from_bits(ta[k]), y = from_bits(tb[k]);
            ASSERT_TRUE(std::isfinite(x) && std::isfinite(y)) << "output " << k - 2;
            const double scale = std::fmax(std::fabs(x), std::fabs(y));
            const long long ulps = static_cast<long long>(std::stoull(ta[k], nullptr, 16) -
                                                          std::stoull(tb[k], nullptr, 16));
            EXPECT_LE(std::fabs(x - y), rel_tol * scale)
                << "output " << k - 2 << ": " << x << " vs " << y << ", relative "
                << std::fabs(x - y) / scale << ", " << ulps << " ulp";
        }
    }
    std::printf("%zu outputs of %zu calls compared, %zu bit-identical\n", compared, native.size(),
                identical);
}

#ifdef HYDRIX_WITH_EXT
// The interface beside the fifteen procedures, which only the 64-bit DLL
// exports: whole states, their arrays (the vector paths included), the
// saturated phases and the (p, h) state, bit for bit.
TEST(WineAgreement, ExtTableMatchesLinuxLibrary) {
    const std::vector<std::string> native =
        linux_rows<hydrix_ext_api>(hydrix_ext_resolve, hydrix_print_ext_table);

    const std::string command =
        std::string(HYDRIX_WINE) + " " + HYDRIX_DLL_HOST + " ext 2>/dev/null";
    const std::vector<std::string> windows = lines(run(command.c_str()));
    ASSERT_EQ(windows.size(), native.size()) << "rows from the DLL under Wine";
    ASSERT_GT(native.size(), 300u);
    size_t differing = 0;
    for (size_t i = 0; i < native.size(); ++i) {
        if (native[i] != windows[i] && ++differing <= 20)
            ADD_FAILURE() << "Linux: " << native[i] << "\nWine:  " << windows[i];
    }
    EXPECT_EQ(differing, 0u);
    std::printf("%zu rows of the hydrix_ext.h table compared, %zu bit-identical\n", native.size(),
                native.size() - differing);
}
#endif

// Every row of the reference table through hydrix.dll under Wine. The inputs
// go to the host as bit patterns, so that no decimal conversion of the
// Windows C runtime stands between the table and the call.
TEST(WineReference, EveryRowWithinItsTolerance) {
    const std::vector<hydrix::test::ReferenceRow> rows = hydrix::test::reference_rows();
    FILE* input = std::fopen(HYDRIX_WINE_INPUT, "w");
    ASSERT_NE(input, nullptr) << HYDRIX_WINE_INPUT;
    auto bits = [](double d) {
        std::uint64_t u;
        std::memcpy(&u, &d, sizeof u);
        return static_cast<unsigned long long>(u);
    };
    for (const hydrix::test::ReferenceRow& r : rows) {
        ASSERT_TRUE(r.error.empty()) << r.where << ": " << r.error;
        std::fprintf(input, "%s %s %d %016llx %016llx %016llx %016llx\n", r.procedure.c_str(),
                     r.output.c_str(), static_cast<int>(r.in.deriv), bits(r.in.tc), bits(r.in.p),
                     bits(r.in.tguess), bits(r.in.wtpct));
    }
    std::fclose(input);

    const std::string command = std::string(HYDRIX_WINE) + " " + HYDRIX_DLL_HOST + " reference < " +
                                HYDRIX_WINE_INPUT + " 2>/dev/null";
    const std::vector<std::string> answers = lines(run(command.c_str()));
    ASSERT_EQ(answers.size(), rows.size()) << "answers from the DLL under Wine";
    double worst = 0.0;
    std::string worst_row;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const hydrix::test::ReferenceRow& r = rows[i];
        std::istringstream in(answers[i]);
        std::string hex;
        int status = -1;
        in >> hex >> status;
        if (hex == "?" || !in) {
            ADD_FAILURE() << hydrix::test::describe(r) << ": the DLL host cannot call it";
            continue;
        }
        const double got = from_bits(hex);
        const std::string verdict = hydrix::test::judge(r, got, status);
        EXPECT_TRUE(verdict.empty()) << verdict;
        if (!(hydrix::test::error_in_rtol(r, got) <= worst)) {
            worst = hydrix::test::error_in_rtol(r, got);
            worst_row = hydrix::test::describe(r);
        }
    }
    std::printf("%zu rows, largest error %.2g rtol: %s\n", rows.size(), worst, worst_row.c_str());
}
