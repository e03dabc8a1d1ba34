/*
 * Helps commands lay out variables in columns, reading types, formats and value-label names
 * straight from the current dataset's global arrays. Variable numbers count from 1, so each lookup
 * subtracts 1 before it indexes or scales by the entry size. The header printer takes its cell
 * widths from dm_column_width, so values printed at that width line up beneath it.
 */
#include "data/obslist.h"

#include <cstdio>
#include <new>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/output.h"
#include "data/dataset.h"
#include "data/vlabels.h"

int32_t dm_obs_width(int64_t n)
{
    if (n < 1000) return 3;
    int32_t digits = 0;
    // Drops one decimal digit per pass: 12345 takes five passes and gives 5.
    for (; n > 0; n /= 10) ++digits;
    return digits;
}

int32_t dm_vlab_array(const int32_t* vars, int32_t n, bool want, std::unique_ptr<const vl_set*[]>* out)
{
    out->reset();
    if (n <= 0) return 0;
    if (static_cast<uint32_t>(n) > ds_maxvar) return err_rc(103);
    // The new array's pointers start unset, so the loop below must store every slot, null
    // included.
    out->reset(new (std::nothrow) const vl_set*[static_cast<size_t>(n)]);
    if (!*out) return err_rc(909);
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t v = static_cast<uint32_t>(vars[i]);
        const vl_set* set = nullptr;
        if (want && ds_is_numeric(ds_typ[v - 1])) set = vl_find(ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE);
        (*out)[static_cast<size_t>(i)] = set;
    }
    return 0;
}

int32_t dm_column_width(int32_t v)
{
    const int w = syn_fmt_width(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE);
    return w < 1 ? 9 : w;
}

int32_t dm_header_lines(const int32_t* vars, int32_t n, int32_t lead, const std::string* texts, int32_t nlines)
{
    const uint8_t saved = out_set_level(OUT_TEXT);
    for (int32_t l = 0; l < nlines; ++l) {
        // The line break comes first, so the last header line stays open until the call after the
        // loop.
        out_newline();
        out_spaces(lead);
        for (int32_t i = 0; i < n; ++i) {
            const char* fmt = ds_fmt + static_cast<size_t>(vars[i] - 1) * DS_FMT_SIZE;
            const bool left = fmt[0] == '%' && fmt[1] == '-';
            if (i > 0) out_spaces(2);
            char cell[200];
            snprintf(cell, sizeof cell, left ? "%-*s" : "%*s", dm_column_width(vars[i]),
                     texts[static_cast<size_t>(l) * static_cast<size_t>(n) + static_cast<size_t>(i)].c_str());
            out_text(cell);
        }
    }
    out_newline();
    out_level = saved;
    return break_flag;
}
