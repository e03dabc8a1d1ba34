/*
 * Plans the row of controls that suits the current selection and turns what the user enters there
 * into signals to the model. sem_ctx_toolbar_update passes the context's tb_kind and estmode to
 * sem_strip_plan, which rebuilds the controls from the settings and notes the shown texts in
 * strip->remembered. When a control is used, sem_strip_control_action cleans the text, compares it
 * with the remembered one and calls a setter only for a change. The setters check the text and
 * queue signals but leave the strip alone. Each context has one strip, kept in a map until
 * sem_strip_forget.
 */
#include "gui/cmd/sem/sem_strip.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/hooks.h"
#include "core/numparse.h"
#include "graph/devices/gdev_window.h"
#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"
#include "interp/class/class_node.h"
#include "interp/class/class_path.h"
#include "interp/text/literal.h"
#include "interp/syntax/names.h"
#include "gui/cmd/sem/sem_actions.h"
#include "gui/cmd/sem/sem_signal.h"
#include "unicode/loc_tables.h"

namespace {

// Prefix of the settings' names, used both to look a setting up and to form its key in
// strip->remembered: "label" becomes ".__SEMG.dbsettings.label".
const std::string SETTINGS = ".__SEMG.dbsettings.";
// The lists come in pairs matched by position: entry i of a _LABEL list is the text shown for
// entry i of its value list.
const char* const FAMILY_LABELS = "__SEM_STYLES_LABEL.familylink";
const char* const FAMILY_VALUES = "__SEM_STYLES.familylink";
const char* const COLOR_LABELS = "__SEM_STYLES_LABEL.color";
const char* const COLOR_VALUES = "__SEM_STYLES.color";
const char* const LEVEL_LABELS = "__SEM_STYLES_LABEL.cts__level";
const char* const LEVEL_VALUES = "__SEM_STYLES.cts__level";
const char* const SIZE_LABELS = "__SEM_STYLES_LABEL.pointsize";

// A setter's value fits the model's command line only up to this size.
constexpr size_t SETTER_MAX = 5280;
constexpr double GAP = 8;

// A missing setting and an empty one look alike here. Where the difference matters, ask
// src.setting itself, as is_not_exog does.
std::string setting(const sem_settings_source& src, const char* name)
{
    std::string v;
    return src.setting(name, &v) ? v : std::string();
}

bool is_exog(const sem_settings_source& src)
{
    int32_t n = 0;
    return syn_str_to_int(setting(src, "isexog").c_str(), &n) == 0 && n == 1;
}

// Not the plain opposite of is_exog: a missing setting or 0 counts as not exogenous, 1 as
// exogenous, and a value such as 2 makes both functions false. For such a value exog_constraints
// adds nothing, while the tests written as !is_exog still hold.
bool is_not_exog(const sem_settings_source& src)
{
    std::string v;
    if (!src.setting("isexog", &v)) return true;
    int32_t n = 0;
    return syn_str_to_int(v.c_str(), &n) == 0 && n == 0;
}

bool is_mlogit(const sem_settings_source& src) { return setting(src, "familylink") == "multinomial logit"; }

bool is_gaussian(const sem_settings_source& src)
{
    const std::string f = setting(src, "familylink");
    return f == "gaussian identity" || f == "gaussian log";
}

// The label at the position where values holds value; value itself when
// it is not among them (or when either list is missing).
std::string label_of(const sem_settings_source& src, const char* labels, const char* values, const std::string& value)
{
    std::vector<std::string> l, v;
    if (!src.list(labels, &l) || !src.list(values, &v)) return value;
    // The shorter list bounds the search, so a value without a label at its position comes back as
    // itself. Of equal values the first one decides.
    for (size_t i = 0; i < v.size() && i < l.size(); ++i)
        if (v[i] == value) return l[i];
    return value;
}

// The way back from label_of. A label that is not in the list passes through unchanged, so a typed
// text that matches no choice still reaches the setter.
std::string value_of(const sem_settings_source& src, const char* labels, const char* values, const std::string& label)
{
    std::vector<std::string> l, v;
    if (!src.list(labels, &l) || !src.list(values, &v)) return label;
    for (size_t i = 0; i < l.size() && i < v.size(); ++i)
        if (l[i] == label) return v[i];
    return label;
}

// Appends controls to a strip and fills them from the settings. It holds only a pointer and a
// reference, so it must not outlive the strip or the source.
struct builder {
    sem_strip* strip;
    const sem_settings_source& src;

    // Finish with the returned reference before the next add, as the callers here do, because
    // another push_back may move the controls already stored.
    sem_strip_control& add(int32_t kind, int32_t tag, const char* caption, const char* tooltip)
    {
        sem_strip_control k;
        k.kind = kind;
        k.tag = tag;
        k.caption = caption ? caption : "";
        k.tooltip = tooltip ? tooltip : "";
        strip->controls.push_back(k);
        return strip->controls.back();
    }
    // Widens the space after whichever control was added last, so at least one add must come
    // first. Repeated calls add up.
    void gap() { strip->controls.back().gap_after += GAP; }
    // An absent or empty setting clears the text and removes the key. sem_strip_value_changed
    // reads a missing key as empty text, so leaving such a field empty sends nothing.
    void show(sem_strip_control& k, const char* name)
    {
        const std::string key = SETTINGS + name;
        std::string v;
        if (src.setting(name, &v) && !v.empty()) {
            k.text = v;
            strip->remembered[key] = v;
        } else {
            k.text.clear();
            strip->remembered.erase(key);
        }
    }
    void entry(const char* caption, const char* tooltip, int32_t tag, const char* name)
    {
        show(add(SEM_STRIP_FIELD, tag, caption, tooltip), name);
        gap();
    }
    void constraint(const char* image, const char* tooltip, int32_t tag, const char* name)
    {
        // The image is a control of its own with tag 0, so a search by the constraint's tag finds
        // the field and not the image.
        add(SEM_STRIP_IMAGE, 0, nullptr, nullptr).image = image;
        sem_strip_control& f = add(SEM_STRIP_FIELD, tag, nullptr, tooltip);
        f.pad_before = 1;
        show(f, name);
        gap();
    }
    void intercept()
    {
        constraint("constraint_alpha", "SEM_CST_ENTRY_CONSTRAIN_INTERCEPT_TIP", SEM_TAG_CNS_INTERCEPT, "cns_cons");
    }
    void path() { constraint("constraint_beta", "SEM_CST_ENTRY_CONSTRAIN_PARAMETER_TIP", SEM_TAG_CNS_PATH, "cns"); }
    void mean() { constraint("constraint_mu", "SEM_CST_ENTRY_CONSTRAIN_MEAN_TIP", SEM_TAG_CNS_MEAN, "cns_mean"); }
    void variance()
    {
        constraint("constraint_sigma_sq", "SEM_CST_ENTRY_CONSTRAIN_VARIANCE_TIP", SEM_TAG_CNS_VARIANCE, "cns_var");
    }
    void error_group()
    {
        add(SEM_STRIP_CAPTION, 0, "SEM_CST_LBL_ERROR", nullptr);
        sem_strip_control& l = add(SEM_STRIP_IMAGE_BUTTON, SEM_TAG_ROTATE_ERR_LEFT, nullptr,
                                   "SEM_CST_BTN_ROTATE_LEFT_TIP");
        l.image = "rotate_left16";
        l.pad_before = 1;
        sem_strip_control& r = add(SEM_STRIP_IMAGE_BUTTON, SEM_TAG_ROTATE_ERR_RIGHT, nullptr,
                                   "SEM_CST_BTN_ROTATE_RIGHT_TIP");
        r.image = "rotate_right16";
        r.pad_before = 4;
        gap();
    }
    void family_link()
    {
        sem_strip_control& k =
            add(SEM_STRIP_COMBO, SEM_TAG_FAMILY_LINK, "SEM_CST_LBL_FAMILY_LINK", "SEM_CST_COMBO_FAMILY_LINK_TIP");
        k.editable = false;  // only its choices name a family and link
        src.list(FAMILY_LABELS, &k.items);
        std::string v = setting(src, "familylink");
        // The cut comes before the lookup, so a longer value is compared, and if need be shown, in
        // its shortened form.
        if (v.size() > 199) v.resize(199);
        k.text = label_of(src, FAMILY_LABELS, FAMILY_VALUES, v);
        // What the combo shows counts as known, so that closing it on the
        // same choice sends nothing.
        if (!k.text.empty()) strip->remembered[SETTINGS + "familylink"] = k.text;
        gap();
    }
    // The constraints of a variable or several: mean and variance for an
    // exogenous one, the intercept for an endogenous one.
    void exog_constraints()
    {
        if (is_exog(src)) {
            mean();
            variance();
        } else if (is_not_exog(src)) {
            intercept();
        }
    }
    void properties() { add(SEM_STRIP_BUTTON, SEM_TAG_PROPERTIES, "SEM_CST_BTN_PROPERTIES", "SEM_CST_BTN_PROPERTIES_TIP"); }
};

// A control's text as the setters take it: illegal characters and line
// ends gone, at most limit - 1 bytes, blanks (or all white space) trimmed.
std::string cleaned(const std::string& text, size_t limit, bool ws)
{
    std::string t;
    for (char ch : text)
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f) t += ch;
    // The limit counts a terminator, so 129 keeps 128 bytes. The cut precedes the trimming: two
    // blanks and 128 letters are cut to two blanks and 126 letters, and 126 letters remain.
    if (t.size() > limit - 1) t.resize(limit - 1);
    const char* blanks = ws ? " \t\r\n" : " ";
    const size_t b = t.find_first_not_of(blanks);
    // A text of nothing but blanks has to leave here, since substr throws when its start is npos.
    if (b == std::string::npos) return "";
    return t.substr(b, t.find_last_not_of(blanks) - b + 1);
}

void send(ginfodf* c, const char* signal, const std::string& value, const char* description)
{
    sem_signal(c->name, signal, value.c_str(), description);
}

void alert(ginfodf* c, const char* key) { gw_msgbox(c, 3, loc_ui_ex(0, key), "", nullptr); }

// "KEY VALUE" setters: nothing for a null context or a text too long; the
// text goes as a quoted literal, and one that no literal can hold (a
// "\"'" or a line end inside) sends nothing but a beep. Draw follows only
// a setting sent.
bool set_selected(ginfodf* c, const char* signal, const char* key, const char* text, const char* description,
                  bool draw = true)
{
    if (!c || !text || strlen(text) > SETTER_MAX) return false;
    std::string quoted;
    if (!literal_quote(text, false, &quoted)) {
        gui_beep_sys();
        return false;
    }
    const std::string value = std::string(key) + " " + quoted;
    std::string probe;
    // A trial run. sem_signal does not report a statement that cannot be formed, so forming it
    // here first tells the caller whether the setting goes out and keeps a Draw from following one
    // that does not.
    if (!gr_sem_statement(c->name, signal, value.c_str(), description, &probe)) return false;
    send(c, signal, value, description);
    if (draw) send(c, "Draw", "", "");
    return true;
}

// A variable as a coefficient name: a plain name, or for a gsem diagram
// also a name after an operator prefix ("1.y", "i.x").
bool variable_ok(const std::string& t, int32_t estmode)
{
    // The last dot separates prefix and name: "1.y" gives "1" and "y", and "1.a#2.b" gives "1.a#2"
    // and "b". Unless estmode is 1 the whole text, dots included, must pass as a plain name.
    const size_t dot = t.rfind('.');
    if (estmode != 1 || dot == std::string::npos) return syn_check_name(t.c_str(), 0) == 0;
    // A leading dot would mean an empty prefix, which is refused.
    if (dot == 0) return false;
    for (size_t i = 0; i < dot; ++i)
        if (!isalnum(static_cast<unsigned char>(t[i])) && !strchr("#._", t[i])) return false;
    return syn_check_name(t.substr(dot + 1).c_str(), 0) == 0;
}

// Built on first use. A std::map leaves its other entries in place when one is added or erased, so
// a pointer from sem_strip_of stays good until its own context is forgotten.
std::map<const ginfodf*, sem_strip>& strips()
{
    static std::map<const ginfodf*, sem_strip> m;
    return m;
}

}  // namespace

// An empty string that exists gives true with empty text. On false, out keeps what it held.
bool sem_settings_source::setting(const std::string& key, std::string* out) const
{
    const char* s = cls_get_string(cls_find((SETTINGS + key).c_str()));
    if (!s) return false;
    *out = s;
    return true;
}

bool sem_settings_source::list(const std::string& name, std::vector<std::string>* out) const
{
    cls_key k = cls_find(name.c_str());
    // The key is dereferenced before its type is asked, so a reference to an array is accepted as
    // well as the array itself.
    if (!k || !cls_deref(&k) || cls_type_of(k) != CLS_ARRAY) return false;
    // Cleared only after the checks, so a failed call leaves the caller's list as it was.
    // sem_strip_fill_levels therefore empties its items itself.
    out->clear();
    const int32_t last = cls_array_last(k);
    for (int32_t i = 0; i <= last; ++i) {
        const char* s = cls_get_string(cls_array_get(k, i));
        if (i == 0 && !s) continue;  // arrays counted from 1 leave slot 0 empty
        // A missing element above slot 0 is kept as empty text, so that the later entries stay
        // level with those of the paired list.
        out->push_back(s ? s : "");
    }
    return true;
}

// The first match wins. Captions and images share tag 0, so that tag does not single out a
// control. The pointer is good only until the strip is planned again.
sem_strip_control* sem_strip::find(int32_t tag)
{
    for (sem_strip_control& k : controls)
        if (k.tag == tag) return &k;
    return nullptr;
}

void sem_strip_plan(sem_strip* strip, int32_t kind, int32_t estmode, const sem_settings_source& src)
{
    // Controls and remembered texts go together: a remembered text left from the previous
    // selection could make a new entry look unchanged and hold its signal back.
    strip->controls.clear();
    strip->remembered.clear();
    builder b{strip, src};
    // A case that breaks gets the Properties button after the switch, one that returns does not.
    // Kind 14 thus shows that button alone, an unknown kind leaves the strip empty, and missing
    // size or colour labels end the plan early.
    switch (kind) {
    case 0: b.add(SEM_STRIP_CAPTION, 0, "", nullptr).disabled_text = true; return;
    case 1:
    case 4:
        if (kind == 1) {
            b.entry("SEM_CST_LBL_NAME", "SEM_CST_ENTRY_LATENT_VARIABLE_TIP", SEM_TAG_LATENT_NAME, "lname");
        } else {
            b.entry("SEM_CST_LBL_NAME_LEVEL", "SEM_CST_ENTRY_NESTING_LEVEL_LATENT_TIP", SEM_TAG_ML_LEVEL, "mlname");
            b.add(SEM_STRIP_BUTTON, SEM_TAG_ML_LEVEL_DIALOG, "...", "SEM_CST_BTN_SET_NESTING_LEVEL_LATENT_TIP");
            b.gap();
            b.entry("SEM_CST_LBL_LABEL", "SEM_CST_LBL_LATENT_VARIABLE_LABEL_TIP", SEM_TAG_ML_LABEL, "label");
        }
        b.exog_constraints();
        if (!is_exog(src)) b.error_group();
        break;
    case 2:
        b.show(b.add(SEM_STRIP_VARLIST, SEM_TAG_VARIABLE, "SEM_CST_LBL_VARIABLE",
                     "SEM_CST_COMBO_OBSERVED_VARIABLE_NAME_TIP"),
               "varname");
        b.gap();
        // An exogenous variable gets its mean and variance fields only when estmode is 0; in
        // another mode it has no constraint fields.
        if (is_not_exog(src)) {
            b.intercept();
        } else if (is_exog(src) && estmode == 0) {
            b.mean();
            b.variance();
        }
        if (!is_exog(src)) b.error_group();
        break;
    case 3: {
        sem_strip_control& v = b.add(SEM_STRIP_VARLIST, SEM_TAG_GLM_VARIABLE, "SEM_CST_LBL_VARIABLE",
                                     "SEM_CST_COMBO_OBSERVED_VARIABLE_NAME_TIP");
        // The choice between the two names must match the one made for SEM_TAG_GLM_VARIABLE in
        // sem_strip_control_action, or the text shown and the text entered would be compared under
        // different keys.
        const char* name = is_mlogit(src) ? "basename" : "varname";
        std::string t;
        // Stricter than show: a stored name that is not a plain name is neither shown nor
        // remembered, so the field starts out empty.
        if (src.setting(name, &t) && syn_check_name(t.c_str(), 0) == 0) {
            v.text = t;
            strip->remembered[SETTINGS + name] = t;
        }
        b.gap();
        if (is_mlogit(src)) {
            b.add(SEM_STRIP_COMBO, SEM_TAG_GLM_LEVEL, "SEM_CST_LBL_LEVEL", "SEM_CST_COMBO_LEVEL_TIP");
            b.gap();
            // The level combo must be on the strip by now, because it is looked up by its tag.
            sem_strip_fill_levels(strip, src);
        }
        b.family_link();
        if (!is_exog(src)) b.intercept();
        if (!is_exog(src) && is_gaussian(src)) b.error_group();
        break;
    }
    case 5:
    case 6:
    case 8: b.exog_constraints(); break;
    case 7:
        b.family_link();
        if (!is_exog(src)) b.intercept();
        break;
    case 9: b.path(); break;
    case 10:
        b.path();
        b.add(SEM_STRIP_BUTTON, SEM_TAG_MIRROR, "SEM_CST_BTN_MIRROR", "SEM_CST_BTN_MIRROR_TIP");
        b.gap();
        break;
    case 11:
        b.entry("SEM_CST_LBL_LABEL", "SEM_CST_ENTRY_ERROR_VARIABLE_LABEL_TIP", SEM_TAG_ERROR_LABEL, "errlabel");
        b.variance();
        break;
    case 12: {
        sem_strip_control& k = b.add(SEM_STRIP_COMBO, SEM_TAG_TEXT_SIZE, "SEM_CST_COMBO_SIZE", "SEM_CST_COMBO_SIZE_TIP");
        b.show(k, "textstyle_size");
        b.gap();
        std::vector<std::string> sizes;
        if (!src.list(SIZE_LABELS, &sizes)) return;
        // Each label is reduced to its leading whole number, so "12 pt" would be offered as "12".
        for (const std::string& s : sizes) k.items.push_back(std::to_string(atoi(s.c_str())));
        b.add(SEM_STRIP_BUTTON, SEM_TAG_MODIFY_TEXT, "SEM_CST_BTN_MODIFY_TEXT", "SEM_CST_BTN_MODIFY_TEXT_TIP");
        b.gap();
        break;
    }
    case 13: {
        sem_strip_control& k =
            b.add(SEM_STRIP_COMBO, SEM_TAG_AREA_COLOR, "SEM_CST_COMBO_COLOR", "SEM_CST_COMBO_AREA_COLOR_TIP");
        b.gap();
        // Filling k after the gap is fine, since gap adds no control and the reference still
        // holds.
        if (!src.list(COLOR_LABELS, &k.items)) return;
        std::string v = setting(src, "color");
        if (v.size() > 199) v.resize(199);
        k.text = label_of(src, COLOR_LABELS, COLOR_VALUES, v);
        // The key here is the name of the label list and not a settings key. The
        // SEM_TAG_AREA_COLOR case in sem_strip_control_action compares under the same key.
        if (!k.text.empty()) strip->remembered[COLOR_LABELS] = k.text;
        break;
    }
    case 14: break;
    default: return;
    }
    b.properties();
}

// Runs during planning and again when the variable of a generalized response changes, as the strip
// is not planned anew at that moment. Without a level combo it does nothing; without labels the
// choices end up empty and the text stays.
void sem_strip_fill_levels(sem_strip* strip, const sem_settings_source& src)
{
    sem_strip_control* k = strip->find(SEM_TAG_GLM_LEVEL);
    if (!k) return;
    k->items.clear();
    if (!src.list(LEVEL_LABELS, &k->items)) return;
    builder{strip, src}.show(*k, "mnllev");
}

bool sem_strip_value_changed(sem_strip* strip, const std::string& key, const std::string& text)
{
    const auto it = strip->remembered.find(key);
    // A key not remembered counts as empty text. Starting from nothing, "" is no change, "x" is
    // one, "x" again is none, and "" after that is a change once more.
    if (it == strip->remembered.end() ? text.empty() : it->second == text) return false;
    // Noted before the setter runs, so the map holds what was last entered and not what the model
    // accepted.
    strip->remembered[key] = text;
    return true;
}

void sem_strip_control_action(ginfodf* c, sem_strip* strip, int32_t tag, const std::string& typed,
                              const sem_settings_source& src)
{
    if (!c || !strip) return;
    // The control keeps the text as typed, before any cleaning. The level case below reads the
    // variable's name from there.
    if (sem_strip_control* k = strip->find(tag)) k->text = typed;
    struct edit {
        int32_t tag;
        const char* key;  // a setting's member, or a full key
        size_t limit;
        void (*set)(ginfodf*, const char*);
    };
    // Each key is appended to SETTINGS and has to equal the name under which sem_strip_plan showed
    // the control; otherwise an untouched text would look like a change.
    static const edit edits[] = {
        {SEM_TAG_VARIABLE, "varname", 129, sem_set_variable},
        {SEM_TAG_LATENT_NAME, "lname", 129, sem_set_latent_name},
        {SEM_TAG_CNS_INTERCEPT, "cns_cons", 128, sem_set_intercept_constraint},
        {SEM_TAG_CNS_PATH, "cns", 128, sem_set_path_constraint},
        {SEM_TAG_CNS_MEAN, "cns_mean", 128, sem_set_mean_constraint},
        {SEM_TAG_CNS_VARIANCE, "cns_var", 128, sem_set_variance_constraint},
        {SEM_TAG_TEXT_SIZE, "textstyle_size", 129, sem_set_text_size},
        {SEM_TAG_ML_LABEL, "label", 129, sem_set_latent_label},
        {SEM_TAG_ERROR_LABEL, "errlabel", 129, sem_set_error_label},
        {SEM_TAG_FAMILY_LINK, "familylink", 129, sem_set_family_link},
    };
    // A tag found in the table is finished here, changed or not. The switch below handles buttons
    // and the controls that need more than one cleaned text.
    for (const edit& e : edits)
        if (e.tag == tag) {
            const std::string t = cleaned(typed, e.limit, false);
            if (sem_strip_value_changed(strip, SETTINGS + e.key, t)) e.set(c, t.c_str());
            return;
        }
    switch (tag) {
    case SEM_TAG_PROPERTIES: send(c, "SelectionsDlg", "", ""); return;
    case SEM_TAG_ROTATE_MEAS_LEFT: send(c, "RotateMeasurements", "left", "rotate measurements"); return;
    case SEM_TAG_ROTATE_MEAS_RIGHT: send(c, "RotateMeasurements", "right", "rotate measurements"); return;
    case SEM_TAG_ROTATE_ERR_LEFT: send(c, "RotateError", "left", "rotate error"); return;
    case SEM_TAG_ROTATE_ERR_RIGHT: send(c, "RotateError", "right", "rotate error"); return;
    case SEM_TAG_MIRROR: send(c, "MirrorCov", "", "mirror covariance"); return;
    case SEM_TAG_ML_LEVEL_DIALOG: sem_open_dialog(c, "sg__mllatvars"); return;
    case SEM_TAG_MODIFY_TEXT: gw_sem_run_text_dialog(c, 1, 0, 0); return;
    case SEM_TAG_ML_LEVEL: {
        const std::string t = cleaned(typed, 129, false);
        if (sem_strip_value_changed(strip, SETTINGS + "mlname", t)) send(c, "SetMultilevelLatent", t, "set level variables");
        return;
    }
    case SEM_TAG_GLM_VARIABLE: {
        const std::string t = cleaned(typed, 129, false);
        if (!sem_strip_value_changed(strip, SETTINGS + (is_mlogit(src) ? "basename" : "varname"), t)) return;
        sem_set_variable(c, t.c_str());
        // sem_set_variable only queues its signal, so the levels are read from the settings as
        // they stand before the model has acted on the new name.
        sem_strip_fill_levels(strip, src);
        return;
    }
    case SEM_TAG_AREA_COLOR: {
        std::string t = cleaned(typed, 200, true);
        // The comparison uses the label, because that is what the plan remembered. Only afterwards
        // is it translated into the value the model takes.
        if (!sem_strip_value_changed(strip, COLOR_LABELS, t)) return;
        t = value_of(src, COLOR_LABELS, COLOR_VALUES, t);
        if (t.size() > 199) t.resize(199);
        sem_set_area_color(c, t.c_str());
        return;
    }
    case SEM_TAG_GLM_LEVEL: {
        const std::string t = cleaned(typed, 5400, true);
        if (!sem_strip_value_changed(strip, SETTINGS + "mnllev", t)) return;
        std::vector<std::string> l, v;
        if (!src.list(LEVEL_VALUES, &v) || !src.list(LEVEL_LABELS, &l)) return;
        // The lookup sees at most the first 128 bytes of the label, although the comparison above
        // took a much longer text.
        std::string level = value_of(src, LEVEL_LABELS, LEVEL_VALUES, t.substr(0, 128));
        const sem_strip_control* var = strip->find(SEM_TAG_GLM_VARIABLE);
        // The name comes from the variable control as it now reads, so level and name are sent
        // together as the user sees them. Without that control the name is empty.
        std::string name = var ? cleaned(var->text, 129, false) : "";
        sem_set_glm_response(c, name.c_str(), level.c_str());
        return;
    }
    default: return;
    }
}

void sem_set_variable(ginfodf* c, const char* text)
{
    if (!c || !text) return;
    std::string t = text;
    if (t.size() > 5291) t.resize(5291);
    // Empty text skips the name check and is sent on as a SetVariable with an empty value.
    if (!t.empty() && !variable_ok(t, c->sem.estmode)) return alert(c, "SEM_MSGBOX_INVALID_VARNAME");
    send(c, "SetVariable", t, "set observed variable");
}

void sem_set_glm_response(ginfodf* c, const char* name, const char* level)
{
    if (!c || !name) return;
    if (*name && syn_check_name_sp(name, 0) != 0) return alert(c, "SEM_MSGBOX_INVALID_NAME");
    const std::string lv = level ? level : "";
    // Level "2" with name "y" is sent as "2.y"; without a level the name goes alone.
    send(c, "SetVariable", lv.empty() ? std::string(name) : lv + "." + name, "set observed variable");
}

void sem_set_latent_name(ginfodf* c, const char* text)
{
    if (!c || !text) return;
    // As with the variable, empty text is not checked and goes out as an empty SetName.
    if (*text && syn_check_name_sp(text, 0) != 0) return alert(c, "SEM_MSGBOX_INVALID_NAME");
    send(c, "SetName", text, "set latent variable name");
}

void sem_set_latent_label(ginfodf* c, const char* text)
{
    set_selected(c, "SetSelected", "label", text, "set latent variable label");
}
void sem_set_error_label(ginfodf* c, const char* text)
{
    set_selected(c, "SetSelected", "errlabel", text, "set error variable label");
}
void sem_set_intercept_constraint(ginfodf* c, const char* text)
{
    set_selected(c, "SetSelected", "cns_cons", text, "set constraint");
}
void sem_set_path_constraint(ginfodf* c, const char* text) { set_selected(c, "SetSelected", "cns", text, "set constraint"); }
void sem_set_mean_constraint(ginfodf* c, const char* text)
{
    set_selected(c, "SetSelected", "cns_mean", text, "set constraint");
}
void sem_set_variance_constraint(ginfodf* c, const char* text)
{
    set_selected(c, "SetSelected", "cns_var", text, "set constraint");
}
// The signal names the style member with a dot, while the setting the strip shows is
// textstyle_size. The two spellings are not interchangeable.
void sem_set_text_size(ginfodf* c, const char* text)
{
    set_selected(c, "SetStyleSelected", "textstyle.size", text, "set font size");
}
void sem_set_family_link(ginfodf* c, const char* text)
{
    // Draw is switched off here so that Reselect can go between the setting and the redraw, as
    // signals run in the order sent. A setting that was not sent is followed by neither.
    if (!set_selected(c, "SetSelected", "familylink", text, "set family and link", false)) return;
    send(c, "Reselect", "", "");
    send(c, "Draw", "", "");
}
void sem_set_area_color(ginfodf* c, const char* text)
{
    // Fill and outline take the same colour with a single redraw: the first call sends no Draw,
    // the second does. When the first is refused the second is not tried.
    if (!set_selected(c, "SetStyleSelected", "areastyle.fillcolor", text, "", false)) return;
    set_selected(c, "SetStyleSelected", "areastyle.line.color", text, "");
}

// The first request for a context creates an empty strip, so the result is null only for a null
// context. Its controls appear once sem_strip_plan has run.
sem_strip* sem_strip_of(const ginfodf* c) { return c ? &strips()[c] : nullptr; }

// Pointers obtained earlier from sem_strip_of for this context are dead afterwards. Forgetting a
// context that has no strip does nothing.
void sem_strip_forget(const ginfodf* c) { strips().erase(c); }

void sem_ctx_toolbar_update(ginfodf* c)
{
    if (!c) return;
    sem_strip_plan(sem_strip_of(c), c->sem.tb_kind, c->sem.estmode, sem_settings_source());
}
