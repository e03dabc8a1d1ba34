// What the dataset and the named objects occupy, for the memory report and
// the interface's status displays: pairs of bytes used and allocated.
#pragma once
#include <cstdint>

struct mem_pair {
    int64_t used = 0;
    int64_t allocated = 0;
};

// The dataset's four rows of the report.
struct mem_dataset_rows {
    mem_pair data;      // _N x record width; the segments the store holds
    mem_pair strls;     // the long-string store
    mem_pair names;     // names, formats, value-label names, types, offsets, sort list; value and variable labels
    mem_pair overhead;  // the segment table and the observation map
};

// The rows of the current dataset (all 0 without one).
mem_dataset_rows mem_dataset_usage();
// The named objects of one kind: each counts the smaller of its capacity
// and its size, plus 4 bytes as used and plus 200 (its header) as
// allocated.
mem_pair mem_objects_usage(int32_t kind);

// Used data + used strLs of the current dataset, and allocated data +
// allocated strLs (0 without one).
int64_t dm_mem_payload();
int64_t dm_mem_used();

// value with digit-group separators ("," or, with the decimal point shown
// as a comma, "."), right-justified in width (never cut; at most 80) into
// buffer (at least max(width, 27) + 1 bytes); returns buffer.
char* mem_fmt_num(char* buffer, int width, int64_t value);

// The store's figures that older releases' memory results report.
struct mem_store_figures {
    int64_t obs_max = 0;      // the most observations the dataset may hold now
    int64_t var_max = 0;      // its variable capacity (maxvar)
    int64_t width_alloc = 0;  // the allocated record width
    int64_t width = 0;        // the record width in use
};
mem_store_figures mem_store_figures_now();
