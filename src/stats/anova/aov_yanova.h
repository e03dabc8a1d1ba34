// The model record of the analysis of variance fitted as a regression: the
// dependent variable, the model's variables with how they are used, the
// flags, and the packed term list (aov_plist.h) whose records say which
// coefficient columns belong to which term and level and which terms are
// error terms of others. It is saved as the estimation object "yanova";
// users work on heap copies. Also the term-specification work record of
// the tests, three term queries and the vector form exchanged with the
// matrix language.
//
// Term record (m members, L levels), unaligned, host byte order:
//   0 int32 length 14 + 4m + L(2 + 6m), 4 int32 error link (-1 residual,
//   -2 error term, k >= 0 tested against the term of ordinal k),
//   8 int16 ordinal, 10 uint8 m, 11 int16 L, 13 uint8 continuous,
//   14 m x int16 positions in vars, 14 + 2m m x uint8 types (1 continuous),
//   14 + 3m m x uint8 joiners (1 "#", 2 "|", 0 last),
//   14 + 4m L x (int16 column, m x (int16 level, float32 value)).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int16_t YANOVA_OBJ_TYPE = 18;
constexpr int32_t YANOVA_TERMCAP = 20000;
constexpr int32_t YANOVA_IMAGE_BYTES = 200;  // n, t and the record image

struct anova_yanova {
    double mean = 0;
    int16_t depvar = 0;
    char depname[130] = {};
    int16_t nvars = 0;
    int16_t* vars = nullptr;
    uint8_t* varkind = nullptr;  // 1 continuous, 2 categorical, 3 both
    int32_t varcap = 0;
    int16_t nterms = 0;
    int16_t ncols = 0;
    uint8_t hascons = 1, meanset = 1, sstype = 1;
    uint8_t reserved[2] = {};
    uint8_t* terms = nullptr;
    int32_t termcap = 0;
    int32_t matsize = 0;
};

// A new record: capacities from a payload, else matsize variables and
// 20000 bytes of terms; null when memory is short (nothing left allocated).
anova_yanova* anova_yanova_new(const void* payload);
// A working copy of a saved model (null: the object "yanova"), or null.
anova_yanova* anova_yanova_clone(const void* payload);
void anova_yanova_free(anova_yanova* m);
// Empties the term list and the variable and column counts.
void anova_terms_reset(anova_yanova* m);
// The payload of the saved object.
std::vector<uint8_t> anova_yanova_payload(const anova_yanova* m);

// ---- Term fields (t the record's offset) ------------------------------------------
int32_t yv_term_link(const anova_yanova* m, int32_t t);
void yv_set_link(anova_yanova* m, int32_t t, int32_t link);
int32_t yv_term_ordinal(const anova_yanova* m, int32_t t);
int32_t yv_term_nmem(const anova_yanova* m, int32_t t);
int32_t yv_term_nlev(const anova_yanova* m, int32_t t);
bool yv_term_cont(const anova_yanova* m, int32_t t);
int32_t yv_term_pos(const anova_yanova* m, int32_t t, int32_t i);   // position in vars
int32_t yv_term_type(const anova_yanova* m, int32_t t, int32_t i);  // 1 continuous
int32_t yv_term_join(const anova_yanova* m, int32_t t, int32_t i);
int32_t yv_level_col(const anova_yanova* m, int32_t t, int32_t l);
int32_t yv_level_int(const anova_yanova* m, int32_t t, int32_t l, int32_t i);
int32_t yv_term_next(const anova_yanova* m, int32_t t);
int32_t yv_term_at(const anova_yanova* m, int32_t ordinal);
// The term's (position, type) pairs sorted by position.
std::vector<std::pair<int32_t, int32_t>> yv_term_pairs(const anova_yanova* m, int32_t t);

// ---- Term specifications ----------------------------------------------------------
struct yanova_termspec {
    int32_t count = 0, nunique = 0, cap = 0;
    std::vector<int32_t> ends;
    std::vector<int16_t> specvars, sortvars, univars;
    std::vector<uint8_t> joins, contflags, sorttypes, unitypes;
};
// Arrays of the record's matsize entries; null when memory is short.
yanova_termspec* anova_termspec_new(const anova_yanova* m);
void anova_termspec_free(yanova_termspec* s);
void anova_sort_members(int16_t* vars, int32_t n, uint8_t* types);
int32_t anova_unique_members(int16_t* vars, int32_t n, uint8_t* types);
void anova_termspec_normalize(yanova_termspec* s);
// The one-term specification of the term at t.
void anova_termspec_from_term(const anova_yanova* m, int32_t t, yanova_termspec* s);

// ---- Term queries -----------------------------------------------------------------
int32_t anova_term_varpos(const anova_yanova* m, int32_t t, int32_t pos);
bool anova_term_splits(const anova_yanova* m, int32_t t, int32_t k, const int32_t* A, int32_t j, const int32_t* B);
bool anova_term_within(const anova_yanova* m, int32_t t, int32_t k, const int32_t* A);
// The term's name from the variable names (vns order): members joined by
// "#" or "|", at most 1039 bytes.
std::string anova_term_label_text(const anova_yanova* m, int32_t t, const std::vector<std::string>& names);

// ---- The vector form: 1 x 20 reals and 1 x 4 strings -------------------------------
// 0 or 1 (Break), 459.
int32_t anova_yanova_get(const void* payload, std::vector<double>* R, std::vector<std::string>* S);
// Checks every field, link, position, column and count and creates the
// object name of kind 5: 0 or 1, 459, 610, 9887, 950.
int32_t anova_yanova_put(const char* name, const std::vector<double>& R, const std::vector<std::string>& S);
