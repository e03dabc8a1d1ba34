// The ds3 engine: the messages, the record stream, completing and adding
// observations, the merge and append loops, finish and the undo of a failed
// run. The setup is in ds3_setup.cpp.
#include "fileio/ds3/ds3.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/sort.h"
#include "data/strl.h"
#include "data/vlabels.h"
#include "fileio/dta/dta.h"
#include "fileio/dta/dta_data.h"
#include "fileio/dta/dta_old_text.h"
#include "fileio/ds3/ds3_internal.h"

namespace ds3_detail {

// ---- Messages ----------------------------------------------------------------------------

std::string key_names(const ds3_rec& r)
{
    std::string s;
    // ds_nam keeps names in fixed slots of DS_NAME_SIZE bytes and variable numbers start at 1,
    // hence mv - 1. Each name gets a leading blank, so the result can follow "variable%s" directly
    // in the messages; it is empty without keys.
    for (const key& k : r.keys) s += std::string(" ") + (ds_nam + static_cast<size_t>(k.mv - 1) * DS_NAME_SIZE);
    return s;
}

// Returns 459 after printing, so a caller can return its result at once. With keys a and b the
// text reads "variables a b do not uniquely identify"; with one key it reads "variable a does
// not".
int32_t dup_error(const ds3_rec& r, bool master)
{
    out_level_scope lvl(OUT_ERROR);
    const bool many = r.keys.size() > 1;
    out_ovtxf("{p 0 4 2}\nvariable%s%s\n%s not uniquely identify observations in the\n%s\n{p_end}\n", many ? "s" : "",
              key_names(r).c_str(), many ? "do" : "does", master ? "master data" : "using data");
    return 459;
}

// Prints nothing unless the warn option is set, and the run goes on either way. The path is used
// for the using data, so a caller with master true may pass an empty one.
void dup_warning(const ds3_rec& r, bool master, const char* path)
{
    if (!r.o->warn) return;
    out_level_scope lvl(OUT_TEXT);
    const bool many = r.keys.size() > 1;
    out_ovtxf("{p 0 4 2}\nvariable%s%s\n%s not uniquely identify observations in\n%s\n{p_end}\n", many ? "s" : "",
              key_names(r).c_str(), many ? "do" : "does", master ? "the master data" : path);
}

// The argument is a prefix that carries its own trailing blank, as in "using data ".
int32_t not_sorted(const char* which)
{
    out_level_scope lvl(OUT_ERROR);
    out_textf("%snot sorted\n", which);
    return 5;
}

// j counts from 0 here, while mname takes a master variable number that counts from 1; mixing them
// up gives the neighbour's name.
const char* uname(const ds3_rec& r, int32_t j) { return r.unames.data() + static_cast<size_t>(j) * DS_NAME_SIZE; }
const char* mname(uint32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }
// ---- Record stream ---------------------------------------------------------------------------

namespace {

// A record of an old file into a slot, its str# cells in UTF-8.
void old_text_record(const ds3_rec& r, const char* raw, char* dst)
{
    // Room for three UTF-8 bytes per source byte of the longest str#, and a terminating zero.
    char u[3 * ST_STR_MAX + 1];
    for (size_t j = 0; j < r.rtypes.size(); ++j) {
        const char* from = raw + r.roffs[j];
        char* to = dst + r.offs[j];
        const uint16_t rt = r.rtypes[j], ut = r.utypes[j];
        // Cells other than str# go over unchanged; where the file needs it, ds3_next has already
        // swapped their bytes.
        if (!ds_is_str(rt)) {
            memcpy(to, from, static_cast<size_t>(ds_type_width(rt)));
            continue;
        }
        // The type code of a str# is also its width: rt bounds the read and ut the write. A text
        // of 4 bytes, one of which takes two in UTF-8, gives len 5; in a slot cell of 6 that
        // leaves one byte to zero.
        const size_t n = strnlen(from, rt);
        const long len = dta_old_text_into(from, n, u, sizeof u);
        // A negative length means there is no converted text, so the cell's bytes are taken as
        // they are.
        const char* text = len >= 0 ? u : from;
        // A variable not wanted keeps its width: its cell is never read.
        const size_t m = std::min<size_t>(len >= 0 ? static_cast<size_t>(len) : n, ut);
        memcpy(to, text, m);
        memset(to + m, 0, ut - m);
    }
}

}  // namespace

// Flipping cur makes the slot read last time current and frees the other for reading, so a pointer
// to the former current record goes stale with the call. With uN = 2, the calls after the setup's
// priming give record 1 with record 2 as lookahead, then record 2 without a lookahead, then 1 for
// the end.
int32_t ds3_next(ds3_rec& r)
{
    if (!r.have_la) {
        r.have_cur = false;
        return 1;
    }
    r.cur = 1 - r.cur;
    r.have_cur = true;
    ++r.cur_recno;
    if (r.nread < r.uN) {
        char* dst = r.slots.data() + static_cast<size_t>(1 - r.cur) * r.width;
        char* src = r.old_text ? r.raw.data() : dst;
        if (int32_t rc = dta_read(r.f, src, r.rwidth)) return rc;
        // Swapped before the text conversion, because the swapper was built for the file's layout,
        // and the slot may have wider cells at other offsets.
        if (r.sw.n) dta_swap_record(&r.sw, src);
        if (r.old_text) old_text_record(r, src, dst);
        ++r.nread;
    } else {
        r.have_la = false;
        if (!r.data_closed) {
            // Set before the call, so that the end of the data section is read once even if that
            // call fails.
            r.data_closed = true;
            if (int32_t rc = dta_read_data_close(r.f, &r.h)) return rc;
        }
    }
    return 0;
}
namespace {

// ---- Key comparison --------------------------------------------------------------------------

const char* rec_ptr(const ds3_rec& r, int slot) { return r.slots.data() + static_cast<size_t>(slot) * r.width; }

int cmp_num(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// memcmp compares unsigned bytes. When one text is the beginning of the other the shorter comes
// first, so "ab" against "abc" gives -1.
int cmp_bytes(const char* a, size_t na, const char* b, size_t nb)
{
    const int c = memcmp(a, b, std::min(na, nb));
    if (c) return c < 0 ? -1 : 1;
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

// Master observation i against using record in slot.
int cmp_mu(const ds3_rec& r, uint32_t i, int slot)
{
    // Without keys, observations pair by position: master observation i matches using record i,
    // counted from 1. The lookahead slot is one record ahead of cur_recno.
    if (r.keys.empty()) {
        const int64_t recno = slot == r.cur ? r.cur_recno : r.cur_recno + 1;
        return cmp_num(static_cast<double>(i), static_cast<double>(recno));
    }
    const char* rec = rec_ptr(r, slot);
    for (const key& k : r.keys) {
        int c;
        if (k.str) {
            // strnlen bounds the read by the width of each side, since a text that fills its cell
            // needs no terminating zero there. A str5 and a str8 that both hold "abc" compare
            // equal.
            const char* m = ds_cell_ptr(r.ds, k.mv, i);
            const char* u = rec + k.uoff;
            c = cmp_bytes(m, strnlen(m, k.mtype), u, strnlen(u, k.utype));
        } else {
            // Both sides are compared as doubles, so a byte 3 in one dataset matches a long 3 in
            // the other.
            c = cmp_num(ds_get_num(r.ds, k.mv, i), ds_cell_decode_num(k.utype, rec + k.uoff));
        }
        if (c) return c;
    }
    return 0;
}

// Without keys the result is 0 for any two observations, so merge_loop tests r.keys.empty() before
// it looks for duplicates.
int cmp_mm(const ds3_rec& r, uint32_t a, uint32_t b)
{
    for (const key& k : r.keys) {
        int c;
        if (k.str) {
            const char* x = ds_cell_ptr(r.ds, k.mv, a);
            const char* y = ds_cell_ptr(r.ds, k.mv, b);
            c = cmp_bytes(x, strnlen(x, k.mtype), y, strnlen(y, k.mtype));
        } else {
            c = cmp_num(ds_get_num(r.ds, k.mv, a), ds_get_num(r.ds, k.mv, b));
        }
        if (c) return c;
    }
    return 0;
}

// a and b are slot numbers, 0 or 1, not record numbers. The lookahead slot may be passed while
// have_la is true; after that it holds an old record.
int cmp_uu(const ds3_rec& r, int a, int b)
{
    for (const key& k : r.keys) {
        const char* x = rec_ptr(r, a) + k.uoff;
        const char* y = rec_ptr(r, b) + k.uoff;
        const int c = k.str ? cmp_bytes(x, strnlen(x, k.utype), y, strnlen(y, k.utype))
                            : cmp_num(ds_cell_decode_num(k.utype, x), ds_cell_decode_num(k.utype, y));
        if (c) return c;
    }
    return 0;
}
// ---- Completing observations -----------------------------------------------------------------

void copy_str(ds3_rec& r, const xfer& x, const char* src, uint32_t o)
{
    // The source cell may fill its width without a terminating zero, so the text is copied and one
    // is added. The strL route passes n + 1 because its length counts that zero.
    char buf[ST_STR_MAX + 1];
    const size_t n = strnlen(src, x.utype);
    memcpy(buf, src, n);
    buf[n] = 0;
    if (x.mtype == ST_STRL)
        ds_set_str_bytes(r.ds, x.mv, o, STRL_TEXT, static_cast<int64_t>(n) + 1, buf);
    else
        ds_put_str(r.ds, x.mv, o, buf);
}

// Puts a holder into a strL cell, releasing the one it replaces.
void put_holder(ds3_rec& r, uint32_t v, uint32_t o, dsablobdf* holder)
{
    // The old holder is fetched before the cell is overwritten and freed afterwards; the
    // comparison keeps a holder that was just installed from being freed. From here on the cell
    // owns the new holder, which may be null.
    dsablobdf* old = ds_strl_blob(r.ds, v, o);
    ds_set_strl_blob(r.ds, v, o, holder);
    if (old && old != holder) strl_blob_free(old);
}

// An old file's text strL, put into master cell (v,o), in UTF-8 there.
int32_t strl_old_text(ds3_rec& r, uint32_t v, uint32_t o)
{
    // From release 118 on the texts are in UTF-8 already. The changed flag has to be passed but is
    // of no interest here.
    if (r.h.release >= 118) return 0;
    bool changed = false;
    return dta_old_strl_cell_to_utf8(r.ds, v, o, &changed);
}

// The string of the file's strL cell as a new holder of the master's store.
int32_t fetch_strl(ds3_rec& r, const char* cell, dsablobdf** holder, uint32_t* fv, uint32_t* fo)
{
    // fv and fo also go back to the caller, which passes them to dta_sdsr_note once the holder has
    // its master cell.
    dta_cell_get_vo(cell, r.h.release, fv, fo);
    return dta_sdsr_fetch(holder, &r.sdsr, *fv, *fo);
}

// Gives an empty text for a null holder, one without a string and one of no length. The text ends
// at its first zero byte, as in master_text, so ds3_update compares two texts that were cut alike.
std::string holder_text(const dsablobdf* holder)
{
    if (!holder || !holder->igso) return {};
    int64_t len = 0;
    const char* t = strl_gso_text(strl_igso_gso(holder->igso), &len);
    if (!t || len <= 0) return {};
    return std::string(t, strnlen(t, static_cast<size_t>(len)));
}

// The kind decides the route; the setup settled it in classify, mismatches and plan_copies. A
// nonzero return can come from the strL route alone, which fetches from the file and may convert
// text.
int32_t copy_cell(ds3_rec& r, const xfer& x, const char* rec, uint32_t o)
{
    const char* src = rec + x.uoff;
    switch (x.kind) {
    case X_STRL: {
        dsablobdf* holder = nullptr;
        uint32_t fv = 0, fo = 0;
        if (int32_t rc = fetch_strl(r, src, &holder, &fv, &fo)) return rc;
        put_holder(r, x.mv, o, holder);
        // A null holder has left the cell empty, and there is nothing to note or convert.
        if (holder) dta_sdsr_note(&r.sdsr, fv, fo, x.mv, o);
        if (holder)
            if (int32_t rc = strl_old_text(r, x.mv, o)) return rc;
        break;
    }
    case X_BYTES: memcpy(ds_cell_ptr(r.ds, x.mv, o), src, static_cast<size_t>(ds_type_width(x.utype))); break;
    case X_NUM: ds_set_num(r.ds, x.mv, o, ds_cell_decode_num(x.utype, src)); break;
    case X_STR: copy_str(r, x, src, o); break;
    default:
        // X_MISSING ends here. The file's cell is not read, since its type does not fit the
        // master's.
        if (ds_is_numeric(x.mtype))
            ds_set_num(r.ds, x.mv, o, MV_SYS);
        else
            ds_put_str(r.ds, x.mv, o, "");
        break;
    }
    return 0;
}

// The text of a master string cell.
std::string master_text(const ds3_rec& r, uint32_t v, uint32_t o)
{
    if (ds_var_type(r.ds, v) == ST_STRL) {
        int64_t len = 0;
        const char* t = ds_strl_text(r.ds, v, o, &len);
        if (!t) return {};
        return std::string(t, strnlen(t, static_cast<size_t>(len)));
    }
    const char* c = ds_cell_ptr(r.ds, v, o);
    return std::string(c, strnlen(c, ds_var_type(r.ds, v)));
}

// Fills missing or differing master values of the common variables from the
// current record; raises *code to 4 or 5. 0 or a return code.
int32_t ds3_update(ds3_rec& r, uint32_t o, int* codep)
{
    int code = *codep;
    const char* rec = rec_ptr(r, r.cur);
    // Observations past N0 are dropped whole when a run is undone, so changes need logging just
    // for those the master had at entry.
    const bool logged = o <= r.N0;
    for (const xfer& x : r.common) {
        if (ds_is_numeric(x.mtype)) {
            const double m = ds_get_num(r.ds, x.mv, o);
            const double u = x.kind == X_MISSING ? MV_SYS : ds_cell_decode_num(x.utype, rec + x.uoff);
            // Nothing happens when the values agree or when a known master value faces a missing
            // one. Two different missing values do go on: a master . against a using .a counts as
            // 4 and takes .a.
            if (m == u || (!mv_is_missing(m) && mv_is_missing(u))) continue;
            const int c = mv_is_missing(m) ? 4 : 5;
            // The highest code over the common variables wins. Starting from 3, a missing master
            // value filled with 7 gives 4; a master 2 against 7 gives 5, and the cell stays 2
            // unless replace is set.
            code = std::max(code, c);
            if (c == 4 || r.o->replace) {
                if (logged) r.cells.push_back({x.mv, o, m, {}});
                ds_set_num(r.ds, x.mv, o, u);
            }
        } else {
            std::string m = master_text(r, x.mv, o);
            std::string u;
            dsablobdf* holder = nullptr;
            uint32_t fv = 0, fo = 0;
            if (x.kind == X_STRL) {
                if (int32_t rc = fetch_strl(r, rec + x.uoff, &holder, &fv, &fo)) return rc;
                u = holder_text(holder);
                // u is converted for the comparison; the holder keeps the file's bytes until
                // strl_old_text converts the cell. Otherwise equal texts with accented letters
                // would seem to differ.
                if (r.h.release < 118) {
                    std::string t;
                    if (dta_old_text_utf8(u.data(), u.size(), &t)) u = std::move(t);
                }
            } else if (x.kind != X_MISSING) {
                const char* s = rec + x.uoff;
                u.assign(s, strnlen(s, x.utype));
            }
            // An empty using text does not count against a filled master text, the string
            // counterpart of the missing-value rule above.
            const bool differ = m != u && !(!m.empty() && u.empty());
            const int c = m.empty() ? 4 : 5;
            if (differ) code = std::max(code, c);
            if (differ && (c == 4 || r.o->replace)) {
                // m is moved away here, so differ and c have to be settled before this point.
                if (logged) r.cells.push_back({x.mv, o, 0, std::move(m)});
                if (x.kind == X_STRL) {
                    // The string moves over without being copied.
                    put_holder(r, x.mv, o, holder);
                    if (holder) dta_sdsr_note(&r.sdsr, fv, fo, x.mv, o);
                    if (holder)
                        if (int32_t rc = strl_old_text(r, x.mv, o)) return rc;
                    // The cell owns the holder now; left set, the free below would release a
                    // string in use.
                    holder = nullptr;
                } else if (int32_t rc = copy_cell(r, x, rec, o)) {
                    return rc;
                }
            }
            // A holder fetched for comparison and not placed belongs to no cell, so it is freed
            // here.
            if (holder) strl_blob_free(holder);
        }
    }
    *codep = code;
    return 0;
}

void store_code(ds3_rec& r, uint32_t o, int code)
{
    // An append has no code variable and passes code 0, which without this return would index
    // counts[-1].
    if (r.o->append) return;
    ds_set_num(r.ds, r.merge_v, o, code);
    ++r.counts[code - 1];
}

int32_t fill_new(ds3_rec& r, uint32_t o, bool from_using)
{
    // The variables new from the file lie side by side, so one range of new_len bytes covers them
    // and a single memcpy sets them missing. The code variable is added after them and lies
    // outside the range.
    if (r.new_len == 0) return 0;
    char* dst = ds_record_ptr(r.ds, o) + r.new_first_off;
    if (!from_using) {
        memcpy(dst, r.tmpl.data() + r.new_first_off, r.new_len);
        return 0;
    }
    const char* rec = rec_ptr(r, r.cur);
    for (const xfer& x : r.fresh)
        if (int32_t rc = copy_cell(r, x, rec, o)) return rc;
    return 0;
}

// Completes master observation o.
int32_t ds3_set(ds3_rec& r, uint32_t o, bool update, bool newvars, int code)
{
    // The update comes first because it can raise code to 4 or 5; store_code then writes and
    // counts the final one.
    if (update && r.o->update)
        if (int32_t rc = ds3_update(r, o, &code)) return rc;
    if (int32_t rc = fill_new(r, o, newvars)) return rc;
    store_code(r, o, code);
    return 0;
}

// Both are negative, so neither can be taken for an observation number, which starts at 1.
constexpr int64_t SRC_USING = -1;
constexpr int64_t SRC_SAVED = -4;

// Appends observation o from master observation src, the saved record or
// the current using record.
int32_t ds3_put(ds3_rec& r, uint32_t o, int64_t src, bool update, bool newvars, int code)
{
    // Observations are appended without gaps: last is the final one filled, while ds_N may be
    // ahead of it by the unused part of a chunk.
    if (o != r.last + 1) return 9211;
    // The data grow by up to DS3_GROW observations at a time, and ds3_finish trims the surplus.
    // With a limit of 1020 and ds_N at 1000 the chunk is 20; at the limit the clamp still gives 1,
    // so the store's own refusal is returned. When a larger chunk fails, a single observation is
    // tried.
    if (o > ds_N) {
        // Never past the limit, where the store's message would come twice.
        const int64_t chunk = std::clamp<int64_t>(ds_obs_limit(r.ds) - static_cast<int64_t>(ds_N), 1, DS3_GROW);
        if (int32_t rc = ds_add_obs(r.ds, chunk, 0)) {
            if (chunk == 1) return rc;
            if (int32_t rc1 = ds_add_obs(r.ds, 1, 0)) return rc1;
        }
        ds_mirrors_refresh(r.ds);
        r.state = 3;
    }
    r.last = o;
    // Taken after the growth, so that it points into the store as it now stands.
    char* rec = ds_record_ptr(r.ds, o);
    if (src == SRC_USING) {
        // The template goes in first: master variables without a counterpart in the file stay
        // missing, and strL cells start as null, with no old holder for put_holder to free.
        memcpy(rec, r.tmpl.data(), r.tmpl.size());
        const char* urec = rec_ptr(r, r.cur);
        for (const xfer& x : r.common)
            if (int32_t rc = copy_cell(r, x, urec, o)) return rc;
    } else {
        const uint32_t from = src == SRC_SAVED ? 0 : static_cast<uint32_t>(src);
        if (src == SRC_SAVED)
            memcpy(rec, r.saved.data(), r.saved.size());
        else
            memcpy(rec, ds_record_ptr(r.ds, from), r.tmpl.size());
        // A strL cell gets its own share of the string, never the raw
        // holder of another cell (a saved record shares the strings of the
        // observation it was saved from).
        const uint32_t share_from = src == SRC_SAVED ? r.saved_obs : from;
        for (uint32_t v : r.mstrl) {
            memset(rec + ds_var_offset(r.ds, v), 0, sizeof(void*));
            if (ds_strl_copy(r.ds, v, o, v, share_from)) return err_rc(909);
        }
    }
    if (update && r.o->update)
        if (int32_t rc = ds3_update(r, o, &code)) return rc;
    if (int32_t rc = fill_new(r, o, newvars)) return rc;
    store_code(r, o, code);
    return 0;
}
// ---- Loops ----------------------------------------------------------------------------------

int32_t poll(int32_t& n)
{
    // The counter belongs to the caller, so Break is looked at once in 1000 calls of its loops. A
    // result of 1 means stop.
    if (++n >= 1000) {
        if (dm_poll_break(n)) return 1;
        n = 0;
    }
    return 0;
}

// This is a merge join over two sorted streams: i walks the master's first N0 observations and
// r.cur the file's records. Matched and unmatched master observations are completed in place,
// while added ones go after r.last, so the result need not be in key order.
int32_t merge_loop(ds3_rec& r, const char* path)
{
    const ds3_opts& o = *r.o;
    int32_t rc = ds3_next(r);
    // Here 1 means that the file has no records, which the loop handles through have_cur.
    if (rc > 1) return rc;
    bool check = !r.keys.empty() && (o.warn || o.uniqusing);
    // Compares the current record with the lookahead before the current one is used. With
    // uniqusing the first equal pair ends the run; otherwise the warning is issued at the first
    // pair and check goes off for the rest of the run.
    const auto dup_check = [&]() -> int32_t {
        if (!check || !r.have_cur || !r.have_la) return 0;
        if (cmp_uu(r, r.cur, 1 - r.cur) != 0) return 0;
        if (o.uniqusing) return dup_error(r, false);
        dup_warning(r, false, path);
        check = false;
        return 0;
    };
    const auto next = [&]() -> int32_t {
        const int32_t c = ds3_next(r);
        // The end of the records is no error: 1 becomes 0, and the loop sees that have_cur is
        // false.
        return c > 1 ? c : 0;
    };
    uint32_t i = 1;
    int32_t polls = 0;
    for (;;) {
        if (poll(polls)) return 1;
        if ((rc = dup_check())) return rc;
        // The master is used up: the records that remain match nothing and are added with code 2,
        // or passed over without keep.
        if (i > r.N0) {
            while (r.have_cur) {
                if (poll(polls)) return 1;
                if ((rc = dup_check())) return rc;
                if (o.keep)
                    if ((rc = ds3_put(r, r.last + 1, SRC_USING, false, true, 2))) return rc;
                if ((rc = next())) return rc;
            }
            return 0;
        }
        // The file is used up instead, so the rest of the master is unmatched and gets code 1.
        if (!r.have_cur) {
            for (; i <= r.N0; ++i) {
                if (poll(polls)) return 1;
                if ((rc = ds3_set(r, i, false, false, 1))) return rc;
            }
            return 0;
        }
        const int c = cmp_mu(r, i, r.cur);
        // The using key sorts before master observation i, and later master keys are no smaller,
        // so no match is left for this record. i stays where it is.
        if (c > 0) {
            if (o.keep)
                if ((rc = ds3_put(r, r.last + 1, SRC_USING, false, true, 2))) return rc;
            if ((rc = next())) return rc;
            continue;
        }
        if (c < 0) {
            if ((rc = ds3_set(r, i, false, false, 1))) return rc;
            ++i;
            continue;
        }
        // ds3_set may fill or replace values in observation i. The copy taken first lets later
        // records with the same key start from its earlier numeric and str# values, not from what
        // the first match made of them.
        const bool save = o.update && !o.uniqusing && !r.saved.empty();
        if (save) {
            memcpy(r.saved.data(), ds_record_ptr(r.ds, i), r.saved.size());
            r.saved_obs = i;
        }
        if ((rc = ds3_set(r, i, true, true, 3))) return rc;
        const bool mdup = !o.uniqmaster && !r.keys.empty() && i + 1 <= r.N0 && cmp_mm(r, i, i + 1) == 0;
        // While check is on, dup_check has just found no lookahead with the same key, so the
        // comparison can be skipped.
        const bool udup = !check && !r.keys.empty() && r.have_la && cmp_mu(r, i, 1 - r.cur) == 0;
        // Duplicates in the file alone: with three records of key 5 against one master
        // observation, the first completes that observation and the other two each append a new
        // one.
        if (udup && !mdup) {
            while (r.have_la && cmp_mu(r, i, 1 - r.cur) == 0) {
                if (poll(polls)) return 1;
                if ((rc = next())) return rc;
                if ((rc = ds3_put(r, r.last + 1, save ? SRC_SAVED : i, true, true, 3))) return rc;
            }
        } else if (mdup && !udup) {
            // Duplicates in the master alone: the one using record completes each of these
            // observations in place.
            while (i + 1 <= r.N0 && cmp_mm(r, i, i + 1) == 0) {
                if (poll(polls)) return 1;
                ++i;
                if ((rc = ds3_set(r, i, true, true, 3))) return rc;
            }
        }
        // With duplicates on both sides neither loop runs and the two sides advance in step. Two
        // master observations against three records pair 1 with 1 and 2 with 2; by then the master
        // has no duplicate left, so record 3 is appended from observation 2.
        ++i;
        if ((rc = next())) return rc;
    }
}

// Whether the file's records are the front of the master's records byte
// for byte: every variable of the file wanted, each at the offset of its
// master variable and of its storage type, and the records read as they
// lie (no byte swapping, no texts to convert, no strL to fetch). Such
// records are what ds3_put would make of them, but for the master's
// cells past the file's records, which stay missing.
bool records_in_place(const ds3_rec& r)
{
    if (r.old_text || r.sw.n || !r.strl_vars.empty() || r.width != r.rwidth) return false;
    // The sum falls short when a variable of the file is not wanted, be it through the keep list
    // or as "(e)".
    if (r.common.size() + r.fresh.size() != static_cast<size_t>(r.uK)) return false;
    // The master's record may be longer, as it can have variables the file lacks, but a shorter
    // one could not take the file's bytes.
    if (r.rwidth <= 0 || static_cast<uint64_t>(r.rwidth) > ds_get_lrec(r.ds)) return false;
    for (const std::vector<xfer>* list : {&r.common, &r.fresh})
        for (const xfer& x : *list)
            if (x.kind != X_BYTES || x.mtype != x.utype || ds_var_offset(r.ds, x.mv) != x.uoff) return false;
    return true;
}

// The file's records straight into the observations after the master's:
// the first, read ahead by the setup, from its slot, the others from the
// file into the store's records (records_in_place holds), then the
// master's cells past them made missing.
int32_t append_in_place(ds3_rec& r)
{
    const uint32_t first = r.N0 + 1, last = r.N0 + static_cast<uint32_t>(r.uN);
    const size_t lrec = ds_get_lrec(r.ds), width = static_cast<size_t>(r.rwidth);
    // Needs uN > 0 and a stream that was primed but not yet advanced: record 1 is in the lookahead
    // slot and the file stands at record 2.
    memcpy(ds_record_ptr(r.ds, first), rec_ptr(r, 1 - r.cur), width);
    if (r.uN > 1)
        if (int32_t rc = dta_read_records(r.f, r.ds, first + 1, static_cast<uint32_t>(r.uN - 1), r.rwidth)) return rc;
    // The records went past ds3_next, so its state is set to used up by hand.
    r.nread = r.uN;
    r.have_la = r.have_cur = false;
    // With file records of 12 bytes in master records of 20, bytes 12 to 19 of each added
    // observation come from the template.
    if (lrec > width) {
        int32_t polls = 0;
        for (uint32_t o = first; o <= last; ++o) {
            memcpy(ds_record_ptr(r.ds, o) + width, r.tmpl.data() + width, lrec - width);
            if (poll(polls)) return 1;
        }
    }
    r.last = last;
    if (dm_poll_break(1)) return 1;
    r.data_closed = true;
    return dta_read_data_close(r.f, &r.h);
}

int32_t append_loop(ds3_rec& r)
{
    // The master's own observations get missing values in the variables that came from the file.
    if (r.new_len > 0)
        for (uint32_t i = 1; i <= r.N0; ++i) fill_new(r, i, false);  // never fails without the record
    if (r.uN > 0) {
        // Makes room for the whole file at once, so ds3_put need not grow the data in the loop
        // below.
        if (int32_t rc = ds_add_obs(r.ds, r.uN, 0)) return rc;
        ds_mirrors_refresh(r.ds);
        r.state = 3;
        if (records_in_place(r)) return append_in_place(r);
    }
    int32_t polls = 0;
    // With an empty file the first ds3_next gives 1, because the priming call found no record and
    // cleared the lookahead.
    for (;;) {
        const int32_t rc = ds3_next(r);
        if (rc == 1) break;
        if (rc) return rc;
        if (r.last + 1 > r.N0 + static_cast<uint32_t>(r.uN)) return 9039;
        if (poll(polls)) return 1;
        if (int32_t prc = ds3_put(r, r.last + 1, SRC_USING, false, true, 0)) return prc;
    }
    return 0;
}

int32_t ds3_finish(ds3_rec& r)
{
    // ds3_put grows in chunks, so there may be observations past the last one filled.
    if (ds_N > r.last) {
        ds_trunc_obs(r.ds, r.last);
        ds_mirrors_refresh(r.ds);
    }
    // The estimation-sample marker is 0 in every observation the run added.
    for (uint32_t v = 1; v <= r.K0; ++v)
        if (strcmp(mname(v), "(e)") == 0)
            for (uint32_t o = r.N0 + 1; o <= r.last; ++o) ds_set_num(r.ds, v, o, 0);
    if (r.uN == 0 && !r.data_closed) {
        r.data_closed = true;
        if (int32_t rc = dta_read_data_close(r.f, &r.h)) return rc;
    }
    bool file_strls = false;
    for (uint16_t t : r.utypes) file_strls |= t == ST_STRL;
    // From release 117 on the strL section is handled before the value labels; below 117 the
    // matching call comes after them. The strings that were wanted have been fetched during the
    // loop, so here the section is merely passed.
    if (r.h.release >= 117)
        if (int32_t rc = file_strls ? dta_skip_strls(r.f, &r.h) : dta_read_strls_empty(r.f, &r.h)) return rc;
    std::vector<std::string> sets_before;
    // The names are noted before the file's sets are read, to tell the newcomers apart afterwards.
    if (r.h.release < 118) {
        char name[OBJ_NAME_MAX + 1];
        for (void* p = obj_next(nullptr, name, OBJ_VALUE_LABEL, nullptr); p; p = obj_next(p, name, OBJ_VALUE_LABEL, nullptr))
            sets_before.emplace_back(name);
    }
    if (int32_t rc = dta_read_vlabels(r.f, &r.h, 0, r.o->label ? 0 : 1)) return rc;
    if (r.h.release < 118) {
        // Only the sets the file brought; a set the master had stays as it is.
        std::vector<std::string> fresh;
        char name[OBJ_NAME_MAX + 1];
        for (void* p = obj_next(nullptr, name, OBJ_VALUE_LABEL, nullptr); p; p = obj_next(p, name, OBJ_VALUE_LABEL, nullptr))
            if (std::find(sets_before.begin(), sets_before.end(), name) == sets_before.end()) fresh.emplace_back(name);
        for (const std::string& n : fresh)
            if (int32_t rc = dta_old_vlabel_to_utf8(n.c_str())) return rc;
    }
    if (r.h.release < 117)
        if (int32_t rc = dta_read_strls_empty(r.f, &r.h)) return rc;
    if (int32_t rc = dta_read_end(r.f, &r.h)) return rc;
    const bool old_text = r.h.release < 118;
    // Taken before the stash is merged, so that the conversion can tell the characteristics that
    // were there from those the file brought.
    const std::set<std::string> before = old_text ? dta_old_chars_snapshot() : std::set<std::string>{};
    dm_char_merge_stash(0, r.o->notes ? 1 : 0);
    if (old_text)
        if (int32_t rc = dta_old_chars_to_utf8(&before)) return rc;
    r.state = 4;
    return 0;
}

// Undoes a failed run and frees what the run held.
void ds3_close(ds3_rec& r, int32_t rc)
{
    // The strL reader was opened on r.f, so it is closed before the file is. Both are released
    // after a success too.
    dta_sdsr_close(&r.sdsr);
    if (r.f) {
        io_bf_set_noisy(r.f, 0);
        io_bf_close(r.f);
        r.f = nullptr;
    }
    // The rest undoes a failed run. Cells and labels go back first, then added observations and
    // variables are dropped, and storage types are narrowed last.
    if (!rc) return;
    dm_char_merge_stash(1, 0);
    for (auto it = r.cells.rbegin(); it != r.cells.rend(); ++it) {
        if (ds_is_numeric(ds_var_type(r.ds, it->v)))
            ds_set_num(r.ds, it->v, it->o, it->num);
        else if (ds_var_type(r.ds, it->v) == ST_STRL)
            ds_set_str_bytes(r.ds, it->v, it->o, STRL_TEXT, static_cast<int64_t>(it->text.size()) + 1, it->text.c_str());
        else
            ds_put_str(r.ds, it->v, it->o, it->text.c_str());
    }
    // Newest first: a variable that took both a value label name and a variable label has two
    // entries, and the older one, restored last, holds both as they were at entry.
    for (auto it = r.labels.rbegin(); it != r.labels.rend(); ++it) {
        char buf[DS_NAME_SIZE] = {};
        // The buffer starts zeroed and at most DS_NAME_SIZE - 1 bytes go in, so the full slot
        // copied next ends in a zero.
        memcpy(buf, it->vlname.c_str(), std::min<size_t>(it->vlname.size(), DS_NAME_SIZE - 1));
        memcpy(ds_lbl + static_cast<size_t>(it->v - 1) * DS_NAME_SIZE, buf, DS_NAME_SIZE);
        ds_set_varlabel(it->v, it->varlabel.c_str(), nullptr);
    }
    if (ds_N > r.N0) ds_trunc_obs(r.ds, r.N0);
    if (ds_K > r.K0) ds_trunc_vars(r.ds, r.K0, 1);
    ds_mirrors_refresh(r.ds);
    // The logged values are back and the added observations gone by now, so the narrower type
    // again gets values it held before.
    for (auto it = r.recasts.rbegin(); it != r.recasts.rend(); ++it) {
        // The flag is lowered while recasting, so that a pending Break is not seen there, and then
        // put back for the caller.
        const int32_t saved_break = break_flag;
        break_flag = 0;
        dm_recast_var(it->first, it->second, r.N0);
        break_flag = saved_break;
    }
    if (ds_srt && !r.srt0.empty()) memcpy(ds_srt, r.srt0.data(), r.srt0.size() * sizeof(int16_t));
    ds_mirrors_refresh(r.ds);
}

}  // namespace
}  // namespace ds3_detail

// The result is cleared first and filled on success, so its counts are zero after a failure. Once
// the setup has been tried, ds3_close runs whatever the outcome, since it releases the file as
// well as undoing changes.
int32_t ds3_run(const char* path, const ds3_opts& opts, ds3_result* result)
{
    using namespace ds3_detail;
    *result = ds3_result{};
    ds3_rec r;
    r.o = &opts;
    r.ds = ds_current;
    if (!r.ds) return err_rc(909);
    r.K0 = ds_K;
    r.N0 = ds_N;
    r.last = r.N0;
    // Copies K0 + 1 entries, one more than there are variables; ds3_close puts back the same
    // number after a failure.
    if (ds_srt) r.srt0.assign(ds_srt, ds_srt + r.K0 + 1);
    int32_t rc = ds3_setup(r, path);
    if (!rc) rc = opts.append ? append_loop(r) : merge_loop(r, path);
    if (!rc) rc = ds3_finish(r);
    ds3_close(r, rc);
    if (!rc) {
        memcpy(result->counts, r.counts, sizeof r.counts);
        // An empty sort list marks the data as unsorted, since added observations follow the
        // master's whatever their keys are.
        int32_t none = 0;
        dm_sort_list_set(&none, 0);
    }
    return rc;
}
