// The style options of old-style plots: symbols, connections with dash
// patterns, pens, shadings, sizes, trim and legend keys, one record per
// series.
#pragma once
#include <cstdint>
#include <string>

struct syn_block;

// Symbol codes: 0 dot, 1 large circle, 2 large square, 3 large triangle,
// 4 small circle, 5 small diamond, 6 plus, 7 cross, 255 invisible; a text
// marker holds the variable whose value is written (0 the observation
// number).
constexpr int32_t GR7_INVISIBLE = 255;
struct gr7_marker_rec {
    int32_t symbol = 4;
    bool text = false;
    std::string vlset;  // value labels of a text marker's variable
};
// Codes: 0 none, 1 lines, 2 median bands, 3 smoothed, 4 steps, 5 vertical
// line to the next series, 6 capped vertical line, 7 lines while x grows.
struct gr7_conn_rec {
    int32_t code = 0;
    char pat[8] = "l";
};
struct gr7_key_rec {
    bool present = false;
    int32_t symbol = GR7_INVISIBLE;
    int32_t pen = 1;
    char pat[8] = "X";
    char text[32] = "";
};

// "option NAME() incorrectly specified" for 198; rc passes through.
int32_t gr7_opt_error(const char* name, int32_t rc);
// 0 or 198 (or the variable lookup's code); reset: every record invisible
// first.
int32_t gr7_parse_symbols(const char* s, gr7_marker_rec* recs, int cap, bool reset);
int32_t gr7_opt_symbol(syn_block* sb, int min, gr7_marker_rec* recs, int cap);
// *sort set when a connection needs the x order.
int32_t gr7_parse_connect(const char* s, gr7_conn_rec* recs, int cap, int nseries, bool* sort);
int32_t gr7_opt_connect(syn_block* sb, int min, gr7_conn_rec* recs, int cap, int nseries, bool* sort);
// The default cycle 2, 3, ..., 9, 1 then pen(digits).
int32_t gr7_opt_pen(syn_block* sb, int min, int32_t* pens, int n);
void gr7_default_pens(int32_t* pens, int n);
// The defaults, then digit i for series i: 0 or 198.
int32_t gr7_pens_from_digits(const char* digits, int32_t* pens, int n);
// Digits 1-4 as fill patterns 0-3 over the defaults already in fills.
int32_t gr7_opt_shading(syn_block* sb, int min, int32_t* fills, int n);
// letter + "size"(5-800): base times the value over 100.
int32_t gr7_opt_textsize(syn_block* sb, char letter, int min, int32_t base, int32_t* out);
int32_t gr7_opt_trim(syn_block* sb, int min, int32_t* out);
// key1 .. key4 into keys[0..3]; *given set when any was.
int32_t gr7_opt_keys(syn_block* sb, gr7_key_rec* keys, bool* given);
