/*
 * Keeps typed settings under group.name keys in a small text file, with a copy in memory that is
 * loaded on first use. A lookup tries the stored values, then the initial values this session has
 * registered, then the caller's default. A change goes through update, which reads the file again,
 * applies the change to that and writes only if something differs, so that sessions running side
 * by side keep each other's keys. Between pref_hold(1) and its release, changes collect in memory
 * and are then replayed in one go. Groups tie program variables to the store through their
 * default, load and save functions, run in the order of registration. All of it shares the single
 * object ps.
 */
#include "core/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "core/binfile.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/user_files.h"

// A plain variable beside the store: assigning it changes nothing on file until prefs_save runs
// the group's save. The number is repeated in global_defaults, and the two must agree.
int32_t pref_scrollbufsize = 204800;

namespace {

// parse_file compares the whole first line with this, so changing the text makes every existing
// file count as damaged.
constexpr const char* FILE_HEADER = "orvel preferences 1";
constexpr off_t FILE_SIZE_MAX = 64L << 20;  // larger than any honest store
// The store's own group takes one of these places, which leaves 63 to register.
constexpr int GROUPS_MAX = 64;

// The enumerators are the type letters of the file itself, cast both ways when reading and
// writing. Changing one changes the file format.
enum class vtype : char { text = 's', integer = 'i', ulong = 'u' };

struct value {
    vtype type = vtype::text;
    std::string text;   // text values
    // The largest unsigned 64-bit value, 18446744073709551615, is held as -1 and cast back when
    // written or returned.
    int64_t num = 0;    // integer values (ulong ones stored as their bits)
};

struct store_state {
    std::string path;          // the file in use ("" until resolved)
    // Keeps path() from looking up the default once a caller has chosen a file.
    bool path_fixed = false;   // set by pref_set_file
    bool loaded = false;
    bool damaged = false;      // the file was ignored
    bool note_due = false;     // the damage note has not been printed yet
    std::map<std::string, value> values;      // stored
    // Lives in memory only: write_file never sees these, so a default that was merely asked for
    // does not end up on file.
    std::map<std::string, value> registered;  // initial values of this session
    // 0 means not seeded yet.
    uint32_t scramble_state = 0;
    // Only the pointers are kept, so a registered structure must outlive its use here.
    const pref_group_ops* groups[GROUPS_MAX] = {};
    int ngroups = 0;
    int held = 0;                                       // pref_hold depth
    // An entry without a value stands for a removal.
    std::map<std::string, std::optional<value>> pending;  // changes made while held
};
store_state ps;

// The file holds one value per line and escape does not cover line ends, so a text with one could
// not be read back.
bool has_line_end(const char* s) { return strpbrk(s, "\r\n") != nullptr; }

// The key of group and name, or false when they do not form a valid key.
bool make_key(const char* group, const char* name, std::string* key)
{
    if (!group || !name || !*group || !*name) return false;
    // The joining dot is not counted: "ui" and "playsnd" make 9 here though the key has 10
    // characters. parse_file subtracts 1 to apply the same limit.
    if (strlen(group) + strlen(name) > static_cast<size_t>(PREF_KEY_MAX)) return false;
    if (has_line_end(group) || has_line_end(name)) return false;
    *key = std::string(group) + "." + name;
    return true;
}

std::string default_path()
{
    const std::string dir = user_folder("XDG_CONFIG_HOME", ".config");
    return dir.empty() ? "" : dir + "/preferences";
}

const std::string& path()
{
    if (!ps.path_fixed && ps.path.empty()) ps.path = default_path();
    return ps.path;
}

// ---- File format ---------------------------------------------------------
//
// A header line, then one line per value: its type letter, a tab, the key,
// a tab and the value. Backslashes and tabs inside keys and texts are
// written as \\ and \t; numbers in decimal.

std::string escape(const std::string& s)
{
    // The backslash is doubled so that a text which really holds a backslash and a t is not read
    // back as a tab.
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

bool unescape(const char* p, const char* end, std::string* out)
{
    out->clear();
    for (; p < end; ++p) {
        if (*p != '\\') {
            *out += *p;
            continue;
        }
        // A backslash at the very end, or before anything but a backslash or t, fails, and with it
        // the whole file.
        if (++p == end) return false;
        if (*p == '\\') *out += '\\';
        else if (*p == 't') *out += '\t';
        else return false;
    }
    return true;
}

bool parse_int(const std::string& s, vtype type, int64_t* out)
{
    if (s.empty()) return false;
    const char* p = s.c_str();
    char* end = nullptr;
    // strtoll and strtoull set errno on overflow but never clear it, so an old error would
    // otherwise be taken for theirs.
    errno = 0;
    if (type == vtype::integer) {
        long long v = strtoll(p, &end, 10);
        if (errno || *end || v < INT32_MIN || v > INT32_MAX) return false;
        *out = v;
    } else {
        // strtoull accepts "-1" and returns the largest value, so a leading sign has to be refused
        // beforehand.
        if (*p == '-' || *p == '+') return false;
        unsigned long long v = strtoull(p, &end, 10);
        if (errno || *end) return false;
        *out = static_cast<int64_t>(v);
    }
    return true;
}

// Parses the whole file; false when any part of it is not as written.
bool parse_file(const std::string& bytes, std::map<std::string, value>* into)
{
    size_t pos = bytes.find('\n');
    if (pos == std::string::npos || bytes.compare(0, pos, FILE_HEADER) != 0) return false;
    ++pos;
    while (pos < bytes.size()) {
        size_t eol = bytes.find('\n', pos);
        if (eol == std::string::npos) return false;  // every line ends with a line feed
        const char* line = bytes.data() + pos;
        const char* end = bytes.data() + eol;
        pos = eol + 1;
        // A letter, a tab, one character of key and a tab are the least a line can hold; the check
        // also keeps line[1] and line + 2 inside the line.
        if (end - line < 4 || line[1] != '\t') return false;
        // Tabs within a key are escaped, so the first raw tab after the type ends the key.
        const char* tab = static_cast<const char*>(memchr(line + 2, '\t', static_cast<size_t>(end - line - 2)));
        if (!tab) return false;
        // A key that occurs twice ends up with its last value.
        value v;
        std::string key, text;
        if (!unescape(line + 2, tab, &key) || !unescape(tab + 1, end, &text)) return false;
        // Both sides of the first dot must be non-empty, as make_key demands of group and name.
        const size_t dot = key.find('.');
        if (dot == 0 || dot == std::string::npos || dot + 1 == key.size()) return false;
        if (key.size() - 1 > static_cast<size_t>(PREF_KEY_MAX) || key.find('\r') != std::string::npos) return false;
        switch (line[0]) {
        case 's':
            if (text.size() > static_cast<size_t>(PREF_TEXT_MAX) || text.find('\r') != std::string::npos)
                return false;
            v.type = vtype::text;
            v.text = text;
            break;
        case 'i':
        case 'u':
            v.type = static_cast<vtype>(line[0]);
            if (!parse_int(text, v.type, &v.num)) return false;
            break;
        default: return false;
        }
        (*into)[key] = v;
    }
    return true;
}

// Reads the file: 0 read (or absent: nothing stored), 1 damaged.
int read_file(std::map<std::string, value>* into)
{
    into->clear();
    const std::string& p = path();
    if (p.empty()) return 0;
    int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st {};
    // The checks use the open descriptor, so they describe the very file that is read. A folder
    // can be opened for reading too and is turned away here, and the size is bounded before the
    // buffer is allocated.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > FILE_SIZE_MAX) {
        close(fd);
        return 1;
    }
    std::string bytes;
    bytes.resize(static_cast<size_t>(st.st_size));
    const int64_t got = io_read_full64(fd, bytes.data(), static_cast<int64_t>(bytes.size()));
    close(fd);
    // After a short read only the bytes received are parsed. A cut inside a line then fails for
    // want of its line feed, and a failed read fails on the header.
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    if (!parse_file(bytes, into)) {
        // parse_file may have filled part of the map before it gave up; callers get all of the
        // file or nothing.
        into->clear();
        return 1;
    }
    return 0;
}

void ensure_loaded()
{
    if (ps.loaded) return;
    // Set before reading, so a damaged file is not tried again on every lookup.
    ps.loaded = true;
    if (read_file(&ps.values) != 0) {
        // The two flags end separately: note_due when the note is printed, damaged when write_file
        // moves the file aside.
        ps.damaged = true;
        ps.note_due = true;
    }
}

// Writes the stored values: 0, or 1 when the file could not be replaced.
int write_file()
{
    const std::string& p = path();
    if (p.empty()) return 1;
    const size_t slash = p.rfind('/');
    if (!user_folder_make(slash == std::string::npos ? "." : p.substr(0, slash))) return 1;

    std::string bytes = std::string(FILE_HEADER) + "\n";
    // The map is sorted by key, so equal contents give an identical file whatever the order of the
    // changes.
    for (const auto& [key, v] : ps.values) {
        bytes += static_cast<char>(v.type);
        bytes += '\t';
        bytes += escape(key);
        bytes += '\t';
        if (v.type == vtype::text) bytes += escape(v.text);
        else if (v.type == vtype::integer) bytes += std::to_string(v.num);
        else bytes += std::to_string(static_cast<uint64_t>(v.num));
        bytes += '\n';
    }

    std::string tmp;
    // The new contents are staged before the damaged file is renamed and committed after it. If
    // staging fails, the old file keeps its name and damaged stays set for the next attempt.
    if (user_file_stage(p, bytes, &tmp) != 0) return 1;
    if (ps.damaged) {
        // Keep what could not be read rather than overwrite it unseen.
        rename(p.c_str(), (p + ".damaged").c_str());
        ps.damaged = false;
    }
    return user_file_commit(tmp, p);
}

// Applies one change on top of what the file holds now (another session
// may have written since we read it) and writes the result.
bool same_value(const value& a, const value& b) { return a.type == b.type && a.text == b.text && a.num == b.num; }

// While held, a change is made in memory and remembered as what it did to
// each key.
template <class Change>
int update_held(Change change)
{
    // What change did is found by comparing the map before and after, so it works for any change
    // without its help. The first loop finds removals and altered values, the second finds new
    // keys. A key touched twice keeps its latest state: added and then removed, it ends as a
    // removal.
    const std::map<std::string, value> before = ps.values;
    const int changed = change(ps.values);
    for (const auto& [key, v] : before) {
        auto it = ps.values.find(key);
        if (it == ps.values.end()) ps.pending[key] = std::nullopt;
        else if (!same_value(it->second, v)) ps.pending[key] = it->second;
    }
    for (const auto& [key, v] : ps.values)
        if (!before.count(key)) ps.pending[key] = v;
    return changed;
}

bool same_values(const std::map<std::string, value>& a, const std::map<std::string, value>& b)
{
    // Both maps are sorted, so equal ones match pair by pair. The sizes are compared first because
    // std::equal takes the length from a alone.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && same_value(x.second, y.second);
           });
}

// The file is written only when what it holds changes: a session that
// stores its settings as they were leaves it alone (a file that could not
// be read is replaced, as before).
template <class Change>
int update(Change change)
{
    ensure_loaded();
    if (ps.held > 0) return update_held(change);
    std::map<std::string, value> current;
    const bool read = read_file(&current) == 0;
    // When the file can be read, its contents replace the session's copy, which brings in keys
    // written by other sessions. When it cannot, the session's own values are the base and the
    // write below is forced.
    if (read) ps.values = current;
    const int changed = change(ps.values);
    if (!read || ps.damaged || !same_values(current, ps.values)) write_file();
    // The caller gets the result of change, not that of the write.
    return changed;
}

// Stores v under group.name; 1 when they do not form a valid key.
int put_value(const char* group, const char* name, const value& v)
{
    std::string key;
    if (!make_key(group, name, &key)) return 1;
    update([&](std::map<std::string, value>& m) {
        m[key] = v;
        return 0;
    });
    // 0 says that the key was valid, not that the file has been written.
    return 0;
}

const value* find(const std::string& key, bool with_registered)
{
    // The pointer returned leads into one of the maps and holds only until that entry is erased or
    // its map replaced, so callers use it at once.
    ensure_loaded();
    auto it = ps.values.find(key);
    if (it != ps.values.end()) return &it->second;
    if (with_registered) {
        it = ps.registered.find(key);
        if (it != ps.registered.end()) return &it->second;
    }
    return nullptr;
}

int64_t as_number(const value& v)
{
    if (v.type != vtype::text) return v.num;
    // A text counts for its leading decimal number: "12ab" gives 12 and "abc" gives 0.
    return strtoll(v.text.c_str(), nullptr, 10);
}

std::string value_text(const value& v)
{
    if (v.type == vtype::text) return v.text;
    if (v.type == vtype::integer) return std::to_string(v.num);
    return std::to_string(static_cast<uint64_t>(v.num));
}

void copy_text(char* dst, int maxlen, const std::string& text)
{
    if (!dst || maxlen <= 0) return;
    size_t n = text.size();
    // Longer texts are cut to leave room for the terminating zero: with maxlen 4, "abcdef" arrives
    // as "abc".
    if (n > static_cast<size_t>(maxlen - 1)) n = static_cast<size_t>(maxlen - 1);
    memcpy(dst, text.data(), n);
    dst[n] = 0;
}

// ---- Scrambling ------------------------------------------------------------

uint8_t next_random_byte()
{
    if (ps.scramble_state == 0) {
        timeval tv {};
        gettimeofday(&tv, nullptr);
        ps.scramble_state = static_cast<uint32_t>(tv.tv_usec) ^ (static_cast<uint32_t>(tv.tv_sec) << 7) ^
                            static_cast<uint32_t>(getpid());
        // xorshift can never leave the state 0, which is also the mark for not seeded, so a seed
        // that comes out as 0 is replaced.
        if (ps.scramble_state == 0) ps.scramble_state = 2463534242u;
    }
    uint32_t x = ps.scramble_state;  // xorshift32
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    ps.scramble_state = x;
    return static_cast<uint8_t>(x >> 24);
}

// S(k) for the sums of the first k plain bytes (sums[k]); 0 for k <= 0.
uint8_t window_sum(const uint8_t* sums, int i)
{
    // Adds up to four running sums, those ending at i, modulo 256. They cover only bytes before
    // position i, which lets the decoder compute the same number before it knows byte i. For plain
    // bytes 1, 2, 3 and i = 2 it is sums[1] + sums[2] = 1 + 3 = 4, so the third byte is written as
    // 3 + 4 = 7.
    unsigned s = 0;
    for (int k = i - 3; k <= i; ++k)
        if (k > 0) s += sums[k];
    return static_cast<uint8_t>(s);
}

int lower_hex_digit(char c)
{
    // Upper-case digits are refused; pref_scramble writes lower-case ones only.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// ---- The store's own group ---------------------------------------------------

void global_defaults() { pref_scrollbufsize = 204800; }
// The current value serves as the default, so the variable keeps it when nothing is stored.
void global_load() { pref_scrollbufsize = set_pref_get_int("global", "scrollbufsize", pref_scrollbufsize); }
void global_save() { set_pref_put_int("global", "scrollbufsize", pref_scrollbufsize); }
constexpr pref_group_ops GLOBAL_GROUP = {"global", global_defaults, global_load, global_save, 0};

void ensure_groups()
{
    // Each function that adds or walks groups calls this first, so the store's own group always
    // has the first place.
    if (ps.ngroups == 0) ps.groups[ps.ngroups++] = &GLOBAL_GROUP;
}

}  // namespace

// ---- Getters ------------------------------------------------------------------

char* pref_get_str(const char* group, const char* name, const char* dflt, char* dst, int maxlen, int reg)
{
    std::string key;
    if (!make_key(group, name, &key)) {
        // An invalid key still yields the default, but nothing is registered for it.
        if (dflt) copy_text(dst, maxlen, dflt);
        return dst;
    }
    if (const value* v = find(key, true)) {
        copy_text(dst, maxlen, value_text(*v));
        return dst;
    }
    // With no value and no default, dst keeps what the caller had put there.
    if (!dflt) return dst;
    // The first default registered for a key holds for the session: later calls find it and ignore
    // a different default of their own.
    if (reg) ps.registered[key] = value{vtype::text, dflt, 0};
    copy_text(dst, maxlen, dflt);
    return dst;
}

char* set_pref_get_str(const char* group, const char* name, const char* dflt, char* dst, int maxlen)
{
    return pref_get_str(group, name, dflt, dst, maxlen, 1);
}

int32_t set_pref_get_int(const char* group, const char* name, int32_t dflt)
{
    std::string key;
    if (!make_key(group, name, &key)) return dflt;
    if (const value* v = find(key, true)) {
        const int64_t n = as_number(*v);
        return static_cast<int32_t>(n);
    }
    // As with texts, the first default sticks: asked with 5 and then with 9, a key that is not
    // stored gives 5 both times.
    ps.registered[key] = value{vtype::integer, "", dflt};
    return dflt;
}

uint64_t set_pref_get_ulong(const char* group, const char* name, uint64_t dflt)
{
    std::string key;
    if (!make_key(group, name, &key)) return dflt;
    if (const value* v = find(key, true)) return static_cast<uint64_t>(as_number(*v));
    ps.registered[key] = value{vtype::ulong, "", static_cast<int64_t>(dflt)};
    return dflt;
}

bool pref_has(const char* group, const char* name)
{
    std::string key;
    // Registered initial values do not count, so asking for a setting with a default does not make
    // it present.
    return make_key(group, name, &key) && find(key, false) != nullptr;
}

void pref_each(int registered, void (*fn)(void* user, const char* key, char type, const char* text), void* user)
{
    ensure_loaded();
    // A copy: fn may change the store.
    const std::map<std::string, value> stored = ps.values;
    for (const auto& [key, v] : stored) fn(user, key.c_str(), static_cast<char>(v.type), value_text(v).c_str());
    if (!registered) return;
    // Copied after the first pass, so initial values that fn registered meanwhile are included.
    // Keys in the stored copy are skipped, and so no key is reported twice.
    const std::map<std::string, value> initial = ps.registered;
    for (const auto& [key, v] : initial)
        if (!stored.count(key)) fn(user, key.c_str(), static_cast<char>(v.type), value_text(v).c_str());
}

// ---- Setters ------------------------------------------------------------------

int set_pref_put_str(const char* group, const char* name, const char* text)
{
    // These are the limits parse_file applies. One text beyond them would make the next read
    // reject the entire file.
    if (!text || strlen(text) > static_cast<size_t>(PREF_TEXT_MAX) || has_line_end(text)) return 1;
    return put_value(group, name, value{vtype::text, text, 0});
}

int set_pref_put_int(const char* group, const char* name, int32_t n)
{
    return put_value(group, name, value{vtype::integer, "", n});
}

int set_pref_put_ulong(const char* group, const char* name, uint64_t n)
{
    return put_value(group, name, value{vtype::ulong, "", static_cast<int64_t>(n)});
}

int set_pref_remove(const char* group, const char* name)
{
    // Without a name the whole group is removed, so only the group is checked here.
    if (!group || !*group || has_line_end(group)) return 1;
    if (name && *name) {
        std::string key;
        if (!make_key(group, name, &key)) return 1;
        ensure_loaded();
        // An unknown key ends here without touching the file. update then works on a fresh read,
        // so the result is still 1 if another session has removed the key meanwhile.
        if (!ps.values.count(key)) return 1;
        return update([&](std::map<std::string, value>& m) { return m.erase(key) ? 0 : 1; });
    }
    // The dot belongs to the prefix, so removing "ui" leaves a key such as "ui2.x" alone.
    const std::string prefix = std::string(group) + ".";
    auto remove_all = [&](std::map<std::string, value>& m) {
        int rc = 1;
        for (auto it = m.begin(); it != m.end();) {
            if (it->first.compare(0, prefix.size(), prefix) == 0) {
                // erase invalidates the iterator and returns the next one, hence no increment in
                // this branch.
                it = m.erase(it);
                rc = 0;
            } else {
                ++it;
            }
        }
        return rc;
    };
    ensure_loaded();
    // A trial run on a copy tells whether anything matches before update reads the file.
    std::map<std::string, value> probe = ps.values;
    if (remove_all(probe) != 0) return 1;
    return update(remove_all);
}

void pref_hold(int on)
{
    if (on) {
        ensure_loaded();
        ++ps.held;
        return;
    }
    // Holds nest: after two calls with on, the first release only lowers the count and the second
    // writes. A release without a hold does nothing.
    if (ps.held == 0 || --ps.held > 0) return;
    if (ps.pending.empty()) return;
    std::map<std::string, value> current;
    const bool read = read_file(&current) == 0;
    if (read) ps.values = current;
    // Only the keys changed during the hold are replayed over the fresh contents, so what other
    // sessions did to other keys in that time survives.
    for (const auto& [key, v] : ps.pending) {
        if (v) ps.values[key] = *v;
        else ps.values.erase(key);
    }
    ps.pending.clear();
    if (!read || ps.damaged || !same_values(current, ps.values)) write_file();
}

// ---- Scrambled texts ---------------------------------------------------------

int pref_scramble(char* dst, const char* text)
{
    // Cleared first, so dst is an empty string when the text is too long.
    dst[0] = 0;
    const size_t len = strlen(text);
    if (len > static_cast<size_t>(PREF_SCRAMBLE_MAX)) return 1;
    // The layout is four random bytes, the length, the text and a zero, so len + 6 bytes and two
    // digits for each: "abc" takes 9 bytes and 18 digits. dst must hold 2 × (len + 6) + 1
    // characters.
    uint8_t plain[PREF_SCRAMBLE_MAX + 6];
    // Each byte's offset depends on those before it, so these four alter all that follows and the
    // same text normally comes out differently each time.
    for (int i = 0; i < 4; ++i) plain[i] = next_random_byte();
    plain[4] = static_cast<uint8_t>(len);
    memcpy(plain + 5, text, len);
    plain[5 + len] = 0;
    const int n = static_cast<int>(len) + 6;
    uint8_t sums[PREF_SCRAMBLE_MAX + 7] = {};
    // sums is shifted by one against plain: sums[k] covers plain[0] to plain[k - 1], and sums[0]
    // is 0.
    for (int k = 1; k <= n; ++k) sums[k] = static_cast<uint8_t>(sums[k - 1] + plain[k - 1]);
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < n; ++i) {
        const uint8_t b = static_cast<uint8_t>(plain[i] + window_sum(sums, i));
        dst[2 * i] = digits[b >> 4];
        dst[2 * i + 1] = digits[b & 15];
    }
    dst[2 * n] = 0;
    return 0;
}

int pref_unscramble(char* dst, const char* stored)
{
    dst[0] = 0;
    const size_t digits = strlen(stored);
    if (digits > 2 * static_cast<size_t>(PREF_SCRAMBLE_MAX + 7) || digits % 2 != 0) return 1;
    const int n = static_cast<int>(digits / 2);
    // The length sits in the fifth byte, so fewer than five cannot be decoded.
    if (n < 5) return 1;
    uint8_t plain[PREF_SCRAMBLE_MAX + 7];
    uint8_t sums[PREF_SCRAMBLE_MAX + 8] = {};
    for (int i = 0; i < n; ++i) {
        const int hi = lower_hex_digit(stored[2 * i]), lo = lower_hex_digit(stored[2 * i + 1]);
        if (hi < 0 || lo < 0) return 1;
        const uint8_t b = static_cast<uint8_t>(hi * 16 + lo);
        // window_sum needs sums only up to i, which the earlier passes have filled. The line after
        // this one prepares the entry for the next pass, so the order of the two matters.
        plain[i] = static_cast<uint8_t>(b - window_sum(sums, i));
        sums[i + 1] = static_cast<uint8_t>(sums[i] + plain[i]);
    }
    const int len = plain[4];
    // The length must leave room for the closing zero within the n bytes, and this is tested
    // before plain[5 + len] is read. A damaged string usually fails here.
    if (len > PREF_SCRAMBLE_MAX + 1 || 5 + len >= n || plain[5 + len] != 0) return 1;
    // A zero inside the text would make the C string shorter than its recorded length.
    if (memchr(plain + 5, 0, static_cast<size_t>(len))) return 1;
    memcpy(dst, plain + 5, static_cast<size_t>(len));
    dst[len] = 0;
    return 0;
}

// ---- Groups ------------------------------------------------------------------------

int pref_group_register(const pref_group_ops* ops)
{
    ensure_groups();
    if (ps.ngroups >= GROUPS_MAX) return 1;
    // Nothing checks for duplicates: a group registered twice has its functions run twice.
    ps.groups[ps.ngroups++] = ops;
    return 0;
}

void prefs_create_defaults()
{
    ensure_groups();
    for (int i = 0; i < ps.ngroups; ++i)
        if (ps.groups[i]->create_defaults) ps.groups[i]->create_defaults();
}

void prefs_restore_defaults()
{
    ensure_groups();
    // Groups that set keep_on_restore are passed over here, while prefs_create_defaults includes
    // them.
    for (int i = 0; i < ps.ngroups; ++i)
        if (!ps.groups[i]->keep_on_restore && ps.groups[i]->create_defaults) ps.groups[i]->create_defaults();
    // The graph scheme and its colour modes go back to their defaults too,
    // stored.
    str_lcopy(set_scheme, "s2color", sizeof set_scheme);
    set_printcolor = 0;
    set_copycolor = 0;
    // Each of these goes through update: outside a hold the file is read three times but written
    // only for a value that differs.
    set_pref_put_str("set_w", "scheme", set_scheme);
    set_pref_put_int("set_w", "printcolor", 0);
    set_pref_put_int("set_w", "copycolor", 0);
}

void prefs_load()
{
    // The store's own group loads first, then the others as they were registered; prefs_save keeps
    // the same order.
    ensure_groups();
    for (int i = 0; i < ps.ngroups; ++i)
        if (ps.groups[i]->load) ps.groups[i]->load();
}

void prefs_save()
{
    ensure_groups();
    for (int i = 0; i < ps.ngroups; ++i)
        if (ps.groups[i]->save) ps.groups[i]->save();
}

// ---- The file ------------------------------------------------------------------------

const char* pref_file_path() { return path().c_str(); }

void pref_set_file(const char* p)
{
    // Everything tied to the old file is dropped, including changes still held, which are not
    // written. Open holds end as well, so their later releases do nothing. The registered groups
    // stay. A null p lets path() look up the default again.
    ps.path_fixed = p != nullptr;
    ps.path = p ? p : "";
    ps.loaded = false;
    ps.damaged = false;
    ps.note_due = false;
    ps.values.clear();
    ps.registered.clear();
    ps.held = 0;
    ps.pending.clear();
}

int pref_damage_note()
{
    ensure_loaded();
    // The note appears once for each load that found damage; later calls return 0 although the
    // file may still await replacement.
    if (!ps.note_due) return 0;
    ps.note_due = false;
    out_level_scope lv(OUT_TEXT);
    out_text("(note: the preferences could not be read and were ignored:\n");
    out_textf("    %s)\n", path().c_str());
    return 1;
}

// ---- Switches the interface keeps ---------------------------------------------------------

namespace {

constexpr const char* UI_GROUP = "ui";

struct ui_default {
    const char* key;
    int on;
};
// The interface's own defaults of the switches it keeps.
constexpr ui_default UI_DEFAULTS[] = {
    {"revkeyboard", 0}, {"varkeyboard", 1}, {"antialias", 1},
    {"notifyuser", 1},  {"playsnd", 0},     {"includeBitmapInClipboard", 1},
};

int ui_default_of(const char* key)
{
    for (const ui_default& d : UI_DEFAULTS)
        if (strcmp(d.key, key) == 0) return d.on;
    // A switch missing from the table is off by default.
    return 0;
}

}  // namespace

// The table's default is registered on first use, and any stored number other than 0 counts as on.
int set_ui_switch(const char* key) { return set_pref_get_int(UI_GROUP, key, ui_default_of(key)) != 0; }

// Stored as 0 or 1 whatever the caller passes, so 5 is kept as 1.
void set_ui_switch_put(const char* key, int on) { set_pref_put_int(UI_GROUP, key, on ? 1 : 0); }

int32_t set_ui_int(const char* key, int32_t dflt) { return set_pref_get_int(UI_GROUP, key, dflt); }

void set_ui_int_put(const char* key, int32_t value) { set_pref_put_int(UI_GROUP, key, value); }

char* set_ui_text(const char* key, char* dst, int size) { return set_pref_get_str(UI_GROUP, key, "", dst, size); }

int set_ui_text_put(const char* key, const char* text) { return set_pref_put_str(UI_GROUP, key, text); }
