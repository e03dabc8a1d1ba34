/*
 * Looks up interface texts by key, puts them on widgets and actions, and answers lookups from the
 * program's Java code. The text functions choose a table and a size and end in loc_text, which
 * obeys the shared switch loc_tables_on. Menu texts then lose their accelerator marks, and the
 * ampersands that remain are escaped before they become action titles. Java calls arrive through
 * two registered natives, which have the work done on the main thread and return the answer as a
 * Java string.
 */
#include "gui/shell/shell_loc.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/shell/shell_string.h"
#include "bridges/java_host.h"
#include "bridges/java_main_queue.h"
#include "bridges/java_native_util.h"
#include "bridges/java_text.h"
#include "core/hooks.h"
#include "core/strutil.h"
#include "unicode/loc_tables.h"

namespace {
// Read at each lookup, the Java one included, so a change affects later lookups but not texts
// already set on widgets.
bool loc_tables_on = true;

int loc_no_table(const char*, char*) { return 0; }
int loc_table_file(const char* name, char* out) { return resource_hooks.find ? resource_hooks.find(name, out) : 0; }

// size must not exceed the 1,024 bytes of buf; the callers pass 256 or 1,024.
QString loc_text(const char* table, const char* key, long size)
{
    if (!key) return QString();
    // Without tables every text is its key (cut to the table's length),
    // whatever tables the engine found along the ado-path for its own texts.
    char buf[1024];
    loc_lookup(loc_tables_on ? table : nullptr, key, buf, size, loc_tables_on ? loc_table_file : loc_no_table);
    return stringWithOrvelString(buf);
}

// The first cast that matches decides. A widget of another kind gets the text as its title if it
// is a window, and otherwise stays as it was. Fitting comes last because the size hint depends on
// the new text.
void loc_set_text(QWidget* w, const QString& text, bool fit)
{
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
    else if (auto* f = qobject_cast<QLineEdit*>(w)) f->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(text);
    else if (w->isWindow()) w->setWindowTitle(text);
    if (fit) sizeToFitIfNecessary(w);
}
}  // namespace

void shell_loc_tables(bool on)
{
    loc_tables_on = on;
    // The two switches have opposite senses: tables on here means keys only off there. They change
    // together so that both give the same kind of text.
    loc_keys_only(on ? 0 : 1);
}

QString localizedMenuStringForCKey(const char* key) { return loc_text("menu", key, 256); }
QString localizedMacMenuStringForCKey(const char* key)
{
    if (!key) return QString();
    return menuTextWithoutMarks(localizedMenuStringForCKey(key));
}
QString localizedUIStringForCKey(const char* key) { return loc_text("ui_core", key, 256); }
QString localizedUIEXStringForCKey(const char* key) { return loc_text("ui_ex", key, 1024); }
QString localizedMenuStringForKey(const QString& key) { return localizedMenuStringForCKey(key.toUtf8().constData()); }
QString localizedMacMenuStringForKey(const QString& key) { return localizedMacMenuStringForCKey(key.toUtf8().constData()); }
QString localizedUIStringForKey(const QString& key) { return localizedUIStringForCKey(key.toUtf8().constData()); }
QString localizedUIEXStringForKey(const QString& key) { return localizedUIEXStringForCKey(key.toUtf8().constData()); }

QString menuTextWithoutMarks(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            // A pair is read as one sign, and the extra step keeps its second half from being
            // examined again: "Save && &Print" becomes "Save & Print".
            out += '&';
            ++i;
        }
    }
    return out;
}

QString actionTitle(const QString& shown)
{
    QString t = shown;
    return t.replace("&", "&&");
}

void setLocalizedUIKey(QWidget* w, const QString& key)
{
    if (!w || key.isEmpty()) return;
    // Only a label is resized along with its text; other widgets keep their geometry here.
    loc_set_text(w, localizedUIStringForKey(key), qobject_cast<QLabel*>(w) != nullptr);
}

void setLocalizedUIEXKey(QWidget* w, const QString& key)
{
    if (!w || key.isEmpty()) return;
    loc_set_text(w, localizedUIEXStringForKey(key), qobject_cast<QLabel*>(w) != nullptr);
}

void setSizeToFitLocalizedUIKey(QWidget* button, const QString& key)
{
    setLocalizedUIKey(button, key);
    if (button) sizeToFitIfNecessary(button);
}

void setLocalizedMenuKey(QAction* a, const QString& key)
{
    if (!a || key.isEmpty()) return;
    // Marks go first, then the remaining ampersands are doubled: "&Cut && Paste" becomes "Cut &
    // Paste" and then "Cut && Paste", which Qt shows with one ampersand and no mnemonic.
    const QString t = actionTitle(localizedMacMenuStringForKey(key));
    a->setText(t);
    if (a->menu()) a->menu()->setTitle(t);
}

void setLocalizedUIToolTipKey(QWidget* w, const QString& key)
{
    if (!w || key.isEmpty()) return;
    w->setToolTip(localizedUIStringForKey(key));
}

void sizeToFitIfNecessary(QWidget* w)
{
    const QRect old = w->geometry();
    const QSize fitted = w->sizeHint();
    if (fitted.width() <= old.width()) return;  // never narrower; the height then stays too
    const int grow = fitted.width() - old.width();
    int x = old.x();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // Right-aligned text keeps its right edge and centred text its middle: a label at x 100,
        // 50 wide, that needs 80 grows by 30 and moves to x 70 or x 85.
        if (l->alignment() & Qt::AlignRight) x -= grow;
        else if (l->alignment() & Qt::AlignHCenter) x -= grow / 2;
    }
    // A button keeps its height and takes only the new width; other widgets take the hinted height
    // as well.
    if (qobject_cast<QAbstractButton*>(w)) w->setGeometry(old.x(), old.y(), fitted.width(), old.height());
    else w->setGeometry(x, old.y(), fitted.width(), fitted.height());
}

// The lambda works on this call's own variables by reference, so it must have run by the time
// java_run_on_main returns.
bool gui_java_get_resource(const char* table, const char* key, char* out, int size)
{
    if (!table || !key || !out || size <= 0) return false;
    // The tables have no lock: their lookups are the main thread's. A Java
    // caller on a worker (javacall's ui) reaches it through the Java
    // bridge's main-thread queue, which the waiting main thread serves
    // without pumping the window system.
    java_run_on_main([&] {
        loc_lookup(table, key, out, size, loc_tables_on ? loc_table_file : loc_no_table);
    });
    return true;
}


namespace {

// The template and its arguments from a text of quoted words; the
// arguments go into the template's {0}, {1} ... placeholders.
bool loc_fill_words(const char* text, char* out, int size)
{
    // Spaces separate words and quotes hold one together: "Found {0} in {1}" 3 "my file" is three
    // words and gives Found 3 in my file. A quote cannot be escaped inside a word, and without a
    // closing one the word runs to the end of the text.
    std::vector<std::string> words;
    for (const char* p = text; *p;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        std::string w;
        if (*p == '"') {
            for (++p; *p && *p != '"'; ++p) w += *p;
            if (*p == '"') ++p;
        } else {
            while (*p && *p != ' ') w += *p++;
        }
        words.push_back(w);
    }
    if (words.empty()) return false;
    std::string result = words[0];
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string mark = "{" + std::to_string(i - 1) + "}";
        // The search resumes behind the inserted word; otherwise a word containing its own mark,
        // such as "{0}" for the first, would be replaced without end.
        for (size_t at = result.find(mark); at != std::string::npos; at = result.find(mark, at + words[i].size()))
            result.replace(at, mark.size(), words[i]);
    }
    str_lcopy(out, result.c_str(), static_cast<size_t>(size));
    return true;
}

constexpr int JAVA_TEXT_BUFFER = 5400;

jstring JNICALL java_get_resource(JNIEnv* env, jclass, jstring table, jstring key)
{
    char* t = java_str_to_c(env, table);
    char* k = java_str_to_c(env, key);
    jstring out = nullptr;
    if (t && k) {
        char buf[JAVA_TEXT_BUFFER];
        gui_java_get_resource(t, k, buf, sizeof buf);
        out = java_str_from_c(env, buf);
    }
    // Both C copies are owned here and freed on either path; free accepts null.
    free(t);
    free(k);
    return out;
}

jstring JNICALL java_get_msg_fmt(JNIEnv* env, jclass, jstring text)
{
    char* s = java_str_to_c(env, text);
    if (!s) return nullptr;
    char buf[JAVA_TEXT_BUFFER];
    bool ok = false;
    java_run_on_main([&] { ok = loc_fill_words(s, buf, sizeof buf); });
    free(s);
    // A template that cannot be filled comes back as it was given.
    return java_str_from_c(env, ok ? buf : "");
}

}  // namespace

int32_t gui_java_register_resource_slot(void* env) { return gui_java_register_resource_qt(static_cast<JNIEnv*>(env)); }

int32_t gui_java_register_resource_qt(JNIEnv* env)
{
    jclass c = env->FindClass("com/orvel/Resource");
    if (c) {
        JNINativeMethod get_resource =
            java_native("getResource", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", java_get_resource);
        JNINativeMethod get_msg_fmt = java_native("getMsgFmt", "(Ljava/lang/String;)Ljava/lang/String;", java_get_msg_fmt);
        // A failed registration can leave a Java exception pending, and further registration is
        // not allowed then, so the second waits for the first to succeed.
        if (env->RegisterNatives(c, &get_resource, 1) == 0) env->RegisterNatives(c, &get_msg_fmt, 1);
        env->DeleteLocalRef(c);
    }
    // Also needed when the class was not found, since FindClass leaves an exception pending too.
    return java_exc_check(env, 0);
}

// Fills on the calling thread, without the main-thread queue that the Java native uses; no string
// table is read.
std::string loc_fill_template_text(const char* text)
{
    char buf[JAVA_TEXT_BUFFER];
    return loc_fill_words(text, buf, sizeof buf) ? std::string(buf) : std::string();
}
