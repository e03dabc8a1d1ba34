#include "gui/cmd/user_menu.h"

#include <cstring>

#include "core/errors.h"
#include "core/tokenizer.h"
#include "dialog/dlg_args.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_open.h"
#include "gui/cmd/cmd_words.h"
#include "gui/cmd/hooks.h"
#include "gui/cmd/window_cmd.h"
#include "interp/macro/macro.h"

namespace {

std::string strip_ampersands(const std::string& text, bool quotes_too)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quotes_too && c == '"') continue;
        // A doubled ampersand shows as one; a lone one marks a mnemonic.
        if (c == '&' && (i + 1 == text.size() || text[i + 1] != '&')) continue;
        out += c;
    }
    dlg_cut(out, WMENU_NAME_MAX);
    return out;
}

bool starts_with(const std::string& s, const char* prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }

std::string trim_blanks(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The text between the brackets that follow the word: false when the
// word is there without them.
bool bracketed_after(const std::string& action, const char* word, size_t max, std::string* out)
{
    const size_t at = action.find(word);
    if (at == std::string::npos) return true;
    const size_t open = at + strlen(word);
    if (open >= action.size() || action[open] != '(') return false;
    const size_t close = action.find(')', open + 1);
    if (close == std::string::npos) return false;
    *out = action.substr(open + 1, close - open - 1);
    dlg_cut(*out, max);
    return true;
}

// The parent menu of an append: its key read, normalised and looked for
// in the User menu.
int32_t find_parent(tok_cursor* cur, void** menu)
{
    std::string word;
    if (!wcmd_next_word(cur, &word)) return err_rc(198);
    const std::string key = wmenu_key(word);
    *menu = gui_cmd_hooks.menu_find_user ? gui_cmd_hooks.menu_find_user(key.c_str()) : nullptr;
    if (!*menu) return err_name(5, key.c_str());
    return 0;
}

int32_t append_submenu(tok_cursor* cur)
{
    void* parent = nullptr;
    if (int32_t rc = find_parent(cur, &parent)) return rc;
    std::string word;
    if (!wcmd_next_word(cur, &word)) return err_rc(198);
    const std::string name = wmenu_key(word);
    if (gui_cmd_hooks.menu_add_submenu) gui_cmd_hooks.menu_add_submenu(name.c_str(), name.c_str(), parent);
    return wcmd_refuse_extra(cur);
}

int32_t append_item(tok_cursor* cur)
{
    void* parent = nullptr;
    if (int32_t rc = find_parent(cur, &parent)) return rc;
    std::string text, action;
    if (!wcmd_next_word(cur, &text)) return err_rc(198);
    std::string bare;
    for (char c : text)
        if (c != '"') bare += c;
    dlg_cut(bare, WMENU_NAME_MAX);
    if (!wcmd_next_word(cur, &action)) return err_rc(198);
    dlg_cut(action, WMENU_ACTION_MAX - 1);
    if (wmenu_action_kind(action) == WMENU_CHECK && !wmenu_check_name_fits(action))
        return err_invalid("CHECK macro name");
    void* item = gui_cmd_hooks.menu_add_item
                     ? gui_cmd_hooks.menu_add_item(bare.c_str(), bare.c_str(), action.c_str(), parent)
                     : nullptr;
    // A check mark shows its macro's toggled state from the start.
    if (item && wmenu_action_kind(action) == WMENU_CHECK) {
        const int on = wmenu_check_toggle(action);
        if (on >= 0 && gui_cmd_hooks.menu_set_checked) gui_cmd_hooks.menu_set_checked(item, on);
    }
    return wcmd_refuse_extra(cur);
}

int32_t append_separator(tok_cursor* cur)
{
    void* parent = nullptr;
    if (int32_t rc = find_parent(cur, &parent)) return rc;
    if (int32_t rc = wcmd_refuse_extra(cur)) return rc;
    if (gui_cmd_hooks.menu_add_item) gui_cmd_hooks.menu_add_item(nullptr, nullptr, nullptr, parent);
    return 0;
}

}  // namespace

std::string wmenu_key(const std::string& text) { return strip_ampersands(text, true); }
std::string wmenu_title(const std::string& text) { return strip_ampersands(text, false); }

std::string wmenu_action(const std::string& text)
{
    std::string out = text;
    dlg_cut(out, WMENU_ACTION_MAX);
    return out;
}

wmenu_kind wmenu_action_kind(const std::string& action)
{
    if (starts_with(action, "XEQ")) return WMENU_XEQ;
    if (starts_with(action, "DB ")) return WMENU_DB;
    if (starts_with(action, "CHECK")) return WMENU_CHECK;
    return WMENU_COMMAND;
}

wmenu_xeq wmenu_xeq_action(const std::string& action)
{
    const std::string word = action.size() > 4 ? action.substr(4) : std::string();
    // Tried in this order, each as a prefix of the text: "saveas" before
    // "save", "savegr" before "save".
    static const struct {
        const char* word;
        wmenu_xeq action;
    } words[] = {
        {"about", WMENU_XEQ_ABOUT}, {"saveas", WMENU_XEQ_SAVEAS},   {"savegr", WMENU_XEQ_SAVEGR},
        {"save", WMENU_XEQ_SAVE},   {"printgr", WMENU_XEQ_PRINTGR}, {"use", WMENU_XEQ_USE},
        {"exit", WMENU_XEQ_EXIT},   {"conhelp", WMENU_XEQ_CONHELP},
    };
    for (const auto& w : words)
        if (starts_with(word, w.word)) return w.action;
    return WMENU_XEQ_NONE;
}

bool wmenu_db_parse(const std::string& action, wmenu_db_target* out)
{
    *out = {};
    const std::string rest = action.size() > 3 ? action.substr(3) : std::string();
    const size_t comma = rest.find(',');
    out->dialog = trim_blanks(rest.substr(0, comma));
    if (comma == std::string::npos) return true;
    return bracketed_after(action, "__MESSAGE", WMENU_DB_MESSAGE_MAX, &out->message) &&
           bracketed_after(action, "__NAME", WMENU_DB_INSTANCE_MAX, &out->instance);
}

int wmenu_db_open(const std::string& action)
{
    wmenu_db_target t;
    if (!wmenu_db_parse(action, &t)) return 0;
    // The interface's own windows (the power chooser, the delimited-text
    // import) have no definition file: their names open them.
    if (t.instance.empty() && t.message.empty() && dlg_builtin_dialog(t.dialog.c_str()) == 0) return 0;
    const int32_t rc = dlg_open_postest(t.dialog.c_str(), t.instance.c_str(), false,
                                        t.message.empty() ? nullptr : t.message.c_str(), nullptr, false, nullptr);
    if (rc) dlg_report_open_error(rc, t.dialog.c_str());
    return rc;
}

std::string wmenu_db_file(const std::string& action)
{
    wmenu_db_target t;
    if (!wmenu_db_parse(action, &t) || dlg_is_results_dialog(t.dialog.c_str())) return {};
    if (t.instance.empty() && t.message.empty() && dlg_is_builtin_dialog(t.dialog.c_str())) return {};
    return t.dialog;
}

namespace {
std::string check_name(const std::string& action)
{
    return trim_blanks(action.size() > 6 ? action.substr(6) : std::string());
}
}  // namespace

bool wmenu_check_name_fits(const std::string& action) { return check_name(action).size() <= WMENU_CHECK_NAME_MAX; }

int wmenu_check_toggle(const std::string& action)
{
    const std::string name = check_name(action);
    // A name cut to the field would name another macro: refused instead.
    if (name.empty() || name.size() > WMENU_CHECK_NAME_MAX) return -1;
    const char* value = mac_find(name.c_str());
    const bool on = !value || strcmp(value, "1") != 0;
    mac_set(name.c_str(), on ? "1" : "0");
    return on ? 1 : 0;
}

int32_t cmd_wmenu(cmd_ctx& ctx)
{
    if (gui_cmd_batch()) return err_rc(8002);
    tok_cursor* cur = &ctx.cur;
    std::string word;
    wcmd_next_word(cur, &word);
    if (word == "add_recentfiles") return gui_recent_files_cmd(ctx);
    if (word == "clear") {
        if (int32_t rc = wcmd_refuse_extra(cur)) return rc;
        if (gui_cmd_hooks.menu_clear_user) gui_cmd_hooks.menu_clear_user();
        return 0;
    }
    if (word == "append") {
        std::string what;
        wcmd_next_word(cur, &what);
        if (what == "submenu") return append_submenu(cur);
        if (what == "item") return append_item(cur);
        if (tok_abbrev_match(what.c_str(), "separator", 3)) return append_separator(cur);
        return err_not_allowed(what.c_str());
    }
    if (word == "refresh") return 0;
    return err_not_allowed(word.c_str());
}
