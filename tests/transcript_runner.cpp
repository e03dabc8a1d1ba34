// Runs transcript tests one after another in one process: each do-file's
// lines are typed into a session of the engine as `orvel -q < FILE` would
// read them, from the do-file's own folder in a scratch copy of the test
// tree (below), with HOME (and every folder of the user's settings,
// support/sealed_home.h) and ORVELTMP a fresh scratch folder; what the
// session prints must equal the .log beside the do-file, once the folder,
// the home folder, dates and a Java machine's heap are masked as
// tests/run-transcript masks them. Between files the session is put back as
// a fresh process starts it (session_reset). Each file that differs is
// named, with a diff; ORVEL_BLESS=1 rewrites the logs instead.
//
//     orvel_transcripts FILE.do...
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "unit/support/sealed_home.h"

#include "core/hooks.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "core/startup.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/session.h"
#include "ui/layers.h"
#include "ui/terminal.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define RUNNER_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RUNNER_SANITIZED 1
#endif
#ifdef RUNNER_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// The file being run, for a session that ends the process (a crash or a
// sanitizer's report): what it printed so far, the report included, and
// its name go to the runner's own standard error, and its home (in /tmp)
// is removed with the runner's own.
struct {
    std::string dofile;
    std::string capture;
    std::string home;
    std::string process_home;
    std::string tree;
    int err_fd = -1;
} running;

void report_death()
{
    if (running.err_fd < 0 || running.dofile.empty()) return;
    int fd = open(running.capture.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0)
            if (write(running.err_fd, buf, static_cast<size_t>(n)) < 0) break;
        close(fd);
    }
    dprintf(running.err_fd, "\ntranscript ended the process: %s\n", running.dofile.c_str());
    sealed_home_remove(running.home);
    sealed_home_remove(running.process_home);
    sealed_home_remove(running.tree);
}

void on_fatal_signal(int sig)
{
    report_death();
    signal(sig, SIG_DFL);
    raise(sig);
}

std::string read_file(const std::string& path)
{
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return text;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    return text;
}

bool write_file(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    return fclose(f) == 0 && ok;
}

void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// What differs from run to run: the do-file's folder, the home folder and
// a date with its time of day ("17 Dec 2024, 05:51:00").
std::string masked(std::string text, const std::string& cwd, const std::string& home)
{
    replace_all(text, cwd, "<cwd>");
    replace_all(text, home, "<home>");
    static const std::regex date("[ 0-9][0-9] [A-Z][a-z]{2} [0-9]{4}, [0-9]{2}:[0-9]{2}:[0-9]{2}");
    static const std::regex heap("^( {6}Heap usage {11})[0-9]+m$", std::regex::multiline);
    return std::regex_replace(std::regex_replace(text, date, "<date>, <time>"), heap, "$1<n>m");
}

// One session's standard input (the do-file), output and error (a capture
// file), and its folders.
struct session_files {
    std::string scratch;  // HOME, the user's folders and ORVELTMP
    std::string folder;   // the do-file's folder, the working folder
    std::string capture;  // what the session printed
};

// The sessions' homes are made in /tmp, whatever the temporary folder the
// runner was given: the expected outputs break their lines where a path in
// the home (masked as <home>) reaches the edge, so the home's path must be
// as long wherever the tests run. Each is unique (mkdtemp) and removed when
// its session ends, or when the process dies in it. The home is the
// session's temporary folder too (c(tmpdir) is <home>).
const char* const session_home_template = "/tmp/orvel-transcript-XXXXXX";

// The do-files run in a copy of the test tree, never in the checkout: the
// expected outputs break their lines where the working folder's path
// (masked as <cwd>) reaches the edge, so that path must be as long wherever
// the checkout lies, and what the sessions write stays out of the sources.
// The copy is made in /tmp under a name of fixed length, as long as
// "/work/main/tests", the folder the outputs were first recorded in, so
// that they are the same; in it scripts/<area> is a copy of the do-file's
// area (made when its first file runs) beside fixtures/, which the
// do-files reach as ../../fixtures. Copies keep the files' times and
// modes. One tree serves the whole run, so that the files of one area see
// what the files before them left, as in one folder.
const char* const tree_template = "/tmp/orvt-XXXXXX";

// cp -a FROM TO, without a shell; true when it copied.
bool copy_all(const std::string& from, const std::string& to)
{
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        execlp("cp", "cp", "-a", "--", from.c_str(), to.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The do-file's folder in the copy of its tree (made as needed), or empty
// when the file does not lie in a scripts/<area> folder beside fixtures/ or
// the copy fails.
std::string tree_folder(const std::string& dofile)
{
    const size_t at = dofile.rfind("/scripts/");
    if (at == std::string::npos) return "";
    const std::string tests = dofile.substr(0, at);
    const std::string rel = dofile.substr(at + 1, dofile.rfind('/') - at - 1);  // scripts/<area>[/...]
    const size_t area_end = rel.find('/', sizeof "scripts");
    const std::string area = rel.substr(0, area_end);
    if (area.size() <= sizeof "scripts") return "";
    if (running.tree.empty()) {
        std::string made = tree_template;
        if (!mkdtemp(made.data())) return "";
        running.tree = made;
        if (mkdir((made + "/scripts").c_str(), 0700) != 0 || !copy_all(tests + "/fixtures", made + "/fixtures")) return "";
    }
    struct stat st;
    if (stat((running.tree + "/" + area).c_str(), &st) != 0 && !copy_all(tests + "/" + area, running.tree + "/" + area))
        return "";
    return running.tree + "/" + rel;
}

bool enter_session(const std::string& dofile, session_files* s)
{
    s->scratch = sealed_home_make_at(session_home_template, true);
    if (s->scratch.empty()) return false;
    s->folder = tree_folder(dofile);
    if (s->folder.empty()) return false;
    s->capture = s->scratch + "/.transcript-output";
    if (chdir(s->folder.c_str()) != 0) return false;
    int in = open(dofile.c_str(), O_RDONLY | O_CLOEXEC);
    int out = open(s->capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0) return false;
    fflush(stdout);
    fflush(stderr);
    bool ok = dup2(in, STDIN_FILENO) >= 0 && dup2(out, STDOUT_FILENO) >= 0 && dup2(out, STDERR_FILENO) >= 0;
    close(in);
    close(out);
    return ok;
}

// Puts the process's own standard output and error back.
void leave_session(int saved_out, int saved_err)
{
    fflush(stdout);
    fflush(stderr);
    dup2(saved_out, STDOUT_FILENO);
    dup2(saved_err, STDERR_FILENO);
    int null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null_in >= 0) {
        dup2(null_in, STDIN_FILENO);
        close(null_in);
    }
}

// A later session starts as a new process would: the temporary folder and
// the preferences of its own HOME, the settings and data of start-up, a
// new input.
void restart_session()
{
    session_ended = 0;
    init_tmpdir();
    pref_set_file(nullptr);  // the preferences of the new HOME
    prefs_create_defaults();
    prefs_load();
    session_reset();
    terminal_new_input();
}

// Compares (or blesses) one file's output; 0 when it matches.
int judge(const std::string& dofile, const session_files& s)
{
    const std::string log = dofile.substr(0, dofile.size() - 3) + ".log";
    const std::string actual = masked(read_file(s.capture), s.folder, s.scratch);
    if (getenv("ORVEL_BLESS") && strcmp(getenv("ORVEL_BLESS"), "1") == 0) return write_file(log, actual) ? 0 : 1;
    if (read_file(log) == actual) return 0;
    const std::string actual_path = s.scratch + "/.transcript-actual";
    write_file(actual_path, actual);
    fflush(stdout);
    const std::string diff = "diff -u '" + log + "' '" + actual_path + "'";
    if (system(diff.c_str()) == -1) perror("diff");
    fprintf(stderr, "transcript differs: %s\n", dofile.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s FILE.do...\n", argv[0]);
        return 2;
    }
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        char real[4096];
        if (!realpath(argv[i], real)) {
            fprintf(stderr, "%s: no such file\n", argv[i]);
            return 2;
        }
        files.emplace_back(real);
    }
    // The layers read preferences as they install, before the first
    // session has its home: they find an empty one of the process's own.
    const std::string process_home = sealed_home_make("transcripts");
    if (process_home.empty()) {
        perror("no scratch home could be made");
        return 2;
    }
    running.process_home = process_home;
    ui_install();
    layers_install();
    sessions_in_process = 1;
    const int saved_out = dup(STDOUT_FILENO), saved_err = dup(STDERR_FILENO);
    fcntl(saved_out, F_SETFD, FD_CLOEXEC);
    fcntl(saved_err, F_SETFD, FD_CLOEXEC);
    running.err_fd = saved_err;
    for (int sig : {SIGABRT, SIGBUS, SIGFPE, SIGILL}) signal(sig, on_fatal_signal);
#ifdef RUNNER_SANITIZED
    __sanitizer_set_death_callback(report_death);
#else
    signal(SIGSEGV, on_fatal_signal);
#endif

    int failed = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        session_files s;
        running.dofile = files[i];
        if (!enter_session(files[i], &s)) {
            leave_session(saved_out, saved_err);
            fprintf(stderr, "cannot start the session of %s\n", files[i].c_str());
            sealed_home_remove(s.scratch);
            sealed_home_remove(process_home);
            sealed_home_remove(running.tree);
            return 2;
        }
        running.capture = s.capture;
        running.home = s.scratch;
        if (i == 0) {
            // The process starts as `orvel -q` does, with the preferences
            // of the session's home.
            pref_set_file(nullptr);
            init_process(argv[0]);
            char arg0[] = "orvel", arg1[] = "-q";
            char* args[] = {arg0, arg1, nullptr};
            gui_run_app(2, args);
            if (init_engine(2, args) != 0) {
                leave_session(saved_out, saved_err);
                fprintf(stderr, "the engine did not start\n");
                sealed_home_remove(s.scratch);
                sealed_home_remove(process_home);
                sealed_home_remove(running.tree);
                return 2;
            }
            session_snapshot_take();
        } else {
            restart_session();
        }
        run_session();
        leave_session(saved_out, saved_err);
        running.dofile.clear();
        failed += judge(files[i], s);
        sealed_home_remove(s.scratch);
        running.home.clear();
    }
    sealed_home_remove(process_home);
    sealed_home_remove(running.tree);
    if (failed) fprintf(stderr, "%d of %zu transcripts differ\n", failed, files.size());
    fflush(stdout);
    fflush(stderr);
    // As the program does, end without running the exit-time checks of a
    // process that leaves its engine standing.
    _exit(failed ? 1 : 0);
}
