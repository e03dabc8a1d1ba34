// The dataset in memory, or a selection of it, written as an .xpt transport
// file of one member, its value labels beside it as formats.xpf and/or as
// a program that rebuilds them as formats.
//
// Names are shortened to 8 characters and made unique (listed, and used
// only with rename); what the format cannot hold (long strings, huge
// numbers, trailing blanks) is refused before anything is written. Every
// file is written under a temporary name and takes its name only when all
// of them are complete, so a failure or Break leaves the old files as they
// were.
#include "fileio/xpt/xpt_save.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/strutil.h"
#include "core/files.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "fileio/xpt/xpt.h"
#include "fileio/xpt/xpt_writer.h"

// A named namespace: the unity build compiles the files of a folder as one
// unit, where anonymous namespaces would share their names.
namespace xpt_save_local {

constexpr int XPT_MAX_STR = 200;

struct out_var {
    uint32_t v = 0;
    uint16_t type = 0;
    std::string name;  // the new name, lower case until written
    bool changed = false;
    int length = 8;
    int64_t offset = 0;
    bool string = false;
    bool date = false;
    int set = -1;  // index into the value-label sets
};

struct label_set {
    std::string name;     // in the dataset
    std::string newname;  // lower case until written
    bool marked = false;
};

std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

const char* var_name(uint32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// ---- Checks -------------------------------------------------------------------------------

// A paragraph naming the variables, then its text.
int32_t name_paragraph(const std::vector<std::string>& names, const std::string& text, int32_t rc)
{
    out_set_level(OUT_ERROR);
    out_sync_class();
    out_ovtx("{p 0 4 2}");
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    out_text(list.c_str());
    out_text(text.c_str());
    out_text("\n");
    out_ovtx("{p_end}\n");
    return rc;
}

// The length of a string value, the first 2045 bytes of a strL.
int str_len(dsadf* ds, const out_var& x, uint32_t o, char* buf)
{
    if (x.type == ST_STRL) {
        int64_t len = 0;
        const char* t = ds_strl_text(ds, x.v, o, &len);
        const int n = static_cast<int>(std::min<int64_t>(len, ST_STR_MAX));
        memcpy(buf, t, static_cast<size_t>(n));
        buf[n] = 0;
        return n;
    }
    ds_get_str(ds, x.v, o, buf);
    return static_cast<int>(strlen(buf));
}

int32_t check_values(dsadf* ds, std::vector<out_var>& vars, const std::vector<uint32_t>& obs)
{
    char buf[ST_STR_MAX + 1];
    // Strings too long for the format.
    std::vector<std::string> bad;
    for (out_var& x : vars) {
        if (!x.string) continue;
        if (x.type == ST_STRL) {
            int64_t longest = 0;
            for (uint32_t o : obs) {
                int64_t len = 0;
                ds_strl_text(ds, x.v, o, &len);
                longest = std::max(longest, len);
            }
            // A strL empty throughout is written one byte long: the format
            // has no strings of length 0.
            x.length = static_cast<int>(std::clamp<int64_t>(longest, 1, ST_STR_MAX + 1));
        }
        if (x.length > XPT_MAX_STR) bad.push_back(var_name(x.v));
    }
    if (!bad.empty())
        return name_paragraph(bad, std::string(":  string variable") + (bad.size() > 1 ? "s" : "") +
                                       " too long for .xpt format",
                              459);
    // Numbers too large.
    for (const out_var& x : vars) {
        if (x.type != ST_DOUBLE) continue;
        for (uint32_t o : obs) {
            const double d = ds_get_num(ds, x.v, o);
            util_poll_tick();
            if (break_flag) return err_rc(1);
            if (!mv_is_missing(d) && std::fabs(d) >= XPT_NUM_MAX) {
                bad.push_back(var_name(x.v));
                break;
            }
        }
    }
    if (!bad.empty()) {
        char limit[32];
        snprintf(limit, sizeof limit, "%10.0e", XPT_NUM_MAX);
        return name_paragraph(bad, std::string(":  variable contains |value") + (bad.size() > 1 ? "s" : "") +
                                       "| >=" + limit + "; too large for .xpt format",
                              459);
    }
    // Trailing blanks, which the reader would drop.
    for (const out_var& x : vars) {
        if (!x.string) continue;
        for (uint32_t o : obs) {
            const int n = str_len(ds, x, o, buf);
            if (n > 0 && buf[n - 1] == ' ') {
                bad.push_back(var_name(x.v));
                break;
            }
        }
        if (break_flag) return err_rc(1);
    }
    if (!bad.empty())
        return name_paragraph(bad, std::string(":  string variable") + (bad.size() > 1 ? "s" : "") + " contain" +
                                       (bad.size() == 1 ? "s" : "") + " trailing blanks",
                              459);
    return 0;
}

// ---- Names --------------------------------------------------------------------------------

// name with suffix taking its last places when both exceed 8 characters.
std::string with_suffix(const std::string& name, const std::string& suffix)
{
    const size_t keep = std::min(name.size(), 8 - std::min<size_t>(suffix.size(), 8));
    return name.substr(0, keep) + suffix;
}

void show_rename(const std::string& from, const std::string& to)
{
    out_textf("%32s -> %s\n", from.c_str(), upper(to).c_str());
}

// The listing of changed names; 110 without rename.
int32_t list_renames(const char* what, const std::vector<std::pair<std::string, std::string>>& changes, bool rename)
{
    if (changes.empty()) return 0;
    out_level_scope lv(OUT_TEXT);
    out_ovtx_reset();
    if (rename) {
        out_textf("the following %s were renamed in the output file:\n\n", what);
    } else {
        out_ovtx("{p}");
        out_textf("the following %s have names that ", what);
        out_text("must be changed to fit into .xpt format: ");
        out_text("(suggested renamings shown):");
        out_ovtx("{p_end}\n");
        out_text("\n");
    }
    for (const auto& c : changes) show_rename(c.first, c.second);
    out_text("\n");
    if (rename) return 0;
    out_set_level(OUT_ERROR);
    out_text("specify option rename to save .xpt file with suggested names\n");
    return 110;
}

int32_t fix_var_names(std::vector<out_var>& vars, bool rename)
{
    static const char* const RESERVED[][2] = {{"_all_", "uallu"}, {"_cmd_", "ucmdu"}, {"_error_", "uerroru"},
                                              {"_iroc_", "uirocu"}, {"_msg_", "umsgu"}, {"_n_", "unu"}};
    std::vector<std::pair<std::string, std::string>> changes;
    std::vector<std::string> used;
    for (out_var& x : vars) {
        std::string name = lower(var_name(x.v)).substr(0, 8);
        if (name[0] == '_')
            for (const auto& r : RESERVED)
                if (name == r[0]) name = r[1];
        std::string candidate = name;
        for (int k = 2; std::find(used.begin(), used.end(), candidate) != used.end(); ++k)
            candidate = with_suffix(name, std::to_string(k));
        x.name = candidate;
        used.push_back(candidate);
        x.changed = candidate != var_name(x.v);
        if (x.changed) changes.emplace_back(var_name(x.v), candidate);
    }
    return list_renames("variable(s)", changes, rename);
}

// A counter spelled with the letters a to j for the digits 0 to 9.
std::string letters(int n)
{
    std::string s = std::to_string(n);
    for (char& c : s) c = static_cast<char>('a' + (c - '0'));
    return s;
}

std::string unique_label_name(const std::string& base, const std::vector<label_set>& sets, size_t upto, bool* clashed)
{
    auto taken = [&](const std::string& s) {
        for (size_t i = 0; i < upto; ++i)
            if (sets[i].newname == s) return true;
        return false;
    };
    std::string name = base;
    for (int k = 0; taken(name); ++k) {
        *clashed = true;
        name = with_suffix(base, letters(k));
    }
    return name;
}

int32_t fix_label_names(std::vector<label_set>& sets, bool rename)
{
    std::vector<std::pair<std::string, std::string>> changes;
    for (size_t i = 0; i < sets.size(); ++i) {
        label_set& s = sets[i];
        s.marked = s.name.size() > 8;
        std::string name = lower(s.name).substr(0, 8);
        // A format name cannot end in a digit.
        while (name.size() > 1 && isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
        bool clashed = false;
        name = unique_label_name(name, sets, i, &clashed);
        s.marked = s.marked || clashed;
        bool known = false;
        xpt_sas_format_class(name.c_str(), &known);
        if (known) {
            name = unique_label_name("user", sets, i, &clashed);
            s.marked = true;
        }
        s.newname = name;
        if (s.marked) changes.emplace_back(s.name, name);
    }
    return list_renames("value label(s)", changes, rename);
}

// ---- Writing ------------------------------------------------------------------------------

bool is_date_format(const char* f)
{
    if (*f != '%') return false;
    ++f;
    if (*f == '-') ++f;
    return f[0] == 'd' || (f[0] == 't' && f[1] == 'd');
}

// The member name: the file's name up to its first ".", at most 8
// characters.
std::string dataset_name(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == ':' || *p == '\\') base = p + 1;
    std::string name(base, strcspn(base, "."));
    if (name.size() > 8) {
        name.resize(8);
        out_level_scope lv(OUT_TEXT);
        out_ovtx_reset();
        out_ovtx("{p 0 10}");
        out_text("warning: ");
        out_text("internally recorded dataset name ");
        out_text("was shortened to ");
        out_text(name.c_str());
        out_text(" in ");
        out_text(path);
        out_text("\n");
        out_ovtx("{p_end}\n");
    }
    return upper(name);
}

// *zeroed counts, variable by variable, the values too close to 0 for the
// format that were written as 0.
int32_t write_xpt(xpt_writer* w, dsadf* ds, const std::vector<out_var>& vars, const std::vector<label_set>& sets,
                  const std::vector<uint32_t>& obs, const char* path, std::vector<int64_t>* zeroed)
{
    zeroed->assign(vars.size(), 0);
    xpt_w_member(w, dataset_name(path).c_str());
    xpt_w_namestr_header(w, static_cast<int>(vars.size()));
    int64_t row = 0;
    for (size_t i = 0; i < vars.size(); ++i) {
        const out_var& x = vars[i];
        xpt_namestr ns;
        ns.string = x.string;
        ns.length = x.length;
        ns.number = static_cast<int>(i) + 1;
        ns.name = upper(x.name);
        char label[DS_VARLABEL_BYTES + 1];
        ds_get_varlabel(x.v, label);
        ns.label = std::string(label).substr(0, 40);
        if (!x.string) {
            if (x.date) {
                ns.format = "MMDDYY";
                ns.format_width = 10;
            } else if (x.set >= 0) {
                ns.format = upper(sets[static_cast<size_t>(x.set)].newname);
            } else {
                ns.format = "BEST";
                ns.format_width = 12;
            }
        }
        ns.offset = x.offset;
        xpt_w_namestr(w, ns);
        row += x.length;
    }
    xpt_w_obs_header(w);

    std::vector<unsigned char> buf(static_cast<size_t>(row));
    char text[ST_STR_MAX + 1];
    for (uint32_t o : obs) {
        for (size_t i = 0; i < vars.size(); ++i) {
            const out_var& x = vars[i];
            unsigned char* cell = buf.data() + x.offset;
            if (x.string) {
                const int n = std::min(str_len(ds, x, o, text), x.length);
                memset(cell, ' ', static_cast<size_t>(x.length));
                memcpy(cell, text, static_cast<size_t>(n));
            } else if (!xpt_w_number(cell, ds_get_num(ds, x.v, o))) {
                ++(*zeroed)[i];
            }
        }
        xpt_w_bytes(w, buf.data(), row);
        util_poll_tick();
        if (break_flag) return err_rc(1);
    }
    return xpt_w_finish(w) ? file_error(693, path) : 0;
}

// The entries of the sets that exist and hold a label: (set, value code,
// text) in order.
struct entry {
    const label_set* set;
    double value;
    std::string text;
};

std::vector<entry> label_entries(const std::vector<label_set>& sets)
{
    std::vector<entry> out;
    for (const label_set& s : sets) {
        const vl_set* vs = vl_find(s.name.c_str());
        if (!vs) continue;
        const int32_t n = vl_count_of(vs);
        bool any = false;
        for (int32_t i = 0; i < n && !any; ++i) {
            const char* t = nullptr;
            int32_t code = 0;
            vl_entry_ptr(vs, i, &t, &code);
            any = t && *t;
        }
        if (!any) continue;
        for (int32_t i = 0; i < n; ++i) {
            const char* t = nullptr;
            int32_t code = 0;
            vl_entry_ptr(vs, i, &t, &code);
            out.push_back({&s, vl_value_of_code(code), std::string(t ? t : "").substr(0, 40)});
        }
    }
    return out;
}

// A label's value as START holds it: the integer, or .a to .z.
std::string value_text(double x, int width)
{
    char buf[32];
    if (mv_is_missing(x)) {
        const int k = mv_letter(x);
        snprintf(buf, sizeof buf, width < 0 ? "%-*s" : "%*s", std::abs(width),
                 (std::string(".") + static_cast<char>('a' + k - 1)).c_str());
    } else {
        snprintf(buf, sizeof buf, "%*d", width, static_cast<int>(x));
    }
    return buf;
}

int32_t write_formats(xpt_writer* w, const std::vector<entry>& entries, const char* path)
{
    xpt_w_member(w, "FORMATS");
    xpt_w_namestr_header(w, 3);
    const struct {
        const char* name;
        int length, offset;
    } cols[] = {{"FMTNAME", 8, 0}, {"START", 12, 8}, {"LABEL", 40, 20}};
    for (int i = 0; i < 3; ++i) {
        xpt_namestr ns;
        ns.string = true;
        ns.length = cols[i].length;
        ns.number = i + 1;
        ns.name = cols[i].name;
        ns.offset = cols[i].offset;
        xpt_w_namestr(w, ns);
    }
    xpt_w_obs_header(w);
    unsigned char row[60];
    for (const entry& e : entries) {
        memset(row, ' ', sizeof row);
        const std::string name = upper(e.set->newname);
        memcpy(row, name.data(), std::min<size_t>(8, name.size()));
        const std::string start = value_text(e.value, -12);
        memcpy(row + 8, start.data(), std::min<size_t>(12, start.size()));
        memcpy(row + 20, e.text.data(), std::min<size_t>(40, e.text.size()));
        xpt_w_bytes(w, row, sizeof row);
    }
    return xpt_w_finish(w) ? file_error(693, path) : 0;
}

std::string sas_quote(const std::string& s)
{
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';  // a quote inside is doubled
    }
    return out;
}

int32_t write_program(xpt_writer* w, const std::vector<entry>& entries, const char* xpt_path, const char* path)
{
    std::string text = "\nlibname datapath '";
    char cwd[PATH_MAX_ORVEL];
    text += getcwd(cwd, sizeof cwd) ? cwd : ".";
    text += "/' ;\n";
    text += std::string("libname xptfile xport '") + xpt_path + "' ;\n\n";
    text += "proc copy in = xptfile out = datapath ;\n\n";
    text += "proc format library = work ;\n";
    const label_set* current = nullptr;
    for (const entry& e : entries) {
        if (e.set != current) {
            if (current) text += " ;\n\n";
            text += "    value " + upper(e.set->newname);
            current = e.set;
        }
        text += "\n" + value_text(e.value, 12) + " = '" + sas_quote(e.text) + "'";
    }
    if (current) text += " ;\n\n";
    text += "quit ;\n";
    xpt_w_bytes(w, text.data(), static_cast<int64_t>(text.size()));
    if (w->f && (w->f->rc || io_bf_flush(w->f) < 0)) return file_error(699, path);
    return 0;
}

// The variables of the file in order, with their kinds and lengths.
std::vector<out_var> describe_vars(dsadf* ds, const std::vector<uint32_t>& list)
{
    std::vector<out_var> vars(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        out_var& x = vars[i];
        x.v = list[i];
        x.type = ds_var_type(ds, x.v);
        x.string = !ds_is_numeric(x.type);
        x.length = x.string && x.type != ST_STRL ? x.type : 8;
        x.date = !x.string && is_date_format(ds_fmt + static_cast<size_t>(x.v - 1) * DS_FMT_SIZE);
    }
    return vars;
}

// The value-label sets of the numeric variables, each once; a set that
// does not exist is refused when the labels are to be written.
int32_t collect_label_sets(std::vector<out_var>& vars, int where, std::vector<label_set>* out)
{
    std::vector<label_set>& sets = *out;
    for (out_var& x : vars) {
        const char* lbl = ds_lbl + static_cast<size_t>(x.v - 1) * DS_NAME_SIZE;
        if (x.string || x.date || !*lbl) continue;
        size_t i = 0;
        while (i < sets.size() && sets[i].name != lbl) ++i;
        if (i == sets.size()) {
            if (where && !vl_find(lbl)) {
                out_set_level(OUT_ERROR);
                out_text("value label ");
                return err_not_found(lbl);
            }
            sets.push_back({lbl, "", false});
        }
        x.set = static_cast<int>(i);
    }

    return 0;
}

// The file names beside path: the program (.sas in place of .xpt) and the
// value-label file.
struct side_paths {
    std::string sas;
    std::string fmt;
};

side_paths side_paths_of(const char* path)
{
    side_paths p;
    p.sas = path;
    const size_t len = p.sas.size();
    if (len >= 4 && p.sas.compare(len - 4, 4, ".xpt") == 0) p.sas.replace(len - 3, 3, "sas");
    else p.sas += p.sas.back() == '.' ? "sas" : ".sas";
    p.fmt = xpt_formats_path(path);
    return p;
}

// One note per variable some of whose values the format could not hold
// but as 0.
void note_zeroed(const std::vector<out_var>& vars, const std::vector<int64_t>& zeroed)
{
    for (size_t i = 0; i < vars.size() && i < zeroed.size(); ++i) {
        const int64_t n = zeroed[i];
        if (n == 0) continue;
        char count[32];
        fmt_ulong_commas(count, static_cast<unsigned long>(n));
        const char* name = ds_nam + static_cast<size_t>(vars[i].v - 1) * DS_NAME_SIZE;
        const std::string text = std::string("note: ") + count + (n == 1 ? " value of " : " values of ") + name +
                                 (n == 1 ? " was" : " were") +
                                 " closer to 0 than 2^-104 and written as 0\n";
        out_level_scope lv(OUT_TEXT);
        out_text(text.c_str());
    }
}

// Writes the .xpt file and the side files asked for, each complete under
// its temporary name before any takes its own; with replace, side files of
// an earlier save that this one did not write go too (they would describe
// other data). *with_xpf and *with_sas say which side files were written.
int32_t write_files(dsadf* ds, const std::vector<out_var>& vars, const std::vector<label_set>& sets,
                    const std::vector<uint32_t>& obs, const char* path, const side_paths& side, int where,
                    bool replace, bool* with_xpf_out, bool* with_sas_out, std::vector<int64_t>* zeroed)
{
    const std::string& fmt_path = side.fmt;
    const std::string& sas_path = side.sas;
    xpt_writer xw, fw, sw;
    if (int32_t rc = xpt_w_open(&xw, path, replace)) return rc;
    if (int32_t rc = write_xpt(&xw, ds, vars, sets, obs, path, zeroed)) return rc;
    const std::vector<entry> entries = label_entries(sets);
    const bool with_xpf = !sets.empty() && (where & XPT_VL_XPF);
    const bool with_sas = !sets.empty() && (where & XPT_VL_SAS);
    *with_xpf_out = with_xpf;
    *with_sas_out = with_sas;
    if (with_xpf) {
        if (int32_t rc = xpt_w_open(&fw, fmt_path.c_str(), replace)) return rc;
        if (int32_t rc = write_formats(&fw, entries, fmt_path.c_str())) return rc;
    }
    if (with_sas) {
        if (int32_t rc = xpt_w_open(&sw, sas_path.c_str(), replace)) return rc;
        if (int32_t rc = write_program(&sw, entries, path, sas_path.c_str())) return rc;
    }
    if (int32_t rc = xpt_w_commit(&xw)) return rc;
    if (with_xpf)
        if (int32_t rc = xpt_w_commit(&fw)) {
            file_erase(path, 0);
            return rc;
        }
    if (with_sas)
        if (int32_t rc = xpt_w_commit(&sw)) {
            file_erase(path, 0);
            if (with_xpf) file_erase(fmt_path.c_str(), 0);
            return rc;
        }
    if (replace) {
        if (!with_xpf && file_exists(fmt_path.c_str())) file_erase(fmt_path.c_str(), 0);
        if (!with_sas && file_exists(sas_path.c_str())) file_erase(sas_path.c_str(), 0);
    }
    return 0;
}

// Only strings, short rows and a blank last observation: the reader will
// take that observation for padding.
void warn_blank_last(dsadf* ds, const std::vector<out_var>& vars, uint32_t last)
{
    bool all_str = true;
    int width = 0;
    for (const out_var& x : vars) {
        all_str = all_str && x.string && x.type != ST_STRL;
        width += x.length;
    }
    if (all_str && width <= 80) {
        bool blank = true;
        char text[ST_STR_MAX + 1];
        for (const out_var& x : vars) {
            const int n = str_len(ds, x, last, text);
            for (int i = 0; i < n && blank; ++i) blank = text[i] == ' ';
        }
        if (blank) {
            out_level_scope lv(OUT_TEXT);
            out_ovtx_reset();
            out_ovtx("{p 0 10}");
            for (const char* line : {"warning: ", "because of limitations of the .xpt format, this dataset may read ",
                                     "back into Orvel and other systems with fewer observations ",
                                     "because all variables are string and the last observation contains ",
                                     "all blanks.  One solution would be to add another variable to the ",
                                     "dataset by typing \""})
                out_text(line);
            out_ovtx("{cmd:gen x=0}");
            out_text("\" and then resaving the dataset.");
            out_ovtx("{p_end}\n");
        }
    }

}

// The standard message of 2000, which err_rc prints but answers 0 for.
int32_t no_observations()
{
    out_set_level(OUT_ERROR);
    err_rc(2000);
    return 2000;
}

int32_t save(const char* path, const xpt_save_opts& opts)
{
    if (opts.obs.empty()) return no_observations();
    dsadf* ds = ds_current;
    std::vector<out_var> vars = describe_vars(ds, opts.vars);
    if (int32_t rc = check_values(ds, vars, opts.obs)) return rc;
    if (int32_t rc = fix_var_names(vars, opts.rename)) return rc;
    std::vector<label_set> sets;
    if (int32_t rc = collect_label_sets(vars, opts.vallab, &sets)) return rc;
    if (int32_t rc = fix_label_names(sets, opts.rename)) return rc;
    int64_t offset = 0;
    for (out_var& x : vars) {
        x.offset = offset;
        offset += x.length;
    }

    const side_paths side = side_paths_of(path);
    bool with_xpf = false, with_sas = false;
    std::vector<int64_t> zeroed;
    if (int32_t rc = write_files(ds, vars, sets, opts.obs, path, side, opts.vallab, opts.replace, &with_xpf, &with_sas,
                                 &zeroed))
        return rc;
    note_zeroed(vars, zeroed);
    warn_blank_last(ds, vars, opts.obs.back());
    file_error(697, path);
    if (!sets.empty()) {
        if (with_sas) file_error(697, side.sas.c_str());
        if (with_xpf) file_error(697, side.fmt.c_str());
    }
    return 0;
}

}  // namespace xpt_save_local

int32_t xpt_save_check(const char* path, bool replace, int64_t nvars)
{
    if (!replace && file_exists(path)) return file_error(602, path);
    if (nvars >= XPT_MAX_VARS) {
        out_set_level(OUT_ERROR);
        out_text("too many variables for .xpt format\n");
        return 103;
    }
    return 0;
}

int32_t xpt_save(const char* path, const xpt_save_opts& opts)
{
    // The work tables grow with the data: no memory for them is 909,
    // without a message.
    try {
        return xpt_save_local::save(path, opts);
    } catch (const std::bad_alloc&) {
        return 909;
    }
}
