/*
 * Turns a weight kind into its word, settles a weight kind the user left open, and reads a list of
 * object names or _all from a cursor. One small table gives both the weight word and the word of
 * the printed note, so the two agree. The list reader works on saved tokenizer states and tells
 * its outcome through the return code, with negative values for _all and for an empty list.
 */
#include "interp/syntax/weights.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/names.h"
#include "interp/syntax/syntax.h"

uint8_t util_probe_flag = 0;

namespace {
// The letter of a kind's word and the word of its note.
struct kind_words {
    char letter;
    const char* note;
};

kind_words words_of(int kind)
{
    switch (kind) {
    case SYN_WT_A: return {'a', "analytic"};
    case SYN_WT_F: return {'f', "frequency"};
    case SYN_WT_I: return {'i', "importance"};
    default: return {'p', "sampling"};
    }
}
}  // namespace

char* syn_weight_name(char* out, int kind)
{
    out[0] = words_of(kind).letter;
    strcpy(out + 1, "weight");
    return out;
}

void syn_weight_assumed(syn_block* b, int kind)
{
    // A kind already settled stays as it is and brings no note.
    if (b->wt_kind != SYN_WT_NONE) return;
    b->wt_kind = b->wt_given = static_cast<uint8_t>(kind);
    // The kind is set before these tests, so the silent cases get it too and lose just the note.
    if (by_state.mode == 2 || !b->has_wexp || b->wt_old) return;
    if (exec_in_program_body() && !util_probe_flag) return;
    out_level_scope level(OUT_TEXT);
    out_textf("(%s weights assumed)\n", words_of(kind).note);
}

int32_t syn_parse_objnames(tok_cursor* c, int32_t kind, int allow_empty, int keep_position, const char* what)
{
    tok_cursor& cur = *c;
    tok_state before, after;
    tok_state_save(&cur, &before);
    after = before;
    bool all = false, any = false, stopped_at_word = false;
    for (;;) {
        const std::string t = tok_next(&cur, tok_delims_std);
        if (t.empty()) break;
        if (syn_is_keyword(t.c_str())) {
            stopped_at_word = true;
            break;
        }
        if (t == "_all") {
            all = true;
        } else {
            if (int32_t rc = syn_check_name(t.c_str(), 1)) return rc;
            if (!obj_find(t.c_str(), kind, nullptr)) {
                out_set_level(OUT_ERROR);
                out_ovtx_reset();
                out_text(what);
                out_text(" ");
                out_ovtx("{bf}");
                out_text(t.c_str());
                out_ovtx("{sf} ");
                out_text("not found\n");
                return 111;
            }
        }
        any = true;
        // after moves on past accepted names alone, so with keep_position a stopping word is left
        // for the next reader.
        tok_state_save(&cur, &after);
    }
    tok_state_restore(&cur, keep_position ? &after : &before);
    if (stopped_at_word && !keep_position) return err_rc(198);
    // _all outweighs names beside it: "a _all" gives -1, though a must still exist.
    if (all) return -1;
    if (any) return 0;
    if (allow_empty) return -2;
    return err_required("name or _all");
}
