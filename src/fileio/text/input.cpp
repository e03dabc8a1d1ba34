#include "fileio/text/input.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/hooks.h"
#include "core/output.h"
#include "core/prompt_number.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "fileio/text/text_value.h"

namespace {

// The raw text of the token just read (for a strL, not bound by the
// token buffer): without its opening quote, and without the closing one
// when it was quoted.
std::string input_raw_token(const tok_cursor& c)
{
    const char* from = c.start;
    const char* to = c.pos;
    if (!from || from >= to) return {};
    while (from < to && *from == ' ') ++from;
    if (from < to && *from == '`' && from + 1 < to && from[1] == '"') {
        from += 2;
        if (to - from >= 2 && to[-1] == '\'' && to[-2] == '"') to -= 2;
    } else if (from < to && *from == '"') {
        ++from;
        if (to > from && to[-1] == '"') --to;
    }
    return std::string(from, static_cast<size_t>(to - from));
}

}  // namespace

int32_t io_input_obs(const int32_t* vars, int32_t n, int64_t obs, const vl_set** sets, bool automatic)
{
    const uint32_t before = ds_N;
    auto drop_added = [before] {
        if (ds_N > before) ds_trunc_obs(ds_current, before);
    };
    for (;;) {
        // Each line read for the observation is prompted with its number,
        // the empty and comment lines the reader passes over too.
        const prompt_number_scope numbers(obs, 0, true);
        if (engine_hooks.exec_next_line(1, 0)) {
            const uint8_t saved = out_set_level(OUT_TEXT);
            out_newline();
            out_level = saved;
            drop_added();
            util_poll_tick();
            if (break_flag) return break_flag;
            return err_rc(612);
        }
        const char* line = engine_hooks.cmd_line_get();
        tok_cursor c;
        tok_init(&c, line);
        if (strcmp(tok_next(&c, tok_delims_value), "end") == 0) {
            drop_added();
            return -1;
        }
        // The observation is added only for a line of values, so that the
        // line after the last observation the limit allows is still read.
        if (ds_N < obs)
            if (int32_t rc = ds_add_obs(ds_current, obs - ds_N, 1)) return rc;
        tok_init(&c, line);
        bool invalid = false;
        std::string field;
        const uint32_t o32 = static_cast<uint32_t>(obs);
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t v = static_cast<uint32_t>(vars[i]);
            const uint16_t type = ds_typ[v - 1];
            const char* t = tok_next(&c, tok_delims_value);
            if (ds_is_str(type)) {
                ds_set_str(ds_current, v, o32, t[0] == '"' ? t + 1 : t);
            } else if (!ds_is_numeric(type)) {
                const std::string raw = t[0] ? input_raw_token(c) : std::string();
                const int32_t status = ds_set_strl_bytes(ds_current, v, o32, STRL_TEXT, static_cast<int64_t>(raw.size()) + 1,
                                                         raw.c_str());
                if (status) {
                    drop_added();
                    return err_dsa_rc(status);
                }
            } else {
                double x;
                // Labels are looked up by the set's name: with automatic a
                // text may add to a set that another variable shares.
                io_value_target target;
                target.lblname = automatic || (sets && sets[i]) ? ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE : "";
                target.automatic = automatic;
                field.assign(t);
                if (io_text_to_value(field.data(), &x, &target, 0) != 0)
                    invalid = true;
                else
                    ds_set_num(ds_current, v, o32, x);
            }
        }
        if (!invalid) return 0;
    }
}
