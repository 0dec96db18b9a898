// libFuzzer harness of the program's readers, the option parser and the CSV
// reader, run whole through hydrix::cli::run. The first byte chooses:
//   even: the rest is an argument vector, split at NUL bytes;
//   odd:  the rest is the file of `hydrix GROUP --input -`, the group and
//         the output options taken from the bits of the first byte.
// Every run must end with an exit status the program documents, and leave on
// standard error nothing (status 0 or 1) or exactly one line "hydrix: ..."
// (status 2 or 3) without control characters and in valid UTF-8; anything
// else aborts. The table goes to a stream that takes 64 KiB and then fails,
// so that a large table ends in the write-failure path instead of running
// on, and no file is opened: every --input reads the harness's stream.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "message.h"
#include "program.h"

namespace {

constexpr std::size_t table_limit = 65536;

// A write stream that accepts table_limit bytes and then fails like a full disk.
ssize_t limited_write(void* cookie, const char*, size_t n) {
    auto* written = static_cast<std::size_t*>(cookie);
    if (*written + n > table_limit) {
        errno = ENOSPC;
        return -1;
    }
    *written += n;
    return static_cast<ssize_t>(n);
}

std::FILE* limited_output(std::size_t* written) {
    cookie_io_functions_t io{};
    io.write = limited_write;
    return fopencookie(written, "w", io);
}

// A read stream over `text` (fmemopen refuses a size of 0 on some libcs).
std::FILE* input_of(std::string& text) {
    if (text.empty())
        return std::fopen("/dev/null", "rb");
    return fmemopen(text.data(), text.size(), "rb");
}

[[noreturn]] void fail(const char* what, const std::string& err, int status) {
    std::fprintf(stderr, "fuzz_cli: %s (exit status %d), standard error was:\n%s\n", what, status,
                 hydrix::cli::escaped(err).c_str());
    std::abort();
}

void check(int status, const std::string& err) {
    if (status < 0 || status > 3)
        fail("an undocumented exit status", err, status);
    if (status <= 1) {
        if (!err.empty())
            fail("standard error written without a bad input", err, status);
        return;
    }
    if (err.rfind("hydrix: ", 0) != 0 || err.size() < 10 || err.back() != '\n')
        fail("not one line \"hydrix: ...\"", err, status);
    for (std::size_t i = 0; i + 1 < err.size();) {
        const auto c = static_cast<unsigned char>(err[i]);
        if (c < 0x20 || c == 0x7F)
            fail("a control character in the error line", err, status);
        const std::size_t n = c < 0x80 ? 1 : hydrix::cli::utf8_length(err, i);
        if (n == 0)
            fail("invalid UTF-8 in the error line", err, status);
        i += n;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const unsigned mode = data[0];
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> args = {"hydrix"};
    std::string input;
    if (mode & 1U) {
        static const char* const groups[] = {"liquid", "steam", "saturation", "brine",
                                             "ph",     "call",  "liquid",     "steam"};
        const char* group = groups[(mode >> 1) & 7U];
        args.emplace_back(group);
        if (std::strcmp(group, "call") == 0)
            args.emplace_back("dylqbrinehaas1970");
        args.insert(args.end(), {"--input", "-"});
        if (mode & 16U)
            args.emplace_back((mode & 32U) ? "--json" : "--csv");
        if (mode & 64U)
            args.emplace_back("--decimal-comma");
        if (mode & 128U)
            args.insert(args.end(), {"--sep", ";", "--columns", "all"});
        input = rest;
    } else {
        std::size_t begin = 0;
        while (begin <= rest.size() && args.size() < 33) {
            std::size_t end = rest.find('\0', begin);
            if (end == std::string::npos)
                end = rest.size();
            args.push_back(rest.substr(begin, end - begin));
            begin = end + 1;
        }
        // Never a file: whatever --input names, it reads the harness's stream.
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--input" && i + 1 < args.size())
                args[i + 1] = "-";
            else if (args[i].rfind("--input=", 0) == 0)
                args[i] = "--input=-";
        }
        input = "p [bar],tc,h,wtpct\n10,150,1e6,10\n";
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::size_t written = 0;
    std::FILE* in = input_of(input);
    std::FILE* out = limited_output(&written);
    char* err_text = nullptr;
    std::size_t err_size = 0;
    std::FILE* err = open_memstream(&err_text, &err_size);
    if (in == nullptr || out == nullptr || err == nullptr)
        std::abort();
    const int status =
        hydrix::cli::run(static_cast<int>(args.size()), argv.data(), {in, out, err, 4096});
    std::fclose(err);
    std::fclose(out);
    std::fclose(in);
    const std::string err_line(err_text, err_size);
    std::free(err_text);
    check(status, err_line);
    return 0;
}
