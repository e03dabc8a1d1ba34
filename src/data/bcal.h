// Business calendars: business days numbered consecutively from a centre
// date, skipping weekends, holidays and other omitted days. A calendar
// NAME is defined by the file NAME.ovbcal along the ado-path, loaded on
// first use and kept as a named object for the rest of the run.
#pragma once
#include <cstdint>

struct bcal_rec;

// Stands for "no such date" inside the conversions.
constexpr int32_t BCAL_NONE = 2936550;

// The calendar a name or a %tb format names, loaded quietly from its file
// when needed; null when there is none.
const bcal_rec* bcal_find(const char* name_or_format);
// The name of a calendar or %tb format into dst (at least 41 bytes), or
// null when the name is invalid.
char* bcal_name_of(char* dst, const char* text);
// Business date of a calendar day, or BCAL_NONE.
int32_t bcal_bofd(const bcal_rec* cal, int32_t day);
// Calendar day of a business date x, or . .
double bcal_dofb(const bcal_rec* cal, double x);
// bofd() and dofb() of the expression language: . unless the calendar is
// found and the day or business date x (truncated) converts.
double bcal_bofd_name(const char* name, double x);
double bcal_dofb_name(const char* name, double x);
