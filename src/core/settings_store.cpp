#include "core/settings_store.h"

#include <cstring>
#include <vector>

#include "core/events.h"
#include "core/fmt.h"
#include "core/hooks.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "core/settings_table.h"
#include "core/strutil.h"

namespace {

bool word_code_ok(const set_word* words, int32_t code) { return set_word_of(words, code) != nullptr; }

bool show_text_ok(const char* text, bool all_ok)
{
    return !*text || strcmp(text, "on") == 0 || strcmp(text, "off") == 0 || (all_ok && strcmp(text, "all") == 0);
}

// Reads one reloaded row back from the store, keeping the current value
// when the stored one is not a value the setting can take.
void load_row(const set_entry& e)
{
    const char* group = set_pref_group_of(e);
    const char* key = e.key;
    if (strcmp(e.name, "more") == 0) {
        const int32_t v = set_pref_get_int(group, key, set_more);
        if (v >= 0 && v <= 30000) set_more = v;
        return;
    }
    if (strcmp(e.name, "type") == 0) {
        const int32_t v = set_pref_get_int(group, key, set_type);
        set_type = (v == 65526 || v == 65527) ? static_cast<uint16_t>(v) : 65527;
        return;
    }
    if (e.flags & SET_F_SECRET) {
        char stored[PREF_TEXT_MAX + 1] = "";
        pref_get_str(group, key, "", stored, sizeof stored, 0);
        char plain[PREF_SCRAMBLE_MAX + 2];
        if (stored[0] && pref_unscramble(plain, stored) == 0) str_lcopy(set_httpproxypw, plain, sizeof set_httpproxypw);
        return;
    }
    switch (e.val) {
    case SET_VAL_SWITCH: {
        uint8_t* v = static_cast<uint8_t*>(e.value);
        if (e.pref_text) {
            char text[8];
            set_pref_get_str(group, key, *v ? "on" : "off", text, sizeof text);
            if (strcmp(text, "on") == 0) *v = 1;
            else if (strcmp(text, "off") == 0) *v = 0;
        } else {
            *v = set_pref_get_int(group, key, *v) != 0;
        }
        break;
    }
    case SET_VAL_INT: {
        int32_t* v = static_cast<int32_t*>(e.value);
        const int32_t got = set_pref_get_int(group, key, *v);
        if (e.lo <= got && got <= e.hi) *v = got;
        break;
    }
    case SET_VAL_CODE: {
        int32_t* v = static_cast<int32_t*>(e.value);
        const int32_t got = set_pref_get_int(group, key, *v);
        if (word_code_ok(e.words, got)) *v = got;
        break;
    }
    case SET_VAL_CODE8: {
        uint8_t* v = static_cast<uint8_t*>(e.value);
        const int32_t got = set_pref_get_int(group, key, *v);
        if (word_code_ok(e.words, got)) *v = static_cast<uint8_t>(got);
        break;
    }
    case SET_VAL_TEXT: {
        char* v = static_cast<char*>(e.value);
        char text[PREF_TEXT_MAX + 1];
        set_pref_get_str(group, key, v, text, sizeof text);
        if (strlen(text) >= e.size) break;
        if (e.size == SET_SHOW_SIZE) {
            if (!show_text_ok(text, strcmp(e.name, "showbaselevels") == 0)) break;
        } else if (e.size == SET_FMT_SIZE) {
            if (*text && syn_fmt_parse(text, FMT_ALLOW_NUMERIC, nullptr) != 0) break;
        }
        str_lcopy(v, text, e.size);
        break;
    }
    default: break;
    }
}

}  // namespace

// ---- Start-up ----------------------------------------------------------------------

void set_load_saved()
{
    size_t n = 0;
    const set_entry* t = set_table(&n);
    for (size_t i = 0; i < n; ++i) {
        const set_entry& e = t[i];
        if (e.reload && e.key) load_row(e);
    }
}

void set_load_locale()
{
    char locale[SET_LOCALE_SIZE] = "";
    set_pref_get_str("icu", "locale_functions", "", locale, sizeof locale);
    if (locale[0] && set_service_hooks.locale_functions_set && set_service_hooks.locale_functions_set(locale) != 0)
        locale[0] = 0;
    if (!locale[0]) str_lcopy(locale, set_locale_default(), sizeof locale);
    str_lcopy(set_locale_functions, locale, sizeof set_locale_functions);

    set_pref_locale_ui(locale, sizeof locale);
    if (!locale[0]) str_lcopy(locale, set_locale_default(), sizeof locale);
    str_lcopy(set_locale_ui, locale, sizeof set_locale_ui);
}

void set_load_levels()
{
    pref_damage_note();
    char text[130];
    set_pref_get_str(SET_PREF_GROUP, "cilevel", "95", text, sizeof text);
    set_level_apply(text);
    set_pref_get_str(SET_PREF_GROUP, "credlevel", "95", text, sizeof text);
    double v;
    if (syn_clevel_parse(&v, text, 0) == 0) set_clevel = v;

    if (engine_hooks.load_memory_settings) engine_hooks.load_memory_settings();
}

char* set_pref_locale_ui(char* buf, int size)
{
    return set_pref_get_str("localization", "locale_ui", "", buf, size);
}

int32_t set_level_apply(const char* text)
{
    double v;
    if (syn_level_parse(&v, text, 1) != 0) return 198;
    set_level = v;
    if (engine_hooks.global_set) engine_hooks.global_set("S_level", text);
    return 0;
}

namespace {
// The bytes of each plain setting, in table order, the version, and the
// settings the table reaches only through their own readers and writers.
struct set_snapshot_state {
    std::vector<std::vector<unsigned char>> values;
    int16_t version = 0, userversion = 0;
    int32_t more = 0, trace_base = 0, trace_limit = 0;
    char tracehilite[SET_TRACEHILITE_MAX + 1] = {};
    uint8_t tracehilite_word = 0, output_threshold = 0;
    int64_t polltime = 0;
    uint16_t type = 0;
    bool taken = false;
} snapshot;

size_t plain_value_size(const set_entry& e)
{
    if (!e.value) return 0;
    switch (e.val) {
    case SET_VAL_SWITCH:
    case SET_VAL_CODE8: return sizeof(uint8_t);
    case SET_VAL_INT:
    case SET_VAL_CODE: return sizeof(int32_t);
    case SET_VAL_REAL: return sizeof(double);
    case SET_VAL_TEXT: return e.size;
    default: return 0;
    }
}
}  // namespace

void set_snapshot_take()
{
    size_t count = 0;
    const set_entry* rows = set_table(&count);
    snapshot.values.assign(count, {});
    for (size_t i = 0; i < count; ++i) {
        const size_t n = plain_value_size(rows[i]);
        const auto* p = static_cast<const unsigned char*>(rows[i].value);
        if (n) snapshot.values[i].assign(p, p + n);
    }
    snapshot.version = set_version;
    snapshot.userversion = set_userversion;
    snapshot.more = set_more;
    snapshot.trace_base = set_trace_base;
    snapshot.trace_limit = set_trace_limit;
    memcpy(snapshot.tracehilite, set_tracehilite, sizeof snapshot.tracehilite);
    snapshot.tracehilite_word = set_tracehilite_word;
    snapshot.output_threshold = out_threshold;
    snapshot.polltime = polltime;
    snapshot.type = set_type;
    snapshot.taken = true;
}

void set_snapshot_restore()
{
    if (!snapshot.taken) return;
    size_t count = 0;
    const set_entry* rows = set_table(&count);
    for (size_t i = 0; i < count && i < snapshot.values.size(); ++i) {
        const auto& v = snapshot.values[i];
        if (!v.empty() && plain_value_size(rows[i]) == v.size()) memcpy(rows[i].value, v.data(), v.size());
    }
    set_version = snapshot.version;
    set_userversion = snapshot.userversion;
    set_more = snapshot.more;
    set_trace_base = snapshot.trace_base;
    set_trace_limit = snapshot.trace_limit;
    memcpy(set_tracehilite, snapshot.tracehilite, sizeof set_tracehilite);
    set_tracehilite_word = snapshot.tracehilite_word;
    out_threshold = snapshot.output_threshold;
    polltime = snapshot.polltime;
    set_type = snapshot.type;
    // The Results stream keeps its own copy of the output settings.
    out_set_more_mode(set_more == 1 ? 1 : 0);
    if (out_results) {
        out_stream_set_width(out_results, set_linesize);
        out_stream_set_pagelen(out_results, set_pagesize);
    }
}
