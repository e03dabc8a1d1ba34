/*
 * Converts a flat list of typed preference entries to an XML property list on disk and back.
 * Writing builds a dictionary in memory, serialises it, then stages and commits the bytes through
 * the user-file helpers. Reading checks file type, size and nesting before the plist library
 * parses the bytes, then turns the dictionary's items into entries again. The int results use 0
 * for success, and trees are held by an owner struct so that early returns free them.
 */
#include "gui/shell/prefs_plist.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <plist/plist.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/binfile.h"
#include "core/user_files.h"

namespace {

constexpr off_t PREFS_SET_FILE_MAX = 16L << 20;  // far beyond any store

// Frees the tree on scope exit. A tree has one owner at a time; to hand it on, p must be set to
// null first.
struct prefs_plist_owner {
    plist_t p = nullptr;
    ~prefs_plist_owner()
    {
        if (p) plist_free(p);
    }
};

// Whether the arrays and dictionaries of the XML nest at most max_depth deep.
bool nesting_shallow(const std::string& xml, int max_depth)
{
    // Scans tags without parsing, so it can run ahead of the real parser. For
    // <array><dict/></array> the depth peaks at 1, since a self-closed element holds nothing.
    int depth = 0;
    for (size_t i = xml.find('<'); i != std::string::npos; i = xml.find('<', i + 1)) {
        const bool closing = i + 1 < xml.size() && xml[i + 1] == '/';
        const size_t name = i + (closing ? 2 : 1);
        size_t len = 0;
        if (xml.compare(name, 4, "dict") == 0) len = 4;
        else if (xml.compare(name, 5, "array") == 0) len = 5;
        else continue;
        const size_t end = xml.find('>', name + len);
        if (end == std::string::npos) return false;
        if (closing) --depth;
        else if (xml[end - 1] != '/' && ++depth > max_depth) return false;
    }
    return true;
}

// Whether XML can carry the text as it is: valid UTF-8 (no overlong
// forms, surrogates or code points above U+10FFFF) without control
// characters other than the tab.
bool prefs_xml_text_ok(const std::string& t)
{
    const auto* p = reinterpret_cast<const unsigned char*>(t.data());
    const auto* end = p + t.size();
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
            ++p;
            continue;
        }
        // n is the number of continuation bytes and cp gathers the payload bits. For C3 A9, n is 1
        // and cp starts at 3, then becomes (3 << 6) | 0x29 = 0xE9.
        int n = 0;
        unsigned cp = 0;
        if (c >= 0xc2 && c <= 0xdf) n = 1, cp = c & 0x1f;
        else if (c >= 0xe0 && c <= 0xef) n = 2, cp = c & 0x0f;
        else if (c >= 0xf0 && c <= 0xf4) n = 3, cp = c & 0x07;
        else return false;
        // The whole sequence takes n + 1 bytes, so a string that ends inside one is refused before
        // p[k] is read.
        if (end - p <= n) return false;
        for (int k = 1; k <= n; ++k) {
            if ((p[k] & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (p[k] & 0x3f);
        }
        // The lead byte alone can't rule these out: E0 80 80 decodes to 0, an overlong form, and
        // ED A0 80 to the surrogate D800.
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        // C1 controls are no text either.
        if (cp >= 0x80 && cp < 0xa0) return false;
        p += n + 1;
    }
    return true;
}

}  // namespace

int prefs_set_write(const std::string& path, const std::vector<prefs_entry>& entries)
{
    prefs_plist_owner dict{plist_new_dict()};
    for (const prefs_entry& e : entries) {
        // Such a value would make the file unreadable to other readers.
        if (!prefs_xml_text_ok(e.key) || !prefs_xml_text_ok(e.text)) continue;
        plist_t v = nullptr;
        switch (e.type) {
        case 'b': v = plist_new_bool(e.text != "0"); break;
        // A negative number is stored as its unsigned 64-bit pattern, which prefs_set_read casts
        // back: -1 returns as type 'i' with text "-1".
        case 'i': v = plist_new_uint(static_cast<uint64_t>(strtoll(e.text.c_str(), nullptr, 10))); break;
        case 'u': v = plist_new_uint(strtoull(e.text.c_str(), nullptr, 10)); break;
        default: v = plist_new_string(e.text.c_str());
        }
        // The dictionary takes ownership of v, so v is not freed here; a repeated key replaces the
        // earlier value.
        plist_dict_set_item(dict.p, e.key.c_str(), v);
    }
    return prefs_plist_write_dict(path, dict.p);
}

// Borrows dict: the caller still owns and frees it, whatever the result.
int prefs_plist_write_dict(const std::string& path, void* dict)
{
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(static_cast<plist_t>(dict), &xml, &len);
    if (!xml) return 1;
    const std::string bytes(xml, len);
    plist_to_xml_free(xml);
    std::string tmp;
    if (user_file_stage(path, bytes, &tmp) != 0) return 1;
    return user_file_commit(tmp, path);
}

// Returns a tree the caller must free, or null when the file can't be opened or read in full,
// fails a check, or has a root other than a dictionary.
void* prefs_plist_read_dict(const std::string& path, int64_t max_bytes, int max_depth)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    // Checks the open descriptor, not the path, so the answer belongs to the very file that is
    // read below.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > max_bytes) {
        close(fd);
        return nullptr;
    }
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    const int64_t got = io_read_full64(fd, bytes.data(), static_cast<int64_t>(bytes.size()));
    close(fd);
    if (got != static_cast<int64_t>(bytes.size()) || !nesting_shallow(bytes, max_depth)) return nullptr;
    prefs_plist_owner root;
    // The length narrows to 32 bits, so max_bytes must stay below 4 GiB; prefs_set_read passes 16
    // MiB.
    plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root.p);
    if (!root.p || plist_get_node_type(root.p) != PLIST_DICT) return nullptr;
    plist_t dict = root.p;
    // Gives up ownership so that root's destructor doesn't free the tree being returned.
    root.p = nullptr;
    return dict;
}

int prefs_plist_string(const void* node, std::string* out)
{
    out->clear();
    const auto v = static_cast<plist_t>(const_cast<void*>(node));
    if (!v || plist_get_node_type(v) != PLIST_STRING) return 1;
    uint64_t len = 0;
    const char* s = plist_get_string_ptr(v, &len);
    if (!s) return 1;
    // A string with a zero byte inside its length is refused, not cut short there.
    if (memchr(s, 0, static_cast<size_t>(len))) return 1;
    out->assign(s, static_cast<size_t>(len));
    return 0;
}

// On failure entries is left empty, never half filled. Items of other types are skipped, but one
// unusable string fails the whole set.
int prefs_set_read(const std::string& path, std::vector<prefs_entry>* entries)
{
    entries->clear();
    // A set is one flat dictionary; anything nested far deeper is refused.
    prefs_plist_owner root{static_cast<plist_t>(prefs_plist_read_dict(path, PREFS_SET_FILE_MAX, 32))};
    if (!root.p) return 1;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(root.p, &it);
    if (!it) return 1;
    for (;;) {
        char* key = nullptr;
        plist_t v = nullptr;
        plist_dict_next_item(root.p, it, &key, &v);
        if (!key) break;
        // Frees the key on every way out of this pass, including the continue statements inside
        // the switch, which go on to the next item.
        std::unique_ptr<char, decltype(&free)> key_owner(key, free);
        prefs_entry e{key, 's', ""};
        switch (plist_get_node_type(v)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(v, &b);
            e.type = 'b';
            e.text = b ? "1" : "0";
            break;
        }
        case PLIST_UINT: {
            uint64_t n = 0;
            plist_get_uint_val(v, &n);
            const auto s = static_cast<int64_t>(n);
            // Negative numbers come back as their two's complement.
            if (s >= INT32_MIN && s <= INT32_MAX) e.type = 'i', e.text = std::to_string(s);
            else e.type = 'u', e.text = std::to_string(n);
            break;
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(v, &d);
            // The negated range test also catches NaN, and it must precede the cast to int32_t.
            // 2.0 becomes the integer 2; 2.5 is skipped.
            if (!(d >= INT32_MIN && d <= INT32_MAX) || d != std::floor(d)) continue;
            e.type = 'i';
            e.text = std::to_string(static_cast<int32_t>(d));
            break;
        }
        case PLIST_STRING:
            if (prefs_plist_string(v, &e.text) != 0) {
                free(it);
                entries->clear();
                return 1;
            }
            break;
        default: continue;
        }
        entries->push_back(std::move(e));
    }
    free(it);
    return 0;
}
