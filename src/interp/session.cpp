/*
 * Sets the macros a session starts with and, for a batch job, opens the log file and attaches it
 * to the results stream. batch_log_open leaves the job's label, log name and descriptor in
 * file-level variables; the three batch_ getters read them, so they hold the job's values only
 * after it has run.
 */
#include "interp/session.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files.h"
#include "core/output_stream.h"
#include "core/startup.h"
#include "interp/macro.h"

namespace {
std::string label;
std::string log_name;
int log_fd = -1;
}  // namespace

int session_globals_init()
{
    if (batch_marker) mac_set("S_MODE", "batch");
    mac_set("S_level", "95");
    struct utsname u;
    if (uname(&u) == 0) {
        mac_set("S_MACH", u.machine);
        mac_set("S_OS", u.sysname);
        // Parts that the release text lacks stay 0: "6.8-rc1" becomes 6.8.0.
        int a = 0, b = 0, c = 0;
        sscanf(u.release, "%d.%d.%d", &a, &b, &c);
        char v[64];
        snprintf(v, sizeof v, "%d.%d.%d", a, b, c);
        mac_set("S_OSDTL", v);
    }
    mac_set("S_FLAVOR", "IC");
    const char* ado = getenv("S_ADO");
    // An S_ADO that is set but empty counts as unset.
    mac_set("S_ADO", ado && *ado ? ado : "BASE;SITE;.;PERSONAL;PLUS;OLDPLACE");
    mac_set("F8", "use ");
    mac_set("F7", "save ");
    mac_set("F2", "describe;");
    mac_set("F1", "help advice;");
    return 0;
}

int batch_log_open(const char* command, int ovtx)
{
    log_name = ovtx ? "orvel.ovtx" : "orvel.log";
    const char* p = command;
    while (*p == ' ') ++p;
    if (!*p) {
        fprintf(stderr, "-b specified with no command\n");
        return 1;
    }
    label = p;
    // "do file" or "run file": the log is named after the do-file.
    const char* w = p;
    while (*p && *p != ' ') ++p;
    std::string first(w, static_cast<size_t>(p - w));
    if (first == "do" || first == "run") {
        while (*p == ' ') ++p;
        if (*p == '"') ++p;
        const char* s = p;
        while (*p && *p != ' ' && *p != '"') ++p;
        std::string file(s, static_cast<size_t>(p - s));
        // With no usable file name, as for a bare "do", the label stays the whole command and the
        // log keeps its default name.
        if (!file.empty() && file.size() <= 5286) {
            label = file;
            // The directory and everything from the first dot are cut: do "runs/job.v2.do" logs to
            // job.log in the current directory.
            std::string base = file.substr(file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1);
            base = base.substr(0, base.find('.'));
            log_name = base + (ovtx ? ".ovtx" : ".log");
        }
    }
    log_fd = open(log_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                  0666 & ~static_cast<mode_t>(file_saved_umask));
    if (log_fd < 0) {
        fprintf(stderr, "unable to open `%s'\n", log_name.c_str());
        return 1;
    }
    if (ovtx) out_stream_ovtxlog(out_results, log_fd, 1);
    else out_stream_textlog(out_results, log_fd, 1);
    return 0;
}

const char* batch_label() { return label.c_str(); }
const char* batch_log_name() { return log_name.c_str(); }
int batch_log_fd() { return log_fd; }
