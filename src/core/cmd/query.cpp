/*
 * Prints settings as grouped lines of name, value and note, and leaves some of them behind as
 * results. cmd_query reads one word and picks a group function, while query_report runs the groups
 * in turn. A group prints its heading, then hands a constant table of rows to print_rows, which
 * looks up the values as text through value_of and lays the lines out with query_line. The break
 * flag travels back up the same path as the return value, so a nonzero return ends the listing.
 * The settings themselves are only read.
 */
#include "core/cmd/query.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bridges/java_host.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/settings_table.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "data/memsettings.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/cvals.h"
#include "interp/macro/macro.h"
#include "interp/rng/sortseed.h"
#include "interp/exec/version.h"

namespace {

// ---- Rows of a group ------------------------------------------------------------

enum : uint8_t {
    Q_TEXT = 1,     // the value at text level
    Q_SEP = 2,      // a "{col 7}{hline}" line at the current level
    Q_TXT_SEP = 4,  // the same line, back at text level first
    Q_EMPTY = 8,    // no value shown
    Q_NOLINK = 16,  // "set NAME" without a link
};

// A setting line: the value comes from the settings table by name; topic
// null means the setting's own name; note null means no note.
struct qrow {
    // Looked up by value_of unless Q_EMPTY is set, and printed after "set". It may be null only in
    // a separator row, which print_rows recognises by its flags before it touches this field.
    const char* name;
    const char* topic;
    const char* note;
    uint8_t flags;
};

constexpr qrow SEP{nullptr, nullptr, nullptr, Q_SEP};

constexpr const char* NOT_SETTABLE = "(not settable in this version of Orvel)";
constexpr const char* NOT_RELEVANT = "(not relevant)";

// Byte counts in the dataset store's notation: exact multiples of 1024,
// 2^20 and 2^30 with k, m or g.
std::string size_text(uint64_t bytes)
{
    char b[32];
    // The largest unit is tried first, so 1073741824 becomes "1g" and not "1024m". A count that is
    // no exact multiple falls through to a smaller unit: 1610612736 gives "1536m", 2048 gives "2k"
    // and 1500 stays "1500". The test for nonzero is needed because 0 is divisible by every unit
    // and would print as "0g"; it reaches the last branch and prints "0".
    if (bytes && bytes % (1ULL << 30) == 0) snprintf(b, sizeof b, "%" PRIu64 "g", bytes >> 30);
    else if (bytes && bytes % (1ULL << 20) == 0) snprintf(b, sizeof b, "%" PRIu64 "m", bytes >> 20);
    else if (bytes && bytes % 1024 == 0) snprintf(b, sizeof b, "%" PRIu64 "k", bytes >> 10);
    else snprintf(b, sizeof b, "%" PRIu64, bytes);
    return b;
}

// The memory settings of the dataset store, read from the store (the
// values of an empty session without a dataset).
std::string store_value(const char* name)
{
    // Without a dataset the pointer is null and a fixed value replaces the store call, 5 for
    // niceness and 0 for the sizes. post_memory_results repeats these values and must be changed
    // along with this function. maxvar is a global and needs no dataset.
    const dsadf* ds = ds_current;
    if (strcmp(name, "maxvar") == 0) return std::to_string(ds_maxvar);
    if (strcmp(name, "niceness") == 0) return std::to_string(ds ? ds_get_niceness(ds) : 5);
    if (strcmp(name, "min_memory") == 0) return size_text(ds ? ds_get_min_memory(ds) : 0);
    if (strcmp(name, "max_memory") == 0) {
        // A limit of zero is shown as ".", the counterpart of the MV_SYS that post_memory_results
        // posts for it.
        const uint64_t m = ds ? ds_get_max_memory(ds) : 0;
        return m ? size_text(m) : ".";
    }
    if (strcmp(name, "segmentsize") == 0) return size_text(ds ? ds_get_segmentsize(ds) : 0);
    if (strcmp(name, "memory") == 0) return size_text(ds ? ds_get_memory_in_use(ds) : 0);
    return "";
}

std::string value_of(const char* name)
{
    // A name that is not in the settings table gives an empty value, not an error, so a misspelt
    // row prints a line with nothing at column 28.
    const set_entry* e = set_find(name);
    if (!e) return "";
    if (e->val == SET_VAL_STORE) return store_value(name);
    // The buffer follows the entry's own size once that passes 256, so 300 gives 316 bytes, and is
    // otherwise a flat 5300. The return statement copies the text into a string before the vector
    // is destroyed.
    std::vector<char> buf(e->size > 256 ? e->size + 16 : 5300);
    set_value_text(*e, buf.data(), buf.size());
    return buf.data();
}

int32_t print_rows(const qrow* rows, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const qrow& r = rows[i];
        if (r.flags & Q_SEP) {
            out_ovtx("{col 7}{hline}\n");
        } else if (r.flags & Q_TXT_SEP) {
            out_ovtx("{txt}{col 7}{hline}\n");
        } else {
            // The string lives until the end of the branch, so the pointer given to query_line
            // stays valid. Q_EMPTY avoids the lookup altogether.
            const std::string v = (r.flags & Q_EMPTY) ? std::string() : value_of(r.name);
            // Q_NOLINK outranks a topic given in the row. Otherwise the row's topic is used, as in
            // niceness linking to memory, and without one the setting's own name serves, so
            // linesize links to linesize.
            const char* topic = (r.flags & Q_NOLINK) ? nullptr : r.topic ? r.topic : r.name;
            query_line(!(r.flags & Q_TEXT), topic, r.name, v.c_str(), r.note);
        }
        if (break_flag) return break_flag;
    }
    return break_flag;
}

template <size_t N>
int32_t print_rows(const qrow (&rows)[N])
{
    return print_rows(rows, N);
}

// ---- Posting ------------------------------------------------------------------------

// The r() results go and the legacy numbered results become missing; the
// first of them then holds value.
void legacy_result(double value)
{
    res_r_clear();
    for (double& slot : res_legacy_slots) slot = MV_SYS;
    res_legacy_slots[1] = value;
}

int32_t post_memory_results()
{
    res_r_clear();
    const dsadf* ds = ds_current;
    const double maxvar = ds_maxvar;
    const double niceness = ds ? static_cast<double>(ds_get_niceness(ds)) : 5;
    const double min_mem = ds ? static_cast<double>(ds_get_min_memory(ds)) : 0;
    const uint64_t max_mem = ds ? ds_get_max_memory(ds) : 0;
    const double segsize = ds ? static_cast<double>(ds_get_segmentsize(ds)) : 0;
    const double memory = ds ? static_cast<double>(ds_get_memory_in_use(ds)) : 0;
    // Held as a double so that m_matsize is computed in floating point whatever the type of
    // matsize. With 400 it is (8 * 400 + 88) * 400 = 1315200.
    const double ms = matsize;
    // memory and m_memory hold the same amount in different units, the first divided by 1024:
    // 67108864 bytes in use post as 65536 and 67108864.
    struct {
        const char* name;
        int16_t category;
        double value;
    } posts[] = {
        {"maxvar", RES_ORDINARY, maxvar},
        {"matsize", RES_ORDINARY, ms},
        {"niceness", RES_ORDINARY, niceness},
        {"min_memory", RES_ORDINARY, min_mem},
        {"max_memory", RES_ORDINARY, max_mem ? static_cast<double>(max_mem) : MV_SYS},
        {"segmentsize", RES_ORDINARY, segsize},
        {"memory", 1200, memory / 1024},
        {"m_memory", 1200, memory},
        {"m_maxvar", 1200, 0},
        {"m_matsize", 1200, (8 * ms + 88) * ms},
    };
    for (const auto& p : posts)
        if (int32_t rc = res_r_post_scalar(p.name, p.category, p.value)) return err_rc(rc);
    return 0;
}

int32_t query_sortseed()
{
    res_r_clear();
    // This function owns the returned text and releases it with free after the post, whether or
    // not the post succeeds. A null text is reported as 909, with the old r() results already
    // cleared.
    char* text = sortseed_text();
    if (!text) return err_rc(909);
    const int32_t rc = res_r_post_macro("sortseed", text, RES_ORDINARY);
    free(text);
    return rc ? err_rc(rc) : 0;
}

// The group a word names, in the order words are tried; null when none.
int32_t (*group_of(const char* w))()
{
    // The number is the minimum length given to tok_abbrev_match, and the first row that matches
    // wins, so a new group has to be checked against the rows above it. The function pointer
    // doubles as the group's identity: cmd_query compares it to decide which results to post.
    // trace, unicode, java and debug are not listed, which is why cmd_query compares those words
    // in full.
    struct {
        const char* name;
        int min;
        int32_t (*fn)();
    } const groups[] = {
        {"efficiency", 3, query_efficiency}, {"interface", 5, query_interface}, {"graphics", 5, query_graphics},
        {"trelm", 5, query_trelm},           {"memory", 3, query_memory},       {"network", 3, query_network},
        {"update", 2, query_update},         {"other", 3, query_other},         {"output", 3, query_output},
    };
    for (const auto& g : groups)
        if (tok_abbrev_match(w, g.name, g.min)) return g.fn;
    return nullptr;
}

}  // namespace

// ---- Lines ------------------------------------------------------------------------------

void query_heading(const char* title)
{
    // An earlier line may have left the output at result level. The rule needs out_ovtx because
    // {hline} is a directive, while the title is plain text.
    out_set_level(OUT_TEXT);
    out_ovtx("{hline}\n");
    out_text("    ");
    out_text(title);
    out_text("\n");
}

int32_t query_line(int result, const char* topic, const char* name, const char* value, const char* note)
{
    // A preceding line without a note ends at result level, so the level is set back before the
    // name is printed.
    out_set_level(OUT_TEXT);
    std::string head = "{col 7}";
    // For topic memory and name niceness the head becomes "{col 7}{help memory:set niceness}{col
    // 28}"; with a null topic it is "{col 7}set niceness{col 28}".
    if (topic) head += std::string("{help ") + topic + ":set " + name + "}";
    else head += std::string("set ") + name;
    head += "{col 28}";
    out_ovtx(head.c_str());
    if (result) out_set_level(OUT_RESULT);
    out_ovtx(value);
    // An empty note differs from a null one: it still returns the line to text level and moves to
    // column 39 before the newline, as for fvwrap.
    if (note) {
        out_set_level(OUT_TEXT);
        if (note[0] == '_') {
            out_ovtx(" ");
            out_ovtx(note + 1);
        } else {
            out_ovtx("{col 39}");
            out_ovtx(note);
        }
    }
    return out_ovtx("\n");
}

// ---- Groups -------------------------------------------------------------------------------

int32_t query_memory()
{
    static constexpr qrow rows[] = {
        {"maxvar", nullptr, NOT_SETTABLE, Q_TEXT},
        {"matsize", nullptr, "max. # vars in models", Q_TEXT},
        {"niceness", "memory", NOT_SETTABLE, Q_TEXT},
        {"min_memory", "memory", NOT_SETTABLE, Q_TEXT},
        {"max_memory", "memory", NOT_SETTABLE, Q_TEXT},
        {"segmentsize", "memory", NOT_SETTABLE, Q_TEXT},
    };
    query_heading("Memory settings");
    return print_rows(rows);
}

int32_t query_output()
{
    // The Q_TXT_SEP row after coeftabresults switches back to text level, since a line without a
    // note ends at result level and a plain SEP would draw its rule at that level.
    static constexpr qrow rows[] = {
        {"more", nullptr, nullptr, 0},
        {"rmsg", nullptr, nullptr, 0},
        {"dp", nullptr, "may be {res:period} or {res:comma}", 0},
        {"linesize", nullptr, "characters", 0},
        {"pagesize", nullptr, "lines", 0},
        SEP,
        {"level", nullptr, "percent confidence intervals", 0},
        {"clevel", nullptr, "percent credible intervals", 0},
        SEP,
        {"showbaselevels", nullptr, "may be empty, {res:off}, {res:on}, or {res:all}", 0},
        {"showemptycells", nullptr, "may be empty, {res:off}, or {res:on}", 0},
        {"showomitted", nullptr, "may be empty, {res:off}, or {res:on}", 0},
        {"fvlabel", nullptr, nullptr, 0},
        {"fvwrap", nullptr, "", 0},
        {"fvwrapon", nullptr, "may be {res:word} or {res:width}", 0},
        SEP,
        {"lstretch", nullptr, "may be empty, {res:off}, or {res:on}", 0},
        SEP,
        {"cformat", nullptr, "may be empty or a numerical format", 0},
        {"pformat", nullptr, "may be empty or a numerical format", 0},
        {"sformat", nullptr, "may be empty or a numerical format", 0},
        SEP,
        {"coeftabresults", nullptr, nullptr, 0},
        {nullptr, nullptr, nullptr, Q_TXT_SEP},
        {"logtype", nullptr, "may be {res:ovtx} or {res:text}", 0},
        SEP,
        {"eolchar", nullptr, "may be {res:mac} or {res:unix}", 0},
        {"notifyuser", nullptr, nullptr, 0},
        {"playsnd", nullptr, nullptr, 0},
        {"include_bitmap", nullptr, nullptr, 0},
    };
    query_heading("Output settings");
    return print_rows(rows);
}

int32_t query_interface()
{
    static constexpr qrow rows[] = {
        {"revkeyboard", nullptr, nullptr, 0},
        {"varkeyboard", nullptr, nullptr, 0},
        {"smoothfonts", nullptr, nullptr, 0},
        SEP,
        {"linegap", nullptr, "pixels", 0},
        {"scrollbufsize", nullptr, "characters", 0},
        {"varlabelpos", nullptr, NOT_RELEVANT, Q_TEXT | Q_EMPTY},
        {"reventries", nullptr, "lines", 0},
        SEP,
        {"maxdb", nullptr, "dialog boxes", 0},
    };
    query_heading("Interface settings");
    return print_rows(rows);
}

int32_t query_graphics()
{
    static constexpr const char* COLORS = "may be {res:automatic}, {res:asis}, {res:gs1}, {res:gs2}, {res:gs3}";
    static constexpr qrow rows[] = {
        {"graphics", "set_graphics", nullptr, 0},
        {"scheme", "set_scheme", nullptr, 0},
        {"printcolor", "set_printcolor", COLORS, 0},
        {"copycolor", "set_printcolor", COLORS, 0},
    };
    query_heading("Graphics settings");
    if (print_rows(rows)) return break_flag;
    // These two lines depend on the session, so they cannot sit in the constant table: textsize
    // appears when set_version is under 800, mapsymbols in debug mode. Their return values are
    // dropped because the closing return reads the break flag afresh. Each temporary string lives
    // until its query_line call is over, which keeps c_str valid.
    if (set_version < 800) query_line(1, "textsize", "textsize", value_of("textsize").c_str(), "percent; graph7 command");
    if (set_debug) query_line(1, nullptr, "mapsymbols", value_of("mapsymbols").c_str(), nullptr);
    return break_flag;
}

int32_t query_efficiency()
{
    static constexpr qrow rows[] = {{"adosize", nullptr, "kilobytes", 0}};
    query_heading("Efficiency settings");
    return print_rows(rows);
}

int32_t query_network()
{
    static constexpr qrow rows[] = {
        {"checksum", nullptr, nullptr, 0},
        {"timeout1", nullptr, "seconds", 0},
        {"timeout2", nullptr, "seconds", 0},
        SEP,
        {"httpproxy", nullptr, nullptr, 0},
        {"httpproxyhost", nullptr, nullptr, 0},
        {"httpproxyport", nullptr, nullptr, 0},
        SEP,
        {"httpproxyauth", nullptr, nullptr, 0},
        {"httpproxyuser", nullptr, nullptr, 0},
        {"httpproxypw", nullptr, nullptr, 0},  // one "*" per character
    };
    query_heading("Network settings");
    return print_rows(rows);
}

int32_t query_update()
{
    static constexpr qrow rows[] = {
        {"update_query", nullptr, nullptr, 0},
        {"update_interval", nullptr, nullptr, 0},
        {"update_prompt", nullptr, nullptr, 0},
    };
    query_heading("Update settings");
    return print_rows(rows);
}

int32_t query_trace()
{
    static constexpr qrow rows[] = {
        {"trace", nullptr, nullptr, 0},          {"tracedepth", "trace", nullptr, 0},
        {"tracesep", "trace", nullptr, 0},       {"traceindent", "trace", nullptr, 0},
        {"traceexpand", "trace", nullptr, 0},    {"tracenumber", "trace", nullptr, 0},
        {"tracehilite", "trace", nullptr, 0},
    };
    query_heading("Trace (programming debugging) settings");
    return print_rows(rows);
}

int32_t query_trelm()
{
    static constexpr qrow first[] = {
        {"trelmstrict", "trelm_set", nullptr, 0},
        {"trelmlnum", "trelm_set", nullptr, 0},
        {"trelmoptimize", "trelm_set", nullptr, 0},
        {"trelmfavor", "trelm_set", "may be {res:space} or {res:speed}", 0},
        {"trelmcache", "trelm_set", "kilobytes", 0},
    };
    static constexpr qrow last[] = {
        {"trelmlibs", "trelm_set", nullptr, 0},
        {"trelmmofirst", "trelm_set", nullptr, 0},
    };
    query_heading("Trelm settings");
    // print_rows returns the break flag, so a nonzero value here means Break and the second table
    // is not started.
    if (print_rows(first)) return break_flag;
    return print_rows(last);
}

int32_t query_unicode()
{
    static constexpr qrow rows[] = {
        {"locale_ui", "set locale_ui", nullptr, 0},
        {"locale_functions", "set locale_functions", nullptr, 0},
    };
    query_heading("Unicode");
    return print_rows(rows);
}

int32_t query_other()
{
    static constexpr qrow first[] = {
        {"type", "generate", "may be {res:float} or {res:double}", 0},
        {"maxiter", nullptr, "max iterations for estimation commands", 0},
        {"searchdefault", nullptr, "may be {res:local}, {res:net}, or {res:all}", 0},
        {"rng", nullptr, "may be {res:default}, {res:mt64}, or {res:kiss32}", 0},
    };
    static constexpr qrow last[] = {
        {"varabbrev", nullptr, nullptr, 0},
        {"emptycells", nullptr, "may be {res:keep} or {res:drop}", 0},
        {"processors", "orvel/quad", nullptr, 0},
        {"odbcmgr", "odbc", "may be {res:iodbc} or {res:unixodbc}", 0},
        {"odbcdriver", "odbc", "may be {res:unicode}, {res:ansi}, or {res:default}", 0},
    };
    query_heading("Other settings");
    if (print_rows(first)) return break_flag;
    // The state of the generator in effect, mt64's long state shortened.
    const int gen = set_rng_current();
    // rngstate is printed between the two tables and not from a row, because its text depends on
    // the current generator's code and may have to be cut.
    std::string state = set_rng_state_text(gen);
    // Only a state of generator code 3 longer than 41 characters is cut; it then prints as its
    // first 41 characters and three dots, 44 in all. A state of exactly 41 is shown whole.
    if (gen == 3 && state.size() > 41) state = state.substr(0, 41) + "...";
    if (query_line(1, "rngstate", "rngstate", state.c_str(), nullptr)) return break_flag;
    return print_rows(last);
}

int32_t query_debug()
{
    static constexpr const char* ONOFF = "may be {cmd:on} or {cmd:off}";
    static constexpr qrow first[] = {
        {"debug", nullptr, nullptr, Q_NOLINK},
        {"trelmdebug", nullptr, nullptr, Q_NOLINK},
        {"guixeqcmd", nullptr, nullptr, Q_NOLINK},
        {"di_g", nullptr, nullptr, Q_NOLINK},
        {"loghelp", nullptr, nullptr, Q_NOLINK},
        {"update_query", nullptr, ONOFF, Q_NOLINK},
        {"update_interval", nullptr, nullptr, Q_NOLINK},
        {"update_prompt", nullptr, ONOFF, Q_NOLINK},
        {"charset", nullptr, "may be {res:latin1} or {res:mac}", Q_NOLINK},
        {"profiling", nullptr, nullptr, Q_NOLINK},
        {"netdebug", nullptr, nullptr, Q_NOLINK},
        {"smoothfonts", nullptr, nullptr, Q_NOLINK},
        {"revkeyboard", nullptr, nullptr, Q_NOLINK},
        {"varkeyboard", nullptr, nullptr, Q_NOLINK},
        {"locwindowstr", nullptr, "localized UTF-8 string for Window", Q_NOLINK},
        {"pollrate", nullptr, nullptr, Q_NOLINK},
        {"polltime", nullptr, nullptr, Q_NOLINK},
        {"getsockopt", nullptr, NOT_RELEVANT, Q_NOLINK | Q_TEXT | Q_EMPTY},
        {"cmdtitle", nullptr, NOT_RELEVANT, Q_NOLINK | Q_TEXT | Q_EMPTY},
        {"unlinktimeout", nullptr, NOT_RELEVANT, Q_NOLINK | Q_TEXT | Q_EMPTY},
        {"postunlinktimeout", nullptr, NOT_RELEVANT, Q_NOLINK | Q_TEXT | Q_EMPTY},
        {"helpcolor", nullptr, NOT_RELEVANT, Q_NOLINK | Q_TEXT | Q_EMPTY},
        {"curscm", nullptr, "", Q_NOLINK},
        {"tracecode", nullptr, nullptr, Q_NOLINK | Q_TEXT},
        {"tracetime", nullptr, nullptr, Q_NOLINK | Q_TEXT},
        SEP,
    };
    query_heading("Debug");
    if (print_rows(first)) return break_flag;
    for (int i = 0; i < 3; ++i) {
        char name[16], value[64];
        snprintf(name, sizeof name, "tol %d", i);
        // The format pads to twelve characters, so 0.000001 comes out as 1.00000e-06 with one
        // blank in front. The loop below steps over such blanks so that the value starts exactly
        // at column 28.
        fmt_to_str_n(value, sizeof value, "%12.5e", set_tol[i]);
        const char* v = value;
        while (*v == ' ') ++v;
        if (query_line(1, nullptr, name, v, nullptr)) return break_flag;
    }
    char r[32];
    snprintf(r, sizeof r, "%d", set_tol_r);
    return query_line(1, nullptr, "tol r", r, nullptr);
}

int32_t query_java()
{
    query_heading("Java system information");
    out_ovtx("{col 7}Java initialized{col 28}");
    // The state is read once and decides both the answer and whether the heap and classpath are
    // asked for. The advanced settings below are printed in either case.
    const bool running = java_vm_exists();
    out_text(running ? "yes\n" : "no\n");
    if (running) {
        // The total is divided down to units of 1048576 and the cast drops the fraction: 402128896
        // gives 383.5 and prints as "383m".
        out_ovtxf("{col 7}Heap usage{col 28}%dm\n", static_cast<int>(java_query_heap_total() / (1024.0 * 1024.0)));
        // The buffer has the full JAVA_CLASSPATH_SIZE and its size is passed along with it. The
        // path goes out through out_text, so braces in it are not taken for directives.
        std::vector<char> classpath(JAVA_CLASSPATH_SIZE, '\0');
        out_ovtx("{col 7}Classpath{col 28}");
        out_text(java_query_classpath(classpath.data(), static_cast<int>(classpath.size())));
        out_text("\n");
    }
    out_text("\n");
    out_text("    Advanced Java settings\n");
    char v[32];
    snprintf(v, sizeof v, "%dm", set_java_heapinit);
    if (query_line(1, nullptr, "java_heapinit", v, nullptr)) return break_flag;
    snprintf(v, sizeof v, "%dm", set_java_heapmax);
    if (query_line(1, nullptr, "java_heapmax", v, nullptr)) return break_flag;
    return query_line(1, nullptr, "java_vmpath", set_java_vmpath, nullptr);
}

// ---- The command -----------------------------------------------------------------------------

int32_t query_report()
{
    out_set_level(OUT_TEXT);
    out_text("\n");
    // The array order is the order on the screen. query_java is not in it; cmd_query runs that
    // group for its own word.
    int32_t (*const groups[])() = {query_memory, query_output,  query_interface, query_graphics,
                                   query_efficiency, query_network, query_update, query_trace,
                                   query_trelm,  query_unicode, query_other};
    for (auto g : groups)
        if (int32_t rc = g()) return rc;
    if (set_debug)
        if (int32_t rc = query_debug()) return rc;
    out_set_level(OUT_TEXT);
    return out_ovtx("{hline}\n");
}

int32_t cmd_query(cmd_ctx& ctx)
{
    // The token is copied into a string so that it survives the second tok_next call below,
    // whatever that does with its buffer.
    const std::string word = tok_next(&ctx.cur, tok_delims_std);
    if (word.empty()) return query_report();
    // A word of 128 characters passes and one of 129 is refused. The second condition reads one
    // more token, so text after the word gives 198 before a result is posted or a line printed.
    if (word.size() > 128 || *tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
    const char* w = word.c_str();

    if (word == "born") {
        // The build date as a day number (days since 01jan1960).
        mac_set("S_1", "21172");
        out_set_level(OUT_TEXT);
        out_text(VER_BORN_DATE);
        return out_text("\n");
    }
    if (word == "compilenumber") {
        out_set_level(OUT_TEXT);
        out_text(CVAL_COMPILE_NUMBER);
        return out_text("\n");
    }
    if (int32_t (*g)() = group_of(w)) {
        // Results are posted before the group prints, so they stand even if Break cuts the listing
        // short. When the memory results fail to post, the group is not printed.
        if (g == query_graphics) legacy_result(set_graphics);
        if (g == query_memory)
            if (int32_t rc = post_memory_results()) return rc;
        return g();
    }
    if (word == "pagesize") {
        legacy_result(set_pagesize);
        return 0;
    }
    if (word == "sortseed") return query_sortseed();
    if (word == "trace") return query_trace();
    if (word == "java") return query_java();
    if (word == "unicode") return query_unicode();
    // Outside debug mode the word falls through to 198, the same answer as for an unknown word.
    if (word == "debug" && set_debug) return query_debug();
    return err_rc(198);
}
