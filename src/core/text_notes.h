// Small texts that commands of several subsystems share: the note on
// missing values generated, the day-month-year text of a date, and the
// refill of the small read window through which a file is scanned.
#pragma once
#include <cstdint>

// "(1,234 missing values generated)" in text style; nothing for 0. The
// newline only when asked.
void out_missing_note(int64_t count, bool newline);

// "%2d Mon%5d" (day, three-letter month, year) into dst (at least 16
// bytes): 0. A month outside 1..12, a day outside 1..31 or a year outside
// -999..9999 writes " invld date" and gives 1.
int dt_fmt_dmy(char* dst, int month, int day, int year);

// The read window of io_refill_window.
constexpr int32_t IO_WINDOW_SIZE = 512;

// Makes at least needed bytes available from pos in buf (IO_WINDOW_SIZE
// bytes, len of them valid, read from fd), as far as the file allows. When
// fewer than needed remain, the bytes pos..len-1 move to the front, the
// rest of the window is read from fd and *moved is set: the caller then
// continues at the start of buf. *new_len is the window's valid length;
// the result the bytes available from where the caller continues.
int32_t io_refill_window(int fd, char* buf, int32_t pos, int32_t len, int32_t needed, int32_t* new_len, bool* moved);
