// The memory report of the dataset store and the hand controls of its
// layout behind the internal command _dsasys (a diagnosis tool: plain-text
// output, numbers posted to r()). Each control checks its number and
// refuses, with a message and 198, a layout the data would not fit.
#pragma once
#include <cstdint>

#include "data/dataset.h"

// The parts of the report.
enum : int { DS_SYS_ALL = 0, DS_SYS_TUNE, DS_SYS_TABLE, DS_SYS_DATA, DS_SYS_DOWNSIZE };

// Prints a part of the report (the tune and data parts post their numbers
// as r() scalars); the break code of the output.
int32_t ds_sys_report(dsadf* ds, int part);
// Prints the summary of the memory history; with post, posts its counters
// as r() scalars; with detail, lists every recorded event, oldest first.
// Returns the break code of the output.
int32_t ds_hist_report(dsadf* ds, int detail, int post);

// Releases the dataset (its data go) and starts it again, with segments of
// size bytes when given; when that fails, with the old size (and a note).
int32_t ds_sys_restart(dsadf* ds, bool given, int64_t size);
// n segments, or records n bytes apart; the data are kept.
int32_t ds_sys_set_S(dsadf* ds, int64_t n);
int32_t ds_sys_set_width(dsadf* ds, int64_t n);
// The variable limit (also maxvar when the dataset is current): 198 unless
// it lies in the range the store's tuning check accepts and no fewer
// variables than exist.
int32_t ds_sys_set_Kmax(dsadf* ds, int64_t n);
// The observation limit: 4 while the dataset holds anything, 198 out of
// range.
int32_t ds_sys_set_Nmax(dsadf* ds, int64_t n);
// Prints and posts (r(S_max)) how many segments memory would give.
int32_t ds_sys_probe(dsadf* ds);
// Prints the command's syntax; 198.
int32_t ds_sys_syntax();
