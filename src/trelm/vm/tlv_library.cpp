// The search for functions in object files and libraries, and the library
// list it walks.
#include "trelm/vm/tlv_library.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/file_door.h"
#include "core/file_errors.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "interp/sys/searchpath.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_objfile.h"
#include "trelm/vm/tlv_vmstate.h"
#include "trelm/compiler/tlc_driver.h"

// Resolves a function that may sit in an object file or a library, and keeps the library list that
// this search walks. tl_find_in_files runs two steps, object file and libraries, in the order
// set_trelmmofirst picks; both hand each candidate to lib_try, and a tl_find_state carries the
// outcome between them. tl_autoload loads what is found, while tl_which_file only reports where it
// is. Neither refreshes set_trelmlibs, so the search uses the list as it stands. Loaded functions
// add to t_albytes, the total that tl_cache_trim brings back under its limit.
bool tl_mlib_official_mode = false;

namespace {

constexpr const char* lib_OFFICIAL = "ltrelm";

// Status starts at 1, so a search that returns before trying a file reads as not found.
void lib_clear(tl_find_state* s)
{
    s->status = 1;
    s->release = 0;
    s->where[0] = 0;
    s->note_status = 0;
    s->note_release = 0;
    s->note_where[0] = 0;
    s->loaded = nullptr;
    s->folder[0] = 0;
}

// One file: status 0 found (loaded when load), 1 absent, 2/3 release
// mismatch, 4 unreadable or damaged, 5 a folder.
void lib_try(tl_find_state* s, int load, const char* file, int search, const char* class_name, const char* name)
{
    tl_mlib_dir* d = tl_mlib_dir_new();
    if (!d) {
        s->status = 4;
        return;
    }
    // With search 0 the file is a path already resolved by the object file step; with 1 it is a
    // bare library name still to be located.
    const int fd = tl_mlib_open(d, file, TL_MLIB_QUIET, search);
    if (fd < 0) {
        tl_mlib_dir_free(d);
        s->status = fd == -603 ? 5 : 4;
        return;
    }
    tl_mlib_member m;
    int32_t release = 0;
    const int cls = tl_mlib_seek_member(fd, d, class_name, name, &m, &release);
    tl_mlib_dir_free(d);
    if (cls != 0) {
        file_close(fd);
        // Maps the member search's answer to a status: -1 becomes 1 (absent), -2 becomes 4, 1
        // becomes 2 (too old) and any other nonzero answer becomes 3 (too new).
        s->status = cls == -1 ? 1 : cls == -2 ? 4 : cls == 1 ? 2 : 3;
        s->release = release;
        return;
    }
    s->release = release;
    if (!load) {
        file_close(fd);
        s->status = 0;
        return;
    }
    int32_t* code = tl_mlib_load_code(fd, &m, 1);
    file_close(fd);
    if (!code) {
        s->status = 4;
        return;
    }
    const bool member = class_name && *class_name;
    tl_function* f = tlc_object_create(nullptr, member ? class_name : name, member ? name : nullptr, m.words,
                                       m.eltype, m.orgtype, code);
    // The code buffer belongs to this function and is released whether or not the object was
    // created.
    free(code);
    if (!f) {
        out_level_scope lvl(OUT_ERROR);
        out_textf("cannot create %s%s%s():  insufficient memory\n", member ? class_name : name,
                  member ? "::" : "", member ? name : "");
        s->status = 4;
        return;
    }
    // The mark tl_cache_trim looks for: a function without it is never freed there. Its length
    // goes into t_albytes at the same time.
    f->loaded = 1;
    t_albytes += static_cast<int64_t>(f->len);
    s->loaded = f;
    s->status = 0;
}

// Keeps one release mismatch for the final message. Too new outranks too old, and among equals the
// first stays: too old in one library, then too new in another, leaves the second noted.
void lib_note(tl_find_state* s)
{
    if (s->status != 2 && s->status != 3) return;
    if (s->note_status == 3) return;
    if (s->status == 2 && s->note_status != 0) return;
    s->note_status = s->status;
    s->note_release = s->release;
    str_lcopy(s->note_where, s->where, sizeof s->note_where);
}

void lib_mo_step(tl_find_state* s, int load, const char* class_name, const char* name)
{
    char path[PATH_MAX_ORVEL];
    // A member function is looked for in the object file named after its class. When there is no
    // such file, the status stays as the caller had it.
    if (!path_find_ado(*class_name ? class_name : name, "mo", 1, path)) return;
    util_pump_events();
    if (break_flag) return;
    str_lcopy(s->where, path, sizeof s->where);
    lib_try(s, load, path, 0, class_name, name);
    // The libraries may still hold the function; if not, the folder is
    // why it was not had.
    if (s->status == 5) str_lcopy(s->folder, path, sizeof s->folder);
    if (s->status != 0) lib_note(s);
}

// Tries the libraries in list order until one holds the function. Every failure, even an
// unreadable library, ends as status 1; only release mismatches survive, through lib_note.
void lib_mlib_step(tl_find_state* s, int load, const char* class_name, const char* name)
{
    // Works on a copy, so a change to the setting while events are pumped cannot disturb the walk.
    const std::string list = set_trelmlibs;
    size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && strchr(" \t:;", list[i])) ++i;
        size_t j = i;
        while (j < list.size() && !strchr(" \t:;", list[j])) ++j;
        // Only separators were left at the end of the list.
        if (j == i) break;
        const std::string lib = list.substr(i, j - i);
        i = j;
        util_pump_events();
        if (break_flag) return;
        str_lcopy(s->where, lib.c_str(), sizeof s->where);
        lib_try(s, load, lib.c_str(), 1, class_name, name);
        if (s->status == 0) return;
        lib_note(s);
    }
    s->status = 1;
}

void lib_print_note(const tl_find_state* s, const char* class_name, const char* name)
{
    out_level_scope lvl(OUT_TEXT);
    char rel[32];
    snprintf(rel, sizeof rel, "%d.%02d", s->note_release / 100, s->note_release % 100);
    const size_t n = strlen(rel);
    // Drops one trailing zero: 1410 prints as 14.1 and 1400 as 14.0, while 1405 stays 14.05.
    if (rel[n - 1] == '0') rel[n - 1] = 0;
    out_ovtx("{p}\n");
    out_text("(");
    if (*class_name) out_textf("%s::", class_name);
    out_textf("%s() in %s,\n", name, s->note_where);
    out_textf("compiled by Orvel %s,\n", rel);
    out_textf("is too %s to be run by this version of Orvel\n", s->note_status == 2 ? "old" : "new");
    out_text("and so was ignored)\n");
    out_ovtx("{p_end}\n");
}

// Collects the library names of one directory: files named l*.mlib with no
// other dot.
void lib_scan_dir(const std::string& dir, std::vector<std::string>& found)
{
    // dir must end in a slash, since file names are appended to it directly. A directory that
    // cannot be opened adds nothing.
    DIR* dp = opendir(dir.c_str());
    if (!dp) return;
    while (const dirent* e = readdir(dp)) {
        const char* fn = e->d_name;
        // The first dot must begin the whole ending, so lfoo.mlib passes and lfoo.x.mlib does not.
        const char* dot = strchr(fn, '.');
        if (!dot || strcmp(dot, ".mlib") != 0 || fn[0] != 'l') continue;
        const std::string full = dir + fn;
        struct stat st;
        if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const std::string base(fn, static_cast<size_t>(dot - fn));
        if (base.size() > 128 || found.size() >= 250) continue;
        // Only the bare name is stored, so a library of the same name in a later directory is
        // dropped.
        bool dup = false;
        for (const auto& f : found) dup = dup || f == base;
        if (!dup) found.push_back(base);
    }
    closedir(dp);
}

void lib_list_append(std::string& list, const std::string& name)
{
    // The separator counts towards the limit. A name that does not fit is skipped whole, and a
    // shorter one after it may still go in.
    const size_t add = name.size() + (list.empty() ? 0 : 1);
    if (list.size() + add > static_cast<size_t>(TL_LIBLIST_MAX)) return;
    if (!list.empty()) list += ';';
    list += name;
}

}  // namespace

void tl_find_in_files(tl_find_state* s, int load, const char* class_name, const char* name)
{
    lib_clear(s);
    if (!class_name) class_name = "";
    if (!name) name = "";
    if (!*class_name && !*name) return;
    // A class given without a member is searched for as a plain name: ("A", "") becomes ("", "A").
    if (!*name) name = class_name, class_name = "";
    if (set_trelmmofirst) {
        lib_mo_step(s, load, class_name, name);
        if (s->status != 0 && !break_flag) lib_mlib_step(s, load, class_name, name);
    } else {
        lib_mlib_step(s, load, class_name, name);
        if (s->status != 0 && !break_flag) lib_mo_step(s, load, class_name, name);
    }
    if (s->status != 0 && !break_flag && s->note_status != 0 && out_threshold <= 2)
        lib_print_note(s, class_name, name);
    // A folder in the object file's place is reported only after both steps have failed, because a
    // library may still supply the function.
    if (s->status != 0 && !break_flag && s->folder[0]) {
        s->status = 5;
        str_lcopy(s->where, s->folder, sizeof s->where);
    }
}

tl_function* tl_autoload(const char* class_name, const char* name, int32_t* rc)
{
    tl_find_state s;
    tl_find_in_files(&s, 1, class_name, name);
    if (rc) *rc = 0;
    if (s.status == 0) return s.loaded;
    if (s.status == 5 && rc) {
        file_error_msg(s.where, "is a directory");
        *rc = 603;
    }
    return nullptr;
}

// Searches without loading, so no function object is made. where is written only when the answer
// is 1.
int tl_which_file(const char* class_name, const char* name, char* where)
{
    tl_find_state s;
    tl_find_in_files(&s, 0, class_name, name);
    if (s.status != 0) return 0;
    str_lcopy(where, s.where, sizeof s.where);
    return 1;
}

void tl_mlib_index_build()
{
    std::vector<std::string> found;
    if (const char* ado = path_ado_list()) {
        char entry[PATH_MAX_ORVEL];
        for (const char* p = ado; (p = path_list_next(p, 0, entry));) {
            path_sysdir_expand(entry);
            if (!*entry) continue;
            std::string dir = entry;
            if (dir.back() != '/') dir += '/';
            // The l subdirectory is scanned before the directory itself, which decides the order
            // in which names are found.
            lib_scan_dir(dir + "l/", found);
            lib_scan_dir(dir, found);
        }
    }
    // Three passes fix the search order: ltrelmbase, then other names with the official prefix,
    // then the rest. Finding lmine, ltrelmado and ltrelmbase gives "ltrelmbase;ltrelmado;lmine".
    std::string list;
    for (const auto& f : found)
        if (f == "ltrelmbase") lib_list_append(list, f);
    for (const auto& f : found)
        if (f != "ltrelmbase" && f.compare(0, 6, lib_OFFICIAL) == 0) lib_list_append(list, f);
    for (const auto& f : found)
        if (f.compare(0, 6, lib_OFFICIAL) != 0) lib_list_append(list, f);
    str_lcopy(set_trelmlibs, list.c_str(), sizeof set_trelmlibs);
}

void tl_mlib_index_refresh()
{
    // The list stays as set while the ado-path's libraries are not asked
    // for: set_trelmlibs_default is the stale mark.
    if (!set_trelmlibs_default) return;
    tl_mlib_index_build();
    set_trelmlibs_default = 0;
}

// Checks only the part after the last slash, colon or backslash, so a path may precede the name.
// Returns 0 when the name is allowed, or 198 after printing the reason.
int32_t tl_mlib_name_check(const char* name)
{
    const char* part = name;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == ':' || *p == '\\') part = p + 1;
    const char* why = nullptr;
    if (part[0] != 'l') why = "library names must start with letter lowercase l\n";
    else if (strncmp(part, lib_OFFICIAL, 6) == 0 && !tl_mlib_official_mode)
        why = "prefix ltrelm reserved for official libraries\n";
    if (!why) return 0;
    out_level_scope lvl(OUT_ERROR);
    out_textf("%s invalid .mlib library name;\n", part);
    out_text(why);
    return 198;
}

void tl_cache_trim()
{
    // The setting counts units of 1024 bytes, while t_albytes counts bytes.
    const uint64_t limit = static_cast<uint64_t>(set_trelmcache) * 1024;
    while (static_cast<uint64_t>(t_albytes) > limit) {
        tl_function* pick = nullptr;
        for (tl_function* f = tl_fn_next(nullptr); f; f = tl_fn_next(f)) {
            // Spares functions not loaded from files, those whose lc is not exactly 1, those
            // without a name and those stamped later than tl_generation. Of the rest the lowest
            // stamp goes first, and a tie goes to the one met last.
            if (!f->loaded || f->lc != 1 || !f->name || f->name->stamp > tl_generation) continue;
            if (!pick || f->name->stamp <= pick->name->stamp) pick = f;
        }
        // Nothing more can be freed, so the total may stay above the limit.
        if (!pick) return;
        tl_fn_destroy(pick);
    }
}

void tl_library_init()
{
    const char* env = getenv("TRELMLIB");
    // A value longer than TL_LIBLIST_MAX bytes is ignored entirely, not cut short, which could
    // leave half a library name at the end.
    if (env && strlen(env) < static_cast<size_t>(TL_LIBLIST_MAX) + 1) str_lcopy(set_trelmlibs, env, sizeof set_trelmlibs);
    else set_trelmlibs[0] = 0;
    // The list is marked stale even when it came from the environment, so the first
    // tl_mlib_index_refresh replaces it with one built from the ado-path.
    set_trelmlibs_default = 1;
}
