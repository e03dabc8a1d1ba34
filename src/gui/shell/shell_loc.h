// The interface's texts by key, from the string tables "menu", "ui_core"
// (at most 255 bytes) and "ui_ex" (at most 1,023 bytes); a key no table
// holds is shown as the key itself. Setters localise one widget.
#pragma once
#include <jni.h>

#include <QString>
#include <cstdint>
#include <string>

class QAction;
class QWidget;

QString localizedMenuStringForCKey(const char* key);
QString localizedMacMenuStringForCKey(const char* key);
QString localizedUIStringForCKey(const char* key);
QString localizedUIEXStringForCKey(const char* key);
QString localizedMenuStringForKey(const QString& key);
QString localizedMacMenuStringForKey(const QString& key);
QString localizedUIStringForKey(const QString& key);
QString localizedUIEXStringForKey(const QString& key);

// A menu text without its accelerator marks: "&&" is one ampersand, any
// other ampersand (also a last one) is dropped.
QString menuTextWithoutMarks(const QString& text);
// The same text as a Qt action title, where a lone ampersand is a mnemonic.
QString actionTitle(const QString& shown);

// Switches the tables off (every text its key, as a unit test of the
// windows' wiring wants) or on.
void shell_loc_tables(bool on);

// The setters of the interface elements: nothing for an empty key.
void setLocalizedUIKey(QWidget* w, const QString& key);
void setLocalizedUIEXKey(QWidget* w, const QString& key);
void setLocalizedMenuKey(QAction* a, const QString& key);
void setLocalizedUIToolTipKey(QWidget* w, const QString& key);
// The button's title, then widened to it when needed (also for an empty key).
void setSizeToFitLocalizedUIKey(QWidget* button, const QString& key);
// A label or button that never becomes narrower than it was.
void sizeToFitIfNecessary(QWidget* w);

// The lookup of the program's Java code, answered on the main thread
// whatever thread asks; false for a missing argument.
bool gui_java_get_resource(const char* table, const char* key, char* out, int size);

// Registers the natives "getResource" and "getMsgFmt" of the program's Java
// class com/orvel/Resource (nothing when the class is missing); 0, or 5100
// when a Java exception was pending (reported and cleared).
int32_t gui_java_register_resource_qt(JNIEnv* env);
int32_t gui_java_register_resource_slot(void* env);
// A text of quoted words, the first a template whose {0}, {1} ... the
// others fill; "" for a text without words.
std::string loc_fill_template_text(const char* text);
