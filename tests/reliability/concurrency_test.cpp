// Many threads at once: eight threads work through the same mixed stream of
// calls to every procedure, each starting at a different place in it, and
// every result must be bit for bit the one the same call gave serially. The
// stream mixes states inside and outside every formulation, refused states,
// NaN and infinite inputs, all derivative flags and status presets, so that
// every path of every procedure runs beside every other. The same test runs
// in a ThreadSanitizer build.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "native.h"
#include "states.h"

namespace {

using namespace hydrix::reliability;

struct CallSpec {
    const Bound* proc;
    State state;
    std::int32_t deriv;
    std::int32_t ierr_preset;
};

struct Result {
    std::uint64_t out[3];
    std::int32_t ierr;
    bool operator==(const Result& r) const {
        return out[0] == r.out[0] && out[1] == r.out[1] && out[2] == r.out[2] && ierr == r.ierr;
    }
};

Result run(const CallSpec& c) {
    double o[3];
    for (double& d : o)
        d = from_bits(kUntouchedBits);
    double* out[] = {&o[0], &o[1], &o[2]};
    const double* in[] = {&c.state.in[0], &c.state.in[1], &c.state.in[2]};
    std::int32_t ierr = c.ierr_preset;
    c.proc->call(out, in, c.deriv, &ierr);
    return {{bits_of(o[0]), bits_of(o[1]), bits_of(o[2])}, ierr};
}

// The mixed stream: every procedure on its own grid, its refused states and
// a set of awkward inputs, shuffled with a fixed seed.
std::vector<CallSpec> make_stream(const std::vector<Bound>& procs) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double awkward[] = {0.0, -0.0, nan, inf, -inf, 1e308, -1e308, 4.9e-324, -273.15, 1.0};
    const std::int32_t derivs[] = {1, 0, -1, 2};
    std::vector<CallSpec> v;
    std::mt19937_64 rng(20240601);
    for (const Bound& b : procs) {
        const Export& e = *b.row;
        std::vector<State> states = grid(e.domain, 16, 12, psat_of);
        for (const Refused& r : refused(e.domain))
            states.push_back(r.state);
        // Awkward values in one input at a time, the others from a valid state.
        const State base = states[states.size() / 2];
        for (int k = 0; k < inputs(e); ++k) {
            for (double a : awkward) {
                State s = base;
                s.in[k] = a;
                states.push_back(s);
            }
        }
        for (const State& s : states) {
            const std::int32_t deriv = derivs[rng() % 4];
            const std::int32_t preset = (rng() % 2) ? 0 : 9;
            v.push_back({&b, s, deriv, preset});
        }
    }
    std::shuffle(v.begin(), v.end(), rng);
    return v;
}

TEST(Concurrency, EightThreadsMatchSerialCallsBitForBit) {
    const std::vector<Bound> procs = bound_exports();
    ASSERT_FALSE(procs.empty());
    const std::vector<CallSpec> stream = make_stream(procs);
    const std::size_t n = stream.size();

    std::vector<Result> serial(n);
    for (std::size_t i = 0; i < n; ++i)
        serial[i] = run(stream[i]);

    constexpr int kThreads = 8;
    constexpr int kRounds = 3; // each thread goes through the stream this often
    std::vector<std::vector<Result>> got(kThreads, std::vector<Result>(n));
    std::vector<int> mismatches(kThreads, 0);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // All threads start together, each at its own eighth of the stream,
            // so that different procedures overlap in time.
            ready.fetch_add(1);
            while (ready.load() < kThreads)
                std::this_thread::yield();
            const std::size_t start = n * static_cast<std::size_t>(t) / kThreads;
            for (int round = 0; round < kRounds; ++round) {
                for (std::size_t k = 0; k < n; ++k) {
                    const std::size_t i = (start + k) % n;
                    const Result r = run(stream[i]);
                    if (round == 0) {
                        got[t][i] = r;
                    } else if (!(r == got[t][i])) {
                        ++mismatches[t];
                    }
                }
            }
        });
    }
    for (std::thread& th : threads)
        th.join();

    int reported = 0;
    long differing = 0;
    for (int t = 0; t < kThreads; ++t) {
        differing += mismatches[t];
        for (std::size_t i = 0; i < n; ++i) {
            if (got[t][i] == serial[i])
                continue;
            ++differing;
            if (reported++ < 10) {
                const CallSpec& c = stream[i];
                ADD_FAILURE() << "thread " << t << ", call " << i << ": " << c.proc->row->name
                              << "(" << c.state.in[0] << ", " << c.state.in[1] << ", "
                              << c.state.in[2] << ", deriv " << c.deriv << ") gave ierr "
                              << got[t][i].ierr << " / out0 " << std::hex << got[t][i].out[0]
                              << ", serially ierr " << std::dec << serial[i].ierr << " / out0 "
                              << std::hex << serial[i].out[0];
            }
        }
    }
    EXPECT_EQ(differing, 0);
    std::printf("%zu calls to %zu procedures, %d threads x %d rounds\n", n, procs.size(), kThreads,
                kRounds);
}

} // namespace
