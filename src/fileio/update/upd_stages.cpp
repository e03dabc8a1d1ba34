#include "fileio/update/upd_stages.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_dirs.h"
#include "core/file_door.h"
#include "core/file_txt.h"
#include "core/hooks.h"
#include "core/output.h"
#include "core/prefs.h"
#include "core/startup.h"
#include "core/temp_names.h"
#include "data/cells.h"
#include "fileio/file_copy.h"
#include "fileio/update/upd_paths.h"
#include "fileio/update/upd_site.h"
#include "fileio/zip/zip_archive.h"

namespace {

struct stage_text {
    const char* files;     // "ado files", "utility files", ...
    const char* sub;       // its folder in T
    const char* download;  // the brief download line
    const char* install;   // the brief install line
};
const stage_text TEXTS[] = {
    {"ado files", "ado", "downloading ado files ...             ", "installing ado files ...              "},
    {"utility files", "utilities", "downloading utility files ...         ", "installing utility files ...          "},
    {"documentation files", "docs", "downloading documentation files ...   ",
     "installing documentation files ...    "},
    {"executable files", "bins", "downloading executable files ...      ", "installing executable files ...       "},
};

// One run of update: the site's checksums and the options every stage
// reads.
struct run_state {
    upd_sums sums;
    bool detail = false, force = false, justme = false;
};

void say(const std::string& text)
{
    out_level_scope lv(OUT_TEXT);
    out_sync_class();
    out_text(text.c_str());
}

void say_ovtx(const std::string& text)
{
    out_level_scope lv(OUT_TEXT);
    out_ovtx(text.c_str());
}

void say_error(const std::string& text)
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_text(text.c_str());
}

std::string tmp_name()
{
    char buf[4300];
    util_tmpfile_new(buf);
    return buf;
}

std::string last_component(const std::string& p)
{
    const size_t s = p.rfind('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

// The name as a URL may carry it: a '#' would start a fragment.
std::string url_name(const std::string& name, bool url)
{
    if (!url) return name;
    std::string out;
    for (char c : name) out += c == '#' ? std::string("%23") : std::string(1, c);
    return out;
}

// A work folder of its own in the temporary directory, made so that no
// other process can have made it first, and named as the session's other
// temporary files are: a session killed while it updates leaves it to the
// next start's sweep.
std::string make_work_folder()
{
    char made[4300];
    for (int64_t counter = 1; counter < 1000; ++counter) {
        util_tmpfile_name(made, 'U', counter);
        if (mkdir(made, 0700) == 0) return made;
        if (errno != EEXIST) return {};
    }
    return {};
}

// Runs f with the working directory changed to dir, and back.
template <class F>
int32_t in_folder(const std::string& dir, F f)
{
    char old[PATH_MAX_ORVEL];
    if (!getcwd(old, sizeof old)) return 603;
    if (chdir(dir.c_str()) != 0) return 603;
    const int32_t rc = f();
    if (chdir(old) != 0) return rc ? rc : 603;
    return rc;
}

int32_t extract(const std::string& archive, const char* entry)
{
    zip_job job;
    zip_job_init(&job);
    zip_job_set_path(&job, archive.c_str());
    zip_job_set_overwrite(&job, 1);
    const int32_t rc = zip_extract(&job, entry, 1);
    zip_job_free(&job);
    return rc;
}

// Extracts in dir with the group allowed to write what comes out.
int32_t extract_in(const std::string& dir, const std::string& archive, const char* entry)
{
    return in_folder(dir, [&] {
        const mode_t old = umask(002);
        const int32_t rc = extract(archive, entry);
        umask(old);
        return rc;
    });
}

// Copies a fetched file into the stage's temporary folder, text files with
// their line ends made LF.
int32_t place(const std::string& from, const std::string& to)
{
    const size_t slash = to.rfind('/');
    if (slash != std::string::npos) file_mkdir_parents(to.substr(0, slash).c_str(), 1);
    if (upd_env.is_text && upd_env.is_text(to.c_str())) return copytextfile(from.c_str(), to.c_str(), 1);
    return file_copy(from.c_str(), to.c_str(), FO_WRITE | FO_REPLACE | FO_QUIET | FO_NOCHECKSUM);
}

}  // namespace

// ---- Folders ----------------------------------------------------------------------

void upd_tree_remove(const std::string& path)
{
    struct stat sb;
    if (lstat(path.c_str(), &sb) != 0) return;
    if (!S_ISDIR(sb.st_mode)) {
        unlink(path.c_str());
        return;
    }
    if (file_dir* d = file_dir_open(path.c_str())) {
        std::vector<std::string> names;
        while (const char* n = file_dir_next(d, FILE_DIR_ANY)) names.push_back(n);
        file_dir_close(d);
        for (const std::string& n : names) upd_tree_remove(upd_join(path, n));
    }
    rmdir(path.c_str());
}

void upd_dir_remove(const std::string& folder)
{
    if (file_dir* d = file_dir_open(folder.c_str())) {
        std::vector<std::string> names;
        while (const char* n = file_dir_next(d, FILE_DIR_ANY)) names.push_back(n);
        file_dir_close(d);
        for (const std::string& n : names) {
            const std::string p = upd_join(folder, n);
            struct stat sb;
            if (lstat(p.c_str(), &sb) == 0 && !S_ISDIR(sb.st_mode)) unlink(p.c_str());
        }
    }
    rmdir(folder.c_str());
}

int32_t upd_dir_ensure(const std::string& folder, const std::string& sub)
{
    const std::string p = sub.empty() ? folder : upd_join(folder, sub);
    if (file_dir_writable(p.c_str(), 0) == 0) return 0;
    file_mkdir(p.c_str(), 1);
    if (file_dir_writable(p.c_str(), 1) != 0) return 603;
    chmod(p.c_str(), 0775);
    return 0;
}

// ---- Contents lists -----------------------------------------------------------------

int upd_contents_next(file_txt* s, upd_entry* e, double level, bool url, int* valid)
{
    char line[80];
    int32_t n;
    while ((n = file_txt_getline(s, line, sizeof line)) > 0) {
        std::vector<std::string> w;
        for (const char* p = line; *p;) {
            while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
            const char* q = p;
            while (*q && *q != ' ' && *q != '\t' && *q != '\r') ++q;
            if (q > p) w.emplace_back(p, q);
            p = q;
        }
        if (w.empty()) continue;
        const std::string lv = upd_level_parse(line, strlen(line));
        size_t k = 1;
        if (!w.empty() && w[0].size() <= 2 && w.size() > 1) {
            k = 2;
            if (w.size() > 2 && w[0].size() + w[1].size() + w[2].size() + 2 < 20) k = 3;
        }
        const double day = upd_level_day(lv);
        if (valid && day > 0 && w.size() > k) ++*valid;
        if (!(day > level) || w.size() <= k) continue;
        e->source = url_name(w[k], url);
        e->destination = w.size() > k + 1 ? w[k + 1] : w[k];
        if (w.size() > k + 2) {
            bool ours = false;
            for (size_t i = k + 2; i < w.size(); ++i) ours = ours || w[i] == UPD_EXE_CLASS;
            if (!ours) continue;
        }
        return 0;
    }
    return 1;
}

// ---- Bundles --------------------------------------------------------------------------

namespace {

struct edition {
    const char* name;
    const char* cls;
};
// The editions of the program, in the order they are tried.
const edition EDITIONS[] = {{"orvel", "zevor"}, {"orvel-gui", "zevor"}};

std::string no_ext(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool is_dir(const std::string& p)
{
    struct stat sb;
    return stat(p.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

bool exists(const std::string& p)
{
    struct stat sb;
    return lstat(p.c_str(), &sb) == 0;
}

}  // namespace

int upd_bundle_exists(const std::string& name) { return is_dir(upd_env.orvel + no_ext(name) + ".app") ? 1 : 0; }

int32_t upd_bundle_swap(const std::string& name, const std::string& d, const std::string& b)
{
    util_pump_events();
    const std::string n = no_ext(name);
    const std::string app = upd_join(b, n + ".app");
    if (!is_dir(app)) {
        say_error("\nMissing download file.\n" + app + " does not exist.\n");
        return 695;
    }
    const std::string cur = upd_join(d, n + ".app"), old = upd_join(d, n + "_old.app"),
                      old2 = upd_join(d, n + "_old2.app");
    upd_tree_remove(old2);
    if (exists(old)) {
        if (rename(old.c_str(), old2.c_str()) != 0) {
            say_error("\nCould not move " + n + "_old.app to " + n + "_old2.app\n");
            return 695;
        }
        upd_tree_remove(old);
    }
    if (exists(cur)) {
        if (rename(cur.c_str(), old.c_str()) != 0) {
            say_error("\nCould not move " + name + " to " + n + "_old.app\n");
            return 695;
        }
        upd_tree_remove(cur);
    }
    if (rename(app.c_str(), cur.c_str()) != 0) {
        say_error("\nCould not move " + n + ".app to " + name + "\n");
        return 695;
    }
    upd_tree_remove(app);
    upd_tree_remove(old2);
    return 0;
}

// ---- Download steps -------------------------------------------------------------------

namespace {

void ado_level_paragraph()
{
    say("The file stating the date (update level) of the base Orvel ado-files is\n"
        "missing or could not be opened or contains junk.  This is cause for concern\n"
        "because there is no way that should happen; the file was copied when Orvel was\n"
        "installed should never be changed after that.  Either\n"
        "\n"
        "    1) you have used -sysdir- during this session to change the directories\n"
        "       where Orvel thinks it is installed and have changed them incorrectly;\n"
        "       exit Orvel and try again.\n"
        "\n"
        "    2) Orvel is not installed correctly; fix or reinstall.\n"
        "\n"
        "    3) Orvel has become corrupted; find out why before reinstalling.\n");
}

// Where a stage's files come from on the site, relative to U.
std::string source_rel(upd_kind k, const std::string& cls)
{
    switch (k) {
    case UPD_ADO: return "ado";
    case UPD_UTIL: return "utilities/" + cls;
    case UPD_DOCS: return "docs";
    case UPD_EXE: return cls;
    }
    return {};
}

// The entries of a contents list newer than the level, every name checked
// to stay inside its folder: 0, 9610, or 610 for a name that does not or
// for a list without one line of a level and a name (a list that reads as
// nothing must not pass for "nothing newer").
int32_t read_entries(const std::string& list, double level, const std::string& where, std::vector<upd_entry>* out)
{
    file_txt s;
    if (file_txt_open(&s, list.c_str(), FTXT_READ, 0)) return err_rc(9610);
    upd_entry e;
    int32_t rc = 0;
    int valid = 0;
    // The names as listed: a URL's form of a name is made when it is fetched.
    while (upd_contents_next(&s, &e, level, false, &valid) == 0) {
        if (!upd_name_safe(e.source) || !upd_name_safe(e.destination)) {
            say_error(where + "contents names " + (upd_name_safe(e.source) ? e.destination : e.source) +
                      ", a file outside its folder\n");
            say_error(upd_current_site() + " is not a valid update site\n");
            rc = 610;
            break;
        }
        out->push_back(e);
    }
    file_txt_close(&s);
    if (rc == 0 && valid == 0) {
        say_error(where + "contents lists no file\n");
        say_error(upd_current_site() + " is not a valid update site\n");
        rc = 610;
    }
    return rc;
}

// Fetches the level file of the stage from the site, checked; empty on
// failure (rc set).
std::string checked_level(run_state& r, const std::string& rel, int32_t* rc)
{
    const std::string t = tmp_name();
    *rc = upd_fetch_checked(r.sums, upd_join(rel, "update"), t.c_str(), 0);
    std::string level = *rc ? std::string() : upd_level_read(t);
    remove(t.c_str());
    if (!*rc && upd_level_day(level) <= 0) *rc = err_rc(610);
    return level;
}

struct fetched {
    std::string tmp, destination;
};

// Copies each fetched file to its place in tdir and keeps the list there.
int32_t fill_tmp_folder(const std::vector<fetched>& files, const std::string& tdir, const std::string& list,
                        const std::string& level)
{
    for (const fetched& f : files) {
        const int32_t rc = place(f.tmp, upd_join(tdir, f.destination));
        remove(f.tmp.c_str());
        if (rc) return rc;
    }
    if (int32_t rc = file_copy(list.c_str(), upd_join(tdir, ".contents").c_str(),
                               FO_WRITE | FO_REPLACE | FO_QUIET | FO_NOCHECKSUM))
        return rc;
    if (upd_level_write(upd_join(tdir, "update"), level)) {
        say_error("failed to write date-tracking file\n");
        return 603;
    }
    return 0;
}

// The ado, utilities and documentation downloads.
int32_t files_download(run_state& r, upd_kind k, const std::string& cls, double inst, const std::string& tdir)
{
    const stage_text& tx = TEXTS[k];
    if (!r.detail) say(tx.download);
    upd_tree_remove(tdir);
    if (int32_t rc = upd_dir_ensure(tdir, "")) return rc;
    const std::string rel = source_rel(k, cls);
    int32_t rc = 0;
    const std::string level = checked_level(r, rel, &rc);
    if (rc) return rc;

    std::string work;  // R, removed on every way out
    struct work_guard {
        std::string* p;
        ~work_guard()
        {
            if (!p->empty()) upd_tree_remove(*p);
        }
    } wg{&work};

    std::string s = upd_join(upd_current_dir(), rel);
    bool url = file_is_url(s.c_str()) != 0;
    if (k == UPD_ADO) {
        std::string compact;
        for (char c : level)
            if (c != ' ') compact += c;
        const std::string archive = "ado_" + compact + ".zip";
        if (upd_join(s, archive).size() >= PATH_MAX_ORVEL) return err_rc(691);
        work = make_work_folder();
        if (work.empty()) return file_error(603, tmpdir_path);
        const std::string copy = upd_join(work, archive);
        rc = upd_fetch_checked(r.sums, upd_join(rel, archive), copy.c_str(), 1);
        if (rc == 639) return rc;
        if (rc == 0) {
            if (int32_t e = extract_in(work, copy, nullptr)) {
                say_error("error extracting contents from " + copy + "\n");
                return e;
            }
            remove(copy.c_str());
            s = work;
            url = false;
        }
    }

    const std::string list = tmp_name();
    rc = upd_copy_checked(r.sums, upd_join(s, "contents"), upd_join(rel, "contents"), list.c_str(), 0);
    if (rc) return rc;
    struct list_guard {
        const std::string& p;
        ~list_guard() { remove(p.c_str()); }
    } lg{list};
    if (r.detail) say(std::string("downloading ") + tx.files + " to temporary area\n");
    std::vector<upd_entry> entries;
    if ((rc = read_entries(list, inst, upd_join(rel, ""), &entries))) return rc;

    std::vector<fetched> files;
    struct files_guard {
        std::vector<fetched>& f;
        ~files_guard()
        {
            for (const fetched& x : f) remove(x.tmp.c_str());
        }
    } fg{files};
    for (const upd_entry& e : entries) {
        if (r.detail) say_ovtx("    downloading {hilite:" + e.destination + "}\n");
        const std::string t = tmp_name();
        if (k == UPD_DOCS) {
            // A documentation file may come packed, holding the file under
            // its destination name.
            const std::string z = t + ".zip";
            rc = upd_copy_checked(r.sums, upd_join(s, url_name(e.source + ".zip", url)),
                                  upd_join(rel, e.source + ".zip"), z.c_str(), 1);
            if (rc == 639) return rc;
            if (rc == 0) {
                if (work.empty()) {
                    work = make_work_folder();
                    if (work.empty()) return file_error(603, tmpdir_path);
                    if (r.detail) say("    extracting files\n");
                }
                const int32_t ex = extract_in(work, z, e.destination.c_str());
                remove(z.c_str());
                if (ex) {
                    say_error("error extracting contents from " + e.destination + "\n");
                    return ex;
                }
                if (rename(upd_join(work, e.destination).c_str(), t.c_str()) != 0) return file_error(603, t.c_str());
                files.push_back({t, e.destination});
                continue;
            }
        }
        rc = upd_copy_checked(r.sums, upd_join(s, url_name(e.source, url)), upd_join(rel, e.source), t.c_str(), 0);
        if (rc) return rc;
        files.push_back({t, e.destination});
        util_pump_events();
    }
    if (r.detail) say("    examining files\n");
    rc = fill_tmp_folder(files, tdir, list, level);
    files.clear();
    if (rc) return rc;
    if (r.detail) say(std::string(tx.files) + " successfully downloaded\n\n");
    else say("complete\n");
    return 0;
}

// Fetches an edition's packed bundle into bins and unpacks it there.
int32_t bundle_download(run_state& r, const std::string& cls, const std::string& name, const std::string& bins)
{
    const std::string archive = no_ext(name) + ".zip";
    const std::string dst = upd_join(bins, archive);
    remove(dst.c_str());
    if (r.detail) say_ovtx("    downloading {hilite:" + name + "}\n");
    const std::string rel = upd_join(cls, archive);
    int32_t rc = upd_fetch_checked(r.sums, rel, dst.c_str(), 1);
    if (rc && rc != 639) rc = upd_fetch_checked(r.sums, rel, dst.c_str(), 0);
    if (rc) return rc;
    rc = extract_in(bins, dst, nullptr);
    if (rc) {
        say_error("error extracting contents from " + dst + "\n");
        return rc;
    }
    remove(dst.c_str());
    return 0;
}

int32_t exe_download(run_state& r, const std::string& cls, const std::string& name, const std::string& bins)
{
    if (!r.detail) say(TEXTS[UPD_EXE].download);
    upd_tree_remove(bins);
    if (int32_t rc = upd_dir_ensure(bins, "")) return rc;
    const char* s = r.justme ? "" : "s";
    if (r.detail) say(std::string("downloading executable file") + s + " to temporary area\n");
    int32_t rc = 0;
    const std::string level = checked_level(r, cls, &rc);
    if (rc) return rc;
    if ((rc = bundle_download(r, cls, name, bins))) return rc;
    if (!r.justme) {
        for (const edition& e : EDITIONS) {
            if (name == e.name || !upd_bundle_exists(e.name)) continue;
            if ((rc = bundle_download(r, e.cls, e.name, bins))) return rc;
        }
    }
    if (upd_level_write(upd_join(bins, "update"), level)) {
        say_error("failed to write date-tracking file\n");
        return 603;
    }
    if (r.detail) say(std::string("executable file") + s + " successfully downloaded\n\n");
    else say("complete\n");
    return 0;
}

struct stage_place {
    upd_kind kind;
    std::string target, tdir, cls, name;
};

// The common download step: levels compared, then the files fetched unless
// they are in the temporary folder already.
int32_t download(run_state& r, const stage_place& p, bool check_only, bool* avail)
{
    const stage_text& tx = TEXTS[p.kind];
    if (int32_t rc = upd_site_contact("", !r.detail || check_only)) return rc;
    if (r.detail && !check_only) say(std::string("checking ") + tx.files + "\n");
    double inst = 1;
    if (!r.force) {
        switch (p.kind) {
        case UPD_ADO: inst = upd_level_day(upd_level_ado_installed()); break;
        case UPD_UTIL: inst = upd_level_day(upd_level_util_installed(nullptr)); break;
        case UPD_DOCS: inst = upd_level_day(upd_level_docs_installed(nullptr)); break;
        case UPD_EXE: inst = upd_level_day(UPD_EXE_LEVEL); break;
        }
        if (p.kind == UPD_ADO && inst <= 0) {
            ado_level_paragraph();
            return file_error(601, nullptr);
        }
    }
    std::string av;
    switch (p.kind) {
    case UPD_ADO: av = upd_level_ado_avail(); break;
    case UPD_UTIL: av = upd_level_util_avail(p.cls.c_str()); break;
    case UPD_DOCS: av = upd_level_docs_avail(); break;
    case UPD_EXE: av = upd_level_exe_avail(p.cls.c_str()); break;
    }
    if (!(inst < upd_level_day(av))) {
        if (r.detail && !check_only)
            say(p.kind == UPD_EXE ? std::string("executable files are up to date\n\n")
                                  : std::string(tx.files) + " are already up to date\n\n");
        *avail = false;
        return 0;
    }
    *avail = true;
    if (check_only) return 0;

    if (int32_t rc = file_dir_lock(p.target.c_str(), p.kind != UPD_EXE)) return rc;
    int32_t rc = 0;
    if (upd_level_day(upd_level_read(upd_join(p.tdir, "update"))) >= upd_level_day(av)) {
        if (r.detail)
            say(p.kind == UPD_EXE ? std::string("executable file") + (r.justme ? "" : "s") + " previously downloaded\n\n"
                                  : std::string(tx.files) + " previously downloaded\n\n");
    } else if (p.kind == UPD_EXE) {
        rc = exe_download(r, p.cls, p.name, p.tdir);
    } else {
        rc = files_download(r, p.kind, p.cls, inst, p.tdir);
    }
    file_dir_unlock(p.target.c_str());
    return rc;
}

// ---- Install steps --------------------------------------------------------------------

const char* const INSTALLED_NOTE[] = {"ado update installed but could not rewrite date-tracking file\n",
                                      "utilities update installed but could not rewrite date-tracking file\n",
                                      "documentation files installed but could not rewrite date-tracking file\n"};

// The folder a file goes to in a lettered target: "style", "jar", or its
// first character when that is a digit, a lowercase letter or "_".
std::string letter_folder(const std::string& name)
{
    if (!upd_env.subdir_for || name.empty()) return {};
    char sub[PATH_MAX_ORVEL] = "";
    upd_env.subdir_for(name.c_str(), sub);
    const std::string s = sub;
    if (s == "style" || s == "jar") return s;
    if (s.size() == 1 && ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= '0' && s[0] <= '9') || s[0] == '_')) return s;
    return {};
}

bool ends_with(const std::string& s, const char* tail)
{
    const size_t n = strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

int32_t copy_in(const std::string& from, const std::string& to)
{
    if (int32_t rc = file_copy(from.c_str(), to.c_str(), FO_WRITE | FO_REPLACE | FO_PUBLIC | FO_QUIET | FO_NOCHECKSUM))
        return file_error(rc, to.c_str());
    chmod(to.c_str(), ends_with(to, ".plugin") ? 0775 : 0664);
    return 0;
}

int32_t install_files(upd_kind k, const std::string& target, const std::string& tdir, double inst, bool lettered)
{
    file_txt s;
    if (file_txt_open(&s, upd_join(tdir, ".contents").c_str(), FTXT_READ, 0)) return err_rc(9610);
    std::vector<upd_entry> entries;
    upd_entry e;
    while (upd_contents_next(&s, &e, inst, false) == 0) entries.push_back(e);
    file_txt_close(&s);
    for (const upd_entry& x : entries)
        if (!upd_name_safe(x.destination)) return err_rc(610);

    if (k == UPD_DOCS) {
        for (const upd_entry& x : entries) {
            const std::string to = upd_join(target, last_component(x.destination));
            if (exists(to) && access(to.c_str(), W_OK) != 0) {
                std::string msg = "{error:" + to +
                                  " cannot be updated.}{p}Perhaps the file is read only or open in another application "
                                  "on your system.  Resolve the problem and update again.{p_end}";
                if (msg.size() > 1024) msg.resize(1024);
                out_level_scope lv(OUT_ERROR);
                out_ovtx("\n");
                out_ovtx(msg.c_str());
                out_ovtx("\n");
                return 608;
            }
        }
    }
    for (const upd_entry& x : entries) {
        const std::string from = upd_join(tdir, x.destination);
        const std::string name = last_component(x.destination);
        if (k == UPD_UTIL && ends_with(name, ".zip")) {
            if (int32_t rc = extract_in(target, from, nullptr)) {
                say_error("error extracting contents from " + from + "\n");
                return rc;
            }
            continue;
        }
        const std::string letter = lettered ? letter_folder(name) : std::string();
        const std::string to = letter.empty() ? upd_join(target, name) : upd_join(upd_join(target, letter), name);
        if (int32_t rc = copy_in(from, to)) return rc;
        if (!letter.empty()) unlink(upd_join(target, name).c_str());
        util_pump_events();
    }
    return 0;
}

int32_t exe_install(run_state& r, const std::string& target, const std::string& bins)
{
    if (int32_t rc = upd_bundle_swap(upd_env.app, target, bins)) return rc;
    if (!r.justme) {
        for (const edition& e : EDITIONS) {
            if (upd_env.app == e.name || !upd_bundle_exists(e.name)) continue;
            if (int32_t rc = upd_bundle_swap(e.name, target, bins)) return rc;
        }
    }
    return 0;
}

int32_t install(run_state& r, const stage_place& p, bool lettered)
{
    const stage_text& tx = TEXTS[p.kind];
    double inst = 1;
    if (!r.force) {
        switch (p.kind) {
        case UPD_ADO: inst = upd_level_day(upd_level_ado_installed()); break;
        case UPD_UTIL: inst = upd_level_day(upd_level_util_installed(nullptr)); break;
        case UPD_DOCS: inst = upd_level_day(upd_level_docs_installed(nullptr)); break;
        case UPD_EXE: break;
        }
    }
    const std::string tlevel = upd_level_read(upd_join(p.tdir, "update"));
    if (!(upd_level_day(tlevel) > 0)) return 0;
    say(r.detail ? std::string("installing ") + tx.files + "\n" : std::string(tx.install));
    out_flush();
    util_pump_events();
    if (upd_env.discard) upd_env.discard();

    if (p.kind == UPD_EXE) {
        if (r.detail) say("    verifying \"" + p.target + "\" is writeable\n");
        if (int32_t rc = file_dir_writable(p.target.c_str(), 1)) return rc;
    } else {
        if (r.detail) say("    verifying " + p.target + " is writeable\n");
        if (int32_t rc = upd_dir_ensure(p.target, "")) return rc;
    }
    if (lettered) {
        static const char* const named[] = {"style", "jar", "_"};
        for (const char* n : named)
            if (int32_t rc = upd_dir_ensure(p.target, n)) return rc;
        for (char c = 'a'; c <= 'z'; ++c)
            if (int32_t rc = upd_dir_ensure(p.target, std::string(1, c))) return rc;
        for (char c = '0'; c <= '9'; ++c)
            if (int32_t rc = upd_dir_ensure(p.target, std::string(1, c))) return rc;
    }
    if (r.detail) {
        if (p.kind == UPD_EXE) say("    copying executable files to \"" + p.target + "\"\n");
        else say(std::string("    copying ") + (p.kind == UPD_UTIL ? "utility" : p.kind == UPD_DOCS ? "documentation" : "ado") +
                 " files to " + p.target + "\n");
    }
    int32_t rc = p.kind == UPD_EXE ? exe_install(r, p.target, p.tdir) : install_files(p.kind, p.target, p.tdir, inst, lettered);
    if (rc) return rc;
    if (p.kind != UPD_EXE) {
        if (r.detail) say("    setting last date updated\n");
        if (upd_level_write(upd_join(p.target, "update"), tlevel)) {
            if (!r.detail) say("error\n");
            say_error(INSTALLED_NOTE[p.kind]);
            return 603;
        }
    }
    if (r.detail) {
        const char* what = p.kind == UPD_ADO    ? "ado files"
                           : p.kind == UPD_UTIL ? "utility files"
                           : p.kind == UPD_DOCS ? "documentation files"
                                                : "executable files";
        say(std::string(what) + " successfully installed.\n\n");
    } else {
        say("complete\n");
    }
    out_flush();
    upd_tree_remove(p.tdir);
    return 0;
}

// Runs install between the lock and unlock of its target, with Break off.
int32_t locked_install(run_state& r, const stage_place& p, bool lettered)
{
    if (int32_t rc = file_dir_lock(p.target.c_str(), 0)) return rc;
    const int32_t rc = install(r, p, lettered);
    file_dir_unlock(p.target.c_str());
    return rc;
}

std::string orvel_dir(const char* sub) { return upd_env.orvel + sub; }

// Localised texts of the message boxes.
const char* loc(const char* key)
{
    static const struct {
        const char* key;
        const char* text;
    } table[] = {
        {"UPDATE_MSGBOX_CHANGES_TO_DATA_NOT_SAVED_1", "Changes to the data in memory have not been saved."},
        {"UPDATE_MSGBOX_CHANGES_TO_DATA_NOT_SAVED_2", "Save or clear the data, then update again."},
        {"UPDATE_MSGBOX_UPDATE_AVAILABLE_1", "An update to Orvel is available."},
        {"UPDATE_MSGBOX_UPDATE_AVAILABLE_2", "Orvel will download and install it and then restart."},
        {"UPDATE_MSGBOX_UPDATE_INSTALLED", "The update has been installed."},
        {"UPDATE_MSGBOX_UPDATE_INSTALLED_FMT", "Orvel restarts when you click %s."},
        {"BTN_OK", "OK"},
    };
    for (const auto& t : table)
        if (strcmp(t.key, key) == 0) return t.text;
    return key;
}

void restart(bool silent)
{
    if (!silent) {
        char info[256];
        snprintf(info, sizeof info, loc("UPDATE_MSGBOX_UPDATE_INSTALLED_FMT"), loc("BTN_OK"));
        gui_msgbox(0, loc("UPDATE_MSGBOX_UPDATE_INSTALLED"), info);
    }
    util_sleep_ms(2000);
    init_relaunch_pending = 1;
    if (engine_hooks.exec_type_in) engine_hooks.exec_type_in("exit", 0);
}

// Break interruption off for the life of the scope.
struct break_off {
    int was;
    break_off() : was(break_value != 0) { util_break_interrupt_switch(0); }
    ~break_off()
    {
        if (was) util_break_interrupt_switch(1);
    }
};

}  // namespace

// ---- update all -------------------------------------------------------------------------

int32_t upd_all(const upd_all_opts& o)
{
    if (!upd_env.results) say_ovtx("{.-}\nupdate all\n{.-}\n");
    if (int32_t rc = upd_site_contact(o.from, false)) return rc;
    const bool silent = o.silent || upd_env.batch;
    run_state r;
    r.detail = o.detail;
    r.force = o.force;
    r.justme = o.justme;
    const std::string T = orvel_dir(".tmp");
    stage_place places[] = {
        {UPD_EXE, upd_env.orvel, upd_join(T, "bins"), UPD_EXE_CLASS, upd_env.app},
        {UPD_UTIL, orvel_dir("utilities"), upd_join(T, "utilities"), UPD_UTIL_CLASS, ""},
        {UPD_DOCS, orvel_dir("docs"), upd_join(T, "docs"), "", ""},
        {UPD_ADO, upd_env.base, upd_join(T, "ado"), "", ""},
    };
    if (o.force && file_dir_exists(T.c_str())) {
        for (const stage_place& p : places) upd_dir_remove(p.tdir);
        upd_dir_remove(T);
    }
    bool flags[4] = {false, false, false, false};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        const int32_t rc = download(r, places[i], true, &flags[i]);
        if (places[i].kind == UPD_ADO && rc) return rc;
        any = any || flags[i];
    }
    set_pref_put_str(UPD_PREF_GROUP, "update_query_date", upd_today().c_str());
    if (!any) return upd_status(true);

    // Nothing is downloaded, nor is anyone asked to let the update in,
    // before the site's list of checksums is known to be the maker's.
    if (int32_t rc = upd_sums_load(upd_current_dir().c_str(), orvel_dir("keys").c_str(), &r.sums))
        return rc;
    if (!gui_sem_can_close()) return 1;
    if (ds_change_count != 0) {
        gui_msgbox(3, loc("UPDATE_MSGBOX_CHANGES_TO_DATA_NOT_SAVED_1"), loc("UPDATE_MSGBOX_CHANGES_TO_DATA_NOT_SAVED_2"));
        return err_rc(4);
    }
    if (!silent && gui_msgbox(1, loc("UPDATE_MSGBOX_UPDATE_AVAILABLE_1"), loc("UPDATE_MSGBOX_UPDATE_AVAILABLE_2")) == 1)
        return 1;

    if (int32_t rc = upd_dir_ensure(T, "")) return rc;
    say("\n");
    for (const stage_place& p : places) {
        bool avail = false;
        if (int32_t rc = download(r, p, false, &avail)) return rc;
    }
    say("\n");
    out_flush();
    {
        break_off b;
        for (int i = 0; i < 4; ++i) {
            if (!flags[i]) continue;
            if (int32_t rc = locked_install(r, places[i], places[i].kind == UPD_ADO)) return rc;
        }
        for (const stage_place& p : places) upd_dir_remove(p.tdir);
        upd_dir_remove(T);
        say_ovtx("\nAll files were successfully installed.\n");
        if (!upd_env.results) say_ovtx("{.-}\n");
        out_flush();
        util_pump_events();
        set_pref_put_str(UPD_PREF_GROUP, "update_prompt_date", upd_today().c_str());
    }
    // One sentence on what happens next: with exit the user starts the
    // program again; otherwise it restarts by itself, as the message box
    // (when one was shown) has just said.
    if (o.exit || upd_env.batch) {
        util_sleep_ms(2000);
        if (engine_hooks.exec_type_in) engine_hooks.exec_type_in("exit", 0);
        say("\nThe update has completed.  You should restart Orvel now.");
    } else {
        restart(silent);
        say(silent ? "\nThe update has completed.  Orvel restarts now." : "\nThe update has completed.");
    }
    out_flush();
    return 0;
}

int32_t upd_stage(const upd_stage_opts& o)
{
    if (int32_t rc = upd_site_contact(o.from, false)) return rc;
    run_state r;
    r.detail = true;
    r.force = o.force;
    r.justme = true;
    const std::string T = orvel_dir(".tmp");
    stage_place p;
    p.kind = o.kind;
    switch (o.kind) {
    case UPD_ADO: p = {UPD_ADO, o.into.empty() ? upd_env.base : o.into, upd_join(T, "ado"), "", ""}; break;
    case UPD_UTIL:
        p = {UPD_UTIL, o.into.empty() ? orvel_dir("utilities") : o.into, upd_join(T, "utilities"),
             o.cls.empty() ? UPD_UTIL_CLASS : o.cls, ""};
        break;
    case UPD_DOCS: p = {UPD_DOCS, o.into.empty() ? orvel_dir("docs") : o.into, upd_join(T, "docs"), "", ""}; break;
    case UPD_EXE:
        p = {UPD_EXE, o.into.empty() ? upd_env.orvel : o.into, upd_join(T, "bins"),
             o.cls.empty() ? UPD_EXE_CLASS : o.cls, o.name.empty() ? upd_env.app : o.name};
        break;
    }
    const bool lettered = o.kind == UPD_ADO && (o.into.empty() || o.lettered);
    if (int32_t rc = upd_sums_load(upd_current_dir().c_str(), orvel_dir("keys").c_str(), &r.sums))
        return rc;
    if (int32_t rc = upd_dir_ensure(T, "")) return rc;
    bool avail = false;
    if (int32_t rc = download(r, p, false, &avail)) return rc;
    if (avail) {
        break_off b;
        if (int32_t rc = locked_install(r, p, lettered)) return rc;
    }
    if (o.kind == UPD_EXE) {
        upd_tree_remove(p.tdir);
        restart(false);
        return 0;
    }
    upd_tree_remove(p.tdir);
    say("\nThe update has completed.  You should restart Orvel now.");
    return 0;
}
