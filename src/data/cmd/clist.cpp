/*
 * Lists the chosen observations either as rows under a common header or as blocks of name-value
 * cells, one block per observation. The command function parses the line into clist_opts and
 * passes it with the syntax block to a clister, whose run method picks the layout once, prints the
 * header for the row layout, and then calls one print method per selected observation. The print
 * methods return break_flag, so a nonzero result ends the loop at once. Each piece of output sets
 * its own output level and puts the former one back afterwards.
 */
#include "data/cmd/clist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/fmt.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/utf8.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/listlayout.h"
#include "data/obslist.h"
#include "data/strl.h"
#include "data/vlabels.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"

namespace {

// The most bytes of a strL value that a table cell shows.
constexpr int64_t CL_STRL_SHOWN = 2045;

// Variable numbers start at 1 and names lie in slots of fixed size, so variable 3 has its name at
// offset 2 * DS_NAME_SIZE.
const char* cl_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }
const char* cl_fmt(int32_t v) { return ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE; }
bool cl_left(const char* fmt) { return fmt[0] == '%' && fmt[1] == '-'; }

int32_t cl_width(int32_t v) { return dm_column_width(v); }

const syn_tsop* cl_op(const syn_vl_rec* recs, int32_t i)
{
    // A missing record array, a missing operator and an empty operator all come back as null, so
    // callers need only one test.
    if (!recs || !recs[i].op || syn_tsop_empty(recs[i].op)) return nullptr;
    return recs[i].op;
}

// A text of n bytes in a field of width columns, justified as the format
// says, never cut.
void cl_field(const char* text, int64_t n, int32_t width, bool left, std::vector<char>* buf)
{
    // The width is counted in display columns, while n counts bytes; the two differ for text
    // outside ASCII. The column width is only a minimum: a text of 12 columns in a field of 9 gets
    // w = 12 and pushes the rest of the row to the right. The buffer leaves room for the n bytes,
    // up to w blanks and a small reserve.
    const int32_t d = u8_display_width(text, static_cast<long>(n));
    const int32_t w = std::max(width, d);
    buf->resize(static_cast<size_t>(n + w + 8));
    out_text(dm_list_fit(text, n, w, left, buf->data(), static_cast<int64_t>(buf->size())));
}

// The header of names over the columns of the n variables vars (recs:
// their time-series operators, or null), with obs after blanks for the
// observation column of observations up to last_obs. The break flag.
int32_t cl_header(const int32_t* vars, const syn_vl_rec* recs, int32_t n, int64_t last_obs, bool obs)
{
    // The number column and the blank after it.
    const int32_t lead = obs ? dm_obs_width(last_obs) + 2 : 0;
    // Operated names stand whole in their columns when every one fits;
    // otherwise the operators get a line of their own above the names.
    bool any_op = false, fits = true;
    // One operated name that is too long decides for the whole header. A name of 6 bytes with an
    // operator text of 3 needs 9, so a column 8 wide clears fits, and all the operators move to
    // the upper line.
    for (int32_t i = 0; i < n; ++i) {
        const syn_tsop* op = cl_op(recs, i);
        if (!op) continue;
        any_op = true;
        const size_t need = strlen(cl_name(vars[i])) + strlen(syn_tsop_text(op, 1));
        if (static_cast<size_t>(cl_width(vars[i])) < need) fits = false;
    }
    // 0 names, 1 operators over plain names, 2 operated names
    std::vector<std::string> texts;
    // Each call appends n entries to texts, one per variable, with an empty string where the
    // operator line has nothing to show. Names wider than their column are abbreviated to its
    // width.
    auto line = [&](int kind) {
        for (int32_t i = 0; i < n; ++i) {
            const int32_t v = vars[i];
            const int32_t w = cl_width(v);
            const syn_tsop* op = cl_op(recs, i);
            if (kind == 1)
                texts.emplace_back(op ? syn_tsop_text(op, 1) : "");
            else if (kind == 2 && op)
                texts.emplace_back(syn_tsname_abbrev(syn_tsvar_text(op, v), w));
            else
                texts.emplace_back(static_cast<int32_t>(strlen(cl_name(v))) > w ? syn_name_abbrev(cl_name(v), w)
                                                                                 : cl_name(v));
        }
    };
    // The rows lie end to end in texts, the upper one first, so the operators must be added before
    // the names. The row count given to dm_header_lines has to match the number of calls made
    // here.
    const bool two = any_op && !fits;
    if (two) {
        line(1);
        line(0);
    } else {
        line(any_op ? 2 : 0);
    }
    return dm_header_lines(vars, n, lead, texts.data(), two ? 2 : 1);
}

struct clist_opts {
    bool label = true, obs = true, header = true, doublespace = false;
    // Here -1 means that the option was not typed, and run then chooses the layout by width; 0
    // forces rows and 1 forces blocks.
    int display = -1;
};

// Holds the syntax block by reference, so the block must outlive it. run has to be the entry
// point, since it sets obs_width_ before any row is printed.
class clister {
public:
    clister(syn_block& b, const clist_opts& o) : b_(b), o_(o) {}
    int32_t run();

private:
    int32_t table_row(int64_t obs);
    int32_t display_obs(int64_t obs);
    int32_t operator_line(int32_t from);
    // The value label name of the i-th listed variable, or null when the label option is off or
    // the variable has none. The index is a position in the varlist, not a variable number.
    const char* vlab(int32_t i) const
    {
        const int32_t v = b_.vl_rcp[i].var;
        const char* name = ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        return o_.label && name[0] ? name : nullptr;
    }
    syn_block& b_;
    clist_opts o_;
    int32_t obs_width_ = 3;
    // Work space for cl_field, kept between cells so that its storage can be used again.
    std::vector<char> buf_;
};

int32_t clister::table_row(int64_t obs)
{
    if (o_.doublespace) out_newline();
    if (o_.obs) {
        char num[32];
        // The number is right-aligned to the width needed for the last observation: with a width
        // of 3, observation 7 prints as "  7. ".
        snprintf(num, sizeof num, "%*lld. ", obs_width_, static_cast<long long>(obs));
        const uint8_t saved = out_set_level(OUT_TEXT);
        out_text(num);
        out_level = saved;
    }
    const uint8_t saved = out_set_level(OUT_RESULT);
    char str[ST_STR_MAX + 1];
    for (int32_t i = 0; i < b_.vl_n; ++i) {
        if (i > 0) out_spaces(2);
        const int32_t v = b_.vl_rcp[i].var;
        const uint16_t type = ds_typ[v - 1];
        const char* fmt = cl_fmt(v);
        const uint32_t o32 = static_cast<uint32_t>(obs);
        if (ds_is_str(type)) {
            ds_get_str(ds_current, static_cast<uint32_t>(v), o32, str);
            cl_field(str, static_cast<int64_t>(strlen(str)), cl_width(v), cl_left(fmt), &buf_);
        } else if (ds_is_strl(type)) {
            int64_t n = 0;
            const char* p = ds_strl_text(ds_current, static_cast<uint32_t>(v), o32, &n);
            // The text ends at its first zero byte, if it has one, and then at CL_STRL_SHOWN
            // bytes, so 5000 bytes without a zero show 2045. A null pointer counts as length 0 and
            // prints as an empty field.
            n = std::min<int64_t>(p ? static_cast<int64_t>(strnlen(p, static_cast<size_t>(n))) : 0, CL_STRL_SHOWN);
            cl_field(p ? p : "", n, cl_width(v), cl_left(fmt), &buf_);
        } else {
            // The value is asked for by position in the varlist, so that the record at that
            // position, with its operator, is the one evaluated, not just the stored variable.
            out_text(fmt_num_vlab(fmt, vlab(i), syn_var_value(&b_, i, obs)));
        }
    }
    out_level = saved;
    util_pump_events();
    out_newline();
    return break_flag;
}

int32_t clister::operator_line(int32_t from)
{
    bool any = false;
    for (int32_t i = from; i < std::min(from + 3, b_.vl_n); ++i) any = any || cl_op(b_.vl_rcp, i);
    // Without an operator among these variables no line is printed at all, not even a blank one.
    if (!any) return 0;
    const uint8_t saved = out_set_level(OUT_TEXT);
    for (int32_t i = from; i < std::min(from + 3, b_.vl_n); ++i) {
        char cell[64];
        const syn_tsop* op = cl_op(b_.vl_rcp, i);
        const char* t = op ? syn_tsop_text(op, 0) : "";
        if (!op)
            snprintf(cell, sizeof cell, "%21s", "");
        else if (strlen(t) < 9)
            snprintf(cell, sizeof cell, "    %8s             ", t);
        else
            snprintf(cell, sizeof cell, "    %-21s", t);
        out_text(cell);
    }
    out_newline();
    out_level = saved;
    return break_flag;
}

int32_t clister::display_obs(int64_t obs)
{
    out_newline();
    if (o_.header) {
        char head[48];
        snprintf(head, sizeof head, "Observation %lld", static_cast<long long>(obs));
        const uint8_t saved = out_set_level(OUT_TEXT);
        out_text(head);
        out_newline();
        out_level = saved;
        util_pump_events();
    }
    // A cell takes 25 columns: 4 blanks, 8 for the name, 1 blank and 12 for the value. A line size
    // of 80 thus holds 3 cells, and a line size under 25 still gets 1.
    const int32_t k = std::max(1, set_linesize / 25);
    int32_t in_line = 0;
    bool short_lead = false;
    const uint32_t o32 = static_cast<uint32_t>(obs);
    char text[64];
    if (operator_line(0)) return break_flag;
    for (int32_t i = 0; i < b_.vl_n; ++i) {
        const int32_t v = b_.vl_rcp[i].var;
        const uint16_t type = ds_typ[v - 1];
        uint8_t saved = out_set_level(OUT_TEXT);
        // The two dots after a cut string use up half of the 4 blanks that lead the next cell, so
        // a cell following on the same line leads with 2 and keeps its place.
        out_spaces(short_lead ? 2 : 4);
        short_lead = false;
        snprintf(text, sizeof text, "%8s ", syn_name_abbrev(cl_name(v), 8));
        out_text(text);
        out_level = OUT_RESULT;
        if (ds_is_str(type)) {
            char str[ST_STR_MAX + 1];
            ds_get_str(ds_current, static_cast<uint32_t>(v), o32, str);
            const size_t n = strlen(str);
            snprintf(text, sizeof text, "%12.12s", str);
            out_text(text);
            if (n > 12) {
                out_text("..");
                short_lead = true;
            }
        } else if (ds_is_strl(type)) {
            int64_t n = 0;
            const char* p = ds_strl_text(ds_current, static_cast<uint32_t>(v), o32, &n);
            // At most 14 bytes are copied, ended at the first zero byte and then trimmed to 12
            // display columns. Unlike the fixed-length strings above, a cut strL gets no dots.
            std::string head(p ? p : "", static_cast<size_t>(std::min<int64_t>(p ? n : 0, 14)));
            head.resize(strnlen(head.c_str(), head.size()));
            head.resize(static_cast<size_t>(u8_cols_to_bytes(head.c_str(), static_cast<long>(head.size()), 12, 0)));
            snprintf(text, sizeof text, "%12s", head.c_str());
            out_text(text);
        } else {
            char merged[FMT_TEXT_MAX + 1];
            const bool flt = type == ST_FLOAT;
            // The variable's own format is merged with a general one as wide as the cell allows.
            // Floats use 9 columns after 3 blanks and other numbers use 12, so both fill the same
            // 12.
            fmt_merge_t(flt ? "%9.0g" : "%12.0g", cl_fmt(v), merged);
            if (flt) out_spaces(3);
            fmt_show_vlab(merged, vlab(i), flt ? 9 : 12, syn_var_value(&b_, i, obs));
        }
        out_level = saved;
        if (++in_line == k) {
            out_newline();
            util_pump_events();
            in_line = 0;
            // The operators of the next line must be printed before its cells, and only if
            // variables remain. With k = 3, finishing i = 2 asks for the operators from position 3
            // on.
            if (i + 1 < b_.vl_n && operator_line(i + 1)) return break_flag;
        }
        if (break_flag) return break_flag;
    }
    // When the last cell also filled its line, the newline has already been written and in_line is
    // 0. The later newline then leaves the blank line after the block.
    if (in_line) out_newline();
    util_pump_events();
    out_newline();
    return break_flag;
}

int32_t clister::run()
{
    const int64_t last = b_.in_last;
    obs_width_ = dm_obs_width(last);
    bool display = o_.display == 1;
    if (o_.display < 0) {
        // Each column counts its width plus the 2 blanks between columns. With obs_width_ 3 and
        // columns of 9 and 10, W is 4 + 11 + 12 = 27, so rows are kept down to a line size of 26
        // and blocks are used below it.
        int64_t W = o_.obs ? obs_width_ + 1 : 0;
        for (int32_t i = 0; i < b_.vl_n; ++i) W += cl_width(b_.vl_rcp[i].var) + 2;
        display = set_linesize < W - 1;
    }
    if (!display && o_.header) {
        std::vector<int32_t> vars(static_cast<size_t>(b_.vl_n));
        for (int32_t i = 0; i < b_.vl_n; ++i) vars[static_cast<size_t>(i)] = b_.vl_rcp[i].var;
        if (cl_header(vars.data(), b_.vl_rcp, b_.vl_n, last, o_.obs)) return break_flag;
    }
    for (int64_t obs = b_.in_first; obs <= last; ++obs) {
        // The range is walked in full, and observations failing the if condition are passed over
        // before anything is printed for them.
        if (b_.has_if && !util_if_true_in(&b_, obs)) continue;
        if ((display ? display_obs(obs) : table_row(obs))) return break_flag;
    }
    return 0;
}

}  // namespace

int32_t cmd_clist(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .tsops = 0,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .existing = 1,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    clist_opts o;
    // The label, obs and header options are on unless switched off. All options must be read
    // before syn_opts_leftover, which looks for those nobody asked for.
    o.label = syn_opt_onoff(b, "label", 1, 1) != 0;
    o.obs = syn_opt_onoff(b, "obs", 1, 1) != 0;
    o.header = syn_opt_onoff(b, "header", 1, 1) != 0;
    o.doublespace = syn_opt_onoff(b, "doublespace", 2, 0) != 0;
    o.display = syn_opt_onoff(b, "display", 1, -1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    clister c(*b, o);
    return c.run();
}
