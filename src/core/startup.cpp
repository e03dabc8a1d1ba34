#include "core/startup.h"
#include "core/window_title.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/file_stage.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/memory.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/platform.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "core/strutil.h"
#include "core/temp_leftovers.h"
#include "core/temp_names.h"

int32_t init_stage = 0;
uint8_t launched_with_args = 0;
int32_t batch_mode = 0;
uint8_t batch_no_prompt = 0;
uint8_t batch_canceled = 0;
uint8_t batch_marker = 0;
uint8_t engine_busy = 0;
uint8_t no_update_prompt = 0;
uint8_t init_relaunch_pending = 0;
char session_tmpfile[4300];
uint8_t sessions_in_process = 0;
uint8_t session_ended = 0;
char install_dir[4096];

double const_mv_double, const_mv_z, const_big, const_max_double, const_min_double, const_most_neg;
double const_min_normal, const_eps, const_tiny, const_max_float, const_min_float, const_float_eps;
double const_two_pi, const_ln_two_pi;
float const_mv_float;

namespace {

constexpr const char* VERSION_TEXT = "14.2";
constexpr int MARKER_NUMBER = 140;

struct startup_state {
    std::string exe_name = "orvel";
    std::string exe_dir;
    bool show_logo = true;
    bool ovtx_log = false;
    int batch_option = 0;       // 0 none, 1 batch
    bool batch_no_prompt = false;
    bool batch_no_marker = false;
    std::string first_command;
    int saved_more = 0;
    int guards[4] = {1, 1, 1, 1};
    int notes = 0;
    std::string profile_paths[2];
    std::vector<std::string> args;  // the command line, for a relaunch
} st;

// The start-up failure texts of the engine's message table.
const char* startup_message(int n)
{
    switch (n) {
    case 6: return "Orvel could not set up its numeric constants.";
    case 7: return "Orvel could not allocate the memory it needs to start.";
    default: return "Orvel could not start.";
    }
}

// Interface texts by key, with one "%s" filled in.
std::string loc_format(const char* key, const char* value)
{
    const char* fmt = "%s";
    if (strcmp(key, "BATCH_MSGBOX_FILE_HAS_COMPLETED_FMT") == 0) fmt = "Orvel has completed the batch job %s.";
    else if (strcmp(key, "BATCH_MSGBOX_FILE_HAS_BEEN_CANCELED_FMT") == 0) fmt = "The batch job %s was canceled.";
    else if (strcmp(key, "BATCH_MSGBOX_OUTPUT_SAVED_TO_FILE_FMT") == 0) fmt = "Its output is saved in %s.";
    char buf[6000];
    snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

void startup_alert(const char* text)
{
    if (gui_hooks.startup_alert) gui_hooks.startup_alert(text);
    else fprintf(stderr, "%s\n", text);
}

void usage()
{
    std::string u = "\n" + st.exe_name +
                    " usage:  " + st.exe_name + " [-h -q -s -b -e] [\"command\"]\n"
                    "        -h     show this display\n"
                    "        -q     suppress logo, initialization messages\n"
                    "        -noup  suppress check for update prompt\n"
                    "        -s     batch mode creating .ovtx log\n"
                    "        -b     batch mode creating .log file\n"
                    "        -e     batch mode creating .log file, exit without prompting\n"
                    "        notes: -b is better than redirecting standard input and output to files\n";
    if (gui_hooks.usage) gui_hooks.usage(u.c_str());
    else fputs(u.c_str(), stderr);
}

bool ends_with_nocase(const std::string& s, const char* suffix)
{
    size_t n = strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

// The first command from the remaining arguments: a file name selects a
// command by its ending.
std::string first_command_from(int argc, char** argv, int first)
{
    std::string out;
    for (int i = first; i < argc; ++i) {
        std::string a = argv[i];
        if (i == first) {
            std::string t = a;
            if (!t.empty() && t.back() == '"') t.pop_back();
            const char* cmd = nullptr;
            if (ends_with_nocase(t, ".dta")) cmd = "use";
            else if (ends_with_nocase(t, ".do"))
                cmd = !st.batch_option && gui_hooks.pref_open_not_do && gui_hooks.pref_open_not_do() ? "doedit" : "do";
            else if (ends_with_nocase(t, ".ovtx") || ends_with_nocase(t, ".log") || ends_with_nocase(t, ".ovhlp"))
                cmd = "view";
            else if (ends_with_nocase(t, ".gph")) cmd = "graph use";
            else if (ends_with_nocase(t, ".ovsem")) cmd = "sembuilder";
            else if (ends_with_nocase(t, ".ovpr")) cmd = "projmanager";
            if (cmd) {
                bool quoted = a.front() == '"' || a.back() == '"';
                out += std::string(cmd) + " " + (quoted ? a : "\"" + a + "\"");
            } else {
                out += a;
            }
        } else {
            out += a;
        }
        out += " ";
    }
    if (out.size() > 1000) out.resize(1000);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Reads the options; returns the index of the first non-option argument,
// or -1 for a usage error or -h.
int read_options(int argc, char** argv)
{
    int i = 1;
    for (; i < argc; ++i) {
        const char* a = argv[i];
        if (a[0] != '-') break;
        if (strcmp(a, "-NSDocumentRevisionsDebugMode") == 0) {
            ++i;
            continue;
        }
        char letter = static_cast<char>(tolower(static_cast<unsigned char>(a[1])));
        switch (letter) {
        case 'b':
            st.batch_option = 1;
            st.ovtx_log = false;
            if (getenv("REMOTEHOST")) st.batch_no_prompt = true;
            break;
        case 'd':
            if (strcmp(a + 2, "100") != 0) return -1;
            set_matsize = 100;
            break;
        case 'e':
            st.batch_option = 1;
            st.ovtx_log = false;
            st.batch_no_prompt = true;
            if (tolower(static_cast<unsigned char>(a[2])) == 's') st.batch_no_marker = true;
            break;
        case 'h': return -1;
        case 'n':
            if (strncmp(a + 1, "noup", 4) != 0) return -1;
            no_update_prompt = 1;
            break;
        case 'o': {
            int32_t v;
            if (a[2] == 0 || syn_str_to_int32(a + 2, &v) != 0 || syn_is_int_text(a + 2) != 0) return -1;
            break;
        }
        case 'q':
            st.show_logo = false;
            no_update_prompt = 1;
            break;
        case 's':
            st.batch_option = 1;
            st.ovtx_log = true;
            break;
        case 'x': break;
        default: break;  // -psn... from a desktop launch, or unknown: ignored
        }
    }
    return i;
}

bool has_marker(const std::string& dir)
{
    char marker[64];
    snprintf(marker, sizeof marker, "isorvel.%03d", MARKER_NUMBER);
    return file_exists((dir + marker).c_str());
}

// The installation directory holds the marker file: share/ next to the
// executable when installed, or next to the sources in a build tree.
int find_install_dir()
{
    const std::string candidates[] = {st.exe_dir + "share/", st.exe_dir + "../share/"};
    bool some_dir = false;
    for (const auto& c : candidates) {
        struct stat sb;
        if (stat(c.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode)) {
            some_dir = true;
            if (has_marker(c)) {
                char real[4096];
                if (realpath(c.c_str(), real)) snprintf(install_dir, sizeof install_dir, "%.4000s/", real);
                else snprintf(install_dir, sizeof install_dir, "%s", c.c_str());
                return 0;
            }
        }
    }
    return some_dir ? 2 : 1;
}

void locate_executable(const char* argv0)
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string(argv0 ? argv0 : "orvel");
    size_t slash = path.rfind('/');
    st.exe_dir = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    st.exe_name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (st.exe_name.empty()) st.exe_name = "orvel";
}

int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// An update leaves the old copy of the program as <name>_old.app in the
// installation directory; remove it through the file system (never a
// shell), only there, and without following symbolic links.
void remove_old_copy()
{
    if (!install_dir[0]) return;
    std::string old = std::string(install_dir) + st.exe_name + "_old.app";
    struct stat sb;
    if (lstat(old.c_str(), &sb) != 0) return;
    if (S_ISLNK(sb.st_mode)) {
        unlink(old.c_str());
        return;
    }
    if (S_ISDIR(sb.st_mode)) nftw(old.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    else unlink(old.c_str());
}

void print_logo()
{
    out_ovtx("{txt}\n");
    out_ovtx("  ___                  _\n");
    out_ovtx(" / _ \\ _ ____   _____| |   {res}Orvel " );
    out_ovtx(VERSION_TEXT);
    out_ovtx("{txt}\n");
    out_ovtx("| | | | '__\\ \\ / / _ \\ |   Statistics and data\n");
    out_ovtx("| |_| | |   \\ V /  __/ |   Orvel developers\n");
    out_ovtx(" \\___/|_|    \\_/ \\___|_|   {browse \"https://www.orvel.org\":https://www.orvel.org}\n");
}

void print_note(const char* text)
{
    out_textf("     %2d.  %s\n", ++st.notes, text);
}

}  // namespace

// Profile files are looked for in the installation directory (when
// preferred), as given, along PATH, in the user's configuration directory,
// in HOME and in the installation directory; the first that exists is taken.
bool path_find_profile(const char* name, int prefer_program_dir, std::string* found)
{
    std::string n = name;
    auto take = [&](const std::string& c) {
        if (file_exists(c.c_str())) {
            *found = c;
            return true;
        }
        return false;
    };
    if (prefer_program_dir && name[0] != '.' && name[0] != '/' && name[0] != '~' && take(std::string(install_dir) + n))
        return true;
    if (take(n)) return true;
    if (const char* path = getenv("PATH")) {
        std::string p = path;
        size_t pos = 0;
        while (pos <= p.size()) {
            size_t end = p.find(':', pos);
            if (end == std::string::npos) end = p.size();
            std::string el = p.substr(pos, end - pos);
            while (!el.empty() && el[0] == ' ') el.erase(0, 1);
            if (!el.empty()) {
                if (el.back() != '/') el += '/';
                if (take(el + n)) return true;
            }
            pos = end + 1;
        }
    }
    const char* home = getenv("HOME");
    const char* xdg = getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) {
        if (take(std::string(xdg) + "/orvel/" + n)) return true;
    } else if (home && *home && take(std::string(home) + "/.config/orvel/" + n)) {
        return true;
    }
    if (home && *home && take(std::string(home) + "/" + n)) return true;
    return take(std::string(install_dir) + n);
}

namespace {

void run_profiles(int first_command_waiting)
{
    static const char* names[2] = {"sysprofile.do", "profile.do"};
    for (int i = 0; i < 2; ++i) {
        std::string path;
        if (!path_find_profile(names[i], 1, &path)) continue;
        st.profile_paths[i] = path;
        std::string saved;
        if (first_command_waiting) saved = engine_hooks.cmd_line_get();
        out_newline();
        out_level = OUT_TEXT;
        out_text(("running " + path + " ...\n").c_str());
        engine_hooks.exec_line_set(("run \"" + path + "\"").c_str());
        engine_hooks.exec_command();
        engine_hooks.exec_line_set(first_command_waiting ? saved.c_str() : "");
        if (first_command_waiting) out_newline();
    }
}

// A prompt and a command line at a time, until the input ends or the
// session does.
void run_loop()
{
    out_newline();
    for (;;) {
        engine_busy = 0;
        gui_refresh_title(1);
        if (engine_hooks.at_prompt) engine_hooks.at_prompt();
        if (engine_hooks.exec_next_line(0, 1)) break;  // the console's input has ended
        if (engine_hooks.ui_action) {
            const char* line = engine_hooks.cmd_line_get();
            if (line && line[0] == '@') {
                // The action is the user's, done while the engine waits.
                engine_busy = 0;
                if (engine_hooks.ui_action(line)) continue;
            }
        }
        engine_busy = 1;
        if (!engine_hooks.exec_command() || session_ended) break;
    }
}

}  // namespace

void init_tmpdir()
{
    const char* t = getenv("ORVELTMP");
    if (!t || !*t) t = getenv("TMPDIR");
    if (!t || !*t) t = "/tmp";
    str_lcopy(tmpdir_path, t, sizeof tmpdir_path);
    process_number = static_cast<int32_t>(getpid());
    // The session's lock comes before any file of its own there, and what
    // sessions that no longer run left there goes.
    temp_session_lock_take();
    temp_leftovers_sweep(tmpdir_path);
    // The session's own temporary file is created exclusively, so that no
    // file or link planted under the predictable name is ever used.
    for (int64_t counter = 1; counter < 1000; ++counter) {
        util_tmpfile_name(session_tmpfile, 'B', counter);
        int fd = util_tmpfile_create(session_tmpfile);
        if (fd >= 0) {
            close(fd);
            return;
        }
    }
    session_tmpfile[0] = 0;
}

int init_constants(int /*options*/)
{
    for (int& g : st.guards) {
        if (g == 0) return 1;
        g = 0;
    }
    struct {
        const char* text;
        double* out;
    } table[] = {
        {"1.0x+3ff", &const_mv_double},
        {"1.01ax+3ff", &const_mv_z},
        {"1.0x+14d", &const_big},
        {"1.fffffffffffffX+3fe", &const_max_double},
        {"-1.fffffffffffffX+3fe", &const_min_double},
        {"-1.fffffffffffffX+3ff", &const_most_neg},
        {"1.0000000000000X-3fe", &const_min_normal},
        {"1.0X-34", &const_eps},
        {"1.0000000000001X-3ff", &const_tiny},
        {"1.fffffeX+7e", &const_max_float},
        {"-1.fffffeX+7e", &const_min_float},
        {"1.0X-17", &const_float_eps},
    };
    for (auto& t : table)
        if (syn_str_to_num(t.text, t.out, 0)) return 1;
    double f;
    if (syn_str_to_num("1.0x+7f", &f, 0)) return 1;
    const_mv_float = static_cast<float>(f);
    const_two_pi = 2.0 * M_PI;
    const_ln_two_pi = std::log(const_two_pi);
    return 0;
}

int init_dataset() { return engine_hooks.init_dataset ? engine_hooks.init_dataset() : 0; }
int init_trelm() { return engine_hooks.trelm_init ? engine_hooks.trelm_init() : 0; }

void init_logo(int /*options*/) { print_logo(); }

void util_fatal(const char* message, int abort_flag)
{
    uint8_t saved = out_set_level(OUT_ERROR);
    out_text("lapack: ");
    out_text(message);
    out_text("\n");
    out_level = saved;
    if (abort_flag) fflush(stderr);
}

int init_engine(int argc, char** argv)
{
    init_stage = 1;
    batch_mode = 0;
    batch_no_prompt = 0;
    batch_canceled = 0;
    mem_tracks_reset();
    // A desktop start without arguments from the root folder (as a
    // launcher starts it): the last session's folder when the preferences
    // ask for it, else the Documents folder.
    if (argc <= 1 && gui_hooks.restore_last_cwd) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) && strcmp(cwd, "/") == 0 && !gui_restore_last_cwd()) {
            char docs[4096];
            if (util_docs_folder(docs, sizeof docs) && chdir(docs) != 0) docs[0] = 0;
        }
    }

    int first_arg = read_options(argc, argv);
    if (first_arg < 0) {
        usage();
        return -1;
    }
    init_stage = 3;
    set_load_saved();

    out_stream* rs = out_stream_new(0);
    if (!rs) return -1;
    out_results = out_current = rs;
    out_stream_set_pagelen(rs, set_pagesize);
    out_stream_set_width(rs, set_linesize);
    if (gui_hooks.results_sink) out_stream_set_sink(rs, gui_hooks.results_sink, nullptr);
    st.saved_more = set_more;
    out_init_more_mode(1);
    init_stage = 4;

    st.first_command = first_command_from(argc, argv, first_arg);

    mode_t m = umask(022);
    umask(m);
    file_saved_umask = static_cast<uint16_t>(m);
    int found = find_install_dir();
    if (found != 0) {
        char text[128];
        if (found == 2) {
            snprintf(text, sizeof text, "The file \"isorvel.%03d\" is missing.", MARKER_NUMBER);
            startup_alert(text);
        } else {
            startup_alert("Cannot find Orvel directory.");
        }
        return -1;
    }
    init_stage = 6;
    if (engine_hooks.icu_data_init) engine_hooks.icu_data_init();

    batch_mode = st.batch_option;
    if (batch_mode) {
        batch_no_prompt = st.batch_no_prompt;
        if (!engine_hooks.batch_log_open ||
            engine_hooks.batch_log_open(st.first_command.c_str(), st.ovtx_log ? 1 : 0) != 0)
            return -1;
        batch_marker = !st.batch_no_marker;
        if (!st.show_logo) batch_mode = 2;
    } else {
        batch_marker = 0;
    }
    init_stage = 7;

    if (init_constants(0)) {
        startup_alert(startup_message(6));
        return -1;
    }
    init_stage = 10;

    if (st.show_logo) init_logo(0);
    init_stage = 12;

    if (mem_init_with_fallback() || init_dataset() || init_trelm()) {
        startup_alert(startup_message(7));
        return -1;
    }
    init_stage = 13;

    if (st.show_logo) {
        out_level = OUT_TEXT;
        out_text("\nNotes:\n");
        print_note("Orvel Compact: 120 variables and 1,200 observations at start.");
        if (batch_marker) print_note("Orvel is running in batch mode.");
        if (engine_hooks.update_note) engine_hooks.update_note(&st.notes);
    }

    set_graphics = 1;
    init_stage = 14;
    if (engine_hooks.session_globals_init) engine_hooks.session_globals_init();
    init_stage = 15;
    set_load_locale();
    init_stage = 16;
    out_level = OUT_RESULT;
    init_stage = 17;
    init_stage = 18;

    if (st.show_logo) {
        out_level = OUT_TEXT;
        out_ovtx("{p 6 10 2}\n");
        out_ovtxf("%d.\n", ++st.notes);
        out_ovtx("Unicode is supported; see {help unicode_advice:help unicode_advice}.\n");
        out_ovtx("{p_end}\n");
    }

    if (engine_hooks.interp_init) engine_hooks.interp_init();
    if (batch_mode || st.first_command.empty()) engine_hooks.exec_line_set(st.first_command.c_str());
    else engine_hooks.exec_type_in(st.first_command.c_str(), 1);
    set_more = st.saved_more;
    out_init_more_mode(set_more == 1 ? 1 : 0);
    if (engine_hooks.cmd_line_get()[0]) {
        out_newline();
        return 1;
    }
    init_stage = 19;
    set_load_levels();
    return 0;
}

void init_shutdown(int flag)
{
    if (engine_hooks.postings_close) engine_hooks.postings_close();
    if (engine_hooks.file_handles_close) engine_hooks.file_handles_close();
    if (engine_hooks.dataset_at_exit) engine_hooks.dataset_at_exit();
    if (engine_hooks.snapshots_at_exit) engine_hooks.snapshots_at_exit();
    file_url_copies_remove();
    if (engine_hooks.trelm_at_exit) engine_hooks.trelm_at_exit();
    if (engine_hooks.graph_at_exit) engine_hooks.graph_at_exit();
    if (init_stage >= 4 && out_results) out_stream_flush(out_results);
    prefs_save();
    gui_save_prefs_close();
    util_tmpfiles_purge(0);
    if (session_tmpfile[0]) unlink(session_tmpfile);
    if (sessions_in_process) {
        gui_terminate();
        fflush(stdout);
        fflush(stderr);
        session_ended = 1;
        return;
    }
    gui_terminate();
    fflush(stdout);
    // The lock goes with the process (sessions run inside one keep it).
    temp_session_lock_drop();
    if (init_relaunch_pending) init_relaunch();
    _exit(flag > 0 && flag < 256 ? flag : 0);
}

void init_relaunch()
{
    init_relaunch_pending = 0;
    // An update put the new program into the application bundle
    // ORVEL/NAME.app; the process becomes it, with the arguments it had.
    std::string exe = std::string(install_dir) + st.exe_name + ".app/" + st.exe_name;
    if (!install_dir[0] || access(exe.c_str(), X_OK) != 0) exe = st.exe_dir + st.exe_name;
    std::vector<char*> argv;
    for (std::string& a : st.args) argv.push_back(a.data());
    if (argv.empty()) argv.push_back(st.exe_name.data());
    argv.push_back(nullptr);
    fflush(stdout);
    fflush(stderr);
    execv(exe.c_str(), argv.data());
}

void init_process(const char* argv0)
{
    mem_heap_setup();
    locate_executable(argv0);
    if (engine_hooks.interp_init) engine_hooks.interp_init();
    init_tmpdir();
    // The preference objects with their defaults, then what was saved.
    prefs_create_defaults();
    prefs_load();
}

int orvel_main(int argc, char** argv)
{
    // Until its first prompt the engine is starting: what the interface
    // is asked meanwhile (a request from another program) runs nothing.
    engine_busy = 1;
    init_process(argc > 0 ? argv[0] : nullptr);
    // Ended from outside, the program leaves no half-written file behind.
    file_temp_guard_signals();
    // Past a file-size limit a write fails like one on a full disk: the
    // writer says so and the data in memory stay.
    file_size_limit_fails_writes();
    st.args.assign(argv, argv + argc);

    // A start from a command line is one whose arguments hold a command;
    // options alone leave the files the interface was handed to open.
    bool command = false;
    for (int i = 1; i < argc; ++i) command = command || (argv[i] && argv[i][0] != '-');
    if (command) {
        char cwd[4096];
        launched_with_args = !(getcwd(cwd, sizeof cwd) && strcmp(cwd, "/") == 0);
    }
    // The desktop program's windows take their texts from the installation's
    // tables, so it is found before they are built; start-up below reports
    // one that is missing.
    find_install_dir();
    gui_run_app(argc, argv);

    int started = init_engine(argc, argv);
    if (started < 0) init_shutdown(1);

    remove_old_copy();
    if (engine_hooks.packages_reclaim) engine_hooks.packages_reclaim();

    run_profiles(started == 1);

    int32_t batch_rc = 0;
    if (started == 1) {
        if (batch_mode != 2) {
            out_level = OUT_COMMAND;
            out_text((std::string(". ") + engine_hooks.cmd_line_get() + "\n").c_str());
        }
        engine_hooks.exec_command();
        if (engine_hooks.last_rc) batch_rc = engine_hooks.last_rc();
    }
    if (engine_hooks.update_check) engine_hooks.update_check();
    if (batch_mode) {
        if (!batch_no_prompt) {
            gui_notify_user();
            const char* label = engine_hooks.batch_label ? engine_hooks.batch_label() : "";
            const char* log = engine_hooks.batch_log_name ? engine_hooks.batch_log_name() : "";
            std::string msg = loc_format(batch_canceled ? "BATCH_MSGBOX_FILE_HAS_BEEN_CANCELED_FMT"
                                                        : "BATCH_MSGBOX_FILE_HAS_COMPLETED_FMT", label);
            std::string info = loc_format("BATCH_MSGBOX_OUTPUT_SAVED_TO_FILE_FMT", log);
            gui_msgbox(batch_canceled ? 3 : 0, msg.c_str(), info.c_str());
        }
        // A batch job whose command failed says so to whoever started it:
        // the exit status is the return code (255 for one above 255).
        init_shutdown(batch_rc == 0 ? 0 : batch_rc < 256 ? batch_rc : 255);
    }
    if (!launched_with_args && gui_hooks.open_startup_file) gui_hooks.open_startup_file();
    launched_with_args = 0;
    run_loop();
    init_shutdown(0);
    return 0;
}

void run_session()
{
    run_profiles(0);
    run_loop();
    if (!session_ended) init_shutdown(0);
}
