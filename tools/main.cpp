// hydrix: tables of water, steam and brine properties from the command line.
//
//   hydrix saturation [--tc LIST | --p LIST]
//   hydrix liquid [--p LIST] [--tc LIST]
//   hydrix steam [--p LIST] [--tc LIST]
//   hydrix brine [--wtpct LIST] [--p LIST] [--tc LIST]
//   hydrix ph [--p LIST] [--h LIST]
//   hydrix call [NAME ARGS...]
//
// Every table goes to stdout; a bad input gets one line on stderr, exit
// status 2. Text goes out with '\n' line ends: stdout stays in the
// platform's text mode. SIGPIPE keeps its action: a closed pipe ends the
// program at once; where the caller ignores the signal the write fails and
// the program stops there (exit status 3).
#include <cstdio>

#include "program.h"

int main(int argc, char** argv) {
    return hydrix::cli::run(argc, argv, {stdin, stdout, stderr, std::size_t{1} << 20});
}
