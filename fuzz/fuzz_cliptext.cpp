// The bytes as clipboard text: read as a table with the delimiter guessed,
// with quotes bound and stripped, merged and with blanks as separators;
// every cell walked and classified; then pasted into a Data Editor grid
// over the small dataset, as data and with the first row as names.
#include <string>

#include "data/dataset.h"
#include "dataeditor/de_cliptext.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_paste.h"
#include "harness.h"

namespace {

void walk(const std::string& text, TC_Delimiter d, uint8_t quotes, uint8_t names)
{
    TC_Parser* p = tc_new();
    tc_set_text(p, text);
    tc_set_delimiter(p, d);
    tc_set_bind_quotes(p, quotes);
    tc_set_strip_quotes(p, quotes);
    tc_set_row_limit(p, 200);
    if (tc_analyse(p) == TC_OK && tc_set_use_names(p, names ? tc_first_row_is_names(p) : 0) == TC_OK) {
        std::string cell;
        double value = 0;
        int32_t len = 0;
        const int64_t n = tc_row_count(p) * tc_column_count(p);
        for (int64_t i = 0; i < n && i < 100000; ++i) {
            tc_next_cell(p, &cell);
            tc_classify_cell(p, &cell, &value, &len);
        }
        for (int64_t i = 0; i < tc_column_count(p); ++i) {
            tc_column_name(p, i);
            tc_column_is_text(p, i);
            tc_column_width(p, i);
        }
    }
    tc_free(p);
}

bool read_text(void* ctx, std::string* out, bool* lossy)
{
    *out = *static_cast<const std::string*>(ctx);
    *lossy = false;
    return true;
}

int32_t answer_names(void*) { return DE_ASK_NAMES; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    const std::string text(reinterpret_cast<const char*>(data), size);
    walk(text, TC_Delimiter{}, 0, 1);
    walk(text, TC_Delimiter{',', 0, 0, 0}, 1, 0);
    walk(text, TC_Delimiter{0, 1, 1, 0}, 1, 1);
    if (size > 20000) return 0;  // pasting makes a variable per column
    fuzz_small_dataset();
    for (int pass = 0; pass < 2; ++pass) {
        deGrid g;
        if (deg_init(&g, true) != 0) return 0;
        g.cur = {pass ? 2 : static_cast<int32_t>(ds_K) + 1, pass ? 4 : 1};
        tc_source src;
        src.ctx = const_cast<std::string*>(&text);
        src.read = read_text;
        de_paste_ask ask;
        if (pass) ask.names_or_data = answer_names;
        deg_paste_text(&g, src, nullptr, ask);
    }
    return 0;
}
