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

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "program.h"

int main(int argc, char** argv) {
#if defined(_WIN32)
    // --input - reads its bytes as they are: the reader takes CRLF, CR and
    // LF line ends itself, and text mode would end the input at a Ctrl-Z
    // byte and alter the bytes of a UTF-16 file before the reader names it.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    return hydrix::cli::run(argc, argv, {stdin, stdout, stderr, std::size_t{1} << 20});
}
