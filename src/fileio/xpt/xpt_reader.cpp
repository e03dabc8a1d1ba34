// Reading .xpt transport files record by record, one record read ahead so
// that the reader knows, inside the last record of a member, that no more
// data follows.
#include "fileio/xpt/xpt_reader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/errors.h"
#include "core/events.h"
#include "core/files.h"
#include "core/output.h"
#include "data/dataset.h"
#include "fileio/xpt/xpt.h"

namespace {

// Walks a transport file forward through a two-record window, the current record and the one after
// it, and turns its headers into member and variable descriptions. Calls go in file order: open,
// check the library header, find or select a member, read its variable descriptions, expect the
// observation header, then read rows in data mode until -1. The reader's pos is the next unused
// byte of the current record; setting it to XPT_REC marks that record as used up. Nothing seeks
// backward, so a member that was passed cannot be reached again without reopening.
constexpr int xr_MEMBER_PREFIX = 75;  // the member header up to its NAMESTR length

// True for n = 0, which xpt_read relies on when a row ends exactly at the end of a record.
bool xr_all_blank(const unsigned char* p, int64_t n)
{
    for (int64_t i = 0; i < n; ++i)
        if (p[i] != ' ') return false;
    return true;
}

// A xr_field without its surrounding blanks (and NULs, which some writers pad
// with), lowercased when asked.
std::string xr_field(const unsigned char* p, int n, bool lower)
{
    // An all-blank field lets a run up to b and gives an empty string. Blanks inside the text
    // stay.
    int a = 0, b = n;
    while (a < b && (p[a] == ' ' || p[a] == 0)) ++a;
    while (b > a && (p[b - 1] == ' ' || p[b - 1] == 0)) --b;
    std::string s(reinterpret_cast<const char*>(p) + a, static_cast<size_t>(b - a));
    if (lower)
        for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

// Unsigned, 0 to 65535: the bytes 01 and 00 give 256.
int xr_be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }

void xr_read_ahead(xpt_reader* r)
{
    // A file that ends inside a record, with 1 to 79 bytes left, counts as an error and not as the
    // end.
    const int64_t got = io_bf_read(r->f, r->ahead, XPT_REC);
    if (got == XPT_REC)
        r->ahead_state = memcmp(r->ahead, XPT_MEMBER_HEADER, xr_MEMBER_PREFIX) == 0 ? XPT_REC_MEMBER : XPT_REC_OK;
    else if (got == 0)
        r->ahead_state = XPT_REC_EOF_NEXT;
    else
        r->ahead_state = got < 0 && r->f->rc == 1 ? XPT_REC_BREAK : XPT_REC_ERROR;
}

// Moves to the next record: 0, or the state that stopped it (a member
// header stops only in data mode, and stays ahead for the next search).
int xr_next_record(xpt_reader* r, bool data)
{
    // The header is not consumed, so the next xpt_find_member, which reads with data false, still
    // meets it.
    if (data && r->ahead_state == XPT_REC_MEMBER) return r->state = XPT_REC_MEMBER_END;
    // The stopping states do not refill the window, so repeated calls keep giving the same answer.
    if (r->ahead_state == XPT_REC_EOF_NEXT) return r->state = XPT_REC_EOF;
    if (r->ahead_state == XPT_REC_ERROR || r->ahead_state == XPT_REC_BREAK) return r->state = r->ahead_state;
    // The copy must come before xr_read_ahead, which overwrites the ahead buffer.
    memcpy(r->rec, r->ahead, XPT_REC);
    r->pos = 0;
    r->state = XPT_REC_OK;
    xr_read_ahead(r);
    return 0;
}

// The next record of a header: 0, 612 at the end of the file, 459 for a
// short record.
int32_t xr_header_record(xpt_reader* r)
{
    const int s = xr_next_record(r, false);
    if (s == 0) return 0;
    if (s == XPT_REC_BREAK) return 1;
    if (s == XPT_REC_ERROR) return xpt_io_error();
    return err_rc(612);
}

// Polls, then tests the flag, so that long loops over records or variables can be interrupted.
int32_t xr_poll_break()
{
    util_poll_tick();
    return break_flag ? err_rc(1) : 0;
}

}  // namespace

// The point names the failed check: 1 to 3 a variable description, 4 and 5 the member headers, 6
// to 8 the variable count, 9 and 10 the observation header.
int32_t xpt_corrupt(int point)
{
    out_set_level(OUT_ERROR);
    out_textf(".xpt file appears to be corrupted at point %d\n", point);
    return 610;
}

int32_t xpt_io_error()
{
    out_set_level(OUT_ERROR);
    out_text("invalid .xpt file or I/O error\n");
    return 459;
}

int32_t xpt_open(xpt_reader* r, const char* path, bool noisy)
{
    int32_t rc = 0;
    r->path = path;
    r->f = io_bf_open(path, 0, IO_BUFSIZE_DATA, noisy ? 1 : 0, &rc);
    if (!r->f) return rc ? rc : 601;
    // No current record exists yet, so it is marked used up, and the read ahead below fills the
    // window for the first xr_next_record. An empty file still opens; xpt_check_library then
    // refuses it.
    r->pos = XPT_REC;
    r->state = XPT_REC_OK;
    xr_read_ahead(r);
    return 0;
}

int32_t xpt_check_library(xpt_reader* r)
{
    const int s = xr_next_record(r, false);
    if (s == 0 && memcmp(r->rec, XPT_LIBRARY_HEADER, 78) == 0) {
        r->pos = XPT_REC;
        return 0;
    }
    // Only a break keeps its own code. An empty file, a short first record and a wrong text all
    // end in the same message.
    if (s == XPT_REC_BREAK) return 1;
    out_set_level(OUT_ERROR);
    out_text("file ");
    out_text(r->path.c_str());
    out_text(" not .xpt format\n");
    return 610;
}

void xpt_close(xpt_reader* r)
{
    if (r->f) {
        r->f->noisy = 0;
        io_bf_close(r->f);
    }
    // Makes a second close harmless, as when the destructor runs after an explicit close.
    r->f = nullptr;
}

xpt_file::~xpt_file() { xpt_close(&r); }

// Gathers n bytes across record borders: a 140-byte item takes 80 from one record and 60 from the
// next, and the following item starts with the 20 left over. In data mode -1 means no further row,
// also when the member ends partway through one; dst may then hold a partial row and must not be
// used.
int32_t xpt_read(xpt_reader* r, bool data, unsigned char* dst, int64_t n)
{
    int64_t done = 0;
    bool crossed = false;
    while (done < n) {
        if (r->pos >= XPT_REC) {
            const int s = xr_next_record(r, data);
            if (s) {
                if (s == XPT_REC_BREAK) return 1;
                if (s == XPT_REC_ERROR) {
                    if (data || done == 0) return xpt_io_error();
                    return err_rc(612);
                }
                if (data) return -1;
                return err_rc(612);
            }
            // Padding lies within one record, so a blank row that spans two is a real row. With
            // 30-byte rows and a single row in the last record, the next call copies 30 blanks,
            // finds the other 20 blank too and returns -1.
            if (done > 0) crossed = true;
        }
        const int64_t take = std::min<int64_t>(XPT_REC - r->pos, n - done);
        memcpy(dst + done, r->rec + r->pos, static_cast<size_t>(take));
        r->pos += static_cast<int>(take);
        done += take;
    }
    // Blanks in the last record of a member are its padding, not a value.
    if (data && !crossed && (r->ahead_state == XPT_REC_MEMBER || r->ahead_state == XPT_REC_EOF_NEXT) &&
        xr_all_blank(dst, n) && xr_all_blank(r->rec + r->pos, XPT_REC - r->pos))
        return -1;
    return 0;
}

// Skips whatever lies before the next member header, including unread observations of the current
// member, so callers need not read a member to its end. The end of the file gives -1 without a
// message.
int32_t xpt_find_member(xpt_reader* r, xpt_member* m)
{
    for (int k = 1;; ++k) {
        const int s = xr_next_record(r, false);
        if (s == XPT_REC_EOF) return -1;
        if (s == XPT_REC_BREAK) return 1;
        if (s == XPT_REC_ERROR) return xpt_io_error();
        if (memcmp(r->rec, XPT_MEMBER_HEADER, xr_MEMBER_PREFIX) == 0) break;
        if (k % 16 == 0)
            if (int32_t rc = xr_poll_break()) return rc;
    }
    *m = xpt_member{};
    // Some writers give 136 here; the records are read as 140 bytes all
    // the same.
    m->namestr140 = memcmp(r->rec + xr_MEMBER_PREFIX, "140", 3) == 0;
    if (int32_t rc = xr_header_record(r)) return rc;
    if (memcmp(r->rec, XPT_DSCRPTR_HEADER, 78) != 0) return xpt_corrupt(4);
    if (int32_t rc = xr_header_record(r)) return rc;
    if (memcmp(r->rec, "SAS     ", 8) != 0) return xpt_corrupt(5);
    // Lowercased to match the lowercased name that xpt_select_member looks for.
    m->name = xr_field(r->rec + 8, 8, true);
    m->datetime = xr_field(r->rec + 64, 16, true);
    if (int32_t rc = xr_header_record(r)) return rc;  // member data 2: label and type, not used
    r->pos = XPT_REC;
    return 0;
}

// Searches from the current position on, ignoring case; an empty name accepts the next member
// found. m is overwritten for each candidate, so after a failure it may describe a member that did
// not match.
int32_t xpt_select_member(xpt_reader* r, const char* name, xpt_member* m)
{
    std::string want(name);
    for (char& c : want) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    for (;;) {
        const int32_t rc = xpt_find_member(r, m);
        if (rc > 0) return rc;
        if (rc == 0 && (want.empty() || m->name == want)) return 0;
        if (rc < 0) {
            out_set_level(OUT_ERROR);
            if (want.empty()) {
                out_text(".xpt library contains no members\n");
                return 612;
            }
            out_text("member ");
            return err_not_found(name);
        }
    }
}

int32_t xpt_read_namestrs(xpt_reader* r, xpt_member* m, bool string_formats)
{
    if (int32_t rc = xr_header_record(r)) return rc;
    if (memcmp(r->rec, XPT_NAMESTR_HEADER, 54) != 0) return xpt_corrupt(6);
    int count = 0;
    // Four decimal digits follow the 54 fixed bytes: "0012" gives 12. A blank or a sign among them
    // is refused, and "0000" fails the range check below.
    for (int i = 54; i < 58; ++i) {
        if (!isdigit(r->rec[i])) return xpt_corrupt(7);
        count = count * 10 + (r->rec[i] - '0');
    }
    if (count < 1 || count > 9999) return xpt_corrupt(8);
    // A count equal to ds_maxvar is refused too.
    if (static_cast<uint32_t>(count) >= ds_maxvar) {
        out_set_level(OUT_ERROR);
        out_textf("xpt member %s contains %d variables;\n", m->name.c_str(), count);
        return err_rc(900);
    }
    // Without this, xpt_read would take the rest of the count record for the first description.
    r->pos = XPT_REC;
    m->vars.assign(static_cast<size_t>(count), xpt_var{});
    unsigned char ns[XPT_NAMESTR];
    for (int i = 0; i < count; ++i) {
        if (i % 64 == 63)
            if (int32_t rc = xr_poll_break()) return rc;
        if (int32_t rc = xpt_read(r, false, ns, XPT_NAMESTR)) return rc;
        xpt_var& v = m->vars[static_cast<size_t>(i)];
        const int type = ns[1];
        if (type != 1 && type != 2) return xpt_corrupt(1);
        v.length = xr_be16(ns + 4);
        // Numbers may be stored shortened, but need at least the exponent byte and one fraction
        // byte.
        if (type == 1 && (v.length < 2 || v.length > 8)) return xpt_corrupt(2);
        if (type == 2 && v.length < 1) return xpt_corrupt(3);
        v.name = xr_field(ns + 8, 8, true);
        v.label = xr_field(ns + 16, 40, false);
        v.format = xr_field(ns + 56, 8, true);
        if (type == 2) {
            v.kind = XPT_STRING;
            // When string_formats is false the format is accepted and simply kept in v.format.
            if (string_formats && !v.format.empty()) {
                out_set_level(OUT_ERROR);
                out_sync_class();
                out_ovtx("{p}");
                out_text(r->path.c_str());
                out_text(" has string variable ");
                out_text(v.name.c_str());
                out_text(" with format (value label) ");
                out_text(v.format.c_str());
                out_text("; value labels for string variables ");
                out_text("are not allowed in Orvel");
                out_ovtx("{p_end}\n");
                return 610;
            }
        } else {
            bool known = false;
            // An unknown format makes the variable a plain number; its name stays in v.format.
            v.kind = xpt_sas_format_class(v.format.c_str(), &known);
        }
    }
    return 0;
}

int32_t xpt_expect_obs(xpt_reader* r, xpt_member* m)
{
    int64_t offset = 0;
    // Variables lie in a row without gaps: lengths 8, 20 and 8 give offsets 0, 8 and 28 and a row
    // length of 36.
    for (xpt_var& v : m->vars) {
        v.offset = offset;
        offset += v.length;
    }
    if (offset > 2147483647) return err_rc(1000);
    m->row_length = offset;
    // Moving to a new record drops the padding after the last description. Three of them take 420
    // bytes, five records and 20 bytes, so 60 bytes are skipped; four fill seven records exactly.
    const int s = xr_next_record(r, false);
    if (s == XPT_REC_BREAK) return 1;
    if (s == XPT_REC_ERROR) return xpt_io_error();
    if (s) return xpt_corrupt(9);
    if (memcmp(r->rec, XPT_OBS_HEADER, 78) != 0) return xpt_corrupt(10);
    // Makes the first row start in the record after this header instead of in the header text.
    r->pos = XPT_REC;
    return 0;
}
