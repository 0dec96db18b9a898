// The program `hydrix` as a function of its arguments and its three streams,
// so that it runs whole in a test or a fuzzer as well as from main.
#ifndef HYDRIX_TOOLS_PROGRAM_H
#define HYDRIX_TOOLS_PROGRAM_H

#include <cstddef>
#include <cstdio>

namespace hydrix::cli {

// Exit statuses.
constexpr int exit_ok = 0;
constexpr int exit_refused = 1;      // a row was refused (or with --strict lay outside its range)
constexpr int exit_bad_input = 2;    // one line on `err`; the table is not written
constexpr int exit_write_failed = 3; // the output could not be written (a full disk, a closed pipe)

struct Streams {
    std::FILE* in;  // for --input -
    std::FILE* out; // the table
    std::FILE* err; // at most one line, "hydrix: ...", on bad input or a failed write
    // Bytes of the table held back before the first write (so that a bad
    // input found early leaves `out` empty), then the size of each write.
    std::size_t hold = std::size_t{1} << 20;
};

int run(int argc, char** argv, const Streams& io);

} // namespace hydrix::cli

#endif
