#include "matrix/mat/mat_cat.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/syntax/names.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace {

constexpr const char* k_cat_temp = "<matcat>";

struct cat_block {
    std::string name;
    bool transposed = false;
    char sep = ',';  // the separator before it
    mat_handle h;
    int32_t rows = 0, cols = 0;  // after transposition
};

// Where a row or column of the result takes its name from: the first block
// that covers it (so the first band names the columns).
struct cat_name_src {
    // Null until a block claims the row or column; i is then the element's position in that
    // stripe.
    const ms_stripe* s = nullptr;
    int32_t i = -1;
};

int32_t cat_parse(tok_cursor* cur, std::string& newname, std::vector<cat_block>& blocks)
{
    newname = tok_next(cur, tok_delims_std);
    if (newname.empty()) return syn_report_bad_name(newname.c_str());
    if (int32_t rc = syn_check_name(newname.c_str(), 1)) return rc;
    if (int32_t rc = syn_check_reserved(newname.c_str())) return rc;
    if (std::strcmp(tok_next(cur, tok_delims_std), "=") != 0) return err_rc(198);
    // Doubles as the parser's state: nonzero at the start or after a separator, when a block must
    // follow, and 0 right after a block.
    char sep = ',';
    for (;;) {
        const std::string t = tok_next(cur, tok_delims_std);
        if (t.empty()) break;
        if (t == "," || t == "\\") {
            // A separator needs a block before it, so a leading one or two in a row, as in "A,,B",
            // give 198.
            if (blocks.empty() || sep != 0) return err_rc(198);
            sep = t[0];
            continue;
        }
        cat_block bl;
        bl.name = t;
        // Names with nothing between them are joined as if by a comma: "A B" reads as "A, B".
        bl.sep = sep ? sep : ',';
        if (tok_peek(cur) == '\'') {
            tok_next(cur, tok_delims_std);
            bl.transposed = true;
        }
        blocks.push_back(bl);
        sep = 0;
    }
    // Catches an empty right-hand side and a trailing separator such as "A,".
    if (blocks.empty() || sep != 0) return err_rc(198);
    // Operands are looked up only after the whole text has parsed, so a syntax error is reported
    // before a missing matrix. Both stripes must exist, because cat_build takes names from them
    // without checking again.
    for (cat_block& bl : blocks) {
        if (syn_check_name(bl.name.c_str(), 0)) return err_matrix_not_found(bl.name.c_str());
        mat_lookup(bl.name.c_str(), &bl.h);
        if (!bl.h.object || !ms_find(bl.name.c_str(), mat_rowstripe_kind(9)) ||
            !ms_find(bl.name.c_str(), mat_colstripe_kind(9)))
            return err_matrix_not_found(bl.name.c_str());
        bl.rows = bl.transposed ? bl.h.cols : bl.h.rows;
        bl.cols = bl.transposed ? bl.h.rows : bl.h.cols;
    }
    return 0;
}

// W is the width so far and F how much of it the current band fills. R_all counts the rows
// including that band, R_done only the rows filled across. The band is open while F is less than
// W. r0 and c0 run parallel to the blocks.
struct cat_layout {
    int32_t W = 0, R_done = 0, R_all = 0, F = 0;
    std::vector<int32_t> r0, c0;  // each block's place
};

// The places of the blocks, following the bands; 503 where a shape does not
// fit, and for a last band that does not reach across the whole width.
int32_t cat_plan(const std::vector<cat_block>& blocks, cat_layout& L)
{
    const cat_block& first = blocks[0];
    L.W = first.cols;
    L.R_done = L.R_all = first.rows;
    L.F = L.W;
    L.r0.push_back(0);
    L.c0.push_back(0);
    for (size_t k = 1; k < blocks.size(); ++k) {
        const cat_block& b = blocks[k];
        const int32_t r = b.rows, c = b.cols;
        // Everything so far forms a full rectangle, so a comma widens the whole of it and the
        // block must be as tall as all rows: after a 2x2 above a 1x2, a 3x1 block goes to row 0,
        // column 2.
        if (L.R_done == L.R_all && L.F == L.W) {
            if (b.sep == ',') {
                if (r != L.R_all) return err_rc(503);
                L.r0.push_back(0);
                L.c0.push_back(L.W);
                L.W += c;
                L.F = L.W;
            } else {
                // A new band may be narrower than W and is then left open: below a 2x3 block, a
                // 1x2 goes to row 2 with F = 2, and a 1x1 after a comma fills column 2 and closes
                // the band.
                if (c > L.W) return err_rc(503);
                L.r0.push_back(L.R_done);
                L.c0.push_back(0);
                L.R_all = L.R_done + r;
                L.F = c;
                if (c == L.W) L.R_done = L.R_all;
            }
        } else {
            // An open band takes only comma blocks of its own height that fit in the remaining
            // columns.
            if (b.sep != ',' || r != L.R_all - L.R_done || c > L.W - L.F) return err_rc(503);
            L.r0.push_back(L.R_done);
            L.c0.push_back(L.F);
            L.F += c;
            if (L.F == L.W) L.R_done = L.R_all;
        }
        if (L.W > set_matsize || L.R_all > set_matsize) return err_rc(908);
    }
    // Repeated for a single block, for which the loop never runs.
    if (L.W > set_matsize || L.R_all > set_matsize) return err_rc(908);
    if (L.F < L.W || L.R_done < L.R_all) return err_rc(503);
    if (L.W == 0 || L.R_all == 0) return err_rc(198);
    return 0;
}

int32_t cat_names(const char* name, int col, const std::vector<cat_name_src>& src)
{
    ms_stripe* s = ms_reset(name, 9, col, static_cast<int32_t>(src.size()));
    if (!s) return 950;
    // Each name is copied on its own, since neighbouring rows or columns may come from different
    // stripes. A 1000 from the copy is passed on as 950.
    for (const cat_name_src& e : src)
        if (int32_t rc = ms_copy_elems(s, e.s, e.i, e.i + 1, 0)) return rc == 1000 ? 950 : rc;
    return 0;
}

int32_t cat_build(const std::string& newname, const std::vector<cat_block>& blocks, const cat_layout& L)
{
    const auto W = static_cast<size_t>(L.W);
    std::vector<double> data(static_cast<size_t>(L.R_all) * W);
    std::vector<cat_name_src> rown(static_cast<size_t>(L.R_all)), coln(W);
    for (size_t k = 0; k < blocks.size(); ++k) {
        const cat_block& b = blocks[k];
        const int32_t r0 = L.r0[k], c0 = L.c0[k];
        const ms_stripe* rs = ms_find(b.name.c_str(), mat_rowstripe_kind(9));
        const ms_stripe* cs = ms_find(b.name.c_str(), mat_colstripe_kind(9));
        // Transposing turns the block's columns into rows, so its column names become row names.
        if (b.transposed) std::swap(rs, cs);
        for (int32_t i = 0; i < b.rows; ++i)
            for (int32_t j = 0; j < b.cols; ++j)
                data[static_cast<size_t>(r0 + i) * W + static_cast<size_t>(c0 + j)] =
                    b.transposed ? mat_get(&b.h, j, i) : mat_get(&b.h, i, j);
        // Only unclaimed rows take a name, so with A, B the row names come from A.
        for (int32_t i = 0; i < b.rows; ++i)
            if (!rown[static_cast<size_t>(r0 + i)].s) rown[static_cast<size_t>(r0 + i)] = {rs, i};
        for (int32_t j = 0; j < b.cols; ++j)
            if (!coln[static_cast<size_t>(c0 + j)].s) coln[static_cast<size_t>(c0 + j)] = {cs, j};
    }
    // Clears anything still stored under the temporary name before the new result goes in.
    mat_drop(k_cat_temp);
    int32_t rc = 0;
    if (!mat_store_block(k_cat_temp, MAT_DENSE, data.data(), L.W, 0, L.R_all - 1, 0, L.W - 1))
        rc = 950;
    if (!rc) rc = cat_names(k_cat_temp, 0, rown);
    if (!rc) rc = cat_names(k_cat_temp, 1, coln);
    // A failure drops the temporary matrix and returns before the replacement, so a matrix already
    // stored under the new name stays as it was.
    if (rc) {
        mat_drop(k_cat_temp);
        return rc;
    }
    mat_replace_by(newname.c_str(), k_cat_temp);
    return 0;
}

}  // namespace

int32_t mat_cat(tok_cursor* cur)
{
    mat_cur_kind = 9;
    std::string newname;
    std::vector<cat_block> blocks;
    if (int32_t rc = cat_parse(cur, newname, blocks)) return rc;
    cat_layout L;
    if (int32_t rc = cat_plan(blocks, L)) return rc;
    return cat_build(newname, blocks, L);
}
