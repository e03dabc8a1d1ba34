#include "core/text_notes.h"

#include <cstdio>
#include <cstring>

#include "core/fmt.h"
#include "core/io_full.h"
#include "core/output.h"

void out_missing_note(int64_t count, bool newline)
{
    if (count == 0) return;
    out_level_scope level(OUT_TEXT);
    char num[48];
    out_text("(");
    out_text(str_rjust_commas(num, 0, static_cast<long>(count)));
    out_text(count == 1 ? " missing value generated)" : " missing values generated)");
    if (newline) out_text("\n");
}

int dt_fmt_dmy(char* dst, int month, int day, int year)
{
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < -999 || year > 9999) {
        std::strcpy(dst, " invld date");
        return 1;
    }
    std::snprintf(dst, 16, "%2d %s%5d", day, months[month - 1], year);
    return 0;
}

int32_t io_refill_window(int fd, char* buf, int32_t pos, int32_t len, int32_t needed, int32_t* new_len, bool* moved)
{
    *moved = false;
    *new_len = len;
    int32_t avail = len - pos;
    if (avail >= needed) return avail;
    std::memmove(buf, buf + pos, static_cast<size_t>(avail));
    const int32_t got = io_read_full(fd, buf + avail, IO_WINDOW_SIZE - avail);
    *moved = true;
    if (got > 0) avail += got;
    *new_len = avail;
    return avail;
}
