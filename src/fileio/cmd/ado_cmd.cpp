// ado: lists, describes and uninstalls the packages recorded in the
// installed-package database of a directory (PLUS unless from() says).
// Uninstalling rewrites the database first and deletes the files after,
// with the files moved aside until the new database is in place, so that
// a failure leaves both as they were.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/temp_names.h"
#include "fileio/cmd/net_state.h"
#include "fileio/pkg/pkg_aside.h"
#include "fileio/pkg/pkg_trk.h"
#include "interp/exec/autoload.h"
#include "interp/syntax/options.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "trelm/vm/tlv_library.h"

namespace {

struct pkg_crit {
    int32_t entry = -1;
    int32_t serial = -1;
    std::string name;
    std::string from;
    bool given() const { return entry >= 0 || serial >= 0 || !name.empty(); }
};

// The database read once: its records in order.
struct trk_db {
    std::vector<pkg_rec> recs;
};

bool eq_nocase(const std::string& a, const std::string& b) { return a.size() == b.size() && net_lower(a) == net_lower(b); }

bool has_nocase(const std::string& text, const std::string& lower_pattern)
{
    if (text.empty()) return false;
    return net_lower(text).find(lower_pattern) != std::string::npos;
}

bool pkg_matches(const pkg_rec& r, const pkg_crit& c)
{
    if (c.entry >= 0 && r.entry != c.entry) return false;
    if (c.serial >= 0 && r.serial != c.serial) return false;
    if (!c.name.empty() && !eq_nocase(r.name, c.name)) return false;
    if (!c.from.empty() && !eq_nocase(r.source, c.from)) return false;
    return true;
}

bool pkg_has_text(const pkg_rec& r, const std::string& find)
{
    if (has_nocase(r.source, find) || has_nocase(r.name, find) || has_nocase(r.date, find)) return true;
    for (const pkg_file& f : r.files)
        if (has_nocase(f.name, find)) return true;
    for (const std::string& d : r.desc)
        if (has_nocase(d, find)) return true;
    return false;
}

// Reads the criterion: 0, or 198 when required and missing or malformed.
int32_t pkg_crit_parse(tok_cursor* cur, pkg_crit* c, bool required)
{
    const char* t = tok_next(cur, tok_delims_word);
    if (!*t || (t[0] == ',' && !t[1])) {
        if (*t) tok_unget(cur);
        return required ? err_rc(198) : 0;
    }
    if (t[0] == '[') {
        const char* n = tok_next(cur, tok_delims_std);
        bool serial = false;
        if (n[0] == '*' && !n[1]) {
            serial = true;
            n = tok_next(cur, tok_delims_std);
        }
        char* end = nullptr;
        const long v = strtol(n, &end, 10);
        if (!*n || *end || v < 0) return err_rc(198);
        if (tok_expect(cur, ']')) return err_rc(198);
        (serial ? c->serial : c->entry) = static_cast<int32_t>(v);
        return 0;
    }
    std::string w = t;
    if (!w.empty() && w[0] == '"') w.erase(0, 1);
    if (int32_t rc = net_pkg_name(w)) return rc;
    c->name = net_pkg_ext(w);
    if (c->name.size() >= 80) return err_rc(198);
    const char* f = tok_next(cur, tok_delims_word);
    if (strcmp(f, "from") == 0) {
        std::string site(TOK_MAX + 1, '\0');
        if (tok_get_word(cur, site.data())) return err_rc(198);
        c->from = site.c_str();
        if (c->from.size() > 5286) return err_rc(198);
    } else if (*f) {
        tok_unget(cur);
    }
    return 0;
}

// The options of ado dir, describe and uninstall.
int32_t ado_options(tok_cursor* cur, cmd_ctx& ctx, bool with_find, std::string* dir, std::string* find)
{
    const char* t = tok_next(cur, tok_delims_std);
    if (*t && strcmp(t, ",") != 0) return err_rc(198);
    if (*t) tok_unget(cur);
    const syn_cmd_spec spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                            .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                            .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(cur, &ctx.syn, spec)) return rc;
    char from[PATH_MAX_ORVEL] = "";
    char text[82] = "";
    syn_opt_string(&ctx.syn, "from", 4, from, sizeof from);
    if (with_find) syn_opt_string(&ctx.syn, "find", 4, text, sizeof text);
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;
    *dir = net_expand(from[0] ? net_unquote(from) : "PLUS");
    if (find) *find = net_lower(net_unquote(text));
    return 0;
}

// Reads every record of the database of dir: 0, 601 when there is none,
// 1 after Break, or the reader's rc.
int32_t trk_load(const std::string& dir, trk_db* db)
{
    pkg_lines lines;
    if (trk_lines_load(dir, &lines)) return 601;
    for (int32_t i = 1;; ++i) {
        if (break_flag) return 1;
        pkg_rec r;
        const int32_t rc = pkg_read(&r, &lines, true, nullptr);
        if (rc == -1) return 0;
        if (rc) return rc;
        r.entry = i;
        db->recs.push_back(std::move(r));
    }
}

int32_t ado_dir(tok_cursor* cur, cmd_ctx& ctx, bool describe)
{
    const bool results = net_in_results();
    if (!results && !describe) {
        out_text("\n");
        net_divider(2);
        net_hilite(2, "directory of installed user-written packages");
        out_text("\n");
        net_divider(2);
    }
    pkg_crit crit;
    if (int32_t rc = pkg_crit_parse(cur, &crit, false)) return rc;
    std::string dir, find;
    if (int32_t rc = ado_options(cur, ctx, true, &dir, &find)) return rc;
    if (!find.empty() && !results) out_text(("all packages containing \"" + find + "\":\n").c_str());
    // Records are shown as they are read: a damaged one ends the list
    // after those before it.
    pkg_lines lines;
    int32_t rc = trk_lines_load(dir, &lines);
    int listed = 0;
    if (rc == 0) {
        pkg_rec r;
        const int flags = results ? (describe ? 3 : 2) : (describe ? 35 : 18);
        for (int32_t i = 1;; ++i) {
            if (break_flag) return 1;
            rc = pkg_read(&r, &lines, true, nullptr);
            if (rc) break;
            r.entry = i;
            if (!pkg_matches(r, crit) || (!find.empty() && !pkg_has_text(r, find))) continue;
            ++listed;
            if (pkg_show(r, flags)) return 1;
        }
        if (rc == -1) rc = 0;
    }
    if (rc && rc != 601) return rc;
    if (!results && !describe && listed) net_divider(2);
    if (results || listed) return 0;
    if (describe) {
        net_divider(2);
        net_hilite(2, "describe installed package(s)");
        out_text("\n");
        net_divider(2);
        out_text("\n");
        if (!crit.given()) out_text("(none)\n");
        else if (!crit.name.empty()) out_ovtx(("the package {hilite:" + crit.name + "} is not or is no longer installed\n").c_str());
        else {
            out_text("this page previously contained a description of a package that\n");
            out_text("you recently uninstalled\n");
        }
    } else {
        out_text("\n(none)\n");
    }
    net_divider(2);
    return 0;
}

int32_t not_found(bool results)
{
    if (results) return err_not_found("package");
    return net_error("package not found\n", 111);
}

}  // namespace

int32_t ado_uninstall(tok_cursor* cur, cmd_ctx& ctx)
{
    const bool results = net_in_results();
    if (!results) {
        out_text("\n");
        net_divider(2);
        net_hilite(2, "uninstall package");
        out_text("\n");
        net_divider(2);
    }
    pkg_crit crit;
    if (int32_t rc = pkg_crit_parse(cur, &crit, true)) return rc;
    std::string dir;
    if (int32_t rc = ado_options(cur, ctx, false, &dir, nullptr)) return rc;
    // What an installation or uninstall ended midway left in the tree is
    // settled first, so that the list read below is what the tree holds.
    pkg_reclaim(dir);
    pkg_lines lines;
    if (trk_lines_load(dir, &lines)) return err_not_found("package");
    pkg_rec cand, r;
    bool have = false;
    for (int32_t i = 1;; ++i) {
        if (break_flag) return 1;
        const int32_t rc = pkg_read(&r, &lines, true, nullptr);
        if (rc == -1) break;
        if (rc) return rc;
        r.entry = i;
        if (!pkg_matches(r, crit)) continue;
        if (have) return net_error("criterion matches more than one package\n", 111);
        cand = r;
        have = true;
        if (crit.entry >= 0 || crit.serial >= 0) break;
    }
    if (!have) return not_found(results);
    // The database is outside input (from() names any folder): a record
    // listing a file outside it is a damaged database, and nothing of it
    // is removed.
    for (size_t i = 0; i < cand.files.size(); ++i) {
        const pkg_file& f = cand.files[i];
        if (!pkg_name_inside(f.name) || !net_entry_inside(dir, f.name)) return net_outside_error(f.name);
        for (size_t j = 0; j < i; ++j)
            if (eq_nocase(cand.files[j].name, f.name))
                return net_error("package " + cand.name + " lists " + f.name + " twice in " + trk_path(dir) +
                                     "; nothing removed\n",
                                 610);
    }
    if (pkg_show(cand, 8 | 2)) return 1;
    prog_discard_all();
    // A file another record lists too stays, and so does every file when
    // the database cannot be read through (quietly: the rewrite reports).
    trk_db db;
    int32_t again;
    {
        const uint8_t keep = out_threshold;
        out_threshold = 255;
        again = trk_load(dir, &db);
        out_threshold = keep;
    }
    std::vector<std::string> gone;
    bool mlib = false;
    for (const pkg_file& f : cand.files) {
        const std::string path = net_join(dir, f.name);
        struct stat sb {};
        if (lstat(path.c_str(), &sb) != 0) continue;
        bool shared = again != 0;
        for (const pkg_rec& o : db.recs) {
            if (o.entry == cand.entry) continue;
            for (const pkg_file& g : o.files)
                if (eq_nocase(g.name, f.name)) shared = true;
        }
        if (shared) continue;
        gone.push_back(path);
        if (net_ext(f.name) == ".mlib") mlib = true;
    }
    // The files are moved aside, the database rewritten, and only then are
    // the files deleted. Each name set aside carries the package's number:
    // when the process ends midway, the next start or package command puts
    // back those of a package still listed and removes the others.
    std::vector<std::pair<std::string, std::string>> aside;
    int32_t rc = 0;
    for (const std::string& p : gone) {
        const std::string t = pkg_aside_move(p, "ovdel", cand.serial);
        if (t.empty()) {
            rc = file_error(693, p.c_str());
            break;
        }
        aside.emplace_back(p, t);
    }
    if (rc == 0) rc = trk_remove(dir, cand.entry);
    if (rc) {
        for (auto& [p, t] : aside) rename(t.c_str(), p.c_str());
        return rc;
    }
    for (auto& [p, t] : aside) unlink(t.c_str());
    if (mlib) tl_mlib_index_refresh();
    out_ovtx_reset();
    out_text("\n(package uninstalled)\n");
    if (!results) net_divider(2);
    return 0;
}

int32_t ado_main(tok_cursor* cur, cmd_ctx& ctx, int mode, bool allowed)
{
    tok_state saved;
    tok_state_save(cur, &saved);
    const char* t = tok_next(cur, tok_delims_word);
    const std::string w = t;
    if (mode != 2) {
        if (w == "dir") return ado_dir(cur, ctx, false);
        if (tok_abbrev_match(w.c_str(), "describe", 1)) return ado_dir(cur, ctx, true);
        // Nothing, options or a criterion alone: the listing.
        if (w.empty() || w == "," || w[0] == '[' || (w != "uninstall" && net_pkg_name_ok(w))) {
            tok_state_restore(cur, &saved);
            return ado_dir(cur, ctx, false);
        }
    }
    if (mode != 1 && w == "uninstall") return allowed ? ado_uninstall(cur, ctx) : ado_dir(cur, ctx, false);
    if (net_in_results()) return err_rc(198);
    return 198;
}

int32_t cmd_ado(cmd_ctx& ctx)
{
    net_state& st = net_st();
    const bool allow = std::exchange(st.page_allow, true);
    const int mode = std::exchange(st.page_ado_mode, 3);
    st.viewer_mode = true;
    const int64_t mark = util_tmpfile_counter();
    const int32_t rc = ado_main(&ctx.cur, ctx, mode, allow);
    util_tmpfiles_purge(mark);
    st.viewer_mode = false;
    return rc;
}
