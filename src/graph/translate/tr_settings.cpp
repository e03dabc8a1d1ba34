// Translator settings: the name table, the extension map and the text
// translators' records, with their preference groups.
#include "graph/translate/tr_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/numparse.h"
#include "core/prefs.h"
#include "core/checked_int.h"

namespace {

struct tr_name_row {
    const char* name;
    int32_t kind;
};
// Several names may share a kind, as ovtx2prn and ovtx2pdf do, so a kind does not lead back to a
// single name.
constexpr tr_name_row tr_names[] = {
    {"ovtx2txt", TR_OVTX2TXT},       {"ovtx2log", TR_OVTX2LOG},       {"ovtx2ps", TR_OVTX2PS},
    {"log2ps", TR_LOG2PS},           {"txt2ps", TR_TXT2PS},           {"ovtx2prn", TR_OVTX2PRN},
    {"ovtx2pdf", TR_OVTX2PRN},       {"log2prn", TR_LOG2PRN},         {"log2pdf", TR_LOG2PRN},
    {"txt2prn", TR_TXT2PRN},         {"txt2pdf", TR_TXT2PRN},         {"gph2prn", TR_GPH2PRN},
    {"Viewer2txt", TR_VIEWER2TXT},   {"Results2txt", TR_RESULTS2TXT}, {"Viewer2ps", TR_VIEWER2PS},
    {"Results2ps", TR_RESULTS2PS},   {"Viewer2prn", TR_VIEWER2PRN},   {"Viewer2pdf", TR_VIEWER2PRN},
    {"Results2prn", TR_RESULTS2PRN}, {"Results2pdf", TR_RESULTS2PRN}, {"Graph2prn", TR_GRAPH2PRN},
    {"Graph2gif", TR_GRAPH2GIF},     {"Graph2ps", TR_GRAPH2PS},       {"Graph2eps", TR_GRAPH2EPS},
    {"Graph2pdf", TR_GRAPH2PDF},     {"gph2ps", TR_GPH2PS},           {"gph2eps", TR_GPH2EPS},
    {"gph2pdf", TR_GPH2PDF},         {"Graph2png", TR_GRAPH2PNG},     {"Graph2tif", TR_GRAPH2TIF},
    {"Graph2jpg", TR_GRAPH2JPG},     {"Graph2svg", TR_GRAPH2SVG},     {"gph2svg", TR_GPH2SVG},
};

// The slot numbers, tr_text_groups and tr_text_kinds follow this same order. A new translator
// needs its place in all of them, or a record would be loaded from another one's group.
trtextdf tr_text_recs[4];  // ovtx2txt, ovtx2log, Viewer2txt, Results2txt

int tr_text_slot(int32_t kind)
{
    switch (kind) {
    case TR_OVTX2TXT: return 0;
    case TR_OVTX2LOG: return 1;
    case TR_VIEWER2TXT: return 2;
    case TR_RESULTS2TXT: return 3;
    default: return -1;
    }
}

constexpr const char* tr_text_groups[4] = {"trovtx2txt", "trovtx2log", "trViewer2txt", "trResults2txt"};
constexpr int32_t tr_text_kinds[4] = {TR_OVTX2TXT, TR_OVTX2LOG, TR_VIEWER2TXT, TR_RESULTS2TXT};

// Cuts the text to cap - 1 bytes and ends it with a zero. cap must be at least 1, as 0 would wrap
// around, and src and dst may not overlap.
void tr_copy(char* dst, const char* src, size_t cap)
{
    size_t n = strnlen(src, cap - 1);
    memcpy(dst, src, n);
    dst[n] = 0;
}

// An integer key: the value when present and an integer, else dflt.
bool tr_pref_int(const char* group, const char* key, int32_t* out)
{
    char buf[80];
    buf[0] = 0;
    set_pref_get_str(group, key, "", buf, sizeof buf);
    int32_t v;
    // On a missing key, text that is not an integer or a failed conversion, *out is not touched,
    // and callers keep the value they had. That is why defaults are set before loading.
    if (!buf[0] || syn_is_int_text(buf) != 0 || str_parse_int32(&v, buf) != 0) return false;
    *out = v;
    return true;
}

void tr_map_group(int i, char* g) { snprintf(g, 16, "trmap%d", i); }

void tr_pref_put_int(const char* group, const char* key, int32_t v)
{
    char buf[16];
    snprintf(buf, sizeof buf, "%d", v);
    set_pref_put_str(group, key, buf);
}

}  // namespace

int32_t tr_lookup(const char* name)
{
    for (const auto& r : tr_names)
        if (strcmp(r.name, name) == 0) return r.kind;
    return 0;
}

trmapdf tr_map[TR_MAP_N];

void tr_map_reset()
{
    // Only the flag is cleared. Old from and to texts stay in the entries but are ignored while
    // inuse is 0.
    for (auto& e : tr_map) e.inuse = 0;
    tr_map[0].inuse = 1;
    tr_copy(tr_map[0].from, "ovhlp", sizeof tr_map[0].from);
    tr_copy(tr_map[0].to, "ovtx", sizeof tr_map[0].to);
    tr_map[1].inuse = 1;
    tr_copy(tr_map[1].from, "hlp", sizeof tr_map[1].from);
    tr_copy(tr_map[1].to, "ovtx", sizeof tr_map[1].to);
}

void tr_map_save()
{
    char g[16];
    for (int i = 0; i < TR_MAP_N; ++i) {
        tr_map_group(i, g);
        set_pref_put_str(g, "inuse", tr_map[i].inuse ? "1" : "0");
        // Texts of an unused entry are not written, so older ones may remain in the store;
        // tr_map_load passes over them because it reads inuse first.
        if (tr_map[i].inuse) {
            set_pref_put_str(g, "from", tr_map[i].from);
            set_pref_put_str(g, "to", tr_map[i].to);
        }
    }
}

// Lays the stored values over the map as it stands: a missing inuse key or an empty text keeps
// what the entry has. Without tr_map_reset beforehand, earlier changes in memory would show
// through.
void tr_map_load()
{
    char g[16], buf[80];
    for (int i = 0; i < TR_MAP_N; ++i) {
        tr_map_group(i, g);
        int32_t v;
        if (tr_pref_int(g, "inuse", &v)) tr_map[i].inuse = static_cast<uint8_t>(v);
        if (!tr_map[i].inuse) continue;
        buf[0] = 0;
        set_pref_get_str(g, "from", "", buf, sizeof buf);
        if (buf[0]) tr_copy(tr_map[i].from, buf, sizeof tr_map[i].from);
        buf[0] = 0;
        set_pref_get_str(g, "to", "", buf, sizeof buf);
        if (buf[0]) tr_copy(tr_map[i].to, buf, sizeof tr_map[i].to);
    }
}

// buf must hold cap bytes, at least 1, and be separate from kind. A result that does not fit is
// cut.
const char* tr_map_apply(const char* kind, char* buf, int cap)
{
    tr_copy(buf, kind, static_cast<size_t>(cap));
    // One pass in index order, comparing with the text as replaced so far. With a later entry from
    // ovtx to txt, hlp becomes ovtx and then txt; an entry already passed is not tried again, so a
    // circular map still ends.
    for (const auto& e : tr_map)
        if (e.inuse && strcmp(e.from, buf) == 0) tr_copy(buf, e.to, static_cast<size_t>(cap));
    return buf;
}

// Returns the shared record itself, so a change through the pointer holds for the rest of the run.
trtextdf* tr_text_record(int32_t kind)
{
    int i = tr_text_slot(kind);
    return i < 0 ? nullptr : &tr_text_recs[i];
}

const char* tr_text_group(int32_t kind)
{
    int i = tr_text_slot(kind);
    return i < 0 ? nullptr : tr_text_groups[i];
}

// Leaves fd alone; the other fields get their defaults.
void tr_text_reset(trtextdf* r)
{
    r->lmargin = 6;
    r->linesize = 79;
    r->pagelines = 60;
    r->logo = r->header = r->cmdnumber = 1;
    r->headertext[0] = r->user[0] = r->projecttext[0] = 0;
}

// Starts from the common defaults, so the line size stays 79 and the page 60 lines; the margin
// goes to 0 and logo, header and command numbers are turned off.
void tr_text_reset_log(trtextdf* r)
{
    tr_text_reset(r);
    r->lmargin = 0;
    r->logo = r->header = r->cmdnumber = 0;
}

void tr_text_defaults(int32_t kind)
{
    trtextdf* r = tr_text_record(kind);
    if (!r) return;
    if (kind == TR_OVTX2LOG) tr_text_reset_log(r);
    else tr_text_reset(r);
}

void tr_text_load(trtextdf* r, const char* group)
{
    int32_t v;
    if (tr_pref_int(group, "lmargin", &v)) r->lmargin = v;
    if (tr_pref_int(group, "linesize", &v)) r->linesize = v;
    if (tr_pref_int(group, "pagelines", &v)) r->pagelines = v;
    // The flags become 0 or 1: a stored 2 turns one on, and 0 or a negative number turns it off.
    if (tr_pref_int(group, "header", &v)) r->header = v > 0;
    if (tr_pref_int(group, "cmdnumber", &v)) r->cmdnumber = v > 0;
    if (tr_pref_int(group, "logo", &v)) r->logo = v > 0;
    // The limit passed is 48 bytes, although the fields have room for 80.
    set_pref_get_str(group, "headertext", "", r->headertext, 48);
    set_pref_get_str(group, "user", "", r->user, 48);
    set_pref_get_str(group, "projecttext", "", r->projecttext, 48);
}

void tr_text_save(const trtextdf* r, const char* group)
{
    tr_pref_put_int(group, "lmargin", r->lmargin);
    tr_pref_put_int(group, "linesize", r->linesize);
    tr_pref_put_int(group, "pagelines", r->pagelines);
    tr_pref_put_int(group, "header", r->header);
    tr_pref_put_int(group, "cmdnumber", r->cmdnumber);
    tr_pref_put_int(group, "logo", r->logo);
    set_pref_put_str(group, "headertext", r->headertext);
    set_pref_put_str(group, "user", r->user);
    set_pref_put_str(group, "projecttext", r->projecttext);
}

// Defaults come before the stored values, because loading replaces just the numbers it finds
// valid. Running this again discards changes in memory that were not saved.
void tr_settings_install()
{
    tr_map_reset();
    for (int32_t k : tr_text_kinds) tr_text_defaults(k);
    tr_map_load();
    for (int i = 0; i < 4; ++i) tr_text_load(&tr_text_recs[i], tr_text_groups[i]);
    tr_ps_install();
    tr_prn_install();
}
