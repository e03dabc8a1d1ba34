// The memory report of the dataset store and the internal command _dsasys,
// which shows and changes the memory layout of the current dataset by hand
// (a diagnosis tool: plain-text output, numbers posted to r()).
#pragma once
#include <cstdint>

#include "data/dataset.h"

struct tok_cursor;

// Prints the summary of the memory history; with post, posts its counters
// as r() scalars; with detail, lists every recorded event, oldest first.
// Returns the break code of the output.
int32_t ds_hist_report(dsadf* ds, int detail, int post);

int32_t cmd__dsasys(tok_cursor& cur);
