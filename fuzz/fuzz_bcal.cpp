// The bytes as a business-calendar file: loaded with its echo and debug
// listing, then converted through. Every business date of a calendar that
// loads must come back to itself through its calendar day; a calendar that
// disagrees with itself aborts the run as a crash would.
#include <cstdlib>
#include <string>

#include "data/bcal.h"
#include "harness.h"

namespace {

// At most this many business dates are checked, spread over the range.
constexpr int64_t CHECKS = 4000;

void check_round_trips(const bcal_rec* cal)
{
    if (!cal || !cal->valid) return;
    const int64_t first = static_cast<int64_t>(cal->min_raw) - cal->offset;
    const int64_t last = static_cast<int64_t>(cal->max_raw) - cal->offset;
    const int64_t step = (last - first) / CHECKS + 1;
    int64_t previous = INT64_MIN;
    for (int64_t b = first; b <= last; b += step) {
        const int32_t day = bcal_dofb_int(cal, static_cast<int32_t>(b));
        if (day == BCAL_NONE || day < cal->min_cdate || day > cal->max_cdate || day <= previous) abort();
        if (bcal_bofd(cal, day) != b) abort();
        previous = day;
    }
    if (bcal_dofb_int(cal, static_cast<int32_t>(first)) != cal->min_cdate) abort();
    if (bcal_dofb_int(cal, static_cast<int32_t>(last)) != cal->max_cdate) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    fuzz_write_file("fz.ovbcal", data, size);
    if (fuzz_run("_bcalendar load fz 1") == 0) check_round_trips(bcal_find("fz"));
    fuzz_run("display bofd(\"fz\", td(04jan2010)) \" \" %td dofb(0, \"fz\") \" \" %tbfz 1");
    return 0;
}
