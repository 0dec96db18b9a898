// The rows of the reference table that belong to a set of procedures, run
// through the Linux library: one expectation per row, each against its own
// rtol, and every procedure of the set must have rows.
#ifndef HYDRIX_TESTS_REFERENCE_TEST_H
#define HYDRIX_TESTS_REFERENCE_TEST_H

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>

#include "reference_table.h"

namespace hydrix::test {

inline void check_reference_rows(std::initializer_list<const char*> procedures) {
    const hydrix_api api = linux_api();
    int rows = 0;
    double worst = 0.0;
    std::string worst_row;
    std::map<std::string, int> rows_of;
    for (const char* p : procedures) {
        rows_of[p] = 0;
    }
    for (const ReferenceRow& r : reference_rows()) {
        if (!r.error.empty()) {
            ADD_FAILURE() << r.where << ": " << r.error;
            continue;
        }
        if (rows_of.count(r.procedure) == 0) {
            continue; // another subsystem's row
        }
        ++rows_of[r.procedure];
        double got = 0.0;
        std::int32_t status = 0;
        if (!hydrix_ref_call(&api, r.procedure.c_str(), r.output.c_str(), &r.in, &got, &status)) {
            ADD_FAILURE() << describe(r) << ": no such procedure or output";
            continue;
        }
        const std::string verdict = judge(r, got, status);
        EXPECT_TRUE(verdict.empty()) << verdict;
        ++rows;
        if (!(error_in_rtol(r, got) <= worst)) {
            worst = error_in_rtol(r, got);
            worst_row = describe(r);
        }
    }
    for (const auto& [procedure, n] : rows_of) {
        EXPECT_GT(n, 0) << "no reference rows for " << procedure;
    }
    std::printf("%d rows, largest error %.2g rtol: %s\n", rows, worst, worst_row.c_str());
}

} // namespace hydrix::test

#endif
