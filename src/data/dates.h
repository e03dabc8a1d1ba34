// Dates and times: the numbering of days, periods and clock values, the
// conversions between them, the leap-second table and the parsers that read
// dates and times from text.
//
// Every value is a double interpreted by its display format: days from
// 01jan1960 (%td), weeks (52 a year), months, quarters and half-years from
// the first period of 1960, the calendar year itself (%ty), and milliseconds
// from 01jan1960 00:00:00.000 without (%tc) and with (%tC) leap seconds. The
// calendar is the proleptic Gregorian one from 01jan0100 (day -679350) to
// 31dec9999 (day 2936549). Inside the routines an invalid integer result is
// DT_INVALID; the double-valued routines give . instead. None reports an
// error, except the leap-second loader, which says what is wrong with its
// file.
#pragma once
#include <cstdint>

constexpr int32_t DT_INVALID = -2147483647;  // 0x80000001
constexpr int32_t DT_DAY_MIN = -679350;      // 01jan0100
constexpr int32_t DT_DAY_MAX = 2936549;      // 31dec9999

// ---- Calendar dates -------------------------------------------------------------

int32_t dt_mdy_int(int32_t month, int32_t day, int32_t year);
double dt_mdy(double month, double day, double year);
bool dt_valid_mdy(int32_t month, int32_t day, int32_t year);
// 0, or 1 with all three DT_INVALID.
int dt_mdy_of(int32_t* month, int32_t* day, int32_t* year, double x);
// which: 1 month, 2 day of month, 3 year.
int32_t dt_date_part(int which, double x);
int32_t dt_dow(double x);
int32_t dt_dow_int(int32_t x);
double dt_doy(double x);
double dt_week(double x);
double dt_quarter(double x);
double dt_halfyear(double x);

// ---- Periods --------------------------------------------------------------------

double dt_wofd(double x);
int32_t dt_wofd_int(int32_t x);
double dt_mofd(double x);
double dt_qofd(double x);
double dt_hofd(double x);
double dt_dofw(double p);
double dt_dofm(double p);
double dt_dofq(double p);
double dt_dofh(double p);
// kind 'w', 'm', 'q', or another letter for half-years.
double dt_yperiod(char kind, double year, double n);

// ---- Clock values ---------------------------------------------------------------

double dt_dhms(double day, double h, double m, double s);
double dt_cdhms_leap(double day, double h, double m, double s);
struct dt_clock_parts {
    int32_t day, hour, minute, second, ms;
};
// kind 'c' or 'C'; 0, or 1 when x cannot be split.
int dt_clock_split(dt_clock_parts* parts, char kind, double x);
double dt_clock_hh(char kind, double x);
double dt_clock_mm(char kind, double x);
double dt_clock_ss(char kind, double x);
double dt_dofc(char kind, double x);
double dt_cofd(char kind, double x);
double dt_Cofc(double x);
double dt_cofC(double x);
double dt_hours(double x);
double dt_minutes(double x);
double dt_seconds(double x);
double dt_msofhours(double x);
double dt_msofminutes(double x);
double dt_msofseconds(double x);
// kind 'd', 'c' or 'C'.
double dt_pack(char kind, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
               int32_t ms);
bool dt_is_leap_day(double x);
// Builds the leap-second tables from leapseconds.maint along the ado-path
// (ds_upcalls.find_ado); 0, or 1 after its message when the file cannot be
// found or opened, in which case the next %tC operation tries again. The
// %tC routines call it on their first use; once built, the tables stay for
// the rest of the run.
int dt_leap_load();
// Forgets the tables, so that the next %tC operation reads the file again
// (for tests that change the file).
void dt_leap_forget();

// ---- Text parsers (. on any failure) ----------------------------------------------
//
// top_year: 0 for none; otherwise the latest year a two-digit year may
// stand for, 1000 to 9999 (any other value gives .).

// The older parser: mask of D, M and Y (a day).
double dt_date_parse(const char* text, const char* mask, int top_year);
// kind 'y', 'h', 'q', 'm' or 'w'.
double dt_period_parse(char kind, const char* text, const char* mask, int top_year);
// kind 'c' or 'C' (clock values) or 'd' (a day number); mask of D M Y h m s # ?.
double dt_clock_parse(const char* text, const char* mask, char kind, int top_year);
