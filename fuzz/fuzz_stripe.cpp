// The bytes as stripe element texts, one a line: each is parsed as a row or
// column name would be; the ones that parse are appended to a stripe, which
// is finished, listed and copied. The text every element is written back as
// must parse again into an element written the same way (names holding
// blanks or quotes, which need quoting to come back, are left out of that
// check).
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/object_store.h"
#include "harness.h"
#include "matrix/stripes/stripes.h"

namespace {

// Whether every parenthesis closes one opened before it and none holds a
// joiner: the reader skips what parentheses enclose.
bool parens_nest(const std::string& t)
{
    int depth = 0;
    for (char c : t) {
        if (c == '(') ++depth;
        else if (c == ')' && --depth < 0) return false;
        else if (depth > 0 && strchr("#*@|", c)) return false;
    }
    return depth == 0;
}

std::string text_of(const ms_stripe* s, int32_t i)
{
    std::string buf(1 << 16, '\0');
    if (ms_elem_text(s, i, 3, 0, 1, 1, buf.data(), buf.size())) abort();
    return buf.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096) return 0;
    fuzz_engine_start();
    fuzz_input input;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (size_t at = 0; at <= bytes.size();) {
        const size_t nl = bytes.find('\n', at);
        lines.push_back(bytes.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
        if (nl == std::string::npos) break;
        at = nl + 1;
        if (lines.size() == 64) break;
    }
    auto spec = std::make_unique<ms_spec>();
    ms_stripe* s = ms_new("fz", 11, static_cast<int32_t>(lines.size()));
    if (!s) abort();
    for (const std::string& line : lines) {
        if (line.find('\0') != std::string::npos) continue;
        if (ms_parse_spec(nullptr, spec.get(), line.c_str(), MS_SYNTAX_LEVEL, 1, 0, 1)) continue;
        const int32_t before = ms_count(s);
        if (ms_append_spec(s, spec.get())) {
            // A refused element leaves the stripe as it was.
            if (ms_count(s) != before) abort();
            continue;
        }
    }
    ms_finish(s);
    std::string list(1 << 18, '\0');
    ms_text(s, 0, ms_count(s), 3, 0, 1, list.data(), list.size());
    // Written back and parsed again, the elements come out the same.
    std::vector<std::string> texts;
    bool checkable = true;
    for (int32_t i = 0; i < ms_count(s); ++i) {
        texts.push_back(text_of(s, i));
        const std::string& t = texts.back();
        // Names with blanks or quotes need quoting to come back (the
        // callers' choice), and parentheses in names that do not nest, or
        // that hold a joiner, hide the joiners from the reader. Colons and
        // a leading "/" are the writer's to spell.
        if (t.find_first_of(" \"`'") != std::string::npos || !parens_nest(t)) checkable = false;
    }
    ms_stripe* again = ms_new("fz2", 11, ms_count(s));
    for (size_t i = 0; checkable && i < texts.size(); ++i) {
        if (ms_parse_spec(nullptr, spec.get(), texts[i].c_str(), MS_SYNTAX_LEVEL, 1, 0, 1)) abort();
        if (ms_append_spec(again, spec.get())) abort();
    }
    ms_finish(again);
    for (size_t i = 0; checkable && i < texts.size(); ++i)
        if (text_of(again, static_cast<int32_t>(i)) != texts[i]) abort();
    if (ms_copy("fz3", 24, "fz", 11, 0) == 0) {
        const ms_stripe* c = ms_find("fz3", 24);
        if (!c || ms_count(c) != ms_count(s)) abort();
        for (int32_t i = 0; i < ms_count(s); ++i)
            if (text_of(c, i) != text_of(s, i)) abort();
    }
    ms_free(again);
    ms_drop("fz", 11);
    ms_drop("fz3", 24);
    return 0;
}
