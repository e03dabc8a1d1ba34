// What the stripe commands for command files share: the decoder of a
// matrix reference (name, r(name), e(name), with e(b), e(_b), e(V) and
// e(VCE) naming the coefficient stripe), reading a reference as the first
// word of a line, the matrix() option, and small r() helpers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct cmd_ctx;
struct ms_stripe;
struct syn_block;
struct tok_cursor;

constexpr int MS_REF_MAX = 132;

struct ms_ref {
    int32_t mkind = 5;   // the matrix's kind
    int32_t rkind = 49;  // its row stripe's kind
    int32_t ckind = 49;  // its column stripe's kind
    bool est = true;     // the coefficient stripe "colnames"
    std::string name;    // the name inside the reference
    std::string text;    // the reference as typed
};

// Decodes a reference; e(Cns) and any other call form are refused (198).
int32_t ms_ref_kinds(const char* text, ms_ref* r);
// The reference's row (row) or column stripe, or null.
ms_stripe* ms_ref_stripe(const ms_ref& r, bool row);
// The matrix object's name under its kind (e(b) is kept as "_b", e(V) as
// "VCE").
std::string ms_ref_matrix_name(const ms_ref& r);
// "matrix not found", 111.
int32_t ms_err_matrix_not_found();
// The next word up to a blank or comma: 100 when empty, 198 when longer
// than MS_REF_MAX.
int32_t ms_read_ref_word(tok_cursor* cur, std::string* out);
// The matrix(ref) option of a parsed block (default the coefficient
// stripe): 198 for a refused reference.
int32_t ms_opt_matrix(syn_block* b, ms_ref* r, bool* given);
// The options after the reference, nothing else allowed.
int32_t ms_parse_options(cmd_ctx& ctx);
// The eclass rule of a matrix name: without eclass an ordinary matrix's
// column stripe; with eclass an e() matrix's, where b, _b, V and VCE name
// the coefficient stripe (*est then set).
ms_stripe* ms_eclass_stripe(const std::string& name, bool eclass, bool* est);
// Its name as the first word: 100 when empty or a comma, 198 from 130 bytes.
int32_t ms_read_eclass_name(tok_cursor* cur, std::string* name);
// r() row vector with default names r1 and c1 ...; 950 when it cannot be
// stored.
int32_t ms_post_rowvec(const char* name, const std::vector<double>& x);
// A full r() matrix (by row) with default names.
int32_t ms_post_rmatrix(const char* name, const std::vector<double>& x, int32_t rows, int32_t cols);
// "option row not allowed with e(b)", 198.
int32_t ms_err_row_with_eb();
// Prints "{res}{p 2 2 2}text{p_end}".
void ms_show_para(const std::string& text);
// The first comma outside parentheses, or npos; 198 after the
// unmatched-parenthesis message of an at() specification.
int32_t ms_find_comma(const char* text, size_t* at);
