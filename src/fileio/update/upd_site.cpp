#include "fileio/update/upd_site.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_dirs.h"
#include "core/file_door.h"
#include "core/file_errors.h"
#include "core/file_txt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/temp_names.h"
#include "data/dates.h"
#include "fileio/file_copy.h"
#include "fileio/pkg/net_site.h"
#include "fileio/update/upd_paths.h"

upd_env_t upd_env;

namespace {

struct site_state {
    std::string site;
    std::string dir;
    bool valid = false;
    bool started = false;
} state;

void start_state()
{
    if (state.started) return;
    state.started = true;
    state.site = upd_maker_site();
}

void error_text(const std::string& text)
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_text(text.c_str());
}

// A text cleaned as a date-tracking file's is: tabs as blanks, cut at the
// first line end, trimmed at both ends.
std::string clean_line(const char* text, size_t n)
{
    std::string s;
    for (size_t i = 0; i < n && text[i]; ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') break;
        s += c == '\t' ? ' ' : c;
    }
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

std::vector<std::string> words_of(const std::string& s)
{
    std::vector<std::string> w;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ') ++j;
        if (j > i) w.push_back(s.substr(i, j - i));
        i = j;
    }
    return w;
}

// Keeps the last level a site offered under its preference name, written
// only when it changed.
void note_pref(const char* name, const std::string& level)
{
    char old[128] = "";
    set_pref_get_str(UPD_PREF_GROUP, name, "", old, sizeof old);
    if (level != old) set_pref_put_str(UPD_PREF_GROUP, name, level.c_str());
}

std::string avail(const std::string& rel, const char* pref)
{
    start_state();
    std::string level = state.dir.empty() ? std::string("(none)") : upd_level_read(upd_join(state.dir, rel));
    note_pref(pref, level);
    return level;
}

}  // namespace

// ---- Levels ---------------------------------------------------------------------

std::string upd_level_parse(const char* text, size_t n)
{
    const std::vector<std::string> w = words_of(clean_line(text, n < 80 ? n : 80));
    if (w.empty() || w[0].size() >= 20) return {};
    std::string level = w[0];
    if (level.size() <= 2 && w.size() > 1) {
        level += " " + w[1];
        if (w.size() > 2 && level.size() + 1 + w[2].size() < 20) level += " " + w[2];
    }
    return level.size() < 20 ? level : std::string();
}

std::string upd_level_read(const std::string& path)
{
    char name[PATH_MAX_ORVEL];
    str_lcopy(name, path.c_str(), sizeof name);
    const int fd = file_open(name, FO_READ | FO_QUIET | FO_NOCHECKSUM, nullptr);
    if (fd < 0) return "(none)";
    char buf[81] = {};
    ssize_t n = read(fd, buf, 80);
    file_close(fd);
    if (n < 0) n = 0;
    return upd_level_parse(buf, static_cast<size_t>(n));
}

double upd_level_day(const std::string& level)
{
    if (level.empty() || level == "(none)") return 0;
    const double d = dt_date_parse(level.c_str(), "dmy", 0);
    return mv_is_missing(d) ? 0 : d;
}

int upd_level_write(const std::string& path, const std::string& level)
{
    // Written beside and renamed over, so that the old level stays until
    // the new one is complete.
    const std::string tmp = path + ".new";
    unlink(tmp.c_str());
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return 1;
    const std::string text = level + "\n";
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    if (close(fd) != 0 || !ok || chmod(tmp.c_str(), 0664) != 0 || rename(tmp.c_str(), path.c_str()) != 0) {
        unlink(tmp.c_str());
        return 1;
    }
    return 0;
}

std::string upd_today()
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t now = time(nullptr);
    struct tm tm;
    localtime_r(&now, &tm);
    char buf[32];
    snprintf(buf, sizeof buf, "%02d %s %04d", tm.tm_mday, months[tm.tm_mon], tm.tm_year + 1900);
    return buf;
}

std::string upd_level_ado_installed() { return upd_level_read(upd_env.base + "update"); }

std::string upd_level_util_installed(std::string* dir)
{
    const std::string d = upd_env.orvel + "utilities/";
    if (dir) *dir = d;
    return upd_level_read(d + "update");
}

std::string upd_level_docs_installed(std::string* dir)
{
    const std::string d = upd_env.orvel + "docs/";
    if (dir) *dir = d;
    return upd_level_read(d + "update");
}

std::string upd_level_ado_avail() { return avail("ado/update", "adosourcedate"); }
std::string upd_level_util_avail(const char* cls)
{
    return avail(std::string("utilities/") + cls + "/update", "utilsourcedate");
}
std::string upd_level_docs_avail() { return avail("docs/update", "docsourcedate"); }
std::string upd_level_exe_avail(const char* cls) { return avail(std::string(cls) + "/update", "xeqsourcedate"); }

// ---- The site -------------------------------------------------------------------

std::string upd_maker_site() { return net_update_site(); }

std::string upd_official_dir() { return net_update_dir(); }

const std::string& upd_current_site()
{
    start_state();
    return state.site;
}

const std::string& upd_current_dir()
{
    start_state();
    return state.dir;
}

void upd_site_forget() { state = site_state{}; }

int32_t upd_site_normalize(std::string* out, const std::string& text, bool allow_url)
{
    // Quotes around the name (simple or compound) are not part of it, so
    // that a site with a blank in its path can be named.
    std::string s = text;
    if (s.size() >= 4 && s.compare(0, 2, "`\"") == 0 && s.compare(s.size() - 2, 2, "\"'") == 0) {
        s = s.substr(2, s.size() - 4);
    } else if (!s.empty() && s[0] == '"') {
        s.erase(0, 1);
        if (!s.empty() && s.back() == '"') s.pop_back();
    }
    if (s.empty()) return err_rc(198);
    if (file_is_url(s.c_str())) {
        if (!allow_url) return err_rc(198);
    } else {
        char buf[PATH_MAX_ORVEL];
        if (s.size() >= sizeof buf) return err_rc(198);
        str_lcopy(buf, s.c_str(), sizeof buf);
        util_expand_tilde(buf, 0);
        if (buf[0] != '/' && file_make_abs_path(buf, sizeof buf)) return err_rc(198);
        s = buf;
    }
    if (s.size() >= 128) return err_rc(198);
    *out = s;
    return 0;
}

void upd_err_invalid_site(const std::string& site, bool disk, bool silent)
{
    if (silent) return;
    error_text(site + " is not a valid update " + (disk ? "disk\n" : "site\n"));
}

namespace {

void invalid_reason(int reason, const std::string& site)
{
    if (set_debug) error_text("reason " + std::to_string(reason) + "\n");
    error_text(site + " is not a valid update site\n");
}

// Finds this release's line in the index copy; 0 with the update path.
int32_t read_index(const char* copy, const std::string& site, bool url, bool silent, std::string* path)
{
    file_txt s;
    if (file_txt_open(&s, copy, FTXT_READ, 0)) return err_rc(9610);
    int32_t rc = 0;
    char line[129];
    for (;;) {
        const int32_t n = file_txt_getline(&s, line, sizeof line);
        if (n == 0) {
            if (!silent) {
                char release[16];
                snprintf(release, sizeof release, "%.1f", UPD_RELEASE / 100.0);
                error_text(site + "\ndoes not contain updates for Orvel " + release + "\n");
            }
            rc = 610;
            break;
        }
        if (n < 0) {
            upd_err_invalid_site(site, !url, silent);
            rc = 610;
            break;
        }
        const std::string l = clean_line(line, strlen(line));
        if (url && l == "OFF" && !set_update_oride) {
            if (!silent) error_text(site + " is temporarily unavailable\n");
            rc = 696;
            break;
        }
        const size_t blank = l.find(' ');
        if (blank == std::string::npos) continue;
        const std::string num = l.substr(0, blank);
        if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos) continue;
        if (atol(num.c_str()) != UPD_RELEASE) continue;
        const std::string rest = clean_line(l.c_str() + blank, l.size() - blank);
        if (rest.empty() || rest.size() > 127) continue;
        *path = rest;
        break;
    }
    file_txt_close(&s);
    return rc;
}

}  // namespace

int32_t upd_site_contact(const std::string& site_in, bool silent)
{
    start_state();
    std::string site;
    if (site_in.empty() && state.valid) {
        site = state.site;
    } else {
        if (int32_t rc = upd_site_normalize(&site, site_in.empty() ? state.site : site_in, true)) return rc;
    }
    const bool url = file_is_url(site.c_str()) != 0;
    if (!silent) {
        out_level_scope lv(OUT_TEXT);
        out_sync_class();
        out_text((std::string(url ? "(contacting " : "(examining ") + site + ")\n").c_str());
        out_flush();
    }
    // An index that is a folder is said to be one, as every file command
    // says it, not as a disk that is not an update disk.
    const std::string index = upd_join(site, "orvel.upd");
    struct stat sb {};
    if (!url && stat(index.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode)) {
        if (!silent) file_error_msg(index.c_str(), "is a directory");
        return 603;
    }
    char copy[4300];
    util_tmpfile_new(copy);
    if (int32_t rc = file_copy_checked(index.c_str(), copy,
                                       FO_WRITE | FO_REPLACE | FO_QUIET)) {
        remove(copy);
        // A Break while the index was read (a FIFO, an endless stream) is
        // a Break, not a site that is not one.
        if (rc == 1 && break_flag) return rc;
        if (!url) upd_err_invalid_site(site, true, silent);
        else if (!silent) error_text(site + " did not respond or is not a valid update site\n");
        return rc;
    }
    std::string path;
    const int32_t rc = read_index(copy, site, url, silent, &path);
    remove(copy);
    if (rc) return rc;

    std::string dir;
    if (!url) {
        if (file_is_url(path.c_str())) {
            upd_err_invalid_site(site, true, silent);
            return 610;
        }
        dir = upd_join(site, path);
    } else {
        dir = file_is_url(path.c_str()) ? path : upd_join(site, path);
        std::string official = upd_official_dir();
        if (!dir.empty() && dir.back() == '/' && official.back() != '/') official += '/';
        if (!dir.empty() && dir.back() != '/' && official.back() == '/') official.pop_back();
        if (dir.size() < 7 || official.size() < 7) {
            if (!silent) invalid_reason(104, site);
            return 610;
        }
        if (dir != official) {
            if (!silent) invalid_reason(106, site);
            return 610;
        }
    }
    if (dir.back() != '/') dir += '/';
    state.site = site;
    state.dir = dir;
    state.valid = true;
    return 0;
}
