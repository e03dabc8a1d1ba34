// The bytes as the Data Editor's clipboard block: checked, and when the
// check passes pasted into a grid over the small dataset, onto new columns
// and over the existing ones; then the grid is copied back, and that block
// must pass the check.
#include <cstdlib>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "dataeditor/de_clipboard.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_paste.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    deb_view view;
    if (deb_check(data, size, &view) != 0) return 0;
    fuzz_small_dataset();
    deGrid g;
    if (deg_init(&g, true) != 0) return 0;
    const de_paste_ask ask;
    g.cur = {static_cast<int32_t>(ds_K) + 1, 1};
    deg_paste_block(&g, data, size, ask);
    g.cur = {1, 3};
    deg_paste_block(&g, data, size, ask);

    g.sel = {DE_SEL_ROWS, 1, 1, deg_ncols(&g), static_cast<int64_t>(ds_N)};
    std::string text;
    std::vector<unsigned char> block;
    if (deg_copy_selection(&g, {}, &text, &block) && deb_check(block.data(), block.size(), &view) != 0) abort();
    return 0;
}
