#include "help/search_index.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/binfile.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/strutil.h"
#include "help/help_lookup.h"

namespace {

// Where the FAQ lines of a description point.
constexpr char FAQ_ADDRESS[] = "https://www.orvel.org/support/faqs";

constexpr const char* STOP_WORDS[] = {"a", "an", "and", "are", "for", "into", "of", "on", "the", "to", "with"};

bool is_stop_word(const char* w)
{
    for (const char* s : STOP_WORDS)
        if (strcmp(w, s) == 0) return true;
    return false;
}

bool is_dropped_char(char c) { return c && strchr("[]{}'()+/-", c) != nullptr; }

bool record_matches(const help_search_req& req)
{
    if (req.words.count == 0) return true;
    for (int i = 0; i < req.words.count; ++i) {
        if (req.matched[i] && req.any) return true;
        if (!req.matched[i] && !req.any) return false;
    }
    return !req.any;
}

void clear_record(help_search_req& req, help_key_record& rec)
{
    rec = help_key_record{};
    for (bool& m : req.matched) m = false;
}

// Matches the words of an author or entry text: every word matches from its
// first letter on, or whole under exact.
void mark_text(help_search_req& req, const char* text, bool keyword)
{
    char copy[HELP_KEY_LINE_MAX + 1];
    str_lcopy(copy, text, sizeof copy);
    help_word_list list;
    help_search_words(copy, list, keyword);
    for (int i = 0; i < list.count; ++i)
        if (req.exact) list.minlen[i] = static_cast<uint16_t>(strlen(list.word[i]));
        else if (!keyword) list.minlen[i] = 1;
    help_search_mark(req, list);
}

// Hands each character an entry's markup shows to put: "^" markers gone, a
// link down to its text after the last "!", a doubled marker to one
// character.
template <typename Put>
void each_visible(const char* src, Put put)
{
    for (const char* p = src; *p; ++p) {
        if (*p == '^') {
            if (p[1] == '^') put(*++p);
            continue;
        }
        if (*p == '@') {
            if (p[1] == '@') {
                put(*++p);
                continue;
            }
            const char* end = strchr(p + 1, '@');
            if (!end) continue;
            const char* shown = p + 1;
            for (const char* q = p + 1; q < end; ++q)
                if (*q == '!') shown = q + 1;
            for (const char* q = shown; q < end; ++q) put(*q);
            p = end;
            continue;
        }
        put(*p);
    }
}

// An entry's markup reduced to what shows.
void visible_text(const char* src, char* dst, size_t size)
{
    size_t n = 0;
    each_visible(src, [&](char c) {
        if (n + 1 < size) dst[n++] = c;
    });
    dst[n] = 0;
}

// Right-aligns text so that it ends in column 78, led by dots.
void print_leaders(int c, const char* text, bool padded)
{
    const int w = help_key_text_width(text);
    if (!padded) {
        out_text(" ");
        ++c;
    }
    if (c % 2) {
        out_text(" ");
        ++c;
    }
    for (; c < 78 - w; c += 2) out_text(c == 77 - w ? " " : ". ");
    out_ovtx(text);
}

void print_entry(help_search_req& req, const help_key_record& rec)
{
    ++req.matches;
    if (req.matches == 1 || req.separate) out_ovtx("\n");
    if (!rec.entry[0] && !rec.title[0]) return;
    char first[80];
    const char* e = rec.entry;
    size_t k = strcspn(e, " ");
    snprintf(first, sizeof first, "%.*s", static_cast<int>(k), e);
    const char* rest = str_skip_blanks(e + k);
    out_ovtx(first);
    int c = help_key_text_width(first);
    bool padded = false;
    if (c <= 7) {
        out_spaces(8 - c);
        c = 8;
        padded = true;
    }
    if (*rest) {
        out_ovtx(rest);
        c += help_key_text_width(rest);
        padded = false;
    }
    if (rec.title[0]) print_leaders(c, rec.title, padded);
    out_ovtx("\n");
}

void print_ref(const help_key_record& rec)
{
    if (!rec.topic[0] && !rec.author[0]) return;
    out_spaces(8);
    int c = 8;
    bool padded = true;
    if (rec.topic[0]) {
        out_text("(help ");
        // The topic is a link to its help, as the entry's own words are:
        // one that holds the marks itself is shown as it stands.
        if (strpbrk(rec.topic, "@!^")) {
            out_ovtx(rec.topic);
        } else {
            char link[sizeof rec.topic + 2];
            snprintf(link, sizeof link, "@%s@", rec.topic);
            out_ovtx(link);
        }
        out_text(")");
        c += 7 + help_key_text_width(rec.topic);
        padded = false;
    }
    if (rec.author[0]) print_leaders(c, rec.author, padded);
    out_ovtx("\n");
}

void print_description_line(const char* line)
{
    if (line[0] == '.') ++line;
    const char* p = str_skip_blanks(line);
    if (strncmp(p, "FAQS", 4) == 0) {
        const char* rest = str_skip_blanks(p + 4);
        char link[2 * HELP_KEY_LINE_MAX + 128];
        snprintf(link, sizeof link, "@browser:%s%s!%s%s@", FAQ_ADDRESS, rest, FAQ_ADDRESS, rest);
        out_ovtx(link);
    } else {
        out_ovtx(line);
    }
    out_ovtx("\n");
}

bool is_blank_line(const char* line) { return *str_skip_blanks(line) == 0; }

// Reads up to the next blank line or the end of the file; the record and
// the marks go.
int32_t skip_record(help_key_reader& r, help_search_req& req, help_key_record& rec, char* line)
{
    clear_record(req, rec);
    for (;;) {
        const int32_t rc = help_key_read_line(r, line);
        if (rc < 0) return 0;
        if (rc) return rc;
        if (is_blank_line(line)) return 0;
    }
}

void note_line(const char* what, int letter, int64_t line_no, const char* file)
{
    out_level_scope lvl(OUT_TEXT);
    char msg[64];
    if (letter) snprintf(msg, sizeof msg, "%s .%c line %lld of ", what, letter, static_cast<long long>(line_no));
    else snprintf(msg, sizeof msg, "%s %lld of ", what, static_cast<long long>(line_no));
    out_text(msg);
    out_text(file);
    out_text("\n");
}

void store(char* field, const char* text) { str_lcopy(field, text, 79); }

// One key file, read line by line.
int32_t search_lines(help_key_reader& r, help_search_req& req)
{
    help_key_record rec;
    char line[HELP_KEY_LINE_MAX + 1];
    clear_record(req, rec);
    for (;;) {
        int32_t rc = help_key_read_line(r, line);
        if (rc > 0) return rc;
        if (break_flag) return 1;
        // The end of the file ends the last record as a blank line would.
        const char* p = rc < 0 ? "" : str_skip_blanks(line);
        if (!*p) {
            if (rec.any && record_matches(req) && help_search_class_ok(req, rec)) {
                print_entry(req, rec);
                print_ref(rec);
            }
            clear_record(req, rec);
            if (rc < 0) return 0;
            continue;
        }
        const int letter = *p == '.' && p[1] ? (p[1] | 0x20) : 0;
        char text[HELP_KEY_LINE_MAX + 1] = "";
        if (letter && p[2]) str_lcopy(text, p + 2, sizeof text);
        str_trim(text);
        bool skip = false;
        switch (letter) {
        case 'a':
            if (rec.author[0]) note_line("extra", letter, r.line_no, r.name);
            store(rec.author, text);
            rec.any = true;
            if (req.mode == HELP_SEARCH_AUTHOR) {
                mark_text(req, text, false);
                skip = !record_matches(req);
            }
            break;
        case 'c':
            if (rec.cls[0]) {
                note_line("extra", letter, r.line_no, r.name);
                skip = true;
            }
            store(rec.cls, text);
            rec.any = true;
            break;
        case 'e':
            ++req.entries;
            if (rec.entry[0]) note_line("extra", letter, r.line_no, r.name);
            store(rec.entry, text);
            rec.any = true;
            if (req.mode == HELP_SEARCH_ENTRY) {
                char shown[HELP_KEY_LINE_MAX + 1];
                visible_text(text, shown, sizeof shown);
                mark_text(req, shown, false);
                skip = !record_matches(req);
            }
            break;
        case 'k':
            rec.any = true;
            if (req.mode == HELP_SEARCH_KEYWORDS) mark_text(req, text, true);
            break;
        case 'o':
        case 't': {
            char* field = letter == 'o' ? rec.topic : rec.title;
            if (field[0]) note_line("extra", letter, r.line_no, r.name);
            store(field, text);
            rec.any = true;
            break;
        }
        case 'x':
            if (!record_matches(req) || !help_search_class_ok(req, rec)) {
                skip = true;
                break;
            }
            print_entry(req, rec);
            print_ref(rec);
            clear_record(req, rec);
            if (!req.detail) {
                skip = true;
                break;
            }
            if (text[0]) print_description_line(text);
            for (;;) {
                rc = help_key_read_line(r, line);
                if (rc < 0) return 0;
                if (rc) return rc;
                if (is_blank_line(line)) break;
                print_description_line(line);
            }
            break;
        case 'z':
            rec.any = true;
            skip = !req.historical;
            break;
        default:
            note_line("bad line", 0, r.line_no, r.name);
            skip = true;
            break;
        }
        if (skip)
            if (int32_t code = skip_record(r, req, rec, line)) return code;
    }
}

}  // namespace

void help_search_words(char* text, help_word_list& list, bool keyword)
{
    for (char* p = text; *p; ++p) {
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
        else if (*p == '-' && !keyword) *p = ' ';
    }
    list.count = 0;
    char* p = text;
    while (*p) {
        while (*p == ' ') ++p;
        if (!*p) break;
        char* w = p;
        while (*p && *p != ' ') ++p;
        if (*p) *p++ = 0;
        size_t len = strlen(w);
        size_t minlen = len;
        if (!(len >= 3 && strncmp(w, "r(", 2) == 0 && w[len - 1] == ')')) {
            size_t n = 0;
            long dash = -1;
            for (size_t i = 0; i < len; ++i) {
                if (is_dropped_char(w[i])) {
                    if (w[i] == '-') dash = static_cast<long>(n);
                    continue;
                }
                w[n++] = w[i];
            }
            w[n] = 0;
            len = n;
            minlen = dash >= 0 ? static_cast<size_t>(dash) : n;
        }
        if (!len || is_stop_word(w)) continue;
        const int slot = list.count < HELP_WORDS_MAX ? list.count++ : HELP_WORDS_MAX - 1;
        list.word[slot] = w;
        list.minlen[slot] = static_cast<uint16_t>(minlen > 65535 ? 65535 : minlen);
    }
}

void help_search_mark(help_search_req& req, const help_word_list& record)
{
    for (int i = 0; i < req.words.count; ++i) {
        if (req.matched[i]) continue;
        const char* sw = req.words.word[i];
        const size_t n = strlen(sw);
        for (int j = 0; j < record.count; ++j) {
            const char* rw = record.word[j];
            if (rw[0] == sw[0] && strncmp(rw, sw, n) == 0 && n >= record.minlen[j]) {
                req.matched[i] = true;
                break;
            }
        }
    }
}

bool help_search_class_ok(const help_search_req& req, const help_key_record& rec)
{
    if (!req.cls[0]) return true;
    if (!rec.cls[0]) return false;
    auto journal = [](const char* c) { return strcmp(c, "qj") == 0 || strcmp(c, "qrb") == 0; };
    if (journal(req.cls)) return journal(rec.cls);
    return strcmp(req.cls, rec.cls) == 0;
}

int32_t help_key_read_line(help_key_reader& r, char* dst)
{
    int n = 0;
    bool any = false;
    for (;;) {
        if (r.pos >= r.len && !help_fill_block(r)) break;
        const char c = r.block[r.pos++];
        if (c == '\n' && r.last_end == '\r' && !any) {
            // The LF of a CR LF pair.
            r.last_end = 0;
            continue;
        }
        r.last_end = 0;
        if (c == '\n' || c == '\r' || c == 0) {
            r.last_end = c;
            any = true;
            break;
        }
        any = true;
        const int upto = c == '\t' ? (n / 8 + 1) * 8 : n + 1;
        if (upto > HELP_KEY_LINE_MAX) {
            ++r.line_no;
            out_level_scope lvl(OUT_ERROR);
            char msg[64];
            snprintf(msg, sizeof msg, "line %lld too long in ", static_cast<long long>(r.line_no));
            out_text(msg);
            out_text(r.name);
            out_text("\n");
            r.eof = true;
            r.pos = r.len = 0;
            return 611;
        }
        if (c == '\t') {
            while (n < upto) dst[n++] = ' ';
        } else {
            dst[n++] = c;
        }
    }
    dst[n] = 0;
    if (!any) return -1;
    ++r.line_no;
    return 0;
}

int help_key_text_width(const char* text)
{
    int w = 0;
    each_visible(text, [&](char) { ++w; });
    return w;
}

void help_search_begin(help_search_req& req, const char* text)
{
    str_lcopy(req.text, text, sizeof req.text);
    help_search_words(req.text, req.words, false);
    for (bool& m : req.matched) m = false;
}

int32_t help_search_keyfile(help_search_req& req, const char* path)
{
    int32_t rc = 0;
    io_bfile* f = io_bf_open(path, FO_READ, 4096, 1, &rc);
    if (!f) return rc;
    auto r = std::make_unique<help_key_reader>();
    r->f = f;
    r->name = path;
    out_level_scope lvl(OUT_TEXT);
    out_ovtx("{s6hlp}\n");
    rc = search_lines(*r, req);
    io_bf_close(f);
    if (out_current) out_stream_restart(out_current);
    return rc;
}
