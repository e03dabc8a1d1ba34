/*
 * Turns the ordered list of command words into the table that commands are looked up in, and finds
 * the row a typed word selects. Constructing a table gives each word an entry without a handler;
 * exec_table_add then fills entries one layer at a time, and exec_table_check_whole, called after
 * the last layer, reports a word left without a row. exec_table_find answers from a small memo
 * shared by all tables and falls back on search, which walks the chain of the word's first byte.
 * The memo relies on the generation number: code that changes a row must also take a new number
 * from table_generations, or a stale answer may be returned.
 */
#include "interp/exec/cmd_table.h"

#include <cstring>
#include <set>

#include "core/settings.h"
#include "core/tokenizer.h"

namespace {

struct command_word {
    const char* name;
    uint8_t min = 0;  // 0: a layer's row gives the abbreviation, flags and handler
    // Counts only together with a nonzero min: exec_table_add replaces the whole row, these flags
    // included, and search passes over a row whose min is 0.
    uint8_t flags = 0;
};

// The command words, one chain per first character; within a chain the
// first match wins, so the order decides between names sharing a prefix
// (only "_xtz" abbreviates two of them, and selects "_xtzw"). A word with an
// abbreviation here is not run by any layer yet: it is recognised (which,
// unabcmd and by name it) and takes the program path. When a layer comes to
// run it, its abbreviation and flags move to that layer's row.
constexpr command_word command_words[] = {
    {"_ondot_block"},
    {"_ondot_unblock"},
    {"_anova10"},
    {"_anovaparse"},
    {"_anovatest"},
    {"_append"},
    {"_asis"},
    {"_bcalendar"},
    {"_byobs"},
    {"_clogit"},
    {"_clogit_lf"},
    {"_cls"},
    {"_cluster"},
    {"_clustermat"},
    {"_cnreg"},
    {"_datasignature"},
    {"_describe"},
    {"_dialog"},
    {"_dsasys"},
    {"_datatest"},
    {"_estimates"},
    {"_export_delimited"},
    {"_import_delimited"},
    {"_test"},
    {"_findhlpalias"},
    {"_gedi"},
    {"_GEEBT"},
    {"_GEEUC"},
    {"_GEERC"},
    {"_glqm_fl"},
    {"_glqm_ord"},
    {"_glqm_lnu"},
    {"_glqm_nom"},
    {"_huber"},
    {"_ktau"},
    {"_label"},
    {"_logit"},
    {"_manova"},
    {"_manova10"},
    {"_manovatest"},
    {"_manovatest10"},
    {"_merge"},
    {"_mlmatbysum"},
    {"_mlogit"},
    {"_natscale"},
    {"_ologit"},
    {"_oprobit"},
    {"_order"},
    {"_parse"},
    {"_predict"},
    {"_pctile"},
    {"_probit"},
    {"_recast"},
    {"_regress"},
    {"_renamefile"},
    {"_reg_to_anova"},
    {"_rename"},
    {"_return"},
    {"_ROBUST"},
    {"_rotate_mat"},
    {"_rmcoll"},
    {"_search"},
    {"_sedi"},
    {"_svy"},
    {"_tobit"},
    {"_tsnatscale"},
    {"_XTRENORM"},
    {"_XTLLCalc"},
    {"_GetAdap"},
    {"_GetRho"},
    {"_GetQuad"},
    {"_KDE"},
    {"_KDE2"},
    {"_LOWESS"},
    {"_kalman1"},
    {"_qreg"},
    {"_unzipfile"},
    {"_xtarm"},
    {"_xtmka"},
    {"_xtmkz"},
    {"_xtzw"},
    {"_xtzv"},
    {"_xtwhw"},
    {"_xta2"},
    {"_sfevdstd"},
    {"_varfstd"},
    {"_fevdstd"},
    {"_exact_msa"},
    {"_zipfile"},
    {"_makecns"},
    {"_ms_extract_varlist"},
    {"_ms_check_varlist"},
    {"_ms_at_parse"},
    {"_ms_dydx_parse"},
    {"_ms_balance"},
    {"_msparse"},
    {"_msdebug"},
    {"_ms_parse_parts"},
    {"_ms_means"},
    {"_ms_chainrule"},
    {"_ms_dzb_dx"},
    {"_ms_eq_info"},
    {"_ms_element_info"},
    {"_ms_display"},
    {"_ms_eq_display"},
    {"_ms_omit_info"},
    {"_ms_empty_info"},
    {"_ms_op_info"},
    {"_ms_omit_unset"},
    {"_ms_build_info"},
    {"_fv_check_depvar"},
    {"_fv_term_info"},
    {"_fvparse"},
    {"_lvset"},
    {"_lvlist"},
    {"_lvparse"},
    {"_fvsum"},
    {"_fvisclear"},
    {"_check_eclass"},
    {"_ms_dlg_list_test"},
    {"_ms_strip_contrast"},
    {"_at_strip_contrast"},
    {"_pred_strip_contrast"},
    {"_strip_contrast"},
    {"_view"},
    {"_unab"},
    {"_ms_findomitted"},
    {"_ms_setvalues"},
    {"_s57"},
    {"_spctest"},
    {"_post_fvinfo"},
    {"about"},
    {"about_dlg"},
    {"ado"},
    {"anovadef"},
    {"args"},
    {"assert"},
    {"by"},
    {"bysort"},
    {"break"},
    {"browse"},
    {"beep"},
    {"cat"},
    {"capture"},
    {"chdir"},
    {"cd"},
    {"char"},
    {"checksum"},
    {"chelp"},
    {"class"},
    {"c_local"},
    {"cls"},
    {"compress"},
    {"confirm"},
    {"constraint"},
    {"continue"},
    {"copy"},
    {"cp"},
    {"count"},
    {"cox"},
    {"correlate"},
    {"cmdlog"},
    {"creturn"},
    {"clist"},
    {"debug"},
    {"decode"},
    {"dir"},
    {"display"},
    {"discard"},
    {"do_dlg"},
    {"do"},
    {"drop"},
    {"doedit"},
    {"datatimer"},
    {"di_g"},
    {"edit"},
    {"else"},
    {"encode"},
    {"erase"},
    {"error"},
    {"ereturn"},
    {"expr_query"},
    {"exit"},
    {"expand"},
    {"estimates"},
    {"forvalues"},
    {"foreach"},
    {"factor_cmd8"},
    {"fdadescribe"},
    {"fdasave"},
    {"fdause"},
    {"fft"},
    {"format"},
    {"file"},
    {"filefilter"},
    {"flist"},
    {"fvexpand"},
    {"fvrevar"},
    {"generate"},
    {"gettoken"},
    {"global"},
    {"gdi"},
    {"gph"},
    {"graph"},
    {"graph7"},
    {"gr7"},
    {"gprefs"},
    {"haver"},
    {"hexdump"},
    {"include"},
    {"if"},
    {"infile"},
    {"infix"},
    {"input"},
    {"insheet"},
    {"inspect"},
    {"javacall"},
    {"jniinit"},
    {"keep"},
    {"local"},
    {"list"},
    {"ls"},
    {"labeldefine_dlg"},
    {"lookup"},
    {"log"},
    {"log_dlg"},
    {"macro"},
    {"man"},
    {"mark"},
    {"markout"},
    {"marksample"},
    {"markin"},
    {"m"},
    {"mat_put_rr"},
    {"matrix"},
    {"memory"},
    {"mkdir"},
    {"mleval"},
    {"mlsum"},
    {"mlvecsum"},
    {"mlmatsum"},
    {"mlmatbysum"},
    {"more"},
    {"move"},
    {"margin"},
    {"noisily"},
    {"net"},
    {"news"},
    {"nobreak"},
    {"numlist"},
    {"notes_dlg"},
    {"novarabbrev"},
    {"odbc"},
    {"oldgprefs"},
    {"oneway"},
    {"outfile"},
    {"outsheet"},
    {"parse"},
    {"plot"},
    {"plugin"},
    {"postfile"},
    {"post"},
    {"postclose"},
    {"postutil"},
    {"preserve"},
    {"printgr"},
    {"program"},
    {"projmanager"},
    {"push"},
    {"pwd"},
    {"predict"},
    {"playsnd"},
    {"quietly"},
    {"query"},
    {"replace"},
    {"restore"},
    {"rename"},
    {"return"},
    {"rotate_cmd8"},
    {"rm"},
    {"rmdir"},
    {"run"},
    {"save"},
    {"save_dlg"},
    {"scalar"},
    {"search_dlg"},
    {"set"},
    {"score_cmd8"},
    {"shell"},
    {"sort"},
    {"sleep"},
    {"snapshot"},
    {"sreturn"},
    {"summarize"},
    {"syntax"},
    {"sysdir"},
    {"subwin"},
    {"serset"},
    {"stypop"},
    {"t"},
    {"trelm"},
    {"trelm_clear"},
    {"trelm_describe"},
    {"trelm_drop"},
    {"trelm_mlib"},
    {"trelm_memory"},
    {"trelm_mosave"},
    {"trelm_rename"},
    {"trelm_which"},
    {"tabdisp"},
    {"tabulate"},
    {"tempvar"},
    {"tempname"},
    {"tempfile"},
    {"timer"},
    {"tokenize"},
    {"touch"},
    {"tostring"},
    {"tsrevar"},
    {"type"},
    {"translate"},
    {"translator"},
    {"transmap"},
    {"update"},
    {"use"},
    {"use_dlg"},
    {"unabcmd"},
    {"unopvarlist"},
    {"varmanage"},
    {"version"},
    {"varabbrev"},
    {"view"},
    {"while"},
    {"which"},
    {"winexec"},
    {"window"},
    {"wmenu"},
    {"xmlsave"},
    {"xmluse"},
    {"xshell"},
};

// Each condition can only refuse, so flags combine as "and": CMD_FROM_V6 with CMD_BEFORE_V8 admits
// settings 600 to 799. CMD_SKIP and CMD_LINE_OK are not conditions and have no effect here.
bool flags_allow(uint8_t flags)
{
    if ((flags & CMD_BEFORE_V6) && set_version > 599) return false;
    if ((flags & CMD_FROM_V6) && set_version < 600) return false;
    if ((flags & CMD_BEFORE_V8) && set_version >= 800) return false;
    if ((flags & CMD_FROM_V8) && set_version < 800) return false;
    if ((flags & CMD_BEFORE_V12) && set_version > 1199) return false;
    if ((flags & CMD_INTERNAL) && !set_internal_cmds) return false;
    return true;
}

// Gives a failed check its return code and its message in one statement. A caller that wants only
// the code may pass a null why.
int refuse(std::string* why, std::string text)
{
    if (why) *why = std::move(text);
    return 1;
}

// Numbers every state of every table, so that no two states share one.
uint32_t table_generations = 0;

}  // namespace

// Built during static initialisation. The constructor reads only command_words and
// table_generations, which are constant-initialised and so are ready before it runs.
exec_table cmd_builtins;

exec_table::exec_table()
{
    generation = ++table_generations;
    // -1 marks a first byte that no word starts with. An empty word selects byte 0, whose chain
    // stays at -1, so its lookup ends at once with null.
    for (int c = 0; c < 256; ++c) chain_first[c] = chain_end[c] = -1;
    entries.reserve(std::size(command_words));
    for (const command_word& w : command_words) {
        // The cast keeps a byte above 127 from becoming a negative index where char is signed.
        auto c = static_cast<unsigned char>(w.name[0]);
        const auto i = static_cast<int32_t>(entries.size());
        // A chain is the index range from the first word with this byte up to one past the last.
        // If "javacall" stands at i and "jniinit" at i + 1, chain 'j' is i to i + 2. Words sharing
        // a first byte should stay together in the list, since a range also takes in whatever
        // stands between them.
        if (chain_first[c] < 0) chain_first[c] = i;
        chain_end[c] = i + 1;
        // The handler starts out null even for a word that has its own abbreviation, so search can
        // return a row whose fn is null; the caller has to test it before calling.
        entries.push_back({{w.name, w.min, w.flags, nullptr}, nullptr});
    }
}

// Works in two passes: the first checks every row and notes its entry, the second writes. Nothing
// is written until all rows have passed, which is how a refusal leaves the table untouched. The
// table keeps the owner and name pointers, not copies, so both strings must outlive it.
int exec_table_add(exec_table& t, const char* owner, std::span<const cmd_row> rows, std::string* why)
{
    std::vector<exec_table::entry*> slots;
    slots.reserve(rows.size());
    for (const cmd_row& r : rows) {
        const std::string where = std::string(" (a row of ") + owner + ")";
        if (!r.name || !*r.name) return refuse(why, "a command row without a name" + where);
        const std::string name = r.name;
        if (!r.fn) return refuse(why, "command " + name + " has no handler" + where);
        // For "list" the accepted range is 1 to 4. A 0 has to be refused because in the table it
        // means that the word still waits for its row.
        if (r.min < 1 || r.min > name.size())
            return refuse(why, "command " + name + " has minimum abbreviation " + std::to_string(r.min) + where);
        exec_table::entry* slot = nullptr;
        for (auto& e : t.entries)
            if (name == e.row.name) {
                slot = &e;
                break;
            }
        if (!slot) return refuse(why, name + " is not a command word" + where);
        // An owner shows that an earlier call filled this entry; a nonzero min without an owner,
        // tested next, shows that the word list itself supplied the abbreviation.
        if (slot->owner)
            return refuse(why, "command " + name + " is given a row by both " + slot->owner + " and " + owner);
        if (slot->row.min)
            return refuse(why, "command " + name + " is given a row by " + owner +
                                   " and keeps its own in the command words; drop its abbreviation there");
        // A name repeated within this same call is not caught by the owner test, since owners are
        // written only in the second pass.
        for (const exec_table::entry* s : slots)
            if (s == slot) return refuse(why, "command " + name + " is given two rows by " + owner);
        slots.push_back(slot);
    }
    // slots[i] belongs to rows[i], because the first pass adds exactly one slot for each row it
    // accepts.
    for (size_t i = 0; i < rows.size(); ++i) {
        slots[i]->row = rows[i];
        slots[i]->owner = owner;
    }
    // Makes every answer remembered for this table's earlier state fail the generation comparison
    // in exec_table_find, including answers of "no such command".
    t.generation = ++table_generations;
    return 0;
}

int exec_table_check_whole(const exec_table& t, std::string* why)
{
    std::set<std::string> seen;
    for (const auto& e : t.entries) {
        // Tested before the missing row, because exec_table_add fills just the first entry of a
        // name: a second one would otherwise be reported as lacking a row, hiding the real cause.
        if (!seen.insert(e.row.name).second) return refuse(why, std::string(e.row.name) + " is listed twice in the command words");
        if (!e.row.min) return refuse(why, std::string("command ") + e.row.name + " is given no row by any layer");
    }
    return 0;
}

namespace {

const cmd_row* search(const exec_table& t, const char* word, bool skip_mode)
{
    const auto c = static_cast<unsigned char>(word[0]);
    for (int32_t i = t.chain_first[c]; i >= 0 && i < t.chain_end[c]; ++i) {
        const cmd_row& r = t.entries[static_cast<size_t>(i)].row;
        if (!r.min) continue;
        if (skip_mode && !(r.flags & CMD_SKIP)) continue;
        int min = r.min;
        // quietly needs three letters in normal mode; in skip mode it needs
        // one under version 8 and later.
        if (skip_mode && strcmp(r.name, "quietly") == 0) min = set_version < 800 ? 3 : 1;
        if (!tok_abbrev_match(word, r.name, min)) continue;
        // A refused row does not end the search: a later word in the chain that the same text
        // abbreviates can still be selected.
        if (!flags_allow(r.flags)) continue;
        return &r;
    }
    return nullptr;
}

// The words found last, with what decided their rows: a loop's lines name
// the same few commands over and over. A word is kept as three 8-byte
// pieces, zero after its end, and compared piece by piece.
struct found_word {
    // Room for 24 bytes; a shorter word leaves zeros behind it, so words of different length never
    // compare equal.
    uint64_t word[3] = {};
    // Table and generation are both needed: a copied table carries the same generation at another
    // address, and a new table built at an old address has another generation.
    const exec_table* table = nullptr;
    uint32_t generation = 0;
    // The version and the internal switch are part of the key because flags_allow reads both, and
    // search reads the version for quietly. A word found under 700 is searched again under 800.
    int16_t version = 0;
    uint8_t internal = 0;
    bool skip_mode = false;
    // Null is a remembered answer too: the word selected nothing. The pointer leads into the
    // table's entries, so that vector must not be reallocated without a new generation.
    const cmd_row* row = nullptr;
};
constexpr size_t FOUND_WORDS = 8;
found_word found_words[FOUND_WORDS];
// Counts the answers stored; its remainder by FOUND_WORDS picks the slot, so the ninth replaces
// the first, however often that one was used.
size_t found_next = 0;

}  // namespace

const cmd_row* exec_table_find(const exec_table& t, const char* word, bool skip_mode)
{
    uint64_t w[3] = {0, 0, 0};
    size_t n = 0;
    while (n < sizeof w && word[n]) ++n;
    // word[n] is nonzero here only if the loop stopped at n = 24 with text left over. A word of
    // exactly 24 bytes fills the three pieces and is still remembered; a longer one is searched
    // for each time.
    if (word[n]) return search(t, word, skip_mode);  // 24 bytes or more
    // Copies just the n bytes of the word and leaves the zeros after them: "list" takes four bytes
    // of the first piece, and the other twenty stay zero.
    memcpy(w, word, n);
    for (const found_word& f : found_words)
        if (f.word[0] == w[0] && f.word[1] == w[1] && f.word[2] == w[2] && f.table == &t &&
            f.generation == t.generation && f.version == set_version && f.internal == set_internal_cmds &&
            f.skip_mode == skip_mode)
            return f.row;
    const cmd_row* row = search(t, word, skip_mode);
    found_word& f = found_words[found_next++ % FOUND_WORDS];
    memcpy(f.word, w, sizeof w);
    f.table = &t;
    f.generation = t.generation;
    f.version = set_version;
    f.internal = set_internal_cmds;
    f.skip_mode = skip_mode;
    f.row = row;
    return row;
}
