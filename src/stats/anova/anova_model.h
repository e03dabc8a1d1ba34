// The analysis-of-variance model record: the dependent variable, the model
// variables with their class, the flags and a packed list of terms, each
// with its cells (one per design column). The record is saved as the
// estimation object "anova"; users work on heap copies. Also the vector
// form exchanged with the matrix language, the labels of terms and
// coefficients, and two matrix helpers of the anova fit.
//
// Packed term (k variables, m cells), little-endian and unaligned:
//   0 int32 length 14 + 3k + m(2 + 6k), 4 int32 error-term link,
//   8 int16 term number, 10 byte k, 11 int16 m, 13 byte continuous flag,
//   14 k x int16 variable positions, 14 + 2k k x byte operators,
//   14 + 3k m cells of (int16 design column, k x (int16 level, float value)).
// A zero length word ends the list.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct anova_model {
    double mean = 0;
    int16_t depvar = 0;
    char depname[130] = {};
    int16_t nvars = 0;
    int16_t* vars = nullptr;
    uint8_t* varclass = nullptr;
    int32_t varcap = 0;
    int16_t nterms = 0;
    int16_t ncols = 0;
    uint8_t constant = 1, dev = 1, sstype = 1, wscale = 1, spare = 0;
    uint8_t* terms = nullptr;
    int32_t termcap = 0;
    int32_t colcap = 0;
    char* cmdline = nullptr;
};

// Little-endian unaligned fields of the image and the term list.
template <class T>
T anova_ld(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T>
void anova_st(uint8_t* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// The fields as the saved image holds them (200 bytes).
constexpr int32_t ANOVA_HEADER_BYTES = 200;
constexpr int32_t ANOVA_IMAGE_HEAD = 8 + ANOVA_HEADER_BYTES;
constexpr int32_t ANOVA_OBJ_TYPE = 14;

// A new empty model (capacities from the image when given), or null.
anova_model* anova_model_new(const void* image);
// A copy of a saved image (null: the object "anova"), or null.
anova_model* anova_clone(const void* image);
void anova_free(anova_model* m);
// The serialised image of the model (the payload of the object "anova").
std::vector<uint8_t> anova_image(const anova_model* m);
void anova_model_reset(anova_model* m);
// Offset of the term after t (t = -1: the first), -1 at the end.
int32_t anova_term_next(const anova_model* m, int32_t t);
int32_t anova_terms_size(const anova_model* m);
int32_t anova_term_by_number(const anova_model* m, int32_t k);

// Fields of the term at offset t.
int32_t anova_term_len(const anova_model* m, int32_t t);
int32_t anova_term_nvars(const anova_model* m, int32_t t);
int32_t anova_term_ncells(const anova_model* m, int32_t t);
int32_t anova_term_var(const anova_model* m, int32_t t, int32_t j);       // position in the model's variables
int32_t anova_term_op(const anova_model* m, int32_t t, int32_t j);        // 1 "*", 2 "|", 0 after the last
int32_t anova_cell_column(const anova_model* m, int32_t t, int32_t c);
int32_t anova_cell_level(const anova_model* m, int32_t t, int32_t c, int32_t j);
// Offset of cell c of the term at t in the term list.
int32_t anova_cell_offset(const anova_model* m, int32_t t, int32_t c);

// A term specification for tests: two counts, one int32 array, three
// int16 arrays and a byte array of colcap entries each.
struct anova_termspec {
    int32_t n1 = 0, n2 = 0;
    int32_t* a32 = nullptr;
    int16_t* a16[3] = {};
    uint8_t* a8 = nullptr;
};
anova_termspec* anova_termspec_new(const anova_model* m);
void anova_termspec_free(anova_termspec* s);

// Rows 0..n-1 of the matsize-strided work array := A B (dense handles'
// elements by row, A n x n, B n x c, c = n when negative), zero elements of
// A skipped. Returns the break flag.
int32_t anova_mat_mul_ws(double* work, const double* A, const double* B, int32_t n, int32_t c = -1);
// Entries below 32000 in magnitude within relative 1e-7 of an integer
// (absolute near 0) become that integer; rows and columns 0..n.
int32_t anova_snap_near_int(double* work, int32_t n);

// The vector form: 1 x 20 reals and 1 x 4 strings. 0 or 1 (Break), 459.
int32_t anova_to_vectors(const void* payload, std::vector<double>* R, std::vector<std::string>* S);
// Validates the vectors term by term and creates the object name of kind 5.
// 0 or 1, 459, 610, 950.
int32_t anova_from_vectors(const char* name, const std::vector<double>& R, const std::vector<std::string>& S);

// Labels (names from the model variables' names in order).
void anova_term_label(const anova_model* m, int32_t t, const std::vector<std::string>& names, int32_t width,
                      std::string lines[4]);
void anova_coef_label(const anova_model* m, int32_t coef, const std::vector<std::string>& names, std::string lines[3]);
std::string anova_coef_name(const anova_model* m, int32_t coef, const std::vector<std::string>& names);
void anova_column_cell(const anova_model* m, int32_t column, int32_t* term, int32_t* cell);
// Prints the label lines of a coefficient, the last one padded to width
// (on a line of its own first when longer), at the text class.
void anova_coef_label_show(const anova_model* m, int32_t coef, const std::vector<std::string>& names, size_t width);
// Up to three label lines, the last padded to width (on a line of its own
// first when longer), at the text class.
void anova_label_lines_show(const std::string lines[3], size_t width);
// The level codes of a column's members, two places each, four to a line,
// from line li of lines on; a member shown blank has ANOVA_NO_LEVEL. When
// every member is blank, lines 1 and 2 are cleared.
constexpr int32_t ANOVA_NO_LEVEL = INT32_MIN;
void anova_level_code_lines(const std::vector<int32_t>& levels, int li, std::string* lines);
