// The least work of a save of 320 MB of records over an existing file of
// that size, the file safety orvel keeps: the bytes written from memory a
// megabyte at a time into a new file beside the target whose blocks are
// reserved first, the new file renamed over the old one. Prints the seconds
// from the creation of the new file to the rename. The first argument is
// the folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t BYTES = 320000000;
constexpr size_t CHUNK = size_t{1} << 20;

bool write_all(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t k = write(fd, p, n);
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : ".";
    const std::string target = folder + "/bound.bin", temp = folder + "/.bound.bin.tmp";
    char* data = static_cast<char*>(malloc(BYTES));
    if (!data) return 1;
    for (size_t i = 0; i < BYTES; i += 8) {
        const double d = static_cast<double>(i) * 0.5;
        memcpy(data + i, &d, 8);
    }
    // The file to replace.
    {
        const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || !write_all(fd, data, BYTES)) return 1;
        close(fd);
    }

    const auto start = std::chrono::steady_clock::now();
    unlink(temp.c_str());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return 1;
    // Where the file system takes it: the rename then starts no write-out.
    fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(BYTES));
    // The bytes go out of a small buffer, as records converted for the file do.
    char* buffer = static_cast<char*>(malloc(CHUNK));
    bool ok = buffer != nullptr;
    for (size_t at = 0; ok && at < BYTES; at += CHUNK) {
        const size_t n = std::min(CHUNK, BYTES - at);
        memcpy(buffer, data + at, n);
        ok = write_all(fd, buffer, n);
    }
    fchmod(fd, 0644);
    close(fd);
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("%.4f\n", ok ? seconds : -1.0);
    fflush(stdout);
    unlink(target.c_str());
    _exit(0);
}
