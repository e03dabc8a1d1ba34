#include "interp/dispatch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/events.h"
#include "core/memory.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/autoload.h"
#include "interp/class_path.h"
#include "interp/blocks.h"
#include "interp/clock.h"
#include "interp/dofile.h"
#include "interp/exec_ctx.h"
#include "interp/input.h"
#include "interp/macro.h"
#include "core/object_store.h"
#include "interp/plugin.h"
#include "interp/program.h"
#include "interp/expr_eval.h"
#include "interp/syntax.h"

char* cmd_line = nullptr;
int32_t cmd_line_max = 0;
char cmd_word[129];
tok_cursor cmd_cursor;
int32_t cmd_rc = 0;
int32_t cmd_capture_rc = 0;
uint8_t cmd_executing = 1;
uint8_t cmd_in_program = 0;
uint8_t cmd_in_execute = 0;
uint8_t cmd_exit_pending = 0;
uint8_t cmd_line_expanded = 0;
int32_t cmd_var_mark = 0;
int32_t cmd_counter = 1;
uint8_t cmd_last_pass = 1;
double cmd_last_seconds = 0;
char prog_scope_name[129];

namespace {

enum guard : uint8_t { G_NONE, G_LE1199, G_LE799, G_LT800, G_GE800, G_GE600, G_LE599, G_INTERNAL };

struct builtin {
    const char* name;
    uint8_t min;
    guard g;
    uint8_t in_skip;  // also recognised while a block is skipped
    cmd_handler fn;
};

// The built-in commands, one chain per first character; within a chain the
// first match wins, so the order decides between names sharing a prefix.
builtin table[] = {
    {"_ondot_block", 12, G_NONE, 0, nullptr},
    {"_ondot_unblock", 14, G_NONE, 0, nullptr},
    {"_anova10", 7, G_NONE, 0, nullptr},
    {"_anovaparse", 11, G_NONE, 0, nullptr},
    {"_anovatest", 10, G_NONE, 0, nullptr},
    {"_append", 7, G_NONE, 0, nullptr},
    {"_asis", 5, G_NONE, 0, nullptr},
    {"_bcalendar", 10, G_NONE, 0, nullptr},
    {"_byobs", 6, G_NONE, 1, nullptr},
    {"_clogit", 4, G_NONE, 0, nullptr},
    {"_clogit_lf", 10, G_NONE, 0, nullptr},
    {"_cls", 4, G_NONE, 1, nullptr},
    {"_cluster", 8, G_NONE, 0, nullptr},
    {"_clustermat", 11, G_NONE, 0, nullptr},
    {"_cnreg", 6, G_NONE, 0, nullptr},
    {"_datasignature", 8, G_NONE, 0, nullptr},
    {"_describe", 9, G_NONE, 0, nullptr},
    {"_dialog", 7, G_NONE, 0, nullptr},
    {"_dsasys", 7, G_INTERNAL, 0, nullptr},
    {"_datatest", 8, G_INTERNAL, 0, nullptr},
    {"_estimates", 4, G_GE800, 0, nullptr},
    {"_export_delimited", 17, G_NONE, 0, nullptr},
    {"_test", 5, G_NONE, 0, nullptr},
    {"_findhlpalias", 12, G_NONE, 0, nullptr},
    {"_gedi", 5, G_NONE, 0, nullptr},
    {"_GEEBT", 5, G_NONE, 0, nullptr},
    {"_GEEUC", 5, G_NONE, 0, nullptr},
    {"_GEERC", 5, G_NONE, 0, nullptr},
    {"_glqm_fl", 9, G_NONE, 0, nullptr},
    {"_glqm_ord", 9, G_NONE, 0, nullptr},
    {"_glqm_lnu", 9, G_NONE, 0, nullptr},
    {"_glqm_nom", 9, G_NONE, 0, nullptr},
    {"_huber", 3, G_NONE, 0, nullptr},
    {"_ktau", 5, G_NONE, 0, nullptr},
    {"_label", 6, G_NONE, 0, nullptr},
    {"_logit", 6, G_NONE, 0, nullptr},
    {"_manova", 7, G_NONE, 0, nullptr},
    {"_manova10", 9, G_NONE, 0, nullptr},
    {"_manovatest", 11, G_NONE, 0, nullptr},
    {"_manovatest10", 13, G_NONE, 0, nullptr},
    {"_merge", 4, G_NONE, 0, nullptr},
    {"_mlmatbysum", 11, G_NONE, 0, nullptr},
    {"_mlogit", 7, G_NONE, 0, nullptr},
    {"_natscale", 9, G_NONE, 0, nullptr},
    {"_ologit", 7, G_NONE, 0, nullptr},
    {"_oprobit", 8, G_NONE, 0, nullptr},
    {"_order", 6, G_NONE, 0, nullptr},
    {"_parse", 6, G_NONE, 0, nullptr},
    {"_predict", 8, G_NONE, 0, nullptr},
    {"_pctile", 7, G_NONE, 0, nullptr},
    {"_probit", 7, G_NONE, 0, nullptr},
    {"_recast", 7, G_NONE, 0, nullptr},
    {"_regress", 8, G_NONE, 0, nullptr},
    {"_renamefile", 11, G_NONE, 0, nullptr},
    {"_reg_to_anova", 13, G_NONE, 0, nullptr},
    {"_rename", 7, G_NONE, 0, nullptr},
    {"_return", 4, G_NONE, 0, nullptr},
    {"_ROBUST", 7, G_NONE, 0, nullptr},
    {"_rotate_mat", 11, G_NONE, 0, nullptr},
    {"_rmcoll", 7, G_NONE, 0, nullptr},
    {"_search", 7, G_NONE, 0, nullptr},
    {"_sedi", 5, G_NONE, 0, nullptr},
    {"_svy", 4, G_NONE, 0, nullptr},
    {"_tobit", 6, G_NONE, 0, nullptr},
    {"_tsnatscale", 9, G_NONE, 0, nullptr},
    {"_XTRENORM", 9, G_NONE, 0, nullptr},
    {"_XTLLCalc", 6, G_NONE, 0, nullptr},
    {"_GetAdap", 6, G_NONE, 0, nullptr},
    {"_GetRho", 5, G_NONE, 0, nullptr},
    {"_GetQuad", 4, G_NONE, 0, nullptr},
    {"_KDE", 4, G_NONE, 0, nullptr},
    {"_KDE2", 5, G_NONE, 0, nullptr},
    {"_LOWESS", 7, G_NONE, 0, nullptr},
    {"_kalman1", 8, G_NONE, 0, nullptr},
    {"_qreg", 5, G_NONE, 0, nullptr},
    {"_unzipfile", 9, G_NONE, 0, nullptr},
    {"_xtarm", 6, G_NONE, 0, nullptr},
    {"_xtmka", 6, G_NONE, 0, nullptr},
    {"_xtmkz", 6, G_NONE, 0, nullptr},
    {"_xtzw", 4, G_NONE, 0, nullptr},
    {"_xtzv", 4, G_NONE, 0, nullptr},
    {"_xtwhw", 5, G_NONE, 0, nullptr},
    {"_xta2", 4, G_NONE, 0, nullptr},
    {"_sfevdstd", 8, G_NONE, 0, nullptr},
    {"_varfstd", 7, G_NONE, 0, nullptr},
    {"_fevdstd", 7, G_NONE, 0, nullptr},
    {"_exact_msa", 2, G_NONE, 0, nullptr},
    {"_zipfile", 7, G_NONE, 0, nullptr},
    {"_makecns", 8, G_NONE, 0, nullptr},
    {"_ms_extract_varlist", 19, G_NONE, 0, nullptr},
    {"_ms_check_varlist", 17, G_NONE, 0, nullptr},
    {"_ms_at_parse", 12, G_NONE, 0, nullptr},
    {"_ms_dydx_parse", 14, G_NONE, 0, nullptr},
    {"_ms_balance", 11, G_NONE, 0, nullptr},
    {"_msparse", 8, G_NONE, 0, nullptr},
    {"_msdebug", 8, G_NONE, 0, nullptr},
    {"_ms_parse_parts", 15, G_NONE, 0, nullptr},
    {"_ms_means", 9, G_NONE, 0, nullptr},
    {"_ms_chainrule", 13, G_NONE, 0, nullptr},
    {"_ms_dzb_dx", 10, G_NONE, 0, nullptr},
    {"_ms_eq_info", 11, G_NONE, 0, nullptr},
    {"_ms_element_info", 16, G_NONE, 0, nullptr},
    {"_ms_display", 11, G_NONE, 0, nullptr},
    {"_ms_eq_display", 14, G_NONE, 0, nullptr},
    {"_ms_omit_info", 13, G_NONE, 0, nullptr},
    {"_ms_empty_info", 14, G_NONE, 0, nullptr},
    {"_ms_op_info", 11, G_NONE, 0, nullptr},
    {"_ms_omit_unset", 14, G_NONE, 0, nullptr},
    {"_ms_build_info", 14, G_NONE, 0, nullptr},
    {"_fv_check_depvar", 16, G_NONE, 0, nullptr},
    {"_fv_term_info", 13, G_NONE, 0, nullptr},
    {"_fvparse", 8, G_NONE, 0, nullptr},
    {"_lvset", 6, G_NONE, 0, nullptr},
    {"_lvlist", 6, G_NONE, 0, nullptr},
    {"_lvparse", 8, G_NONE, 0, nullptr},
    {"_fvsum", 5, G_NONE, 0, nullptr},
    {"_fvisclear", 10, G_NONE, 0, nullptr},
    {"_check_eclass", 13, G_NONE, 0, nullptr},
    {"_ms_dlg_list_test", 17, G_NONE, 0, nullptr},
    {"_ms_strip_contrast", 18, G_NONE, 0, nullptr},
    {"_at_strip_contrast", 18, G_NONE, 0, nullptr},
    {"_pred_strip_contrast", 20, G_NONE, 0, nullptr},
    {"_strip_contrast", 15, G_NONE, 0, nullptr},
    {"_view", 5, G_NONE, 0, nullptr},
    {"_unab", 5, G_NONE, 0, nullptr},
    {"_ms_findomitted", 14, G_NONE, 0, nullptr},
    {"_ms_setvalues", 12, G_NONE, 0, nullptr},
    {"_s57", 4, G_NONE, 0, nullptr},
    {"_spctest", 8, G_NONE, 0, nullptr},
    {"_post_fvinfo", 12, G_NONE, 0, nullptr},
    {"about", 5, G_NONE, 0, nullptr},
    {"about_dlg", 9, G_NONE, 0, nullptr},
    {"ado", 3, G_NONE, 0, nullptr},
    {"anovadef", 8, G_NONE, 0, nullptr},
    {"args", 4, G_NONE, 0, nullptr},
    {"assert", 2, G_NONE, 0, nullptr},
    {"by", 2, G_NONE, 0, nullptr},
    {"bysort", 3, G_NONE, 0, nullptr},
    {"break", 5, G_NONE, 1, nullptr},
    {"browse", 2, G_NONE, 0, nullptr},
    {"beep", 2, G_NONE, 0, nullptr},
    {"cat", 3, G_NONE, 0, nullptr},
    {"capture", 3, G_NONE, 1, nullptr},
    {"chdir", 5, G_NONE, 0, nullptr},
    {"cd", 2, G_NONE, 0, nullptr},
    {"char", 4, G_NONE, 0, nullptr},
    {"checksum", 8, G_NONE, 0, nullptr},
    {"chelp", 2, G_NONE, 0, nullptr},
    {"class", 5, G_NONE, 1, nullptr},
    {"c_local", 7, G_NONE, 0, nullptr},
    {"cls", 3, G_NONE, 0, nullptr},
    {"compress", 8, G_NONE, 0, nullptr},
    {"confirm", 4, G_NONE, 0, nullptr},
    {"constraint", 4, G_NONE, 0, nullptr},
    {"continue", 8, G_NONE, 0, nullptr},
    {"copy", 4, G_NONE, 0, nullptr},
    {"cp", 2, G_GE600, 0, nullptr},
    {"count", 3, G_NONE, 0, nullptr},
    {"cox", 3, G_NONE, 0, nullptr},
    {"correlate", 3, G_NONE, 0, nullptr},
    {"cmdlog", 6, G_NONE, 0, nullptr},
    {"creturn", 4, G_NONE, 0, nullptr},
    {"clist", 2, G_NONE, 0, nullptr},
    {"debug", 5, G_NONE, 0, nullptr},
    {"decode", 3, G_NONE, 0, nullptr},
    {"dir", 3, G_NONE, 0, nullptr},
    {"display", 2, G_NONE, 0, nullptr},
    {"discard", 7, G_NONE, 0, nullptr},
    {"do_dlg", 6, G_NONE, 0, nullptr},
    {"do", 2, G_NONE, 0, nullptr},
    {"drop", 4, G_NONE, 0, nullptr},
    {"doedit", 3, G_NONE, 0, nullptr},
    {"datatimer", 8, G_NONE, 0, nullptr},
    {"di_g", 4, G_NONE, 0, nullptr},
    {"edit", 2, G_NONE, 0, nullptr},
    {"else", 4, G_NONE, 1, nullptr},
    {"encode", 2, G_NONE, 0, nullptr},
    {"erase", 5, G_NONE, 0, nullptr},
    {"error", 3, G_NONE, 0, nullptr},
    {"ereturn", 4, G_GE800, 0, nullptr},
    {"expr_query", 10, G_GE800, 0, nullptr},
    {"exit", 1, G_NONE, 0, nullptr},
    {"expand", 6, G_NONE, 0, nullptr},
    {"estimates", 3, G_LT800, 0, nullptr},
    {"forvalues", 4, G_NONE, 1, nullptr},
    {"foreach", 7, G_NONE, 1, nullptr},
    {"factor_cmd8", 11, G_NONE, 0, nullptr},
    {"fdadescribe", 6, G_NONE, 0, nullptr},
    {"fdasave", 6, G_NONE, 0, nullptr},
    {"fdause", 6, G_NONE, 0, nullptr},
    {"fft", 3, G_NONE, 0, nullptr},
    {"format", 4, G_NONE, 0, nullptr},
    {"file", 4, G_NONE, 0, nullptr},
    {"filefilter", 5, G_NONE, 0, nullptr},
    {"flist", 2, G_NONE, 0, nullptr},
    {"fvexpand", 8, G_NONE, 0, nullptr},
    {"fvrevar", 7, G_NONE, 0, nullptr},
    {"generate", 1, G_NONE, 0, nullptr},
    {"gettoken", 8, G_NONE, 0, nullptr},
    {"global", 2, G_NONE, 0, nullptr},
    {"gdi", 3, G_NONE, 0, nullptr},
    {"gph", 3, G_LE799, 0, nullptr},
    {"graph", 2, G_LE799, 0, nullptr},
    {"graph7", 6, G_NONE, 0, nullptr},
    {"gr7", 3, G_NONE, 0, nullptr},
    {"gprefs", 6, G_NONE, 0, nullptr},
    {"haver", 5, G_NONE, 0, nullptr},
    {"hexdump", 7, G_NONE, 0, nullptr},
    {"include", 7, G_NONE, 0, nullptr},
    {"if", 2, G_NONE, 1, nullptr},
    {"infile", 3, G_NONE, 0, nullptr},
    {"infix", 5, G_NONE, 0, nullptr},
    {"input", 3, G_NONE, 0, nullptr},
    {"insheet", 4, G_NONE, 0, nullptr},
    {"inspect", 3, G_NONE, 0, nullptr},
    {"javacall", 8, G_NONE, 0, nullptr},
    {"jniinit", 7, G_NONE, 0, nullptr},
    {"keep", 4, G_NONE, 0, nullptr},
    {"local", 3, G_NONE, 0, nullptr},
    {"list", 1, G_NONE, 0, nullptr},
    {"ls", 2, G_NONE, 0, nullptr},
    {"labeldefine_dlg", 15, G_NONE, 0, nullptr},
    {"lookup", 2, G_NONE, 0, nullptr},
    {"log", 3, G_NONE, 0, nullptr},
    {"log_dlg", 7, G_NONE, 0, nullptr},
    {"macro", 2, G_NONE, 0, nullptr},
    {"man", 3, G_NONE, 0, nullptr},
    {"mark", 4, G_NONE, 0, nullptr},
    {"markout", 7, G_NONE, 0, nullptr},
    {"marksample", 10, G_NONE, 0, nullptr},
    {"markin", 6, G_NONE, 0, nullptr},
    {"m", 1, G_NONE, 1, nullptr},
    {"mat_put_rr", 10, G_NONE, 0, nullptr},
    {"matrix", 3, G_NONE, 0, nullptr},
    {"memory", 6, G_NONE, 0, nullptr},
    {"mkdir", 5, G_NONE, 0, nullptr},
    {"mleval", 6, G_NONE, 0, nullptr},
    {"mlsum", 5, G_NONE, 0, nullptr},
    {"mlvecsum", 8, G_NONE, 0, nullptr},
    {"mlmatsum", 8, G_NONE, 0, nullptr},
    {"mlmatbysum", 8, G_NONE, 0, nullptr},
    {"more", 3, G_NONE, 0, nullptr},
    {"move", 3, G_NONE, 0, nullptr},
    {"margin", 6, G_NONE, 0, nullptr},
    {"noisily", 1, G_NONE, 1, nullptr},
    {"net", 3, G_NONE, 0, nullptr},
    {"news", 4, G_NONE, 0, nullptr},
    {"nobreak", 7, G_NONE, 1, nullptr},
    {"numlist", 7, G_GE600, 0, nullptr},
    {"notes_dlg", 9, G_NONE, 0, nullptr},
    {"novarabbrev", 11, G_NONE, 1, nullptr},
    {"odbc", 4, G_NONE, 0, nullptr},
    {"oldgprefs", 9, G_NONE, 0, nullptr},
    {"oneway", 2, G_NONE, 0, nullptr},
    {"outfile", 2, G_NONE, 0, nullptr},
    {"outsheet", 4, G_NONE, 0, nullptr},
    {"parse", 3, G_NONE, 0, nullptr},
    {"plot", 2, G_NONE, 0, nullptr},
    {"plugin", 4, G_NONE, 0, nullptr},
    {"postfile", 8, G_NONE, 0, nullptr},
    {"post", 4, G_NONE, 0, nullptr},
    {"postclose", 9, G_NONE, 0, nullptr},
    {"postutil", 8, G_NONE, 0, nullptr},
    {"preserve", 8, G_NONE, 0, nullptr},
    {"printgr", 7, G_NONE, 0, nullptr},
    {"program", 2, G_NONE, 0, nullptr},
    {"projmanager", 7, G_NONE, 0, nullptr},
    {"push", 4, G_NONE, 0, nullptr},
    {"pwd", 3, G_NONE, 0, nullptr},
    {"predict", 3, G_LE599, 0, nullptr},
    {"playsnd", 7, G_NONE, 0, nullptr},
    {"quietly", 3, G_NONE, 1, nullptr},
    {"query", 1, G_NONE, 0, nullptr},
    {"replace", 7, G_NONE, 0, nullptr},
    {"restore", 7, G_NONE, 0, nullptr},
    {"rename", 3, G_LE1199, 0, nullptr},
    {"return", 3, G_NONE, 0, nullptr},
    {"rotate_cmd8", 11, G_NONE, 0, nullptr},
    {"rm", 2, G_NONE, 0, nullptr},
    {"rmdir", 5, G_NONE, 0, nullptr},
    {"run", 2, G_NONE, 0, nullptr},
    {"save", 2, G_NONE, 0, nullptr},
    {"save_dlg", 8, G_NONE, 0, nullptr},
    {"scalar", 3, G_NONE, 0, nullptr},
    {"search_dlg", 10, G_NONE, 0, nullptr},
    {"set", 2, G_NONE, 0, nullptr},
    {"score_cmd8", 10, G_NONE, 0, nullptr},
    {"shell", 2, G_NONE, 0, nullptr},
    {"sort", 2, G_NONE, 0, nullptr},
    {"sleep", 5, G_NONE, 0, nullptr},
    {"snapshot", 8, G_NONE, 0, nullptr},
    {"sreturn", 4, G_NONE, 0, nullptr},
    {"summarize", 2, G_NONE, 0, nullptr},
    {"syntax", 6, G_NONE, 0, nullptr},
    {"sysdir", 6, G_NONE, 0, nullptr},
    {"subwin", 6, G_NONE, 0, nullptr},
    {"serset", 6, G_NONE, 0, nullptr},
    {"stypop", 6, G_NONE, 0, nullptr},
    {"t", 1, G_NONE, 1, nullptr},
    {"trelm", 5, G_NONE, 1, nullptr},
    {"trelm_clear", 11, G_NONE, 0, nullptr},
    {"trelm_describe", 14, G_NONE, 0, nullptr},
    {"trelm_drop", 10, G_NONE, 0, nullptr},
    {"trelm_mlib", 10, G_NONE, 0, nullptr},
    {"trelm_memory", 12, G_NONE, 0, nullptr},
    {"trelm_mosave", 12, G_NONE, 0, nullptr},
    {"trelm_rename", 12, G_NONE, 0, nullptr},
    {"trelm_which", 11, G_NONE, 0, nullptr},
    {"tabdisp", 4, G_NONE, 0, nullptr},
    {"tabulate", 2, G_NONE, 0, nullptr},
    {"tempvar", 7, G_NONE, 0, nullptr},
    {"tempname", 8, G_NONE, 0, nullptr},
    {"tempfile", 7, G_NONE, 0, nullptr},
    {"timer", 5, G_NONE, 0, nullptr},
    {"tokenize", 5, G_NONE, 0, nullptr},
    {"touch", 5, G_NONE, 0, nullptr},
    {"tsrevar", 7, G_NONE, 0, nullptr},
    {"type", 2, G_NONE, 0, nullptr},
    {"translate", 5, G_NONE, 0, nullptr},
    {"translator", 10, G_NONE, 0, nullptr},
    {"transmap", 8, G_NONE, 0, nullptr},
    {"update", 6, G_NONE, 0, nullptr},
    {"use", 1, G_NONE, 0, nullptr},
    {"use_dlg", 7, G_NONE, 0, nullptr},
    {"unabcmd", 7, G_NONE, 0, nullptr},
    {"unopvarlist", 7, G_NONE, 0, nullptr},
    {"varmanage", 4, G_NONE, 0, nullptr},
    {"version", 4, G_NONE, 1, nullptr},
    {"varabbrev", 9, G_NONE, 1, nullptr},
    {"view", 4, G_NONE, 0, nullptr},
    {"while", 2, G_NONE, 1, nullptr},
    {"which", 4, G_NONE, 0, nullptr},
    {"winexec", 7, G_NONE, 0, nullptr},
    {"window", 3, G_NONE, 0, nullptr},
    {"wmenu", 5, G_NONE, 0, nullptr},
    {"xmlsave", 6, G_NONE, 0, nullptr},
    {"xmluse", 6, G_NONE, 0, nullptr},
    {"xshell", 3, G_NONE, 0, nullptr},
};
constexpr int NTABLE = sizeof table / sizeof table[0];

// Start and end of each first character's chain in the table.
struct chain {
    int first = -1;
    int end = -1;
};
chain chains[256];
bool chains_ready = false;

void build_chains()
{
    for (int i = 0; i < NTABLE; ++i) {
        unsigned char c = static_cast<unsigned char>(table[i].name[0]);
        if (chains[c].first < 0) chains[c].first = i;
        chains[c].end = i + 1;
    }
    chains_ready = true;
}

bool guard_holds(guard g)
{
    switch (g) {
    case G_NONE: return true;
    case G_LE1199: return set_version <= 1199;
    case G_LE799: return set_version <= 799;
    case G_LT800: return set_version < 800;
    case G_GE800: return set_version >= 800;
    case G_GE600: return set_version >= 600;
    case G_LE599: return set_version <= 599;
    case G_INTERNAL: return set_internal_cmds != 0;
    }
    return false;
}

// The entry that the word selects, or null. In skip mode only the words
// that keep blocks balanced are recognised.
const builtin* lookup(const char* word, bool skip_mode)
{
    if (!chains_ready) build_chains();
    const chain& ch = chains[static_cast<unsigned char>(word[0])];
    for (int i = ch.first; i >= 0 && i < ch.end; ++i) {
        const builtin& b = table[i];
        if (skip_mode && !b.in_skip) continue;
        int min = b.min;
        // quietly needs three letters in normal mode; in skip mode it needs
        // one under version 8 and later.
        if (skip_mode && strcmp(b.name, "quietly") == 0) min = set_version < 800 ? 3 : 1;
        if (!tok_abbrev_match(word, b.name, min)) continue;
        if (!guard_holds(b.g)) continue;
        return &b;
    }
    return nullptr;
}

void set_command_word(const char* tok)
{
    size_t n = strlen(tok);
    if (n > 128) n = 128;
    memcpy(cmd_word, tok, n);
    cmd_word[n] = 0;
}

// Looks at the leading words without moving the cursor: a loop header is
// not expanded here because the loop expands it each time it is evaluated.
bool is_loop_header()
{
    tok_state saved;
    tok_state_save(&cmd_cursor, &saved);
    bool loop = false;
    for (;;) {
        const char* w = tok_next(&cmd_cursor, tok_delims_std);
        if (tok_abbrev_match(w, "capture", 3) || tok_abbrev_match(w, "noisily", 1) ||
            tok_abbrev_match(w, "quietly", 1))
            continue;
        loop = tok_abbrev_match(w, "forvalues", 4) || tok_abbrev_match(w, "foreach", 7) ||
               tok_abbrev_match(w, "while", 2);
        break;
    }
    tok_state_restore(&cmd_cursor, &saved);
    return loop;
}

// The one place a handler's context is made.
int32_t run_builtin(const builtin& b)
{
    cmd_ctx ctx{cmd_cursor,
                cmd_dispatch_block,
                by_state,
                by_state.mode ? by_group_first : 0,
                by_state.mode ? by_group_last : 0,
                b.name,
                cmd_word,
                cmd_var_mark,
                cmd_executing != 0,
                cmd_in_program != 0,
                prog_run_class};
    return b.fn(ctx);
}

int32_t run_program_path()
{
    void* prog = prog_find(cmd_word, prog_scope_name, 3);
    if (prog && obj_kind_of(prog) == OBJ_PLUGIN) return plugin_run_named(prog);
    if (prog) return exec_run(&cmd_cursor, EXEC_PROGRAM, 0);
    int32_t rc = cmd_autoload(cmd_word, "ado", 1);
    if (rc) return rc;
    return exec_run(&cmd_cursor, EXEC_PROGRAM, 0);
}

}  // namespace

void cmd_builtin_set(const char* name, cmd_handler fn)
{
    for (auto& b : table)
        if (strcmp(b.name, name) == 0) b.fn = fn;
}

const char* cmd_builtin_name(const char* word)
{
    if (!*word) return nullptr;
    const builtin* b = lookup(word, false);
    return b ? b->name : nullptr;
}

bool cmd_builtin_built(const char* word)
{
    if (!*word) return false;
    const builtin* b = lookup(word, false);
    return b && b->fn;
}

int cmd_builtin_count() { return NTABLE; }

uint32_t cmd_line_hash(const char* text)
{
    uint32_t h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) h = h * 31 + *p;
    return h % 1997333137u;
}

int cmd_line_alloc()
{
    cmd_line = static_cast<char*>(mem_track_alloc(conslen, "console"));
    if (!cmd_line) return 1;
    cmd_line_max = conslen;
    cmd_line[0] = 0;
    tok_init(&cmd_cursor, cmd_line);
    return 0;
}

void cmd_line_set(const char* text)
{
    size_t n = strlen(text);
    if (n >= static_cast<size_t>(cmd_line_max)) n = static_cast<size_t>(cmd_line_max) - 1;
    memmove(cmd_line, text, n);
    cmd_line[n] = 0;
    tok_init(&cmd_cursor, cmd_line);
}

void cmd_line_from(tok_cursor* cur, const char* at)
{
    if (at >= cmd_line && at < cmd_line + cmd_line_max) memset(cmd_line, ' ', static_cast<size_t>(at - cmd_line));
    tok_init(cur, at);
}

void cmd_reset_state()
{
    cmd_var_mark = static_cast<int32_t>(ds_K);
    syn_block_reset(&cmd_dispatch_block);
    out_level = OUT_RESULT;
}

int32_t cmd_dispatch()
{
    cmd_reset_state();
    if (++cmd_counter > 2147483646) cmd_counter = 1;
    util_poll_events();

    if (cmd_word[0] == 0 || cmd_word[0] == '*') return 0;

    if (!cmd_executing) {
        if (cmd_word[0] == '{') return cmd_brace_block();
        const builtin* b = lookup(cmd_word, true);
        if (!b || !b->fn) return 0;
        return run_builtin(*b);
    }

    if (cmd_word[0] == '.') {
        if (cmd_word[1]) return cls_dot_command();
        // A lone period in front of a command is the prompt typed along.
        const char* tok = tok_next(&cmd_cursor, tok_delims_std);
        if (!*tok) return 0;
        set_command_word(tok);
        if (cmd_word[0] == '.' && cmd_word[1]) return cls_dot_command();
    }
    if (cmd_word[0] == '!' && cmd_word[1] == 0) {
        // "!" is shell written short: the rest of the line is its command.
        const builtin* shell = lookup("shell", false);
        return shell && shell->fn ? run_builtin(*shell) : run_program_path();
    }
    if (cmd_word[0] == '{' && cmd_word[1] == 0) return cmd_brace_block();

    const builtin* b = lookup(cmd_word, false);
    if (b && b->fn) {
        int32_t rc = run_builtin(*b);
        if (strcmp(b->name, "capture") == 0 || strcmp(b->name, "push") == 0) return 0;
        return rc;
    }
    return run_program_path();
}

int cmd_execute()
{
    // A command run inside this one (a program's line) has its own count
    // of removed blanks; this line's comes back when it returns.
    struct trailing_scope {
        int32_t outer = cmd_trailing_blanks();
        ~trailing_scope() { cmd_trailing_blanks_set(outer); }
    } trailing;
    cmd_trailing_blanks_take(cmd_line);
    uint8_t saved_in_execute = cmd_in_execute;
    cmd_in_execute = 1;
    break_parked = 0;
    break_flag = 0;
    cmd_exit_pending = 0;
    cmd_last_pass = 1;

    cmd_clock start;
    bool timed = set_rmsg != 0;
    if (timed) cmd_clock_read(&start, 0);

    int32_t exp_rc = 0;
    if (cmd_in_program) {
        if (cmd_executing) {
            bool echo = set_trace && set_traceexpand;
            uint32_t before = echo ? cmd_line_hash(cmd_line) : 0;
            exp_rc = mac_expand_line();
            if (echo && exp_rc == 0 && cmd_line_hash(cmd_line) != before) cmd_trace_line(1);
        }
    } else if (is_loop_header()) {
        cmd_line_expanded = 0;
    } else {
        exp_rc = mac_expand_line();
        cmd_line_expanded = 1;
    }

    if (exp_rc == 0) {
        tok_init(&cmd_cursor, cmd_line);
        set_command_word(tok_next(&cmd_cursor, tok_delims_std));
        cmd_rc = cmd_dispatch();
        if (ds_K > static_cast<uint32_t>(cmd_var_mark)) ds_trunc_vars(ds_current, static_cast<uint32_t>(cmd_var_mark), 0);
        // The observation range of the last parse (which may reach past _N for
        // commands that load data) ends with its command.
        if (by_state.mode == 0) by_group_first = by_group_last = 0;
        if (cmd_exit_pending) {
            cmd_exit_pending = 0;
            cmd_in_execute = saved_in_execute;
            return 0;
        }
    } else {
        cmd_rc = exp_rc;
    }

    int secs = 0, hundredths = 0;
    cmd_clock end;
    if (timed) {
        cmd_clock_read(&end, 1);
        cmd_clock_hundredths(&start, &end, &secs, &hundredths);
    }

    out_level = OUT_INFORM;
    if (cmd_in_program) {
        cmd_in_execute = saved_in_execute;
        return 1;
    }
    if (cmd_rc == 0) {
        if (!timed) {
            cmd_in_execute = saved_in_execute;
            return 1;
        }
        out_text("r;");
    } else {
        if (cmd_rc == 1) {
            out_level = OUT_ERROR;
            out_sync_class();
            if (out_current) out_stream_reset_lines_shown(out_current);
            out_ovtx("{hline 2}Break{hline 2}\n");
            out_level = OUT_INFORM;
        }
        out_sync_class();
        out_ovtxf("{search r(%d), local:r(%d);}", cmd_rc, cmd_rc);
        if (!timed) {
            out_ovtx("\n");
            cmd_in_execute = saved_in_execute;
            return 1;
        }
    }
    out_textf(" t=%d.%02d %d:%02d:%02d\n", secs, hundredths, end.hour, end.minute, end.second);
    cmd_last_seconds = (secs * 100 + hundredths) / 100.0;
    cmd_in_execute = saved_in_execute;
    return 1;
}
