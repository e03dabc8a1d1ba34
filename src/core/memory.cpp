#include "core/memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/output.h"

int32_t matsize = 100;
int32_t maxmaxvar = 120;
int32_t conslen = 51816;
int32_t macrolen = 51800;
char tmpdir_path[4096] = "/tmp";
int32_t process_number = 0;

namespace {
constexpr int NTRACKS = 20;
struct track {
    void* addr;
    int32_t size;
    char name[8];
};
struct memory_state {
    track tracks[NTRACKS];
    int ntracks = 0;
    int64_t file_counter = 0;
    int64_t name_counter = 0;
} ms;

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

void* mem_alloc(int64_t n)
{
    if (n < 0) return nullptr;
    return malloc(n == 0 ? 1 : static_cast<size_t>(n));
}

void* mem_track_alloc(int64_t size, const char* name)
{
    void* p = mem_alloc(size);
    if (ms.ntracks < NTRACKS) {
        track& t = ms.tracks[ms.ntracks++];
        t.addr = p;
        t.size = p ? static_cast<int32_t>(size) : 0;
        snprintf(t.name, sizeof t.name, "%s", name);
    }
    return p;
}

int mem_track_count() { return ms.ntracks; }
void mem_tracks_reset() { ms.ntracks = 0; }

void mem_tracks_report()
{
    out_textf("mtr.n = %d\n", ms.ntracks);
    if (ms.ntracks == 0) return;
    int64_t total = 0;
    uintptr_t prev_end = 0;
    for (int i = 0; i < ms.ntracks; ++i) {
        const track& t = ms.tracks[i];
        uintptr_t a = reinterpret_cast<uintptr_t>(t.addr);
        uintptr_t end = a + static_cast<uintptr_t>(t.size);
        if (i == 0 || a < prev_end)
            out_textf("%2d.            %08lx + %8x = %08lx  (%s)\n", i, static_cast<unsigned long>(a),
                      static_cast<unsigned>(t.size), static_cast<unsigned long>(end), t.name);
        else
            out_textf("%2d. %8lx + %08lx + %8x = %08lx  (%s)\n", i, static_cast<unsigned long>(a - prev_end),
                      static_cast<unsigned long>(a), static_cast<unsigned>(t.size), static_cast<unsigned long>(end),
                      t.name);
        prev_end = end;
        total += t.size;
    }
    if (ms.ntracks == NTRACKS) out_text("NTRACKS too small\n");
    out_textf("total fixed = %lx (%ld)\n", static_cast<unsigned long>(total), static_cast<long>(total));
}

int util_tmpfile_name(char* dst, int letter, int64_t counter)
{
    int n = snprintf(dst, 4200, "%s/S%c%05d.", tmpdir_path, letter, process_number);
    digits(dst + n, counter, 34, 'a');
    return n;
}

int util_tmpfile_new(char* dst)
{
    if (ms.file_counter > 1544000000) ms.file_counter = 0;
    ++ms.file_counter;
    return util_tmpfile_name(dst, '_', ms.file_counter);
}

int util_tmpfile_create(const char* path)
{
    return open(path, O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void util_tmpfiles_purge(int64_t mark)
{
    if (ms.file_counter < mark) return;
    char name[4300];
    for (int64_t i = mark + 1; i <= ms.file_counter; ++i) {
        util_tmpfile_name(name, '_', i);
        unlink(name);
    }
    ms.file_counter = mark;
}

int64_t util_tmpfile_counter() { return ms.file_counter; }

int64_t util_tempname_new(char* dst)
{
    if (ms.name_counter > 2146483646) ms.name_counter = 0;
    int64_t used = ms.name_counter;
    dst[0] = '_';
    dst[1] = '_';
    digits(dst + 2, used, 36, 'A');
    ms.name_counter = used + 1;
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
    int64_t counter = ms.name_counter;
    if (counter >= mark) return n >= mark && n < counter;
    return (n >= 0 && n < counter) || (n >= mark && n < 2147483647);
}

int64_t util_tempname_counter() { return ms.name_counter; }
