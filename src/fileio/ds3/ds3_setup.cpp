// The setup of a ds3 run: the using file's descriptors, the variables
// wanted, the keys and their checks, the classification into common and new
// variables, mismatches and widening, the new variables and their labels,
// and the priming of the record stream.
#include <algorithm>
#include <cstring>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/sort.h"
#include "data/vlabels.h"
#include "fileio/ds3/ds3_internal.h"
#include "fileio/dta/dta_old_text.h"

namespace ds3_detail {
namespace {


// The readers take the parts of the file in the order of these calls, each from where the one
// before stopped, so the calls cannot be reordered.
int32_t read_descriptors(ds3_rec& r)
{
    if (int32_t rc = dta_read_header(r.f, &r.h)) return rc;
    r.uK = r.h.K;
    // A negative count is taken as no observations; the loops and sizes that use uN rely on it
    // being at least 0.
    r.uN = std::max<int32_t>(r.h.N, 0);
    if (r.uK > 0 && static_cast<uint32_t>(r.uK) > ds_maxvar) return err_rc(900);
    const size_t K = static_cast<size_t>(std::max(r.uK, 0));
    // The arrays have at least one entry more than there are variables, so they are not empty even
    // for a file without variables.
    r.utypes.assign(K + 1, 0);
    r.unames.assign((K + 1) * DS_NAME_SIZE, 0);
    r.ufmts.assign((K + 1) * DS_FMT_SIZE, 0);
    r.uvlnames.assign((K + 1) * DS_NAME_SIZE, 0);
    r.usrt.assign(K + 2, 0);
    if (int32_t rc = dta_read_types(r.f, &r.h, 1, r.utypes.data(), &r.rwidth)) return rc;
    r.width = r.rwidth;
    // The record plan takes the codes as read (a strL as a file reference);
    // everything else sees a strL as a strL.
    if (int32_t rc = dta_swapper_build(&r.sw, &r.h, r.uK, r.utypes.data())) return rc;
    for (uint16_t& t : r.utypes)
        if (t == ST_STRL_FILEREF) t = ST_STRL;
    if (int32_t rc = dta_read_varnames(r.f, &r.h, r.unames.data())) return rc;
    if (int32_t rc = dta_read_sortlist(r.f, &r.h, r.usrt.data())) return rc;
    if (int32_t rc = dta_read_formats(r.f, &r.h, r.uK, r.ufmts.data())) return rc;
    return dta_read_vlnames(r.f, &r.h, r.uvlnames.data());
}

// The longest UTF-8 form of the cells of each wanted str# variable of an
// old file, found by a pass over its data before anything changes; the
// file is left where it was.
int32_t scan_old_text(ds3_rec& r, const std::vector<int32_t>& strs, std::vector<size_t>* longest)
{
    // read_labels later reads the variable labels from this position, so the pass has to come back
    // to it at the end.
    uint64_t back = 0;
    if (int32_t rc = dtatell(r.f, &back)) return rc;
    if (int32_t rc = dta_read_varlabels_open(r.f, &r.h)) return rc;
    if (int32_t rc = dta_skip_varlabels(r.f, &r.h, r.uK)) return rc;
    if (int32_t rc = dta_read_varlabels_close(r.f, &r.h)) return rc;
    if (int32_t rc = dta_skip_chars(r.f, &r.h)) return rc;
    if (int32_t rc = dta_check_room(r.f, r.uN, r.rwidth)) return rc;
    if (int32_t rc = dta_read_data_open(r.f, &r.h)) return rc;
    // At least one byte, so that the buffer is not empty when the record width is 0.
    std::vector<char> rec(static_cast<size_t>(std::max<int64_t>(r.rwidth, 1)));
    std::vector<char> u(3 * ST_STR_MAX + 1);
    // The file is sorted by its keys' old bytes: a text key whose UTF-8
    // texts compare otherwise than those bytes for two neighbouring
    // observations would pair observations wrongly, so the file is refused
    // as unsorted (a use, sort and save of it mends it).
    std::vector<std::string> prev_raw(r.keys.size()), prev_text(r.keys.size());
    auto sign = [](int c) { return (c > 0) - (c < 0); };
    int32_t polls = 0;
    for (int32_t o = 0; o < r.uN; ++o) {
        if (++polls >= 1000) {
            if (dm_poll_break(polls)) return 1;
            polls = 0;
        }
        if (int32_t rc = dta_read(r.f, rec.data(), r.rwidth)) return rc;
        for (size_t i = 0; i < strs.size(); ++i) {
            const size_t j = static_cast<size_t>(strs[i]);
            const char* cell = rec.data() + r.roffs[j];
            // A negative length leaves longest alone: old_text_record then stores the bytes as
            // they are, and these fit the old width.
            const long len = dta_old_text_into(cell, strnlen(cell, r.rtypes[j]), u.data(), u.size());
            if (len > 0) (*longest)[i] = std::max((*longest)[i], static_cast<size_t>(len));
        }
        for (size_t k = 0; k < r.keys.size(); ++k) {
            const key& kk = r.keys[k];
            // uoff is still an offset in the file's own record here; plan_old_text moves it to the
            // slot's layout after this pass.
            if (!kk.str || !ds_is_str(kk.utype)) continue;
            const char* cell = rec.data() + kk.uoff;
            std::string raw(cell, strnlen(cell, kk.utype));
            const long len = dta_old_text_into(raw.data(), raw.size(), u.data(), u.size());
            std::string text = len >= 0 ? std::string(u.data(), static_cast<size_t>(len)) : raw;
            // compare promises no more than a sign, so signs are what is compared. The file is
            // refused if the old bytes of two neighbours give -1 and their texts 1, and also if
            // different bytes become equal texts. The first record has no neighbour before it.
            if (o > 0 && sign(prev_raw[k].compare(raw)) != sign(prev_text[k].compare(text))) {
                out_level_scope lvl(OUT_ERROR);
                out_textf("the texts of key %s read as UTF-8 do not keep the using file's sort order\n",
                          mname(kk.mv));
                return not_sorted("using data ");
            }
            // Swapping hands this record's texts on as the next one's neighbours without copying
            // them.
            prev_raw[k].swap(raw);
            prev_text[k].swap(text);
        }
    }
    return dta_seek(r.f, static_cast<int64_t>(back), 0);
}

// The record plan of an old file: each wanted str# variable whose texts
// grow in UTF-8 is as wide as its longest text, so that the master's
// variable is widened, or the new one made, to hold it.
int32_t plan_old_text(ds3_rec& r)
{
    if (r.h.release >= 118) return 0;
    const size_t K = static_cast<size_t>(r.uK);
    // rtypes and roffs keep the file's layout for reading, while utypes and offs describe the
    // slot. Widths of 4, 5 and 2 give roffs of 0, 4, 9 and 11.
    r.rtypes = r.utypes;
    r.roffs.assign(K + 1, 0);
    for (size_t j = 0; j < K; ++j) r.roffs[j + 1] = r.roffs[j] + ds_type_width(r.rtypes[j]);
    std::vector<int32_t> strs;
    for (size_t j = 0; j < K; ++j)
        if (r.flag[j] && ds_is_str(r.rtypes[j])) strs.push_back(static_cast<int32_t>(j));
    const bool text_keys = std::any_of(r.keys.begin(), r.keys.end(), [](const key& k) { return k.str && ds_is_str(k.utype); });
    // With no text to convert the records go straight into the slots: old_text stays false and
    // width stays equal to rwidth.
    if (strs.empty() && !text_keys) return 0;
    std::vector<size_t> longest(strs.size(), 0);
    if (r.uN > 0)
        if (int32_t rc = scan_old_text(r, strs, &longest)) return rc;
    for (size_t i = 0; i < strs.size(); ++i) {
        const size_t j = static_cast<size_t>(strs[i]);
        // Texts that fit keep the file's width, so a cell is not narrowed. A str5 whose longest
        // text takes 7 bytes becomes a str7.
        if (longest[i] <= r.rtypes[j]) continue;
        if (longest[i] > ST_STR_MAX) {
            out_level_scope lvl(OUT_ERROR);
            out_textf("variable %s in using data has texts longer than str%d once they are read as UTF-8\n", uname(r, strs[i]),
                      ST_STR_MAX);
            return 459;
        }
        r.utypes[j] = static_cast<uint16_t>(longest[i]);
    }
    r.offs.assign(K + 1, 0);
    // The offsets move with the widened cells: widths 4, 5 and 2 with the middle one now 7 give 0,
    // 4, 11 and 13, and the last of these is the slot's width.
    for (size_t j = 0; j < K; ++j) r.offs[j + 1] = r.offs[j] + ds_type_width(r.utypes[j]);
    r.width = r.offs[K];
    // The keys were found in the file's own record.
    for (key& k : r.keys)
        for (size_t j = 0; j < K; ++j)
            if (r.roffs[j] == k.uoff && r.rtypes[j] == k.utype) {
                // The key comparisons of the loops read the slots, so a key needs the offset and
                // width it has there.
                k.uoff = r.offs[j];
                k.utype = r.utypes[j];
                // Without the break, the new offset could equal the old offset of a later
                // variable, and the key would be moved a second time.
                break;
            }
    r.raw.assign(static_cast<size_t>(std::max<int64_t>(r.rwidth, 1)), 0);
    r.old_text = true;
    return 0;
}

// Follows the error of the failed choice and hands its code on unchanged.
int32_t keep_paragraph(int32_t rc)
{
    out_level_scope lvl(OUT_ERROR);
    out_ovtx("{p 4 4 2}\nYou specified the\n{bf:keep(}{it:varlist}{bf:)} option.\nThe above error was the result of\n"
             "parsing the list of variables you\nsupplied against the using data.\n{p_end}\n");
    return rc;
}

int32_t choose_wanted(ds3_rec& r)
{
    // 1 stands for wanted and 0 for not wanted; classify later turns 1 into 2 for a common
    // variable or 3 for a new one. mvar stays 0 for a variable that is not wanted.
    r.flag.assign(static_cast<size_t>(r.uK), 1);
    r.mvar.assign(static_cast<size_t>(r.uK), 0);
    if (r.o->keep_vars) {
        std::vector<int32_t> vars;
        if (int32_t rc = r.o->keep_vars->choose(r.o->keep_vars->arg, r.unames.data(), r.utypes.data(), r.uK, &vars))
            return keep_paragraph(rc);
        // With a choice nothing is wanted until it is named. The numbers returned count from 1,
        // and those outside 1 to uK are ignored.
        std::fill(r.flag.begin(), r.flag.end(), 0);
        for (int32_t v : vars)
            if (v >= 1 && v <= r.uK) r.flag[static_cast<size_t>(v - 1)] = 1;
    }
    // Runs after the choice, so the file's "(e)" is left out even if it was asked for; ds3_finish
    // puts 0 in the master's own for added observations.
    for (int32_t j = 0; j < r.uK; ++j)
        if (strcmp(uname(r, j), "(e)") == 0) r.flag[static_cast<size_t>(j)] = 0;
    return 0;
}

int32_t find_keys(ds3_rec& r)
{
    bool missing = false;
    // A variable starts in the record where the widths of those before it add up to.
    std::vector<int32_t> offs(static_cast<size_t>(r.uK) + 1, 0);
    for (int32_t j = 1; j < r.uK; ++j) offs[static_cast<size_t>(j)] = offs[static_cast<size_t>(j - 1)] + ds_type_width(r.utypes[static_cast<size_t>(j - 1)]);
    for (int32_t mv : r.o->keys) {
        const char* name = mname(static_cast<uint32_t>(mv));
        int32_t found = -1;
        for (int32_t j = 0; j < r.uK && found < 0; ++j)
            if (strcmp(uname(r, j), name) == 0) found = j;
        if (found < 0) {
            out_level_scope lvl(OUT_ERROR);
            out_textf("variable %s not found in using data\n", name);
            // The loop goes on, so that each key the file lacks is named before 111 is returned.
            missing = true;
            continue;
        }
        // A key is needed for matching even if the keep list left it out.
        r.flag[static_cast<size_t>(found)] = 1;
        const uint16_t mt = ds_var_type(r.ds, static_cast<uint32_t>(mv));
        const uint16_t ut = r.utypes[static_cast<size_t>(found)];
        // str is set when both sides are str#. A string against a number, or a strL on either
        // side, leaves it false; check_keys refuses those before the loops compare anything.
        r.keys.push_back({static_cast<uint32_t>(mv), offs[static_cast<size_t>(found)], mt, ut, ds_is_str(mt) && ds_is_str(ut)});
    }
    return missing ? 111 : 0;
}

// Goes through the keys twice, strLs first, because the generic-type test would let a strL against
// a str# pass. All keys with the same kind of problem are listed before 106 is returned.
int32_t check_keys(ds3_rec& r)
{
    bool strl = false, generic = false;
    {
        out_level_scope lvl(OUT_ERROR);
        for (const key& k : r.keys) {
            const bool ms = k.mtype == ST_STRL, us = k.utype == ST_STRL;
            if (!ms && !us) continue;
            strl = true;
            out_ovtxf("{p 0 2 2}\nkey variable %s is {bf:strL}%s\n{p_end}\n", mname(k.mv),
                      ms && us ? "." : (ms ? " in master data." : " in using data."));
        }
        if (strl) {
            out_ovtx("{p 4 4 2}\nThe key variables -- the variables on\nwhich observations are\nmatched -- can be "
                     "{bf:str}{it:#}, but\nthey cannot be {bf:strL}s.\n{p_end}\n");
            return 106;
        }
        for (const key& k : r.keys) {
            if (ds_is_numeric(k.mtype) == ds_is_numeric(k.utype)) continue;
            generic = true;
            std::string mt = dm_stype_name(k.mtype);
            out_textf("key variable %s is %s in master but %s in using data\n", mname(k.mv), mt.c_str(),
                      dm_stype_name(ds_base_type(k.utype)));
        }
        if (generic) {
            out_ovtx("{p 4 4 2}\nEach key variable -- the variables on\nwhich observations are\nmatched -- must be of "
                     "the same generic\ntype in the master and using datasets.\nSame generic type means both numeric "
                     "or\nboth string.\n{p_end}\n");
            return 106;
        }
    }
    return 0;
}

}  // namespace
}  // namespace ds3_detail

// Types are reduced to their base first, so the variants of an old file count as the plain type. A
// str10 against a str5 gives 1 and the reverse 0; float against long gives 0 both ways, since
// neither holds every value of the other.
int ds3_type_cmp(uint16_t m, uint16_t u)
{
    m = ds_base_type(m);
    u = ds_base_type(u);
    if (m == u) return 1;
    const bool mnum = ds_is_numeric(m), unum = ds_is_numeric(u);
    if (mnum != unum) return 2;
    if (!mnum) {
        if (m == ST_STRL) return 1;
        return u != ST_STRL && u <= m ? 1 : 0;
    }
    if (m == ST_DOUBLE) return 1;
    // Float and long both hold each byte and int value exactly.
    if (m == ST_FLOAT || m == ST_LONG) return u == ST_BYTE || u == ST_INT ? 1 : 0;
    if (m == ST_INT) return u == ST_BYTE ? 1 : 0;
    // What is left is a byte master against some other numeric type, which it cannot hold.
    return 0;
}

// Meant for pairs where ds3_type_cmp gave 0. A float or a long then faces the other or a double,
// and double holds both; a byte, an int or a str# takes the using type, so int against float
// becomes float.
uint16_t ds3_wider_type(uint16_t m, uint16_t u)
{
    m = ds_base_type(m);
    u = ds_base_type(u);
    if (m == ST_FLOAT || m == ST_LONG) return ST_DOUBLE;
    return u;
}

namespace ds3_detail {
namespace {

// Whether two observations of a strL variable hold the same bytes.
bool same_strl(const dsadf* ds, uint32_t v, uint32_t a, uint32_t b)
{
    // The lengths are compared first, so memcmp over na bytes stays within both strings.
    int64_t na = 0, nb = 0;
    const char* pa = ds_strl_text(ds, v, a, &na);
    const char* pb = ds_strl_text(ds, v, b, &nb);
    return na == nb && memcmp(pa, pb, static_cast<size_t>(na)) == 0;
}

// Needs the flags from choose_wanted and find_keys and the widths settled by plan_old_text, since
// the offsets computed here are those within a slot.
int32_t classify(ds3_rec& r)
{
    std::vector<int32_t> offs(static_cast<size_t>(r.uK) + 1, 0);
    for (int32_t j = 1; j <= r.uK; ++j)
        offs[static_cast<size_t>(j)] = offs[static_cast<size_t>(j - 1)] + ds_type_width(r.utypes[static_cast<size_t>(j - 1)]);
    uint32_t next = r.K0;
    for (int32_t j = 0; j < r.uK; ++j) {
        if (!r.flag[static_cast<size_t>(j)]) continue;
        uint32_t found = 0;
        for (uint32_t v = 1; v <= r.K0 && !found; ++v)
            if (strcmp(mname(v), uname(r, j)) == 0) found = v;
        const uint16_t ut = r.utypes[static_cast<size_t>(j)];
        if (found) {
            r.flag[static_cast<size_t>(j)] = 2;
            r.mvar[static_cast<size_t>(j)] = found;
            // X_BYTES is a placeholder for the kind; mismatches or plan_copies settles it, and
            // promote may still change the master type.
            r.common.push_back({offs[static_cast<size_t>(j)], ut, found, ds_var_type(r.ds, found), X_BYTES});
        } else {
            r.flag[static_cast<size_t>(j)] = 3;
            // The number is given out before the variable exists: with K0 = 10 the first new
            // variable is 11 and the second 12. add_new_vars adds them in the same order.
            r.mvar[static_cast<size_t>(j)] = ++next;
            // Old files' single-missing codes are read through a double.
            r.fresh.push_back({offs[static_cast<size_t>(j)], ut, next, ds_base_type(ut),
                               ut == ST_STRL ? X_STRL : (ut == ds_base_type(ut) ? X_BYTES : X_NUM)});
        }
    }
    return 0;
}

int32_t mismatches(ds3_rec& r)
{
    // A caller version below 11.00 acts as if force had been given.
    const bool force = r.o->force || r.o->version < 1100;
    bool failed = false;
    for (xfer& x : r.common) {
        if (ds3_type_cmp(x.mtype, x.utype) != 2) continue;
        const bool mnum = ds_is_numeric(x.mtype);
        const std::string mt = dm_stype_name(x.mtype), ut = dm_stype_name(ds_base_type(x.utype));
        if (force) {
            out_notef("(note: variable %s was %s in the using data, but will be %s now)", mname(x.mv), ut.c_str(),
                      mt.c_str());
            // The variable keeps its master type, and the copy puts a missing value or "" in added
            // observations. promote and plan_copies pass over this kind.
            x.kind = X_MISSING;
            continue;
        }
        out_level_scope lvl(OUT_ERROR);
        out_textf("variable %s is %s in master but %s in using data\n", mname(x.mv), mt.c_str(), ut.c_str());
        out_ovtxf("{p 4 4 2}\nYou could specify\n%s\n{bf:force} option to ignore this\n%s mismatch.  The using "
                  "variable\nwould then be treated as if it\ncontained %s\n{p_end}\n",
                  r.o->append ? "{bf:append}'s" : "{bf:merge}'s", mnum ? "numeric/string" : "string/numeric",
                  mnum ? "numeric missing value." : "\"\".");
        failed = true;
        break;
    }
    return failed ? 106 : 0;
}

int32_t promote(ds3_rec& r)
{
    // Below version 5.00 the master's types stay as they are, and using values are converted to
    // them when copied.
    if (r.o->version < 500) return 0;
    for (xfer& x : r.common) {
        if (x.kind == X_MISSING || ds3_type_cmp(x.mtype, x.utype) != 0) continue;
        const uint16_t old = x.mtype, now = ds3_wider_type(x.mtype, x.utype);
        if (int32_t rc = dm_recast_var(x.mv, now, r.N0)) return rc;
        // Logged after the recast has succeeded and before Break is looked at, so that ds3_close
        // narrows exactly the variables that were widened.
        r.recasts.emplace_back(x.mv, old);
        x.mtype = ds_var_type(r.ds, x.mv);
        const std::string o = dm_stype_name(old);
        out_notef("(note: variable %s was %s, now %s to accommodate using data's values)", mname(x.mv), o.c_str(),
                  dm_stype_name(x.mtype));
        if (break_flag) return 1;
    }
    // Widening may have moved the cells: the offsets are read again.
    for (key& k : r.keys) k.mtype = ds_var_type(r.ds, k.mv);
    return 0;
}

// Has to follow promote, because the kinds depend on the widened types. A using byte for a master
// int is X_NUM, a str5 for a str10 is X_STR, and equal types are X_BYTES. utype is compared
// without reducing it to its base, so an old file's variant goes through a double.
void plan_copies(ds3_rec& r)
{
    for (xfer& x : r.common) {
        if (x.kind == X_MISSING) continue;
        x.mtype = ds_var_type(r.ds, x.mv);
        if (x.utype == ST_STRL)
            x.kind = X_STRL;
        else if (x.mtype == x.utype)
            x.kind = X_BYTES;
        else if (ds_is_numeric(x.mtype))
            x.kind = X_NUM;
        else
            x.kind = X_STR;
    }
}

// Built after the new variables are added, when the record length and offsets are final. Zero
// bytes already mean an empty str# and a null strL holder; numeric cells need the missing value
// encoded in their type.
void build_template(ds3_rec& r)
{
    r.tmpl.assign(ds_get_lrec(r.ds), 0);
    for (uint32_t v = 1; v <= ds_K; ++v) {
        const uint16_t t = ds_var_type(r.ds, v);
        if (ds_is_numeric(t)) ds_cell_encode_num(t, MV_SYS, r.tmpl.data() + ds_var_offset(r.ds, v));
    }
}

int32_t add_new_vars(ds3_rec& r)
{
    for (int32_t j = 0; j < r.uK; ++j) {
        if (r.flag[static_cast<size_t>(j)] != 3) continue;
        const uint16_t t = ds_base_type(r.utypes[static_cast<size_t>(j)]);
        if (int32_t rc = ds_add_var(r.ds, t, uname(r, j), r.ufmts.data() + static_cast<size_t>(j) * DS_FMT_SIZE))
            return rc;
        r.state = 1;
        ds_mirrors_refresh(r.ds);
        // The copies and labels were planned for this variable number, so any difference ends the
        // run.
        if (ds_K != r.mvar[static_cast<size_t>(j)]) return 9213;
        const char* vl = r.uvlnames.data() + static_cast<size_t>(j) * DS_NAME_SIZE;
        memcpy(ds_lbl + static_cast<size_t>(ds_K - 1) * DS_NAME_SIZE, vl, DS_NAME_SIZE);
        ds_note_var_change(ds_K);
    }
    // The code variable comes last, outside the range that fill_new writes, and store_code fills
    // it.
    if (!r.o->append) {
        char fmt[DS_FMT_SIZE];
        if (int32_t rc = ds_add_var(r.ds, ST_BYTE, r.o->merge_name.c_str(), dm_default_format(fmt, ST_BYTE))) return rc;
        r.state = 1;
        ds_mirrors_refresh(r.ds);
        r.merge_v = ds_K;
    }
    return 0;
}

// Logs both labels even when one of them changes, so the undo need not know which it was. A null
// argument leaves that label alone.
void take_label(ds3_rec& r, uint32_t v, const char* vlname, const char* varlabel)
{
    label_undo u{v, ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE, {}};
    char old[DTA_VARLABEL_BUF];
    u.varlabel = ds_get_varlabel(v, old);
    r.labels.push_back(std::move(u));
    if (vlname) memcpy(ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE, vlname, DS_NAME_SIZE);
    if (varlabel) ds_set_varlabel(v, varlabel, nullptr);
}

int32_t read_labels(ds3_rec& r)
{
    if (r.o->update)
        for (const xfer& x : r.common) {
            // mvar holds master numbers by file variable, so the position of x.mv in it is the
            // index of the file's variable. classify entered the number, so it is found.
            const int32_t j = static_cast<int32_t>(std::find(r.mvar.begin(), r.mvar.end(), x.mv) - r.mvar.begin());
            const char* vl = r.uvlnames.data() + static_cast<size_t>(j) * DS_NAME_SIZE;
            // The file's name is taken just where the master's variable has no value label and the
            // file's has one.
            if (!ds_lbl[static_cast<size_t>(x.mv - 1) * DS_NAME_SIZE] && vl[0]) take_label(r, x.mv, vl, nullptr);
        }
    if (int32_t rc = dta_read_varlabels_open(r.f, &r.h)) return rc;
    char text[DTA_VARLABEL_BUF];
    for (int32_t j = 0; j < r.uK; ++j) {
        // A label is read for each variable, wanted or not, because they follow one another in the
        // file.
        if (int32_t rc = dta_read_varlabel(r.f, &r.h, text)) return rc;
        if (r.h.release < 118) dta_old_label_to_utf8(text, sizeof text);
        // This is 0 for a variable that is not wanted; the flag tests below keep it from being
        // used.
        const uint32_t v = r.mvar[static_cast<size_t>(j)];
        if (r.flag[static_cast<size_t>(j)] == 3) {
            // No log is needed, since the undo drops new variables whole.
            ds_set_varlabel(v, text, nullptr);
        } else if (r.flag[static_cast<size_t>(j)] == 2 && r.o->update && text[0]) {
            char old[DTA_VARLABEL_BUF];
            if (!ds_get_varlabel(v, old)[0]) take_label(r, v, nullptr, text);
        }
    }
    if (break_flag) return 1;
    return dta_read_varlabels_close(r.f, &r.h);
}

// Runs before the file is opened, so an unsorted master is refused early. In sorted data equal
// keys are neighbours, so one pass over adjacent observations finds the duplicates.
int32_t master_checks(ds3_rec& r)
{
    std::vector<int32_t> kv(r.o->keys.begin(), r.o->keys.end());
    if (!dm_sort_list_has_prefix(kv.data(), static_cast<int32_t>(kv.size()))) return not_sorted("master data ");
    // The pass is needed for uniqmaster, or when a warning is wanted and was asked for at the
    // start.
    if (!r.o->uniqmaster && !(r.o->warn && r.o->msginit)) return 0;
    for (uint32_t i = 2; i <= r.N0; ++i) {
        bool same = true;
        for (int32_t v : kv) {
            const uint16_t t = ds_var_type(r.ds, static_cast<uint32_t>(v));
            if (ds_is_str(t)) {
                // The comparison stops after t bytes, the width of the cell, in case a text fills
                // it.
                if (strncmp(ds_cell_ptr(r.ds, v, i), ds_cell_ptr(r.ds, v, i - 1), t) != 0) same = false;
            } else if (ds_is_strl(t)) {
                // Refused as a key later, but its values are texts here too.
                if (!same_strl(r.ds, static_cast<uint32_t>(v), i, i - 1)) same = false;
            } else if (ds_get_num(r.ds, v, i) != ds_get_num(r.ds, v, i - 1)) {
                same = false;
            }
            if (!same) break;
        }
        if (!same) continue;
        if (r.o->uniqmaster) {
            // The messages read the variable numbers and the count of the keys, so the other
            // fields can be 0.
            r.keys.clear();
            for (int32_t v : kv) r.keys.push_back({static_cast<uint32_t>(v), 0, 0, 0, false});
            return dup_error(r, true);
        }
        r.keys.clear();
        for (int32_t v : kv) r.keys.push_back({static_cast<uint32_t>(v), 0, 0, 0, false});
        dup_warning(r, true, "");
        // Emptied again, because find_keys appends the full entries later; leftovers would count
        // as further keys.
        r.keys.clear();
        break;
    }
    return 0;
}

}  // namespace

// The steps depend on their order: the file is read front to back, and the master's data are first
// changed in promote, after the checks of keys and types. The record layout is final once
// add_new_vars is done, so the template, the range of new variables and the saved record are sized
// after it.
int32_t ds3_setup(ds3_rec& r, const char* path)
{
    const ds3_opts& o = *r.o;
    if (!o.append && !o.keys.empty())
        if (int32_t rc = master_checks(r)) return rc;
    int32_t rc = 0;
    r.f = io_bf_open(path, 0, DS3_BUFSIZE, 1, &rc);
    // Uses the code the open call gave, or 601 if it gave none.
    if (!r.f) return rc ? rc : 601;
    if ((rc = dta_check_seekable(r.f))) return rc;
    if ((rc = read_descriptors(r))) return rc;
    if ((rc = choose_wanted(r))) return rc;
    if (!o.append)
        if ((rc = find_keys(r))) return rc;
    // Placed after the keys are known, since the order of their texts is checked too, and before
    // classify, which takes its offsets from the widened types.
    if ((rc = plan_old_text(r))) return rc;
    if ((rc = classify(r))) return rc;
    if (!o.append && !o.keys.empty()) {
        std::vector<int32_t> kv(o.keys.begin(), o.keys.end());
        if (!dm_sort_list_has_prefix(kv.data(), static_cast<int32_t>(kv.size()))) return not_sorted("master data ");
        for (size_t k = 0; k < r.keys.size(); ++k) {
            int32_t j = -1;
            for (int32_t u = 0; u < r.uK && j < 0; ++u)
                if (strcmp(uname(r, u), mname(r.keys[k].mv)) == 0) j = u;
            // The file's sort list holds variable numbers from 1 and must begin with the keys in
            // the order given: keys at positions 3 and 1 of the file need a list that starts 3, 1.
            if (r.usrt[k] != j + 1) return not_sorted("using data ");
        }
    }
    if (!o.append)
        if ((rc = check_keys(r))) return rc;
    if ((rc = mismatches(r))) return rc;
    if ((rc = promote(r))) return rc;
    plan_copies(r);
    // Done after promote, so that a str# widened to a strL is in the list too.
    for (uint32_t v = 1; v <= r.K0; ++v)
        if (ds_var_type(r.ds, v) == ST_STRL) r.mstrl.push_back(v);
    if ((rc = add_new_vars(r))) return rc;
    build_template(r);
    if (!r.fresh.empty()) {
        // The new variables were added one after another, so a single range covers them. With the
        // first at offset 40 and the last at 52 with a width of 8, new_len is 20.
        r.new_first_off = static_cast<uint32_t>(ds_var_offset(r.ds, r.fresh.front().mv));
        r.new_len = static_cast<uint32_t>(ds_var_offset(r.ds, r.fresh.back().mv)) +
                    static_cast<uint32_t>(ds_type_width(r.fresh.back().mtype)) - r.new_first_off;
    }
    if ((rc = read_labels(r))) return rc;
    r.state = 2;
    // The file's characteristics wait in the store's stash until the run
    // has succeeded (notes or not is decided when they are applied).
    if ((rc = dta_read_chars(r.f, &r.h, 0, 1))) return rc;
    // The list takes in strLs that are not wanted as well, and its numbers count from 1.
    for (int32_t j = 0; j < r.uK; ++j)
        if (r.utypes[static_cast<size_t>(j)] == ST_STRL) r.strl_vars.push_back(j + 1);
    if (!r.strl_vars.empty()) {
        r.strl_list.count = static_cast<int32_t>(r.strl_vars.size());
        // Points into strl_vars, which therefore must not grow or be reassigned while the reader
        // is in use.
        r.strl_list.vars = r.strl_vars.data();
        if ((rc = dta_sdsr_open(&r.sdsr, &r.strl_list, r.f, &r.h))) return rc;
    }
    if ((rc = dta_check_room(r.f, r.uN, r.rwidth))) return rc;
    if ((rc = dta_read_data_open(r.f, &r.h))) return rc;
    // Two records in the slot's layout, which is wider than the file's when old texts grow in
    // UTF-8.
    r.slots.assign(static_cast<size_t>(std::max<int64_t>(r.width, 1)) * 2, 0);
    // Starting at 1, the priming call flips to slot 0 and reads record 1 into slot 1. For an empty
    // file it clears the lookahead and closes the data section at once.
    r.cur = 1;
    r.have_la = true;  // primes the stream: the first call reads record 1
    r.have_cur = false;
    r.cur_recno = -1;
    r.nread = 0;
    // The first call shifts nothing useful and reads record 1 as lookahead.
    if ((rc = ds3_next(r)) < 0 || rc > 1) return rc;
    // The current slot holds nothing from the file yet, so the loops have to call ds3_next before
    // they use a record. cur_recno is 0 now, and that call makes it 1 for record 1.
    r.have_cur = false;
    // Stays empty without update or without master variables; merge_loop tests for that before it
    // saves a record.
    if (o.update && r.K0 > 0) r.saved.assign(ds_get_lrec(r.ds), 0);
    r.last = r.N0;
    return 0;
}

}  // namespace ds3_detail
