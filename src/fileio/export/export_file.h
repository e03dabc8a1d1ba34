// What every text writer of the dataset shares: the output file that lands
// under its name only when complete, the period as decimal point while
// numbers are formatted, and the caller's choice of observations.
//
// The file is written beside its target under a temporary name and renamed
// over it only when closed healthy: a failed write or a Break loses the
// temporary file and nothing else, so an earlier file under the same name
// survives a failed `replace`.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "core/binfile.h"
#include "core/file_door.h"
#include "core/file_errors.h"
#include "core/output.h"
#include "core/settings.h"

// Which observations a caller keeps: whether observation o of the dataset
// in memory is written.
struct fio_obs_test {
    bool (*keep)(void* arg, uint32_t o);
    void* arg;
};

// A text file holds no NUL byte: its readers end a field at one (and some
// lose the rest of the line). A strL's bytes are written up to the first
// NUL they hold, each cell so cut counted in *cut; its length.
inline int64_t export_until_nul(const char* bytes, int64_t n, int64_t* cut)
{
    const void* nul = n > 0 ? memchr(bytes, 0, static_cast<size_t>(n)) : nullptr;
    if (!nul) return n;
    ++*cut;
    return static_cast<const char*>(nul) - bytes;
}

// The note on the cells export_until_nul cut, once the file is written.
inline void export_nul_note(int64_t cut)
{
    if (cut <= 0) return;
    out_notef("(note: %lld strL value%s cut at a NUL byte, which a text file cannot hold)", static_cast<long long>(cut),
              cut == 1 ? "" : "s");
}

// The decimal point is a period while the file is written, whatever the dp
// setting says; the setting comes back on every way out.
struct period_decimal_point {
    uint8_t saved = set_dp_comma;
    period_decimal_point() { set_dp_comma = 0; }
    ~period_decimal_point() { set_dp_comma = saved; }
    period_decimal_point(const period_decimal_point&) = delete;
    period_decimal_point& operator=(const period_decimal_point&) = delete;
};

// The output file: written under a temporary name and renamed over the
// target when closed healthy; a failed or abandoned export only loses the
// temporary file.
struct export_file {
    io_bfile* f = nullptr;
    export_file() = default;
    export_file(const export_file&) = delete;
    export_file& operator=(const export_file&) = delete;
    ~export_file() { abandon(); }
    // Opens path for writing (replace: an existing file may be replaced);
    // 0, or the code of the refusal after its message.
    int32_t open(const char* path, bool replace)
    {
        int32_t rc = 0;
        f = io_bf_open(path, FO_WRITE | (replace ? static_cast<uint32_t>(FO_REPLACE) : 0u), IO_BUFSIZE_DATA, 1, &rc);
        if (!f) return rc ? rc : 603;
        f->noisy = 0;  // write failures are reported here, as disk space
        f->erase_on_failure = 1;
        return 0;
    }
    void abandon()
    {
        if (!f) return;
        f->noisy = 0;
        f->erase_on_failure = 1;
        f->failed = 1;
        io_bf_close(f);
        f = nullptr;
    }
    // 0, 1 on Break, or 699 after its message (the file is then abandoned).
    int32_t write(const char* bytes, int64_t n)
    {
        if (n <= 0) return 0;
        if (io_bf_write(f, bytes, n) == n) return 0;
        return fail();
    }
    int32_t fail()
    {
        const std::string path = f->path;
        // A Break while a write waited (a FIFO whose reader reads nothing)
        // is the Break, not a full disk.
        const bool broken = f->rc == 1;
        abandon();
        return broken ? 1 : file_error(699, path.c_str());
    }
    // Puts the finished file in place; 0, 1 on Break, or 699 after its
    // message.
    int32_t finish()
    {
        f->erase_on_failure = 1;
        const std::string path = f->path;
        const int32_t rc = io_bf_close(f);
        f = nullptr;
        if (rc == 1) return 1;
        return rc ? file_error(699, path.c_str()) : 0;
    }
};
