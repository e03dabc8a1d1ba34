/*
 * Copies the grid's selection as tab-separated text and as a binary block, and checks and reads
 * such blocks. deg_copy_selection sizes the block for the selected rectangle, allocates it once,
 * fills descriptors, cells and strL contents, then builds the text. On the reading side deb_check
 * must return 0 before deb_type, deb_text or deb_cell is used, as they rely on the view and test
 * nothing. The view points into the caller's bytes, so those must outlive it. Writer and checker
 * both take cell widths from dec_cell_width, which keeps their layouts in step.
 */
#include "dataeditor/de_clipboard.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/strutil.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "data/vlabels.h"
#include "dataeditor/de_grid.h"

namespace {

constexpr const char* DEC_WONT_ACCEPT = "ALERT_CLIPBOARD_WONT_ACCEPT_DATA";
constexpr const char* DEC_RENDER = "The operating system was unable to render data to the Clipboard.";

void dec_alert(deGrid* g, const char* message)
{
    // Without an alert handler the message is dropped, and the caller's false return is the only
    // sign of failure.
    if (g->ui.alert) g->ui.alert(g->ui.ctx, 3, message, nullptr, nullptr);
}

// Variables are numbered from 1, and their names, formats and value-label names sit in tables of
// fixed-size slots. These pointers lead into the live dataset.
const char* dec_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }
const char* dec_format(int32_t v) { return ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE; }
const char* dec_vlname(int32_t v) { return ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// The rectangle a copy covers, in grid coordinates.
struct dec_rect {
    // Both ends are included. Whole columns of a grid without rows give r1 1 and r2 0, which the
    // copy treats as no rows.
    int64_t c1, c2, r1, r2;
};

dec_rect dec_selection(const deGrid* g)
{
    const de_sel& s = g->sel;
    // The two ends of a selection may come in either order, so they are sorted here.
    dec_rect r{std::min(s.c1, s.c2), std::max(s.c1, s.c2), std::min(s.r1, s.r2), std::max(s.r1, s.r2)};
    if (s.kind == DE_SEL_COLS) {
        r.r1 = 1;
        r.r2 = g->nrows;
    } else if (s.kind == DE_SEL_ROWS) {
        r.c1 = 1;
        r.c2 = deg_ncols(g);
    }
    return r;
}

// Writes no NUL: the field must already be zero-filled, and its last byte is left alone so that
// the text ends even when it is cut.
void dec_put_text(unsigned char* field, const char* text, size_t size)
{
    const size_t n = std::min(strlen(text), size - 1);
    memcpy(field, text, n);
}

// Goes through memcpy because values can lie at unaligned addresses: descriptors are 638 bytes
// apart and strL references 9.
template <class T>
void dec_store(unsigned char* p, T x)
{
    memcpy(p, &x, sizeof x);
}

template <class T>
T dec_load(const unsigned char* p)
{
    T x;
    memcpy(&x, p, sizeof x);
    return x;
}

int64_t dec_cell_width(uint16_t t) { return ds_is_strl(t) ? DEB_STRL_REF : ds_type_width(t); }

bool dec_valid_type(uint16_t t) { return (t >= 1 && t <= ST_STR_MAX) || t == ST_STRL || (t >= ST_DOUBLE && t <= ST_BYTE); }

// What the text of a column's cells needs, found once per column.
struct dec_text_col {
    int32_t v = 0;
    uint16_t type = 0;
    char fmt[FMT_TEXT_MAX + 1] = {};
    const char* set = nullptr;
};

dec_text_col dec_text_column(int32_t v, bool value_labels)
{
    dec_text_col c;
    c.v = v;
    c.type = ds_typ[v - 1];
    syn_fmt_canon(c.fmt, dec_format(v));
    // A name without a defined set leaves set null, and the cells are then written by their
    // format.
    if (value_labels && dec_vlname(v)[0] && vl_find(dec_vlname(v))) c.set = dec_vlname(v);
    return c;
}

// The text of a copied cell.
void dec_cell_text(const dec_text_col& c, uint32_t o, std::string* out)
{
    const uint32_t v = static_cast<uint32_t>(c.v);
    if (ds_is_str(c.type)) {
        char buf[ST_STR_MAX + 1];
        ds_get_str(ds_current, v, o, buf);
        *out += str_trim(buf);
        return;
    }
    if (ds_is_strl(c.type)) {
        dsablobdf* blob = nullptr;
        strl_gso* value = nullptr;
        ds_get_strl(ds_current, v, o, &blob, &value);
        int64_t len = 0;
        const char* p = value ? strl_gso_text(value, &len) : "";
        // A binary strL with a NUL inside adds nothing, as the NUL would end the table early for
        // tc_read_clipboard, which stops at the first one.
        if (value && value->type == STRL_BINARY && memchr(p, 0, static_cast<size_t>(len))) return;
        out->append(p, static_cast<size_t>(len));
        return;
    }
    char buf[OUT_FMTBUF_SIZE];
    const double x = ds_get_num(ds_current, v, o);
    if (x == MV_SYS && !c.set) return;  // . is an empty cell
    if (c.set)
        fmt_num_vlab_to_str(buf, c.fmt, c.set, x);
    else
        fmt_to_str(buf, c.fmt, x);
    const char* s = str_trim(buf);
    // System missing gets this far in a labelled column, and a plain "." is still written as an
    // empty cell.
    if (strcmp(s, ".") != 0) *out += s;
}

}  // namespace

bool deg_copy_selection(deGrid* g, const deg_copy_opts& opts, std::string* text, std::vector<unsigned char>* block)
{
    text->clear();
    block->clear();
    const dec_rect r = dec_selection(g);
    const int64_t kgrid = deg_ncols(g);
    std::vector<int32_t> vars;
    for (int64_t c = r.c1; c <= std::min(r.c2, kgrid); ++c)
        if (const int32_t v = deg_col_to_var(g, c); v > 0) vars.push_back(v);
    int64_t nrows = 0;
    // The block holds only rows the grid has, while the text below runs to r2: rows 8 to 12 in a
    // grid of 10 give 3 block rows but 5 text lines.
    if (r.r1 <= g->nrows && r.c1 <= kgrid) nrows = std::min<int64_t>(r.r2, g->nrows) - r.r1 + 1;
    if (nrows > DEB_ROWS_MAX) {
        dec_alert(g, DEC_WONT_ACCEPT);
        return false;
    }
    const int64_t ncols = static_cast<int64_t>(vars.size());
    // Ten rows of one int need 24 + 638 + 20 = 682 bytes. A strL adds a 9-byte reference per row
    // and then its contents, in a loop that stops once the limit is reached.
    int64_t size = DEB_HEADER + DEB_DESC * ncols;
    for (int32_t v : vars) {
        const uint16_t t = ds_typ[v - 1];
        size += nrows * dec_cell_width(t);
        if (ds_is_strl(t))
            for (int64_t j = 0; j < nrows && size < DEB_SIZE_LIMIT; ++j) {
                int64_t len = 0;
                ds_strl_text(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(deg_row_to_obs(g, r.r1 + j)), &len);
                size += len;
            }
        if (size >= DEB_SIZE_LIMIT) break;
    }
    // Staying under 2^31 bytes lets each strL offset and length fit the signed 32-bit fields of
    // its reference.
    if (size >= DEB_SIZE_LIMIT) {
        dec_alert(g, DEC_WONT_ACCEPT);
        return false;
    }
    try {
        // The zero fill supplies the NULs that dec_put_text leaves out and deb_check looks for.
        block->assign(static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        dec_alert(g, DEC_WONT_ACCEPT);
        return false;
    }

    unsigned char* b = block->data();
    dec_store<int64_t>(b, static_cast<int64_t>(getpid()));
    dec_store<double>(b + 8, static_cast<double>(size));
    dec_store<int32_t>(b + 16, static_cast<int32_t>(ncols));
    dec_store<int32_t>(b + 20, static_cast<int32_t>(nrows));
    char label[DEB_LABEL_SIZE] = {};
    for (int64_t i = 0; i < ncols; ++i) {
        const int32_t v = vars[static_cast<size_t>(i)];
        unsigned char* d = b + DEB_HEADER + DEB_DESC * i;
        dec_store<uint16_t>(d + DEB_OFF_TYPE, ds_typ[v - 1]);
        dec_put_text(d + DEB_OFF_NAME, dec_name(v), DEB_NAME_SIZE);
        ds_get_varlabel(static_cast<uint32_t>(v), label);
        dec_put_text(d + DEB_OFF_LABEL, label, DEB_LABEL_SIZE);
        dec_put_text(d + DEB_OFF_FORMAT, dec_format(v), DEB_FORMAT_SIZE);
        dec_put_text(d + DEB_OFF_VLNAME, dec_vlname(v), DEB_NAME_SIZE);
    }
    unsigned char* cell = b + DEB_HEADER + DEB_DESC * ncols;
    int64_t cells_size = 0;
    for (int32_t v : vars) cells_size += nrows * dec_cell_width(ds_typ[v - 1]);
    // Contents go after the cells of all columns: with an int and a strL over 10 rows, cells start
    // at 1300 and take 20 + 90 bytes, so the contents start at 1410.
    int64_t long_at = DEB_HEADER + DEB_DESC * ncols + cells_size;
    for (int32_t v : vars) {
        const uint16_t t = ds_typ[v - 1];
        const int64_t w = dec_cell_width(t);
        for (int64_t j = 0; j < nrows; ++j, cell += w) {
            const uint32_t o = static_cast<uint32_t>(deg_row_to_obs(g, r.r1 + j));
            if (!ds_is_strl(t)) {
                // The stored bytes are copied raw, which keeps exact values and missing codes that
                // a display format could round or merge.
                memcpy(cell, ds_cell_ptr(ds_current, static_cast<uint32_t>(v), o), static_cast<size_t>(w));
                continue;
            }
            dsablobdf* blob = nullptr;
            strl_gso* value = nullptr;
            ds_get_strl(ds_current, static_cast<uint32_t>(v), o, &blob, &value);
            int64_t len = 0;
            const char* p = value ? strl_gso_text(value, &len) : "";
            cell[0] = value && value->type == STRL_BINARY ? STRL_BINARY : STRL_TEXT;
            dec_store<int32_t>(cell + 1, static_cast<int32_t>(len));
            dec_store<int32_t>(cell + 5, static_cast<int32_t>(long_at));
            // The block does not grow, so the lengths copied here must add up to those the sizing
            // pass counted with ds_strl_text.
            memcpy(b + long_at, p, static_cast<size_t>(len));
            long_at += len;
        }
    }

    if (opts.include_names && !vars.empty()) {
        for (size_t i = 0; i < vars.size(); ++i) *text += (i ? "\t" : "") + std::string(dec_name(vars[i]));
        *text += '\n';
    }
    std::vector<dec_text_col> cols;
    for (int32_t v : vars) cols.push_back(dec_text_column(v, opts.value_labels));
    if (r.r2 >= r.r1) text->reserve(static_cast<size_t>((r.r2 - r.r1 + 1) * 8 * ncols));
    for (int64_t row = r.r1; row <= r.r2 && !vars.empty(); ++row) {
        const int64_t o = deg_row_to_obs(g, row);
        const bool inside = o >= 1 && o <= static_cast<int64_t>(ds_N);
        for (size_t i = 0; i < cols.size(); ++i) {
            if (i) *text += '\t';
            if (inside) dec_cell_text(cols[i], static_cast<uint32_t>(o), text);
        }
        *text += '\n';
    }
    // Reached when no variable or no row was selected and no name line was written. The block is
    // emptied too, so this failure leaves neither form behind.
    if (text->empty()) {
        block->clear();
        dec_alert(g, DEC_RENDER);
        return false;
    }
    return true;
}

// Goes from header to descriptors to strL references, and each step reads only bytes that an
// earlier test placed inside the block. On failure data stays null and the counts zero, though
// col_offset may already hold entries.
int32_t deb_check(const unsigned char* data, size_t size, deb_view* out)
{
    *out = deb_view{};
    if (!data || size < static_cast<size_t>(DEB_HEADER)) return 1;
    const double declared = dec_load<double>(data + 8);
    if (!(declared == static_cast<double>(size))) return 1;
    const int32_t ncols = dec_load<int32_t>(data + 16);
    const int32_t nrows = dec_load<int32_t>(data + 20);
    if (ncols < 0 || nrows < 0 || nrows > DEB_ROWS_MAX) return 1;
    const int64_t len = static_cast<int64_t>(size);
    int64_t at = DEB_HEADER + int64_t{DEB_DESC} * ncols;
    // Tested before the resize, so a huge column count in a short block cannot force a large
    // allocation.
    if (at > len) return 1;
    out->col_offset.resize(static_cast<size_t>(ncols));
    for (int32_t i = 0; i < ncols; ++i) {
        const unsigned char* d = data + DEB_HEADER + int64_t{DEB_DESC} * i;
        const uint16_t t = dec_load<uint16_t>(d + DEB_OFF_TYPE);
        if (!dec_valid_type(t)) return 1;
        const struct {
            int offset, size;
        } fields[] = {{DEB_OFF_NAME, DEB_NAME_SIZE}, {DEB_OFF_LABEL, DEB_LABEL_SIZE},
                      {DEB_OFF_FORMAT, DEB_FORMAT_SIZE}, {DEB_OFF_VLNAME, DEB_NAME_SIZE}};
        // deb_text hands these fields out as C strings, so each needs a NUL within its own size.
        for (const auto& f : fields)
            if (!memchr(d + f.offset, 0, static_cast<size_t>(f.size))) return 1;
        const char* fmt = reinterpret_cast<const char*>(d + DEB_OFF_FORMAT);
        if (fmt[0] && syn_fmt_parse(fmt, FMT_ALLOW_ANY, nullptr) != 0) return 1;
        out->col_offset[static_cast<size_t>(i)] = at;
        const int64_t w = dec_cell_width(t);
        // With 10 int rows and 19 bytes left, 2 is not above 19 / 10 + 1, but the 20 bytes overrun
        // the end and the block is refused. The divisor is at least 1 so that zero rows cannot
        // divide by zero.
        if (w > (len - at) / std::max<int64_t>(nrows, 1) + 1 || at + w * nrows > len) return 1;
        at += w * nrows;
    }
    // Every strL reference: its kind, and its content inside the block.
    for (int32_t i = 0; i < ncols; ++i) {
        const unsigned char* d = data + DEB_HEADER + int64_t{DEB_DESC} * i;
        if (!ds_is_strl(dec_load<uint16_t>(d + DEB_OFF_TYPE))) continue;
        for (int32_t j = 0; j < nrows; ++j) {
            const unsigned char* ref = data + out->col_offset[static_cast<size_t>(i)] + int64_t{DEB_STRL_REF} * j;
            const int32_t n = dec_load<int32_t>(ref + 1), off = dec_load<int32_t>(ref + 5);
            // The sum is taken in 64 bits, as two large 32-bit values would overflow.
            if ((ref[0] != STRL_BINARY && ref[0] != STRL_TEXT) || n < 0 || off < 0 || int64_t{off} + n > len)
                return 1;
        }
    }
    out->data = data;
    out->size = size;
    out->pid = dec_load<int64_t>(data);
    out->ncols = ncols;
    out->nrows = nrows;
    return 0;
}

uint16_t deb_type(const deb_view& b, int32_t col)
{
    return dec_load<uint16_t>(b.data + DEB_HEADER + int64_t{DEB_DESC} * col + DEB_OFF_TYPE);
}

const char* deb_text(const deb_view& b, int32_t col, int field_offset)
{
    return reinterpret_cast<const char*>(b.data + DEB_HEADER + int64_t{DEB_DESC} * col + field_offset);
}

// Column and row count from 0. An int column whose cells start at 662 has row 3 at 662 + 2 * 3 =
// 668.
const unsigned char* deb_cell(const deb_view& b, int32_t col, int32_t row)
{
    return b.data + b.col_offset[static_cast<size_t>(col)] + dec_cell_width(deb_type(b, col)) * row;
}

// String types have no numeric value here and come back as system missing. For the others, bytes
// must hold the full width of the type.
double deg_decode_cell(uint16_t type, const unsigned char* bytes)
{
    switch (type) {
    case ST_DOUBLE:
    case ST_FLOAT:
    case ST_LONG:
    case ST_INT:
    case ST_BYTE: return ds_cell_decode_num(type, bytes);
    default: return MV_SYS;
    }
}
