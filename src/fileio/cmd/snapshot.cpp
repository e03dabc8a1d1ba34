// snapshot: numbered copies written with the dataset writer, their headers
// in the named-object store.
#include "fileio/cmd/snapshot.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/hooks.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/temp_names.h"
#include "core/tokenizer.h"
#include "core/utf8.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/hooks.h"
#include "fileio/cmd/preserve.h"
#include "fileio/dta/dta.h"
#include "fileio/dta/dta_save.h"
#include "fileio/reload.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/numlist.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// The object kind keeps these headers apart from those of preserve, which are also named by a
// plain number but have kind 16.
constexpr int32_t OBJ_SNAPSHOT = 58;
constexpr int32_t LISTED_MAX = 10000;  // the numbers list and erase _all look at
// Payload: changed (int32), date (18 bytes), created (18), label (324),
// then the name and its NUL.
constexpr size_t SNAP_DATE_AT = 4, SNAP_CREATED_AT = 22, SNAP_LABEL_AT = 40, SNAP_NAME_AT = 364;
constexpr size_t SNAP_DATE_FIELD = 18, SNAP_LABEL_FIELD = 324;

// The number the next save takes. It rises when a save has fully succeeded, so a failed save's
// number is used again. Erasing the highest snapshot lowers it, and 1 is what read_number takes to
// mean that none exist.
int32_t next_number = 1;

// Numbers past LISTED_MAX stay reachable: list and erase look as far as
// the highest number given out.
int32_t highest_listed() { return std::max(LISTED_MAX, next_number - 1); }

std::string key(int32_t number) { return std::to_string(number); }

// The key a snapshot's copy of the variables is known by to the layers
// above: below 0, apart from the copies preserve keeps.
int64_t copy_key(int32_t number) { return -int64_t(number); }

// The result is null when the number was not used or was erased. Numbers can have gaps, so being
// below next_number does not prove that a header exists.
void* header_find(int32_t number) { return obj_find_plain(key(number).c_str(), OBJ_SNAPSHOT); }

// preserve passes '_' to the same function; the 'S' keeps a snapshot and a preserve copy with
// equal numbers from asking for the same name.
void file_name(char* dst, int32_t number) { util_tmpfile_name(dst, 'S', number); }

// At most size - 1 bytes are taken, so an 18-byte date gives up to 17 characters even if the field
// held no NUL.
std::string field(const char* p, size_t size) { return std::string(p, strnlen(p, size - 1)); }

int32_t not_found(int32_t number)
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_textf("snapshot %d not found\n", number);
    return 111;
}

// The caller's rc is handed back so that a caller can report and return in one statement. sub_save
// passes 0 for a message that does not end the command.
int32_t snapshot_error(const std::string& text, int32_t rc)
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_text(text.c_str());
    out_text("\n");
    return rc;
}

void print_entry(int32_t number, const snapshot_header& h)
{
    out_ovtxf("{p 0 2}snapshot {res:%d} ", number);
    if (!h.label.empty()) {
        out_ovtx("({res:");
        out_ovtx(h.label.c_str());
        out_ovtx("}) ");
    }
    out_ovtx("created at {res:");
    out_ovtx(h.created.c_str());
    out_ovtx("}{p_end}\n");
}

// The snapshot number at the cursor: an integer of an existing range.
int32_t read_number(tok_cursor* cur, int32_t* number)
{
    const std::string word = tok_next(cur, tok_delims_word);
    char* end = nullptr;
    const long n = word.empty() ? 0 : strtol(word.c_str(), &end, 10);
    // strtol would accept a leading +, so it is refused by hand. "3x" stops at the x and gives
    // code 7, while "-2" is an integer and goes on to the range check, which gives 198.
    if (word.empty() || *end || word[0] == '+' || n < -2147483647L || n > 2147483647L) {
        std::string shown = word.substr(0, 41);
        return snapshot_error("'" + shown + "' found where integer expected", 7);
    }
    if (next_number == 1) return snapshot_error("no snapshots exist", 198);
    // The range runs up to the highest number given out, not to the count of snapshots. After 1, 2
    // and 3 are saved and 2 is erased, 2 still passes here, and the caller has to find its header
    // missing.
    if (n < 1 || n > next_number - 1)
        return snapshot_error("snapshot number must be between 1 and " + std::to_string(next_number - 1), 198);
    *number = static_cast<int32_t>(n);
    return 0;
}

int32_t nothing_after(tok_cursor* cur) { return *tok_skip_blanks(cur) ? err_rc(198) : 0; }

// A list of snapshot numbers after the subcommand: every existing one for
// nothing (when empty_is_all) or _all, else the numlist's, each of which
// must exist.
int32_t read_numbers(tok_cursor* cur, bool empty_is_all, std::vector<int32_t>* out, bool* all)
{
    *all = false;
    // rest keeps the start of the list, because the token read below moves the cursor and the
    // numlist parser is given the text itself.
    const char* rest = tok_skip_blanks(cur);
    tok_state start;
    tok_state_save(cur, &start);
    const std::string first = tok_next(cur, tok_delims_word);
    if (first == "_all" || (first.empty() && empty_is_all)) {
        if (int32_t rc = nothing_after(cur)) return rc;
        *all = true;
        // Walking up from 1 gives ascending order and passes over the gaps left by erased numbers.
        for (int32_t n = 1; n <= highest_listed(); ++n)
            if (header_find(n)) out->push_back(n);
        return 0;
    }
    tok_state_restore(cur, &start);
    if (!*rest) return 0;
    const int32_t room = highest_listed();
    // The parser writes into this buffer, so it is sized for the most numbers it may return and
    // cut to the count afterwards. room is also the upper bound for each value.
    std::vector<int32_t> numbers(static_cast<size_t>(room));
    const int32_t got =
        syn_numlist_ints(nullptr, rest, numbers.data(), 0, room, NUMLIST_LO | NUMLIST_HI, 1, room, nullptr);
    // A negative count is an error code with its sign turned. err_numlist gets the first chance to
    // report it, and err_rc follows when that returns 0.
    if (got < 0) return err_numlist(-got, 0) ? -got : err_rc(-got);
    numbers.resize(static_cast<size_t>(got));
    // Each number is checked before out is filled, so one missing snapshot stops the whole
    // command. "erase 1 2 9" without a 9 returns 111 and leaves 1 and 2 in place.
    for (int32_t n : numbers)
        if (!header_find(n)) return not_found(n);
    *out = std::move(numbers);
    return 0;
}

void erase_one(int32_t number)
{
    char path[4300];
    file_name(path, number);
    // The file is removed whether or not a header exists. The layers above are told just when
    // there was one, so a number listed twice is reported as forgotten once.
    unlink(path);
    if (void* p = header_find(number)) {
        obj_free(p);
        ds_note_vars_copy(copy_key(number), DS_COPY_FORGOTTEN);
    }
}

// Writes the dataset to path as preserve does: quietly, everything kept.
int32_t write_copy(const char* path, char* timestamp)
{
    dta_save_opts opts;
    // replace lets the write go over a file that an earlier, failed save of the same number left
    // behind.
    opts.replace = true;
    opts.orphans = true;
    opts.all = true;
    // The threshold is global, so it is put back whatever dta_save returns; an early return
    // between the two assignments would leave later output muted.
    const uint8_t threshold = out_threshold;
    out_threshold = OUT_ERROR;
    const int32_t rc = dta_save(path, opts, timestamp);
    out_threshold = threshold;
    // An internal copy: never one of the recent files.
    if (rc == 0) gui_recent_files_add(path, -2);
    return rc;
}

int32_t sub_save(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    constexpr const syn_cmd_spec& line_spec = SYN_OPTIONS_ONLY;
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    // The buffer holds 320 characters and a NUL, which fits the 324-byte field with zeros to
    // spare.
    char label[SNAPSHOT_LABEL_MAX + 1];
    syn_opt_words(b, "label", 5, label, sizeof label, 1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    const int32_t number = next_number;
    // The counter, date and name are taken before the write, since they describe the dataset as
    // the user had it. The same values are put back after it.
    const int32_t changed = ds_change_count;
    std::string date = preserve_global("S_FNDATE");
    if (date.size() > SNAP_DATE_FIELD - 1) date.resize(SNAP_DATE_FIELD - 1);
    const std::string name = preserve_global("S_FN");

    // A header left under a number that is to be used again would clash with the new one, so it
    // goes first.
    if (void* old = header_find(number)) obj_free(old);
    const size_t size = SNAP_NAME_AT + name.size() + 1;
    auto* p = static_cast<char*>(
        obj_new(key(number).c_str(), OBJ_SNAPSHOT, static_cast<int32_t>(size), static_cast<int64_t>(size)));
    if (!p) return err_rc(950);
    // Zeroing the payload ends the date and label with NULs, as their copies below leave the
    // terminator out. It also makes created an empty string until the time stamp is known.
    memset(p, 0, size);
    memcpy(p, &changed, 4);
    memcpy(p + SNAP_DATE_AT, date.c_str(), date.size());
    memcpy(p + SNAP_LABEL_AT, label, strlen(label));
    memcpy(p + SNAP_NAME_AT, name.c_str(), name.size() + 1);

    char path[4300];
    file_name(path, number);
    char timestamp[DTA_TIMESTAMP_SIZE] = {};
    // The header is made before the file, so running out of memory for it returns 950 before
    // anything is written to disk.
    const int32_t rc = write_copy(path, timestamp);
    if (rc == 0) {
        // The creation time exists only after the write. The header is looked up again by number
        // here rather than reached through p, which was obtained before dta_save ran.
        if (auto* q = static_cast<char*>(header_find(number))) {
            memset(q + SNAP_CREATED_AT, 0, SNAP_DATE_FIELD);
            memcpy(q + SNAP_CREATED_AT, timestamp, strnlen(timestamp, SNAP_DATE_FIELD - 1));
        } else {
            snapshot_error("could not resave snapshot header", 0);
        }
    }
    snapshot_header h;
    const int32_t read_rc = snapshot_header_read(&h, number, false);
    if (read_rc == 0) preserve_names_set(h.name, h.date);
    // The names and the counter go back on failure too, so a failed snapshot does not change what
    // the user sees as the current dataset.
    ds_change_count = changed;
    if (rc) {
        // Without its file the header would make list and restore offer a snapshot that cannot be
        // read.
        if (void* q = header_find(number)) obj_free(q);
        return rc;
    }
    if (read_rc) return snapshot_error("could not restore snapshot header", 9999);

    {
        out_level_scope lv(OUT_TEXT);
        print_entry(number, h);
    }
    // From here the snapshot counts as taken. The steps that make it known, the note to other
    // layers, r(snapshot) and the next number, all wait until file and header are complete.
    ds_note_vars_copy(copy_key(number), DS_COPY_TAKEN);
    res_r_clear();
    res_r_post_scalar("snapshot", RES_ORDINARY, number);
    ++next_number;
    ++ds_snapshot_change_count;
    return 0;
}

// The label text as typed: one quoted string, or the rest of the line.
int32_t read_label_text(tok_cursor* cur, std::string* text)
{
    const char* p = tok_skip_blanks(cur);
    if (*p == '"' || (p[0] == '`' && p[1] == '"')) {
        const char *from, *to, *after;
        // Only blanks may follow the closing quote: "before merge" x returns 198.
        if (tok_quoted_span(cur, p, &from, &to, &after)) return err_rc(198);
        while (*after == ' ' || *after == '\t') ++after;
        if (*after) return err_rc(198);
        text->assign(from, to);
    } else {
        text->assign(p);
        while (!text->empty() && (text->back() == ' ' || text->back() == '\t')) text->pop_back();
    }
    // The text was taken straight from the cursor's line, so the cursor is emptied to mark the
    // line as read. This has to follow the copy into text.
    tok_init(cur, "");
    return 0;
}

int32_t sub_label(cmd_ctx& ctx)
{
    int32_t number = 0;
    if (int32_t rc = read_number(&ctx.cur, &number)) return rc;
    std::string text;
    if (int32_t rc = read_label_text(&ctx.cur, &text)) return rc;
    bool cut = false;
    if (text.size() > SNAPSHOT_LABEL_MAX) {
        // Cut at a character boundary.
        size_t n = SNAPSHOT_LABEL_MAX;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        // text[n] is the first byte dropped, and the loop steps back while it continues a
        // character. If a three-byte character fills bytes 318 to 320, n goes from 320 to 318 and
        // the whole character is left out.
        text.resize(n);
        cut = true;
    }
    auto* p = static_cast<char*>(header_find(number));
    // A number inside the range may have been erased, so the header can still be missing here.
    if (!p) return not_found(number);
    // The whole field is cleared first, or the tail of a longer old label would show after a
    // shorter new one.
    memset(p + SNAP_LABEL_AT, 0, SNAP_LABEL_FIELD);
    memcpy(p + SNAP_LABEL_AT, text.c_str(), text.size());
    ++ds_snapshot_change_count;
    if (cut) {
        out_level_scope lv(OUT_TEXT);
        out_textf("note: label truncated to %d characters\n", SNAPSHOT_LABEL_MAX);
    }
    return 0;
}

int32_t sub_restore(cmd_ctx& ctx)
{
    int32_t number = 0;
    if (int32_t rc = read_number(&ctx.cur, &number)) return rc;
    if (int32_t rc = nothing_after(&ctx.cur)) return rc;
    snapshot_header h;
    // The header is read before the data are touched, so an erased number is reported with the
    // dataset in memory unchanged.
    if (int32_t rc = snapshot_header_read(&h, number, true)) return rc;

    char path[4300];
    file_name(path, number);
    // The data in memory stay until the copy is read whole.
    const uint8_t threshold = out_threshold;
    out_threshold = 5;
    // var_mark counts the variables that survive the command. It is 0 during the reload and takes
    // the real count afterwards, whether the reload worked or not.
    ctx.var_mark = 0;
    const int32_t rc = fio_reload(path, 2);
    out_threshold = threshold;
    ctx.var_mark = static_cast<int32_t>(ds_K);
    if (rc == 0) gui_recent_files_add(path, -2);
    if (rc) {
        out_level_scope lv(OUT_ERROR);
        out_ovtx("unable to restore snapshot due to insufficient memory; try {cmd:discard} first\n");
        // The snapshot is more than the limits now allow: what raises them.
        dm_limit_more_note(rc);
        out_flush();
        return rc;
    }
    // What stood on the snapshot's variables stands on them again.
    ds_note_vars_copy(copy_key(number), DS_COPY_BACK_KEPT);
    // The header is read again after the reload, and the names and the counter are set last, so
    // they are those noted at the save and not those of the temporary file.
    snapshot_header_read(&h, number, false);
    preserve_names_set(h.name, h.date);
    ds_change_count = h.changed;
    ++ds_snapshot_change_count;
    return 0;
}

int32_t sub_list(cmd_ctx& ctx)
{
    std::vector<int32_t> numbers;
    bool all = false;
    if (int32_t rc = read_numbers(&ctx.cur, true, &numbers, &all)) return rc;
    out_level_scope lv(OUT_TEXT);
    for (int32_t n : numbers) {
        snapshot_header h;
        // A header that cannot be read is passed over in silence, and the rest of the list is
        // still printed.
        if (snapshot_header_read(&h, n, false) == 0) print_entry(n, h);
    }
    return 0;
}

int32_t sub_erase(cmd_ctx& ctx)
{
    std::vector<int32_t> numbers;
    bool all = false;
    if (int32_t rc = read_numbers(&ctx.cur, false, &numbers, &all)) return rc;
    if (all) {
        snapshot_erase(true);
    } else {
        // Going backwards lets the next number fall step by step through an ascending list. With 1
        // to 5 saved, "erase 4 5" removes 5 (next is 5), then 4 (next is 4). "erase 3 5" stops at
        // 5, because 3 is no longer the highest.
        for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
            erase_one(*it);
            if (*it == next_number - 1) next_number = *it;
        }
    }
    ++ds_snapshot_change_count;
    return 0;
}

}  // namespace

int32_t snapshot_next_number() { return next_number; }

int32_t snapshot_header_read(snapshot_header* out, int32_t number, bool report)
{
    const auto* p = static_cast<const char*>(header_find(number));
    // report decides between a message and a silent 111, for callers that handle a missing header
    // themselves.
    if (!p) return report ? not_found(number) : 111;
    memcpy(&out->changed, p, 4);
    out->date = field(p + SNAP_DATE_AT, SNAP_DATE_FIELD);
    out->created = field(p + SNAP_CREATED_AT, SNAP_DATE_FIELD);
    out->label = field(p + SNAP_LABEL_AT, SNAP_LABEL_FIELD);
    // The name is the last field and was stored with its NUL, so it needs no length limit.
    out->name = p + SNAP_NAME_AT;
    return 0;
}

void snapshot_erase(bool all)
{
    // With all false the call does nothing.
    if (!all) return;
    // The upper bound depends on next_number, so the loop has to end before the number is reset.
    for (int32_t n = 1; n <= highest_listed(); ++n)
        if (header_find(n)) erase_one(n);
    next_number = 1;
}

int32_t cmd_snapshot(cmd_ctx& ctx)
{
    // The subcommands must be spelled in full; there is no abbreviation matching here.
    const std::string sub = tok_next(&ctx.cur, tok_delims_std);
    if (sub == "save") return sub_save(ctx);
    if (sub == "label") return sub_label(ctx);
    if (sub == "restore" || sub == "use") return sub_restore(ctx);
    if (sub == "list") return sub_list(ctx);
    if (sub == "erase") return sub_erase(ctx);
    return err_rc(198);
}
