// Translator settings kept for the run and in the preference store: the
// extension map that turns a file's extension into a translator's source
// word, and the records of the text translators (margins, line size, page
// length, header). Commands change the records in memory and write the
// group to the store at once, so a change persists.
#pragma once
#include <cstdint>

// Translator kinds, by name (exact, case-sensitive); 0 for an unknown name.
enum : int32_t {
    TR_OVTX2TXT = 1, TR_OVTX2LOG = 2, TR_OVTX2PS = 3, TR_LOG2PS = 4, TR_TXT2PS = 5, TR_OVTX2PRN = 9,
    TR_LOG2PRN = 10, TR_TXT2PRN = 11, TR_GPH2PRN = 12, TR_VIEWER2TXT = 13, TR_RESULTS2TXT = 14,
    TR_VIEWER2PS = 15, TR_RESULTS2PS = 16, TR_VIEWER2PRN = 19, TR_RESULTS2PRN = 20, TR_GRAPH2PRN = 21,
    TR_GRAPH2GIF = 22, TR_GRAPH2PS = 23, TR_GRAPH2EPS = 24, TR_GRAPH2PDF = 25, TR_GPH2PS = 26, TR_GPH2EPS = 27,
    TR_GPH2PDF = 28, TR_GRAPH2PNG = 35, TR_GRAPH2TIF = 36, TR_GRAPH2JPG = 37, TR_GRAPH2SVG = 38, TR_GPH2SVG = 39
};
int32_t tr_lookup(const char* name);

// ---- The extension map ------------------------------------------------------
struct trmapdf {
    uint8_t inuse = 0;
    char from[129] = "";
    char to[129] = "";
};
constexpr int TR_MAP_N = 10;
extern trmapdf tr_map[TR_MAP_N];
void tr_map_reset();
void tr_map_load();
void tr_map_save();
// The kind text after every entry in use whose from matches has replaced it.
const char* tr_map_apply(const char* kind, char* buf, int cap);

// ---- Text translators -------------------------------------------------------
struct trtextdf {
    int32_t fd = -1;  // the output while a translation runs (working copies only)
    int32_t lmargin = 6;
    int32_t linesize = 79;
    int32_t pagelines = 60;
    uint8_t logo = 1, header = 1, cmdnumber = 1;
    char headertext[80] = "";
    char user[80] = "";
    char projecttext[80] = "";
};
// The record of ovtx2txt, ovtx2log, Viewer2txt or Results2txt, or null.
trtextdf* tr_text_record(int32_t kind);
const char* tr_text_group(int32_t kind);
void tr_text_reset(trtextdf* r);
void tr_text_reset_log(trtextdf* r);
void tr_text_load(trtextdf* r, const char* group);
void tr_text_save(const trtextdf* r, const char* group);
// Defaults of the kind's record (the log defaults for ovtx2log).
void tr_text_defaults(int32_t kind);

// Defaults, then the stored values, of every translator group.
void tr_settings_install();

// ---- PostScript text translators ----------------------------------------------
struct tr_pen {
    uint32_t r = 0, b = 0, g = 0, spare = 0;
    uint8_t bold = 0, underline = 0;
};
constexpr int TR_SCHEMES = 4;  // monochrome, color, custom1, custom2
struct trpsdf {
    int32_t fd = -1;  // the output while a translation runs (working copies only)
    double lmargin = 1, tmargin = 1, rmargin = 1, bmargin = 1;
    uint8_t logo = 1, header = 1, cmdnumber = 1;
    char headertext[80] = "";
    char user[80] = "";
    char projecttext[80] = "";
    int32_t fontsize = 9;
    int32_t pagesize = 0;
    double pagewidth = 8.5, pageheight = 11.0;
    tr_pen pens[8];
    // Filled by the driver for the writer.
    int32_t columns = 0, lines = 0, linecount = 0;
    double linewidth = 0.5;
    int32_t scheme = 0;
    tr_pen schemes[TR_SCHEMES][8];
};
// The record of ovtx2ps, log2ps, txt2ps, Viewer2ps or Results2ps, or null.
trpsdf* tr_ps_record(int32_t kind);
const char* tr_ps_group(int32_t kind);
bool tr_ps_has_schemes(int32_t kind);
void tr_ps_reset_page(trpsdf* r);
void tr_ps_reset_log(trpsdf* r);
void tr_ps_reset(trpsdf* r);
void tr_ps_defaults(int32_t kind);
void tr_ps_save_kind(int32_t kind);
void tr_ps_install();
// ---- Printer translators -----------------------------------------------------------
// ovtx2prn (ovtx2pdf), log2prn, txt2prn, Viewer2prn and Results2prn keep
// the PostScript text translators' settings, font size 10, in records of
// their own; the pens are those of the chosen scheme.
trpsdf* tr_prn_record(int32_t kind);
const char* tr_prn_group(int32_t kind);
// The settings box shows the scheme rows (every printer record takes them).
bool tr_prn_shows_schemes(int32_t kind);
void tr_prn_defaults(int32_t kind);
void tr_prn_save_kind(int32_t kind);
void tr_prn_install();

// The named page sizes in inches (index 0 to 3).
extern const double tr_page_sizes[4][2];
// A page-size word: its index and, for a named size, its width and height;
// 198 after the message for an unknown word.
int32_t tr_pagesize_word(const char* word, int32_t* index, double* width, double* height);

// The page-header settings that the text and PostScript records share.
struct tr_hdr_fields {
    uint8_t* cmdnumber;
    uint8_t* header;
    uint8_t* logo;
    char* headertext;
    char* user;
    char* projecttext;
};
// The fields of a record (a const record's only for reading).
template <class R>
tr_hdr_fields tr_hdr_of(const R* c)
{
    R* r = const_cast<R*>(c);
    return {&r->cmdnumber, &r->header, &r->logo, r->headertext, r->user, r->projecttext};
}
