/*
 * Reads the sample condition once for the whole range, then takes each numeric variable through
 * one counting pass, a second pass that sorts its values into at most five histogram bins, the
 * posting of r() and the printed panel. The counts gathered in the first pass feed everything
 * after it. Both passes index their per-observation flags by the distance from the first
 * observation of the range, so the range must stay fixed throughout. A nonzero result while
 * printing ends the command with that code.
 */
#include "data/cmd/inspect.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/utf8.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/varlist.h"

namespace {

// Collecting stops when the buffer holds this many values, so the tally stays at 100 however many
// more there are.
constexpr int insp_MAX_UNIQUE = 100;
// The bound is applied to both signs, so -2147483648 is clamped to -2147483647 and does not count
// as an integer.
constexpr double insp_INT32_LIMIT = 2147483647.0;

// neg, zero and pos split the nonmissing values without overlap. Zero needs no integer count of
// its own because it is always one.
struct insp_inspect_counts {
    int64_t neg = 0, negint = 0, zero = 0, pos = 0, posint = 0, missing = 0, labelled = 0;
    double min = 0, max = 0;
    int unique = 0;  // distinct values collected (insp_MAX_UNIQUE: more than 99)
    int64_t nonmissing() const { return neg + zero + pos; }
};

// Whether x equals its rounding to the nearest 32-bit integer (the rounding
// clamps, so values beyond the 32-bit range are not integers).
bool insp_is_int32(double x)
{
    // Halves round up (2.5 gives 3, -2.5 gives -2). The direction does not matter here, since
    // neither result equals x.
    double r = std::floor(x + 0.5);
    if (r > insp_INT32_LIMIT) r = insp_INT32_LIMIT;
    if (r < -insp_INT32_LIMIT) r = -insp_INT32_LIMIT;
    return x == r;
}

// Both forms are 11 columns wide, the width of the rules in the table, so the dash for zero lines
// up with the last digit of other counts.
std::string insp_count_text(int64_t n)
{
    if (n == 0) return "          -";
    char b[32];
    snprintf(b, sizeof b, "%11lld", static_cast<long long>(n));
    return b;
}

// The third column is the difference of the other two, so ints must be the part of total that is
// integer.
void insp_show_counts(int64_t total, int64_t ints)
{
    const std::string line = insp_count_text(total) + "   " + insp_count_text(ints) + "   " + insp_count_text(total - ints);
    out_ovtx("{res}");
    out_text(line.c_str());
}

// Ends the line and hands back break_flag, which lets the caller stop the panel between two lines
// and return it as the code.
int32_t insp_newline_checked()
{
    out_newline();
    return break_flag;
}

int32_t insp_report(uint32_t v, const insp_inspect_counts& c, const int heights[5], int bins, bool labelled_set)
{
    const char* full = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    // The limit of 32 is in display columns, not bytes, so a name in wide characters is
    // abbreviated by the room it takes on screen.
    const std::string name = u8_display_width(full, static_cast<long>(strlen(full))) > 32 ? syn_name_abbrev(full, 32)
                                                                                        : full;
    const int name_w = u8_display_width(name.c_str(), static_cast<long>(name.size()));
    char label[DS_VARLABEL_BYTES + 1];
    ds_get_varlabel(v, label);
    const int room = 37 - name_w > 0 ? 37 - name_w : 0;
    // Name and label share 37 columns, and the label gets what the name leaves: a name of 8
    // columns leaves 29. The cut is found in columns and then applied in bytes.
    const long cut = u8_cols_to_bytes(label, static_cast<long>(strlen(label)), room, 0);
    const std::string lab(label, static_cast<size_t>(cut));
    const int lab_w = u8_display_width(lab.c_str(), static_cast<long>(lab.size()));

    out_level = OUT_RESULT;
    if (int32_t rc = insp_newline_checked()) return rc;
    out_ovtx("{txt}");
    out_text((name + ":  " + lab).c_str());
    const int used = name_w + 3 + lab_w;
    // Pads the heading to column 48 after the name, the three columns of ":  " and the label. A
    // name of 8 and a label of 10 use 21, so 27 blanks follow.
    out_spaces(48 - used > 0 ? 48 - used : 1);
    out_text("Number of Observations");
    if (int32_t rc = insp_newline_checked()) return rc;
    out_ovtxf("{hline %d}", name_w + lab_w + 3);
    out_spaces(39 - (name_w + lab_w + 3) > 0 ? 39 - (name_w + lab_w + 3) : 1);
    out_ovtx("{hline 39}");
    if (int32_t rc = insp_newline_checked()) return rc;
    out_spaces(45);
    out_text("Total      Integers   Nonintegers");
    if (int32_t rc = insp_newline_checked()) return rc;

    // Each printed line holds one row of the histogram on the left and one row of the table on the
    // right, so the level chooses both the bar height and the table line. Level 6 is the top.
    for (int level = 6; level >= 1; --level) {
        out_ovtx("{txt}{c |}  {res}");
        for (int k = 0; k < 5; ++k) {
            const char* mark = " ";
            // A bar of height 3 is drawn at levels 3, 2 and 1. A bin of height 0 shows a dot on
            // the bottom line, which sets it apart from a column that has no bin at all.
            if (k < bins && heights[k] >= level) mark = "#";
            else if (k < bins && level == 1) mark = ".";
            out_text(mark);
            out_spaces(3);
        }
        out_spaces(6);
        out_ovtx("{txt}");
        switch (level) {
        case 6: out_text("Negative  "); insp_show_counts(c.neg, c.negint); break;
        case 5: out_text("Zero      "); insp_show_counts(c.zero, c.zero); break;
        case 4: out_text("Positive  "); insp_show_counts(c.pos, c.posint); break;
        case 3: out_ovtx("          {hline 11}   {hline 11}   {hline 11}"); break;
        case 2:
            out_text("Total     ");
            insp_show_counts(c.nonmissing(), c.negint + c.zero + c.posint);
            break;
        default:
            out_text("Missing   ");
            out_ovtx("{res}");
            out_text(insp_count_text(c.missing).c_str());
            break;
        }
        if (int32_t rc = insp_newline_checked()) return rc;
    }
    out_ovtx("{txt}{c +}{hline 22}{col 40}{hline 11}\n");

    out_ovtx("{res}");
    // Without a value in the sample there is no range: "." and no maximum.
    const bool none = c.nonmissing() == 0;
    std::string lo = none ? std::string(".") : std::string(fmt_num("%9.0g", c.min));
    lo.erase(0, lo.find_first_not_of(' '));
    out_text(lo.c_str());
    out_spaces(14 - static_cast<int>(lo.size()) > 0 ? 14 - static_cast<int>(lo.size()) : 1);
    // With a single distinct value the maximum would repeat the minimum, so nine blanks stand in
    // for it and keep the total in its column.
    if (none || c.max == c.min) out_spaces(9);
    else out_text(fmt_num("%9.0g", c.max));
    out_spaces(16);
    out_text(insp_count_text(c.nonmissing() + c.missing).c_str());
    if (int32_t rc = insp_newline_checked()) return rc;

    if (c.unique >= insp_MAX_UNIQUE) {
        out_text("(More than 99 unique values)");
    } else {
        const std::string head = "(" + std::to_string(c.unique) + " unique value";
        // Centres the text roughly in 21 columns, leaving the plural and the bracket out of the
        // sum: "(12 unique value" has 16 characters, so the lead is 2.
        const int lead = (21 - static_cast<int>(head.size())) / 2;
        out_spaces(lead > 0 ? lead : 0);
        out_text(head.c_str());
        if (c.unique > 1) out_text("s");
        out_text(")");
    }
    if (int32_t rc = insp_newline_checked()) return rc;

    if (labelled_set) {
        if (int32_t rc = insp_newline_checked()) return rc;
        out_ovtx("{txt}");
        out_spaces(6);
        out_text(name.c_str());
        out_text(" is labeled ");
        // Nonintegers were never looked up in the set, so they count as undocumented. So does
        // every value when the variable names a set that does not exist, as labelled then stays 0.
        const int64_t undoc = c.nonmissing() - c.labelled;
        if (undoc == 0) {
            out_text("and all values are");
        } else {
            out_textf("but %lld value", static_cast<long long>(undoc));
            out_text(undoc > 1 ? "s are" : " is");
            out_text(" NOT");
        }
        out_text(" documented in the label.\n");
    }
    return break_flag;
}

}  // namespace

int32_t cmd_inspect(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .varlist = SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_REFUSED,
        .existing = 1,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    // Without a varlist the parser has listed every variable (but the
    // estimation-sample marker).
    const std::vector<int32_t> vars(b->vl_vr, b->vl_vr + b->vl_n);

    const int64_t first = b->in_first, last = b->in_last;
    std::vector<uint8_t> in_sample;
    in_sample.reserve(static_cast<size_t>(last >= first ? last - first + 1 : 0));
    // The condition is evaluated here once per observation, and the answers serve every variable
    // of the list.
    for (int64_t o = first; o <= last; ++o) in_sample.push_back(util_if_true_in(b, o) != 0);

    // Shared by all variables. The counting pass resets each entry before use, so nothing carries
    // over from the variable before.
    std::vector<uint8_t> flagged(in_sample.size());
    for (int32_t vi : vars) {
        const uint32_t v = static_cast<uint32_t>(vi);
        // String variables are passed over without a message and leave r() as it is.
        if (!ds_is_numeric(ds_typ[v - 1])) continue;
        util_poll_tick();
        const char* set_name = ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        const vl_set* set = set_name[0] ? vl_find(set_name) : nullptr;
        const bool has_set = set_name[0] != 0;

        insp_inspect_counts c;
        // Nonmissing values lie below MV_SYS, so the first one replaces both starting marks. If
        // there is none the marks remain, and the report tests for that case before printing a
        // range.
        c.min = MV_SYS;
        c.max = -MV_SYS;
        float uniq[insp_MAX_UNIQUE];
        char scratch[8];
        for (int64_t o = first; o <= last; ++o) {
            const size_t i = static_cast<size_t>(o - first);
            flagged[i] = 0;
            if (!in_sample[i]) continue;
            const double x = ds_get_num(ds_current, v, static_cast<uint32_t>(o));
            // One comparison covers every kind of missing value, since they all sort at or above
            // MV_SYS.
            if (x >= MV_SYS) {
                ++c.missing;
                continue;
            }
            flagged[i] = 1;
            const bool integer = insp_is_int32(x);
            if (x < 0) {
                ++c.neg;
                c.negint += integer;
            } else if (x == 0) {
                ++c.zero;
            } else {
                ++c.pos;
                c.posint += integer;
            }
            if (integer && set && vl_label_of(set, scratch, 0, sizeof scratch, x)) ++c.labelled;
            if (x < c.min) c.min = x;
            if (x > c.max) c.max = x;
            if (c.unique < insp_MAX_UNIQUE) {
                // Distinct values are compared in float precision, so 16777216 and 16777217 count
                // as one value.
                const float f = static_cast<float>(x);
                bool seen = false;
                for (int k = 0; k < c.unique && !seen; ++k) seen = uniq[k] == f;
                if (!seen) uniq[c.unique++] = f;
            }
        }

        int heights[5] = {0, 0, 0, 0, 0};
        const int bins = c.unique < 5 ? c.unique : 5;
        if (bins == 1) {
            heights[0] = 6;
        } else if (bins >= 2) {
            double edge[5];
            // The range is cut into bins of equal width. For values from 0 to 10 in five bins the
            // inner edges are 2, 4, 6 and 8.
            for (int k = 1; k < bins; ++k) edge[k - 1] = c.min + k * (c.max - c.min) / bins;
            edge[bins - 1] = MV_SYS;
            int64_t count[5] = {0, 0, 0, 0, 0};
            for (int64_t o = first; o <= last; ++o) {
                if (!flagged[static_cast<size_t>(o - first)]) continue;
                const double x = ds_get_num(ds_current, v, static_cast<uint32_t>(o));
                // A value equal to an edge goes to the bin above it: with the first edge at 2, the
                // value 2 lands in the second bin. The bound on k keeps the maximum in the last
                // bin.
                int k = 0;
                while (k < bins - 1 && !(edge[k] > x)) ++k;
                ++count[k];
            }
            int64_t largest = 0;
            for (int k = 0; k < bins; ++k) largest = count[k] > largest ? count[k] : largest;
            for (int k = 0; k < bins; ++k) {
                // Scales the bars so that the fullest bin reaches 6. With counts 10 and 5 the
                // heights are 60.5/10 = 6 and 30.5/10 = 3, while 1 against 100 gives 0. The
                // divisor is at least 1, because two bins need two counted values.
                int h = static_cast<int>((6.0 * static_cast<double>(count[k]) + 0.5) / static_cast<double>(largest));
                heights[k] = h < 0 ? 0 : h > 6 ? 6 : h;
            }
        }

        res_r_clear();
        // When collecting stopped at the limit the true number is unknown, so missing is posted
        // instead of 100.
        const double n_unique = c.unique >= insp_MAX_UNIQUE ? MV_SYS : c.unique;
        const double n_undoc = has_set ? static_cast<double>(c.nonmissing() - c.labelled) : MV_SYS;
        const double values[8] = {static_cast<double>(c.nonmissing()), static_cast<double>(c.neg),
                                  static_cast<double>(c.zero), static_cast<double>(c.pos),
                                  static_cast<double>(c.negint), static_cast<double>(c.posint), n_unique, n_undoc};
        // Must keep the order of values, as the two arrays are paired by index. The legacy slots
        // take the same order starting from slot 1.
        static const char* const names[8] = {"N", "N_neg", "N_0", "N_pos", "N_negint", "N_posint", "N_unique",
                                             "N_undoc"};
        for (int k = 0; k < 8; ++k) {
            res_r_post_scalar(names[k], RES_ORDINARY, values[k]);
            res_legacy_slots[k + 1] = values[k];
        }
        if (int32_t rc = insp_report(v, c, heights, bins, has_set)) return rc;
    }
    return 0;
}
