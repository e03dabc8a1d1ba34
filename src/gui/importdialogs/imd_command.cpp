/*
 * Turns one options record into two texts: a command line for the import and an argument list for
 * its preview. The command names just the choices that differ from the defaults, while the preview
 * gets a value in every position. Both take custom delimiters and encoding names through the same
 * functions, so the two agree on them; precision goes to the command alone. A separate check
 * guesses an encoding from a file's first bytes.
 */
#include "gui/importdialogs/imd_command.h"

#include "core/utf8.h"

namespace {

// The set gives the numbers in ascending order without duplicates: 2 and 5 become "2 5", or "2 5 "
// with trailing set. An empty set gives an empty text either way.
std::string number_list(const std::set<int32_t>& s, const char* sep, bool trailing)
{
    std::string out;
    for (int32_t n : s) {
        if (!out.empty() && !trailing) out += sep;
        out += std::to_string(n);
        if (trailing) out += sep;
    }
    return out;
}

// "text", or `"text"' when it holds a double quote.
std::string quoted(const std::string& s)
{
    if (s.find('"') != std::string::npos) return "`\"" + s + "\"'";
    return "\"" + s + "\"";
}

// Rows 5 to 9 give "5:9", a first bound alone "5", a last bound alone ":9". Callers check that at
// least one bound is in use.
std::string range(bool use_first, int32_t first, bool use_last, int32_t last)
{
    std::string out;
    if (use_first) out += std::to_string(first);
    if (use_last) out += ":" + std::to_string(last);
    return out;
}

}  // namespace

const char* imd_encoding_name(int encoding)
{
    switch (encoding) {
    case 1: return "MacRoman";
    case 2: return "UTF-8";
    case 3: return "UTF-16";
    default: return "ISO-8859-1";
    }
}

int imd_sniff_encoding(const std::string& head)
{
    // Bytes must be unsigned here, or those from 0x80 up could compare as negative in the lead
    // byte tests.
    const auto* p = reinterpret_cast<const unsigned char*>(head.data());
    long n = static_cast<long>(head.size());
    // A character the sample's end cuts is no fault of the file: the lead
    // byte of the last character, when it announces more bytes than are
    // left, ends the sample before it.
    bool wide = false;
    // A sample ending in E2 82 steps back over 82, finds that E2 wants 3 bytes with 2 present, and
    // drops both. Three steps suffice, since a cut sequence has at most three bytes.
    for (long back = 1; back <= 3 && back <= n; ++back) {
        const unsigned char c = p[n - back];
        if ((c & 0xC0) == 0x80) continue;
        const long want = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (want > back) {
            n -= back;
            // The scan below no longer reaches the dropped lead byte, so it is counted as
            // non-ASCII here.
            wide = true;
        }
        break;
    }
    for (long i = 0; i < n;) {
        int32_t cp;
        const long next = u8_next_general(p, n, i, &cp);
        if (cp < 0) return 0;
        wide = wide || cp >= 0x80;
        i = next;
    }
    return wide ? 2 : -1;
}

std::string imd_custom_delimiter(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash before any other character, or at the end, is kept as it is.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 't') {
            out += '\t';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool imd_range_used(const imd_options& o)
{
    return o.use_first_row || o.use_last_row || o.use_first_col || o.use_last_col;
}

std::string imd_options_text(const imd_options& o)
{
    std::string t;
    static const char* const words[] = {"", "comma", "tab", "space", "whitespace"};
    const std::string word = o.delimiter >= 1 && o.delimiter <= 4 ? words[o.delimiter]
                             : o.delimiter == 5                    ? quoted(imd_custom_delimiter(o.delimiter_string))
                                                                   : "";
    // Either flag needs a delimiter option to sit in, so collapse with an automatic delimiter
    // gives delimiter("", collapse). With both flags set, asstring alone is written.
    const bool flag = o.collapse || o.multi_char;
    if (!word.empty() || flag) {
        t += "delimiter(" + (word.empty() ? std::string("\"\"") : word);
        if (flag) t += ",";
        if (o.collapse && !o.multi_char) t += " collapse";
        if (o.multi_char) t += " asstring";
        t += ") ";
    }
    if (o.quote_binding == 1) t += "bindquote(strict) ";
    else if (o.quote_binding == 2) t += "bindquote(nobind) ";
    // Here and in the choices below, value 0 writes nothing and leaves the command's default in
    // force.
    if (o.names == 1) t += "varnames(1) ";
    else if (o.names == 2) t += "varnames(nonames) ";
    else if (o.names == 3) t += "varnames(" + std::to_string(o.first_row_value) + ") ";
    if (o.quote_stripping == 1) t += "stripquote(yes) ";
    else if (o.quote_stripping == 2) t += "stripquote(no) ";
    if (o.variable_case == 1) t += "case(upper) ";
    else if (o.variable_case == 2) t += "case(preserve) ";
    if (o.precision == 1) t += "asfloat ";
    else if (o.precision == 2) t += "asdouble ";
    if (o.use_first_row || o.use_last_row)
        t += "rowrange(" + range(o.use_first_row, o.first_row, o.use_last_row, o.last_row) + ") ";
    if (o.use_first_col || o.use_last_col)
        t += "colrange(" + range(o.use_first_col, o.first_col, o.use_last_col, o.last_col) + ") ";
    if (!o.forced_string.empty()) t += "stringcols(" + number_list(o.forced_string, " ", false) + ") ";
    if (!o.forced_numeric.empty()) t += "numericcols(" + number_list(o.forced_numeric, " ", false) + ") ";
    t += "encoding(" + std::string(imd_encoding_name(o.text_encoding)) + ")";
    return t;
}

std::string imd_command(const imd_options& o, const std::string& quoted_path, bool has_vars)
{
    const std::string opts = imd_options_text(o);
    // The path goes in as given, and the record's own filename is not read.
    std::string cmd = "import delimited " + quoted_path;
    if (!opts.empty() || has_vars) cmd += ", ";
    cmd += opts;
    if (has_vars) cmd += " clear";
    return cmd;
}

std::string imd_preview_args(const imd_options& o)
{
    static const char* const delims[] = {"", ",", "\t", " ", "\t "};
    const std::string chars = o.delimiter >= 0 && o.delimiter <= 4 ? delims[o.delimiter]
                              : o.delimiter == 5                   ? imd_custom_delimiter(o.delimiter_string)
                                                                   : "";
    static const char* const names[] = {"auto", "always", "never"};
    static const char* const cases[] = {"lower", "upper", "preserve"};
    static const char* const binds[] = {"loose", "strict", "none"};
    static const char* const strips[] = {"auto", "always", "never"};
    // An index outside 0 to 2 falls back to the first word, which keeps the array access in
    // bounds.
    auto pick = [](const char* const* words, int i) { return words[i >= 0 && i <= 2 ? i : 0]; };
    // An unused bound is sent as -1 whatever number the record still holds.
    auto bound = [](bool used, int32_t v) { return "\"" + std::to_string(used ? v : -1) + "\""; };
    auto q = [](const std::string& s) { return "\"" + s + "\""; };
    // Arguments are told apart by position, so each is written even when empty, and the order must
    // match what the preview reads.
    std::string a = IMD_FRAME_NAME;
    a += " " + quoted(o.filename);
    a += " `\"" + chars + "\"'";
    a += " " + q(o.collapse ? "true" : "false");
    a += " " + q(o.multi_char ? "true" : "false");
    // Value 3 sends the row number in place of a word; pick alone would turn it into "auto".
    a += " " + q(o.names == 3 ? std::to_string(o.first_row_value) : pick(names, o.names));
    a += " " + q(pick(cases, o.variable_case));
    a += " " + q(pick(binds, o.quote_binding));
    a += " " + q(pick(strips, o.quote_stripping));
    a += " " + bound(o.use_first_row, o.first_row) + " " + bound(o.use_last_row, o.last_row);
    a += " " + bound(o.use_first_col, o.first_col) + " " + bound(o.use_last_col, o.last_col);
    a += " " + q(number_list(o.forced_string, " ", true));
    a += " " + q(number_list(o.forced_numeric, " ", true));
    a += " " + q(imd_encoding_name(o.text_encoding));
    return a;
}
