/*
 * Finds files along a semicolon-separated search path and takes path names apart or puts them
 * together. One table of system directories, filled on first use, gives the path's codewords their
 * meaning; the installation's folders may join it on a later call. The searches share walk:
 * path_list_next cuts out an entry, path_sysdir_expand turns it into a directory when codewords
 * count, and a callback tests it and says whether to stop. The path is the S_ADO macro, for which
 * path_ado_list has a start-up copy. The file name helpers further down work on text and keep no
 * state.
 */
#include "interp/sys/searchpath.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/file_dirs.h"
#include "core/events.h"
#include "core/files.h"
#include "core/hooks.h"
#include "core/output.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/exec/dispatch.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/syntax.h"

// Serves when the environment has no S_ADO or an empty one. Entries are tried from left to right,
// so a file in BASE hides one of the same name in the working directory.
const char PATH_DEFAULT_ADO[] = "BASE;SITE;.;PERSONAL;PLUS;OLDPLACE";

namespace {

constexpr int DIR_MAX = PATH_SYSDIR_MAX;

// ready guards the one-time filling; installed is kept apart because install_dir may still be
// empty at that moment. An empty string in dirs means the directory is not known, and walk then
// skips its codeword.
struct sysdir_table {
    bool ready = false;
    bool installed = false;  // the installation's folders are filled in
    char dirs[SYSDIR_COUNT][DIR_MAX + 1] = {};
    char user[PATH_MAX_ORVEL] = {};
    std::string startup_list;  // the search path before the globals exist
} sd;

// Indexed by the SYSDIR_ ids, so the order here must match theirs: codeword_id returns a position
// in this array, and dirs is indexed with it.
const char* const codewords[SYSDIR_COUNT] = {"ORVEL", "BASE", "SITE", "UPDATES", "PLUS", "PERSONAL", "OLDPLACE"};

bool is_sep(char c) { return c == '/' || c == ':' || c == '\\'; }

// The match is exact and minds case; QRBPLUS is a second spelling of PLUS. An entry such as base
// or BASE/ gets -1 and is handled as an ordinary directory.
int codeword_id(const char* word)
{
    if (strcmp(word, "QRBPLUS") == 0) return SYSDIR_PLUS;
    for (int i = 0; i < SYSDIR_COUNT; ++i)
        if (strcmp(word, codewords[i]) == 0) return i;
    return -1;
}

// Keeps the rule that a known directory ends in a slash, since candidate joins directory and file
// without adding one. Empty text stays empty and so still means not known.
void set_dir(int id, const std::string& dir)
{
    std::string d = dir;
    if (!d.empty() && d.back() != '/') d += '/';
    str_lcopy(sd.dirs[id], d.c_str(), sizeof sd.dirs[id]);
}

// XDG_CONFIG_HOME wins over HOME, and an empty variable counts as unset. HOME=/home/u/ gives
// /home/u/.config/orvel/ without a doubled slash. With neither set, user stays empty, and so do
// PLUS and PERSONAL.
void find_user_dir()
{
    const char* xdg = getenv("XDG_CONFIG_HOME");
    const char* home = getenv("HOME");
    std::string u;
    if (xdg && *xdg) u = std::string(xdg) + "/orvel/";
    else if (home && *home) u = std::string(home) + (home[strlen(home) - 1] == '/' ? "" : "/") + ".config/orvel/";
    str_lcopy(sd.user, u.c_str(), sizeof sd.user);
}

// Appends the text to dst (PATH_MAX_ORVEL bytes); false when it does not fit.
bool append(char* dst, const char* text)
{
    size_t n = strlen(dst), t = strlen(text);
    // The sum leaves out the terminating null, so a sum equal to the buffer size must fail too. On
    // failure dst keeps its old text.
    if (n + t >= static_cast<size_t>(PATH_MAX_ORVEL)) return false;
    memcpy(dst + n, text, t + 1);
    return true;
}

// The candidate dir + [sub/] file, tilde expanded, when it exists.
bool candidate(const char* dir, const char* sub, const char* file, char* out)
{
    out[0] = 0;
    if (!append(out, dir)) return false;
    if (sub) {
        if (!append(out, sub) || !append(out, "/")) return false;
    }
    if (!append(out, file)) return false;
    // Done on the finished path because OLDPLACE is stored as ~/ado/ and walk hands it on that
    // way. A non-zero result counts as not found.
    if (util_expand_tilde(out, 1)) return false;
    return file_exists(out) != 0;
}

// Walks the search path and calls try_dir(directory) for each entry; stops
// when it returns true. expand: codewords are replaced by their directories.
template <typename F>
bool walk(const char* list, int reserve, bool expand, F try_dir, int limit = PATH_ENTRY_LIMIT)
{
    if (!list || !*list) return false;
    char entry[PATH_MAX_ORVEL];
    // Null means the end of the list but also an entry that cannot be taken (an unclosed quote, or
    // too long), so such an entry ends the walk and the ones after it are not tried.
    for (const char* p = list; (p = path_list_next(p, reserve, entry, limit));) {
        if (expand) {
            // A system directory that is not known (no installation or home
            // directory) is not the working directory: skip it.
            if (codeword_id(entry) >= 0 && !*path_sysdir(entry)) continue;
            path_sysdir_expand(entry);
        } else if (*entry && entry[strlen(entry) - 1] != '/') {
            // Without expansion a codeword is a plain folder name: BASE becomes BASE/. An entry
            // with no room left for the slash is passed over.
            if (!append(entry, "/")) continue;
        }
        // A quoted empty entry is still empty here; let through, it would make the candidate a
        // bare file name, looked up in the working directory.
        if (!*entry) continue;
        if (try_dir(entry)) return true;
    }
    return false;
}

std::string file_name(const char* name, const char* ext)
{
    // The dot is added here, so ext comes without one; a null or empty ext leaves the name as it
    // is.
    std::string f = name;
    if (ext && *ext) f += std::string(".") + ext;
    return f;
}

int ext_length(const char* ext) { return ext ? static_cast<int>(strlen(ext)) : 0; }

// The n-th place along list where dir + file1, or else dir + file2 (when
// not null), exists: each directory is tried as it is, then its
// subdirectory sub. 1 with the path in out, or 0.
int find_nth(const char* list, int reserve, bool expand, const char* sub, const char* file1, const char* file2, int n,
             char* out)
{
    // Hits are counted over all directories and both places in each: with foo.ado in BASE and
    // again in BASE's f folder, n = 1 gives the first and n = 2 the second. file2 is tried only
    // where file1 fails, so a place holding both counts once. An n below 1 finds nothing.
    int seen = 0;
    char cand[PATH_MAX_ORVEL];
    const bool found = walk(list, reserve, expand, [&](const char* dir) {
        for (const char* s : {static_cast<const char*>(nullptr), sub})
            if ((candidate(dir, s, file1, cand) || (file2 && candidate(dir, s, file2, cand))) && ++seen == n)
                return true;
        return false;
    });
    if (found) str_lcopy(out, cand, PATH_MAX_ORVEL);
    return found ? 1 : 0;
}

// Skips a leading double quote of a source name when it may be quoted.
const char* source_word(const char* name, int quoted) { return quoted && name[0] == '"' ? name + 1 : name; }

// A DISKETTE or CD source name asks the interface for a path, which
// takes the name's place; the terminal has no panel, so none is chosen.
int32_t panel_source(char* name, int quoted, const char* word)
{
    // Other names return 0 unchanged. Only the leading quote is skipped, so the word must end the
    // string; a chosen path then replaces the whole name, its quote included, and name needs
    // PATH_MAX_ORVEL bytes.
    if (strcmp(source_word(name, quoted), word) != 0) return 0;
    char chosen[PATH_MAX_ORVEL];
    if (gui_open_panel_path(chosen) && chosen[0]) {
        str_lcopy(name, chosen, PATH_MAX_ORVEL);
        return 0;
    }
    out_level = OUT_ERROR;
    out_text("QRB diskette not mounted\n");
    return 603;
}

}  // namespace

// ---- System directories -------------------------------------------------------

namespace {

// The installation's own folders, each where nothing else was set.
void fill_install_dirs()
{
    sd.installed = true;
    // The subfolder names are added with no separator between, so install_dir must end in a slash
    // itself. Entries already set are kept, so a directory given to path_sysdir_set before the
    // installation was known survives.
    const std::string orvel = install_dir;
    const std::pair<int, const char*> dirs[] = {
        {SYSDIR_ORVEL, ""}, {SYSDIR_BASE, "ado/base/"}, {SYSDIR_SITE, "ado/site/"}, {SYSDIR_UPDATES, "ado/updates/"}};
    for (const auto& [id, sub] : dirs)
        if (!sd.dirs[id][0]) set_dir(id, orvel + sub);
}

}  // namespace

int prog_adopath_init()
{
    // The functions that read or set the table call this first, so it must stay cheap and
    // repeatable. Only the call that fills the table can return 1, for no installation; later ones
    // return 0 until prog_adopath_forget.
    if (sd.ready) {
        // The desktop program looks up texts of its windows before start-up
        // has found the installation; its folders join once it is known.
        if (!sd.installed && install_dir[0]) fill_install_dirs();
        return 0;
    }
    sd.ready = true;
    find_user_dir();
    if (install_dir[0]) fill_install_dirs();
    // An unknown user folder must leave PLUS and PERSONAL empty: adding to an empty text would
    // give ado/plus/, a folder relative to the working directory.
    std::string user = sd.user;
    set_dir(SYSDIR_PLUS, user.empty() ? "" : user + "ado/plus/");
    set_dir(SYSDIR_PERSONAL, user.empty() ? "" : user + "ado/personal/");
    set_dir(SYSDIR_OLDPLACE, "~/ado/");
    const char* env = getenv("S_ADO");
    sd.startup_list = env && *env ? env : PATH_DEFAULT_ADO;
    return install_dir[0] ? 0 : 1;
}

// The next use fills the table again from the environment and install_dir, losing what
// path_sysdir_set had stored. A pointer path_ado_list returned from startup_list must not be used
// after this.
void prog_adopath_forget() { sd = sysdir_table{}; }

// Null means the word is no codeword, an empty string a codeword whose directory is not known.
// path_sysdir_expand relies on the difference.
const char* path_sysdir(const char* codeword)
{
    int id = codeword_id(codeword);
    return id < 0 ? nullptr : path_sysdir_by_id(id);
}

const char* path_sysdir_by_id(int id)
{
    prog_adopath_init();
    return id >= 0 && id < SYSDIR_COUNT ? sd.dirs[id] : "";
}

int32_t path_sysdir_set(const char* codeword, const char* dir)
{
    // Must come before set_dir: a first filling that ran later would write the defaults of PLUS,
    // PERSONAL and OLDPLACE over the new value.
    prog_adopath_init();
    int id = codeword_id(codeword);
    if (id < 0) return 111;
    // The installation's own directory comes from install_dir alone, so setting it is refused.
    if (id == SYSDIR_ORVEL) return 198;
    size_t n = strlen(dir);
    // set_dir may add a slash, so a text of exactly DIR_MAX characters fits only when it already
    // ends in one.
    if (n > DIR_MAX || (n == DIR_MAX && dir[n - 1] != '/')) return 198;
    set_dir(id, dir);
    return 0;
}

const char* path_user_dir()
{
    prog_adopath_init();
    return sd.user;
}

// ---- The search path ----------------------------------------------------------

const char* path_list_next(const char* pos, int reserve, char* entry, int limit)
{
    // Called again with the returned position until that is null. The separators before an entry
    // are skipped at the start of the call, so doubled semicolons give no empty entries: A;;"B
    // C";D yields A, B C and D. Whenever null is returned, entry is empty.
    entry[0] = 0;
    if (!pos) return nullptr;
    const char* p = pos;
    while (*p == ' ' || *p == ';') ++p;
    if (!*p) return nullptr;
    const char* from;
    const char* to;
    const char* next;
    if (p[0] == '`' && p[1] == '"') {
        // Compound quotes nest, so only the closing mark that brings depth back to 0 ends the
        // entry: `"a `"b"' c"' yields a `"b"' c, with the inner marks kept.
        int depth = 0;
        const char* q = p;
        for (;;) {
            if (!*q) return nullptr;
            if (q[0] == '`' && q[1] == '"') {
                ++depth;
                q += 2;
            } else if (q[0] == '"' && q[1] == '\'') {
                q += 2;
                if (--depth == 0) break;
            } else {
                ++q;
            }
        }
        from = p + 2;
        to = q - 2;
        next = q;
    } else if (*p == '"') {
        const char* q = strchr(p + 1, '"');
        if (!q) return nullptr;
        from = p + 1;
        to = q;
        next = q + 1;
    } else {
        // An unquoted entry runs up to the semicolon, trailing blanks included, so "BASE ;SITE"
        // yields "BASE " with its blank, which codeword_id does not match.
        const char* q = strchr(p, ';');
        if (!q) q = p + strlen(p);
        from = p;
        to = q;
        next = q;
    }
    long len = to - from;
    // reserve leaves room for what the caller will append, such as an extension; the second test
    // keeps the copy within entry whatever limit was passed.
    if (len > limit - reserve || len >= PATH_MAX_ORVEL) return nullptr;
    memcpy(entry, from, static_cast<size_t>(len));
    entry[len] = 0;
    return next;
}

// entry needs PATH_MAX_ORVEL bytes, since a short codeword can become a long directory. Other text
// gains a final slash if it lacks one and there is room; empty text stays empty.
char* path_sysdir_expand(char* entry)
{
    if (const char* dir = path_sysdir(entry)) {
        str_lcopy(entry, dir, PATH_MAX_ORVEL);
        return entry;
    }
    size_t n = strlen(entry);
    if (n > 0 && entry[n - 1] != '/' && n + 1 < static_cast<size_t>(PATH_MAX_ORVEL)) {
        entry[n] = '/';
        entry[n + 1] = 0;
    }
    return entry;
}

const char* path_ado_list()
{
    // A macro that exists wins even when it is empty, and walk then finds nothing. Once start-up
    // is over a missing macro gives null, which walk also takes as an empty path.
    if (const char* m = mac_find("S_ADO")) return m;
    // Before the globals exist the start-up copy serves.
    if (init_stage <= 14) {
        prog_adopath_init();
        return sd.startup_list.c_str();
    }
    return nullptr;
}

// regress.ado is looked for in each directory itself and then in its r folder, the name
// prog_subdir_for gives. Raising n steps through the files that earlier ones hide.
int path_find_ado(const char* name, const char* ext, int n, char* out)
{
    const std::string file = file_name(name, ext);
    char sub[16];
    prog_subdir_for(file.c_str(), sub);
    return find_nth(path_ado_list(), ext_length(ext), true, sub, file.c_str(), nullptr, n, out);
}

int path_find_ado2(const char* name, const char* ext1, const char* ext2, int n, char* out)
{
    const std::string f1 = file_name(name, ext1), f2 = file_name(name, ext2);
    char sub[16];
    prog_subdir_for(f1.c_str(), sub);
    // Directory entries must leave room for either file, so the longer extension counts. The
    // subfolder, though, comes from the first file name and serves both.
    const int reserve = std::max(ext_length(ext1), ext_length(ext2));
    return find_nth(mac_find("S_ADO"), reserve, true, sub, f1.c_str(), f2.c_str(), n, out);
}

int path_find_ado_literal(const char* name, const char* ext, char* out)
{
    const std::string file = file_name(name, ext);
    char sub[16];
    prog_subdir_for(file.c_str(), sub);
    // With expand false, codewords are taken as folder names; a leading tilde is still expanded,
    // in candidate.
    return find_nth(mac_find("S_ADO"), ext_length(ext), false, sub, file.c_str(), nullptr, 1, out);
}

int path_find_on_adopath(char* name)
{
    // name is both input and result, so candidates are built in cand and name changes only on a
    // hit. Its whole length is the reserve: the longer the name, the shorter the directories that
    // still pass. Subfolders are not tried.
    char cand[PATH_MAX_ORVEL];
    const bool found = walk(
        mac_find("S_ADO"), static_cast<int>(strlen(name)), true,
        [&](const char* dir) { return candidate(dir, nullptr, name, cand); }, DIR_MAX);
    if (found) str_lcopy(name, cand, PATH_MAX_ORVEL);
    return found ? 1 : 0;
}

int path_scan_resources(void (*each)(const char* path))
{
    static bool done = false;
    if (done) return 1;
    const char* list = path_ado_list();
    if (!list) return 0;
    // Set only once there is a path, so a call made too early returns 0 and can be repeated. After
    // a scan, further calls return 1 without calling each.
    done = true;
    auto list_dir = [&](const std::string& dir) {
        DIR* d = opendir(dir.c_str());
        if (!d) return;
        static const char EXT[] = ".resource";
        const size_t ext = sizeof EXT - 1;
        while (const dirent* e = readdir(d)) {
            const size_t n = strlen(e->d_name);
            // The path passed on is a temporary, so each must copy what it wants to keep. A file
            // named just .resource has no stem and is passed over.
            if (n > ext && strcmp(e->d_name + n - ext, EXT) == 0) each((dir + e->d_name).c_str());
        }
        closedir(d);
    };
    walk(list, 0, true, [&](const char* dir) {
        list_dir(dir);
        list_dir(std::string(dir) + "resource/");
        return false;
    });
    return 1;
}

namespace {

// An S_ADO directory with its codeword and tilde expanded.
std::string expanded_dir(const char* dir)
{
    char buf[PATH_MAX_ORVEL];
    str_lcopy(buf, dir, sizeof buf);
    util_expand_tilde(buf, 0);
    return buf;
}

// The regular files of dir whose extension is ext, in the order the
// directory gives them: their names without the extension, cut to
// slot_len - 1 bytes, at most max of them.
std::vector<std::string> dir_list_ext(const std::string& dir, const char* ext, int slot_len, int max)
{
    std::vector<std::string> names;
    file_dir* d = file_dir_open(dir.c_str());
    if (!d) return names;
    char got[PATH_MAX_ORVEL];
    while (static_cast<int>(names.size()) < max) {
        const char* name = file_dir_next(d, FILE_DIR_FILES);
        if (!name) break;
        prog_path_ext(got, name, 16);
        if (strcmp(got, ext) != 0) continue;
        std::string stem(name, strlen(name) - strlen(ext));
        // Cut before merging, so that path_list_files compares names as the caller will see them:
        // two that differ only beyond the cut can be merged into one.
        if (static_cast<int>(stem.size()) > slot_len - 1) stem.resize(static_cast<size_t>(slot_len - 1));
        names.push_back(stem);
    }
    file_dir_close(d);
    return names;
}

}  // namespace

int path_list_files(char* slots, int slot_len, int count, const char* ext)
{
    const char* list = mac_find("S_ADO");
    if (!list || !*list || slot_len < 1 || count < 1) return 0;
    std::string dot = ext[0] == '.' ? ext : std::string(".") + ext;
    if (dot.size() > 128) dot.resize(128);
    std::vector<std::string> names;
    bool merged = false;
    auto add = [&](std::vector<std::string> more) {
        if (more.empty()) return;
        // The first non-empty batch is taken as it comes, in directory order; sorting and the
        // removal of duplicates begin with the second.
        if (names.empty() && !merged) {
            names = std::move(more);
            merged = true;
            return;
        }
        // Names beyond count are dropped before the sort, so earlier directories win over
        // alphabetical order: with count 3, b a followed by d c becomes b a d and then a b d.
        for (std::string& m : more)
            if (static_cast<int>(names.size()) < count) names.push_back(std::move(m));
        std::stable_sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
    };
    walk(list, 0, true, [&](const char* entry) {
        const std::string dir = expanded_dir(entry);
        if (!file_dir_exists(dir.c_str())) return false;
        add(dir_list_ext(dir, dot.c_str(), slot_len, count - 1));
        // Besides the directory itself, its folders a to z are read, the lower-case first-letter
        // folders that prog_subdir_for names. One that does not exist gives an empty batch, which
        // add ignores.
        for (char c = 'a'; c <= 'z'; ++c) add(dir_list_ext(dir + c + "/", dot.c_str(), slot_len, count - 1));
        return false;
    });
    for (size_t i = 0; i < names.size(); ++i) str_lcopy(slots + i * static_cast<size_t>(slot_len), names[i].c_str(), static_cast<size_t>(slot_len));
    return static_cast<int>(names.size());
}

int32_t path_java_classpath(char* out, int capacity)
{
    if (capacity < 1) return 5001;
    out[0] = 0;
    size_t len = 0;
    const char* list = mac_find("S_ADO");
    bool full = false;
    auto append = [&](const std::string& text) {
        // Counts the terminating null and one spare byte. A piece that does not fit is left out
        // whole, so out remains a proper string although 5001 is returned.
        if (len + text.size() + 2 > static_cast<size_t>(capacity)) {
            full = true;
            return false;
        }
        memcpy(out + len, text.c_str(), text.size() + 1);
        len += text.size();
        return true;
    };
    auto add_dir = [&](const std::string& dir) {
        file_dir* d = file_dir_open(dir.c_str());
        // A directory that cannot be opened is no failure: true lets the walk go on, and false is
        // kept for a full buffer. A folder a/ holding x.jar adds a/:a/x.jar: to the text.
        if (!d) return true;
        bool ok = append(dir + ":");
        char got[PATH_MAX_ORVEL];
        while (ok) {
            const char* name = file_dir_next(d, FILE_DIR_FILES);
            if (!name) break;
            prog_path_ext(got, name, 16);
            if (strcmp(got, ".jar") == 0) ok = append(dir + name + ":");
        }
        file_dir_close(d);
        return ok;
    };
    walk(list, 0, true, [&](const char* entry) {
        const std::string dir = expanded_dir(entry);
        // The callback's sense is reversed, since true stops walk: once the buffer is full neither
        // the jar folder nor later entries are tried.
        return !add_dir(dir) || !add_dir(dir + "jar/");
    });
    return full ? 5001 : 0;
}

int path_dir_exists(const char* path)
{
    // Tests by opening, so a plain file, or a directory the process may not read, also gives 0.
    DIR* d = opendir(path);
    if (!d) return 0;
    closedir(d);
    return 1;
}

int32_t path_sysdir_list()
{
    // Indent and word length add up to 8 in each row, which lines up the colons: 3 + 5 for ORVEL,
    // 4 + 4 for BASE, 0 + 8 for PERSONAL. UPDATES is not listed.
    static const struct {
        int indent;
        int id;
    } rows[] = {{3, SYSDIR_ORVEL}, {4, SYSDIR_BASE},     {4, SYSDIR_SITE},
                {4, SYSDIR_PLUS},  {0, SYSDIR_PERSONAL}, {0, SYSDIR_OLDPLACE}};
    for (const auto& r : rows) {
        out_level = OUT_TEXT;
        out_spaces(r.indent);
        out_text(codewords[r.id]);
        out_text(":  ");
        out_level = OUT_RESULT;
        out_text(path_sysdir_by_id(r.id));
        out_newline();
    }
    return break_flag;
}

// ---- File names ---------------------------------------------------------------

char* prog_path_join(char* dst, const char* dir, const char* name)
{
    if (!dst) return dst;
    if (!dir || !name) {
        const char* s = dir ? dir : name ? name : "";
        // memmove because the part given may be dst itself. A text cut by strnlen brings no null
        // along, hence the one set in the last byte.
        memmove(dst, s, strnlen(s, PATH_MAX_ORVEL - 1) + 1);
        dst[PATH_MAX_ORVEL - 1] = 0;
        return dst;
    }
    std::string n = name;  // name may share memory with dst
    if (!*dir) {
        str_lcopy(dst, n.c_str(), PATH_MAX_ORVEL);
        return dst;
    }
    if (n.empty()) {
        if (dst != dir) str_lcopy(dst, dir, PATH_MAX_ORVEL);
        return dst;
    }
    if (dst != dir) str_lcopy(dst, dir, PATH_MAX_ORVEL);

    size_t rest = 0;  // where the rest of name starts
    if (n.size() >= 3 && n[0] == '.') {
        long from = static_cast<long>(strlen(dst)) - 2;  // the first search skips a final separator
        // Each leading ../ takes one directory off the end of dst and three characters off name:
        // a/b/ with ../c is cut at the slash after a and gives a/c.
        while (n.compare(rest, 2, "..") == 0 && rest + 2 < n.size() && is_sep(n[rest + 2])) {
            long cut = -1;
            for (long i = from; i >= 1; --i)
                if (is_sep(dst[i])) {
                    cut = i;
                    break;
                }
            if (cut >= 0) dst[cut] = 0;
            else dst[0] = 0;
            from = cut - 1;
            rest += 3;
            if (!dst[0] || n[rest] != '.') break;
        }
    }
    std::string tail = n.substr(rest);
    if (!dst[0]) {
        if (!tail.empty()) str_lcopy(dst, tail.c_str(), PATH_MAX_ORVEL);
        return dst;
    }
    if (tail.empty()) return dst;
    for (char& c : tail)
        if (is_sep(c)) c = '/';
    // One leading separator is dropped so that the slash is not doubled; a name such as /b is thus
    // placed under the directory, a with /b giving a/b.
    if (tail[0] == '/') tail.erase(0, 1);
    std::string out = dst;
    if (out.back() != '/') out += '/';
    out += tail;
    str_lcopy(dst, out.c_str(), PATH_MAX_ORVEL);
    return dst;
}

void prog_path_split(const char* path, char* dir_out, char* name_out)
{
    std::string dir, name;
    if (path && prog_is_url(path)) {
        dir = path;
        if (!dir.empty() && dir.back() == '/') dir.pop_back();
        size_t scheme = dir.find("//");
        size_t last = dir.rfind('/');
        // Keeps the second slash of the // from being taken for the last separator, so a bare host
        // stays whole in dir and name is empty.
        if (last != std::string::npos && last > scheme + 1) {
            name = dir.substr(last + 1);
            dir.erase(last);
        }
    } else if (path && *path) {
        dir = path;
        for (char& c : dir)
            if (is_sep(c)) c = '/';
        // A lone / is all directory. Otherwise one final slash goes first: a/b/ gives a and b, /a
        // gives / and a, and a plain a gives an empty directory.
        if (dir != "/") {
            if (dir.back() == '/') dir.pop_back();
            size_t last = dir.rfind('/');
            if (last == std::string::npos) {
                name = dir;
                dir.clear();
            } else {
                name = dir.substr(last + 1);
                dir.erase(last == 0 ? 1 : last);
            }
        }
    }
    // Both parts were built in strings of their own, so an output may be the buffer path points
    // to; either output may be null.
    if (dir_out) str_lcopy(dir_out, dir.c_str(), PATH_MAX_ORVEL);
    if (name_out) str_lcopy(name_out, name.c_str(), PATH_MAX_ORVEL);
}

const char* prog_path_base(const char* path)
{
    // The result points into path and lives as long as it does. A path ending in a separator gives
    // an empty string.
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (is_sep(*p)) base = p + 1;
    return base;
}

char* prog_path_ext(char* dst, const char* path, int n)
{
    dst[0] = 0;
    long len = static_cast<long>(strlen(path));
    if (len < 2) return dst;
    // The extension with its dot may have at most n - 1 characters, so dst needs n bytes: with n =
    // 10, .ovbcal (7) is found, but one of 10 is not. The loop stops above index 0, so the name
    // .ado alone has no extension.
    long low = len - n > 0 ? len - n : 0;
    for (long i = len - 1; i > low; --i) {
        if (path[i] == '.') {
            memcpy(dst, path + i, static_cast<size_t>(len - i) + 1);
            return dst;
        }
        if (is_sep(path[i])) return dst;
    }
    return dst;
}

char* prog_path_noext(char* path)
{
    // Cuts path in place at the last dot after the last separator, with no limit on length. Index
    // 0 is not tested, so .ado alone stays whole.
    for (long i = static_cast<long>(strlen(path)) - 1; i >= 1; --i) {
        if (path[i] == '.') {
            path[i] = 0;
            break;
        }
        if (is_sep(path[i])) break;
    }
    return path;
}

namespace {
bool ext_in(const char* path, const char* const* table)
{
    char ext[16];
    // Extensions over nine characters, dot included, come back empty and match nothing, so a
    // longer table entry would need a larger number here. The tables must end in a null entry,
    // where the loop stops.
    prog_path_ext(ext, path, 10);
    for (const char* const* t = table; *t; ++t)
        if (strcmp(ext, *t) == 0) return true;
    return false;
}
}  // namespace

int prog_ext_is_text(const char* path)
{
    static const char* const text[] = {".do",    ".ado",  ".mnu", ".hlp", ".ovhlp", ".class", ".trelm",
                                       ".scheme", ".ovbcal", ".style", ".key", ".dlg", ".idlg", ".ihlp",
                                       ".maint", ".tut", ".raw", ".txt", ".dct", ".csv", nullptr};
    // The comparison minds case: x.do gives 1, x.DO gives 0.
    return ext_in(path, text) ? 1 : 0;
}

int prog_ext_on_adopath(const char* path)
{
    static const char* const kept[] = {".ado",   ".mnu",  ".png",   ".hlp",   ".ovhlp", ".ovbcal", ".class",
                                       ".dlg",   ".idlg", ".ihlp",  ".jar",   ".scheme", ".plugin", ".style",
                                       ".trelm", ".mlib", ".mo",    ".key",   ".maint", nullptr};
    return ext_in(path, kept) ? 1 : 0;
}

char* prog_subdir_for(const char* file, char* dst)
{
    char ext[16];
    prog_path_ext(ext, file, 12);
    if (strcmp(ext, ".style") == 0 || strcmp(ext, ".jar") == 0 || strcmp(ext, ".resource") == 0) {
        // The longest of the three, resource, takes nine bytes with its null; dst must hold that.
        // Other files use their first character as it stands: Foo.ado gives F, and an empty name
        // gives an empty text.
        strcpy(dst, ext + 1);
    } else {
        dst[0] = file[0];
        dst[1] = 0;
    }
    return dst;
}

char* prog_path_absolute(const char* path, const char* cwd, char* dst, int size, int keep_dot)
{
    // Whenever null is returned, dst has not been written. The work is on text alone: the file
    // need not exist, and symbolic links are not resolved.
    if (!path || !dst || size < 1) return nullptr;
    if (prog_is_url(path)) {
        str_lcopy(dst, path, static_cast<size_t>(size));
        return dst;
    }
    char p[PATH_MAX_ORVEL];
    str_lcopy(p, path, sizeof p);
    if (util_expand_tilde(p, 0)) return nullptr;
    if (!keep_dot) {
        // A final "." after a file name asks for no extension; "." and
        // ".." are directories and keep theirs.
        size_t n = strlen(p);
        if (n >= 2 && p[n - 1] == '.' && p[n - 2] != '.' && p[n - 2] != '/') p[n - 1] = 0;
    }
    std::string here;
    if (!cwd) {
        std::string buf(static_cast<size_t>(size) + 1, '\0');
        if (!getcwd(buf.data(), buf.size())) return nullptr;
        here = buf.c_str();
        cwd = here.c_str();
    }
    std::string s = p;
    // A path that is already absolute is copied as it stands, so a ../ inside it remains.
    if (!s.empty() && s[0] == '/') {
        if (s.size() >= static_cast<size_t>(size)) return nullptr;
        memcpy(dst, s.c_str(), s.size() + 1);
        return dst;
    }
    if (cwd[0] != '/' || size <= 1) return nullptr;
    std::string base = cwd;
    while (base.size() > 1 && base.back() == '/') base.pop_back();

    std::string out;
    if (s == "." || s == "./") {
        out = base;
        if (s == "./" && base != "/") out += '/';
    } else {
        size_t end = base == "/" ? 0 : base.size();  // the current directory is base[0, end)
        size_t i = 0;
        // Only leading steps are folded. From /a/b, ../c moves end from 4 to 2 and gives /a/c;
        // steps above the root leave end at 0, so ../../../c gives /c. In x/../y nothing is
        // folded.
        for (;;) {
            if (s.compare(i, 3, "../") == 0) {
                size_t slash = base.rfind('/', end == 0 ? 0 : end - 1);
                end = slash == std::string::npos ? 0 : slash;
                i += 3;
            } else if (s.compare(i, 2, "./") == 0) {
                i += 2;
            } else if (s.compare(i, std::string::npos, "..") == 0) {
                size_t slash = base.rfind('/', end == 0 ? 0 : end - 1);
                end = slash == std::string::npos ? 0 : slash;
                i += 2;
                break;
            } else {
                break;
            }
        }
        std::string rest = s.substr(i);
        out = base.substr(0, end);
        // With no rest, a slash is added only if the path ended in one or the root was reached:
        // from /a/b, .. gives /a and ../ gives /a/.
        if (!rest.empty() || (!s.empty() && s.back() == '/') || end == 0) out += '/';
        out += rest;
    }
    if (out.size() >= static_cast<size_t>(size)) return nullptr;
    memcpy(dst, out.c_str(), out.size() + 1);
    return dst;
}

int32_t prog_source_diskette(char* name, int quoted) { return panel_source(name, quoted, "DISKETTE"); }

int32_t prog_source_cd(char* name, int quoted) { return panel_source(name, quoted, "CD"); }

char* prog_source_site(char* name)
{
    // The test of the sixth character keeps a longer word such as ORVELX from matching; ORVEL/pkg
    // keeps its /pkg behind the site's text.
    if (strncmp(name, "ORVEL", 5) == 0 && (name[5] == 0 || name[5] == '/')) {
        std::string s = std::string(PATH_PACKAGE_SITE) + (name + 5);
        str_lcopy(name, s.c_str(), PATH_MAX_ORVEL);
    }
    return name;
}
