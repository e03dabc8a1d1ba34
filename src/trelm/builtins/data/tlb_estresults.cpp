// ov_sys_getusb(), ov_sys_putusb(), ov_sys_getematrix() and
// ov_sys_putematrix(): serialised system blocks of saved estimation results.
//
// Rebuilding trusts nothing in R: every integer is checked against the
// width of the field it lands in, every matrix dimension against the 16 bits
// the matrix store keeps, every sparse triplet against the matrix and the
// row-major order the store's readers search by. A pair that fails any
// check gives 459 and creates nothing.
#include "trelm/builtins/data/tlb_estresults.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "data/vlabels.h"
#include "matrix/matrix.h"
#include "matrix/est/est_fvlists.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/anova_model.h"
#include "stats/anova/aov_yanova.h"
#include "stats/manova/manova_model.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"

namespace {

// These codes reach the caller as the built-in's result through usb_finish. Argument errors and
// failed string allocation go through tl_errcode instead and leave no result.
constexpr int32_t USB_RC_EXISTS = 110, USB_RC_NOTFOUND = 111, USB_RC_BAD = 459, USB_RC_NEWER = 610, USB_RC_NOMEM = 950;
constexpr double USB_BOUND_MAX = 2147483620.0;
constexpr int64_t USB_SLOT_BYTES = 129;  // a name slot of subtype 9
constexpr int64_t USB_RULE_BYTES = 16;   // an entry of subtype 17

// ---- fixed-layout blocks ----------------------------------------------------------

enum usb_field_kind : uint8_t { USB_F_DOUBLE, USB_F_I32, USB_F_BYTE };

// A run of count equal fields lying next to each other from offset, 8, 4 or 1 bytes apart
// according to kind. Each field takes one real in R, in table order, so reordering runs changes
// the serialised form.
struct usb_field_run {
    usb_field_kind kind;
    int16_t offset;
    int16_t count;
    int16_t bounded;  // the first `bounded` integers of the run become 0 above the bound or missing
};

// Reading and writing widths may differ: the text of subtype 5 is searched over 150 bytes but
// written back into 129, that is, at most 128 characters and the NUL.
struct usb_text_field {
    int16_t offset;
    int16_t read;   // bytes searched for the terminator when reading
    int16_t write;  // bytes written, terminator included
};

// Describes one subtype for both directions. size is the least payload the encoder accepts and the
// exact payload the decoder builds.
struct usb_fixed_layout {
    int32_t subtype;
    int32_t size;
    int32_t n_runs;
    usb_field_run runs[6];
    int32_t n_texts;
    usb_text_field texts[4];
};

// For subtype 6, five doubles, one integer and two bytes make 8 reals, so R holds 12 with its
// header. Payload bytes that no run or text covers are not carried and come back as 0: of the 840
// bytes of subtype 4, just the integer at 812 survives.
constexpr usb_fixed_layout usb_fixed_layouts[] = {
    {2, 296, 3, {{USB_F_DOUBLE, 0, 14, 0}, {USB_F_I32, 112, 5, 2}, {USB_F_BYTE, 281, 8, 0}}, 2, {{132, 129, 129}, {261, 20, 20}}},
    {3,
     512,
     6,
     {{USB_F_DOUBLE, 0, 4, 0}, {USB_F_DOUBLE, 40, 10, 0}, {USB_F_I32, 120, 15, 7}, {USB_F_BYTE, 180, 10, 0}, {USB_F_BYTE, 500, 1, 0}},
     4,
     {{190, 129, 129}, {319, 20, 20}, {339, 129, 129}, {468, 32, 32}}},
    {4, 840, 1, {{USB_F_I32, 812, 1, 0}}, 0, {}},
    {5, 164, 3, {{USB_F_I32, 0, 1, 1}, {USB_F_I32, 4, 1, 0}, {USB_F_BYTE, 8, 3, 0}}, 1, {{11, 150, 129}}},
    {6, 48, 3, {{USB_F_DOUBLE, 0, 5, 0}, {USB_F_I32, 40, 1, 0}, {USB_F_BYTE, 44, 2, 0}}, 0, {}},
    {7, 808, 3, {{USB_F_DOUBLE, 0, 50, 0}, {USB_F_DOUBLE, 400, 50, 0}, {USB_F_I32, 800, 1, 0}}, 0, {}},
    {8,
     240,
     4,
     {{USB_F_DOUBLE, 0, 4, 0}, {USB_F_I32, 32, 1, 1}, {USB_F_I32, 48, 11, 0}, {USB_F_BYTE, 92, 12, 0}},
     1,
     {{104, 129, 129}}},
};

// A null result sends tl_usb_encode and tl_usb_decode to the counted forms, so a subtype added to
// the table no longer reaches its case there.
const usb_fixed_layout* usb_layout_of(int32_t subtype)
{
    for (const auto& l : usb_fixed_layouts)
        if (l.subtype == subtype) return &l;
    return nullptr;
}

// The reals that follow the four of the header; the decoder uses the sum to demand an exact length
// of R.
int64_t usb_reals_of(const usb_fixed_layout& l)
{
    int64_t n = 0;
    for (int32_t i = 0; i < l.n_runs; ++i) n += l.runs[i].count;
    return n;
}

// ---- reading fields -------------------------------------------------------------------

template <class T>
T usb_load(const uint8_t* p, int64_t off)
{
    T x;
    // Copied bytewise because a field's offset in the payload need not be aligned for T.
    memcpy(&x, p + off, sizeof x);
    return x;
}

template <class T>
void usb_store(uint8_t* p, int64_t off, T x)
{
    memcpy(p + off, &x, sizeof x);
}

// The bytes of a field up to its first NUL; a field with none gives "".
std::string usb_text_at(const uint8_t* p, int64_t off, int64_t n)
{
    const void* nul = memchr(p + off, 0, static_cast<size_t>(n));
    if (!nul) return std::string();
    return std::string(reinterpret_cast<const char*>(p + off), static_cast<size_t>(static_cast<const uint8_t*>(nul) - (p + off)));
}

// ---- checking reals -------------------------------------------------------------------

// An integer in [lo, hi] from x truncated: false for missing, NaN or out of range.
bool usb_int_in(double x, double lo, double hi, int64_t* out)
{
    // This first test keeps NaN and huge values away from the conversion, with a margin of one
    // because truncation comes next. For 0 to 255, 255.9 gives 255 and -0.5 gives 0, while 256 and
    // -1 are refused.
    if (!(x >= lo - 1.0 && x < hi + 1.0) || mv_is_missing(x)) return false;
    const double t = std::trunc(x);
    if (t < lo || t > hi) return false;
    *out = static_cast<int64_t>(t);
    return true;
}

bool usb_i32_of(double x, int32_t* out)
{
    int64_t v;
    if (!usb_int_in(x, -2147483648.0, 2147483647.0, &v)) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// A bounded field: missing or above the bound becomes 0.
bool usb_bounded_of(double x, int32_t* out)
{
    if (mv_is_missing(x) || x > USB_BOUND_MAX) {
        *out = 0;
        return true;
    }
    // The leniency is for high values alone: -3000000000 does not fit 32 bits and still fails
    // here.
    return usb_i32_of(x, out);
}

// The format version in R[1]: 0, 459 below lo, 610 above hi.
int32_t usb_format_check(double f, int32_t lo, int32_t hi, int32_t* out)
{
    // The order of the tests decides the code. With lo = hi = 1, NaN gives 459, 2 gives 610, 1.9
    // is read as 1, and 0.5 truncates to 0 and gives 459.
    if (std::isnan(f)) return USB_RC_BAD;
    if (f >= hi + 1.0) return USB_RC_NEWER;  // missing counts as newer
    int64_t v;
    if (!usb_int_in(f, lo, hi, &v)) return USB_RC_BAD;
    *out = static_cast<int32_t>(v);
    return 0;
}

// ---- encoding -------------------------------------------------------------------------

void usb_put_header(std::vector<double>* R, double format, int32_t length, int32_t subtype, double size)
{
    // Starts R afresh with the four reals shared by the forms: format, length, subtype and size. A
    // size of MV_SYS means that the size is not recorded. The comments count these from R[1], the
    // code from R[0].
    R->assign({format, static_cast<double>(length), static_cast<double>(subtype), size});
}

int32_t usb_encode_fixed(const usb_fixed_layout& l, const uint8_t* p, int64_t size, int32_t length,
                     std::vector<double>* R, std::vector<std::string>* S)
{
    // A longer payload is accepted and its tail ignored. This is the one failure here, and it
    // comes before R and S are written, so the caller has nothing to clear.
    if (size < l.size) return USB_RC_BAD;
    usb_put_header(R, 1, length, l.subtype, MV_SYS);
    for (int32_t i = 0; i < l.n_runs; ++i) {
        const usb_field_run& f = l.runs[i];
        for (int32_t k = 0; k < f.count; ++k) {
            switch (f.kind) {
            case USB_F_DOUBLE: R->push_back(usb_load<double>(p, f.offset + 8 * k)); break;
            case USB_F_I32: R->push_back(usb_load<int32_t>(p, f.offset + 4 * k)); break;
            case USB_F_BYTE: R->push_back(p[f.offset + k]); break;
            }
        }
    }
    // Texts go to S in table order, apart from the reals; the decoder pairs them up again by
    // position.
    for (int32_t i = 0; i < l.n_texts; ++i) S->push_back(usb_text_at(p, l.texts[i].offset, l.texts[i].read));
    return 0;
}

int32_t usb_decode_fixed(const usb_fixed_layout& l, const std::vector<double>& R, const std::vector<std::string>& S,
                     tl_usb_block* out)
{
    int32_t format = 0;
    if (int32_t rc = usb_format_check(R[0], 1, 1, &format)) return rc;
    // With both lengths exact, the walk below can index R and S without further checks.
    if (static_cast<int64_t>(R.size()) != 4 + usb_reals_of(l) || static_cast<int32_t>(S.size()) != l.n_texts)
        return USB_RC_BAD;
    // Starting from zeros settles the bytes that no field covers as well as the unused ends of the
    // texts.
    out->payload.assign(static_cast<size_t>(l.size), 0);
    uint8_t* p = out->payload.data();
    size_t at = 4;
    for (int32_t i = 0; i < l.n_runs; ++i) {
        const usb_field_run& f = l.runs[i];
        for (int32_t k = 0; k < f.count; ++k, ++at) {
            const double x = R[at];
            switch (f.kind) {
            case USB_F_DOUBLE: usb_store<double>(p, f.offset + 8 * k, x); break;
            case USB_F_I32: {
                int32_t v;
                // The leading integers of a run may be missing or too large and then become 0; the
                // later ones have to fit 32 bits or the whole block is refused.
                if (!(k < f.bounded ? usb_bounded_of(x, &v) : usb_i32_of(x, &v))) return USB_RC_BAD;
                usb_store<int32_t>(p, f.offset + 4 * k, v);
                break;
            }
            case USB_F_BYTE: {
                int64_t v;
                if (!usb_int_in(x, 0, 255, &v)) return USB_RC_BAD;
                p[f.offset + k] = static_cast<uint8_t>(v);
                break;
            }
            }
        }
    }
    for (int32_t i = 0; i < l.n_texts; ++i) {
        const usb_text_field& t = l.texts[i];
        // A text that is too long is cut, not refused: a field of 20 bytes takes 19 characters.
        // Name slots of subtype 9 are stricter.
        const size_t n = std::min(S[i].size(), static_cast<size_t>(t.write - 1));
        memcpy(p + t.offset, S[i].data(), n);  // the rest, terminator included, stays 0
    }
    return 0;
}

// Serialises the subtypes whose content depends on the length attribute. What length counts
// differs by case: slots, bytes, doubles or entries. It is therefore checked against the payload
// size before anything is read.
int32_t usb_encode_counted(int32_t subtype, const uint8_t* p, int64_t size, int32_t length, std::vector<double>* R,
                       std::vector<std::string>* S)
{
    switch (subtype) {
    case 9:
        // Dividing the size avoids multiplying an unchecked length: 300 bytes hold two slots of
        // 129, so a length of 3 is refused.
        if (length < 0 || size / USB_SLOT_BYTES < length) return USB_RC_BAD;
        usb_put_header(R, 1, length, 9, MV_SYS);
        for (int32_t k = 0; k < length; ++k) S->push_back(usb_text_at(p, k * USB_SLOT_BYTES, USB_SLOT_BYTES));
        return 0;
    case 10:
        if (length < 0 || length != size) return USB_RC_BAD;
        usb_put_header(R, 1, length, 10, static_cast<double>(size));
        // The explicit size keeps NUL bytes inside the block, which travels as one string.
        S->emplace_back(reinterpret_cast<const char*>(p), static_cast<size_t>(size));
        return 0;
    case 11:
        // The length counts bytes while the content is 16-bit integers, so it must be even: 6
        // bytes give three reals.
        if (length < 0 || length != size || length % 2 != 0) return USB_RC_BAD;
        usb_put_header(R, 1, length, 11, static_cast<double>(size));
        for (int32_t k = 0; k < length / 2; ++k) R->push_back(usb_load<int16_t>(p, 2 * k));
        return 0;
    case 12:
        // The block has a fixed room of 15 doubles, 120 bytes, of which the first length are in
        // use and are carried.
        if (size != 120 || length < 0 || length > 15) return USB_RC_BAD;
        usb_put_header(R, 1, length, 12, 120);
        for (int32_t k = 0; k < length; ++k) R->push_back(usb_load<double>(p, 8 * k));
        return 0;
    case 13:
        if (length != 1 || size != 4) return USB_RC_BAD;
        usb_put_header(R, 1, 1, 13, 4);
        R->push_back(usb_load<int32_t>(p, 0));
        return 0;
    case 17:
        // An entry holds a double, a 32-bit integer at 8 and single bytes at 12 and 13. Its last
        // two bytes are not carried.
        if (length < 0 || size % USB_RULE_BYTES != 0 || size / USB_RULE_BYTES < length) return USB_RC_BAD;
        usb_put_header(R, 2, length, 17, MV_SYS);
        for (int32_t k = 0; k < length; ++k) {
            const int64_t at = k * USB_RULE_BYTES;
            R->push_back(usb_load<double>(p, at));
            R->push_back(usb_load<int32_t>(p, at + 8));
            R->push_back(p[at + 12]);
            R->push_back(p[at + 13]);
        }
        // The decoder expects two strings per entry in both formats. Format 2 leaves them empty
        // and the decoder does not read them.
        S->assign(static_cast<size_t>(2 * length), std::string());
        return 0;
    default: return USB_RC_BAD;
    }
}

// R[2] as the length attribute, R[4] as the payload size.
bool usb_length_of(const std::vector<double>& R, int32_t* length) { return usb_i32_of(R[1], length); }

// Reverses usb_encode_counted. Counts in R are compared with the real sizes of R and S before the
// payload is allocated, so a large length without matching data cannot cause a large allocation.
int32_t usb_decode_counted(int32_t subtype, const std::vector<double>& R, const std::vector<std::string>& S,
                       tl_usb_block* out)
{
    const int64_t nr = static_cast<int64_t>(R.size());
    int32_t length = 0;
    if (!usb_length_of(R, &length) || length < 0) return USB_RC_BAD;
    out->length = length;
    // Handled ahead of the other subtypes because it alone accepts formats 1 and 2; the rest
    // accept just format 1.
    if (subtype == 17) {
        int32_t format = 0;
        if (int32_t rc = usb_format_check(R[0], 1, 2, &format)) return rc;
        const int32_t m = length;
        if (m > set_matsize || !mv_is_missing(R[3]) || nr != 4 + 4 * static_cast<int64_t>(m) ||
            static_cast<int64_t>(S.size()) != 2 * static_cast<int64_t>(m))
            return USB_RC_BAD;
        out->payload.assign(static_cast<size_t>(m * USB_RULE_BYTES), 0);
        uint8_t* p = out->payload.data();
        for (int32_t k = 0; k < m; ++k) {
            const int64_t at = k * USB_RULE_BYTES;
            // The four reals of entry k: for k = 2 they are R[12] to R[15], counted from 0.
            const double* e = &R[4 + 4 * static_cast<size_t>(k)];
            int32_t v;
            int64_t b1, b2;
            if (!usb_bounded_of(e[1], &v) || !usb_int_in(e[2], 0, 255, &b1) || !usb_int_in(e[3], 0, 255, &b2)) return USB_RC_BAD;
            usb_store<double>(p, at, e[0]);
            usb_store<int32_t>(p, at + 8, v);
            p[at + 12] = static_cast<uint8_t>(b1);
            p[at + 13] = static_cast<uint8_t>(b2);
        }
        // Format 1 also names each entry: entry k = 1 finds its name in S[2] and its operator in
        // S[3]. They are collected in out->rules, from which tlb_ov_sys_putusb later builds the
        // companion stripe.
        if (format == 1) {
            out->rules_stripe = true;
            for (int32_t k = 0; k < m; ++k) {
                const std::string& name = S[2 * static_cast<size_t>(k)];
                const std::string& op = S[2 * static_cast<size_t>(k) + 1];
                if (name.size() > MS_NAME_MAX || op.size() > MS_OP_MAX) return USB_RC_BAD;
                out->rules.emplace_back(name, op);
            }
        }
        return 0;
    }
    int32_t format = 0;
    if (int32_t rc = usb_format_check(R[0], 1, 1, &format)) return rc;
    switch (subtype) {
    case 9: {
        // S must hold exactly length strings, which makes both the allocation and the indexing
        // below fit the input.
        if (nr != 4 || static_cast<int64_t>(S.size()) != length) return USB_RC_BAD;
        out->payload.assign(static_cast<size_t>(length * USB_SLOT_BYTES), 0);
        for (int32_t k = 0; k < length; ++k) {
            // A slot holds a NUL-ended name: one that would not read back
            // whole (too long, or with a NUL of its own) is refused.
            if (S[k].size() > USB_SLOT_BYTES - 1 || S[k].find('\0') != std::string::npos) return USB_RC_BAD;
            memcpy(out->payload.data() + k * USB_SLOT_BYTES, S[k].data(), S[k].size());
        }
        return 0;
    }
    case 10: {
        int32_t size = 0;
        // The length, the recorded size and the string's own size must all agree, as one block of
        // bytes stands behind the three.
        if (nr != 4 || S.size() != 1 || !usb_i32_of(R[3], &size) || size != length ||
            static_cast<int64_t>(S[0].size()) != length)
            return USB_RC_BAD;
        out->payload.assign(S[0].begin(), S[0].end());
        return 0;
    }
    case 11: {
        int32_t size = 0;
        // For a length of 6, R must have 3 + 4 = 7 reals.
        if (!S.empty() || !usb_i32_of(R[3], &size) || size != length || length % 2 != 0 || nr != length / 2 + 4)
            return USB_RC_BAD;
        out->payload.assign(static_cast<size_t>(length), 0);
        for (int32_t k = 0; k < length / 2; ++k) {
            int64_t v;
            if (!usb_int_in(R[4 + static_cast<size_t>(k)], -32768, 32767, &v)) return USB_RC_BAD;
            usb_store<int16_t>(out->payload.data(), 2 * k, static_cast<int16_t>(v));
        }
        return 0;
    }
    case 12: {
        // The slots past length are left at 0, since the payload is 120 bytes whatever the length.
        if (!S.empty() || R[3] != 120 || length > 15 || nr != length + 4) return USB_RC_BAD;
        out->payload.assign(120, 0);
        for (int32_t k = 0; k < length; ++k) usb_store<double>(out->payload.data(), 8 * k, R[4 + static_cast<size_t>(k)]);
        return 0;
    }
    case 13: {
        int32_t v;
        if (nr != 5 || !S.empty() || length != 1 || R[3] != 4 || !usb_i32_of(R[4], &v)) return USB_RC_BAD;
        out->payload.assign(4, 0);
        usb_store<int32_t>(out->payload.data(), 0, v);
        return 0;
    }
    default: return USB_RC_BAD;
    }
}

// ---- matrices -------------------------------------------------------------------------

// Doubles of the stored data, or -1 for a shape the type cannot have.
int64_t usb_matrix_cells(int32_t type, int32_t rows, int32_t cols, int32_t nnz)
{
    // Widened to 64 bits before multiplying. A symmetric matrix keeps one triangle, so 3 x 3 takes
    // 3 * 4 / 2 = 6 doubles; a sparse one takes three reals per triplet: row, column and value.
    switch (type) {
    case MAT_DENSE: return static_cast<int64_t>(rows) * cols;
    case MAT_SYMMETRIC: return rows == cols ? static_cast<int64_t>(rows) * (cols + 1) / 2 : -1;
    case MAT_SPARSE: return nnz >= 0 ? 3 * static_cast<int64_t>(nnz) : -1;
    default: return -1;
    }
}

}  // namespace

// Picks the fixed table or the counted forms by subtype. Whenever it fails, R and S are empty, so
// a half-written block does not reach the caller.
int32_t tl_usb_encode(const void* payload, int64_t size, int32_t length, int32_t subtype,
                      std::vector<double>* R, std::vector<std::string>* S)
{
    R->clear();
    S->clear();
    const auto* p = static_cast<const uint8_t*>(payload);
    if (size < 0 || (size > 0 && !p)) return USB_RC_BAD;
    if (const usb_fixed_layout* l = usb_layout_of(subtype)) return usb_encode_fixed(*l, p, size, length, R, S);
    const int32_t rc = usb_encode_counted(subtype, p, size, length, R, S);
    if (rc) {
        R->clear();
        S->clear();
    }
    return rc;
}

int32_t tl_usb_decode(const std::vector<double>& R, const std::vector<std::string>& S, tl_usb_block* out)
{
    *out = tl_usb_block{};
    // The header is four reals, and R[2] is read next to choose the decoder.
    if (R.size() <= 3) return USB_RC_BAD;
    int64_t subtype = 0;
    if (!usb_int_in(R[2], 0, 32767, &subtype)) return USB_RC_BAD;
    out->subtype = static_cast<int16_t>(subtype);
    int32_t rc;
    if (const usb_fixed_layout* l = usb_layout_of(static_cast<int32_t>(subtype))) {
        rc = usb_decode_fixed(*l, R, S, out);
        // A fixed block carries its length attribute without using it, so a negative one is
        // accepted here, unlike in the counted forms.
        if (!rc && !usb_length_of(R, &out->length)) rc = USB_RC_BAD;
    } else {
        rc = usb_decode_counted(static_cast<int32_t>(subtype), R, S, out);
    }
    // A failed decode gives back no payload and no rules, just the subtype that was read.
    if (rc) {
        *out = tl_usb_block{};
        out->subtype = static_cast<int16_t>(subtype);
    }
    return rc;
}

// Writes format 2: nine leading reals, then the cells. The storage type stands both in the length
// place and in the fifth real, because a matrix object keeps its type as its length attribute.
int32_t tl_usb_encode_matrix(const void* payload, int64_t size, int32_t type, int16_t category,
                             std::vector<double>* R)
{
    R->clear();
    if (!payload || size < MAT_HEAD_BYTES) return USB_RC_BAD;
    const auto* p = static_cast<const uint8_t*>(payload);
    const auto head = usb_load<mat_head>(p, 0);
    if (head.rows < 0 || head.cols < 0) return USB_RC_BAD;
    const int64_t cells = usb_matrix_cells(type, head.rows, head.cols, head.nnz);
    if (cells < 0) return USB_RC_BAD;
    // The bytes that the header's own counts call for. They are compared with the real size before
    // a cell is read, so a header that claims too much gives 459.
    const int64_t need =
        MAT_HEAD_BYTES + (type == MAT_SPARSE ? head.nnz * MAT_TRIPLET_BYTES : 8 * cells);
    if (size < need) return USB_RC_BAD;
    R->reserve(static_cast<size_t>(9 + cells));
    R->assign({2, static_cast<double>(type), 1, MV_SYS, static_cast<double>(type), static_cast<double>(head.nnz),
               static_cast<double>(head.rows), static_cast<double>(head.cols), static_cast<double>(category)});
    if (type == MAT_SPARSE) {
        for (int32_t k = 0; k < head.nnz; ++k) {
            // In the payload a triplet has its value first, then the row at 8 and the column at
            // 10; in R the order is row, column, value. The decoder swaps them back.
            const int64_t at = MAT_HEAD_BYTES + k * MAT_TRIPLET_BYTES;
            R->push_back(usb_load<int16_t>(p, at + 8));
            R->push_back(usb_load<int16_t>(p, at + 10));
            R->push_back(usb_load<double>(p, at));
        }
    } else {
        for (int64_t k = 0; k < cells; ++k) R->push_back(usb_load<double>(p, MAT_HEAD_BYTES + 8 * k));
    }
    return 0;
}

// Checks the leading reals, then the exact number of cells, then each triplet, and fills *out on
// the way. On a failure *out may be partly filled, so callers use it only after a return of 0.
int32_t tl_usb_decode_matrix(const std::vector<double>& R, const std::vector<std::string>& S, tl_usb_block* out)
{
    *out = tl_usb_block{};
    const int64_t nr = static_cast<int64_t>(R.size());
    if (!S.empty() || nr <= 7) return USB_RC_BAD;
    int32_t format = 0;
    if (int32_t rc = usb_format_check(R[0], 1, 2, &format)) return rc;
    // Format 1 has no category, which then stays -1; format 2 carries it as a ninth real.
    const int64_t head_reals = format == 1 ? 8 : 9;
    int64_t length, subtype, type, nnz, rows, cols, category = -1;
    // The length test stands first so that R[8] is known to exist when format 2 reads it.
    if (nr < head_reals || !usb_int_in(R[1], 0, 2147483647.0, &length) || !usb_int_in(R[2], 0, 32767, &subtype) ||
        !mv_is_missing(R[3]) || !usb_int_in(R[4], 1, 3, &type) || !usb_int_in(R[5], 0, 2147483647.0, &nnz) ||
        !usb_int_in(R[6], 0, MAT_DIM_MAX, &rows) || !usb_int_in(R[7], 0, MAT_DIM_MAX, &cols))
        return USB_RC_BAD;
    if (format == 2 && !usb_int_in(R[8], -32768, 32767, &category)) return USB_RC_BAD;
    const auto t = static_cast<int32_t>(type);
    const int64_t cells = usb_matrix_cells(t, static_cast<int32_t>(rows), static_cast<int32_t>(cols),
                                       static_cast<int32_t>(nnz));
    // No real may be missing or left over: a dense 2 x 3 matrix in format 2 needs 9 + 6 = 15.
    if (cells < 0 || nr - head_reals != cells) return USB_RC_BAD;
    const double* data = R.data() + head_reals;
    // The count of triplets starts at 0 and is set for sparse matrices alone; the value in R is
    // range-checked but not kept for the other types.
    mat_head head{0, static_cast<int16_t>(rows), static_cast<int16_t>(cols)};
    if (t == MAT_SPARSE) {
        // More triplets than cells could not be in strict order anyway. Testing it here keeps the
        // allocation within the size of the matrix.
        if (nnz > rows * cols) return USB_RC_BAD;
        head.nnz = static_cast<int32_t>(nnz);
        out->payload.assign(static_cast<size_t>(MAT_HEAD_BYTES + nnz * MAT_TRIPLET_BYTES), 0);
        int64_t last = -1;  // row-major position of the previous triplet
        for (int64_t k = 0; k < nnz; ++k) {
            int64_t i, j;
            if (!usb_int_in(data[3 * k], 0, static_cast<double>(rows - 1), &i) ||
                !usb_int_in(data[3 * k + 1], 0, static_cast<double>(cols - 1), &j))
                return USB_RC_BAD;
            const int64_t pos = i * cols + j;
            // Strict growth refuses both disorder and duplicates. With 3 columns, (1, 2) is
            // position 5, so a following (1, 0) at position 3, or a second (1, 2), gives 459.
            if (pos <= last) return USB_RC_BAD;
            last = pos;
            const int64_t at = MAT_HEAD_BYTES + k * MAT_TRIPLET_BYTES;
            usb_store<double>(out->payload.data(), at, data[3 * k + 2]);
            usb_store<int16_t>(out->payload.data(), at + 8, static_cast<int16_t>(i));
            usb_store<int16_t>(out->payload.data(), at + 10, static_cast<int16_t>(j));
        }
    } else {
        out->payload.assign(static_cast<size_t>(MAT_HEAD_BYTES + 8 * cells), 0);
        if (cells) memcpy(out->payload.data() + MAT_HEAD_BYTES, data, static_cast<size_t>(8 * cells));
    }
    usb_store<mat_head>(out->payload.data(), 0, head);
    // The storage type goes where other blocks keep their length; usb_get_matrix reads it back
    // from there.
    out->length = t;
    out->subtype = static_cast<int16_t>(subtype);
    out->category = static_cast<int16_t>(category);
    (void)length;  // the storage type is the length attribute of a matrix
    return 0;
}

// ---- value-label sets -----------------------------------------------------------------

int32_t tl_usb_get_vlab(const void* payload, int64_t size, int32_t length, std::vector<double>* R,
                        std::vector<std::string>* S)
{
    R->clear();
    S->clear();
    // A kept set is read only when its table holds together.
    if (!payload || vl_table_check(payload, size)) return USB_RC_BAD;
    const auto* set = static_cast<const vl_set*>(payload);
    usb_put_header(R, 1, length, 20, MV_SYS);
    // After the header come the number of entries and then their values, with the texts in S at
    // the same positions. Three labels make 4 + 1 + 3 = 8 reals.
    R->push_back(set->n);
    for (int32_t k = 0; k < set->n; ++k) {
        const char* text = nullptr;
        int32_t code = 0;
        vl_entry_ptr(set, k, &text, &code);
        R->push_back(vl_value_of_code(code));
        S->emplace_back(text);
    }
    return 0;
}

// Checks a whole label set without creating anything, so that usb_put_vlab can refuse bad input
// before it touches the object store.
int32_t tl_usb_check_vlab(const std::vector<double>& R, const std::vector<std::string>& S, int32_t* length)
{
    if (R.size() <= 3) return USB_RC_BAD;
    int32_t format = 0;
    if (int32_t rc = usb_format_check(R[0], 1, 1, &format)) return rc;
    int64_t len, subtype, k;
    if (!usb_int_in(R[1], 0, 2147483647.0, &len) || !usb_int_in(R[2], 0, 32767, &subtype) ||
        !mv_is_missing(R[3]) || R.size() < 5 || !usb_int_in(R[4], 0, VL_MAX_ENTRIES, &k) ||
        static_cast<int64_t>(R.size()) != k + 5 || static_cast<int64_t>(S.size()) != k)
        return USB_RC_BAD;
    // An entry with an empty text is left out when the set is built, so its value is not checked
    // either.
    for (int64_t j = 0; j < k; ++j)
        if (!S[static_cast<size_t>(j)].empty() && vl_check_value(0, R[5 + static_cast<size_t>(j)]))
            return USB_RC_BAD;
    *length = static_cast<int32_t>(len);
    return 0;
}

// ---- stripes ---------------------------------------------------------------------------

namespace {

constexpr int32_t USB_LABEL_BYTES = 305;  // an equation label carried in S

// One element in bracketed-equation form parsed quietly: "[eq]name", or
// any form the stripe parser reads. 0 or 459.
int32_t usb_parse_elem(const std::string& text, ms_spec* spec)
{
    // The caller reuses one spec for all elements, so it is cleared first, or parts of the
    // previous element could remain.
    ms_spec_init(spec);
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) return USB_RC_BAD;
        std::string eq = text.substr(1, close - 1);
        // "[_]x" means that x has no equation name, the same as an empty pair of brackets.
        if (eq == "_") eq.clear();
        if (eq.size() > MS_EQ_MAX) return USB_RC_BAD;
        // The name after the bracket is parsed alone, and the equation is copied in afterwards
        // with its length already checked.
        if (ms_parse_spec(nullptr, spec, text.c_str() + close + 1, 1420, 1, 2, 0)) return USB_RC_BAD;
        str_lcopy(spec->eq, eq.c_str(), sizeof spec->eq);
        return 0;
    }
    return ms_parse_spec(nullptr, spec, text.c_str(), 1420, 1, 0, 0) ? USB_RC_BAD : 0;
}

}  // namespace

// Writes format 4: the header, the number of equations m, their m values, the state, the count a
// and a statistics. With n = 3, m = 2 and a = 3 that is 4 + 1 + 2 + 1 + 1 + 3 = 12 reals and 6
// strings.
int32_t tl_usb_get_stripe(const ms_stripe* s, std::vector<double>* R, std::vector<std::string>* S)
{
    R->clear();
    S->clear();
    if (!s || s->n_elem < 0 || s->n_elem > s->capacity || s->n_eq < 0 || s->n_eq > s->capacity) return USB_RC_BAD;
    const int32_t n = ms_count(s), m = s->n_eq;
    usb_put_header(R, 4, n, 15, MV_SYS);
    R->push_back(m);
    for (int32_t e = 0; e < m; ++e) R->push_back(ms_eq_value(s, e));
    R->push_back(ms_get_state(s));
    int32_t a = 0;
    // Called first without a buffer to learn the size a, then again to fill a vector of that size.
    if (ms_get_usb(s, 0, n, &a, nullptr)) return USB_RC_BAD;
    std::vector<double> fv(static_cast<size_t>(a));
    ms_get_usb(s, 0, n, &a, fv.data());
    R->push_back(static_cast<double>(fv.size()));
    R->insert(R->end(), fv.begin(), fv.end());
    std::string buf(MS_EQ_MAX + MS_LABEL_MAX + MS_SPEC_NAME_MAX + 64, '\0');
    std::vector<std::string> labels;
    for (int32_t i = 0; i < n; ++i) {
        if (ms_elem_text(s, i, 4, 1, 1, 1, buf.data(), buf.size())) return USB_RC_BAD;
        S->emplace_back(buf.c_str());
        if (ms_elem_text(s, i, 1, 0, 1, 0, buf.data(), buf.size())) return USB_RC_BAD;
        labels.emplace_back(buf.c_str());
    }
    // The labels follow all the element names, so the label of element i stands at n + i, where
    // tl_usb_put_stripe looks for it.
    S->insert(S->end(), labels.begin(), labels.end());
    return 0;
}

int32_t tl_usb_put_stripe(const char* name, const std::vector<double>& R, const std::vector<std::string>& S)
{
    // Every count is checked before anything is made.
    const int64_t nr = static_cast<int64_t>(R.size());
    if (nr <= 3) return USB_RC_BAD;
    int32_t format = 0;
    // Each format adds to the one before: 1 is the header alone, 2 adds the equation values, 3 the
    // state and statistics, and 4 the labels in S. What an older format lacks stays at 0 or empty.
    if (int32_t rc = usb_format_check(R[0], 1, 4, &format)) return rc;
    int64_t n, subtype;
    if (!usb_int_in(R[1], 0, MAT_DIM_MAX, &n) || !usb_int_in(R[2], 0, 32767, &subtype) || subtype != 15 ||
        !mv_is_missing(R[3]))
        return USB_RC_BAD;
    int64_t m = 0, a = 0, state = 0;
    if (format == 1) {
        if (nr != 4) return USB_RC_BAD;
    } else {
        if (nr < 5 || !usb_int_in(R[4], 0, MAT_DIM_MAX, &m)) return USB_RC_BAD;
        if (format == 2) {
            if (nr != m + 5) return USB_RC_BAD;
        } else {
            // With m = 2 the state is R[7], the count R[8] and the statistics start at R[9],
            // counted from 0. Since usb_int_in truncates, both are compared with the original
            // real, which refuses a state of 1.5.
            if (nr < m + 7 || !usb_int_in(R[static_cast<size_t>(m + 5)], 0, 2, &state) ||
                R[static_cast<size_t>(m + 5)] != static_cast<double>(state))
                return USB_RC_BAD;
            const double av = R[static_cast<size_t>(m + 6)];
            if (!usb_int_in(av, 0, MAT_DIM_MAX + 1.0, &a) || av != static_cast<double>(a) || nr != m + a + 7)
                return USB_RC_BAD;
        }
    }
    if (static_cast<int64_t>(S.size()) != (format == 4 ? 2 * n : n)) return USB_RC_BAD;

    // Element j as a spec; every element is read once to check it, and
    // again to append it (a spec is too large to keep one per element).
    auto spec_holder = std::make_unique<ms_spec>();
    ms_spec& spec = *spec_holder;
    const bool bn = format == 1 && strcmp(name, "_bn") == 0;
    auto element = [&](int64_t j) {
        if (usb_parse_elem(S[static_cast<size_t>(j)], &spec) || spec.type > MS_TERM_INTER) return USB_RC_BAD;
        if (bn) {
            // The old coefficient vector kept each equation's name as the element.
            if (spec.type != MS_TERM_NAME || spec.var[0].op[0]) return USB_RC_BAD;
            // The equation must be copied out before the next line overwrites the name it comes
            // from.
            str_lcopy(spec.eq, spec.var[0].name, sizeof spec.eq);
            str_lcopy(spec.var[0].name, "_cons", sizeof spec.var[0].name);
        }
        if (format == 4) {
            // Labels lie n places after the names, and "_" stands for no label.
            std::string label = S[static_cast<size_t>(n + j)];
            if (label == "_") label.clear();
            if (label.size() > USB_LABEL_BYTES) return USB_RC_BAD;
            str_lcopy(spec.label, label.c_str(), sizeof spec.label);
        }
        return 0;
    };
    // This pass creates nothing, so a bad element is found before a stripe exists.
    for (int64_t j = 0; j < n; ++j)
        if (int32_t rc = element(j)) return rc;

    // Built unnamed, then given the name only when whole.
    ms_stripe* st = ms_new(nullptr, TL_USB_RULES_KIND, static_cast<int32_t>(n));
    if (!st) return USB_RC_NOMEM;
    // The elements go in one by one in their order; if one fails, the unnamed stripe is freed and
    // nothing stays in the store.
    for (int64_t j = 0; j < n; ++j)
        if (element(j) || ms_append_spec(st, &spec)) {
            ms_free(st);
            return USB_RC_BAD;
        }
    // The appended elements must have formed as many equations as R has values for, or the values
    // would be given to the wrong equations.
    if (format >= 2 && st->n_eq != m) {
        ms_free(st);
        return USB_RC_BAD;
    }
    for (int32_t e = 0; e < static_cast<int32_t>(m); ++e) ms_set_eq_value(st, e, R[5 + static_cast<size_t>(e)]);
    if (format >= 3) {
        // The statistics vector must fit the elements as they were read.
        int32_t need = 0;
        // The size the new stripe needs is asked for first and must equal a, so that ms_put_usb
        // reads no further than the statistics in R.
        if (ms_get_usb(st, 0, ms_count(st), &need, nullptr) || a != need ||
            ms_put_usb(st, 0, ms_count(st), R.data() + m + 7, need)) {
            ms_free(st);
            return USB_RC_BAD;
        }
        ms_set_state(st, static_cast<int32_t>(state));
    }
    ms_rename(st, name);
    return 0;
}

// ---- built-ins --------------------------------------------------------------------------

namespace {

// The name argument: a 1 x 1 string, its text in *name (at most 128 bytes
// are meaningful to the store; longer names are simply not found).
bool usb_name_arg(tl_matrix* v, std::string* name)
{
    if (!tl_test_matrix(v) || !tl_test_scalar(v) || !tl_test_string(v)) return false;
    if (v->cu3 != 0) {
        char buf[2048 + 1];
        *name = tl_view_get_str_lin(v, 0, buf);
    } else {
        const void* blk = static_cast<void**>(v->data)[0];
        name->assign(tl_str_bytes(blk), static_cast<size_t>(tl_str_len(blk)));
    }
    return true;
}

// The last two arguments receive the results, so they are tested only for being matrices;
// usb_empty_outs then gives them their type and shape.
bool usb_getter_args(int32_t m, std::string* name)
{
    if (!usb_name_arg(tl_arg(m, 1), name)) return false;
    return tl_test_matrix(tl_arg_any(m, 2)) && tl_test_matrix(tl_arg_any(m, 3));
}

// R and S of a putter copied out: one row, real and string.
bool usb_putter_args(int32_t m, std::string* name, std::vector<double>* R, std::vector<std::string>* S)
{
    if (!usb_name_arg(tl_arg(m, 1), name)) return false;
    void* rv = tl_arg_any(m, 2);
    void* sv = tl_arg_any(m, 3);
    if (!tl_test_matrix(rv)) return false;
    auto* r = static_cast<tl_matrix*>(rv);
    if (!tl_test_rowvector(r) || !tl_test_real(r)) return false;
    if (!tl_test_matrix(sv)) return false;
    auto* s = static_cast<tl_matrix*>(sv);
    if (!tl_test_rowvector(s) || !tl_test_string(s)) return false;
    // Views and ordinary matrices are both copied into vectors, so the decoders need not know
    // which kind was passed.
    R->resize(static_cast<size_t>(r->u2));
    for (int32_t k = 0; k < r->u2; ++k) (*R)[static_cast<size_t>(k)] = tl_real_at(r, k);
    S->resize(static_cast<size_t>(s->u2));
    for (int32_t k = 0; k < s->u2; ++k) {
        if (s->cu3 != 0) {
            char buf[2048 + 1];
            (*S)[static_cast<size_t>(k)] = tl_view_get_str_lin(s, k, buf);
        } else {
            const void* blk = static_cast<void**>(s->data)[k];
            (*S)[static_cast<size_t>(k)].assign(tl_str_bytes(blk), static_cast<size_t>(tl_str_len(blk)));
        }
    }
    return true;
}

// Fills the Trelm values R and S (already 1 x 0) from the vectors: false
// with 3900 when a re-size fails.
bool usb_fill_out(tl_matrix* r, tl_matrix* s, const std::vector<double>& R, const std::vector<std::string>& S)
{
    if (tl_resize(r, TL_REAL, 0, 1, static_cast<int32_t>(R.size()))) return false;
    if (!R.empty()) memcpy(r->data, R.data(), 8 * R.size());
    if (tl_resize(s, TL_STRING, 0, 1, static_cast<int32_t>(S.size()))) return false;
    auto** slots = static_cast<void**>(s->data);
    for (size_t k = 0; k < S.size(); ++k)
        if (tl_str_set(slots, static_cast<int64_t>(k), S[k].data(), static_cast<int64_t>(S[k].size()))) {
            tl_errcode = 3900;
            return false;
        }
    return true;
}

// The getters call this before they look for the object, so after a 111 or 459 the caller finds
// both outputs empty, not with their old content.
bool usb_empty_outs(tl_matrix* r, tl_matrix* s)
{
    return !tl_resize(r, TL_REAL, 0, 1, 0) && !tl_resize(s, TL_STRING, 0, 1, 0);
}

// The inner name of "e(name)" with at least one inner character, else false.
bool usb_ename_inner(const std::string& text, std::string* inner)
{
    // "e(b)" has the least length, 4. For "e(abc)", of length 6, the three characters from
    // position 2 are taken.
    if (text.size() < 4 || text.compare(0, 2, "e(") != 0 || text.back() != ')') return false;
    *inner = text.substr(2, text.size() - 3);
    return true;
}

// The matrix object (name, kind) serialised.
int32_t usb_get_matrix(const char* name, int32_t kind, std::vector<double>* R)
{
    const void* p = obj_find_plain(name, kind);
    if (!p) return USB_RC_NOTFOUND;
    const int32_t rc = tl_usb_encode_matrix(p, obj_size(p), obj_user_length(p), obj_attr2(p), R);
    // A pending Break gives 1 although R is complete, and the callers still fill the outputs for
    // 1.
    return rc ? rc : (break_flag ? 1 : 0);
}

// Stores a rebuilt block under (name, kind): 0, or 950.
int32_t usb_store_block(const char* name, int32_t kind, const tl_usb_block& b)
{
    const auto n = static_cast<int64_t>(b.payload.size());
    void* p = obj_new_copy_attr(name, kind, b.length, b.subtype, b.category, b.payload.data(), n);
    return p ? 0 : USB_RC_NOMEM;
}

// The companion stripe of a subtype-17 block in format 1: 0, or 459 with
// nothing left behind.
int32_t usb_store_rules(const tl_usb_block& b)
{
    // An older stripe of this name is replaced, not added to.
    ms_drop("rules_stripe", TL_USB_RULES_KIND);
    ms_stripe* st = ms_new("rules_stripe", TL_USB_RULES_KIND, static_cast<int32_t>(b.rules.size()));
    if (!st) return USB_RC_BAD;
    for (const auto& [name, op] : b.rules) {
        if (ms_append(st, nullptr, 1, op.empty() ? nullptr : op.c_str(), name.c_str())) {
            ms_drop("rules_stripe", TL_USB_RULES_KIND);
            return USB_RC_BAD;
        }
    }
    return 0;
}

// Builds the set under a scratch name no user name can take, then moves it
// to the kept kind under its own name: 0, or the code (nothing left behind).
int32_t usb_put_vlab(const char* name, const std::vector<double>& R, const std::vector<std::string>& S)
{
    int32_t length = 0;
    if (int32_t rc = tl_usb_check_vlab(R, S, &length)) return rc;
    static constexpr const char* scratch = "#usbvlab";
    // A scratch set that is still present would be in the way of the new one, so it is freed
    // first.
    if (void* old = obj_find_plain(scratch, OBJ_VALUE_LABEL)) obj_free(old);
    vl_set* set = vl_create(scratch, 0, 0);
    if (!set) return vl_last_rc();
    std::vector<double> values;
    std::vector<const char*> texts;
    for (size_t j = 0; j < S.size(); ++j) {
        // Empty texts define no label, so the set can have fewer entries than R lists.
        if (S[j].empty()) continue;
        values.push_back(R[5 + j]);
        texts.push_back(S[j].c_str());
    }
    // The set is passed by address, so from here on the pointer as the call leaves it is the one
    // to free or to retype.
    if (int32_t rc = vl_define_pairs(&set, static_cast<int32_t>(values.size()), values.data(), texts.data())) {
        obj_free(set);
        return rc;
    }
    obj_retype(set, TL_USB_VLAB);
    obj_rename(set, name);
    // usb_special_get compares this attribute with 20 before it reads a kept set, so the two
    // numbers must agree.
    obj_set_attrs(set, 20, -1);
    obj_set_user_length(set, length);
    // A Break gives the code 1, but the set has been stored by then.
    return break_flag ? 1 : 0;
}

// Ends a built-in with its code as the result, unless an error was raised on the way, which then
// stands alone.
void usb_finish(int32_t m, int32_t code)
{
    if (tl_errcode) return;
    tl_result_real(m, code);
}

}  // namespace

// Finds the object by name and lets its subtype choose the conversion. Fixed and counted blocks
// without a case of their own go to tl_usb_encode.
void tlb_ov_sys_getusb(int32_t m)
{
    tl_bi_begin("ov_sys_getusb()");
    std::string name;
    if (!usb_getter_args(m, &name)) return;
    auto* r = tl_arg(m, 2);
    auto* s = tl_arg(m, 3);
    if (!usb_empty_outs(r, s)) return;
    // Names longer than the store keeps are not looked up and count as not found.
    const void* p = name.size() <= OBJ_NAME_MAX ? obj_find_plain(name.c_str(), TL_USB_KIND) : nullptr;
    if (!p) return usb_finish(m, USB_RC_NOTFOUND);
    const int32_t subtype = obj_attr1(p);
    std::vector<double> R;
    std::vector<std::string> S;
    int32_t code;
    switch (subtype) {
    case 1: code = usb_get_matrix(name.c_str(), TL_USB_KIND, &R); break;
    case 15:
        code = tl_usb_get_stripe(ms_find(name.c_str(), TL_USB_KIND), &R, &S);
        if (!code) code = break_flag ? 1 : 0;
        break;
    case 14: code = anova_to_vectors(p, &R, &S); break;
    case 16: code = mv_model_get(p, &R, &S); break;
    case 18: code = anova_yanova_get(p, &R, &S); break;
    case 19: code = mv_model_get(p, &R, &S); break;
    default:
        code = tl_usb_encode(p, obj_size(p), obj_user_length(p), subtype, &R, &S);
        // Counted blocks report a pending Break like the conversions do.
        if (!code && subtype >= 9) code = break_flag ? 1 : 0;
        break;
    }
    // Code 1 is a Break noticed after a finished conversion, so R and S are delivered as for 0.
    if (code == 0 || code == 1) {
        if (!usb_fill_out(r, s, R, S)) return;
    }
    usb_finish(m, code);
}

// Takes the subtype from R, which decides both the kind the new object is stored under and the
// decoder. Existing objects are not overwritten.
void tlb_ov_sys_putusb(int32_t m)
{
    tl_bi_begin("ov_sys_putusb()");
    std::string name;
    std::vector<double> R;
    std::vector<std::string> S;
    if (!usb_putter_args(m, &name, &R, &S)) return;
    if (R.size() <= 3) return usb_finish(m, USB_RC_BAD);
    if (name.empty() || name.size() > OBJ_NAME_MAX) return usb_finish(m, USB_RC_BAD);
    int64_t subtype = 0;
    const bool known = usb_int_in(R[2], -2147483648.0, 2147483647.0, &subtype);
    // Label sets and stripes have kinds of their own, so a name is taken only if it exists in the
    // kind this subtype will use. An unreadable subtype is looked up under the general kind.
    const int32_t target = !known ? TL_USB_KIND : subtype == 20 ? TL_USB_VLAB : subtype == 15 ? TL_USB_RULES_KIND : TL_USB_KIND;
    if (obj_find_plain(name.c_str(), target))
        return usb_finish(m, USB_RC_EXISTS);
    // Tested after the lookup, so a name in use gives 110 even when the subtype cannot be read.
    if (!known) return usb_finish(m, USB_RC_BAD);
    int32_t code;
    tl_usb_block b;
    switch (subtype) {
    case 20: code = usb_put_vlab(name.c_str(), R, S); break;
    case 15:
        code = tl_usb_put_stripe(name.c_str(), R, S);
        if (!code) code = break_flag ? 1 : 0;
        break;
    case 1:
        code = tl_usb_decode_matrix(R, S, &b);
        if (!code) code = usb_store_block(name.c_str(), TL_USB_KIND, b);
        if (!code) code = break_flag ? 1 : 0;
        break;
    case 14: code = anova_from_vectors(name.c_str(), R, S); break;
    case 16: code = mv_model_put(name.c_str(), R, S); break;
    case 18: code = anova_yanova_put(name.c_str(), R, S); break;
    case 19: code = mv_model_put(name.c_str(), R, S); break;
    default:
        code = tl_usb_decode(R, S, &b);
        if (!code) code = usb_store_block(name.c_str(), TL_USB_KIND, b);
        if (!code && b.rules_stripe) {
            code = usb_store_rules(b);
            // The block and its companion stripe belong together: if the stripe cannot be made,
            // the block just stored is removed again.
            if (code) obj_free(obj_find_plain(name.c_str(), TL_USB_KIND));
        }
        if (!code && subtype >= 9) code = break_flag ? 1 : 0;
        break;
    }
    usb_finish(m, code);
}

void tlb_ov_sys_getematrix(int32_t m)
{
    tl_bi_begin("ov_sys_getematrix()");
    std::string text, inner;
    if (!usb_getter_args(m, &text)) return;
    auto* r = tl_arg(m, 2);
    auto* s = tl_arg(m, 3);
    if (!usb_empty_outs(r, s)) return;
    // Text that is not of the form e(name) gives the same 111 as a matrix that does not exist.
    if (!usb_ename_inner(text, &inner) || inner.size() > OBJ_NAME_MAX) return usb_finish(m, USB_RC_NOTFOUND);
    const void* p = obj_find_plain(inner.c_str(), TL_USB_EMATRIX);
    if (!p) return usb_finish(m, USB_RC_NOTFOUND);
    if (obj_attr1(p) != 1) return usb_finish(m, USB_RC_BAD);
    std::vector<double> R;
    const int32_t code = usb_get_matrix(inner.c_str(), TL_USB_EMATRIX, &R);
    // A matrix has no texts, so S stays 1 x 0.
    if ((code == 0 || code == 1) && !usb_fill_out(r, s, R, {})) return;
    usb_finish(m, code);
}

void tlb_ov_sys_putematrix(int32_t m)
{
    tl_bi_begin("ov_sys_putematrix()");
    std::string text, inner;
    std::vector<double> R;
    std::vector<std::string> S;
    if (!usb_putter_args(m, &text, &R, &S)) return;
    if (R.size() <= 3) return usb_finish(m, USB_RC_BAD);
    // A name that is not of the form e(name), or is too long, shares the code 110 with one already
    // in use.
    if (!usb_ename_inner(text, &inner) || inner.size() > OBJ_NAME_MAX ||
        obj_find_plain(inner.c_str(), TL_USB_EMATRIX))
        return usb_finish(m, USB_RC_EXISTS);
    int64_t subtype = 0;
    if (!usb_int_in(R[2], -2147483648.0, 2147483647.0, &subtype) || subtype != 1) return usb_finish(m, USB_RC_BAD);
    tl_usb_block b;
    int32_t code = tl_usb_decode_matrix(R, S, &b);
    if (!code) code = usb_store_block(inner.c_str(), TL_USB_EMATRIX, b);
    if (!code) code = break_flag ? 1 : 0;
    usb_finish(m, code);
}

// The specialised getters: the object of the given kind and payload type
// under the name, turned into R and S by get(p, &R, &S).
template <class Get>
void usb_special_get(int32_t m, const char* fname, int32_t kind, int32_t payload, Get get)
{
    // The lookup, the checks and the filling of the outputs are common to the getters that pass
    // their conversion as get. A wrong subtype under the right name gives 459, not 111.
    tl_bi_begin(fname);
    std::string name;
    if (!usb_getter_args(m, &name)) return;
    auto* r = tl_arg(m, 2);
    auto* s = tl_arg(m, 3);
    if (!usb_empty_outs(r, s)) return;
    const void* p = name.size() <= OBJ_NAME_MAX ? obj_find_plain(name.c_str(), kind) : nullptr;
    if (!p) return usb_finish(m, USB_RC_NOTFOUND);
    if (obj_attr1(p) != payload) return usb_finish(m, USB_RC_BAD);
    std::vector<double> R;
    std::vector<std::string> S;
    int32_t code = get(name, p, &R, &S);
    if (!code) {
        if (!usb_fill_out(r, s, R, S)) return;
        // Break is looked at after the outputs are filled, so a result of 1 still comes with
        // complete R and S.
        code = break_flag ? 1 : 0;
    }
    usb_finish(m, code);
}

// The specialised putters: a new object of the given kind from R and S of
// the given subtype, built by put(name, R, S).
template <class Put>
void usb_special_put(int32_t m, const char* fname, int32_t kind, int64_t want, Put put)
{
    tl_bi_begin(fname);
    std::string name;
    std::vector<double> R;
    std::vector<std::string> S;
    if (!usb_putter_args(m, &name, &R, &S)) return;
    if (R.size() <= 3) return usb_finish(m, USB_RC_BAD);
    if (name.empty() || name.size() > OBJ_NAME_MAX) return usb_finish(m, USB_RC_BAD);
    // The name is tested before the subtype, as in ov_sys_putusb(), so a taken name gives 110
    // whatever R holds.
    if (obj_find_plain(name.c_str(), kind)) return usb_finish(m, USB_RC_EXISTS);
    int64_t subtype = 0;
    if (!usb_int_in(R[2], 0, 32767, &subtype) || subtype != want) return usb_finish(m, USB_RC_BAD);
    usb_finish(m, put(name.c_str(), R, S));
}

void tlb_ov_sys_getusbvlab(int32_t m)
{
    usb_special_get(m, "ov_sys_getusbvlab()", TL_USB_VLAB, 20,
                    [](const std::string&, const void* p, std::vector<double>* R, std::vector<std::string>* S) {
                        return tl_usb_get_vlab(p, obj_size(p), obj_user_length(p), R, S);
                    });
}

void tlb_ov_sys_putusbvlab(int32_t m)
{
    // usb_put_vlab already turns a pending Break into 1, so it is passed without a wrapper, unlike
    // the stripe putter below.
    usb_special_put(m, "ov_sys_putusbvlab()", TL_USB_VLAB, 20, usb_put_vlab);
}

void tlb_ov_sys_getusbstripe(int32_t m)
{
    usb_special_get(m, "ov_sys_getusbstripe()", TL_USB_RULES_KIND, MS_PAYLOAD_TYPE,
                    [](const std::string& name, const void*, std::vector<double>* R, std::vector<std::string>* S) {
                        // The stripe is looked up again by name, because tl_usb_get_stripe needs
                        // an ms_stripe and the common code has a plain object pointer.
                        return tl_usb_get_stripe(ms_find(name.c_str(), TL_USB_RULES_KIND), R, S);
                    });
}

void tlb_ov_sys_putusbstripe(int32_t m)
{
    usb_special_put(m, "ov_sys_putusbstripe()", TL_USB_RULES_KIND, 15,
                    [](const char* name, const std::vector<double>& R, const std::vector<std::string>& S) {
                        const int32_t code = tl_usb_put_stripe(name, R, S);
                        return code ? code : break_flag ? 1 : 0;
                    });
}

std::span<const tlb_row> tlb_estresults_rows()
{
    // Static storage keeps the returned span valid. The rows ask for exactly three arguments, the
    // name, R and S, which the argument helpers read without testing whether they were given.
    static constexpr tlb_row rows[] = {
        // Serialised system blocks of saved estimation results.
        {"ov_sys_getusb", 1166, tlb_ov_sys_getusb, 1, 1, 3, 3},
        {"ov_sys_putusb", 1167, tlb_ov_sys_putusb, 1, 1, 3, 3},
        {"ov_sys_getematrix", 1168, tlb_ov_sys_getematrix, 1, 1, 3, 3},
        {"ov_sys_putematrix", 1169, tlb_ov_sys_putematrix, 1, 1, 3, 3},
        {"ov_sys_getusbvlab", 1170, tlb_ov_sys_getusbvlab, 1, 1, 3, 3},
        {"ov_sys_putusbvlab", 1171, tlb_ov_sys_putusbvlab, 1, 1, 3, 3},
        {"ov_sys_getusbstripe", 1172, tlb_ov_sys_getusbstripe, 1, 1, 3, 3},
        {"ov_sys_putusbstripe", 1173, tlb_ov_sys_putusbstripe, 1, 1, 3, 3},
    };
    return rows;
}
