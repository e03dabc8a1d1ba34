// The interface's preferences: values kept in the preference store's group
// "ui", with factory defaults registered once at start, and observers that
// are told when a value is set through here.
#pragma once
#include <functional>
#include <string>

constexpr const char* KIT_PREF_GROUP = "ui";

void kit_pref_register_bool(const char* key, bool dflt);
bool kit_pref_bool(const char* key);
void kit_pref_set_bool(const char* key, bool value);
void kit_pref_set_int(const char* key, int value);
// A text value; "" when the key has none.
std::string kit_pref_text(const char* key);
// 0, or 1 when the store refuses the key or text.
int kit_pref_set_text(const char* key, const char* value);
void kit_pref_remove(const char* key);
// The stored (or registered) value as text, "" when there is none.
std::string kit_pref_value(const char* key);
// The same of another group of the store.
std::string kit_pref_group_value(const char* group, const char* name);
// fn runs after every change of the key made through these setters.
void kit_pref_observe(const char* key, const void* owner, std::function<void()> fn);
void kit_pref_unobserve(const void* owner);
