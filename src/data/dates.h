// Dates and times: parsing date and time texts by masks into day numbers
// (%td), clock values (%tc, %tC, milliseconds since 1960) and period
// numbers (%th %tq %tm %tw %ty).
//
// The parsers are not built yet: every text reads as missing, so date
// literals in expressions are reported invalid until they come.
#pragma once

// kind 'c' or 'C' (clock values) or 'd' (a day number); mask of D M Y h m s.
double dt_clock_parse(const char* text, const char* mask, char kind, int top_year);
// A %td day by a mask of D, M and Y.
double dt_date_parse(const char* text, const char* mask, int top_year);
// kind 'y', 'h', 'q', 'm' or 'w'.
double dt_period_parse(char kind, const char* text, const char* mask, int top_year);
