// Fitting row labels to the label column of a coefficient table: texts
// shortened, truncated and wrapped over lines, the text of one factor
// level, the value-label set that labels a factor, and the labels of
// contrast coefficients ((3 vs 1), (linear), (2 vs mean)).
//
// Lists of lines follow one rule: item 0 holds the whole text; when it
// fits it is the only item, otherwise items 1 onward are the lines shown.
// Every width is in display columns (characters above U+2E7F count two).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct vl_set;

using ms_lines = std::vector<std::string>;

// Display columns of a text.
int ms_cols(const std::string& text);
// The longest beginning of a text that fits n columns.
std::string ms_cut_cols(const std::string& text, int n);
// A name abbreviated to w columns with "~" (unchanged when it fits).
std::string ms_abbrev(const std::string& name, int w);

// ---- Levels ----------------------------------------------------------------------------

// The text of a level: its value label when set labels it, else the integer
// (padded on the left to width when width is not 0). *labelled tells which.
std::string ms_level_text(int32_t level, const vl_set* set, int width, bool* labelled = nullptr);
// The value-label set of a factor's levels: in summary mode the one of the
// dataset variable (name or unique abbreviation), otherwise the copy kept
// with the estimation results; null for none.
const vl_set* ms_vlabel_for(const char* var, int summary);

// ---- Fitting and wrapping --------------------------------------------------------------

// Shortens a text in place to n columns: a text with a blank or of more
// than 32 characters is cut with "..", a name abbreviated with "~"; a
// leading "(" and a final ")" or "#" are kept.
std::string& ms_fit_text(std::string& text, int n);
// Cut to n columns with ".." when it does not fit.
std::string& ms_trunc_dots(std::string& text, int n);
// Appends the lines of a label wrapped on w columns with k further lines:
// anywhere (ms_wrap_width) or at blanks (ms_wrap_word). 0, or 909 when no
// character fits.
int32_t ms_wrap_width(const std::string& text, int w, int k, ms_lines* lines);
int32_t ms_wrap_word(const std::string& text, int w, int k, ms_lines* lines);
// The term-splitting rule: a term of one name with its operator prefix (and
// for a latent variable its level list) split on w columns, end appended
// to the last line (0 for none); the lines are appended.
int32_t ms_split_term(const std::string& text, int w, char end, ms_lines* lines);

// ---- Contrasts -------------------------------------------------------------------------

// Contrast codes: 0 none, 1 a, 2 ar, 3 g, 4 gw, 5 h, 6 hw, 7 j, 8 jw, 9 p,
// 10 pw, 11 q, 12 qw, 13 r, 14 u.
inline bool ms_is_poly(int32_t code) { return code >= 9 && code <= 12; }

// One factor member of an element as its contrast label needs it.
struct ms_fmember {
    int32_t coding = 0;
    int32_t level = 0;
    int32_t vs = -1;                  // the level compared with, -1 none
    const vl_set* set = nullptr;      // labels the levels when fvlabel is on
    std::vector<int32_t> levels;      // every level of the factor
    std::vector<int32_t> vs_levels;   // and their vs levels (-1 none)
};

std::string ms_contrast_left(const ms_fmember& m, bool joint);
// The right side; *has is false for contrasts without one (p, q, u).
std::string ms_contrast_right(const ms_fmember& m, int rwidth, bool joint, bool* has);
// "(left vs right)" padded on the left to lwidth plus the parentheses.
std::string ms_contrast_text(const ms_fmember& m, int lwidth, int rwidth, bool joint);
int ms_level_width(const ms_fmember& m);
int ms_vslevel_width(const ms_fmember& m);
// The wrapped form on w columns, lines appended.
int32_t ms_contrast_lines(const ms_fmember& m, int rwidth, int w, int k, bool by_width, ms_lines* lines);
