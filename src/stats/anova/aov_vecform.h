// The vector form of the two analysis-of-variance model records (the
// "anova" and "yanova" estimation objects), exchanged with the matrix
// language: 20 numbers and 4 strings (the dependent variable's name, the
// variables as int16s, their kinds as bytes, the packed term list). Each
// record says which of its fields go where; reading, checking the term
// list and saving the image are done here once for both.
//
// The numbers: 0 version, 1 coefficient count, 2 the object's attribute,
// 3 the system missing value, 4 byte order (1 big-endian, 2 little),
// 5 variables, 6 bytes of terms, 7 mean, 8 dependent variable, 9 model
// variables, 10 variable capacity, 11 terms, 12 design columns,
// 13 constant, 14 and 15 flags, 16 a flag of the anova record (0 in the
// other), 17 unused, 18 term capacity, 19 column capacity.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One field of a record's header image: where it lies in the record (its
// offsetof) and in the image, its size, and whether a working copy takes it
// back from the image (the capacities come from the copy's own buffers).
struct aov_field {
    size_t member;
    int32_t at;
    int32_t size;
    bool read_back = true;
};

// The image of a record: n and t, the header of head bytes (n and t
// included) with the record's fields, then the n variables (int16), their
// n kinds and the t bytes of terms.
std::vector<uint8_t> aov_image(const void* rec, std::span<const aov_field> fields, int32_t head, int32_t n,
                               const void* vars, const void* kinds, const void* terms, int32_t t);
// Takes the fields read back from the header of an image into rec.
void aov_header_take(void* rec, std::span<const aov_field> fields, const uint8_t* image);

// What a saved record gives its vector form.
struct aov_vecform {
    double version = 0;
    double mean = 0;
    int32_t depvar = 0, nvars = 0, nterms = 0, ncols = 0, constant = 0;
    int32_t flag14 = 0, sstype = 0, flag16 = 0, colcap = 0;
    // Offsets within the header image of the two capacities shown as saved.
    int32_t varcap_at = 0, termcap_at = 0;
    const char* depname = "";
    const void* vars = nullptr;
    const void* kinds = nullptr;
    const void* terms = nullptr;
};

// Fills R and S from a saved payload (n and t first, then the header) and
// the fields of its working copy: 459 when the coefficient count is not the
// columns and the constant, 1 on a Break, else 0.
int32_t aov_vecform_get(const void* payload, const aov_vecform& f, std::vector<double>* R, std::vector<std::string>* S);

// One record of a term list read back, its fixed fields in host order.
struct aov_term_in {
    uint8_t* rec = nullptr;
    int32_t index = 0, len = 0, link = 0, ordinal = 0, members = 0, cells = 0;
};

// The checks a record gives the term list of its vector form.
struct aov_terms_check {
    int32_t nterms = 0;
    // Bytes per member before the cells: positions (2) and one byte per
    // member field after them.
    int32_t member_bytes = 3;
    bool (*term)(const aov_term_in& t, void* ctx) = nullptr;
    bool (*cell)(const aov_term_in& t, const uint8_t* cell, void* ctx) = nullptr;
    void* ctx = nullptr;
};

// Puts the term list of a vector form into host order (big: it was written
// big-endian) and checks it: each record's length from its member and cell
// counts and within the list, the record's own fields and each cell by the
// record's checks, and a zero word after the last. 459 on the first fault;
// else 0 with *end the offset of the terminating word.
int32_t aov_terms_read(std::vector<uint8_t>* terms, bool big, const aov_terms_check& check, int64_t* end);

// Saves an image as the estimation object name with ncoef coefficients and
// attribute attr: 950 when memory is short, 1 on a Break, else 0.
int32_t aov_image_save(const char* name, const std::vector<uint8_t>& image, int32_t ncoef, int16_t attr);
