// Reading the text a driver gives for a number, a date or a time.
//
// The load fetches numeric, date and time columns as text: the text is what
// the value is, where a driver's own conversion to a binary target would cut
// a wide integer, drop a fraction or turn a text it cannot convert into NULL
// without a word. These readers say what the text holds and what could not
// be kept.
#pragma once
#include <cstddef>
#include <cstdint>

// What a text is as a number.
enum odbc_num_text { ODBC_NT_NUMBER, ODBC_NT_OUT_OF_RANGE, ODBC_NT_TEXT };

// Reads text of len bytes as a number into *x, wholly or not at all (no
// blanks, no leading "+", "nan" is a word): ODBC_NT_TEXT for anything else,
// ODBC_NT_OUT_OF_RANGE for infinities and numbers beyond the largest a
// dataset holds. *rounded is set for a whole number written with more digits
// than the double nearest to it holds.
odbc_num_text odbc_read_number(const char* text, size_t len, double* x, bool* rounded);

// The parts of a date or time as a driver writes them as text.
struct odbc_dt_parts {
    bool has_date = false, has_time = false;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    uint32_t ns = 0;     // the fraction of the second, to the nanosecond
    bool finer = false;  // nonzero digits beyond the nanosecond
};

// Reads "YYYY-MM-DD", "HH:MM[:SS[.f...]]" or a date and a time (after a
// blank or "T", with a closing "Z" allowed) of len bytes into *p, wholly or
// not at all. The fields are not checked against a calendar or a clock.
bool odbc_read_datetime(const char* text, size_t len, odbc_dt_parts* p);
