// The status report of update, update query and update from.
#include <cstdio>
#include <cstring>

#include "core/events.h"
#include "core/file_door.h"
#include "core/hooks.h"
#include "core/file_txt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/prefs.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/temp_names.h"
#include "data/dates.h"
#include "fileio/file_copy.h"
#include "fileio/update/upd_paths.h"
#include "fileio/update/upd_site.h"
#include "fileio/update/upd_verify.h"

namespace {

// An unset preference comes back as an empty string, which callers use as the sign that no date or
// level has been stored yet.
std::string pref(const char* name)
{
    char buf[128] = "";
    set_pref_get_str(UPD_PREF_GROUP, name, "", buf, sizeof buf);
    return buf;
}

// Used only for posted results, where an unknown level has to appear as a missing value. Both an
// empty string and the literal "(none)" count as unknown; anything else is parsed in
// day-month-year order. The comparisons in upd_status go through upd_level_day instead.
double day_or_missing(const std::string& level)
{
    if (level.empty() || level == "(none)") return MV_SYS;
    return dt_date_parse(level.c_str(), "dmy", 0);
}

std::string hilite(const std::string& text) { return "{hilite:" + text + "}"; }

// Posts the installed half of the r() results, shared by the plain status and the query. It does
// not clear earlier results, so the caller runs res_r_clear first and adds any avbl_ values
// afterwards.
void post_installed(const std::string& ado, const std::string& util, const std::string& util_dir,
                    const std::string& docs, const std::string& docs_dir, bool with_class)
{
    res_r_post_scalar("inst_exe", RES_ORDINARY, day_or_missing(UPD_EXE_LEVEL));
    res_r_post_scalar("inst_ado", RES_ORDINARY, day_or_missing(ado));
    res_r_post_scalar("inst_utilities", RES_ORDINARY, day_or_missing(util));
    res_r_post_scalar("inst_docs", RES_ORDINARY, day_or_missing(docs));
    res_r_post_macro("dir_docs", docs_dir.c_str(), RES_ORDINARY);
    res_r_post_macro("dir_utilities", util_dir.c_str(), RES_ORDINARY);
    res_r_post_macro("dir_ado", upd_env.base.c_str(), RES_ORDINARY);
    res_r_post_macro("dir_exe", upd_env.orvel.c_str(), RES_ORDINARY);
    res_r_post_macro("name_exe", upd_env.app.c_str(), RES_ORDINARY);
    if (with_class) {
        res_r_post_macro("class_exe", UPD_EXE_CLASS, RES_ORDINARY);
        res_r_post_macro("genclass_exe", UPD_GENCLASS, RES_ORDINARY);
    }
}

// The site's comment for this state of the installation, when it has one.
void site_comment(bool update_available)
{
    const std::string& dir = upd_current_dir();
    if (dir.empty()) return;
    char copy[4300];
    util_tmpfile_new(copy);
    const std::string src = upd_join(dir, update_available ? "update.msg" : "noupdate.msg");
    // The message is optional: a failed copy is quiet and just leaves the Comment heading out. The
    // heading is printed only once the copy has been opened.
    if (file_copy(src.c_str(), copy, FO_WRITE | FO_REPLACE | FO_QUIET | FO_NOCHECKSUM) == 0) {
        file_txt s;
        if (file_txt_open(&s, copy, FTXT_READ, 0) == 0) {
            out_text("\nComment\n");
            char line[81];
            int32_t n;
            while ((n = file_txt_getline(&s, line, sizeof line)) > 0) {
                out_ovtx((std::string("    ") + line + "\n").c_str());
            }
            file_txt_close(&s);
        }
    }
    // Runs whether or not the copy or the open succeeded, so the temporary name is cleaned up on
    // each path past the empty-directory check.
    remove(copy);
}

}  // namespace

// Compares installed levels with the site levels stored in preferences, so without a query it
// reports what the last one learned. Returns 2100 when the installation looks half updated,
// otherwise 0, even when an update is offered or cannot be verified. after_query adds the steps
// that read from the site: its comment and the checksum check.
int32_t upd_status(bool after_query)
{
    const std::string qdate = pref("update_query_date");
    const std::string a = pref("adosourcedate");
    const std::string inst = upd_level_ado_installed();
    const double I = upd_level_day(inst), A = upd_level_day(a);
    // Strictly less, so equal levels mean up to date. Only the ado level decides whether an update
    // is offered; the other kinds matter in the completeness test below.
    const bool available = I < A;

    out_level_scope lv(OUT_TEXT);
    out_sync_class();
    out_text("\nUpdate status\n");
    std::string checked = "    Last check for updates:  ", latest = "    New update available:    ";
    if (!qdate.empty()) {
        checked += hilite(qdate);
        if (available) {
            latest += hilite(a);
            const std::string& dir = upd_current_dir();
            if (!dir.empty()) latest += "  {view \"" + upd_join(dir, "ado/whatsnew.ovhlp") + "\":(what's new)}";
        } else {
            latest += hilite("none") + "         (as of " + qdate + ")";
        }
    } else {
        checked += hilite("not checked");
        latest += hilite("not checked");
    }
    std::string current = "    Current update level:    " + hilite(inst);
    if (I > 0) current += "  {help whatsnew:(what's new)}";
    out_ovtx((checked + "\n" + latest + "\n" + current + "\n").c_str());

    if (after_query) site_comment(available);

    const double D = upd_level_day(pref("docsourcedate"));
    const double L = upd_level_day(pref("utilsourcedate"));
    const double X = upd_level_day(pref("xeqsourcedate"));
    const double DI = upd_level_day(upd_level_docs_installed(nullptr));
    const double LI = upd_level_day(upd_level_util_installed(nullptr));
    const double E = upd_level_day(UPD_EXE_LEVEL);
    // The first three tests catch an ado level older than the installed executable, utilities or
    // documentation. The last compares those kinds with the site only when ado is current, since
    // lagging behind is normal while an update is waiting. With I = A = 200, DI = 190 and D = 200
    // the update is incomplete; with I = DI = 200 and A = D = 210 it is merely available.
    const bool incomplete = I < E || I < LI || I < DI || (!(I < A) && (DI < D || LI < L || E < X));
    if (incomplete) {
        out_ovtx("\n");
        out_ovtx("{error:An update to Orvel was not completed properly.}\n");
        out_ovtx(upd_env.results ? "{error:You should {orvel update all:update all} to bring Orvel up to date.}\n"
                                 : "{error:You should {update all:update all} to bring Orvel up to date.}\n");
        out_ovtx("\n");
        // Leaves before the checksum check, so the stored ado_unverified level stays as it was.
        return 2100;
    }
    out_text("\nPossible actions\n\n");
    std::string action = "    ";
    // After a query an update is offered only once the site's checksums are
    // known to verify; otherwise the user learns here, not from update all,
    // why it cannot be installed.
    std::string fault;
    if (available && after_query && !upd_current_dir().empty()) {
        upd_sums sums;
        const std::string keys = upd_env.orvel + "keys";
        // An empty text means the checksums were fetched and verified; the tests below rely on
        // that.
        fault = upd_sums_fault_text(upd_sums_fetch(upd_current_dir().c_str(), keys.c_str(), &sums),
                                    upd_current_dir().c_str());
    }
    // The start-up banner offers only a level no query found unverifiable.
    if (available && after_query)
        set_pref_put_str(UPD_PREF_GROUP, "ado_unverified", fault.empty() ? "" : a.c_str());
    if (!fault.empty()) {
        // Paths are text, not markup.
        out_text("    None: the update cannot be verified, so -update all- will not install it:\n    ");
        out_text(fault.c_str());
        return 0;
    }
    if (available) {
        action += upd_env.results ? "{orvel update all:Install available updates}             (or type -update all-)"
                                  : "{update all:Install available updates}";
    } else if (after_query) {
        action += "Do nothing; all files are up to date.";
    } else {
        action += upd_env.results ? "{orvel update query:Check for available updates}           (or type -update query-)"
                                  : "{update query:Check for available updates}";
    }
    out_ovtx((action + "\n").c_str());
    return 0;
}

// Expects the site to have been contacted already, as upd_startup_check does. The avbl_ results
// are added to the installed ones after a single clear.
int32_t upd_query_report(bool with_class)
{
    const std::string exe = upd_level_exe_avail(UPD_EXE_CLASS);
    const std::string ado = upd_level_ado_installed();
    const std::string ado_av = upd_level_ado_avail();
    std::string util_dir, docs_dir;
    const std::string util = upd_level_util_installed(&util_dir);
    const std::string util_av = upd_level_util_avail(UPD_UTIL_CLASS);
    const std::string docs = upd_level_docs_installed(&docs_dir);
    const std::string docs_av = upd_level_docs_avail();
    if (upd_env.results) {
        res_r_clear();
        post_installed(ado, util, util_dir, docs, docs_dir, with_class);
        res_r_post_scalar("avbl_exe", RES_ORDINARY, day_or_missing(exe));
        res_r_post_scalar("avbl_ado", RES_ORDINARY, day_or_missing(ado_av));
        res_r_post_scalar("avbl_utilities", RES_ORDINARY, day_or_missing(util_av));
        res_r_post_scalar("avbl_docs", RES_ORDINARY, day_or_missing(docs_av));
    }
    // Stored before upd_status runs, because the report reads this preference back for its "Last
    // check for updates" line.
    set_pref_put_str(UPD_PREF_GROUP, "update_query_date", upd_today().c_str());
    const int32_t rc = upd_status(true);
    // A code from the report takes precedence; otherwise a pending break is passed on to the
    // caller.
    return rc ? rc : break_flag;
}

// Makes no contact with the site and posts only installed levels, with no avbl_ results.
int32_t upd_show_status(bool with_class)
{
    if (upd_env.results) {
        res_r_clear();
        std::string util_dir, docs_dir;
        const std::string util = upd_level_util_installed(&util_dir);
        const std::string docs = upd_level_docs_installed(&docs_dir);
        post_installed(upd_level_ado_installed(), util, util_dir, docs, docs_dir, with_class);
    }
    return upd_status(false);
}

// notes is the count of start-up notes printed so far. With *notes at 2 this one is numbered 3 and
// the count becomes 3; when nothing is printed the count is left alone, so numbering has no gaps.
void upd_startup_note(int* notes)
{
    if (upd_env.batch || !notes) return;
    const std::string a = pref("adosourcedate");
    if (!(upd_level_day(upd_level_ado_installed()) < upd_level_day(a))) return;
    // Silences only the exact level recorded as unverifiable. Once a different level is stored in
    // adosourcedate, the note appears again.
    if (!a.empty() && pref("ado_unverified") == a) return;
    out_level_scope lv(OUT_TEXT);
    out_textf("     %2d.  ", *notes + 1);
    out_ovtx("New update available; type -{orvel update all:update all}-\n");
    ++*notes;
}

int32_t upd_startup_check()
{
    if (upd_env.batch || no_update_prompt || !set_update_query) return 0;
    const double today = upd_level_day(upd_today());
    const std::string asked = pref("update_prompt_date");
    // With an interval of 7 and a last date on day 100, day 106 is skipped and day 107 goes ahead.
    // No stored date means the check is due.
    if (!asked.empty() && today - upd_level_day(asked) < set_update_interval) return 0;
    // The question before a check; a console (no one to ask) answers "at
    // the next launch".
    if (set_update_prompt) {
        // Answer 0 checks now. 1 stores nothing, so the question returns at the next launch; 2
        // stores today's date and waits out the interval; 3 turns checking off for this session
        // and in the preferences.
        const int answer = gui_hooks.update_check_prompt ? gui_hooks.update_check_prompt() : 1;
        if (answer == 3) {
            set_update_query = 0;
            set_pref_put_int(UPD_PREF_GROUP, "update_query", 0);
        }
        if (answer == 2) set_pref_put_str(UPD_PREF_GROUP, "update_prompt_date", upd_today().c_str());
        if (answer != 0) return 0;
    }
    // Taken before the contact so that both exits below can purge the temporary files created from
    // here on.
    const int64_t mark = util_tmpfile_counter();
    {
        out_level_scope lv(OUT_TEXT);
        out_text("\nChecking for updates...\n");
    }
    int32_t rc = upd_site_contact("", false);
    if (rc) {
        // Code 610 is returned without the message. On any failure the dates below are not stored,
        // so the failed attempt does not restart the interval here.
        if (rc != 610) {
            out_level_scope lv(OUT_TEXT);
            out_ovtx("unable to check for update; verify Internet settings are correct.\n");
        }
        util_tmpfiles_purge(mark);
        return rc;
    }
    rc = upd_query_report(false);
    {
        out_level_scope lv(OUT_TEXT);
        out_ovtx("\n");
        out_ovtx("Click to {netpref_d:edit automatic update checking} preferences\n");
    }
    util_tmpfiles_purge(mark);
    // Stored whatever the report returned, even 2100, so a completed contact restarts the
    // interval.
    set_pref_put_str(UPD_PREF_GROUP, "update_prompt_date", upd_today().c_str());
    set_pref_put_str(UPD_PREF_GROUP, "update_query_date", upd_today().c_str());
    return rc;
}
