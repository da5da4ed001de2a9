// A stand-in encoder program for the encoder tests.
//   encoderprobe <folder> echo [more...]   copies its input to its output and to <folder>/input
//   encoderprobe <folder> exit-after <n>  reads n bytes, then ends with status 3
//   encoderprobe <folder> trickle <n>     reads its input, then writes n bytes, one a second
//   encoderprobe <folder> hang            reads its input, then neither writes nor ends
// Either way it first writes its arguments, each ended by a zero byte, to <folder>/arguments.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void writeArguments(const std::string& folder, int argc, char** argv)
{
    FILE* file = std::fopen((folder + "/arguments").c_str(), "wb");
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, file);
    std::fclose(file);
}

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t done = write(fd, data, size_t(size));
        if (done <= 0)
            return false;
        data += done;
        size -= done;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string folder = argv[1];
    writeArguments(folder, argc, argv);
    char buffer[16384];
    if (std::strcmp(argv[2], "exit-after") == 0) {
        long left = argc > 3 ? std::atol(argv[3]) : 0;
        while (left > 0) {
            const ssize_t got = read(0, buffer, size_t(left < long(sizeof buffer) ? left : long(sizeof buffer)));
            if (got <= 0)
                break;
            left -= got;
        }
        return 3;
    }
    if (std::strcmp(argv[2], "trickle") == 0 || std::strcmp(argv[2], "hang") == 0) {
        while (read(0, buffer, sizeof buffer) > 0) {
        }
        if (argv[2][0] == 'h')
            for (;;)
                pause();
        for (long left = argc > 3 ? std::atol(argv[3]) : 0; left > 0; --left) {
            sleep(1);
            if (!writeAll(1, "x", 1))
                return 1;
        }
        return 0;
    }
    FILE* copy = std::fopen((folder + "/input").c_str(), "wb");
    for (;;) {
        const ssize_t got = read(0, buffer, sizeof buffer);
        if (got <= 0)
            break;
        std::fwrite(buffer, 1, size_t(got), copy);
        if (!writeAll(1, buffer, got))
            break;
    }
    std::fclose(copy);
    return 0;
}
