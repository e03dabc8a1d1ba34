// The readers of strLs that do not read the strL section in file order:
// the filtered reader (ds2) of use with if or in, which fetches the strings
// of earlier observations on demand, and the random-access reader (sdsr)
// of merge and append. Both keep an index dataset of where each string is.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include "core/errors.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "fileio/dta/dta_data.h"
#include "fileio/dta/dta_internal.h"

using dta_detail::cell_clear;
using dta_detail::cell_holder;
using dta_detail::load_u32;

// ---- The index datasets of the readers ------------------------------------------------------------

namespace {

// An index dataset: variables "strl1" .. "strlNK" and "filepos", all of
// the reference code (8 bytes a cell), nobs observations of zero bytes.
// Variable k, observation o: the loaded cell (var, obs as two 32-bit
// numbers) that holds the string of the file's k-th strL variable at o;
// "filepos": the offset of observation o's first block.
dsadf* index_new(io_bfile* f, int32_t nk, uint32_t nobs, const char* what,
                 std::initializer_list<const char*> mapping_msg, int32_t* rc)
{
    // The index takes 8 bytes per strL cell: no more than the file's
    // records hold, whatever its header claims.
    const int64_t size = dta_detail::file_size(f);
    // Dividing the file size rather than multiplying the header's count keeps the test free of
    // overflow. With nk = 2 and a file of 8000 bytes the limit is 8000 / 16 = 500 observations,
    // and a header claiming more is reported as a truncated file before any index memory is asked
    // for.
    if (nk > 0 && size >= 0 && nobs > static_cast<uint64_t>(size) / (8u * static_cast<uint64_t>(nk))) {
        *rc = dta_msg_truncated();
        return nullptr;
    }
    // Room is needed for nk + 1 variables, the extra one being "filepos". The request is at least
    // 120 and at most 32767: nk = 5 asks for 120, nk = 300 for 301.
    const int32_t kmax = std::min(std::max(nk + 1, 120), 32767);
    dsadf* ix = ds_new_aux(rc, kmax, 0, 0, what);
    if (!ix) return nullptr;
    char name[32];
    // The order matters to the accessors below: strL number k must be variable k, and "filepos"
    // must be variable nk + 1, since cells are found by number and not by name.
    for (int32_t k = 1; k <= nk + 1; ++k) {
        if (k <= nk)
            snprintf(name, sizeof name, "strl%d", k);
        else
            snprintf(name, sizeof name, "filepos");
        if ((*rc = ds_add_var(ix, ST_STRL_FILEREF, name, nullptr))) {
            ds_delete(ix);
            return nullptr;
        }
    }
    if (nobs > 0) {
        // The observations are added after the variables, so this is where the bulk of the index
        // is allocated. On failure the caller's own advice is printed, the index is deleted, and
        // *rc keeps the code.
        if ((*rc = ds_add_obs(ix, nobs, 1))) {
            out_level_scope lv(OUT_ERROR);
            out_sync_class();
            out_text("\n");
            for (const char* line : mapping_msg) {
                out_ovtx(line);
                out_ovtx("\n");
            }
            ds_delete(ix);
            return nullptr;
        }
    }
    return ix;
}

// A var of 0 means that the string is not in memory at present. Loaded variables count from 1, so
// 0 cannot be a real cell, and a fresh index of zero bytes says "nothing loaded" everywhere.
void index_get(const dsadf* ix, int32_t k, uint32_t o, uint32_t* var, uint32_t* obs)
{
    const char* cell = ds_cell_ptr(ix, static_cast<uint32_t>(k), o);
    *var = load_u32(cell);
    *obs = load_u32(cell + 4);
}

void index_set(dsadf* ix, int32_t k, uint32_t o, uint32_t var, uint32_t obs)
{
    char* cell = ds_cell_ptr(ix, static_cast<uint32_t>(k), o);
    // The variable goes into the first four bytes and the observation into the last four, as
    // index_get reads them. Copying bytes makes no assumption about the alignment of the cell.
    memcpy(cell, &var, 4);
    memcpy(cell + 4, &obs, 4);
}

// An offset of 0 means that no block of observation o has been seen. A real block cannot lie
// there, because the file's header comes first.
uint64_t filepos_get(const dsadf* ix, int32_t nk, uint32_t o)
{
    uint64_t p;
    memcpy(&p, ds_cell_ptr(ix, static_cast<uint32_t>(nk + 1), o), 8);
    return p;
}

void filepos_set(dsadf* ix, int32_t nk, uint32_t o, uint64_t p)
{
    memcpy(ds_cell_ptr(ix, static_cast<uint32_t>(nk + 1), o), &p, 8);
}

// Per file variable (1..K) its number among the file's strL variables.
int32_t* k_map(const dta_strl_list* file_strls, int32_t K, int32_t* nk)
{
    // Zeroed memory makes 0 the mark of a variable that is not a strL; the readers test for it
    // before they use a number from the map. The caller frees the array.
    auto* k_of = static_cast<int32_t*>(calloc(static_cast<size_t>(K) + 1, sizeof(int32_t)));
    if (!k_of) return nullptr;
    *nk = 0;
    for (int32_t e = 0; e < file_strls->count; ++e) {
        const int32_t v = file_strls->vars[e];
        // Numbers are given in list order: strL variables 3 and 7 give k_of[3] = 1, k_of[7] = 2
        // and *nk = 2. Entries outside 1..K are passed over and take no number.
        if (v >= 1 && v <= K) k_of[v] = ++*nk;
    }
    return k_of;
}

// A second record on the file of f for the strL section, standing just
// after "<strls>", whose offset goes to *start. On failure *f2 may be set:
// the caller's release closes it.
int32_t open_strls_reader(io_bfile* f, const dta_hdr* h, io_bfile** f2, uint64_t* start)
{
    int32_t rc = 0;
    *f2 = io_bf_reopen(f, &rc);
    if (!*f2) return rc ? rc : 603;
    io_bf_set_noisy(*f2, f->noisy);
    // The section is reached through the header's map, so h must already hold the map read from
    // the file. The main record f keeps its own position and can go on reading data records while
    // strings are fetched here.
    if ((rc = dta_seek(*f2, static_cast<int64_t>(h->map[DTA_MAP_STRLS]), 0))) return rc;
    if ((rc = dta_expect_marker(*f2, "<strls>"))) return rc;
    return dtatell(*f2, start);
}

void close_strls_reader(io_bfile* f2)
{
    if (!f2) return;
    io_bf_set_noisy(f2, 0);
    io_bf_close(f2);
}

}  // namespace

// ---- Filtered reader --------------------------------------------------------------------------------

struct dta_ds2 {
    io_bfile* f2 = nullptr;
    dta_hdr h{};
    // Set only when the file can hold strLs and at least one is loaded. While it is 0, f2, index
    // and k_of stay null and must not be used.
    uint8_t active = 0;
    uint64_t start = 0;
    // Offset on f2 from which the search for an observation's own strings resumes. It only moves
    // forward, even when an earlier block is read again for a back reference.
    uint64_t cursor = 0;
    dsadf* index = nullptr;
    int32_t nk = 0;
    int32_t* k_of = nullptr;      // per file variable its strL number
    int32_t* file_var = nullptr;  // per loaded variable (1-based) its file variable
    int32_t nsel = 0;
    // Both lists are borrowed: they are not copied or freed here, so the caller must keep them
    // until the reader is finished or released.
    const dta_strl_list* file_strls = nullptr;
    const dta_strl_list* loaded_strls = nullptr;
    int32_t first = 0, last = 0;
    int64_t width = 0;
    int32_t cur_i = 0;  // file observation of the last load, 0 when none
    uint32_t cur_j = 0;
    // Together with "filepos" this tells "not reached yet" (beyond highest) from "passed, and had
    // no block" (up to highest, offset 0).
    uint32_t highest = 0;  // highest block observation seen
};

namespace {

constexpr const char* DS2_WHAT = "Orvel's ds2 system for reading {bf:strL}s from {bf:.dta} files";

// Finds block (v,o) on the second file from where it stands and stores its
// string into cell (hv, j) of the current dataset.
int32_t ds2_find(dta_ds2* r, uint32_t v, uint32_t o, uint32_t hv, uint32_t j)
{
    // The search relies on blocks rising by observation and then by variable. Looking for (4,5) it
    // passes (2,5), but meeting (5,5) or (1,6) proves that the block is absent, so it stops there
    // instead of reading to the end of the section.
    for (;;) {
        uint64_t p = 0;
        if (int32_t rc = dtatell(r->f2, &p)) return rc;
        dta_gso_block b{};
        const int32_t got = dta_read_gso_header_or_end(r->f2, &r->h, &b);
        // The header reader answers 0 for a block, 1 at the end of the section, and a negated
        // return code on failure.
        if (got < 0) return -got;
        if (got == 1 || b.o > o || (b.o == o && b.v > v)) return dta_msg_strl_not_found(v, o);
        // Only the first block of an observation raises highest, so "filepos" holds the start of
        // that observation's run of blocks. The test above has already turned away b.o > o, which
        // keeps the recorded row no higher than the observation asked for.
        if (b.o > r->highest) {
            r->highest = b.o;
            if (b.o >= 1) filepos_set(r->index, r->nk, b.o, p);
        }
        if (b.v == v && b.o == o) {
            strl_gso* value = nullptr;
            if (int32_t rc = dta_read_gso_data(r->f2, &b, &value)) return rc;
            uint64_t after = 0;
            if (int32_t rc = dtatell(r->f2, &after)) {
                strl_gso_release(value);
                return rc;
            }
            // A back reference may have been read far behind the cursor; taking its end would send
            // the next search over blocks already passed.
            if (after > r->cursor) r->cursor = after;
            // No value means there is nothing to store: the cell stays the empty strL that
            // dta_ds2_load_obs made of it.
            if (!value) return 0;
            const int status = ds_set_strl_gso(ds_current, hv, j, value);
            return status ? err_dsa_rc(status) : 0;
        }
        if (int32_t rc = dta_skip_items(r->f2, b.len, 1)) return rc;
    }
}

// Blocks of observations before first: their offsets are recorded, their
// contents passed over.
int32_t ds2_prescan(dta_ds2* r)
{
    if (int32_t rc = dta_seek(r->f2, static_cast<int64_t>(r->start), 0)) return rc;
    for (;;) {
        uint64_t p = 0;
        if (int32_t rc = dtatell(r->f2, &p)) return rc;
        // Taken before the header is read, so that when the loop breaks the cursor is at the start
        // of the first block of observation first or later, or at the end of the section. The
        // final seek goes back there because the header has by then been consumed.
        r->cursor = p;
        dta_gso_block b{};
        const int32_t got = dta_read_gso_header_or_end(r->f2, &r->h, &b);
        if (got < 0) return -got;
        if (got == 1 || b.o >= static_cast<uint32_t>(r->first)) break;
        if (b.o > r->highest) {
            r->highest = b.o;
            if (b.o >= 1) filepos_set(r->index, r->nk, b.o, p);
        }
        if (int32_t rc = dta_skip_items(r->f2, b.len, 1)) return rc;
    }
    return dta_seek(r->f2, static_cast<int64_t>(r->cursor), 0);
}

}  // namespace

// Checks the range, builds the variable map, prepares the second record and the index if strLs are
// loaded, and leaves f at data record first. Each failure after the allocation goes through fail,
// which releases whatever has been built so far. On success *rc is 0 and the caller ends with
// dta_ds2_finish or dta_ds2_release.
dta_ds2* dta_ds2_open(io_bfile* f, dta_hdr* h, const int32_t* sel, int32_t nsel, const dta_strl_list* file_strls,
                      const dta_strl_list* loaded_strls, int32_t first, int32_t last, int64_t width, int32_t* rc)
{
    auto* r = new (std::nothrow) dta_ds2;
    if (!r) {
        *rc = err_rc(909);
        return nullptr;
    }
    *rc = 0;
    r->h = *h;
    r->file_strls = file_strls;
    r->loaded_strls = loaded_strls;
    r->first = first;
    r->last = last;
    r->width = width;
    const int32_t K = std::max<int32_t>(h->K, 0);
    r->nsel = sel ? nsel : K;

    auto fail = [&](int32_t code) -> dta_ds2* {
        *rc = code;
        dta_ds2_release(r);
        return nullptr;
    };

    if (first < 1 || first > last || last > h->N) return fail(9767);
    r->file_var = static_cast<int32_t*>(malloc(sizeof(int32_t) * (static_cast<size_t>(r->nsel) + 1)));
    if (!r->file_var) return fail(err_rc(909));
    r->file_var[0] = 0;
    // Without sel the loaded variables are the file's own, one to one. With sel = {4, 9}, loaded
    // variable 1 is file variable 4 and loaded variable 2 is file variable 9.
    for (int32_t i = 1; i <= r->nsel; ++i) r->file_var[i] = sel ? sel[i - 1] : i;

    if (h->release > 116 && loaded_strls && loaded_strls->count > 0) {
        if (!file_strls) return fail(9766);
        r->active = 1;
        if (int32_t c = open_strls_reader(f, h, &r->f2, &r->start)) return fail(c);
        r->cursor = r->start;
        r->k_of = k_map(file_strls, K, &r->nk);
        if (!r->k_of) return fail(err_rc(909));
        int32_t irc = 0;
        // The index needs rows only up to last, since a reference may not point past its own
        // observation. Loading observations 1 to 1000 of a million takes 1000 rows.
        r->index = index_new(f, r->nk, static_cast<uint32_t>(last), DS2_WHAT,
                             {"{p 4 4 2}", "The error occurred while Orvel was building",
                              "a mapping to extract the relevant {bf:strL}s.",
                              "You might be able to fit the data into memory",
                              "if you specified the {bf:nostrLs} option.", "If the error occurred during {bf:use}, you",
                              "could also try specifying an {bf:in} {it:range}.", "{p_end}"},
                             &irc);
        if (!r->index) return fail(irc ? irc : 909);
        // Later observations may refer to strings before first, so the offsets of those blocks are
        // gathered now. With first = 1 there is nothing to gather and the cursor is already right.
        if (first > 1)
            if (int32_t c = ds2_prescan(r)) return fail(c);
    }

    if (int32_t c = dta_read_data_open(f, h)) return fail(c);
    // With first = 11 this passes over 10 records of width bytes each.
    if (first > 1)
        if (int32_t c = dta_skip_items(f, static_cast<int64_t>(first) - 1, width)) return fail(c);
    return r;
}

// Turns the file references in row j, just read from file observation i, into strings. An own
// string is searched for forward from the cursor, so calls must come with rising i, and the strL
// variables of a row in rising file order. A string of an earlier cell is copied from memory if
// its observation was kept, and otherwise read again from the file.
int32_t dta_ds2_load_obs(dta_ds2* r, int32_t i, int32_t j)
{
    dsadf* ds = ds_current;
    r->cur_i = i;
    r->cur_j = static_cast<uint32_t>(j);
    const dta_strl_list* ls = r->loaded_strls;
    if (!ls) return 0;
    const uint32_t K = static_cast<uint32_t>(std::max<int16_t>(r->h.K, 0));
    for (int32_t e = 0; e < ls->count; ++e) {
        const uint32_t hv = static_cast<uint32_t>(ls->vars[e]);
        const uint32_t x = static_cast<uint32_t>(r->file_var[hv]);
        char* cell = ds_cell_ptr(ds, hv, static_cast<uint32_t>(j));
        uint32_t v, o;
        dta_cell_get_vo(cell, r->h.release, &v, &o);
        // Clearing comes before every return below, so an error cannot leave raw reference bytes
        // where a strL cell is expected.
        cell_clear(cell);  // the reference is read; the cell becomes an empty strL
        if (v == 0 && o == 0) continue;
        if (v == 0 || o == 0) return dta_msg_strl_corrupt(3);
        if (!r->active) return dta_msg_strl_not_found(v, o);
        const uint32_t ui = static_cast<uint32_t>(i);
        // A reference may name its own cell or one before it, by observation and then variable. In
        // observation 5, variable 3, the references (2,5) and (9,4) are accepted, while (4,5) and
        // (1,6) are corrupt.
        if (o > ui || (o == ui && v > x)) return dta_msg_strl_corrupt(5);
        if (v == x && o == ui) {
            if (int32_t rc = dta_seek(r->f2, static_cast<int64_t>(r->cursor), 0)) return rc;
            if (int32_t rc = ds2_find(r, v, o, hv, static_cast<uint32_t>(j))) return rc;
            // Recorded so that later references to this string are copied from the loaded cell
            // without touching the file.
            index_set(r->index, r->k_of[x], ui, hv, static_cast<uint32_t>(j));
            continue;
        }
        // The bound is tested first because v comes from the file and is used as a subscript of
        // k_of.
        if (v > K || r->k_of[v] == 0) return dta_msg_strl_corrupt(6);
        const int32_t k = r->k_of[v];
        uint32_t dv, dobs;
        index_get(r->index, k, o, &dv, &dobs);
        if (dv != 0) {
            const int status = ds_strl_copy(ds, hv, static_cast<uint32_t>(j), dv, dobs);
            if (status) return err_dsa_rc(status);
            continue;
        }
        // With highest = 40, observation 30 without an offset was passed and has no block, so the
        // reference is corrupt; observation 45 has not been reached, and the search goes on from
        // the cursor.
        uint64_t at = filepos_get(r->index, r->nk, o);
        if (at == 0) {
            // Blocks of observations beyond the furthest one seen lie after
            // the cursor; an observation already passed without a block
            // has no string.
            if (o <= r->highest) return dta_msg_strl_corrupt(7);
            at = r->cursor;
        }
        if (int32_t rc = dta_seek(r->f2, static_cast<int64_t>(at), 0)) return rc;
        // The cell filled here is not entered in the index. Its entry would stand in row o, while
        // dta_ds2_forget_obs clears only row cur_i, so dropping this observation would leave an
        // entry pointing at a reused cell.
        if (int32_t rc = ds2_find(r, v, o, hv, static_cast<uint32_t>(j))) return rc;
    }
    return 0;
}

// Undoes the last dta_ds2_load_obs when the observation is not kept. Its index entries go back to
// 0, so later references to it are read from the file through "filepos" and not from a row that by
// then holds another observation. A second call does nothing, as cur_i is 0.
void dta_ds2_forget_obs(dta_ds2* r)
{
    if (r->cur_i == 0) return;
    if (r->active)
        for (int32_t k = 1; k <= r->nk; ++k) index_set(r->index, k, static_cast<uint32_t>(r->cur_i), 0, 0);
    // The observation's record is overwritten next: its strings go now.
    if (r->loaded_strls && ds_current) {
        for (int32_t e = 0; e < r->loaded_strls->count; ++e) {
            const uint32_t hv = static_cast<uint32_t>(r->loaded_strls->vars[e]);
            char* cell = ds_cell_ptr(ds_current, hv, r->cur_j);
            // The holder must be freed before the cell is cleared, since the cell is what leads to
            // it.
            if (dsablobdf* holder = cell_holder(cell)) strl_blob_free(holder);
            cell_clear(cell);
        }
    }
    r->cur_i = 0;
}

// Takes the main record past the rest of the data and the strL section, so that the caller can
// read on with what follows. With a null f it only releases. The reader is gone afterwards
// whatever the result.
int32_t dta_ds2_finish(io_bfile* f, dta_ds2* r)
{
    int32_t rc = 0;
    if (f) {
        // With N = 100 and last = 60, 40 records remain to be passed over.
        const int64_t after = static_cast<int64_t>(r->h.N) - r->last;
        dta_hdr* h = &r->h;
        if (after > 0) rc = dta_skip_items(f, after, r->width);
        if (!rc) rc = dta_read_data_close(f, h);
        if (!rc && h->release >= 117) {
            // The strings were fetched through f2, so on f the section has still to be passed,
            // whether or not any of them was loaded.
            if (r->file_strls && r->file_strls->count > 0)
                rc = dta_skip_strls(f, h);
            else
                rc = dta_read_strls_empty(f, h);
        }
    }
    dta_ds2_release(r);
    return rc;
}

// Also serves a reader that dta_ds2_open had only partly built. The two strL lists belong to the
// caller and are left alone.
void dta_ds2_release(dta_ds2* r)
{
    if (!r) return;
    close_strls_reader(r->f2);
    ds_delete(r->index);
    free(r->k_of);
    free(r->file_var);
    delete r;
}

// ---- Random-access reader -------------------------------------------------------------------------

int32_t dta_sdsr_open(dta_sdsr* r, const dta_strl_list* file_strls, io_bfile* f, dta_hdr* h)
{
    *r = dta_sdsr{};
    // Nothing to fetch: the reader stays inactive and this counts as success. dta_sdsr_note then
    // does nothing, and dta_sdsr_fetch accepts only v = 0.
    if (!file_strls || file_strls->count == 0 || h->N <= 0) return 0;
    r->h = *h;
    r->active = 1;
    auto fail = [&](int32_t code) {
        dta_sdsr_close(r);
        return code;
    };
    if (int32_t c = open_strls_reader(f, h, &r->f2, &r->start)) return fail(c);
    dta_gso_block b{};
    const int32_t got = dta_read_gso_header_or_end(r->f2, &r->h, &b);
    if (got < 0) return fail(-got);
    if (got == 1) {
        r->empty = 1;
    } else {
        // The three values describe the furthest block seen so far, with cur_off at its header and
        // not after its contents, so that the block itself can still be read.
        r->cur_off = r->start;
        r->cur_obs = b.o;
        r->cur_var = b.v;
    }
    r->k_of = k_map(file_strls, std::max<int16_t>(h->K, 0), &r->nk);
    if (!r->k_of) return fail(err_rc(909));
    int32_t irc = 0;
    r->index = index_new(f, r->nk, static_cast<uint32_t>(h->N), "Orvel's ds-sdsr system for reading {bf:strL}s",
                         {"{p 4 4 2}", "The error occurred while Orvel was building",
                          "a mapping to extract the relevant {bf:strL}s", "from the using data.",
                          "You might be able to fit the data into memory", "if you excluded the {bf:strL}s using",
                          "{bf:merge}'s or {bf:append}'s {bf:keep()} option.", "{p_end}"},
                         &irc);
    if (!r->index) return fail(irc ? irc : 909);
    if (!r->empty && r->cur_obs >= 1) filepos_set(r->index, r->nk, r->cur_obs, r->start);
    return 0;
}

// Gives the string (v,o) of the file as a holder for the current dataset; *holder stays null for
// an empty string and on failure. A string the index knows in memory is shared; otherwise it is
// read from the file. The new place is not recorded here, because only the caller knows which cell
// will take the holder: it reports it with dta_sdsr_note.
int32_t dta_sdsr_fetch(dsablobdf** holder, dta_sdsr* r, uint32_t v, uint32_t o)
{
    *holder = nullptr;
    if (v == 0) return 0;
    if (!r->active) return 9311;
    if (r->empty) return dta_msg_strl_not_found(v, o);
    const uint32_t K = static_cast<uint32_t>(std::max<int16_t>(r->h.K, 0));
    const uint32_t N = static_cast<uint32_t>(std::max<int32_t>(r->h.N, 0));
    if (v > K || r->k_of[v] == 0) return dta_msg_strl_corrupt(6);
    if (o == 0 || o > N) return dta_msg_strl_corrupt(3);
    const int32_t k = r->k_of[v];
    dsadf* ds = ds_current;

    uint32_t d, e;
    index_get(r->index, k, o, &d, &e);
    if (d != 0) {
        // The noted cell is checked against the dataset as it is now, which may have changed since
        // the note was made.
        if (!ds || d > ds_K || e == 0 || e > ds_N) return 9211;
        dsablobdf* source = ds_strl_blob(ds, d, e);
        if (!source) return 0;  // the cell is empty now: so is the string
        dsablobdf* shared = strl_cell_share(ds->blobs, nullptr, source);
        // The returned pointer may carry a status instead of a holder, so it must be tested before
        // it is handed out.
        if (strl_is_status(shared)) return err_dsa_rc(strl_status_of(shared));
        *holder = shared;
        return 0;
    }

    uint64_t at;
    // The search starts at the furthest block seen if the wanted one is there or beyond, and
    // otherwise at the first block of observation o. With the furthest block at variable 3,
    // observation 10, requests (5,10) and (1,12) start there, while (2,10) and (7,4) go back
    // through "filepos".
    if (r->cur_obs < o || (r->cur_obs == o && r->cur_var <= v)) {
        if (r->cur_off == 0) return 9299;
        at = r->cur_off;
    } else {
        at = filepos_get(r->index, r->nk, o);
        if (at == 0) return dta_msg_strl_not_found(v, o);
    }
    if (int32_t rc = dta_seek(r->f2, static_cast<int64_t>(at), 0)) return rc;
    const int hsize = dta_gso_header_size(&r->h);
    for (;;) {
        dta_gso_block b{};
        const int32_t got = dta_read_gso_header_or_end(r->f2, &r->h, &b);
        if (got < 0) return -got;
        if (got == 1) return dta_msg_strl_not_found(v, o);
        uint64_t now = 0;
        if (int32_t rc = dtatell(r->f2, &now)) return rc;
        // The position is taken after the header, so the header's size is subtracted to get the
        // block's start. With a header of 20 bytes and now = 1020, the block begins at 1000.
        const uint64_t p = now - static_cast<uint64_t>(hsize);
        if (b.o > r->cur_obs) {
            r->cur_off = p;
            r->cur_obs = b.o;
            r->cur_var = b.v;
            if (b.o >= 1) filepos_set(r->index, r->nk, b.o, p);
        } else if (b.o == r->cur_obs && b.v > r->cur_var) {
            // Within the same observation only the furthest position moves on; "filepos" must keep
            // the observation's first block, or its earlier variables could no longer be found.
            r->cur_off = p;
            r->cur_var = b.v;
        }
        if (b.v == v && b.o == o) {
            strl_gso* value = nullptr;
            if (int32_t rc = dta_read_gso_data(r->f2, &b, &value)) return rc;
            if (!value) return 0;
            // The holder is made in the dataset's own store, so without a dataset the value just
            // read has to be released here.
            if (!ds) {
                strl_gso_release(value);
                return 9211;
            }
            dsablobdf* fresh = strl_cell_set(ds->blobs, nullptr, value);
            if (strl_is_status(fresh)) return err_dsa_rc(strl_status_of(fresh));
            *holder = fresh;
            return 0;
        }
        // Blocks before the wanted one are passed over; the first one after it shows that the
        // wanted block does not exist.
        if (b.o < o || (b.o == o && b.v < v)) {
            if (int32_t rc = dta_skip_items(r->f2, b.len, 1)) return rc;
            continue;
        }
        return dta_msg_strl_not_found(v, o);
    }
}

// Records that string (v,o) of the file now stands in cell (d,e) of the current dataset, so that
// the next fetch shares it. Passing d = 0 removes the entry and sends later fetches back to the
// file. References outside the file's range, or to a variable that is not a strL, are ignored.
void dta_sdsr_note(dta_sdsr* r, uint32_t v, uint32_t o, uint32_t d, uint32_t e)
{
    if (!r->active || !r->index || v == 0 || o == 0) return;
    if (v > static_cast<uint32_t>(std::max<int16_t>(r->h.K, 0)) || o > static_cast<uint32_t>(r->h.N)) return;
    const int32_t k = r->k_of[v];
    if (k) index_set(r->index, k, o, d, e);
}

// Closes only the second record; the caller's own record on the file stays open. Resetting *r
// makes the reader inactive, so no freed pointer remains in it.
void dta_sdsr_close(dta_sdsr* r)
{
    close_strls_reader(r->f2);
    ds_delete(r->index);
    free(r->k_of);
    *r = dta_sdsr{};
}
