// The _import_delimited command: its line read once, the file read by
// io_import_delimited.
#include "fileio/cmd/import_delimited.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/output.h"
#include "core/settings.h"
#include "data/dataset.h"
#include "fileio/text/import_delimited.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// The buffer starts out zeroed, so an option that writes nothing into it comes back as an empty
// string, which the caller takes as not given.
std::string option_text(syn_block* b, const char* name, int min)
{
    std::vector<char> buf(8192);
    syn_opt_string(b, name, min, buf.data(), static_cast<int>(buf.size()));
    return buf.data();
}

// The whole numbers of a text, in order.
std::vector<int64_t> numbers_of(const std::string& s)
{
    // strtoll skips leading blanks and sets end to p when no number follows, which ends the loop.
    // "2 5 9" gives 2, 5, 9, while "2,5" gives only 2, because the comma stops the scan. An empty
    // text gives an empty list.
    std::vector<int64_t> out;
    const char* p = s.c_str();
    for (char* end;; p = end) {
        const long long v = strtoll(p, &end, 10);
        if (end == p) break;
        out.push_back(v);
    }
    return out;
}

// "5 20" gives 5 and 20, "5" gives 5 and -1, and an empty text gives -1 twice; numbers after the
// second are ignored.
void range_of(const std::string& s, int64_t* first, int64_t* last)
{
    const std::vector<int64_t> v = numbers_of(s);
    *first = v.size() > 0 ? v[0] : -1;
    *last = v.size() > 1 ? v[1] : -1;
}

}  // namespace

// Takes all options off the line first, and only after the leftover check turns their texts into
// settings: o.split says how the text is cut into columns, o.store how the columns become
// variables.
int32_t cmd__import_delimited(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    io_import_opts o;
    io_delim_opts& s = o.split;
    const std::string delim = option_text(b, "delimiter", 9);
    const std::string bind = option_text(b, "bindquote", 9);
    const std::string strip = option_text(b, "stripquote", 10);
    const std::string kase = option_text(b, "case", 4);
    const bool asfloat = syn_opt_onoff(b, "asfloat", 7, 0) != 0;
    const bool asdouble = syn_opt_onoff(b, "asdouble", 8, 0) != 0;
    const std::string names = option_text(b, "namesrow", 8);
    const std::string rows = option_text(b, "rows", 4);
    const std::string cols = option_text(b, "cols", 4);
    const std::string strcols = option_text(b, "stringcols", 10);
    const std::string numcols = option_text(b, "numericcols", 11);
    const std::string enc = option_text(b, "encoding", 8);
    o.encoding_given = syn_opt_onoff(b, "encgiven", 8, 0) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    if (int32_t rc = io_import_delim_option(delim, &s)) return rc;
    // Any text other than the two tested, an empty one included, falls through to loose;
    // stripquote falls back to automatic in the same way.
    s.bind = bind == "strict" ? io_bind::strict : bind == "nobind" ? io_bind::none : io_bind::loose;
    s.strip = strip == "yes" ? io_strip::yes : strip == "no" ? io_strip::no : io_strip::automatic;
    const std::vector<int64_t> nr = numbers_of(names);
    s.names_row = nr.empty() ? -1 : static_cast<int32_t>(nr[0]);
    range_of(rows, &s.row0, &s.row1);
    int64_t c0, c1;
    range_of(cols, &c0, &c1);
    s.col0 = static_cast<int32_t>(c0);
    s.col1 = static_cast<int32_t>(c1);
    for (int64_t k : numbers_of(strcols)) s.string_cols.push_back(static_cast<int32_t>(k));
    for (int64_t k : numbers_of(numcols)) s.numeric_cols.push_back(static_cast<int32_t>(k));
    s.maxvar = static_cast<int32_t>(ds_maxvar);
    // An empty name skips the lookup and leaves o.encoding as io_import_opts set it.
    if (!enc.empty() && !io_import_encoding(enc, &o.encoding)) {
        out_level_scope lv(OUT_ERROR);
        out_text(("encoding(" + enc + ") invalid; one of UTF-8, UTF-16, UTF-16LE, UTF-16BE,\n").c_str());
        out_text("ISO-8859-1 (latin1), windows-1252 (cp1252) or MacRoman, in any letter case\n");
        return 198;
    }

    io_insheet_opts& st = o.store;
    st.maxvar = s.maxvar;
    // Any case() text keeps the case, and "upper" sets upper_names as well; without the option
    // both flags are false.
    st.keep_case = !kase.empty();
    st.upper_names = kase == "upper";
    // asdouble wins when both are given; asfloat matters only against a default type of double,
    // which it overrides.
    st.dbl = asdouble || (!asfloat && set_type == ST_DOUBLE);
    st.clear_value_labels = true;
    st.field_limit = set_version >= 1300 ? 2045 : 244;
    st.check_name = syn_newvar_name_check;
    st.name_ok = syn_newvar_name_ok;
    st.newvar = syn_newvar;
    io_insheet_result result;
    // The code is held back rather than returned at once, since var_mark must be updated after a
    // failed read too.
    const int32_t rc = io_import_delimited(b->using_fn, o, &result);
    // The variables read stay, also those of a read that stopped part way.
    if (result.replaced) ctx.var_mark = static_cast<int32_t>(ds_K);
    return rc;
}
