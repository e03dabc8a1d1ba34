/*
 * Builds kit_alert records from texts and button titles and shows them, either through
 * kit_alert_run, which returns the answer, or through kit_alert_sheet, which attaches them to a
 * window. The engine's boxes and the stop box start from byte strings, the interface's alerts from
 * Qt strings. Button numbers differ by family: gui_msgbox counts from 0, alerts made by alert_of
 * start at 1000, and the rest set their own, so an answer has meaning only for the function that
 * gave it.
 */
#include "gui/shell/shell_alerts.h"

#include <QWidget>

#include "data/cells.h"
#include "data/dataset.h"
#include "gui/kit/kit_alert.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/shell_util.h"

namespace {

// Filled by the first gui_msgbox call and kept from then on; button titles are compared with these
// translated texts to choose their keys.
struct msgbox_titles {
    bool looked_up = false;
    QString cancel, no, dont_save, dont_apply;
} titles;

void titles_look_up()
{
    if (titles.looked_up) return;
    titles.looked_up = true;
    titles.cancel = localizedUIEXStringForCKey("BTN_CANCEL");
    titles.no = localizedUIEXStringForCKey("BTN_NO");
    titles.dont_save = localizedUIEXStringForCKey("BTN_DONT_SAVE");
    titles.dont_apply = localizedUIEXStringForCKey("BTN_DONT_APPLY");
}

// Null when the parent is null or no widget; gui_msgbox then runs the box modally.
QWidget* sheet_window(QObject* parent)
{
    auto* w = qobject_cast<QWidget*>(parent);
    return w ? w->window() : nullptr;
}

// The numbers belong to the positions: with an empty second title and a third one given, the
// buttons answer 1000 and 1002. The first button is there even without a title, as OK, and takes
// Return whatever it says.
kit_alert alert_of(int style, const QString& message, const QString& informative, const QString& first,
                   const QString& second, const QString& third)
{
    kit_alert a;
    a.style = style;
    a.message = message;
    a.informative = informative;
    a.buttons.push_back({first.isEmpty() ? localizedUIEXStringForCKey("BTN_OK") : first, 1000, "Return"});
    if (!second.isEmpty()) a.buttons.push_back({second, 1001, gui_alert_button_keys(second)});
    if (!third.isEmpty()) a.buttons.push_back({third, 1002, gui_alert_button_keys(third)});
    return a;
}

}  // namespace

int gui_msgbox(int type, QObject* parent, const char* message, const char* informative,
               std::initializer_list<const char*> buttons)
{
    kit_alert a;
    const QString m = stringWithOrvelString(message), i = stringWithOrvelString(informative);
    if (message && *message) a.message = m;
    if (informative && *informative) a.informative = i;
    titles_look_up();
    for (const char* b : buttons) {
        // A null title ends the list, and those after it are ignored.
        if (!b) break;
        const QString t = stringWithOrvelString(b);
        if (t.isEmpty()) return -1;
        QString key;
        if (t == titles.cancel || t == titles.no) key = "Escape";
        else if (t == titles.dont_save || t == titles.dont_apply) key = "Ctrl+D";
        // The size before the push is the button's number: Save, Don't Save, Cancel become 0, 1, 2
        // with the keys Return, Ctrl+D and Escape.
        a.buttons.push_back({t, static_cast<int>(a.buttons.size()), key});
    }
    // A first button that already has a key keeps it, so a lone Cancel answers to Escape, not
    // Return.
    if (!a.buttons.empty() && a.buttons.front().key.isEmpty()) a.buttons.front().key = "Return";
    switch (type) {
    case 1:
        a.style = KIT_ALERT_INFORMATIONAL;
        // This comes before the sheet test below, so a type 1 box without titles has two buttons
        // there and runs modally even with a parent.
        if (a.buttons.empty()) {
            a.buttons.push_back({localizedUIEXStringForCKey("BTN_OK"), 0, "Return"});
            a.buttons.push_back({localizedUIEXStringForCKey("BTN_CANCEL"), 1, "Escape"});
        }
        break;
    case 2: a.style = KIT_ALERT_WARNING; break;
    case 3: a.style = KIT_ALERT_CRITICAL; break;
    default: a.style = KIT_ALERT_INFORMATIONAL;
    }
    if (a.buttons.size() < 2 && parent) {
        if (QWidget* w = sheet_window(parent)) {
            // A sheet with a single button needs one to close it.
            if (a.buttons.empty()) a.buttons.push_back({localizedUIEXStringForCKey("BTN_OK"), 0, "Return"});
            // No callback is given, so the caller never learns when the sheet is closed; the 0 is
            // not an answer.
            kit_alert_sheet(a, w, nullptr);
            return 0;
        }
    }
    if (a.buttons.empty()) a.buttons.push_back({localizedUIEXStringForCKey("BTN_OK"), 0, "Return"});
    return kit_alert_run(a);
}

int gui_msgbox_engine(int type, const char* message, const char* informative)
{
    return gui_msgbox(type, nullptr, message, informative);
}

// Joins the parts with spaces, and a t3 of exactly one space means a line break: "File", "not
// found", " ", "Try again" gives "File not found", then "Try again" on a new line. Without t2, t3
// and t4 are dropped.
int gui_stopbox_alert(int kind, const char* t1, const char* t2, const char* t3, const char* t4)
{
    std::string text = t1 ? t1 : "";
    const std::string s2 = t2 ? t2 : "", s3 = t3 ? t3 : "", s4 = t4 ? t4 : "";
    if (!s2.empty()) {
        if (s2[0] != ' ') text += " " + s2;
        const bool newline = s3 == " ";
        if (newline) text += "\n";
        else if (!s3.empty()) text += " " + s3;
        if (!s4.empty()) text += (newline ? "" : " ") + s4;
    }
    QString message, informative;
    getMessageText(stringWithOrvelString(text.c_str()), &message, &informative);
    kit_alert a;
    a.message = message;
    a.informative = informative;
    switch (kind) {
    case 0:
    case 4:
        a.style = KIT_ALERT_CRITICAL;
        a.buttons.push_back({"OK", 1, "Return"});
        break;
    case 1:
    case 2:
        a.style = KIT_ALERT_INFORMATIONAL;
        a.buttons.push_back({"OK", 0, "Return"});
        break;
    case 3:
    case 5:
        a.style = KIT_ALERT_CRITICAL;
        a.buttons.push_back({"OK", 0, "Return"});
        a.buttons.push_back({"Cancel", 1, "Escape"});
        break;
    // The same 0 as the OK of kinds 1, 2, 3 and 5, so a caller cannot tell an unknown kind from
    // that OK.
    default: return 0;
    }
    return kit_alert_run(a);
}

// Compares with the translated titles, ignoring case. Don't Save gets no key here;
// gui_save_changes_alert sets its own.
QString gui_alert_button_keys(const QString& title)
{
    if (title.compare(localizedUIEXStringForCKey("BTN_CANCEL"), Qt::CaseInsensitive) == 0) return "Escape";
    if (title.compare(localizedUIEXStringForCKey("BTN_DONT_APPLY"), Qt::CaseInsensitive) == 0) return "Ctrl+D";
    return QString();
}

int gui_alert_run(int style, const QString& message, const QString& informative, const QString& first,
                  const QString& second, const QString& third)
{
    return kit_alert_run(alert_of(style, message, informative, first, second, third));
}

int gui_alert_critical(const QString& m, const QString& i, const QString& a, const QString& b, const QString& c)
{
    return gui_alert_run(KIT_ALERT_CRITICAL, m, i, a, b, c);
}
int gui_alert_info(const QString& m, const QString& i, const QString& a, const QString& b, const QString& c)
{
    return gui_alert_run(KIT_ALERT_INFORMATIONAL, m, i, a, b, c);
}
int gui_alert_warning(const QString& m, const QString& i, const QString& a, const QString& b, const QString& c)
{
    return gui_alert_run(KIT_ALERT_WARNING, m, i, a, b, c);
}

// The button titles follow the message and the informative text comes last, unlike in
// gui_alert_run; all are QStrings, so the compiler accepts them in the wrong order.
void gui_sheet_alert(const QString& message, const QString& first, const QString& second, const QString& third,
                     QWidget* window, std::function<void(int)> done, const QString& informative)
{
    kit_alert_sheet(alert_of(KIT_ALERT_WARNING, message, informative, first, second, third), window, std::move(done));
}

void gui_sheet_alert_critical(const QString& message, const QString& first, const QString& second,
                              const QString& third, QWidget* window, std::function<void(int)> done,
                              const QString& informative)
{
    kit_alert_sheet(alert_of(KIT_ALERT_CRITICAL, message, informative, first, second, third), window, std::move(done));
}

int gui_replace_data_alert()
{
    // Unsaved changes are tested first, so they win over mere presence. With no changes, 3
    // variables and 0 observations, the second wording is used.
    const char* ask = ds_change_count != 0           ? "MSGBOX_DATA_HAVE_CHANGED_CONFIRM_LOSE_DATA"
                      : (ds_K > 0 || ds_N > 0)       ? "MSGBOX_DATA_IN_MEMORY_CONFIRM_REPLACE"
                                                     : nullptr;
    // Nothing would be lost, so no question is asked; callers must take 0 as leave to go on, just
    // like 1000.
    if (!ask) return 0;
    // One base key serves both texts: "_1" is the message, "_2" the informative text.
    const std::string k = ask;
    // Data are about to go: the alert that asks for care.
    return gui_alert_critical(localizedUIEXStringForCKey((k + "_1").c_str()), localizedUIEXStringForCKey((k + "_2").c_str()),
                              localizedUIEXStringForCKey("BTN_OK"), localizedUIEXStringForCKey("BTN_CANCEL"));
}

int gui_save_changes_alert(const QString& message, const QString& informative)
{
    kit_alert a;
    a.style = KIT_ALERT_WARNING;
    a.message = message;
    a.informative = informative;
    // The buttons are pushed by hand because alert_of would number them 1000 to 1002, while
    // callers expect 1 for Save and 0 for Cancel.
    a.buttons.push_back({localizedUIEXStringForCKey("BTN_SAVE"), 1, "Return"});
    a.buttons.push_back({localizedUIEXStringForCKey("BTN_CANCEL"), 0, "Escape"});
    a.buttons.push_back({localizedUIEXStringForCKey("BTN_DONT_SAVE"), 1002, "Ctrl+D"});
    return kit_alert_run(a);
}

bool dontAskAgainWithMessage(const QString& message, const QString& informative, bool* flag)
{
    // A null flag means the question is asked each time, and without the tick box.
    if (flag && *flag) return true;
    kit_alert a;
    a.style = KIT_ALERT_INFORMATIONAL;
    a.message = message;
    a.informative = informative;
    a.buttons.push_back({localizedUIEXStringForCKey("BTN_OK"), 1, "Return"});
    a.buttons.push_back({localizedUIEXStringForCKey("BTN_CANCEL"), 0, "Escape"});
    a.suppression = flag != nullptr;
    bool ticked = false;
    const int answer = kit_alert_run(a, &ticked);
    // The flag was false on reaching this point, so this write can only turn it on or leave it
    // off.
    if (flag) *flag = ticked;
    return answer == 1;
}

void displayCriticalAlertSheet(QWidget* window, const QString& message, const QString& informative)
{
    // Three empty titles leave a single OK button.
    kit_alert a = alert_of(KIT_ALERT_CRITICAL, message, informative, {}, {}, {});
    kit_alert_sheet(a, window, nullptr);
}
