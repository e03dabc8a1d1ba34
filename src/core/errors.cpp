/*
 * Prints the messages that belong to the command language's return codes and hands back the code
 * to return. err_rc is the centre: it sets the error level, has print_standard write the text from
 * a special case or from the sorted table, and restores the level. Other functions build a message
 * around a name, a word or a status, and several of them leave out_level at the level they set.
 * Two shared flags, err_by_active and err_by_exit_quietly, let a group without enough observations
 * pass with a plain note instead of an error.
 */
#include "core/errors.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/file_errors.h"
#include "core/hooks.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/output_stream.h"

// While nonzero, codes 2000 and 2001 print at the text level and err_by_value turns them into 0.
int err_by_active = 0;
// Set to 1 by err_by_value when it turns code 2000 or 2001 into 0, which tells that 0 apart from
// plain success. Nothing here sets it back.
int err_by_exit_quietly = 0;

namespace {

// Set only while err_rc_msg has err_rc print the standard message inside its
// paragraph: err_rc then leaves the level and the renderer alone.
int err_nesting = 0;

// An entry that leaves out markup is written as plain text. A message with {help ...} or {bf:...}
// in it must pass true, or the braces would be printed as they are.
struct std_msg {
    int32_t code;
    const char* text;
    bool markup = false;
};

// Standard messages of the codes that print one line, by code.
constexpr std_msg std_msgs[] = {
    {2, "connection timed out -- see help {help r(2)} for troubleshooting", true},
    {3, "no dataset in use"},
    {4, "no; data in memory would be lost"},
    {5, "not sorted"},
    {18, "you must start with an empty dataset"},
    {102, "too few variables specified"},
    {103, "too many variables specified"},
    {104, "nothing to input"},
    {107, "not possible with numeric variable"},
    {108, "not possible with string variable"},
    {109, "type mismatch"},
    {111, "no variables defined"},
    {119, "statement out of context"},
    {120, "invalid %format"},
    {121, "invalid numlist"},
    {122, "invalid numlist has too few elements"},
    {123, "invalid numlist has too many elements"},
    {124, "invalid numlist has elements out of order"},
    {125, "invalid numlist has elements outside of allowed range"},
    {126, "invalid numlist has noninteger elements"},
    {127, "invalid numlist has missing values"},
    {130, "expression too long"},
    {131, "not possible with {bf:test}", true},
    {134, "too many values"},
    {135, "not possible with weighted data"},
    {140, "repeated categorical variable in term"},
    {141, "repeated term"},
    {142, "attempt to classify extraneous variable"},
    {143, "variable left unclassified"},
    {144, "variable classified inconsistently"},
    {145, "term contains more than 8 variables"},
    {146, "too many variables or values"},
    {147, "term not in model"},
    {148, "too few categories"},
    {149, "too many categories"},
    {151, "non r-class program may not set r()"},
    {152, "non e-class program may not set e()"},
    {153, "non s-class program may not set s()"},
    {161, "ado-file has commands outside of program define ... end"},
    {162, "ado-file does not define command"},
    {170, "internal FV error: generic"},
    {171, "internal FV error: FV information not complete"},
    {172, "internal FV error: FV terms not parsed"},
    {173, "internal FV error: out of range for FV terms"},
    {174, "internal FV error: out of range for FV ivars"},
    {175, "factor level out of range"},
    {181, "may not label strings"},
    {184, "may not be combined"},
    {190, "request may not be combined with by"},
    {191, "request may not be combined with by() option"},
    {196, "could not restore sort order because variables were dropped"},
    {197, "invalid syntax"},
    {198, "invalid syntax"},
    {199, "unrecognized command"},
    {301, "last estimates not found"},
    {302, "last test not found"},
    {304, "ml model not found"},
    {305, "ml model not found"},
    {310, "not possible because object(s) in use"},
    {321, "requested action not valid after most recent estimation command"},
    {322, "something that should be true of your estimation results is not"},
    {401, "may not use noninteger frequency weights"},
    {402, "negative weights encountered"},
    {403, "may not specify norobust with pweights"},
    {404, "not possible with pweighted data"},
    {406, "not possible with analytic weights"},
    {407, "weights must be the same for all observations in a group"},
    {411, "nonpositive values encountered"},
    {412, "redundant or inconsistent constraints"},
    {421, "could not determine between-subject error term; use bse() option"},
    {422, "could not determine between-subject basic unit; use bseunit() option"},
    {430, "convergence not achieved"},
    {450, "0/1 variable required"},
    {451, "invalid values for time variable"},
    {452, "invalid values for factor variable"},
    {459, "something that should be true of your data is not"},
    {460, "fpc must be >= 0"},
    {461, "fpc for all observations within a stratum must be the same"},
    {462, "fpc must be <= 1 if a rate, or >= no. sampled units per stratum if unit totals"},
    {463, "sum of weights equals zero"},
    {464, "poststratum weights must be constant within poststrata"},
    {465, "poststratum weights must be >= 0"},
    {466, "standardization weights must be constant within standard strata"},
    {467, "standardization weights must be >= 0"},
    {471, "esample() invalid"},
    {481, "equation/system not identified"},
    {501, "matrix operation not found"},
    {503, "conformability error"},
    {504, "matrix has missing values"},
    {505, "matrix not symmetric"},
    {506, "matrix not positive definite"},
    {507, "name conflict"},
    {508, "matrix has zero values on diagonal"},
    {509, "matrix operators that return matrices not allowed in this context"},
    {604, "log file already open"},
    {606, "no log file open"},
    {607, "no cmdlog file open"},
    {611, "record too long"},
    {612, "unexpected end of file"},
    {613, "file does not contain dictionary"},
    {614, "dictionary invalid"},
    {615, "cannot determine separator -- use tab or comma option"},
    {616, "wrong number of values in checksum file"},
    {621, "already preserved"},
    {622, "nothing to restore"},
    {631, "host not found"},
    {632, "web filename not supported in this context"},
    {633, "may not write files over Internet"},
    {639, "file transmission error (checksums do not match)"},
    {640, "package file too long"},
    {641, "package file invalid"},
    {651, "may not seek past end of file"},
    {660, "proxy host not found"},
    {662, "proxy server refused request to send"},
    {663, "remote connection to proxy failed -- see help {help r(663)} for troubleshooting", true},
    {665, "could not set socket nonblocking"},
    {667, "wrong version winsock.dll"},
    {668, "could not find a valid astsys0.lib library"},
    {669, "invalid URL"},
    {670, "invalid network port number"},
    {671, "unknown network protocol"},
    {672, "server refused to send file"},
    {673, "authorization required by server"},
    {674, "unexpected response from server"},
    {675, "server reported server error"},
    {676, "server refused request to send"},
    {677, "remote connection failed -- see help {help r(677)} for troubleshooting", true},
    {678, "could not open local network socket"},
    {681, "too many open files"},
    {682, "could not connect to odbc dsn"},
    {683, "could not fetch variable in odbc table"},
    {691, "I/O error"},
    {694, "could not rename file"},
    {695, "could not copy file"},
    {702, "op. sys. refused to start new process"},
    {703, "op. sys. refused to open pipe"},
    {791, "system administrator will not allow you to change this setting"},
    {900, "no room to add more variables"},
    {901, "no room to add more observations"},
    {902, "no room to add more variables because of width"},
    {903, "no room to promote variable (e.g., change int to float) because of width"},
    {907, "maxvar too small"},
    {908, "matsize too small"},
    {909, "op. sys. refuses to provide memory"},
    {910, "value too small"},
    {912, "value too large"},
    {914, "op. sys. refused to allow Orvel to open temporary file"},
    {920, "macro substitution results in line that is too long"},
    {1000, "system limit exceeded - see manual"},
    {1001, "too many values"},
    {1002, "too many by variables"},
    {1003, "too many options"},
    {1004, "command too long"},
    {1400, "numerical overflow"},
    {2000, "no observations"},
    {2001, "insufficient observations"},
    {3000, "Trelm compile-time error"},
    {4000, "class system limit exceeded"},
    {4001, "class-system reference out of range"},
    {4002, "class-system reference not defined"},
    {4003, "invalid class-system reference"},
    {4005, "invalid type usage"},
    {4006, "invalid attribute type"},
    {4007, "no current class context"},
    {4008, "too many class keys"},
    {4009, "invalid class reference or reference found where not expected"},
    {4010, "class key not found"},
    {4011, "name too long"},
    {4012, "name not found"},
    {4013, "not a class type"},
    {4014, "not a class"},
    {4015, "class types are not the same"},
    {4017, "name already declared in current class"},
    {4018, "class type not found"},
    {4019, "source and target types are not compatible"},
    {4020, "not an array"},
    {4022, "no active class"},
    {4023, "class member function not found"},
    {4024, "creators new, clone, clone1, copy, and reference may not be combined\n with super"},
    {4025, "clone creator may only be used with classes"},
    {4026, "rvalue invalid"},
    {4027, "incompatible types"},
    {4028, "target of assignment no longer available"},
    {4029, "invalid array reference"},
    {4030, "invalid array initializer"},
    {4031, "already exists"},
    {4050, "class system failure"},
    {4051, "class context out of range"},
    {4052, "class element too large to store"},
    {4099, "system failure in .class files"},
    {5000, "Java not available on this platform"},
    {5001, "unable to allocate memory for Java virtual machine"},
    {5002, "failure to dynamically load Java runtime library"},
    {5003, "unable to create Java virtual machine"},
    {5004, "Java installation not found"},
    {5005, "unable to attach to existing Java virtual machine"},
    {5006, "Java class not specified"},
    {5007, "Java method not specified"},
    {5100, "a Java runtime exception occurred"},
    {5101, "a general error occurred while executing Java code"},
};

// Short texts shared by the reporters; those that end a message end with a newline.
constexpr const char* phrases[] = {
    "not possible on xp data\n",  // 0
    "requires xp data\n",  // 1
    "no; data in memory would be lost\n",  // 2
    "no dataset in use\n",  // 3
    "syntax",  // 4
    "expression too long\n",  // 5
    "%format",  // 6
    "request may not be combined with by\n",  // 7
    "you must start with an empty dataset\n",  // 8
    "last estimates",  // 9
    "not possible with test\n",  // 10
    "last test",  // 11
    "too few ",  // 12
    "too many ",  // 13
    "variables specified\n",  // 14
    "values\n",  // 15
    "log file already open\n",  // 16
    "not sorted\n",  // 17
    "system limit exceeded - see manual\n",  // 18
    "no room to add more ",  // 19
    "variables\n",  // 20
    "observations\n",  // 21
    "no fullscreen hardware\n",  // 22
    "no observations\n",  // 23
    "unidentifiable error\n",  // 24
    "%s not allowed\n",  // 25
    "%s required\n",  // 26
    "",  // 27
    "",  // 28
    "",  // 29
    "",  // 30
    "",  // 31
    "",  // 32
    "",  // 33
    "",  // 34
    "",  // 35
    "",  // 36
    "",  // 37
    "",  // 38
    "",  // 39
    "name",  // 40
    "no variables defined\n",  // 41
    "%s already defined\n",  // 42
    "%s ambiguous abbreviation\n",  // 43
    "multiple by's not allowed\n",  // 44
    "",  // 45
    "unrecognized command\n",  // 46
    "",  // 47
    "",  // 48
    "file specification",  // 49
    "record too long\n",  // 50
    "unexpected end of file\n",  // 51
    "file does not contain dictionary\n",  // 52
    "dictionary invalid\n",  // 53
    "",  // 54
    "no log file open\n",  // 55
    "",  // 56
    "repeated categorical variable in term\n",  // 57
    "repeated term\n",  // 58
    "attempt to classify extraneous variable\n",  // 59
    "variable left unclassified\n",  // 60
    "variable classified inconsistently\n",  // 61
    "term contains more than 8 variables\n",  // 62
    "too many variables or values\n",  // 63
    "term not in model\n",  // 64
    "'%s' found where %s expected\n",  // 65
    "xp (%d) - see manual\n",  // 66
    "obs was %d, now %d\n",  // 67
    "",  // 68
    "not possible with weighted data\n",  // 69
    "may not use noninteger frequency weights\n",  // 70
    "number",  // 71
    "nothing",  // 72
};
// The phrases are addressed by number, such as 4, 25 and 72, so an entry must keep its place. A
// new one goes into an empty slot or at the end, and in the second case this number rises with it.
constexpr int PHRASE_LAST = 72;
// Stops the build when the array and PHRASE_LAST disagree. err_phrase_text relies on the two
// matching to keep its index inside the array.
static_assert(sizeof phrases / sizeof phrases[0] == PHRASE_LAST + 1);

// Binary search for the first entry whose code is not below the one wanted. It works only while
// the table is in ascending order of code; an entry out of place could be missed or hide others.
const std_msg* find_std_msg(int32_t code)
{
    size_t lo = 0, hi = sizeof std_msgs / sizeof std_msgs[0];
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (std_msgs[mid].code < code) lo = mid + 1;
        else hi = mid;
    }
    // lo can end one past the last entry, as it does for 6000, so the bound is tested before the
    // entry is read.
    if (lo < sizeof std_msgs / sizeof std_msgs[0] && std_msgs[lo].code == code) return &std_msgs[lo];
    return nullptr;
}

// Markup lines, each followed by a newline (an empty entry is a bare newline).
void ovtx_lines(std::initializer_list<const char*> lines)
{
    for (const char* line : lines) {
        out_ovtx(line);
        out_newline();
    }
}

void text_line(const char* text)
{
    out_text(text);
    out_newline();
}

// The advice paragraphs after "maxvar too small" (907) and "matsize too small" (908).
void print_size_advice(int32_t code)
{
    // Callers must pass 907 or 908, since any other code would be treated as 908.
    const bool maxvar = code == 907;
    out_sync_class();
    if (maxvar)
        ovtx_lines({"{p 4 4 2}", "You have attempted to use an interaction with too many ",
                    "levels or attempted to fit a model with too many",
                    "variables.  You need to increase maxvar; it is currently"});
    else
        ovtx_lines({"{p 4 4 2}", "You have attempted to create a matrix with too many rows",
                    "or columns or attempted to fit a model with too many",
                    "variables.  You need to increase matsize; it is currently"});
    char current[32];
    // The full stop is written together with the number because ovtx_lines ends each entry with a
    // newline, which would otherwise come between them.
    snprintf(current, sizeof current, "%d.", maxvar ? maxmaxvar : matsize);
    ovtx_lines({current});
    ovtx_lines({maxvar ? "Use {cmd:set maxvar}; see help {help maxvar}."
                       : "Use {cmd:set matsize}; see help {help matsize}.",
                "{p_end}", ""});
    ovtx_lines({"{p 4 4 2}", "If you are using {help fvvarlist:factor variables} and",
                "included an interaction that has lots of missing cells,",
                maxvar ? "either increase maxvar or {cmd:set emptycells drop} to"
                       : "either increase matsize or {cmd:set emptycells drop} to",
                "reduce the required matrix size; see help", "{help set emptycells}.", "{p_end}", ""});
    ovtx_lines({"{p 4 4 2}", "If you are using {help fvvarlist:factor variables}, you",
                "might have accidentally treated a continuous variable as",
                "a categorical, resulting in lots of categories.", "Use the {cmd:c.} operator on such variables.",
                "{p_end}"});
}

// Prints the standard message of a code; returns the code err_rc hands back.
int32_t print_standard(int32_t code)
{
    // Codes with their own wording, level or result are handled before the table is searched. Some
    // serve only to choose a text and are exchanged for another code on return: 6101 and 6105
    // print different messages and both become 101.
    switch (code) {
    case 197:
    case 198: err_invalid(phrases[4]); return code;
    // Prints "last estimates not found". The 111 that err_name returns is dropped, so the caller
    // still gets 301.
    case 301: err_name(5, phrases[9]); return code;
    case 302: err_name(5, phrases[11]); return code;
    case 907:
    case 908:
        // The search result is used without a null test, here and for 900 to 903 and 2000, so
        // these codes must stay in the table.
        text_line(find_std_msg(code)->text);
        print_size_advice(code);
        // maxvar is the limit on variables, which _dsasys Kmax raises.
        if (code == 907) err_ds_limit_note(code);
        return code;
    case 913:
        text_line("op. sys. refuses to provide sufficient memory;");
        text_line("    op. sys. provided base request, but then refused to provide");
        text_line("    sufficient memory for matsize");
        return code;
    case 900:
    case 901:
    case 902:
    case 903:
        text_line(find_std_msg(code)->text);
        err_ds_limit_note(code);
        return code;
    case 2000:
        // The level can be changed here without being put back, because err_rc restores the
        // caller's level afterwards.
        if (err_by_active) out_level = OUT_TEXT;
        text_line(find_std_msg(code)->text);
        // err_rc(2000) therefore reports success. A caller that wants 2000 to count as an error
        // must return the code itself, as err_by_value does.
        return 0;
    case 2001:
        if (err_by_active) out_level = OUT_TEXT;
        out_catalog_msg(93);
        return code;
    case 6101: text_line("time-series operators not allowed"); return 101;
    case 6102: text_line("factor variables not allowed"); return 101;
    case 6103: text_line("interaction operators not allowed"); return 101;
    case 6104: text_line("factor variables and time-series operators not allowed"); return 101;
    case 6105: text_line("o. operator not allowed"); return 101;
    case 6106: text_line("iweights not allowed with robust"); return 101;
    case 7196: err_invalid("attempt to modify label"); return 180;
    case 7197: err_invalid(phrases[49]); return 198;
    // This phrase ends with its own newline, so text_line would add an empty line.
    case 7198: out_text(phrases[44]); return 198;
    case 8001:
        // A note and not an error: it prints at the text level and returns 0, as does the next
        // case.
        out_level = OUT_TEXT;
        text_line("irrelevant under Mac");
        return 0;
    case 8002:
        out_level = OUT_TEXT;
        text_line("request ignored because of batch mode");
        return 0;
    default: break;
    }
    // A code that has no special case and no table entry prints nothing and is returned unchanged,
    // except that 3001 to 3999 share one line.
    if (const std_msg* m = find_std_msg(code)) {
        // One write per line: a message of two lines is two lines of output.
        const char* p = m->text;
        // Each turn writes the text up to the next newline, without the newline itself, and
        // out_newline ends the line. Message 4024 takes two turns; a message without a newline
        // leaves the loop after the first.
        for (;;) {
            const char* nl = strchr(p, '\n');
            long n = nl ? static_cast<long>(nl - p) : static_cast<long>(strlen(p));
            out_write_n(p, n, m->markup ? 1 : 0);
            out_newline();
            if (!nl) break;
            p = nl + 1;
        }
    } else if (code >= 3001 && code <= 3999) {
        text_line("Trelm run-time error");
    }
    return code;
}

// Phrase n with its first "%s" replaced by text, into the shared formatting
// buffer. Substituting by hand keeps a phrase with other conversions (or a
// caller's text with '%') from being read as a format.
void format_phrase(const char* phrase, const char* text)
{
    // The last byte of the buffer is held back for the terminator. Both loops stop at end, so a
    // long text is cut and cannot run past the buffer.
    char* dst = out_fmtbuf_text;
    char* end = out_fmtbuf_text + OUT_FMTBUF_SIZE - 1;
    bool done = false;
    for (const char* p = phrase; *p && dst < end; ++p) {
        // Only the first "%s" is replaced: phrase 26 with "number" gives "number required", while
        // the "%d" in phrase 66 is copied as it stands. A null text counts as empty.
        if (!done && p[0] == '%' && p[1] == 's') {
            for (const char* t = text ? text : ""; *t && dst < end; ++t) *dst++ = *t;
            done = true;
            // Steps onto the 's'; the loop's own increment then moves past it.
            ++p;
            continue;
        }
        *dst++ = *p;
    }
    *dst = 0;
}

void not_found_tail(const char* name)
{
    out_ovtx_reset();
    out_text(name ? name : "");
    out_text(" ");
    text_line("not found");
}

// The paragraphs of err_dsa_rc and the 2-billion guards, each line markup.
void dsa_system_failure()
{
    // Opens a paragraph and leaves it open. err_dsa_rc adds its "Tell them" lines to it, and
    // dsa_update_advice closes it with its first {p_end}, so the three steps must stay in this
    // order.
    out_level = OUT_ERROR;
    out_sync_class();
    text_line("system failure");
    ovtx_lines({"{p 4 4 2}", "Evidently there's a bug in Orvel because something",
                "happened that should not.  Check that Orvel is", "up to date.  If it is not, update Orvel.",
                "If it is, please inform Orvel's", "Technical Services of the problem."});
}

void dsa_update_advice()
{
    // The first entry closes the paragraph that the caller left open, and the last paragraph
    // started here is closed by the separate call at the end.
    ovtx_lines({"{p_end}", "", "{p 4 4 2}", "To check that Orvel is up to date, type",
                "{bf:update query} at the Orvel prompt.", "If Orvel is not up to date, {bf:update query} will",
                "tell you how to update it.", "{p_end}", "", "{p 4 4 2}",
                "Perhaps you should do that after restarting Orvel.", "{p_end}", "", "{p 4 4 2}",
                "To contact Technical Services, see",
                "{browse \"https://www.orvel.org/support/\":https://www.orvel.org/support/}"});
    out_level = OUT_ERROR;
    out_sync_class();
    ovtx_lines({"{p_end}"});
}

void dsa_partial_change_note()
{
    // A complete block that opens with an empty line and closes its own paragraph, so err_dsa_rc
    // can add it after other finished paragraphs or leave it out.
    ovtx_lines({"", "{p 4 4 2}", "If you just issued a {bf:replace} command or any",
                "other command that changes {it:existing} values", "in the data, the change may be partially made.",
                "You need to check or to assume the worst.", "{p_end}"});
}

void dsa_pushing_limits_note()
{
    ovtx_lines({"", "{p 4 4 2}", "In any case, you are pushing the limits", "and this error is likely to reoccur.",
                "{p_end}"});
}

// One more than 2147483620, the largest number of observations that set_h_obs accepts.
constexpr int64_t BIGDATA_OBS = 2147483621;

bool bigdata_header(int64_t n_obs)
{
    // Below the threshold nothing is printed and the callers return 0. Otherwise the header ends
    // by opening a paragraph, which the caller must fill and close with {p_end}.
    if (n_obs < BIGDATA_OBS) return false;
    out_level = OUT_ERROR;
    out_sync_class();
    ovtx_lines({"too many observations", "{p 4 4 2}", "You have more than 2 billion observations", "in memory.",
                "{p_end}", "", "{p 4 4 2}"});
    return true;
}

void bigdata_command_line(const char* command)
{
    // snprintf cuts a long command name to fit the buffer. With a null name the line reads "This
    // command", so the sentence that follows still has a subject.
    char line[256];
    if (command) snprintf(line, sizeof line, "({bf:%s})", command);
    else snprintf(line, sizeof line, "This command");
    ovtx_lines({line});
}

}  // namespace

void err_ds_limit_note(int32_t code)
{
    // Prints nothing while the hook is null, so the messages above also work without it.
    if (err_ds_limit_note_hook) err_ds_limit_note_hook(code);
}

// Prints the standard message of a code and returns the code to pass on, which can differ from the
// one given: 2000 comes back as 0 and 7196 as 180. Callers should return this result and not their
// own argument, unless they mean to keep the original code.
int32_t err_rc(int32_t code)
{
    if (code == 0) return 0;
    const uint8_t saved = out_level;
    // Inside err_rc_msg the level is already set and a paragraph is open. Resetting the renderer
    // there would disturb that paragraph, so both steps are left out.
    if (!err_nesting) {
        out_level = OUT_ERROR;
        out_ovtx_reset();
    }
    int32_t result = print_standard(code);
    // print_standard may have switched to the text level, so the caller's level is put back
    // whichever case ran.
    out_level = saved;
    return result;
}

// Puts the caller's text in front of the standard message, within one paragraph: "x" with code 109
// and colon set gives "x: type mismatch". A null or empty message falls back to plain err_rc. The
// result is that of err_rc, so a code exchanged there is exchanged here too.
int32_t err_rc_msg(const char* message, int32_t code, int colon)
{
    if (!message || !message[0]) return err_rc(code);
    const uint8_t saved = out_level;
    out_level = OUT_ERROR;
    out_ovtx_reset();
    out_sync_class();
    ovtx_lines({"{p 0 4 2}"});
    out_text(message);
    if (colon) out_ovtx(":");
    out_ovtx(" ");
    // The old value is kept and put back, not simply set to 0, so a call made from inside another
    // one does not end the outer nesting too early.
    const int outer = err_nesting;
    err_nesting = 1;
    int32_t result = err_rc(code);
    err_nesting = outer;
    ovtx_lines({"{p_end}"});
    out_level = saved;
    return result;
}

// Turns a computed number into a return code, printing its message on the way. It rounds to the
// nearest whole number first, so 0.4 counts as success and 2.5 as code 3. The error level it sets
// stays in force afterwards, except when the result is 0 from rounding or from store status
// handling that returns 0.
int32_t err_by_value(double x)
{
    int32_t v;
    // NaN and missing values are given the largest integer, which lies outside the valid codes and
    // so ends up as 100000 below.
    if (std::isnan(x) || mv_is_missing(x)) {
        v = 2147483647;
    } else {
        double r = std::floor(x + 0.5);
        // The clamps come before the cast because converting a double that does not fit into
        // int32_t is undefined.
        if (r > 2147483647.0) r = 2147483647.0;
        if (r < -2147483647.0) r = -2147483647.0;
        v = static_cast<int32_t>(r);
    }
    if (v == 0) return 0;
    // These seven numbers carry a status of the string store: 200002 becomes status 2, which
    // reports the lack of disk space and returns 699.
    if (v >= 200001 && v <= 200007) return err_dsa_rc(v - 200000);
    // Valid codes run from 1 to 100000. A negative number or a larger one becomes 100000, which
    // has no message of its own but is still an error.
    const int32_t c = (v >= 1 && v <= 100000) ? v : 100000;
    out_level = OUT_ERROR;
    switch (c) {
    case 2000:
    case 2001:
        // The message is printed as a note, the flag records that the group is to end quietly, and
        // 0 is returned. Without err_by_active the code goes on to the common ending and stays an
        // error.
        if (err_by_active) {
            err_rc(c);
            err_by_exit_quietly = 1;
            return 0;
        }
        break;
    case 950: text_line("insufficient memory"); return c;
    case 601:
    case 602:
    case 603:
    case 608:
    case 609:
    case 610:
    case 688:
    case 692:
    case 693:
    case 699: file_error(c, nullptr); return c;
    case 303: return err_eq_not_found(nullptr);
    // 7196 only selects the wording about modifying a label; the code returned is 180.
    case 180: err_rc(7196); return c;
    case 182: return err_name(6, nullptr);
    case 100:
    case 101:
    case 110:
    case 111:
    case 132:
    // These codes print the text of 198 but keep their own number: 111 shows "invalid syntax" here
    // and still returns 111.
    case 133: err_rc(198); return c;
    case 106: err_rc(109); return c;
    default: break;
    }
    // The result of err_rc is ignored on purpose of the return below: err_rc(2000) gives 0, and
    // returning c keeps 2000 an error.
    err_rc(c);
    return c;
}

// A number outside 0 to 72 is moved to the nearer end: -1 gives the first phrase and 100 gives
// "nothing". The pointer is to constant text and must not be freed.
const char* err_phrase_text(int n)
{
    if (n < 0) n = 0;
    if (n > PHRASE_LAST) n = PHRASE_LAST;
    return phrases[n];
}

// Copies the terminator as well. No size is passed, so dst must have room for the whole phrase.
void err_phrase(char* dst, int n)
{
    const char* p = err_phrase_text(n);
    memcpy(dst, p, strlen(p) + 1);
}

// Formats into the shared buffer and prints from there, which overwrites whatever that buffer
// held. The code is handed straight back so that callers can return the call itself.
int32_t err_phrase_fmt(const char* text, int n, int32_t code)
{
    out_level = OUT_ERROR;
    format_phrase(err_phrase_text(n), text);
    out_fmtbuf();
    return code;
}

// Returns 198 whatever the word is; callers that need another code, such as print_standard for
// 7196, ignore the result.
int32_t err_invalid(const char* word)
{
    out_level = OUT_ERROR;
    out_text("invalid ");
    text_line(word ? word : "");
    return 198;
}

int32_t err_not_allowed(const char* word) { return err_phrase_fmt(word, 25, 101); }

int32_t err_required(const char* word) { return err_phrase_fmt(word, 26, 100); }

// The kind picks both the wording and the code: 1 and 2 give 198, 3 gives 110, 4 and 5 give 111,
// and 6 gives 182. The level is saved here because the functions called set it to the error level
// and leave it there.
int32_t err_name(int kind, const char* name)
{
    const uint8_t saved = out_level;
    out_level = OUT_ERROR;
    int32_t rc;
    auto name_blank = [name] {
        if (!name) return;
        out_text(name);
        out_text(" ");
    };
    switch (kind) {
    case 1:
        name_blank();
        rc = err_invalid(phrases[40]);
        break;
    case 2:
        name_blank();
        rc = err_invalid("varname");
        break;
    case 3: rc = err_phrase_fmt(name, 42, 110); break;
    case 4: rc = err_phrase_fmt(name, 43, 111); break;
    case 5:
        out_text(name ? name : "");
        out_text(" ");
        text_line("not found");
        rc = 111;
        break;
    case 6:
        name_blank();
        out_catalog_msg(95);
        rc = 182;
        break;
    // No message exists for 9202, so an unknown kind prints nothing and returns 9202.
    default: rc = err_rc(9202); break;
    }
    out_level = saved;
    return rc;
}

int32_t err_not_found(const char* name)
{
    out_level = OUT_ERROR;
    not_found_tail(name);
    return 111;
}

namespace {
// "matrix x not found" and its siblings.
int32_t prefixed_not_found(const char* what, const char* name)
{
    // Prints the kind of object first and lets err_not_found finish the line, so "matrix " with
    // "A" reads "matrix A not found" and returns 111.
    out_level = OUT_ERROR;
    out_text(what);
    return err_not_found(name);
}
}  // namespace

int32_t err_matrix_not_found(const char* name) { return prefixed_not_found("matrix ", name); }

int32_t err_label_not_found(const char* name) { return prefixed_not_found("label ", name); }

int32_t err_regressor_not_found(const char* name) { return prefixed_not_found("regressor ", name); }

int32_t err_eq_name_not_found(const char* name) { return prefixed_not_found("equation ", name); }

// Returns 303, unlike err_eq_name_not_found, which prints the same line for a given name but
// returns 111. A null name gives "equation not found".
int32_t err_eq_not_found(const char* name)
{
    out_level = OUT_ERROR;
    out_text("equation ");
    if (name) {
        out_text(name);
        out_text(" ");
    }
    text_line("not found");
    return 303;
}

int32_t err_macro_not_found(const char* name)
{
    out_level = OUT_ERROR;
    // A leading underscore marks a local macro, and it is left out of the message: "_i" prints as
    // local macro `i'. Other names are shown as global macros with a dollar sign.
    if (name && name[0] == '_') {
        out_text("local macro `");
        out_text(name + 1);
        out_text("' ");
        text_line("not found");
        return 111;
    }
    out_text("global macro $");
    return err_not_found(name);
}

int32_t err_ambiguous_abbrev(const char* name)
{
    out_level = OUT_ERROR;
    out_ovtx_reset();
    // The bold markup is written apart from the name, which goes out through out_text and so is
    // not read as markup itself.
    out_ovtx("{bf}");
    out_text(name ? name : "");
    out_ovtx("{sf} ");
    text_line("ambiguous abbreviation");
    return 111;
}

int32_t err_var_not_found(const char* name)
{
    out_level = OUT_ERROR;
    out_ovtx_reset();
    out_text("variable ");
    out_ovtx("{bf}");
    out_text(name ? name : "");
    out_ovtx("{sf} ");
    text_line("not found");
    return 111;
}

// Starts the messages about operators. A text of 30 or more bytes gets a line of its own; a
// shorter one is followed by a colon and two blanks, with the message on the same line.
void err_op_prefix(const char* text)
{
    out_level = OUT_ERROR;
    size_t n = 0;
    if (text) {
        out_text(text);
        n = strlen(text);
    }
    if (n >= 30) out_newline();
    else out_text(":  ");
}

int32_t err_op_too_long(const char* text)
{
    err_op_prefix(text);
    text_line("operator too long");
    return 1000;
}

int32_t err_op_invalid(const char* text)
{
    err_op_prefix(text);
    text_line("operator invalid");
    return 198;
}

int32_t err_op_diff_too_big(const char* text)
{
    err_op_prefix(text);
    text_line("operator invalid:  D20 is maximum allowed difference");
    return 198;
}

// Covers only codes 121 to 127. Any other code returns 0 without printing, so the caller can go on
// to handle it in another way.
int32_t err_numlist(int32_t code, int single)
{
    if (code < 121 || code > 127) return 0;
    const uint8_t saved = out_level;
    out_level = OUT_ERROR;
    out_ovtx_reset();
    out_sync_class();
    static constexpr const char* numlist_words[] = {
        "invalid numlist",
        "invalid numlist has too few elements",
        "invalid numlist has too many elements",
        "invalid numlist has elements out of order",
        "invalid numlist has elements outside of allowed range",
        "invalid numlist has noninteger elements",
        "invalid numlist has missing values",
    };
    static constexpr const char* single_words[] = {
        "invalid number",
        "number required",
        "single number required",
        "invalid numlist has elements out of order",
        "invalid number, outside of allowed range",
        "invalid number, noninteger value",
        "invalid number, missing not allowed",
    };
    // The code less 121 is the index, so both lists need seven entries in the order of the codes.
    // Code 125 reads entry 4: "invalid number, outside of allowed range" when a single number was
    // expected.
    text_line((single ? single_words : numlist_words)[code - 121]);
    out_level = saved;
    return code;
}

int32_t err_unmatched_quote()
{
    out_level = OUT_ERROR;
    text_line("unmatched quote");
    return 198;
}

int32_t err_quotes_unbalanced()
{
    out_level = OUT_ERROR;
    text_line("quotes unbalanced");
    return 198;
}

// Builds "... found where ... expected" as one paragraph and returns 198. A null or empty text on
// either side is replaced by "nothing", so set_h_level without an argument reports "nothing found
// where number expected".
int32_t err_found_where(const char* found, int quote_found, const char* expected, int quote_expected)
{
    out_level = OUT_ERROR;
    out_sync_class();
    out_ovtx("{p}");
    if (!found || !found[0]) {
        out_ovtx(phrases[72]);
    } else if (quote_found) {
        const size_t n = strlen(found);
        out_text("'");
        // Up to 20 bytes are shown whole. A longer text shows its first 19 and last 3 with dots
        // between: the 26 small letters of the alphabet appear as 'abcdefghijklmnopqrs...xyz'.
        if (n <= 20) {
            out_ovtx(found);
        } else {
            // A long text shows its start and its end.
            out_write_n(found, 19, 0);
            out_ovtx("...");
            out_write_n(found + n - 3, 3, 0);
        }
        out_text("'");
    } else {
        out_ovtx(found);
    }
    out_newline();
    ovtx_lines({"found where"});
    // The replacement is made before the quotes are decided, so an empty text with quote_expected
    // set prints 'nothing' in quotes. On the found side the replacement never has quotes.
    const char* exp_text = (expected && expected[0]) ? expected : phrases[72];
    if (quote_expected) {
        out_text("'");
        out_text(exp_text);
        out_text("'");
    } else {
        out_ovtx(exp_text);
    }
    out_newline();
    ovtx_lines({"expected", "{p_end}"});
    return 198;
}

void err_more_vars(uint32_t k_max)
{
    // At 32,767 the limit cannot be raised further according to the text below, so the advice is
    // left out.
    if (k_max >= 32767) return;
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("In this Orvel, {bf:_dsasys Kmax} {it:#} allows up to {it:#}\n");
    out_ovtx("variables (at most 32,767).\n");
    out_ovtx("{p_end}\n");
}

void err_more_obs(int64_t limit)
{
    // The same rule for observations: at 2147483620 or more there is nothing left to advise.
    if (limit >= 2147483620) return;
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("In this Orvel, {bf:_dsasys Nmax} {it:#}, typed while no data\n");
    out_ovtx("are in memory (in a profile, say), allows up to {it:#} - 1\n");
    out_ovtx("observations.\n");
    out_ovtx("{p_end}\n");
}

// A note at the text level that returns 0, so a caller that returns this result ends successfully.
// The level stays at text afterwards.
int32_t err_note_no_obs()
{
    out_level = OUT_TEXT;
    text_line("no observations");
    return 0;
}

// True while the output threshold, which set_h_output changes, is no higher than the inform level.
bool err_reports_shown() { return OUT_INFORM >= out_threshold; }

void err_break_note()
{
    // When such reports are hidden, nothing is printed and the stream's count of lines shown is
    // left as it was.
    if (!err_reports_shown()) return;
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    if (out_current) out_stream_reset_lines_shown(out_current);
    out_ovtx("{hline 2}Break{hline 2}\n");
}

int32_t err_brace_code(char brace)
{
    out_level = OUT_ERROR;
    out_text("program error:  code follows on the same line as ");
    // Any character other than an open brace is reported as a close brace.
    out_text(brace == '{' ? "open" : "close");
    text_line(" brace");
    return 198;
}

int32_t err_brace_missing()
{
    out_level = OUT_ERROR;
    text_line("program error:  matching close brace not found");
    return 198;
}

// Turns a status of the string store into a message and a return code: 1 gives 950, 2 gives 699, 3
// gives 691, and 0 prints nothing. Any status without a case is reported as a system failure with
// 9377. Except for status 0, the level is left at error.
int32_t err_dsa_rc(int status)
{
    if (status == 0) return 0;
    out_level = OUT_ERROR;
    out_sync_class();
    switch (status) {
    case 1:
        text_line("insufficient memory");
        ovtx_lines({"{p 4 4 2}", "Orvel could not obtain sufficient memory either because",
                    "{bf:set max_memory} is set too low or because",
                    "the operating system said no.  Orvel needed more memory",
                    "to process character strings, probably {bf:strL}s.", "{p_end}"});
        dsa_partial_change_note();
        dsa_pushing_limits_note();
        return 950;
    case 2:
        text_line("insufficient temporary disk space");
        ovtx_lines({"{p 4 4 2}", "Orvel ran out of disk space for storing {bf:strL}s.",
                    "Orvel stores {bf:strL}s on disk when memory", "is tight.  Perhaps your temporary folder should",
                    "be moved to a larger disk by your system administrator.", "{p_end}"});
        dsa_partial_change_note();
        dsa_pushing_limits_note();
        return 699;
    case 3:
        text_line("I/O error");
        ovtx_lines({"{p 4 4 2}", "Orvel got an I/O error from the temporary file", "on disk that Orvel uses for",
                    "storing {bf:strL}s when memory is tight.", "{p_end}"});
        dsa_partial_change_note();
        return 691;
    case 920:
        // Not a store status: the evaluator's code for a string result
        // longer than the longest string, which string callers pass here.
        return err_rc(920);
    default: break;
    }
    dsa_system_failure();
    // Statuses 6 and 7 differ from other unknown ones only in this sentence, which continues the
    // paragraph that dsa_system_failure left open.
    if (status == 6)
        ovtx_lines({"Tell them that there is a caller error in DSA having", "to do with {bf:strL}s"});
    else if (status == 7)
        ovtx_lines({"Tell them that there is an assert error in DSA having", "to do with {bf:strL}s"});
    else
        ovtx_lines({"Tell them that there is an unallocated-error code", " in DSA having to do with {bf:strL}s"});
    dsa_update_advice();
    return 9377;
}

// Returns 0 without printing while the count is below the threshold, so it can be called as a
// check before the command runs. Above it the result is 459. A null command only leaves out the
// line with the name.
int32_t err_old_cmd_bigdata(const char* command, int64_t n_obs)
{
    if (!bigdata_header(n_obs)) return 0;
    ovtx_lines({"You have run an out-of-date command"});
    if (command) bigdata_command_line(command);
    ovtx_lines({"that exists in Orvel only so that old", "do- and ado-files continue to work.",
                "At the time that the command was released", "the maximum number of observations was",
                "2 billion or less.", "Therefore, this command cannot work with datasets",
                "with more then 2 billion observations.", "If you drop some observations, the command will work.",
                "{p_end}"});
    return 459;
}

int32_t err_bigdata_subset(const char* command, int64_t n_obs)
{
    if (!bigdata_header(n_obs)) return 0;
    // Called for a null name too, unlike in err_old_cmd_bigdata, because the sentence below needs
    // "This command" or the name in front of it.
    bigdata_command_line(command);
    ovtx_lines({"cannot be used with datasets containing more than", "2 billion observations even if you use {bf:if}",
                "or {bf:in} to request a subset of the observations",
                "within the 2-billion restriction. To use a subset", "of the data, {bf:save} the data, {bf:keep}",
                "the subset, and then use the command.", "{p_end}"});
    return 459;
}
