/*
 * Answers named system values (constants, limits, settings, dataset facts) and two extended macro
 * functions. Every table row pairs a name with a getter that fills a cval_out and returns the kind
 * of value it set. set_cval finds the row by binary search, after rows_sorted has sorted the table
 * at first use, and set_cval_text renders the result as text. Getters that build text use the
 * shared scratch buffer, so a caller must copy a text before the next lookup. set_xmac_set and
 * set_xmac_log read words from a cursor and write their answers to dst.
 */
#include "interp/expr/cvals.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "core/settings_table.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "core/temp_names.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/memsettings.h"
#include "data/segments.h"
#include "interp/exec/dispatch.h"
#include "interp/hooks.h"
#include "interp/macro/macro.h"
#include "interp/sys/searchpath.h"
#include "interp/rng/sortseed.h"
#include "interp/exec/version.h"
#include "numeric/quadrature.h"
#include "numeric/rng.h"
#include "numeric/elementary.h"

namespace {

// The text of string values that are built on demand; the next lookup
// overwrites it.
constexpr size_t SCRATCH_SIZE = 5300;
char scratch[SCRATCH_SIZE];

// Only the field that the getter's return value names is meaningful. text is not owned and must
// outlive the getter, so it points to a literal, a setting or scratch, but not to a local array.
struct cval_out {
    const char* text;
    double number;
};
using cval_fn = int (*)(cval_out& o);

// These are also set_cval's return values; 0, which neither uses, stands for an unknown name or a
// value that cannot be given.
constexpr int KIND_NUM = 1;
constexpr int KIND_STR = 2;

int num(cval_out& o, double v)
{
    o.number = v;
    return KIND_NUM;
}

// A null pointer becomes the empty string, so callers can use the text of a KIND_STR result
// without testing it.
int str(cval_out& o, const char* t)
{
    o.text = t ? t : "";
    return KIND_STR;
}

int onoff_text(cval_out& o, int on) { return str(o, on ? "on" : "off"); }

// Into the scratch buffer.
int scratch_str(cval_out& o, const char* t)
{
    // The copy lets a getter hand over text from a local array, which is gone once the getter
    // returns.
    str_lcopy(scratch, t ? t : "", sizeof scratch);
    return str(o, scratch);
}

// The setting's value as its row in the settings table reads.
int row_str(cval_out& o, const char* name)
{
    // Cleared first so that a name without a row in the settings table gives empty text.
    scratch[0] = 0;
    if (const set_entry* e = set_find(name)) set_value_text(*e, scratch, sizeof scratch);
    return str(o, scratch);
}

int global_str(cval_out& o, const char* name) { return str(o, mac_find(name)); }

// Several names can share a codeword: sysdir_plus, sysdir_qrbplus and sysdir_qjplus all read
// "PLUS".
int sysdir_str(cval_out& o, const char* codeword) { return str(o, path_sysdir(codeword)); }

// key is the switch's own name, which can differ from the name of the value: smoothfonts reads
// "antialias" and include_bitmap reads "includeBitmapInClipboard".
int ui_switch(cval_out& o, const char* key) { return onoff_text(o, set_ui_switch(key)); }

// gen is 2 for KISS32 and 3 for MT64 where the rows below name a generator, and otherwise what
// set_rng_current reports.
int rng_state(cval_out& o, int gen) { return str(o, set_rng_state_text(gen)); }

// The version a generator's draws follow: KISS32's from its behaviour
// code, 14 for MT64.
double rng_version(int gen)
{
    // The version comes in hundredths, and dividing by 100.0 rather than 100 keeps the fraction:
    // 1050 would read as 10.5.
    return gen == 2 ? rng_kiss32_version_of_code(rng_kiss32_code()) / 100.0 : 14;
}

int64_t obs_count() { return ds_N; }

// The largest record width the dataset allows.
double width_max() { return ds_current ? static_cast<double>(ds_current->tune.wid.width_max) : 1048576; }

// The user's variables: the estimation sample's marker "(e)" is none.
int64_t user_vars()
{
    // Starts from the full count and takes one off for a marker. Variables are numbered from 1 but
    // their names start at offset 0, one every DS_NAME_SIZE bytes, hence v - 1. With 5 variables,
    // one of them "(e)", the result is 4.
    int64_t k = ds_K;
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, "(e)") == 0) --k;
    return k;
}

// Names the smallest storage type that can hold an observation number up to the current count. The
// bounds equal the values of maxbyte, maxint and maxlong: 100 observations fit a byte, 101 need an
// int and 32741 a long. Below version 3.20 the two small types are not offered, so even 10
// observations read as long.
int obs_type(cval_out& o)
{
    const int64_t n = obs_count();
    if (set_version < 320) return str(o, n <= 2147483620 ? "long" : "double");
    if (n <= 100) return str(o, "byte");
    if (n <= 32740) return str(o, "int");
    if (n <= 2147483620) return str(o, "long");
    return str(o, "double");
}

// The getter is a plain function pointer, so the lambdas in the table must not capture anything;
// what they need comes from globals and from the helpers above.
struct cval_row {
    const char* name;
    cval_fn get;
};

// The value of every name. Kept sorted by name at first use.
cval_row ROWS[] = {
    // Letters and calendar words.
    {"ALPHA", [](cval_out& o) { return str(o, "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"); }},
    {"alpha", [](cval_out& o) { return str(o, "a b c d e f g h i j k l m n o p q r s t u v w x y z"); }},
    {"Mons", [](cval_out& o) { return str(o, "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec"); }},
    {"Months",
     [](cval_out& o) {
         return str(o, "January February March April May June July August September October November December");
     }},
    {"Wdays", [](cval_out& o) { return str(o, "Sun Mon Tue Wed Thu Fri Sat"); }},
    {"Weekdays", [](cval_out& o) { return str(o, "Sunday Monday Tuesday Wednesday Thursday Friday Saturday"); }},
    {"pi", [](cval_out& o) { return num(o, 3.141592653589793); }},

    // The system.
    {"current_date", [](cval_out& o) { return str(o, mac_now_text(scratch, 0)); }},
    {"current_time", [](cval_out& o) { return str(o, mac_now_text(scratch, 1)); }},
    {"rmsg_time", [](cval_out& o) { return num(o, cmd_last_seconds); }},
    {"orvel_version", [](cval_out& o) { return num(o, 1420 / 100.0); }},
    {"version", [](cval_out& o) { return num(o, set_version / 100.0); }},
    {"userversion", [](cval_out& o) { return num(o, set_userversion / 100.0); }},
    {"born_date", [](cval_out& o) { return str(o, VER_BORN_DATE); }},
    {"compile_number", [](cval_out& o) { return str(o, CVAL_COMPILE_NUMBER); }},
    {"flavor", [](cval_out& o) { return str(o, CVAL_FLAVOR); }},
    {"flavor_real",
     [](cval_out& o) {
         // Copied into scratch first because the text is changed in place. Only the letters a to z
         // are raised; other bytes stay as they are.
         str_lcopy(scratch, CVAL_FLAVOR, sizeof scratch);
         for (char* p = scratch; *p; ++p)
             if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
         return str(o, scratch);
     }},
    {"bit", [](cval_out& o) { return num(o, 64); }},
    {"Wide", [](cval_out& o) { return num(o, 0); }},
    {"Quad", [](cval_out& o) { return num(o, 0); }},
    {"processors", [](cval_out& o) { return num(o, 1); }},
    {"processors_max", [](cval_out& o) { return num(o, 1); }},
    {"procs_use", [](cval_out& o) { return num(o, 1); }},
    {"processors_mach", [](cval_out& o) { return num(o, MV_SYS); }},
    {"procs_mach", [](cval_out& o) { return num(o, MV_SYS); }},
    {"mode", [](cval_out& o) { return global_str(o, "S_MODE"); }},
    {"console", [](cval_out& o) { return global_str(o, "S_CONSOLE"); }},
    {"os", [](cval_out& o) { return global_str(o, "S_OS"); }},
    {"osdtl", [](cval_out& o) { return global_str(o, "S_OSDTL"); }},
    {"osclass", [](cval_out& o) { return str(o, "MACINTEL64"); }},
    {"machine_type", [](cval_out& o) { return global_str(o, "S_MACH"); }},
    {"hostname",
     [](cval_out& o) {
         // The array is smaller than scratch (5288 against 5300 bytes), so scratch_str has room
         // for the whole name.
         char host[5288] = "";
         // A failed call gives empty text. A name cut to fit may lack its terminator, so the last
         // byte is set to zero as well.
         if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
         host[sizeof host - 1] = 0;
         return scratch_str(o, host);
     }},
    {"byteorder", [](cval_out& o) { return str(o, "lohi"); }},
    {"username",
     [](cval_out& o) {
         // getpwuid returns null when the user id has no entry; scratch, cleared beforehand, then
         // gives an empty name. Its result lies in storage that a later call may overwrite, so the
         // name is copied.
         const struct passwd* pw = getpwuid(getuid());
         scratch[0] = 0;
         if (pw && pw->pw_name) str_lcopy(scratch, pw->pw_name, 32);
         return str(o, scratch);
     }},
    {"rc", [](cval_out& o) { return num(o, cmd_capture_rc); }},

    // Directories and paths.
    {"sysdir_orvel", [](cval_out& o) { return sysdir_str(o, "ORVEL"); }},
    {"sysdir_base", [](cval_out& o) { return sysdir_str(o, "BASE"); }},
    {"sysdir_site", [](cval_out& o) { return sysdir_str(o, "SITE"); }},
    {"sysdir_plus", [](cval_out& o) { return sysdir_str(o, "PLUS"); }},
    {"sysdir_qrbplus", [](cval_out& o) { return sysdir_str(o, "PLUS"); }},
    {"sysdir_qjplus", [](cval_out& o) { return sysdir_str(o, "PLUS"); }},
    {"sysdir_personal", [](cval_out& o) { return sysdir_str(o, "PERSONAL"); }},
    {"sysdir_oldplace", [](cval_out& o) { return sysdir_str(o, "OLDPLACE"); }},
    {"sysdir_updates", [](cval_out& o) { return sysdir_str(o, "UPDATES"); }},
    {"tmpdir", [](cval_out& o) { return str(o, tmpdir_path); }},
    {"adopath", [](cval_out& o) { return global_str(o, "S_ADO"); }},
    {"pwd",
     [](cval_out& o) {
         // When getcwd fails, for example because the path is longer than the buffer, the buffer's
         // contents are undefined, so it is reset to empty text.
         if (!getcwd(scratch, sizeof scratch)) scratch[0] = 0;
         return str(o, scratch);
     }},
    {"dirsep", [](cval_out& o) { return str(o, "/"); }},

    // System limits.
    {"max_N_theory", [](cval_out& o) { return num(o, 2147483620); }},
    {"max_N_current",
     [](cval_out& o) {
         // The answer is one less than ds_max_obs reports, but not below 0: 1000 reads as 999, and
         // both 1 and 0 read as 0. Without a dataset it is 0 too.
         const int64_t n = ds_current ? static_cast<int64_t>(ds_max_obs(ds_current, 0)) : 0;
         return num(o, static_cast<double>(n > 0 ? n - 1 : 0));
     }},
    {"max_k_theory", [](cval_out& o) { return num(o, 120); }},
    {"max_k_current", [](cval_out& o) { return num(o, ds_current ? ds_current->tune.dta.K_max : 120); }},
    {"min_k", [](cval_out& o) { return num(o, 120); }},
    {"maxvar", [](cval_out& o) { return num(o, ds_maxvar); }},
    {"max_width_theory", [](cval_out& o) { return num(o, width_max()); }},
    {"max_width_current", [](cval_out& o) { return num(o, width_max()); }},
    {"max_matsize", [](cval_out& o) { return num(o, 100); }},
    {"min_matsize", [](cval_out& o) { return num(o, 100); }},
    {"matsize", [](cval_out& o) { return num(o, matsize); }},
    {"max_macrolen", [](cval_out& o) { return num(o, 51800); }},
    {"macrolen", [](cval_out& o) { return num(o, macrolen); }},
    {"charlen", [](cval_out& o) { return num(o, std::min(macrolen - 1, 67783)); }},
    {"max_cmdlen", [](cval_out& o) { return num(o, 51816); }},
    {"cmdlen", [](cval_out& o) { return num(o, conslen); }},
    {"namelen", [](cval_out& o) { return num(o, 32); }},
    {"namelenchar", [](cval_out& o) { return num(o, 32); }},
    {"namelenbyte", [](cval_out& o) { return num(o, 128); }},
    {"eqlen", [](cval_out& o) { return num(o, 1337); }},
    {"maxstrvarlen", [](cval_out& o) { return num(o, 2045); }},
    {"maxstrlvarlen", [](cval_out& o) { return num(o, 2000000000); }},
    {"maxvlabellen", [](cval_out& o) { return num(o, 32000); }},
    {"varlabellen", [](cval_out& o) { return num(o, 80); }},
    {"varlabellenbyte", [](cval_out& o) { return num(o, 320); }},
    {"maxoptions", [](cval_out& o) { return num(o, 70); }},
    {"tokenlen", [](cval_out& o) { return num(o, 5292); }},
    {"filenamelen", [](cval_out& o) { return num(o, PATH_MAX_ORVEL); }},
    {"max_intpoints", [](cval_out& o) { return num(o, QUAD_MAX_INTPOINTS); }},

    // Numerical limits: those of the double and float storage types.
    {"mindouble", [](cval_out& o) { return num(o, -0x1.fffffffffffffp+1022); }},
    {"maxdouble", [](cval_out& o) { return num(o, 0x1.fffffffffffffp+1022); }},
    {"epsdouble", [](cval_out& o) { return num(o, 0x1p-52); }},
    {"smallestdouble", [](cval_out& o) { return num(o, 0x1p-1022); }},
    {"minfloat", [](cval_out& o) { return num(o, -0x1.fffffep+126); }},
    {"maxfloat", [](cval_out& o) { return num(o, 0x1.fffffep+126); }},
    {"epsfloat", [](cval_out& o) { return num(o, 0x1p-23); }},
    {"minlong", [](cval_out& o) { return num(o, -2147483647); }},
    {"maxlong", [](cval_out& o) { return num(o, 2147483620); }},
    {"minint", [](cval_out& o) { return num(o, -32767); }},
    {"maxint", [](cval_out& o) { return num(o, 32740); }},
    {"minbyte", [](cval_out& o) { return num(o, -127); }},
    {"maxbyte", [](cval_out& o) { return num(o, 100); }},

    // The current dataset.
    {"N", [](cval_out& o) { return num(o, static_cast<double>(obs_count())); }},
    {"k", [](cval_out& o) { return num(o, static_cast<double>(user_vars())); }},
    {"width", [](cval_out& o) { return num(o, ds_current ? static_cast<double>(ds_get_lrec(ds_current)) : 0); }},
    {"changed", [](cval_out& o) { return num(o, ds_change_count > 0 ? 1 : 0); }},
    {"filename", [](cval_out& o) { return global_str(o, "S_FN"); }},
    {"filedate", [](cval_out& o) { return global_str(o, "S_FNDATE"); }},
    {"obs_t", obs_type},

    // Memory.
    {"memory",
     [](cval_out& o) { return num(o, ds_current ? static_cast<double>(ds_get_memory_in_use(ds_current)) : 0); }},
    {"niceness", [](cval_out& o) { return num(o, ds_current ? static_cast<double>(ds_get_niceness(ds_current)) : 5); }},
    {"min_memory",
     [](cval_out& o) { return num(o, ds_current ? static_cast<double>(ds_get_min_memory(ds_current)) : 0); }},
    {"max_memory",
     [](cval_out& o) {
         // A limit of 0 reads as the system missing value, not as a limit of no bytes. Without a
         // dataset the answer is therefore missing, while the neighbouring memory values fall back
         // to a number.
         const uint64_t m = ds_current ? ds_get_max_memory(ds_current) : 0;
         return num(o, m ? static_cast<double>(m) : MV_SYS);
     }},
    {"segmentsize",
     [](cval_out& o) {
         return num(o, ds_current ? static_cast<double>(ds_get_segmentsize(ds_current)) : 0);
     }},

    // Output settings.
    {"more", [](cval_out& o) { return str(o, set_more != 0 ? "off" : "on"); }},
    {"rmsg", [](cval_out& o) { return onoff_text(o, set_rmsg); }},
    {"dp", [](cval_out& o) { return str(o, set_dp_comma ? "comma" : "period"); }},
    {"linesize", [](cval_out& o) { return num(o, set_linesize); }},
    {"pagesize", [](cval_out& o) { return num(o, set_pagesize); }},
    {"logtype", [](cval_out& o) { return str(o, set_logtype == 1 ? "text" : "ovtx"); }},
    {"noisily", [](cval_out& o) { return num(o, out_threshold < 3 ? 1 : 0); }},
    {"eolchar", [](cval_out& o) { return str(o, set_eolchar_text()[0] == '\r' ? "mac" : "unix"); }},
    {"notifyuser", [](cval_out& o) { return ui_switch(o, "notifyuser"); }},
    {"playsnd", [](cval_out& o) { return ui_switch(o, "playsnd"); }},
    {"include_bitmap", [](cval_out& o) { return ui_switch(o, "includeBitmapInClipboard"); }},
    {"level", [](cval_out& o) { return num(o, set_level); }},
    {"clevel", [](cval_out& o) { return num(o, set_clevel); }},
    {"showbaselevels", [](cval_out& o) { return str(o, set_show_baselevels); }},
    {"showemptycells", [](cval_out& o) { return str(o, set_show_emptycells); }},
    {"showomitted", [](cval_out& o) { return str(o, set_show_omitted); }},
    {"lstretch", [](cval_out& o) { return str(o, set_show_lstretch); }},
    {"fvlabel", [](cval_out& o) { return onoff_text(o, set_fvlabel); }},
    {"fvwrap", [](cval_out& o) { return num(o, set_fvwrap); }},
    {"fvwrapon", [](cval_out& o) { return str(o, set_fvwrapon ? "width" : "word"); }},
    {"cformat", [](cval_out& o) { return str(o, set_fmt_cformat); }},
    {"sformat", [](cval_out& o) { return str(o, set_fmt_sformat); }},
    {"pformat", [](cval_out& o) { return str(o, set_fmt_pformat); }},
    {"coeftabresults", [](cval_out& o) { return onoff_text(o, set_coeftabresults); }},

    // Interface settings.
    {"reventries", [](cval_out& o) { return num(o, set_reventries); }},
    {"revkeyboard", [](cval_out& o) { return ui_switch(o, "revkeyboard"); }},
    {"varkeyboard", [](cval_out& o) { return ui_switch(o, "varkeyboard"); }},
    {"smoothfonts", [](cval_out& o) { return ui_switch(o, "antialias"); }},
    {"linegap", [](cval_out& o) { return num(o, set_linegap); }},
    {"scrollbufsize", [](cval_out& o) { return num(o, set_scrollbufsize); }},
    {"maxdb", [](cval_out& o) { return num(o, set_maxdb); }},
    {"varlabelpos", [](cval_out& o) { return num(o, MV_SYS); }},
    {"locwindowstr", [](cval_out& o) { return row_str(o, "locwindowstr"); }},

    // Graphics settings.
    {"graphics", [](cval_out& o) { return onoff_text(o, set_graphics); }},
    {"scheme", [](cval_out& o) { return str(o, set_scheme); }},
    {"printcolor", [](cval_out& o) { return row_str(o, "printcolor"); }},
    {"copycolor", [](cval_out& o) { return row_str(o, "copycolor"); }},
    {"textsize", [](cval_out& o) { return num(o, set_textsize); }},
    {"mapsymbols", [](cval_out& o) { return onoff_text(o, set_mapsymbols); }},
    {"curscm", [](cval_out& o) { return str(o, set_curscm); }},

    // Efficiency, network and update settings.
    {"adosize", [](cval_out& o) { return num(o, set_adosize); }},
    {"checksum", [](cval_out& o) { return onoff_text(o, set_checksum); }},
    {"timeout1", [](cval_out& o) { return num(o, set_timeout1); }},
    {"timeout2", [](cval_out& o) { return num(o, set_timeout2); }},
    {"httpproxy", [](cval_out& o) { return onoff_text(o, set_httpproxy); }},
    {"httpproxyhost", [](cval_out& o) { return str(o, set_httpproxyhost); }},
    {"httpproxyport", [](cval_out& o) { return num(o, set_httpproxyport); }},
    {"httpproxyauth", [](cval_out& o) { return onoff_text(o, set_httpproxyauth); }},
    {"httpproxyuser", [](cval_out& o) { return str(o, set_httpproxyuser); }},
    // Never the password itself.
    {"httpproxypw", [](cval_out& o) { return str(o, set_httpproxypw[0] ? "*" : ""); }},
    {"httpsendport", [](cval_out& o) { return onoff_text(o, set_httpsendport); }},
    {"update_query", [](cval_out& o) { return onoff_text(o, set_update_query); }},
    {"update_interval", [](cval_out& o) { return num(o, set_update_interval); }},
    {"update_prompt", [](cval_out& o) { return onoff_text(o, set_update_prompt); }},
    {"update_oride", [](cval_out& o) { return onoff_text(o, set_update_oride); }},

    // Trace settings.
    {"trace", [](cval_out& o) { return onoff_text(o, set_trace); }},
    {"tracedepth", [](cval_out& o) { return num(o, set_trace_limit - set_trace_base); }},
    {"tracesep", [](cval_out& o) { return onoff_text(o, set_tracesep); }},
    {"traceindent", [](cval_out& o) { return onoff_text(o, set_traceindent); }},
    {"traceexpand", [](cval_out& o) { return onoff_text(o, set_traceexpand); }},
    {"tracenumber", [](cval_out& o) { return onoff_text(o, set_tracenumber); }},
    {"tracehilite", [](cval_out& o) { return row_str(o, "tracehilite"); }},
    {"tracecode", [](cval_out& o) { return onoff_text(o, set_tracecode); }},
    {"tracetime", [](cval_out& o) { return onoff_text(o, set_tracetime); }},

    // Trelm settings.
    {"trelmstrict", [](cval_out& o) { return onoff_text(o, set_trelmstrict); }},
    {"trelmlnum", [](cval_out& o) { return onoff_text(o, set_trelmlnum); }},
    {"trelmoptimize", [](cval_out& o) { return onoff_text(o, set_trelmoptimize); }},
    {"trelmfavor", [](cval_out& o) { return str(o, set_trelmfavor ? "speed" : "space"); }},
    {"trelmcache", [](cval_out& o) { return num(o, set_trelmcache); }},
    {"trelmlibs", [](cval_out& o) { return str(o, set_trelmlibs); }},
    {"trelmmofirst", [](cval_out& o) { return onoff_text(o, set_trelmmofirst); }},
    {"trelmdebug", [](cval_out& o) { return onoff_text(o, set_trelmdebug); }},

    // Unicode settings.
    {"locale_ui", [](cval_out& o) { return str(o, set_locale_ui); }},
    {"locale_functions", [](cval_out& o) { return str(o, set_locale_functions); }},
    {"locale_icudflt", [](cval_out& o) { return scratch_str(o, set_locale_default()); }},

    // Other settings.
    {"type", [](cval_out& o) { return str(o, set_type_name(scratch, sizeof scratch)); }},
    {"maxiter", [](cval_out& o) { return num(o, set_maxiter); }},
    {"searchdefault", [](cval_out& o) { return row_str(o, "searchdefault"); }},
    {"varabbrev", [](cval_out& o) { return onoff_text(o, set_varabbrev); }},
    {"emptycells", [](cval_out& o) { return str(o, set_emptycells ? "keep" : "drop"); }},
    {"odbcmgr", [](cval_out& o) { return str(o, set_odbcmgr == 2 ? "unixodbc" : "iodbc"); }},
    {"odbcdriver",
     [](cval_out& o) { return str(o, set_odbcdriver == 1 ? "ansi" : set_odbcdriver == 3 ? "default" : "unicode"); }},
    {"importcase",
     [](cval_out& o) {
         static const char* const words[] = {"preserve", "lower", "upper", "cmddefault"};
         // Guards the array index. Returning 0, which is neither kind, makes set_cval report the
         // name as if it were unknown.
         if (set_importcase < 0 || set_importcase > 3) return 0;
         return str(o, words[set_importcase]);
     }},
    {"buildfvinfo", [](cval_out& o) { return onoff_text(o, set_buildfvinfo); }},
    {"marginscmd", [](cval_out& o) { return onoff_text(o, set_marginscmd); }},
    {"marginsatvars", [](cval_out& o) { return str(o, set_margins_atvars); }},
    {"marginsdxvars", [](cval_out& o) { return str(o, set_margins_dxvars); }},
    {"marginsmvars", [](cval_out& o) { return str(o, set_margins_mvars); }},
    {"marginsrevars", [](cval_out& o) { return str(o, set_margins_revars); }},
    {"prefix", [](cval_out& o) { return str(o, set_prefix_list); }},

    // Debugging settings.
    {"debug", [](cval_out& o) { return onoff_text(o, set_debug); }},
    {"di_g", [](cval_out& o) { return onoff_text(o, set_di_g); }},
    {"guixeqcmd", [](cval_out& o) { return onoff_text(o, set_guixeqcmd); }},
    {"loghelp", [](cval_out& o) { return onoff_text(o, set_loghelp); }},
    {"charset", [](cval_out& o) { return str(o, set_charset == 1 ? "latin1" : "mac"); }},
    {"profiling", [](cval_out& o) { return onoff_text(o, set_profiling); }},
    {"netdebug", [](cval_out& o) { return onoff_text(o, set_netdebug); }},
    {"pollrate", [](cval_out& o) { return num(o, poll_every_fast); }},
    {"polltime", [](cval_out& o) { return num(o, static_cast<double>(polltime)); }},
    {"tol_0", [](cval_out& o) { return num(o, set_tol[0]); }},
    {"tol_1", [](cval_out& o) { return num(o, set_tol[1]); }},
    {"tol_2", [](cval_out& o) { return num(o, set_tol[2]); }},
    {"tol_r", [](cval_out& o) { return num(o, set_tol_r); }},

    // Random numbers.
    {"rng", [](cval_out& o) { return str(o, set_rng_name(set_rng)); }},
    {"rng_current", [](cval_out& o) { return str(o, set_rng_name(set_rng_current())); }},
    {"rngstate", [](cval_out& o) { return rng_state(o, set_rng_current()); }},
    {"seed", [](cval_out& o) { return rng_state(o, set_rng_current()); }},
    {"rngstate_kiss32", [](cval_out& o) { return rng_state(o, 2); }},
    {"seed_kiss32", [](cval_out& o) { return rng_state(o, 2); }},
    {"rngstate_mt64", [](cval_out& o) { return rng_state(o, 3); }},
    {"seed_mt64", [](cval_out& o) { return rng_state(o, 3); }},
    {"version_rng", [](cval_out& o) { return num(o, rng_version(set_rng_current())); }},
    {"version_rng_kiss32", [](cval_out& o) { return num(o, rng_version(2)); }},
    {"version_rng_mt64", [](cval_out& o) { return num(o, rng_version(3)); }},
    {"sortseed", [](cval_out& o) { return num(o, sortseed_value()); }},

    // Fixed and internal values.
    {"getsockopt", [](cval_out& o) { return str(o, "on"); }},
    {"cmdtitle", [](cval_out& o) { return str(o, "on"); }},
    {"helpcolor", [](cval_out& o) { return str(o, "off"); }},
    {"staticlink", [](cval_out& o) { return str(o, ""); }},
    {"unlinktimeout", [](cval_out& o) { return num(o, 0); }},
    {"postunlinktimeout", [](cval_out& o) { return num(o, 0); }},
    {"unicode", [](cval_out& o) { return num(o, 0); }},
    {"slash", [](cval_out& o) { return num(o, MV_SYS); }},
    {"java", [](cval_out& o) { return num(o, 1); }},
    {"excelsupport", [](cval_out& o) { return num(o, 1); }},
    {"hasicu", [](cval_out& o) { return num(o, 1); }},
    {"hasharu", [](cval_out& o) { return num(o, 1); }},
    {"java_init", [](cval_out& o) { return num(o, interp_hooks.java_initialized ? interp_hooks.java_initialized() : 0); }},
    {"java_debugger", [](cval_out& o) { return onoff_text(o, set_java_debugger); }},
    {"java_jconsole", [](cval_out& o) { return onoff_text(o, set_java_jconsole); }},
    {"graph2pdf_windowfont",
     [](cval_out& o) { return num(o, interp_hooks.graph_pdf_windowfont ? interp_hooks.graph_pdf_windowfont() : 1); }},
    {"jitterseed", [](cval_out& o) { return num(o, static_cast<double>(num_jitter_seed())); }},
    {"bayesmhtmpfn", [](cval_out& o) { return str(o, session_tmpfile); }},
};

// strcmp orders by byte, so capitals come before small letters ("Quad" before "bit"). The sort and
// the binary search must both use this order, or lookups would miss rows.
bool row_less(const cval_row& a, const cval_row& b) { return strcmp(a.name, b.name) < 0; }

// Sorts the table in place on the first call, which is why ROWS is not const. The rows are reached
// through this function so that set_cval's binary search can rely on their order.
const cval_row* rows_sorted(size_t* count)
{
    // The initializer of a function-local static runs once, and the language makes concurrent
    // first calls wait for it. The variable's value itself is not used.
    static const bool sorted = [] {
        std::sort(std::begin(ROWS), std::end(ROWS), row_less);
        return true;
    }();
    (void)sorted;
    *count = sizeof ROWS / sizeof ROWS[0];
    return ROWS;
}

// These three values are hundredths turned into numbers such as 14.2, and set_cval_text gives them
// a wider format than other numbers.
bool is_version_value(const char* name)
{
    return strcmp(name, "version") == 0 || strcmp(name, "userversion") == 0 || strcmp(name, "orvel_version") == 0;
}

// "%d" of an integer setting into dst.
void put_int(char* dst, int64_t v) { snprintf(dst, 32, "%lld", static_cast<long long>(v)); }

// The paragraph that explains why :log and :set log are gone.
void log_removed_msg()
{
    // The scope object lives until the function returns, so it covers all the lines below, which
    // form one paragraph from {p} to {p_end}.
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{p}The :log extended macro function works under version\n");
    out_ovtx("control but has been removed from Orvel 7.  Modern\n");
    out_ovtx("programs obtain information about the current log using\n");
    out_ovtx("the returned values from the\n");
    out_ovtx("{help log} and {help cmdlog} commands.\n");
    out_ovtx("{p_end}\n");
}

// Nothing but blanks may follow.
bool rest_empty(tok_cursor* cur) { return *tok_skip_blanks(cur) == 0; }

}  // namespace

// Gives the names in sorted order. The array belongs to this function, so callers read it but must
// not free it. No getter runs, so scratch and the text of an earlier lookup stay as they were.
const char* const* set_cval_names(size_t* count)
{
    static std::vector<const char*> names;
    // Filled by the first call only. The returned pointer stays valid because nothing is added
    // later, and the names point to the literals of the table.
    if (names.empty()) {
        size_t n = 0;
        const cval_row* rows = rows_sorted(&n);
        for (size_t i = 0; i < n; ++i) names.push_back(rows[i].name);
    }
    *count = names.size();
    return names.data();
}

// Returns 1 with *number set, 2 with *text set, or 0 for a null, empty or unknown name. The output
// that does not apply holds 0 or empty text, so both can be read whatever the kind. Names match
// exactly, case included: "N" is the number of observations, while "n" is not a name.
int set_cval(const char* name, const char** text, double* number)
{
    // scratch is emptied before name is read, so name must not point to the text an earlier lookup
    // returned.
    scratch[0] = 0;
    *text = scratch;
    *number = 0;
    if (!name || !*name) return 0;
    size_t n = 0;
    const cval_row* rows = rows_sorted(&n);
    const cval_row key{name, nullptr};
    const cval_row* hit = std::lower_bound(rows, rows + n, key, row_less);
    // lower_bound gives the first row that is not less than the name, which may be a longer name
    // or the end of the table. Asked for "max" it lands on "max_N_current", and the strcmp turns
    // that away.
    if (hit == rows + n || strcmp(hit->name, name) != 0) return 0;
    cval_out o{scratch, 0};
    const int kind = hit->get(o);
    if (kind == KIND_NUM) *number = o.number;
    else if (kind == KIND_STR) *text = o.text;
    return kind;
}

// Drops the kind, so a caller cannot tell an unknown name from an empty value. With a size of 0 or
// less dst comes back unwritten.
char* set_cval_str(const char* name, char* dst, int32_t size)
{
    set_cval_text(name, dst, size);
    return dst;
}

// Writes the value to dst as text and returns set_cval's kind; an unknown name gives empty text
// and 0. The value is gathered in a std::string of its own, so trimming and cutting do not touch a
// setting's text or scratch.
int set_cval_text(const char* name, char* dst, int32_t size)
{
    if (size <= 0) return 0;
    const char* text = "";
    double number = 0;
    std::string value;
    const int kind = set_cval(name, &text, &number);
    switch (kind) {
    case KIND_NUM: {
        char rendered[64];
        fmt_to_str_n(rendered, sizeof rendered, is_version_value(name) ? "%18.0g" : "%11.0g", number);
        value = rendered;
        const size_t first = value.find_first_not_of(' ');
        // Strips the padding of the fixed-width format: "14.2" set to the right in 11 places
        // starts at index 7 and ends at 10, so 4 characters are kept. The npos test matters
        // because substr would throw on such a start.
        value = first == std::string::npos ? "" : value.substr(first, value.find_last_not_of(' ') - first + 1);
        break;
    }
    case KIND_STR: value = text; break;
    default: break;
    }
    if (size != macrolen && value.size() > static_cast<size_t>(size - 1)) {
        // Leaves room for the terminator and marks the cut with two dots. With size 10,
        // "abcdefghijkl" is first cut to 9 characters and then becomes "abcdefg..". With size 2
        // only one character remains, too few for the dots.
        value.resize(static_cast<size_t>(size - 1));
        if (value.size() >= 2) value.replace(value.size() - 2, 2, "..");
    }
    memcpy(dst, value.c_str(), value.size() + 1);
    return kind;
}

// ---- Extended macro functions ------------------------------------------------------

int32_t set_xmac_set(tok_cursor* cur, char* dst)
{
    // Emptied before anything is parsed, so every error return leaves dst as an empty string.
    dst[0] = 0;
    const std::string word = tok_next(cur, tok_delims_std);
    if (word.empty()) return err_rc(198);
    const char* w = word.c_str();
    auto is = [w](const char* name) { return strcmp(w, name) == 0; };

    // set_version counts in hundredths, so this covers versions below 7. The branch must come
    // before the refusal of "log" and the check for trailing text, because here a second word such
    // as "linesize" follows. From version 7 on "display" matches none of the names below and ends
    // in 198.
    if (set_version < 700 && (is("display") || is("log"))) {
        const std::string what = tok_next(cur, tok_delims_std);
        if (!rest_empty(cur)) return err_rc(198);
        if (what == "linesize") put_int(dst, set_linesize);
        else if (what == "pagesize") put_int(dst, set_pagesize);
        else return err_rc(198);
        return 0;
    }
    if (is("log")) {
        // The paragraph takes the place of the standard message, so the code is returned directly
        // and not through err_rc.
        log_removed_msg();
        return 198;
    }
    if (!rest_empty(cur)) return err_rc(198);

    // Declared outside the chain because text may point into buf until the copy at the end.
    char buf[130];
    // Stays null for the integer settings, which go straight into dst; the other branches only set
    // the pointer, and one copy at the end serves them all.
    const char* text = nullptr;
    // put_int may write up to 32 bytes, enough for any 64-bit number, whose longest form has 20
    // characters with its sign. Settings are given raw here: "more" yields the number in set_more,
    // while set_cval words it as "off" when nonzero and "on" when 0.
    if (is("adosize")) put_int(dst, set_adosize);
    else if (is("trelmcache")) put_int(dst, set_trelmcache);
    else if (is("maxiter")) put_int(dst, set_maxiter);
    else if (is("more")) put_int(dst, set_more);
    else if (is("linesize")) put_int(dst, set_linesize);
    else if (is("pagesize")) put_int(dst, set_pagesize);
    else if (is("textsize")) put_int(dst, set_textsize);
    else if (is("matsize")) put_int(dst, matsize);
    else if (is("beep")) text = set_beep ? "on" : "off";
    else if (is("graphics")) text = set_graphics ? "on" : "off";
    else if (is("graphexttext")) text = set_graphexttext ? "on" : "off";
    else if (is("profiling")) text = set_profiling ? "on" : "off";
    else if (is("rmsg")) text = set_rmsg ? "on" : "off";
    else if (is("trace")) text = set_trace ? "on" : "off";
    else if (is("virtual")) text = "off";
    else if (is("level")) text = syn_level_text(buf, set_level);
    else if (is("clevel")) text = syn_level_text(buf, set_clevel);
    else if (is("type")) text = set_type_name(buf, sizeof buf);
    else if (is("seed") || is("rngstate")) text = set_rng_state_text(set_rng_current());
    else if (is("seed_kiss32") || is("rngstate_kiss32")) text = set_rng_state_text(2);
    else if (is("seed_mt64") || is("rngstate_mt64")) text = set_rng_state_text(3);
    else if (is("logtype") || is("dp") || is("trelmfavor") || is("rng") || is("rng_current")) {
        // These names take their wording from the value table. All five have text values there, so
        // the number is ignored, and the text stays valid until the copy below because no other
        // lookup comes between.
        const char* t = "";
        double ignored;
        set_cval(w, &t, &ignored);
        text = t;
    } else {
        return err_rc(198);
    }
    // The bound is macrolen, so dst must have room for that many bytes.
    if (text) str_lcopy(dst, text, static_cast<size_t>(macrolen));
    return 0;
}

int32_t set_xmac_log(tok_cursor* cur, char* dst)
{
    dst[0] = 0;
    // From version 7 on the cursor is not read at all: any form of the function ends in the
    // explanation and 198.
    if (set_version >= 700) {
        log_removed_msg();
        return 198;
    }
    const std::string word = tok_next(cur, tok_delims_std);
    // No log is open in this build: the name is "" and the log is off.
    if (word.empty()) return 0;
    // "on" asks for the log's state and must be the last word. "on" with more text after it falls
    // through to 198, like any other word.
    if (word == "on" && rest_empty(cur)) {
        strcpy(dst, "off");
        return 0;
    }
    return err_rc(198);
}
