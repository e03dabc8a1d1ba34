// What an .xpt transport file holds, and one of its members loaded as the
// dataset with the value labels of formats.xpf beside it.
#include "fileio/xpt/xpt_use.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/varnames.h"
#include "data/vlabels.h"
#include "fileio/xpt/xpt.h"
#include "fileio/xpt/xpt_reader.h"

// A named namespace: the unity build compiles the files of a folder as one
// unit, where anonymous namespaces would share their names.
namespace xpt_use_local {

// This cap is applied alike when a type is listed, when a variable is made and when a cell is
// copied, so the three must keep using it together.
constexpr int STR_MAX = ST_STR_MAX;

// The value-label name of each numeric variable: a format name that is not
// one of the format table's and is a valid name.
void assign_vlnames(xpt_member* m)
{
    for (xpt_var& v : m->vars) {
        // The name is cleared before the tests, so a string variable, one without a format and one
        // whose format is known all end with an empty name, which later code reads as "no value
        // labels".
        v.vlname.clear();
        if (v.kind == XPT_STRING || v.format.empty()) continue;
        bool known = false;
        xpt_sas_format_class(v.format.c_str(), &known);
        if (!known && ds_name_ok(v.format.c_str())) v.vlname = v.format;
    }
}

// The caller owns the result and holds it in a unique_ptr. Running out of memory comes back as
// nullptr instead of an exception, and the callers turn that into 909.
std::vector<unsigned char>* new_row(int64_t n)
{
    auto* row = new (std::nothrow) std::vector<unsigned char>();
    if (!row) return nullptr;
    try {
        // A row length of 0 still gets one byte, so data() points at real storage.
        row->resize(static_cast<size_t>(std::max<int64_t>(n, 1)));
    } catch (...) {
        delete row;
        return nullptr;
    }
    return row;
}

// Counts the observations of the member whose OBS header was just read.
int32_t count_obs(xpt_reader* r, const xpt_member& m, int64_t* n)
{
    // The count is found by reading every row to the end of the member. The reader is then past
    // the data, which is where describe needs it to look for the next member.
    std::unique_ptr<std::vector<unsigned char>> row(new_row(m.row_length));
    if (!row) return err_rc(909);
    *n = 0;
    for (;;) {
        const int32_t rc = xpt_read(r, true, row->data(), m.row_length);
        // -1 is the normal end of the observations; any other value but 0 is a return code to pass
        // on.
        if (rc == -1) return 0;
        if (rc) return rc;
        ++*n;
        util_poll_tick();
        if (break_flag) return err_rc(1);
    }
}

// The format asks for 16 columns, commas and no decimals, so that the figures of the obs, vars and
// size lines end in the same column.
std::string commas(double x)
{
    char buf[64];
    fmt_to_str_n(buf, sizeof buf, "%16.0fc", x);
    return buf;
}

// Only the string case writes to buf, which must hold at least 16 bytes; the others return
// literals. With one buffer for all variables, the text lasts until the next string variable is
// named.
const char* type_name(const xpt_var& v, char* buf)
{
    switch (v.kind) {
        case XPT_STRING: snprintf(buf, 16, "str%d", std::min(v.length, STR_MAX)); return buf;
        case XPT_DATE: return "date";
        case XPT_TIME: return "time";
        case XPT_DATETIME: return "datetime";
        default: return "numeric";
    }
}

int32_t describe_member(xpt_reader* r, xpt_member* m)
{
    // The reader goes forward only through the steps here: variable records, then the observation
    // header, then the rows. All three are done before the first line is printed, so a member that
    // cannot be read to its end prints no listing.
    if (int32_t rc = xpt_read_namestrs(r, m, false)) return rc;
    assign_vlnames(m);
    if (int32_t rc = xpt_expect_obs(r, m)) return rc;
    int64_t n = 0;
    if (int32_t rc = count_obs(r, *m, &n)) return rc;
    int64_t width = 0;
    // Widths are those the data would have once loaded: a string takes its capped length and any
    // number 8 bytes, even when the file stores it in fewer. With a str10, two numbers and 100
    // observations, width is 26 and size is 100 * (26 + 4) = 3000.
    for (const xpt_var& v : m->vars) width += v.kind == XPT_STRING ? std::min(v.length, STR_MAX) : 8;
    // The factors become doubles before they are multiplied, so a huge product loses precision
    // instead of overflowing an integer.
    const double size = static_cast<double>(n) * static_cast<double>(width + 4);

    out_level_scope lv(OUT_RESULT);
    out_ovtx_reset();
    out_ovtx("{p}");
    // Text that comes from the file goes through out_text, and the layout directives through
    // out_ovtx. Keep the two apart when adding to the listing.
    out_text("data from ");
    out_text(r->path.c_str());
    out_text(", member(");
    out_text(m->name.c_str());
    out_text(")");
    out_ovtx("{p_end}\n");
    // Both heads are seven characters wide, so with the same gap the date and the note about it
    // start in the same column.
    const std::string gap(13, ' ');
    out_text(("  obs: " + commas(static_cast<double>(n)) + gap + m->datetime + "\n").c_str());
    std::string vars = " vars: " + commas(static_cast<double>(m->vars.size()));
    if (!m->datetime.empty()) vars += gap + "(date shown exactly as recorded in file)";
    out_text((vars + "\n").c_str());
    out_text((" size: " + commas(size) + "\n").c_str());
    out_ovtx("{hline 76}\n");
    out_text("variable    variable     value\n");
    out_text("  name        type       label      variable label\n");
    out_ovtx("{hline 76}\n");
    char buf[16];
    for (const xpt_var& v : m->vars) {
        out_text(v.name.c_str());
        out_ovtx("{col 13}");
        if (int32_t rc = out_text(type_name(v, buf))) return rc;
        if (!v.vlname.empty()) {
            out_ovtx("{col 25}");
            out_text(v.vlname.c_str());
        }
        if (!v.label.empty()) {
            out_ovtx("{col 37}");
            out_text(v.label.c_str());
        }
        if (int32_t rc = out_text("\n")) return rc;
        if (break_flag) return err_rc(1);
    }
    out_ovtx("{hline 76}\n");
    // The results are posted only once the whole listing is out; a Break in the middle returns
    // before any of them is set.
    res_r_post_scalar("N", RES_ORDINARY, static_cast<double>(n));
    res_r_post_scalar("k", RES_ORDINARY, static_cast<double>(m->vars.size()));
    res_r_post_scalar("size", RES_ORDINARY, size);
    return 0;
}

int32_t describe(const char* path, const char* member)
{
    res_r_clear();
    xpt_file x;
    if (int32_t rc = xpt_open(&x.r, path, true)) return rc;
    if (int32_t rc = xpt_check_library(&x.r)) return rc;
    xpt_member m;
    // The member name must not be null. An empty one walks the whole library, while a given one
    // describes that member alone and posts neither n_members nor members.
    if (*member) {
        if (int32_t rc = xpt_select_member(&x.r, member, &m)) return rc;
        return describe_member(&x.r, &m);
    }
    std::string names;
    int count = 0;
    for (;;) {
        // A negative result means that no further member follows, a positive one is a return code,
        // and 0 leaves m ready for describe_member.
        const int32_t rc = xpt_find_member(&x.r, &m);
        if (rc < 0) break;
        if (rc) return rc;
        // Each member starts with empty results, so after the loop N, k and size are those of the
        // last member.
        res_r_clear();
        if (int32_t rc2 = describe_member(&x.r, &m)) return rc2;
        ++count;
        // A name that would take the list past the macro length is left out, yet the member was
        // counted and listed. n_members can therefore be larger than the number of names in
        // members, and a shorter name met later may still be added.
        if (static_cast<int64_t>(names.size() + m.name.size()) + 1 + 14 < macrolen) {
            if (!names.empty()) names += ' ';
            names += m.name;
        }
    }
    if (count == 0) {
        out_set_level(OUT_ERROR);
        out_text(".xpt library contains no members\n");
        return 612;
    }
    // These two must be posted after the loop, as the clearing at the start of each pass would
    // drop them.
    res_r_post_scalar("n_members", RES_ORDINARY, count);
    res_r_post_macro("members", names.c_str(), RES_ORDINARY);
    return 0;
}

// ---- Loading a member ------------------------------------------------------------------

// Creates the variables of the member in order.
int32_t make_vars(const xpt_member& m, int32_t (*newvar)(const char* name, uint16_t type))
{
    for (const xpt_var& x : m.vars) {
        const int len = std::min(x.length, STR_MAX);
        // For a string the type code is the length itself; numbers are stored as doubles, whatever
        // their length in the file.
        const uint16_t type = x.kind == XPT_STRING ? static_cast<uint16_t>(len) : static_cast<uint16_t>(ST_DOUBLE);
        if (int32_t rc = newvar(x.name.c_str(), type)) return rc;
        // newvar adds at the end, so the variable just made has number ds_K. Numbers start at 1
        // while the label and format arrays start at 0, hence v - 1 below: variable 3 has its slot
        // at 2 * DS_NAME_SIZE.
        const uint32_t v = ds_K;
        if (x.kind == XPT_STRING && x.length > STR_MAX) {
            out_level_scope lv(OUT_TEXT);
            out_textf("note: %s was str%d, now truncated to str%d\n", x.name.c_str(), x.length, STR_MAX);
        }
        if (!x.label.empty()) ds_set_varlabel(v, x.label.c_str(), nullptr);
        // assign_vlnames keeps only valid names.
        if (!x.vlname.empty()) {
            snprintf(ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE, DS_NAME_SIZE, "%s", x.vlname.c_str());
        }
        // The doubled percent sign is for snprintf, so the format stored is "%d". Only dates get
        // one here; times and datetimes keep the format newvar gave them.
        if (x.kind == XPT_DATE) snprintf(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE, DS_FMT_SIZE, "%%d");
    }
    return 0;
}

// Observations are added this many at a time and the spare ones cut at the
// end.
constexpr uint32_t OBS_CHUNK = 4096;

// Here n counts the observations filled and ds_N those allotted, with n never above ds_N. Starting
// from an empty dataset, 5000 rows cause two additions of 4096, and the 3192 spare observations
// are cut at the end.
int32_t read_rows(xpt_reader* r, const xpt_member& m, uint32_t first_var)
{
    std::unique_ptr<std::vector<unsigned char>> row(new_row(m.row_length));
    if (!row) return err_rc(909);
    dsadf* ds = ds_current;
    uint32_t n = 0;
    std::string text;
    text.reserve(STR_MAX + 1);
    int32_t rc = 0;
    for (;;) {
        rc = xpt_read(r, true, row->data(), m.row_length);
        if (rc == -1) {
            rc = 0;
            break;
        }
        if (rc) break;
        if (n == ds_N) {
            // Never past the observation limit, so that the store's own
            // message comes only when the data do not fit.
            const int64_t room = dm_obs_limit() - static_cast<int64_t>(ds_N);
            // With room for 1000 more, 1000 are added instead of 4096. With no room the request is
            // still for 1, so that the store refuses it and reports the limit.
            if ((rc = ds_add_obs(ds, std::clamp<int64_t>(room, 1, OBS_CHUNK), 0))) break;
        }
        // Observations are numbered from 1, so n is raised before the cells are stored.
        ++n;
        const unsigned char* p = row->data();
        for (size_t i = 0; i < m.vars.size(); ++i) {
            const xpt_var& x = m.vars[i];
            // This relies on make_vars having created the variables one after another, in the
            // order of m.vars.
            const uint32_t v = first_var + static_cast<uint32_t>(i);
            const unsigned char* cell = p + x.offset;
            if (x.kind == XPT_STRING) {
                // Cells have a fixed width and are padded with blanks. Trailing blanks go, so a
                // cell of blanks only becomes the empty string; leading blanks stay.
                int len = std::min(x.length, STR_MAX);
                while (len > 0 && cell[len - 1] == ' ') --len;
                text.assign(reinterpret_cast<const char*>(cell), static_cast<size_t>(len));
                ds_set_str(ds, v, n, text.c_str());
            } else {
                // A number may be stored in fewer than 8 bytes, which are then the leading ones.
                // The zeros fill the low end: with length 3, bytes 0 to 2 come from the cell and 3
                // to 7 stay 0.
                unsigned char b[8] = {};
                memcpy(b, cell, static_cast<size_t>(x.length));
                // Missing values are looked for first, since their bytes would otherwise be
                // converted as a number. A result of 0 means "not missing", and a stored zero then
                // goes through the normal conversion.
                const double mv = xpt_missing_of(b);
                ds_set_num(ds, v, n, mv != 0 ? mv : xpt_ibm_to_double(b));
            }
        }
        util_poll_tick();
        if (break_flag) {
            // A Break leaves the loop instead of returning, so that the spare observations are
            // still cut.
            rc = err_rc(1);
            break;
        }
    }
    // This runs after errors too: the dataset never keeps allotted observations that no row has
    // filled.
    if (ds_N > n) ds_trunc_obs(ds, n);
    return rc;
}

// "PATH is not a valid value label file", 610.
int32_t bad_label_file(const std::string& path)
{
    out_set_level(OUT_ERROR);
    out_sync_class();
    out_ovtx("{p}");
    out_text(path.c_str());
    out_text(" is not a valid value label file");
    out_ovtx("{p_end}\n");
    return 610;
}

// The pieces are printed one after another with nothing between them, so every blank of the
// sentence has to be inside a piece.
int32_t label_file_fault(const std::vector<std::string>& pieces)
{
    out_set_level(OUT_ERROR);
    out_sync_class();
    out_ovtx("{p}");
    for (const std::string& s : pieces) out_text(s.c_str());
    out_ovtx("{p_end}\n");
    return 610;
}

// Widens the display format of the variables labelled with set to width.
void widen_for(const std::string& set, int width)
{
    // An empty set name would equal the empty label name of each variable without value labels,
    // and their formats would be widened.
    if (set.empty() || width <= 0) return;
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (set == ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE)
            fmt_widen(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE, width);
}

std::string cell_text(const unsigned char* row, const xpt_var* v)
{
    // A column the file does not have reads as the empty string.
    if (!v) return "";
    int len = v->length;
    while (len > 0 && row[v->offset + len - 1] == ' ') --len;
    return std::string(reinterpret_cast<const char*>(row + v->offset), static_cast<size_t>(len));
}

std::string lower(std::string s)
{
    // The cast matters: tolower is undefined for the negative values that bytes above 127 can have
    // as plain char.
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

// Each row holds one value (start) and its text (label) for the set fmtname. The rows of a set
// must stand together, as a change of name closes one set and creates the next. A fault found part
// way returns with the earlier sets already made.
int32_t read_label_rows(xpt_reader* r, const xpt_member& m, const std::string& path)
{
    const xpt_var *fmtname = nullptr, *start = nullptr, *label = nullptr, *end = nullptr, *type = nullptr;
    for (const xpt_var& v : m.vars) {
        if (v.name == "fmtname") fmtname = &v;
        if (v.name == "start") start = &v;
        if (v.name == "label") label = &v;
        if (v.name == "end") end = &v;
        if (v.name == "type") type = &v;
    }
    // The columns must be strings within these lengths. fmtname, start and label are required,
    // while end and type may be absent and are checked only when present.
    auto ok = [](const xpt_var* v, int max) { return v && v->kind == XPT_STRING && v->length <= max; };
    if (!ok(fmtname, 8) || !ok(label, 40) || !ok(start, 199) || (end && !ok(end, 199)) || (type && !ok(type, 199)))
        return bad_label_file(path);
    // The cast is allowed because the caller's member is not a const object.
    if (int32_t rc = xpt_expect_obs(r, const_cast<xpt_member*>(&m))) return rc;
    std::unique_ptr<std::vector<unsigned char>> buf(new_row(m.row_length));
    if (!buf) return err_rc(909);
    std::string current;
    bool have_set = false;
    int longest = 0;
    for (;;) {
        const int32_t rc = xpt_read(r, true, buf->data(), m.row_length);
        if (rc == -1) break;
        if (rc) return rc;
        const unsigned char* row = buf->data();
        // In lower case, rows whose names differ only in the case of letters fall into the same
        // set.
        const std::string name = lower(cell_text(row, fmtname));
        const std::string first = cell_text(row, start);
        const std::string text = cell_text(row, label);
        // The two are compared as text and not as numbers, so a start of "1" with an end of "1.0"
        // is refused as a range.
        if (end && cell_text(row, end) != first)
            return label_file_fault({"start and end variables are not ", "identical in ", path, " for ", name,
                                     " format; ", "value label ranges not allowed"});
        if (type && lower(cell_text(row, type)) != "n")
            return label_file_fault({"\"type\" variable not equal to \"N\" in ", path, " for ", name,
                                     " format; value labels only ", "allowed for numeric variables"});
        if (!have_set || name != current) {
            if (have_set) widen_for(current, longest);
            // A set that exists already is refused. With rows for a, a, b and a again, the fourth
            // finds the set made by the first and the result is 610.
            if (vl_find(name.c_str()) || name.empty() || name.size() > 8 || !ds_name_ok(name.c_str()))
                return bad_label_file(path);
            if (!vl_create(name.c_str(), 0, 0)) return vl_last_rc() ? vl_last_rc() : 909;
            current = name;
            have_set = true;
            longest = 0;
        }
        // The length is counted in bytes: labels "Yes" and "Maybe" leave 5, the width the set's
        // variables are given in the end.
        longest = std::max(longest, static_cast<int>(text.size()));
        double x = 0;
        if (first.empty() || syn_str_to_num(first.c_str(), &x, 1) != 0 || vl_check_value(1, x) != 0)
            return bad_label_file(path);
        vl_set* set = vl_find(current.c_str());
        // A place of 0 or more means that the value is there already, and the first label then
        // stays. Otherwise the result encodes where to insert: -3 stands for place 2, as -(-3) - 1
        // = 2.
        const int32_t at = vl_lookup(set, nullptr, 0, 0, x);
        if (at < 0 && !vl_insert(set, -at - 1, text.c_str(), x)) return vl_last_rc() ? vl_last_rc() : 909;
        util_poll_tick();
        if (break_flag) return err_rc(1);
    }
    // No change of name follows the last set, so its variables are widened here.
    if (have_set) widen_for(current, longest);
    return 0;
}

// The value labels of formats.xpf beside the .xpt file at path.
int32_t read_value_labels(const char* path)
{
    // Two spellings of the file name are tried, both without a message. When neither opens there
    // is only a warning and 0 is returned, as the data themselves are loaded and usable.
    std::string lpath = xpt_formats_path(path);
    xpt_file x;
    if (xpt_open(&x.r, lpath.c_str(), false) != 0) {
        std::string alt = lpath;
        // "formats.xpf" has 11 characters, so only the name changes and the folder stays:
        // "data/formats.xpf" becomes "data/FORMATS.xpf".
        if (alt.size() >= 11) alt.replace(alt.size() - 11, 11, "FORMATS.xpf");
        if (xpt_open(&x.r, alt.c_str(), false) != 0) {
            out_level_scope lv(OUT_TEXT);
            out_ovtx_reset();
            out_ovtx("{p 0 10}");
            out_textf("Warning:  file %s contains variables with value ", path);
            out_text("labels, but value label file ");
            out_textf("%s or %s could not be opened", lpath.c_str(), alt.c_str());
            out_ovtx("{p_end}\n");
            return 0;
        }
        // From here on messages name the file that was really opened.
        lpath = alt;
    }
    if (int32_t rc = xpt_check_library(&x.r)) return rc;
    xpt_member m;
    if (int32_t rc = xpt_select_member(&x.r, "", &m)) return rc;
    if (int32_t rc = xpt_read_namestrs(&x.r, &m, false)) return rc;
    return read_label_rows(&x.r, m, lpath);
}

int32_t load(const char* path, const char* member, bool vallabels,
             int32_t (*newvar)(const char* name, uint16_t type))
{
    bool any_labels = false;
    {
        xpt_file x;
        // The sign tells the caller whether the old data survive: a negative code comes from
        // before dm_clear_data, and every later failure is returned as it is. Opening must
        // therefore stay ahead of clearing.
        if (int32_t rc = xpt_open(&x.r, path, true)) return -rc;  // nothing cleared yet
        dm_clear_data(true);
        if (int32_t rc = xpt_check_library(&x.r)) return rc;
        xpt_member m;
        if (int32_t rc = xpt_select_member(&x.r, member, &m)) return rc;
        if (int32_t rc = xpt_read_namestrs(&x.r, &m, vallabels)) return rc;
        assign_vlnames(&m);
        // It is taken before make_vars raises ds_K, and read_rows uses it to find the variables.
        const uint32_t first_var = ds_K + 1;
        if (int32_t rc = make_vars(m, newvar)) return rc;
        if (break_flag) return err_rc(1);
        if (int32_t rc = xpt_expect_obs(&x.r, &m)) return rc;
        if (int32_t rc = read_rows(&x.r, m, first_var)) return rc;
        // The answer is kept outside the block, because m and the data file's reader end with it,
        // before the label file is opened.
        for (const xpt_var& v : m.vars) any_labels = any_labels || !v.vlname.empty();
    }
    // A file without labelled variables never leads to a search for formats.xpf, and so gives no
    // warning that it is absent.
    if (vallabels && any_labels)
        if (int32_t rc = read_value_labels(path)) return rc;
    return 0;
}

}  // namespace xpt_use_local

int32_t xpt_describe(const char* path, const char* member) { return xpt_use_local::describe(path, member); }

int32_t xpt_load(const char* path, const char* member, bool vallabels,
                 int32_t (*newvar)(const char* name, uint16_t type))
{
    return xpt_use_local::load(path, member, vallabels, newvar);
}
