// The benchmark suite: every registered case timed through the exported symbol
// of the shared library, interleaved in short chunks with the same number of
// std::exp calls, so each figure also comes as a multiple of one exp call
// measured under the same clock speed and load. Prints the table of ns/call,
// exp-units and budget at the end (stdout); progress goes to stderr.
#include "harness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace hydrix::bench {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The reference: std::exp on a shuffled argument set, called as the exports
// are (through the dynamic symbol, each result stored, each call independent).
__attribute__((noinline)) void exp_chunk(int cycles) {
    const std::vector<double>& args = exp_arguments();
    for (int c = 0; c < cycles; ++c) {
        for (const double x : args) {
            const double y = std::exp(x);
            keep(y);
        }
    }
}

// One benchmark iteration is a chunk of export calls and a chunk of exp calls,
// in alternating order; only the export chunk counts as the iteration's time.
void time_case(benchmark::State& st, const Case& c) {
    double export_s = 0.0;
    double exp_s = 0.0;
    std::int64_t chunks = 0;
    std::int32_t status = 0;
    for (auto _ : st) {
        double t_export = 0.0;
        if ((chunks & 1) == 0) {
            const Clock::time_point t0 = Clock::now();
            status |= c.run(cycles_per_chunk);
            const Clock::time_point t1 = Clock::now();
            exp_chunk(cycles_per_chunk);
            const Clock::time_point t2 = Clock::now();
            t_export = seconds(t0, t1);
            exp_s += seconds(t1, t2);
        } else {
            const Clock::time_point t0 = Clock::now();
            exp_chunk(cycles_per_chunk);
            const Clock::time_point t1 = Clock::now();
            status |= c.run(cycles_per_chunk);
            const Clock::time_point t2 = Clock::now();
            exp_s += seconds(t0, t1);
            t_export = seconds(t1, t2);
        }
        export_s += t_export;
        st.SetIterationTime(t_export);
        ++chunks;
    }
    if (status != 0) {
        st.SkipWithError(("a state was rejected, status bits " + std::to_string(status)).c_str());
        return;
    }
    const double per_chunk = static_cast<double>(chunks) * cycles_per_chunk;
    const double export_calls = per_chunk * static_cast<double>(c.states);
    const double exp_calls = per_chunk * static_cast<double>(exp_arguments().size());
    st.counters["ns_per_call"] = 1e9 * export_s / export_calls;
    st.counters["exp_ns"] = 1e9 * exp_s / exp_calls;
    st.counters["exp_units"] = (export_s / export_calls) / (exp_s / exp_calls);
    st.counters["budget"] = c.budget;
}

// Collects the runs and prints the table; repetitions are combined by their
// median.
class TableReporter : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context& context) override {
        std::fprintf(stderr, "%d CPUs at %.0f MHz; %d cycles of %zu states per chunk\n",
                     context.cpu_info.num_cpus, context.cpu_info.cycles_per_second * 1e-6,
                     cycles_per_chunk, states_per_set);
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) {
                continue;
            }
            const std::string name = r.benchmark_name();
            const std::string id = name.substr(0, name.find("/manual_time"));
            Row& row = rows_[id];
            if (r.error_occurred) {
                row.error = r.error_message;
                std::fprintf(stderr, "  %-30s error: %s\n", id.c_str(), r.error_message.c_str());
                continue;
            }
            const auto value = [&](const char* key) { return r.counters.at(key).value; };
            row.ns.push_back(value("ns_per_call"));
            row.exp_ns.push_back(value("exp_ns"));
            row.units.push_back(value("exp_units"));
            std::fprintf(stderr, "  %-30s %8.1f ns %6.2f exp-units\n", id.c_str(),
                         value("ns_per_call"), value("exp_units"));
        }
    }

    void Finalize() override {
        std::printf("\n| export | flag | ns/call | exp-units | budget | met | std::exp ns |\n");
        std::printf("|---|---|---:|---:|---:|---|---:|\n");
        int met = 0, budgeted = 0;
        for (const Case& c : sorted_cases()) {
            const auto it = rows_.find(c.id());
            if (it == rows_.end()) {
                continue; // filtered out
            }
            const Row& row = it->second;
            std::string name = c.exported;
            if (c.variant == "sweep") {
                name += " (50 kPa to 22 MPa)";
            } else if (c.exported == "sateh2o") {
                name += " (1 atm)";
            } else if (!c.variant.empty()) {
                name += " " + c.variant; // the procedure of hydrix_procedure_array
            }
            const std::string flag = c.flag < 0 ? "-" : std::to_string(c.flag);
            if (!row.error.empty() || row.units.empty()) {
                std::printf("| %s | %s | error: %s | | | | |\n", name.c_str(), flag.c_str(),
                            row.error.c_str());
                continue;
            }
            const double units = median(row.units);
            char budget[32] = "-";
            const char* verdict = "-";
            if (c.budget > 0.0) {
                std::snprintf(budget, sizeof budget, "%.1f", c.budget);
                ++budgeted;
                verdict = units <= c.budget ? "yes" : "NO";
                met += units <= c.budget ? 1 : 0;
            }
            std::printf("| %s | %s | %.1f | %.2f | %s | %s | %.2f |\n", name.c_str(), flag.c_str(),
                        median(row.ns), units, budget, verdict, median(row.exp_ns));
        }
        std::printf("\n%d of %d budgets met (exp-units: the export's time per call over that of "
                    "std::exp, timed in alternating chunks; median of %zu repetitions).\n",
                    met, budgeted, repetitions());
        for (const std::string& note : notes()) {
            std::printf("%s\n", note.c_str());
        }
    }

  private:
    struct Row {
        std::vector<double> ns, exp_ns, units;
        std::string error;
    };

    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }

    std::size_t repetitions() const {
        std::size_t n = 0;
        for (const auto& [id, row] : rows_) {
            n = std::max(n, row.units.size());
        }
        return n;
    }

    std::map<std::string, Row> rows_;
};

} // namespace
} // namespace hydrix::bench

int main(int argc, char** argv) {
    using namespace hydrix::bench;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    for (const Case& c : sorted_cases()) {
        benchmark::RegisterBenchmark(c.id().c_str(), time_case, c)->UseManualTime();
    }
    TableReporter table;
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return 0;
}
