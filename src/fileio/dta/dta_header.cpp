// The .dta header, map, releases and the byte primitives of every section.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/errors.h"
#include "core/file_errors.h"
#include "core/files.h"
#include "core/output.h"
#include "core/settings.h"
#include "data/dataset.h"
#include "data/datefmt.h"
#include "data/varnames.h"
#include "data/vlabels.h"
#include "fileio/dta/dta.h"
#include "fileio/dta/dta_internal.h"

using namespace dta_detail;

// ---- Shared helpers --------------------------------------------------------------------

namespace dta_detail {

std::string markup_safe(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '{')
            out += "{c -(}";
        else if (*p == '}')
            out += "{c )-}";
        else
            out += *p;
    }
    return out;
}

void error_head(const char* line)
{
    out_level = OUT_ERROR;
    out_sync_class();
    out_text(line);
    out_text("\n");
}

int64_t file_size(io_bfile* f)
{
    struct stat st;
    if (!f || fstat(f->fd, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

int32_t write_u16(io_bfile* f, uint16_t v)
{
    unsigned char b[2];
    put_u16(b, v);
    return dta_write(f, b, 2);
}

int32_t write_u32(io_bfile* f, uint32_t v)
{
    unsigned char b[4];
    put_u32(b, v);
    return dta_write(f, b, 4);
}

int32_t write_field(io_bfile* f, const char* text, int width)
{
    char buf[512];
    std::string big;
    char* p = buf;
    if (width > static_cast<int>(sizeof buf)) {
        big.assign(static_cast<size_t>(width), '\0');
        p = big.data();
    } else {
        memset(buf, 0, static_cast<size_t>(width));
    }
    const size_t len = strnlen(text, static_cast<size_t>(width - 1));
    memcpy(p, text, len);
    return dta_write(f, p, width);
}

int32_t old_text_check(const char* text, int max, const char* what)
{
    if (int32_t rc = dta_check_old_len(text, max, what)) return rc;
    dta_note_unicode(text, what);
    return 0;
}

int32_t error_paragraph(const char* head, std::initializer_list<std::string> pieces, int32_t rc)
{
    out_level_scope lvl(OUT_ERROR);
    error_head(head);
    out_ovtx("{p 4 4 2}\n");
    for (const std::string& piece : pieces) out_ovtx(piece.c_str());
    out_ovtx("{p_end}\n");
    return rc;
}

int32_t no_memory()
{
    out_level_scope lvl(OUT_ERROR);
    out_sync_class();
    out_text("op. sys. refuses to provide memory\n");
    return 909;
}

int32_t section_write_open(io_bfile* f, dta_hdr* h, const char* marker, int entry)
{
    dta_trace(marker);
    if (h->release < 116) return 0;
    if (int32_t rc = dta_map_record(f, h, entry)) return rc;
    return dta_write_marker(f, marker);
}

int32_t section_write_close(io_bfile* f, const dta_hdr* h, const char* marker)
{
    return h->release < 116 ? 0 : dta_write_marker(f, marker);
}

int32_t section_read_open(io_bfile* f, dta_hdr* h, const char* marker, int entry)
{
    dta_trace(marker);
    if (h->release < 116) return 0;
    if (int32_t rc = dta_map_check(f, h, entry, marker)) return rc;
    return dta_expect_marker(f, marker);
}

int32_t section_read_close(io_bfile* f, const dta_hdr* h, const char* marker)
{
    return h->release < 116 ? 0 : dta_expect_marker(f, marker);
}

}  // namespace dta_detail

namespace {

// Runs a file operation with the file's noisy flag cleared.
struct quiet_file {
    io_bfile* f;
    int old;
    explicit quiet_file(io_bfile* file) : f(file), old(io_bf_set_noisy(file, 0)) {}
    ~quiet_file() { io_bf_set_noisy(f, old); }
    quiet_file(const quiet_file&) = delete;
    quiet_file& operator=(const quiet_file&) = delete;
};

// Hides all output for the life of the scope.
struct hide_output {
    uint8_t old;
    hide_output() : old(out_threshold) { out_threshold = 5; }
    ~hide_output() { out_threshold = old; }
    hide_output(const hide_output&) = delete;
    hide_output& operator=(const hide_output&) = delete;
};


int32_t msg_read_error(int32_t code)
{
    out_level_scope lvl(OUT_ERROR);
    error_head(".dta file corrupt");
    out_ovtx("unexpected file read error\n");
    err_rc(code);
    return code;
}

int32_t msg_invalid_header(const io_bfile* f)
{
    return error_paragraph(".dta file is corrupt",
                           {"File\n", " {bf}" + markup_safe(f->path) + " {rm}\n", "has an invalid header.\n",
                            "Either it was written incorrectly or\n", "the file became corrupted subsequently.\n"},
                           688);
}

int32_t msg_too_modern(const io_bfile* f)
{
    return error_paragraph(".dta too modern",
                           {"File {bf}" + markup_safe(f->path) + "{rm}\n", "is from a more recent version of Orvel.\n",
                            "Type {orvel \"update query\"} to determine whether\n",
                            "a free update of Orvel is available, and browse\n",
                            "{browse \"https://www.orvel.org\":https://www.orvel.org} to determine if a ",
                            "new version is available.\n"},
                           610);
}

int32_t msg_more_recent(const io_bfile* f)
{
    out_level_scope lvl(OUT_ERROR);
    out_sync_class();
    out_ovtx("{p 0 4 4}\n");
    out_ovtx(("file " + markup_safe(f->path) + " from more recent version of Orvel;\n").c_str());
    out_ovtx("type {orvel \"update query\"} to see if an ");
    out_ovtx("update to Orvel is available and look at ");
    out_ovtx("{browse \"https://www.orvel.org\":https://www.orvel.org} to see if a ");
    out_ovtx("new version of Orvel is available.\n");
    out_ovtx("{p_end}\n");
    return 610;
}

int32_t msg_too_many_obs()
{
    return error_paragraph("too many observations",
                           {"Dataset contains more than\n", "2 gigaobs (billion observations).\n"}, 1001);
}

int32_t msg_cross_reference()
{
    return error_paragraph(".dta file corrupt", {"Dataset contains observation cross reference.\n"}, 688);
}

int32_t msg_string_too_long(int largest, int found)
{
    return error_paragraph(".dta file corrupt",
                           {"Expected to read character string of up to\n", std::to_string(largest) + " bytes were\n",
                            std::to_string(found) + " found.\n"},
                           612);
}

// Reads the 3 release digits ("%3d"): the number, or -1.
int parse_release(const char* t)
{
    int i = 0;
    while (i < 3 && t[i] == ' ') ++i;
    if (i == 3) return -1;
    int v = 0;
    for (; i < 3; ++i) {
        if (t[i] < '0' || t[i] > '9') return -1;
        v = v * 10 + (t[i] - '0');
    }
    return v;
}

int32_t read_byteorder(io_bfile* f, dta_hdr* h)
{
    char bo[4] = {0};
    if (int32_t rc = dta_expect_marker(f, "<byteorder>")) return rc;
    if (int32_t rc = dta_read(f, bo, 3)) return rc;
    if (int32_t rc = dta_expect_marker(f, "</byteorder>")) return rc;
    if (strcmp(bo, "MSF") == 0)
        h->byteorder = 1;
    else if (strcmp(bo, "LSF") == 0)
        h->byteorder = 2;
    else
        return msg_invalid_header(f);
    return 0;
}

int32_t read_K(io_bfile* f, dta_hdr* h)
{
    unsigned char b[2];
    if (int32_t rc = dta_expect_marker(f, "<K>")) return rc;
    if (int32_t rc = dta_read(f, b, 2)) return rc;
    if (int32_t rc = dta_expect_marker(f, "</K>")) return rc;
    h->K = get_i16(b, h->byteorder);
    if (h->K < 0) return msg_invalid_header(f);
    return 0;
}

// The tagged header after "<release>NNN</release>".
int32_t read_tagged_header(io_bfile* f, dta_hdr* h)
{
    if (int32_t rc = read_byteorder(f, h)) return rc;
    if (int32_t rc = read_K(f, h)) return rc;
    if (h->release == 118) {
        int32_t n = 0;
        if (int32_t rc = dta_expect_marker(f, "<N>")) return rc;
        if (int32_t rc = dta_read_count64(f, &n, h->byteorder, 1)) return rc;
        if (int32_t rc = dta_expect_marker(f, "</N>")) return rc;
        h->N = n;
        if (int32_t rc = dta_expect_marker(f, "<label>")) return rc;
        if (int32_t rc = dta_read_str16(f, h->label, DTA_LABEL_SIZE, h->byteorder)) return rc;
        if (int32_t rc = dta_expect_marker(f, "</label>")) return rc;
        if (int32_t rc = dta_expect_marker(f, "<timestamp>")) return rc;
        if (int32_t rc = dta_read_str8(f, h->timestamp, DTA_TIMESTAMP_SIZE)) return rc;
        if (int32_t rc = dta_expect_marker(f, "</timestamp>")) return rc;
    } else {
        unsigned char b[4];
        if (int32_t rc = dta_expect_marker(f, "<N>")) return rc;
        if (int32_t rc = dta_read(f, b, 4)) return rc;
        if (int32_t rc = dta_expect_marker(f, "</N>")) return rc;
        h->N = get_i32(b, h->byteorder);
        if (h->N < 0 || h->N > DTA_MAX_N) return msg_invalid_header(f);
        if (int32_t rc = dta_read_tagged_str8(f, "<label>", "</label>", h->label, 80)) return rc;
        if (int32_t rc = dta_read_tagged_str8(f, "<timestamp>", "</timestamp>", h->timestamp, 17)) return rc;
    }
    if (int32_t rc = dta_expect_marker(f, "</header>")) return rc;
    return dta_read_map(f, h);
}

// The binary header of releases 102 to 115; the release byte is read.
// 0, or 610 / 609 / 688 with their messages.
int32_t read_old_header(io_bfile* f, dta_hdr* h)
{
    const int rel = h->release;
    unsigned char b[128];
    auto failure = [&] { return file_error(610, f->path); };
    auto read_exact = [&](void* dst, int64_t n) { return dta_read_quiet(f, dst, n) == n; };
    auto timestamp = [&]() -> bool {
        char ts[DTA_TIMESTAMP_SIZE];
        if (!read_exact(ts, 18) || ts[17] != 0) return false;
        memcpy(h->timestamp, ts, DTA_TIMESTAMP_SIZE);
        return true;
    };
    if (rel == 102) {
        h->byteorder = 2;
        if (!read_exact(b, 39)) return failure();
        h->filetype = b[1];
        h->K = get_i16(b + 3, 2);
        h->N = get_i16(b + 5, 2);
        field_to_text(h->label, reinterpret_cast<const char*>(b + 7), 32);
    } else if ((rel >= 103 && rel <= 108) || (rel >= 110 && rel <= 115)) {
        if (!read_exact(b, 5)) return failure();
        if (b[0] != 1 && b[0] != 2) return failure();
        h->byteorder = b[0];
        h->filetype = b[1];
        h->K = get_i16(b + 3, h->byteorder);
        const int labw = rel >= 107 ? 81 : 32;
        if (!read_exact(b + 5, 4 + labw)) return failure();
        h->N = get_i32(b + 5, h->byteorder);
        b[5 + 4 + labw - 1] = 0;
        field_to_text(h->label, reinterpret_cast<const char*>(b + 9), static_cast<size_t>(labw));
        if (rel >= 105 && !timestamp()) return failure();
    } else if (rel == 119 || rel == 120) {
        return msg_more_recent(f);
    } else {
        return failure();
    }
    if (h->filetype != 1) return file_error(609, f->path);
    if (h->K < 0 || h->N < 0 || h->N > DTA_MAX_N) return msg_invalid_header(f);
    return 0;
}

}  // namespace

// ---- Byte order ----------------------------------------------------------------------------

int dta_native_byteorder()
{
    const uint16_t one = 1;
    unsigned char b;
    memcpy(&b, &one, 1);
    return b == 1 ? 2 : 1;
}

bool dta_swapped(const dta_hdr* h) { return h->byteorder != dta_native_byteorder(); }

void dta_swap_bytes(void* p, int n)
{
    auto* b = static_cast<unsigned char*>(p);
    std::reverse(b, b + n);
}

// ---- Releases and the header record ----------------------------------------------------------

int32_t dta_check_write_release(int release)
{
    if (release >= DTA_RELEASE_WRITE_MIN && release <= DTA_RELEASE_WRITE_MAX) return 0;
    out_level_scope lvl(OUT_ERROR);
    out_sync_class();
    out_textf("cannot write .dta format %d files\n", release);
    const bool modern = release > DTA_RELEASE_WRITE_MAX;
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("This release of Orvel cannot write files\n");
    out_ovtx(modern ? "more modern than\n" : "older than\n");
    out_ovtx(".dta format\n");
    out_ovtxf("%d", modern ? DTA_RELEASE_WRITE_MAX : DTA_RELEASE_WRITE_MIN);
    out_ovtx(", which corresponds to Orvel\n");
    out_ovtx("14");
    out_ovtx(".\n");
    out_ovtx("{p_end}\n");
    return 198;
}

void dta_hdr_init_read(dta_hdr* h)
{
    memset(h, 0, sizeof *h);
    h->filetype = 1;
}

void dta_hdr_init_write(dta_hdr* h)
{
    memset(h, 0, sizeof *h);
    h->release = DTA_RELEASE_DEFAULT;
    h->byteorder = 2;
    h->filetype = 1;
    h->K = static_cast<int16_t>(std::min<uint32_t>(ds_K, 32767));
    h->N = static_cast<int32_t>(std::min<uint32_t>(ds_N, static_cast<uint32_t>(DTA_MAX_N)));
    dta_timestamp_now(h->timestamp);
}

char* dta_timestamp_now(char* dst)
{
    const time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    // The day, month and year as every date text of the engine shows them
    // (always 11 characters), then the time.
    dt_fmt_dmy(dst, t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
    snprintf(dst + 11, DTA_TIMESTAMP_SIZE - 11, " %02u:%02u", static_cast<unsigned>(t.tm_hour) % 24u,
             static_cast<unsigned>(t.tm_min) % 60u);
    return dst;
}

void dta_trace(const char* marker)
{
    if (!set_debug) return;
    out_level_scope lvl(OUT_TEXT);
    out_text(marker);
    out_text("\n");
}

// ---- Header writer ---------------------------------------------------------------------------

int32_t dta_write_old_header(io_bfile* f, dta_hdr* h, int with_label)
{
    if (with_label) ds_get_datalabel(h->label);
    dta_timestamp_now(h->timestamp);
    h->byteorder = 2;
    h->filetype = 1;
    h->reserved = 0;
    unsigned char b[109] = {0};
    b[0] = h->release;
    b[1] = h->byteorder;
    b[2] = h->filetype;
    b[3] = h->reserved;
    put_u16(b + 4, static_cast<uint16_t>(h->K));
    put_u32(b + 6, static_cast<uint32_t>(h->N));
    // The label cut to 80 bytes at a character start.
    size_t len = strnlen(h->label, DTA_LABEL_SIZE - 1);
    if (len > 80) {
        len = 80;
        while (len > 0 && (static_cast<unsigned char>(h->label[len]) & 0xC0) == 0x80) --len;
    }
    memcpy(b + 10, h->label, len);
    memcpy(b + 91, h->timestamp, strnlen(h->timestamp, 17));
    if (dta_write_quiet(f, b, 6) != 6 || dta_write_quiet(f, b + 6, 4) != 4 || dta_write_quiet(f, b + 10, 81) != 81 ||
        dta_write_quiet(f, b + 91, 18) != 18)
        return 693;
    return 0;
}

int32_t dta_write_header(io_bfile* f, dta_hdr* h, int with_label)
{
    dta_trace("<orvel_dta>");
    if (dta_check_write_release(h->release)) return 198;
    if (h->release < 118 && h->N > DTA_MAX_N) {
        out_level_scope lvl(OUT_ERROR);
        error_head("too many observations for old-format .dta files");
        return 198;
    }
    if (h->release == 115) return dta_write_old_header(f, h, with_label);

    h->byteorder = 2;
    if (int32_t rc = dta_map_init_write(f, h)) return rc;
    if (int32_t rc = dta_write_marker(f, "<orvel_dta>")) return rc;
    if (int32_t rc = dta_write_marker(f, "<header>")) return rc;
    char rel[8];
    snprintf(rel, sizeof rel, "%3d", h->release);
    if (strlen(rel) != 3) return 9;
    if (int32_t rc = dta_write_marker(f, "<release>")) return rc;
    if (int32_t rc = dta_write(f, rel, 3)) return rc;
    if (int32_t rc = dta_write_marker(f, "</release>")) return rc;
    if (int32_t rc = dta_write_marker(f, "<byteorder>")) return rc;
    if (int32_t rc = dta_write(f, h->byteorder == 1 ? "MSF" : "LSF", 3)) return rc;
    if (int32_t rc = dta_write_marker(f, "</byteorder>")) return rc;
    if (int32_t rc = dta_write_marker(f, "<K>")) return rc;
    if (int32_t rc = write_u16(f, static_cast<uint16_t>(h->K))) return rc;
    if (int32_t rc = dta_write_marker(f, "</K>")) return rc;
    if (int32_t rc = dta_write_marker(f, "<N>")) return rc;
    if (h->release == 118) {
        if (int32_t rc = dta_write_count64(f, static_cast<uint32_t>(h->N))) return rc;
    } else {
        if (int32_t rc = write_u32(f, static_cast<uint32_t>(h->N))) return rc;
    }
    if (int32_t rc = dta_write_marker(f, "</N>")) return rc;
    if (with_label) ds_get_datalabel(h->label);
    if (h->release == 118) {
        if (int32_t rc = dta_write_marker(f, "<label>")) return rc;
        if (int32_t rc = dta_write_str16(f, h->label)) return rc;
        if (int32_t rc = dta_write_marker(f, "</label>")) return rc;
        if (int32_t rc = dta_write_marker(f, "<timestamp>")) return rc;
        if (int32_t rc = dta_write_str8(f, h->timestamp)) return rc;
        if (int32_t rc = dta_write_marker(f, "</timestamp>")) return rc;
    } else {
        if (strlen(h->label) > 80) {
            out_level_scope lvl(OUT_ERROR);
            error_head("dataset label too long to be saved in old Orvel format");
            return 459;
        }
        dta_note_unicode(h->label, "data label");
        if (int32_t rc = dta_write_tagged_str8(f, "<label>", "</label>", h->label, 80)) return rc;
        if (int32_t rc = dta_write_tagged_str8(f, "<timestamp>", "</timestamp>", h->timestamp, 17)) return rc;
    }
    if (int32_t rc = dta_write_marker(f, "</header>")) return rc;
    return dta_write_map(f, h);
}

// ---- Header reader ----------------------------------------------------------------------------

namespace {

// The opening tag "<word_dta>" of a tagged file, whatever its lowercase
// word (other programs write this format with a word of their own): true
// with the word in word (DTA_TAG_WORD_MAX + 1 bytes).
bool read_opening_tag(io_bfile* f, char* word)
{
    char c = 0;
    if (dta_read_quiet(f, &c, 1) != 1 || c != '<') return false;
    int n = 0;
    for (;;) {
        if (dta_read_quiet(f, &c, 1) != 1) return false;
        if (c < 'a' || c > 'z') break;
        if (n == DTA_TAG_WORD_MAX) return false;
        word[n++] = c;
    }
    word[n] = 0;
    char rest[4];
    return n > 0 && c == '_' && dta_read_quiet(f, rest, 4) == 4 && memcmp(rest, "dta>", 4) == 0;
}

// The closing tag that answers the file's opening one.
std::string closing_tag(const dta_hdr* h)
{
    return std::string("</") + (h->tag_word[0] ? h->tag_word : "orvel") + "_dta>";
}

}  // namespace

int32_t dta_read_header(io_bfile* f, dta_hdr* h)
{
    dta_trace("<orvel_dta>");
    uint64_t p = 0;
    if (int32_t rc = dtatell(f, &p)) return rc;
    bool tagged = false;
    {
        hide_output hide;
        tagged = read_opening_tag(f, h->tag_word);
    }
    if (!tagged) {
        if (f->rc == 1) return 1;  // a Break while the read waited
        h->tag_word[0] = 0;
        if (int32_t rc = dta_seek(f, static_cast<int64_t>(p), 0)) return rc;
        h->timestamp[0] = 0;
        unsigned char rel;
        if (dta_read_quiet(f, &rel, 1) != 1) return file_error(610, f->path);
        h->release = rel;
        h->has_map = 0;
        return read_old_header(f, h);
    }

    if (int32_t rc = dta_map_init_read(f, h)) return rc;
    // The map's entry 0 is where the opening tag began.
    h->map[DTA_MAP_START] = p;
    if (int32_t rc = dta_expect_marker(f, "<header>")) return rc;
    if (int32_t rc = dta_expect_marker(f, "<release>")) return rc;
    char rel[4] = {0};
    if (int32_t rc = dta_read(f, rel, 3)) return rc;
    if (int32_t rc = dta_expect_marker(f, "</release>")) return rc;
    const int release = parse_release(rel);
    if (release < 116 || release > 255) return msg_invalid_header(f);
    if (release > 118) return msg_too_modern(f);
    h->release = static_cast<uint8_t>(release);
    h->has_map = release > 116;
    return read_tagged_header(f, h);
}

// ---- Map ------------------------------------------------------------------------------------------

int32_t dta_map_init_write(io_bfile* f, dta_hdr* h)
{
    memset(h->map, 0, sizeof h->map);
    h->has_map = h->release > 116;
    if (h->release >= 117) return dta_map_record(f, h, DTA_MAP_START);
    return 0;
}

// A read map starts as a written one: empty, with where the file begins.
int32_t dta_map_init_read(io_bfile* f, dta_hdr* h) { return dta_map_init_write(f, h); }

int32_t dta_map_record(io_bfile* f, dta_hdr* h, int k)
{
    if (k < 0 || k >= DTA_MAP_ENTRIES) return 0;
    return dtatell(f, &h->map[k]);
}

int32_t dta_map_check(io_bfile* f, const dta_hdr* h, int k, const char* name)
{
    if (h->release <= 116 || k < 0 || k >= DTA_MAP_ENTRIES) return 0;
    return dta_check_pos(f, h->map[k], name);
}

namespace {
int32_t write_map_entries(io_bfile* f, const dta_hdr* h)
{
    unsigned char b[8 * DTA_MAP_ENTRIES];
    for (int k = 0; k < DTA_MAP_ENTRIES; ++k) put_u64(b + 8 * k, h->map[k]);
    return dta_write(f, b, sizeof b);
}
}  // namespace

int32_t dta_write_map(io_bfile* f, dta_hdr* h)
{
    if (h->release < 117) return 0;
    dta_trace("<map>");
    if (int32_t rc = dta_map_record(f, h, DTA_MAP_MAP)) return rc;
    if (int32_t rc = dta_write_marker(f, "<map>")) return rc;
    if (int32_t rc = write_map_entries(f, h)) return rc;
    return dta_write_marker(f, "</map>");
}

int32_t dta_read_map(io_bfile* f, dta_hdr* h)
{
    if (h->release < 117) return 0;
    dta_trace("<map>");
    if (int32_t rc = dta_map_record(f, h, DTA_MAP_MAP)) return rc;
    const uint64_t at = h->map[DTA_MAP_MAP];
    if (int32_t rc = dta_expect_marker(f, "<map>")) return rc;
    unsigned char b[8 * DTA_MAP_ENTRIES];
    if (int32_t rc = dta_read(f, b, sizeof b)) return rc;
    for (int k = 0; k < DTA_MAP_ENTRIES; ++k) h->map[k] = get_u64(b + 8 * k, h->byteorder);
    if (int32_t rc = dta_expect_marker(f, "</map>")) return rc;
    // The map must say where it stands itself, and every entry must be an
    // offset a seek can take; a map that disagrees is not used at all.
    bool ok = h->map[DTA_MAP_MAP] == at && h->map[DTA_MAP_START] <= at;
    for (int k = 0; ok && k < DTA_MAP_ENTRIES; ++k) ok = h->map[k] <= static_cast<uint64_t>(INT64_MAX);
    if (!ok) return msg_invalid_header(f);
    return 0;
}

int32_t dta_rewrite_map(io_bfile* f, dta_hdr* h)
{
    uint64_t here = 0;
    if (int32_t rc = dtatell(f, &here)) return rc;
    if (int32_t rc = dta_seek(f, static_cast<int64_t>(h->map[DTA_MAP_MAP] + 5), 0)) return rc;
    if (int32_t rc = write_map_entries(f, h)) return rc;
    return dta_seek(f, static_cast<int64_t>(here), 0);
}

// ---- End of file --------------------------------------------------------------------------------

int32_t dta_write_end(io_bfile* f, dta_hdr* h)
{
    if (h->release < 116) return 0;
    dta_trace("</orvel_dta>");
    if (int32_t rc = dta_map_record(f, h, DTA_MAP_END)) return rc;
    if (int32_t rc = dta_write_marker(f, "</orvel_dta>")) return rc;
    if (int32_t rc = dta_map_record(f, h, DTA_MAP_EOF)) return rc;
    if (h->release >= 117) return dta_rewrite_map(f, h);
    return 0;
}

int32_t dta_read_end(io_bfile* f, dta_hdr* h)
{
    if (h->release < 116) return 0;
    const std::string close = closing_tag(h);
    dta_trace(close.c_str());
    if (int32_t rc = dta_map_check(f, h, DTA_MAP_END, close.c_str())) return rc;
    if (int32_t rc = dta_expect_marker(f, close.c_str())) return rc;
    if (h->release >= 117) return dta_check_pos(f, h->map[DTA_MAP_EOF], "end of file");
    return 0;
}

int32_t dta_hdr_check_update(io_bfile* f, dta_hdr* h, int32_t deltaN)
{
    dta_hdr_init_read(h);
    if (int32_t rc = dta_read_header(f, h)) return rc;
    // Only this program's own files: the N field is found by its offset.
    if (h->release != 118 || h->byteorder != 2 || strcmp(h->tag_word, "orvel") != 0) {
        out_level_scope lvl(OUT_ERROR);
        out_sync_class();
        out_text("cannot update ");
        out_text(f->path);
        out_text("\n");
        out_ovtx("{p 4 4 2}\n");
        out_ovtx("Cannot update older format .dta datasets\n");
        out_ovtx("or datasets with a differing byteorder.\n");
        out_ovtx("{p_end}\n");
        return 459;
    }
    if (static_cast<int64_t>(h->N) + deltaN > DTA_MAX_N) return msg_too_many_obs();
    if (h->map[DTA_MAP_STRLS] < 7) return msg_invalid_header(f);
    return 0;
}

int64_t dta_hdr_N_pos(const dta_hdr* h) { return static_cast<int64_t>(h->map[DTA_MAP_START] + 79); }

int32_t dta_hdr_replace_N(io_bfile* f, dta_hdr* h, int32_t deltaN)
{
    if (deltaN < 1) {
        out_level_scope lvl(OUT_ERROR);
        error_head("dta_hdr_replace_N called with deltaN<=0");
        return 9;
    }
    if (int32_t rc = dta_hdr_check_update(f, h, deltaN)) return rc;
    if (int32_t rc = dta_seek(f, dta_hdr_N_pos(h), 0)) return rc;
    h->N += deltaN;
    if (int32_t rc = dta_write_count64(f, static_cast<uint32_t>(h->N))) return rc;
    return dta_seek(f, static_cast<int64_t>(h->map[DTA_MAP_STRLS] - 7), 0);
}

int32_t dta_finish_after_data(io_bfile* f, dta_hdr* h)
{
    if (h->release >= 116) {
        if (int32_t rc = dta_write_marker(f, "</data>")) return rc;
    }
    if (h->release >= 117) {
        dta_trace("<strls>");
        if (int32_t rc = dta_map_record(f, h, DTA_MAP_STRLS)) return rc;
        if (int32_t rc = dta_write_marker(f, "<strls>")) return rc;
        if (int32_t rc = dta_write_marker(f, "</strls>")) return rc;
    }
    if (int32_t rc = dta_write_vlabels_open(f, h)) return rc;
    if (int32_t rc = dta_write_vlabels_close(f, h)) return rc;
    // Release 116 keeps its long-string section after the value labels.
    if (h->release == 116) {
        dta_trace("<blobs>");
        if (int32_t rc = dta_write_marker(f, "<blobs>")) return rc;
        if (int32_t rc = dta_write_marker(f, "</blobs>")) return rc;
    }
    return dta_write_end(f, h);
}

// ---- Byte primitives ----------------------------------------------------------------------------

io_bfile* dta_create_open(const char* path, bool replace, int32_t* rc)
{
    *rc = 0;
    const uint32_t mode = FO_WRITE | (replace ? static_cast<uint32_t>(FO_REPLACE) : 0u);
    io_bfile* f = io_bf_open(path, mode, IO_BUFSIZE_DATA, 1, rc);
    if (!f) {
        if (!*rc) *rc = 603;
        return nullptr;
    }
    f->erase_on_failure = 1;
    return f;
}

int32_t dta_create_finish(io_bfile* f)
{
    const int32_t rc = io_bf_close(f);
    if (rc == 693) dta_msg_write_error();
    return rc;
}

void dta_create_abandon(io_bfile* f)
{
    io_bf_set_noisy(f, 0);
    f->failed = 1;
    io_bf_close(f);
}

int32_t dta_create_file(const char* path, bool replace, int32_t (*write)(io_bfile* f, void* ctx), void* ctx)
{
    int32_t rc = 0;
    io_bfile* f = dta_create_open(path, replace, &rc);
    if (!f) return rc;
    if ((rc = write(f, ctx))) {
        dta_create_abandon(f);
        return rc;
    }
    return dta_create_finish(f);
}

int32_t dta_msg_truncated()
{
    return error_paragraph(".dta file corrupt", {"The file unexpectedly ended before it should have.\n"}, 612);
}

int32_t dta_msg_write_error()
{
    return error_paragraph("I/O error writing .dta file",
                           {"Usually such I/O errors are caused by the\n", "disk or file system being full.\n"}, 693);
}

int32_t dta_msg_corrupt_marker(const char* marker)
{
    return error_paragraph(".dta file corrupt",
                           {"The marker\n", "{bf}" + markup_safe(marker) + "{rm}\n",
                            "was not found in the file where it was expected to be.\n",
                            "This means that the file was written incorrectly or\n",
                            "that the file has subsequently become damaged.\n"},
                           688);
}

int32_t dta_write(io_bfile* f, const void* bytes, int64_t n)
{
    if (n <= 0) return 0;
    int64_t w;
    {
        quiet_file q(f);
        w = io_bf_write(f, bytes, n);
    }
    if (w != n) return dta_msg_write_error();
    return 0;
}

int32_t dta_read(io_bfile* f, void* dst, int64_t n)
{
    if (n <= 0) return 0;
    int64_t r;
    {
        quiet_file q(f);
        r = io_bf_read(f, dst, n);
    }
    // A Break while the read waited (a FIFO whose writer writes nothing)
    // ends the reader with no message: the file is not at fault.
    if (r < 0 && f->rc == 1) return 1;
    if (r < 0) return msg_read_error(static_cast<int32_t>(-r));
    if (r < n) return dta_msg_truncated();
    return 0;
}

int64_t dta_read_quiet(io_bfile* f, void* dst, int64_t n)
{
    quiet_file q(f);
    return io_bf_read(f, dst, n);
}

int64_t dta_write_quiet(io_bfile* f, const void* bytes, int64_t n)
{
    quiet_file q(f);
    return io_bf_write(f, bytes, n);
}

int32_t dta_write_marker(io_bfile* f, const char* marker) { return dta_write(f, marker, static_cast<int64_t>(strlen(marker))); }

int32_t dta_expect_marker(io_bfile* f, const char* marker)
{
    const size_t n = strlen(marker);
    char buf[64];
    if (n >= sizeof buf) return 9;
    if (int32_t rc = dta_read(f, buf, static_cast<int64_t>(n))) return rc;
    if (memcmp(buf, marker, n) != 0) return dta_msg_corrupt_marker(marker);
    return 0;
}

int32_t dta_expect_either(io_bfile* f, const char* marker1, const char* marker2)
{
    const size_t n1 = strlen(marker1), n2 = strlen(marker2);
    char buf[64];
    if (n2 >= sizeof buf || n1 > n2) return -9;
    if (int32_t rc = dta_read(f, buf, static_cast<int64_t>(n1))) return -rc;
    if (memcmp(buf, marker1, n1) == 0) return 1;
    if (memcmp(buf, marker2, n1) == 0) {
        if (int32_t rc = dta_read(f, buf + n1, static_cast<int64_t>(n2 - n1))) return -rc;
        if (memcmp(buf, marker2, n2) == 0) return 2;
    }
    return -error_paragraph(".dta file corrupt",
                            {"One of the markers\n",
                             "{bf}" + markup_safe(marker1) + "{rm} or {bf}" + markup_safe(marker2) + "{rm}\n",
                             "was not found in the file where it was expected to be.\n",
                             "This means that the file was written incorrectly or\n",
                             "that the file has subsequently become damaged.\n"},
                            688);
}

int32_t dta_seek(io_bfile* f, int64_t offset, int whence)
{
    int64_t r = -1;
    if (!(whence == 0 && offset < 0)) {
        quiet_file q(f);
        r = io_bf_seek(f, offset, whence);
    }
    if (r < 0 && f->rc == 1) return 1;  // a Break ended an earlier read
    if (r < 0)
        return error_paragraph(".dta file is corrupt",
                               {"Pieces in the file are not where\n", "they are expected to be.\n"}, 688);
    return 0;
}

int32_t dta_check_seekable(io_bfile* f)
{
    if (lseek(f->fd, 0, SEEK_CUR) >= 0 || errno != ESPIPE) return 0;
    // Said as what it is, before a byte is read: not as a file that ends
    // early or holds its pieces out of place, nor after a wait for a
    // writer that may never come.
    if (f->noisy) file_error_msg(f->path, "is not seekable (a pipe or a socket); copy it to a regular file first");
    return 691;
}

int32_t dtatell(io_bfile* f, uint64_t* offset)
{
    const int64_t r = io_bf_tell(f);
    if (r < 0) {
        out_level_scope lvl(OUT_ERROR);
        err_rc(691);
        out_text("    This error happened on dtatell().\n");
        return 691;
    }
    *offset = static_cast<uint64_t>(r);
    return 0;
}

int32_t dta_check_pos(io_bfile* f, uint64_t expected, const char* name)
{
    uint64_t at = 0;
    if (int32_t rc = dtatell(f, &at)) return rc;
    if (at == expected) return 0;
    return error_paragraph(".dta file corrupt",
                           {"The file does not record\n", markup_safe(name), " where expected.\n",
                            "Either the file was written incorrectly in the\n",
                            "first place or the file has become corrupted.\n"},
                           612);
}

int32_t dta_check_room(io_bfile* f, int64_t n, int64_t size)
{
    if (n <= 0 || size <= 0) return 0;
    const int64_t here = io_bf_tell(f);
    const int64_t total = file_size(f);
    // n > left / size is n * size > left without the product overflowing.
    if (here < 0 || total < 0 || n > (total - here) / size) return dta_msg_truncated();
    return 0;
}

int32_t dta_skip_items(io_bfile* f, int64_t n, int64_t size)
{
    if (n <= 0 || size <= 0) return 0;
    // A skip that would pass the end of the file is the file ending early.
    if (int32_t rc = dta_check_room(f, n, size)) return rc;
    return dta_seek(f, n * size, 1) ? dta_msg_truncated() : 0;
}

int32_t dta_write_count64(io_bfile* f, uint32_t n)
{
    unsigned char b[8] = {0};
    put_u32(b, n);
    return dta_write(f, b, 8);
}

int32_t dta_read_count64(io_bfile* f, int32_t* n, int byteorder, int strict)
{
    unsigned char b[8];
    if (int32_t rc = dta_read(f, b, 8)) return rc;
    const uint32_t first = get_u32(b, byteorder), second = get_u32(b + 4, byteorder);
    const uint32_t high = byteorder == 1 ? first : second;
    const uint32_t low = byteorder == 1 ? second : first;
    if (high != 0 || low > static_cast<uint32_t>(DTA_MAX_N)) return strict ? msg_too_many_obs() : msg_cross_reference();
    *n = static_cast<int32_t>(low);
    return 0;
}

int32_t dta_write_str8(io_bfile* f, const char* text)
{
    const size_t len = strlen(text);
    if (len >= 256) return 9;
    const auto l8 = static_cast<unsigned char>(len);
    if (int32_t rc = dta_write(f, &l8, 1)) return rc;
    return dta_write(f, text, static_cast<int64_t>(len));
}

int32_t dta_read_str8(io_bfile* f, char* dst, int cap)
{
    unsigned char l8;
    if (int32_t rc = dta_read(f, &l8, 1)) return rc;
    if (l8 >= cap) return msg_string_too_long(cap - 1, l8);
    if (int32_t rc = dta_read(f, dst, l8)) return rc;
    dst[l8] = 0;
    return 0;
}

int32_t dta_write_str16(io_bfile* f, const char* text)
{
    const size_t len = strlen(text);
    if (len > 65535) return 9;
    if (int32_t rc = write_u16(f, static_cast<uint16_t>(len))) return rc;
    return dta_write(f, text, static_cast<int64_t>(len));
}

int32_t dta_read_str16(io_bfile* f, char* dst, int cap, int byteorder)
{
    unsigned char b[2];
    if (int32_t rc = dta_read(f, b, 2)) return rc;
    const int len = get_u16(b, byteorder);
    if (len >= cap) return msg_string_too_long(cap - 1, len);
    if (int32_t rc = dta_read(f, dst, len)) return rc;
    dst[len] = 0;
    return 0;
}

int32_t dta_write_tagged_str8(io_bfile* f, const char* open, const char* close, const char* text, int max)
{
    const size_t len = strlen(text);
    if (len > static_cast<size_t>(max) || len >= 256) return 9;
    if (int32_t rc = dta_write_marker(f, open)) return rc;
    if (int32_t rc = dta_write_str8(f, text)) return rc;
    return dta_write_marker(f, close);
}

int32_t dta_read_tagged_str8(io_bfile* f, const char* open, const char* close, char* dst, int max)
{
    if (int32_t rc = dta_expect_marker(f, open)) return rc;
    if (int32_t rc = dta_read_str8(f, dst, max + 1)) return rc;
    return dta_expect_marker(f, close);
}

// ---- Checks for old releases -------------------------------------------------------------------

int32_t dta_check_old_len(const char* text, int max, const char* what)
{
    if (strlen(text) <= static_cast<size_t>(max)) return 0;
    out_level_scope lvl(OUT_ERROR);
    out_sync_class();
    out_ovtx("{p 0 4 2}\n");
    out_ovtx((markup_safe(what) + "\n").c_str());
    out_ovtx(("\"" + markup_safe(text) + "\"\n").c_str());
    out_ovtx("too long for old .dta format\n");
    out_ovtx("{p_end}\n");
    return 459;
}

int32_t dta_check_old_name(const char* name, int max, const char* what)
{
    if (int32_t rc = dta_check_old_len(name, max, what)) return rc;
    bool ascii = true;
    for (const char* p = name; *p && ascii; ++p) ascii = static_cast<unsigned char>(*p) < 0x80;
    if (strcmp(name, "(e)") == 0 || (ascii && ds_name_ok_ascii(name))) return 0;
    out_level_scope lvl(OUT_ERROR);
    out_sync_class();
    out_ovtx("{p 0 4 2}\n");
    out_ovtx((markup_safe(what) + "\n").c_str());
    out_ovtx(("\"" + markup_safe(name) + "\"\n").c_str());
    out_ovtx("does not meet the restrictions of\n");
    out_ovtx("old .dta format.\n");
    out_ovtx("Probably it does not start\n");
    out_ovtx("with an ASCII character.\n");
    out_ovtx("{p_end}\n");
    return 459;
}

void dta_note_unicode(const char* text, const char* what)
{
    bool wide = false;
    for (const char* p = text; *p && !wide; ++p) wide = static_cast<unsigned char>(*p) >= 0x80;
    if (!wide) return;
    out_level_scope lvl(OUT_TEXT);
    out_sync_class();
    out_ovtx("{p 2 8 2}\n");
    out_ovtx(("note: " + markup_safe(what) + "\n").c_str());
    out_ovtx(("\"" + markup_safe(text) + "\"\n").c_str());
    out_ovtx("contains unicode and thus may not display well\n");
    out_ovtx("in Orvel 13.\n");
    out_ovtx("{p_end}\n");
}
