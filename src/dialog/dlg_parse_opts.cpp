// The option lists of definition-file statements.
#include "dialog/dlg_parse_opts.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/missing.h"
#include "core/output.h"
#include "dialog/dlg_args.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// Option texts are word lists of at most this many words.
constexpr int WORDS_MAX = 1000;

// The words of an option when it is given; false when absent (or wrong,
// which syn_opts_leftover then reports).
bool words(syn_block* b, const char* name, int min, int longest, std::string* out, int max_words = WORDS_MAX)
{
    // One buffer for every lookup: a statement looks up each option its
    // keyword takes, most of them not given.
    static std::vector<char> buf;
    // The buffer only grows, and the next lookup overwrites it, so the text is copied to out
    // before returning. When the option is absent out keeps what it held, which lets a caller set
    // a default or try a second name.
    if (buf.size() < static_cast<size_t>(longest) + 1) buf.resize(static_cast<size_t>(longest) + 1);
    syn_opt_words(b, name, min, buf.data(), longest + 1, max_words);
    // last_found describes the latest lookup, so it has to be read before another one is made.
    if (!b->last_found) return false;
    *out = buf.data();
    return true;
}

// 1 for NAME, 0 for noNAME or absent; given says whether either was there.
uint8_t flag(syn_block* b, const char* name, int min, bool* given = nullptr)
{
    // The -1 default separates an absent option from noNAME, which gives 0; the returned value
    // alone is 0 for both.
    const int v = syn_opt_onoff(b, name, min, -1);
    if (given) *given = v != -1;
    return v == 1;
}

// The syntax block every statement's options are parsed into: each parse
// fills it afresh, and a block made per line was a good part of a big
// file's load.
syn_local_block& line_block()
{
    // What get() returns is refilled by the next parse_line(), so one statement's options have to
    // be read out completely before another is parsed.
    static syn_local_block b;
    return b;
}

int32_t parse_line(tok_cursor* cur, syn_local_block& b)
{
    // The shared block is built once, so if its setup failed every later statement gets the same
    // code here.
    if (b.init_rc()) return b.init_rc();
    return syn_parse_as(cur, b.get(), SYN_OPTIONS_ONLY);
}

// The common options of the controls that take them all.
void common(syn_block* b, dlg_control_def* c, bool with_default)
{
    words(b, "label", 1, DLG_LABEL_MAX, &c->label);
    words(b, "error", 1, DLG_LABEL_MAX, &c->error);
    if (with_default) words(b, "default", 7, 320, &c->deflt);
    bool given = false;
    // Only an explicit nomemory sets the field: memory gives 1 with given true, absence gives 0
    // with given false, and both leave it 0.
    const uint8_t memory = flag(b, "memory", 3, &given);
    c->nomemory = given && !memory;
    words(b, "option", 2, DLG_NAME_MAX, &c->option);
    words(b, "tooltip", 1, 511, &c->tooltip);
}

void action(syn_block* b, const char* name, int min, std::string* out) { words(b, name, min, DLG_ACTION_MAX, out); }

// An action and its older spelling: the second is looked up only when the
// first is absent, so the two together leave the second unclaimed.
void action_or(syn_block* b, const char* first, int min1, const char* second, int min2, std::string* out)
{
    if (!words(b, first, min1, DLG_ACTION_MAX, out)) words(b, second, min2, DLG_ACTION_MAX, out);
}

// 0 is left and also the default, 1 is center and 2 is right. The search stops at the first one
// found, so with "left right" the second is never claimed and syn_opts_leftover() refuses the
// line.
void alignment(syn_block* b, dlg_control_def* c)
{
    bool given = false;
    c->alignment = 0;
    if (flag(b, "left", 4, &given), given) return;
    if (flag(b, "center", 6, &given), given) {
        c->alignment = 1;
        return;
    }
    if (flag(b, "right", 5, &given), given) c->alignment = 2;
}

void list_options(syn_block* b, dlg_control_def* c)
{
    words(b, "contents", 4, 5291, &c->contents);
    words(b, "values", 3, 128, &c->values, 1);
    action(b, "ondblclick", 10, &c->ondblclick);
}

// onselchangelist is looked up only without onselchange, so giving both leaves it unclaimed and
// fails the statement.
void selchange(syn_block* b, dlg_control_def* c)
{
    if (!words(b, "onselchange", 11, DLG_ACTION_MAX, &c->onselchange))
        words(b, "onselchangelist", 15, 128, &c->onselchangelist, 1);
}

// A value argument as a number (a number, "literal", "global" or "class"
// with a number or a name, a result reference); dflt when there is none
// or it is missing.
double number_arg(const std::string& text, double dflt)
{
    std::string indicator;
    const double v = dlg_text_number(text, &indicator);
    // An empty indicator means the text held no number. Missing and infinite values go to dflt as
    // well, so the caller can truncate and clamp the result.
    if (indicator.empty() || mv_is_missing(v) || !std::isfinite(v)) return dflt;
    return v;
}

struct keyword_row {
    const char* word;
    int32_t type;
    bool hyperlink;
};
// Some keywords share a type: HYPERLINK with HLINK, FILE with BROWSE, VARNAME with VARLIST. The
// type alone does not tell the last pair apart, which is why dlg_parse_control_options() is also
// given the keyword.
constexpr keyword_row keywords[] = {
    {"CHECKBOX", DLG_CHECKBOX, false}, {"BUTTON", DLG_BUTTON, false},   {"HLINK", DLG_HLINK, true},
    {"HYPERLINK", DLG_HLINK, true},    {"TEXT", DLG_TEXT, false},       {"RADIO", DLG_RADIO, false},
    {"GROUPBOX", DLG_GROUPBOX, false}, {"EDIT", DLG_EDIT, false},       {"LISTBOX", DLG_LISTBOX, false},
    {"COMBOBOX", DLG_COMBOBOX, false}, {"COLOR", DLG_COLOR, false},     {"VARLIST", DLG_VARLIST, false},
    {"VARNAME", DLG_VARLIST, false},   {"SPINNER", DLG_SPINNER, false}, {"BROWSE", DLG_BROWSE, false},
    {"FILE", DLG_BROWSE, false},       {"EXP", DLG_EXP, false},         {"FRAME", DLG_FRAME, false},
    {"TEXTBOX", DLG_TEXTBOX, false},   {"TREEVIEW", DLG_TREEVIEW, false},
};

}  // namespace

// Matches whole words, case included. 0 stands for an unknown keyword, so no type constant may be
// 0; hyperlink is written only on a match.
int32_t dlg_control_type(const char* keyword, bool* hyperlink)
{
    for (const auto& k : keywords)
        if (!strcmp(k.word, keyword)) {
            *hyperlink = k.hyperlink;
            return k.type;
        }
    return 0;
}

// The has_ fields tell the caller an absent option from a given one, so that it can fill in each
// button's own defaults. HELP takes view in place of uaction and target; either of those on HELP
// is left unclaimed and refused.
int32_t dlg_parse_button_options(tok_cursor* cur, bool help, dlg_button_texts* t)
{
    syn_local_block& lb = line_block();
    if (int32_t rc = parse_line(cur, lb)) return rc;
    syn_block* b = lb.get();
    t->has_label = words(b, "label", 1, DLG_LABEL_MAX, &t->label);
    if (help) {
        t->has_view = words(b, "view", 4, DLG_ACTION_MAX, &t->view);
    } else {
        t->has_uaction = words(b, "uaction", 7, DLG_ACTION_MAX, &t->uaction);
        t->has_target = words(b, "target", 6, DLG_ACTION_MAX, &t->target);
    }
    return syn_opts_leftover(b);
}

int32_t dlg_parse_dialog_options(tok_cursor* cur, dlg_dialog_def* d)
{
    syn_local_block& lb = line_block();
    if (int32_t rc = parse_line(cur, lb)) return rc;
    syn_block* b = lb.get();
    // label serves as the title when title is absent; with both, label stays unclaimed and the
    // statement fails.
    if (!words(b, "title", 2, DLG_LABEL_MAX, &d->title)) words(b, "label", 1, DLG_LABEL_MAX, &d->title);
    words(b, "tabtitle", 3, DLG_LABEL_MAX, &d->tabtitle);
    return syn_opts_leftover(b);
}

// c->type has to be set already, as it chooses which options are looked up. An option is accepted
// for a control by being looked up in its case, so a new one needs a lookup there even if its
// value is not used.
int32_t dlg_parse_control_options(tok_cursor* cur, const char* keyword, dlg_control_def* c)
{
    syn_local_block& lb = line_block();
    if (int32_t rc = parse_line(cur, lb)) return rc;
    syn_block* b = lb.get();
    bool given = false;
    switch (c->type) {
    case DLG_CHECKBOX:
        common(b, c, true);
        c->groupbox = flag(b, "groupbox", 8);
        action_or(b, "onclickon", 9, "clickon", 7, &c->onclickon);
        action_or(b, "onclickoff", 10, "clickoff", 8, &c->onclickoff);
        break;
    case DLG_BUTTON: {
        words(b, "label", 1, DLG_LABEL_MAX, &c->label);
        words(b, "error", 1, DLG_LABEL_MAX, &c->error);
        words(b, "tooltip", 1, 511, &c->tooltip);
        action_or(b, "onpush", 6, "push", 4, &c->onpush);
        // onpush98 is looked up and its text dropped: without the lookup the option would be
        // refused.
        std::string ignored;
        action(b, "onpush98", 8, &ignored);
        break;
    }
    case DLG_HLINK:
        words(b, "label", 1, DLG_LABEL_MAX, &c->label);
        alignment(b, c);
        action(b, "onpush", 6, &c->onpush);
        break;
    case DLG_TEXT:
        words(b, "label", 1, DLG_LABEL_MAX, &c->label);
        words(b, "error", 1, DLG_LABEL_MAX, &c->error);
        alignment(b, c);
        break;
    case DLG_TEXTBOX:
        words(b, "label", 1, 2048, &c->label);
        alignment(b, c);
        break;
    case DLG_RADIO:
        common(b, c, true);
        c->panebutton = flag(b, "panebutton", 4);
        // loc is 1 for first, 2 for middle and 3 for last, with 2 when none is given. middle is
        // looked up just to claim it, and only when the other two are absent, so "first middle" is
        // refused.
        c->loc = 2;
        if (flag(b, "first", 1, &given), given) c->loc = 1;
        else if (flag(b, "last", 2, &given), given) c->loc = 3;
        else flag(b, "middle", 1);
        action_or(b, "onclickon", 9, "clickon", 7, &c->onclickon);
        action_or(b, "onclickoff", 10, "clickoff", 8, &c->onclickoff);
        break;
    case DLG_GROUPBOX:
    case DLG_FRAME:
        words(b, "label", 1, DLG_LABEL_MAX, &c->label);
        words(b, "error", 1, DLG_LABEL_MAX, &c->error);
        break;
    case DLG_EDIT:
        common(b, c, true);
        c->max = syn_opt_int(b, "max", 3, 0);
        c->numonly = flag(b, "numonly", 7);
        c->password = flag(b, "password", 8);
        action(b, "onclick", 7, &c->onclick);
        action(b, "onchange", 8, &c->onchange);
        action(b, "onreturnkey", 11, &c->onreturnkey);
        break;
    case DLG_LISTBOX: {
        common(b, c, true);
        // Three outcomes are kept apart here: 1 for multiselect, 0 for nomultiselect, 11 when
        // neither is given. BROWSE below uses flag() and does not tell the last two apart.
        const int v = syn_opt_onoff(b, "multiselect", 5, -1);
        c->multiselect = v == -1 ? 11 : static_cast<uint8_t>(v);
        list_options(b, c);
        selchange(b, c);
        break;
    }
    case DLG_COMBOBOX:
        common(b, c, true);
        list_options(b, c);
        c->editreadonly = flag(b, "editreadonly", 12);
        c->dropdownlist = flag(b, "dropdownlist", 9, &given);
        // dropdownlist stands alone: beside it dropdown, regular and append are never looked up
        // and so are refused. append goes with either of the other two forms.
        if (!given) {
            // regular is the plain form: accepted, but not beside dropdown.
            bool dd = false;
            c->dropdown = flag(b, "dropdown", 8, &dd);
            if (!dd) flag(b, "regular", 7);
            c->append = flag(b, "append", 6);
        }
        selchange(b, c);
        break;
    case DLG_COLOR:
        common(b, c, true);
        action(b, "onchange", 8, &c->onchange);
        break;
    case DLG_VARLIST: {
        common(b, c, true);
        const bool varname = !strcmp(keyword, "VARNAME");
        c->varname = varname;
        // allowcat belongs to VARLIST only; on VARNAME it stays unclaimed and fails the statement.
        if (!varname) c->allowcat = flag(b, "allowcat", 8);
        c->allowts = flag(b, "allowts", 7);
        c->fv = flag(b, "fv", 2);
        c->ts = flag(b, "ts", 2);
        c->fvanova = flag(b, "fvanova", 7);
        const uint8_t numeric = flag(b, "numeric", 7);
        const uint8_t string = flag(b, "string", 6);
        // Both options were claimed by their lookups, so syn_opts_leftover() would let the pair
        // through. "nonumeric string" passes, since nonumeric gives 0.
        if (numeric && string) {
            out_error("-string- and -numeric- may not be specified together\n");
            return 198;
        }
        c->vtype = numeric ? 1 : string ? 2 : 0;
        break;
    }
    case DLG_SPINNER: {
        words(b, "label", 1, DLG_LABEL_MAX, &c->label);
        words(b, "error", 1, DLG_LABEL_MAX, &c->error);
        words(b, "option", 2, DLG_NAME_MAX, &c->option);
        words(b, "tooltip", 1, 511, &c->tooltip);
        const uint8_t memory = flag(b, "memory", 3, &given);
        c->nomemory = given && !memory;
        action(b, "onchange", 8, &c->onchange);
        std::string lo, hi;
        words(b, "min", 3, 320, &lo);
        words(b, "max", 3, 320, &hi);
        // Fractions are cut toward zero, so 2.7 gives 2 and -2.7 gives -2; the limits are 0 and
        // 100 when not given.
        double vlo = std::trunc(number_arg(lo, 0)), vhi = std::trunc(number_arg(hi, 100));
        // Converting a double outside the int32_t range is undefined in C++, so the values are
        // brought into it first: 5000000000 becomes 2147483647.
        vlo = std::fmax(std::fmin(vlo, 2147483647.0), -2147483648.0);
        vhi = std::fmax(std::fmin(vhi, 2147483647.0), -2147483648.0);
        c->min_v = static_cast<int32_t>(vlo);
        c->max_v = static_cast<int32_t>(vhi);
        // An upper limit below the lower one is raised to it: min 200 without max gives 200 to
        // 200, not 200 to 100.
        if (c->max_v < c->min_v) c->max_v = c->min_v;
        // Needs the final min_v; a spinner with neither min nor default gets "literal 0".
        if (!words(b, "default", 7, 320, &c->deflt)) c->deflt = "literal " + std::to_string(c->min_v);
        break;
    }
    case DLG_BROWSE:
        common(b, c, true);
        c->buttonwidth = syn_opt_int(b, "buttonwidth", 7, 80);
        words(b, "dialogtitle", 8, DLG_LABEL_MAX, &c->dialogtitle);
        c->save = flag(b, "save", 4);
        words(b, "filter", 6, 5400, &c->filter);
        words(b, "defext", 6, 5286, &c->defext);
        action(b, "onchange", 8, &c->onchange);
        c->multiselect = flag(b, "multiselect", 5);
        c->directory = flag(b, "directory", 3);
        break;
    case DLG_EXP:
        common(b, c, true);
        c->buttonwidth = syn_opt_int(b, "buttonwidth", 7, 80);
        words(b, "dialogtitle", 8, DLG_LABEL_MAX, &c->dialogtitle);
        action(b, "onchange", 8, &c->onchange);
        c->parameter = flag(b, "parameter", 5);
        c->matrixonly = flag(b, "matrixonly", 7);
        c->simple = flag(b, "simple", 5);
        c->bayes = flag(b, "bayes", 5);
        c->bayessum = flag(b, "bayessum", 5);
        break;
    case DLG_TREEVIEW:
        common(b, c, true);
        list_options(b, c);
        selchange(b, c);
        c->idx_by_parent = flag(b, "idx_by_parent", 13);
        c->collapse = flag(b, "collapse", 8);
        break;
    default: break;
    }
    // Has to stay behind every lookup, as it reports whatever none of them claimed.
    return syn_opts_leftover(b);
}
