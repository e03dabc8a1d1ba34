/*
 * Keeps the dataset's labels in several languages. The live variable labels, value-label names and
 * data label belong to the current language; those of the others are parked in characteristics
 * named _lang_v_ or _lang_l_ plus the language, while _lang_c and _lang_list on _dta hold the
 * current name and the list. The operations at the end combine a few steps: park the live labels,
 * move the current name, unpark another language, purge parked copies. They run in a lang_txn,
 * which can undo characteristics but not live labels, so live labels change only after the last
 * step that can fail.
 */
#include "data/label_lang.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/varnames.h"
#include "data/vlabels.h"

namespace {

constexpr const char* LANG_CUR_KEY = "_lang_c";
constexpr const char* LANG_LIST_KEY = "_lang_list";
constexpr const char* LANG_DTA = "_dta";

// One characteristic as it was before an operation changed it.
struct lang_undo_entry {
    std::string owner;
    std::string name;
    // False when there was no such characteristic, so that undoing removes it instead of leaving
    // an empty one.
    bool had;
    std::string old;
};

// While an operation runs, every characteristic it sets is noted here first,
// so that a failure part way can put them all back.
std::vector<lang_undo_entry>* lang_journal = nullptr;

int32_t lang_char_set(const char* owner, const char* name, const char* text)
{
    if (lang_journal) {
        const char* old = dm_char_ptr(owner, name);
        lang_journal->push_back({owner, name, old != nullptr, old ? old : ""});
    }
    return dm_char_set(owner, name, text);
}

// An all-or-nothing run of characteristic changes. The outermost one owns
// the lang_journal; inner ones join it.
class lang_txn {
public:
    lang_txn() : owner_(lang_journal == nullptr)
    {
        if (owner_) lang_journal = &log_;
    }
    // Leaving the scope without a call of fail keeps the changes; the log is simply dropped.
    ~lang_txn()
    {
        if (owner_) lang_journal = nullptr;
    }
    lang_txn(const lang_txn&) = delete;
    lang_txn& operator=(const lang_txn&) = delete;

    // Puts back every characteristic changed since the outermost run began
    // and returns rc. Only the owner undoes: an inner run's failure reaches
    // it through the codes.
    int32_t fail(int32_t rc)
    {
        if (!owner_) return rc;
        lang_journal = nullptr;
        // Newest first, so that a characteristic changed twice ends at its oldest value: after A
        // to B to C the log holds A, B, and undoing sets B, then A.
        for (auto it = log_.rbegin(); it != log_.rend(); ++it)
            dm_char_set(it->owner.c_str(), it->name.c_str(), it->had ? it->old.c_str() : nullptr);
        log_.clear();
        lang_journal = &log_;
        return rc;
    }

private:
    bool owner_;
    std::vector<lang_undo_entry> log_;
};

std::string lang_key(const char* kind, const char* lang) { return std::string(kind) + lang; }
std::string label_key(const char* lang) { return lang_key("_lang_v_", lang); }
std::string vlname_key(const char* lang) { return lang_key("_lang_l_", lang); }

// Variables are numbered from 1, so the name of variable 3 starts at 2 * DS_NAME_SIZE.
const char* lang_var_name(uint32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }
char* lang_vl_slot(uint32_t v) { return ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

bool lang_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The blank-separated words of a text.
std::vector<std::string> lang_words(const char* text, size_t max_words)
{
    std::vector<std::string> out;
    const char* p = text ? text : "";
    while (out.size() < max_words) {
        while (*p && lang_blank(*p)) ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && !lang_blank(*p)) ++p;
        out.emplace_back(start, static_cast<size_t>(p - start));
    }
    return out;
}

std::string lang_joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += ' ';
        out += n;
    }
    return out;
}

int32_t store_list(const std::vector<std::string>& names)
{
    return lang_char_set(LANG_DTA, LANG_LIST_KEY, dm_lang_join(names).c_str());
}

}  // namespace

// Blanks are refused because the list is stored blank-separated, where such a name would be read
// back as two. The length is limited twice: in bytes, and as ds_name_length counts it.
bool dm_lang_name_ok(const char* text)
{
    if (!text || !*text || strlen(text) >= static_cast<size_t>(DM_LANG_WORD_BYTES)) return false;
    for (const char* p = text; *p; ++p)
        if (lang_blank(*p)) return false;
    return ds_name_ok(text) && ds_name_length(text) <= DM_LANG_NAME_CHARS;
}

int32_t dm_lang_ensure()
{
    if (dm_char_ptr(LANG_DTA, LANG_CUR_KEY) && dm_char_ptr(LANG_DTA, LANG_LIST_KEY)) return 0;
    lang_txn txn;
    if (int32_t rc = lang_char_set(LANG_DTA, LANG_CUR_KEY, DM_LANG_DEFAULT)) return txn.fail(rc);
    if (int32_t rc = lang_char_set(LANG_DTA, LANG_LIST_KEY, DM_LANG_DEFAULT)) return txn.fail(rc);
    return 0;
}

// Not a pure read: it creates missing records, and a stored name that dm_lang_name_ok refuses
// resets both records to the default. Blanks around the name are cut first.
std::string dm_lang_current()
{
    dm_lang_ensure();
    const char* raw = dm_char_ptr(LANG_DTA, LANG_CUR_KEY);
    std::string name = raw ? raw : DM_LANG_DEFAULT;
    const size_t b = name.find_first_not_of(" \t\n\r\f\v");
    const size_t e = name.find_last_not_of(" \t\n\r\f\v");
    name = b == std::string::npos ? std::string() : name.substr(b, e - b + 1);
    if (dm_lang_name_ok(name.c_str())) return name;
    // A damaged record starts the languages afresh.
    lang_txn txn;
    if (int32_t rc = lang_char_set(LANG_DTA, LANG_CUR_KEY, DM_LANG_DEFAULT)) txn.fail(rc);
    else if (int32_t rc2 = lang_char_set(LANG_DTA, LANG_LIST_KEY, DM_LANG_DEFAULT)) txn.fail(rc2);
    return DM_LANG_DEFAULT;
}

bool dm_lang_is_current(const char* name) { return dm_lang_current() == name; }

int32_t dm_lang_set_current(const char* name) { return lang_char_set(LANG_DTA, LANG_CUR_KEY, name); }

// Gives at most DM_LANG_MAX names, sorted, without words that are no valid name. dm_lang_add and
// dm_lang_remove store this result back when they change the list.
std::vector<std::string> dm_lang_list()
{
    dm_lang_ensure();
    std::vector<std::string> names;
    for (std::string& w : lang_words(dm_char_ptr(LANG_DTA, LANG_LIST_KEY), DM_LANG_MAX))
        if (dm_lang_name_ok(w.c_str())) names.push_back(std::move(w));
    std::sort(names.begin(), names.end());
    return names;
}

std::string dm_lang_join(const std::vector<std::string>& names)
{
    return names.empty() ? std::string(DM_LANG_DEFAULT) : lang_joined(names);
}

bool dm_lang_is_defined(const char* name)
{
    const std::vector<std::string> names = dm_lang_list();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A name already listed is a success without a write; a full list gives 1000. The name itself is
// not checked here.
int32_t dm_lang_add(const char* name)
{
    std::vector<std::string> names = dm_lang_list();
    if (std::find(names.begin(), names.end(), name) != names.end()) return 0;
    if (names.size() >= static_cast<size_t>(DM_LANG_MAX)) return 1000;
    names.emplace_back(name);
    return store_list(names);
}

int32_t dm_lang_remove(const char* name, bool* removed)
{
    std::vector<std::string> names = dm_lang_list();
    const auto it = std::find(names.begin(), names.end(), name);
    *removed = it != names.end();
    if (!*removed) return 0;
    names.erase(it);
    return store_list(names);
}

int32_t dm_lang_rename_in_list(const char* old, const char* new_name)
{
    dm_lang_ensure();
    std::vector<std::string> names = lang_words(dm_char_ptr(LANG_DTA, LANG_LIST_KEY), DM_LANG_MAX);
    for (std::string& n : names)
        if (n == old) n = new_name;
    return store_list(names);
}

// The result is inverted: false means another language was found, true that there is none and dst
// is untouched. With de, en and fr, a name of de gives en.
bool dm_lang_first_other(std::string* dst, const char* name)
{
    for (const std::string& n : dm_lang_list()) {
        if (n != name) {
            *dst = n;
            return false;
        }
    }
    return true;
}

// Stops at the first failure with some variables already parked; the lang_txn of the calling
// operation puts those back. The data label uses the same _lang_v_ key as the variable labels, but
// on _dta.
int32_t dm_lang_park(const char* name)
{
    const std::string lv = label_key(name), ll = vlname_key(name);
    char text[DS_VARLABEL_BYTES + 1];
    for (uint32_t v = 1; v <= ds_K; ++v) {
        if (int32_t rc = lang_char_set(lang_var_name(v), lv.c_str(), ds_get_varlabel(v, text))) return rc;
        if (int32_t rc = lang_char_set(lang_var_name(v), ll.c_str(), lang_vl_slot(v))) return rc;
    }
    char data[DS_DATALABEL_BYTES + 1];
    return lang_char_set(LANG_DTA, lv.c_str(), ds_get_datalabel(data));
}

// The reverse of dm_lang_park. What was not parked becomes empty in the live fields, and so does a
// value-label name or data label above its byte limit, which is dropped rather than cut.
void dm_lang_unpark(const char* name)
{
    const std::string lv = label_key(name), ll = vlname_key(name);
    for (uint32_t v = 1; v <= ds_K; ++v) {
        const char* label = dm_char_ptr(lang_var_name(v), lv.c_str());
        ds_set_varlabel(v, label ? label : "", nullptr);
        const char* vl = dm_char_ptr(lang_var_name(v), ll.c_str());
        const bool fits = vl && strlen(vl) <= static_cast<size_t>(DM_LANG_VLNAME_BYTES);
        // The whole slot is zeroed first, as the copy brings no terminator and a shorter name must
        // not leave the end of a longer one behind.
        memset(lang_vl_slot(v), 0, DS_NAME_SIZE);
        if (fits) memcpy(lang_vl_slot(v), vl, strlen(vl));
    }
    const char* data = dm_char_ptr(LANG_DTA, lv.c_str());
    ds_set_datalabel(data && strlen(data) <= static_cast<size_t>(DM_LANG_DATALABEL_BYTES) ? data : "");
    ++vl_change_count;
    ++ds_varlabel_change_count;
}

// A null text removes a characteristic. Inside an operation the removals go through the journal,
// so a later failure brings the texts back.
void dm_lang_purge(const char* name)
{
    const std::string lv = label_key(name), ll = vlname_key(name);
    for (uint32_t v = 1; v <= ds_K; ++v) {
        lang_char_set(lang_var_name(v), lv.c_str(), nullptr);
        lang_char_set(lang_var_name(v), ll.c_str(), nullptr);
    }
    lang_char_set(LANG_DTA, lv.c_str(), nullptr);
    lang_char_set(LANG_DTA, ll.c_str(), nullptr);
}

void dm_lang_clear_live()
{
    for (uint32_t v = 1; v <= ds_K; ++v) {
        ds_set_varlabel(v, "", nullptr);
        memset(lang_vl_slot(v), 0, DS_NAME_SIZE);
    }
    ds_set_datalabel("");
    ++vl_change_count;
    ++ds_varlabel_change_count;
}

bool dm_lang_vl_in_use(const char* lblname)
{
    if (!lblname || !*lblname) return false;
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (strcmp(lang_vl_slot(v), lblname) == 0) return true;
    // With a single language no labels are parked, so the walk over the characteristics is spared;
    // two words are enough to tell.
    if (lang_words(dm_char_ptr(LANG_DTA, LANG_LIST_KEY), 2).size() < 2) return false;
    if (strlen(lblname) > static_cast<size_t>(DM_LANG_VLNAME_BYTES)) return false;
    char owner[DM_CHAR_NAME_SIZE], name[DM_CHAR_NAME_SIZE];
    const char* contents = nullptr;
    for (void* c = dm_char_next(nullptr, nullptr, owner, name, &contents); c;
         c = dm_char_next(c, nullptr, owner, name, &contents)) {
        // The language part after the prefix is not compared, so a name parked for any language
        // counts as in use.
        if (strncmp(name, "_lang_l_", 8) != 0 || !contents) continue;
        const std::vector<std::string> first = lang_words(contents, 1);
        if (!first.empty() && first[0] == lblname) return true;
    }
    return false;
}

// ---- Operations ----------------------------------------------------------------------------

int32_t dm_lang_new(const char* name, bool copy)
{
    // The name must not be listed yet: dm_lang_add would accept it, and the purge would then drop
    // its parked labels. With copy the live labels stay and serve as the new language's; without,
    // they are cleared last.
    lang_txn txn;
    if (int32_t rc = dm_lang_ensure()) return txn.fail(rc);
    const std::string current = dm_lang_current();
    if (int32_t rc = dm_lang_add(name)) return txn.fail(rc);
    if (int32_t rc = dm_lang_park(current.c_str())) return txn.fail(rc);
    dm_lang_purge(name);
    if (int32_t rc = dm_lang_set_current(name)) return txn.fail(rc);
    if (!copy) dm_lang_clear_live();
    return 0;
}

int32_t dm_lang_select(const char* name)
{
    lang_txn txn;
    if (int32_t rc = dm_lang_ensure()) return txn.fail(rc);
    const std::string current = dm_lang_current();
    if (int32_t rc = dm_lang_park(current.c_str())) return txn.fail(rc);
    if (int32_t rc = dm_lang_set_current(name)) return txn.fail(rc);
    // The purge after this keeps the rule that the current language has no parked copy, which
    // would go stale once the live labels are edited.
    dm_lang_unpark(name);
    dm_lang_purge(name);
    return 0;
}

int32_t dm_lang_rename(const char* new_name)
{
    lang_txn txn;
    if (int32_t rc = dm_lang_ensure()) return txn.fail(rc);
    const std::string current = dm_lang_current();
    if (int32_t rc = dm_lang_rename_in_list(current.c_str(), new_name)) return txn.fail(rc);
    if (int32_t rc = dm_lang_set_current(new_name)) return txn.fail(rc);
    // No parked labels need to move, because those of the current language are the live ones. This
    // only clears leftovers stored under the new name.
    dm_lang_purge(new_name);
    return 0;
}

int32_t dm_lang_delete(const char* name, std::string* now_current)
{
    now_current->clear();
    lang_txn txn;
    if (int32_t rc = dm_lang_ensure()) return txn.fail(rc);
    std::string other;
    const bool was_current = dm_lang_is_current(name);
    if (was_current) {
        // The only language cannot be deleted: the call returns 0 with now_current empty and the
        // list unchanged.
        if (dm_lang_first_other(&other, name)) return 0;
        if (int32_t rc = dm_lang_set_current(other.c_str())) return txn.fail(rc);
    }
    bool removed = false;
    if (int32_t rc = dm_lang_remove(name, &removed)) return txn.fail(rc);
    // The deleted language's live labels are overwritten without being parked. now_current is set
    // only in this case, so after a 0 an empty one means that the current language stayed.
    if (was_current) {
        dm_lang_unpark(other.c_str());
        dm_lang_purge(other.c_str());
        *now_current = other;
    }
    dm_lang_purge(name);
    return 0;
}
