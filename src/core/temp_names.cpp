#include "core/temp_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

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
