#include "core/temp_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

char tmpdir_path[4096] = "/tmp";
int32_t process_number = 0;

namespace {
struct temp_names_state {
    int64_t file_counter = 0;
    int64_t name_counter = 0;
} temp_counters;

void digits(char* dst, int64_t value, int base, char letter0)
{
    for (int i = 5; i >= 0; --i) {
        int d = static_cast<int>(value % base);
        value /= base;
        dst[i] = static_cast<char>(d < 10 ? '0' + d : letter0 + d - 10);
    }
    dst[6] = 0;
}
}  // namespace

int util_tmpfile_name(char* dst, int letter, int64_t counter)
{
    int n = snprintf(dst, 4200, "%s/S%c%05d.", tmpdir_path, letter, process_number);
    digits(dst + n, counter, 34, 'a');
    return n;
}

int util_tmpfile_name_at(char* dst, int64_t counter)
{
    const int64_t next = counter + 1 > 1544000000 ? 1 : counter + 1;
    return util_tmpfile_name(dst, '_', next);
}

int util_tmpfile_new(char* dst)
{
    if (temp_counters.file_counter > 1544000000) temp_counters.file_counter = 0;
    ++temp_counters.file_counter;
    return util_tmpfile_name(dst, '_', temp_counters.file_counter);
}

int util_tmpfile_create(const char* path)
{
    return open(path, O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void util_tmpfiles_purge(int64_t mark)
{
    if (temp_counters.file_counter < mark) return;
    char name[4300];
    for (int64_t i = mark + 1; i <= temp_counters.file_counter; ++i) {
        util_tmpfile_name(name, '_', i);
        unlink(name);
    }
    temp_counters.file_counter = mark;
}

void util_tmpfiles_remove_own()
{
    if (process_number <= 0 || getpid() != process_number) return;
    // The part after "S" and the letter: the number in at least five
    // digits, then the period (as util_tmpfile_name prints it).
    char tail[16];
    int len = 0;
    char digits_back[12];
    int nd = 0;
    for (int32_t v = process_number; v > 0 || nd < 5; v /= 10) digits_back[nd++] = static_cast<char>('0' + v % 10);
    while (nd > 0) tail[len++] = digits_back[--nd];
    tail[len++] = '.';
    const int dir = open(tmpdir_path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    // Entries removed while the folder is read may make the reading pass
    // over others: it is read again until a pass removes nothing.
    alignas(8) char buf[8192];
    for (int pass = 0; pass < 16; ++pass) {
        bool removed = false;
        if (lseek(dir, 0, SEEK_SET) != 0) break;
        for (;;) {
            const ssize_t n = getdents64(dir, buf, sizeof buf);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const struct dirent64*>(buf + at);
                at += e->d_reclen;
                const char* name = e->d_name;
                if (name[0] != 'S' || name[1] == 0 || strncmp(name + 2, tail, static_cast<size_t>(len)) != 0) continue;
                if (unlinkat(dir, name, 0) == 0) removed = true;
            }
        }
        if (!removed) break;
    }
    close(dir);
}

int64_t util_tmpfile_counter() { return temp_counters.file_counter; }

int64_t util_tempname_new(char* dst)
{
    if (temp_counters.name_counter > 2146483646) temp_counters.name_counter = 0;
    int64_t used = temp_counters.name_counter;
    dst[0] = '_';
    dst[1] = '_';
    digits(dst + 2, used, 36, 'A');
    temp_counters.name_counter = used + 1;
    return used + 1;
}

int util_is_tempname_since(const char* name, int64_t mark)
{
    if (name[0] != '_' || name[1] != '_') return 0;
    int64_t n = 0;
    for (int i = 2; i < 8; ++i) {
        char c = name[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'Z') d = c - 'A' + 10;
        else return 0;
        n = n * 36 + d;
    }
    if (name[8] != 0) return 0;
    int64_t counter = temp_counters.name_counter;
    if (counter >= mark) return n >= mark && n < counter;
    return (n >= 0 && n < counter) || (n >= mark && n < 2147483647);
}

int64_t util_tempname_counter() { return temp_counters.name_counter; }

void util_tempname_restart() { temp_counters.name_counter = 0; }
