// The reference table of tests/data: independent values of every procedure,
// one output per row, each with its own relative tolerance. Reads the CSV
// files and judges a computed value against a row; reference_test.h runs the
// rows through the Linux library, wine_agreement_test.cpp through the DLL.
#ifndef HYDRIX_TESTS_REFERENCE_TABLE_H
#define HYDRIX_TESTS_REFERENCE_TABLE_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
#include "reference_eval.h"
}

namespace hydrix::test {

struct ReferenceRow {
    std::string where; // file:line
    std::string procedure, inputs, output;
    hydrix_ref_inputs in;
    double value; // reference value
    double rtol;  // the row's own relative tolerance
    bool has_status;
    std::int32_t status;
    std::string error; // a row that could not be read says why
};

inline std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> v;
    std::string field;
    std::istringstream in(s);
    while (std::getline(in, field, sep)) {
        v.push_back(field);
    }
    if (!s.empty() && s.back() == sep) {
        v.emplace_back();
    }
    return v;
}

inline bool parse_double(const std::string& s, double& d) {
    if (s.empty()) {
        return false;
    }
    char* end = nullptr;
    d = std::strtod(s.c_str(), &end);
    return *end == '\0';
}

// Columns: procedure, inputs (name=value pairs), output, value, rtol, status.
inline ReferenceRow parse_row(const std::string& line, const std::string& where) {
    ReferenceRow r{};
    r.where = where;
    const std::vector<std::string> f = split(line, ',');
    if (f.size() != 6) {
        r.error = "expected 6 columns";
        return r;
    }
    r.procedure = f[0];
    r.inputs = f[1];
    r.output = f[2];
    r.in = hydrix_ref_inputs{NAN, NAN, NAN, NAN, 0};
    for (const std::string& pair : split(f[1], ' ')) {
        const std::size_t eq = pair.find('=');
        double v = 0.0;
        if (eq == std::string::npos || !parse_double(pair.substr(eq + 1), v)) {
            r.error = "unreadable input '" + pair + "'";
            return r;
        }
        const std::string name = pair.substr(0, eq);
        if (name == "tc") {
            r.in.tc = v;
        } else if (name == "p") {
            r.in.p = v;
        } else if (name == "tguess") {
            r.in.tguess = v;
        } else if (name == "wtpct") {
            r.in.wtpct = v;
        } else if (name == "deriv") {
            r.in.deriv = static_cast<std::int32_t>(v);
        } else {
            r.error = "unknown input '" + name + "'";
            return r;
        }
    }
    double status = 0.0;
    if (!parse_double(f[3], r.value) || !parse_double(f[4], r.rtol) || !(r.rtol > 0.0)) {
        r.error = "unreadable value or rtol";
    }
    r.has_status = !f[5].empty();
    if (r.has_status && !parse_double(f[5], status)) {
        r.error = "unreadable status";
    }
    r.status = static_cast<std::int32_t>(status);
    return r;
}

// Every row of one CSV file; a file that cannot be opened gives one row that
// says so, so that no test passes on an empty table.
inline std::vector<ReferenceRow> read_reference(const std::string& path) {
    std::vector<ReferenceRow> rows;
    std::ifstream in(path);
    if (!in) {
        ReferenceRow r{};
        r.where = path;
        r.error = "cannot open";
        rows.push_back(r);
        return rows;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (n == 1 || line.empty()) {
            continue; // header
        }
        rows.push_back(
            parse_row(line, path.substr(path.find_last_of('/') + 1) + ":" + std::to_string(n)));
    }
    return rows;
}

// The shared reference values and the states added to see single
// coefficients (both in tests/data).
inline std::vector<ReferenceRow> reference_rows() {
    std::vector<ReferenceRow> rows = read_reference(HYDRIX_REFERENCE_DIR "/property_values.csv");
    for (ReferenceRow& r : read_reference(HYDRIX_REFERENCE_DIR "/added_values.csv")) {
        rows.push_back(r);
    }
    return rows;
}

inline std::string describe(const ReferenceRow& r) {
    return r.where + " " + r.procedure + "(" + r.inputs + ") " + r.output;
}

// Empty when `got` and `status` pass the row; otherwise what is wrong, with
// the error in units of the row's rtol. The status must be the row's (0 where
// the row gives none: the liquid procedures leave the preset 0 on success).
// Error of `got` in units of the row's rtol.
inline double error_in_rtol(const ReferenceRow& r, double got) {
    return std::fabs(got - r.value) / std::fabs(r.value) / r.rtol;
}

inline std::string judge(const ReferenceRow& r, double got, std::int32_t status) {
    char msg[400];
    const std::int32_t want = r.has_status ? r.status : 0;
    if (status != want) {
        std::snprintf(msg, sizeof msg, "%s: status %d, expected %d", describe(r).c_str(),
                      static_cast<int>(status), static_cast<int>(want));
        return msg;
    }
    const double err = std::fabs(got - r.value) / std::fabs(r.value);
    if (err <= r.rtol) {
        return {};
    }
    std::snprintf(msg, sizeof msg,
                  "%s: %.17g, reference %.17g, error %.3g rtol (relative %.3g, rtol %.2g)",
                  describe(r).c_str(), got, r.value, err / r.rtol, err, r.rtol);
    return msg;
}

// The procedures of the Linux library, called through their exported symbols.
inline hydrix_api linux_api() {
    return hydrix_api{saprh2o, sateh2o,  surftenh2o, dylqh2o,           complqh2o,
                      enlqh2o, vdilqh2o, vkilqh2o,   dyvph2o,           compvph2o,
                      envph2o, vdivph2o, vkivph2o,   saprbrinehaas1976, dylqbrinehaas1970};
}

} // namespace hydrix::test

#endif
