#include "interp/exec/session.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/mem_alloc.h"
#include "core/temp_names.h"
#include "interp/class/class_node.h"
#include "interp/expr/cvals.h"
#include "interp/exec/input.h"
#include "numeric/rng.h"
#include "numeric/rng_kiss64.h"
#include "core/files.h"
#include "core/events.h"
#include "core/hooks.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "core/startup.h"
#include "data/dataset.h"
#include "data/dates.h"
#include "data/dmprims.h"
#include "data/install.h"
#include "data/memsettings.h"
#include "data/s57.h"
#include "interp/exec/discard.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr_ops_regex.h"
#include "interp/hooks.h"
#include "interp/macro/macro.h"
#include "interp/exec/program.h"
#include "interp/sys/timer.h"
#include "interp/sys/searchpath.h"
#include "interp/rng/sortseed.h"

namespace {
std::string label;
std::string log_name;
int log_fd = -1;

struct platform_facts {
    bool ready = false;
    std::string os, mach, osdtl;
} facts;

// The names the globals give this machine, worked out once.
const platform_facts& platform()
{
    if (facts.ready) return facts;
    facts.ready = true;
    struct utsname u {};
    if (uname(&u) != 0) {
        facts.os = "Unix";
        facts.mach = "unknown";
        facts.osdtl = "0.0.0";
        return facts;
    }
    const std::string sys = u.sysname, m = u.machine;
    const bool mac = sys == "Darwin";
    const bool x64 = m == "x86_64" || m == "amd64";
    const bool arm64 = m == "aarch64" || m == "arm64";
    facts.os = mac ? "MacOSX" : "Unix";
    if (mac) facts.mach = x64 ? "Macintosh (Intel 64-bit)" : arm64 ? "Macintosh (Apple silicon)" : "Macintosh";
    else if (x64) facts.mach = "PC (64-bit x86-64)";
    else if (m.size() == 4 && m[0] == 'i' && m.compare(2, 2, "86") == 0) facts.mach = "PC (32-bit x86)";
    else if (arm64) facts.mach = "PC (64-bit ARM)";
    else facts.mach = m;
    // Kernel releases read "6.8.0-45-generic" or "23.1.0": the leading numbers.
    int a = 0, b = 0, c = 0;
    sscanf(u.release, "%d.%d.%d", &a, &b, &c);
    char v[64];
    snprintf(v, sizeof v, "%d.%d.%d", a, b, c);
    facts.osdtl = v;
    return facts;
}

constexpr int ALERT_SLOTS = 4;
constexpr size_t ALERT_TEXT_MAX = 254;
std::string alert_slot[ALERT_SLOTS];

void alerts_show()
{
    std::string text;
    for (auto& slot : alert_slot) {
        if (slot.empty()) continue;
        std::string one;
        for (char ch : slot)
            if (ch != '\r' && ch != '\n') one += ch;
        if (!text.empty() && !one.empty()) text += ' ';
        text += one;
        slot.clear();
    }
    if (text.empty()) return;
    if (gui_hooks.startup_alert) gui_hooks.startup_alert(text.c_str());
    else fprintf(stderr, "%s\n", text.c_str());
}
}  // namespace

const char* sys_os_name() { return platform().os.c_str(); }
const char* sys_machine_type() { return platform().mach.c_str(); }
const char* sys_os_detail() { return platform().osdtl.c_str(); }

void startup_alert(const char* message)
{
    if (!message) {
        alerts_show();
        return;
    }
    int free_slot = -1;
    for (int i = 0; i < ALERT_SLOTS && free_slot < 0; ++i)
        if (alert_slot[i].empty()) free_slot = i;
    if (free_slot < 0) {
        alerts_show();
        free_slot = 0;
    }
    alert_slot[free_slot].assign(message, strnlen(message, ALERT_TEXT_MAX));
}

int session_globals_init()
{
    prog_adopath_init();
    if (batch_marker) mac_set("S_MODE", "batch");
    mac_set("S_level", "95");
    mac_set("S_MACH", sys_machine_type());
    mac_set("S_OSDTL", sys_os_detail());
    mac_set("S_OS", sys_os_name());
    mac_set("S_FLAVOR", CVAL_FLAVOR);
    const char* ado = getenv("S_ADO");
    mac_set("S_ADO", ado && *ado ? ado : PATH_DEFAULT_ADO);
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
        if (!file.empty() && file.size() <= 5286) {
            label = file;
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

namespace {
// The dataset store's settings when the snapshot was taken.
struct {
    bool taken = false;
    dsastunedf tune;
    uint64_t segment_size = 0;
} store_snapshot;
}  // namespace

void session_snapshot_take()
{
    set_snapshot_take();
    store_snapshot.taken = ds_current != nullptr;
    if (ds_current) {
        memcpy(&store_snapshot.tune, &ds_current->tune, sizeof store_snapshot.tune);
        store_snapshot.segment_size = ds_get_segmentsize(ds_current);
    }
}

void session_reset()
{
    // What the last session's objects print as they go (destructors) is
    // not shown: a process that ends shows nothing of it either.
    out_threshold = 255;
    dm_clear_data(true);
    // The dataset store is made anew when its memory settings or layout
    // (limits, niceness, segment size, which set and _dsasys change) are no
    // longer those of the snapshot; starting a store costs far more than
    // the rest of the reset, so an unchanged one is kept.
    if (store_snapshot.taken && ds_current &&
        (memcmp(&store_snapshot.tune, &ds_current->tune, sizeof store_snapshot.tune) != 0 ||
         ds_get_segmentsize(ds_current) != store_snapshot.segment_size))
        data_store_renew();
    s57_shutdown();
    tok_cursor all;
    tok_init(&all, "_all");
    prog_drop_cmd(&all);
    obj_free_type(OBJ_PROGRAM);
    obj_free_type(OBJ_PLUGIN);
    obj_free_type(OBJ_SCALAR);
    obj_free_type(OBJ_GLOBAL_MACRO);
    for (int level = 0; level < 64; ++level) obj_free_type(OBJ_LOCAL_MACRO_BASE + level);
    // What discard unloads (class objects, estimation results, postings,
    // the matrix language's functions ...), then the matrices, constraints
    // and every saved result.
    discard_all();
    if (engine_hooks.graph_reset) engine_hooks.graph_reset();
    cls_session_reset();
    if (engine_hooks.trelm_reset) engine_hooks.trelm_reset();
    if (engine_hooks.packages_reset) engine_hooks.packages_reset();
    for (int32_t kind : {9, 10, 11, 50, 51, 13}) obj_free_type(kind);  // matrices, their stripes, constraints
    if (interp_hooks.est_holds_clear) interp_hooks.est_holds_clear();
    if (interp_hooks.update_site_forget) interp_hooks.update_site_forget();
    res_r_clear_all();
    res_e_clear(0);
    res_s_clear();
    timer_clear(-1);
    // The leap-second table is read afresh from the ado-path when next needed.
    dt_leap_forget();
    // The last pattern and subject of regexm() (a subject may be megabytes).
    expr_regex_forget();
    // Temporary names and class-object keys number from the first again,
    // and the review ring starts empty.
    util_tempname_restart();
    input_review_clear();
    util_break_clear();
    cmd_capture_rc = 0;
    // The next session's first prompt follows no line of this one.
    if (cmd_line) cmd_line[0] = 0;
    set_snapshot_restore();
    // The system directories follow the home folder and the environment of
    // the new session (session_globals_init sets them up again).
    prog_adopath_forget();
    // The random-number generators and the sort seed start over.
    rng_startup(set_version);
    rng_kiss64_restart();
    sortseed_reset();
    session_globals_init();
}
