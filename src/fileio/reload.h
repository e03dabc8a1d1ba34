// Reloading a dataset file that the engine wrote for its own bookkeeping
// (the copies kept by preserve and snapshot), without ever leaving the
// user with no data.
//
// The file is read into a second dataset while the one in memory, with its
// value labels, variable labels, characteristics and business calendars,
// stays untouched beside it; only when the file was read whole do the new
// data move into the dataset object in use (whose address does not change)
// and the old ones go. A failed read leaves everything as it was.
#pragma once
#include <cstdint>

// Replaces the dataset in memory with the dataset file at path (the name
// as it is opened), trying up to tries times. Prints only what the loader
// prints (callers raise the threshold). S_FN and S_FNDATE are the caller's
// business: a successful load has dropped them, a failed one may have. 0,
// or the loader's code of the last try with the data in memory as they
// were.
int32_t fio_reload(const char* path, int tries);


// The same swap around any reader: fill runs with a fresh empty dataset
// current (value labels, variable labels, characteristics and business
// calendars of the data in memory set aside) and builds the new data in
// it. When it returns 0 the new data replace those in memory (and the
// layers above hear that every old variable is gone); so they do after a
// failure other than a Break when keep_read is set and fill left
// observations (a reader that stopped part way keeps what it read);
// otherwise everything is as it was before the call. fill's code;
// *replaced (when given) tells whether the new data took the place of the
// old. With keep_value_labels the value-label sets are not set aside: they
// stay in memory whatever the load does, as a clear that spares them
// leaves them.
int32_t fio_replace_dataset(int32_t (*fill)(void* arg), void* arg, bool keep_read = false, bool* replaced = nullptr,
                            bool keep_value_labels = false);
