/*
 * Fills the dataset in memory from an XML file of one of two kinds, dataset XML or an Excel
 * SpreadsheetML workbook. The kind is recognised from marks near the start of the file and checked
 * against the caller's choice; one parse then follows, in which callbacks registered by element
 * name receive the finished elements. The callbacks share one state object, handed to them as
 * their untyped argument, and write straight into the dataset's global arrays. They rely on
 * document order: variables must exist before formats, labels, sort keys or values can refer to
 * them. A positive code from a callback stops the parse and becomes the result.
 */
#include "fileio/xml/xml_use.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/file_errors.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/strutil.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/compress.h"
#include "data/dataset.h"
#include "data/dates.h"
#include "data/dmprims.h"
#include "data/sort.h"
#include "data/vlabels.h"
#include "fileio/xml/xml_tree.h"

namespace {

constexpr size_t XU_VALUE_MAX = 2047;   // bytes of a value taken
constexpr size_t XU_LABEL_MAX = 32000;  // bytes of a value label's text
// Text columns of a workbook start at this type because the first data row creates them, when the
// longest text further down is not yet known. Dataset XML names its own widths and does not use
// it.
constexpr uint16_t XU_STR = 2045;       // the storage type of imported text

void xu_note(const std::string& text)
{
    out_level_scope lv(OUT_TEXT);
    out_text(text.c_str());
}

// A malformed document: the message, then the file error of 610 without a
// file name.
int32_t xu_fail(const std::string& message)
{
    {
        out_level_scope lv(OUT_ERROR);
        out_text(message.c_str());
    }
    file_error(610, nullptr);
    return 610;
}

// Hands back xu_fail's 610, so a caller can return the result directly; xu_descr_var negates it.
int32_t xu_no_attr(const char* attr, const char* tag)
{
    return xu_fail(std::string("could not find ") + attr + " attribute" + " in tag " + tag + "\n");
}

// An element written as a single empty tag counts too, which a search for XML_OPEN alone would
// miss. The name must match in full, prefix included, as the reader does not resolve namespaces.
bool xu_is_elem(const xml_node* n, const char* name)
{
    return (n->kind == XML_OPEN || n->kind == XML_EMPTY) && n->name == name;
}

// Looks at direct children only and takes the first match, whereas xml_find_child descends the
// whole subtree and wants one exact kind.
xml_node* xu_child(xml_node* n, const char* name)
{
    for (xml_node* c = n->child; c; c = c->next)
        if (xu_is_elem(c, name)) return c;
    return nullptr;
}

std::string xu_trim(std::string s)
{
    // For two blanks, "12" and a line feed, b is 2 and e is 3, so two characters from position 2
    // are kept. A text of blanks only has no b and gives an empty string.
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A number as dataset XML or a workbook writes it; . when the text is none.
double xu_number(const std::string& text)
{
    const std::string t = xu_trim(text);
    double x = MV_SYS;
    if (t.empty() || syn_str_to_num(t.c_str(), &x, 1) != 0) return MV_SYS;
    return x;
}

// One object per import, living on the stack of xml_use_file for the whole parse. The two pointers
// are borrowed from that function's caller.
struct xu_state {
    const xml_use_opts* opts = nullptr;
    xml_use_result* result = nullptr;
    // dataset XML
    int64_t nobs = 0;
    // Set at the first attempt, so the observations are added once although two places ask for
    // them.
    bool obs_added = false;
    // Number of "o" elements finished so far, which is also the observation number of the latest
    // one.
    int64_t counter = 0;
    // Variable numbers in key order, held back until the parse is over and the values are stored.
    std::vector<int32_t> sort_vars;
    // the workbook
    std::string chosen;
    // Tells a sheet that has been settled on from an empty name; it is set at the first row of any
    // worksheet.
    bool have_chosen = false;
    // True once a row of the chosen sheet was met, even one outside the requested range.
    bool any_loaded = false;
    bool range = false;
    // Corners of the requested range, counted from 1 and inclusive. Without a range r1 stays 1,
    // which lets the row arithmetic in xml_cb_row serve both cases.
    int64_t r1 = 1, c1 = 1, r2 = 0, c2 = 0;
    bool range_parsed = false;
    // Rows met in the chosen sheet, those outside the range included.
    int64_t rows_seen = 0;
    // The names row's headings by column (copied: the row itself may go
    // with an element around it before the first data row comes).
    std::vector<std::pair<int64_t, std::string>> heads;
    bool vars_made = false;
    int32_t nvars = 0;
    // Highest observation number that received a row; xu_parse_excel cuts the dataset back to it
    // when a range asked for more.
    int64_t loaded = 0;
    std::vector<char> col_is_date;
};

// Called once per item in the loops here so that a Break can interrupt a long list. Callers then
// return break_flag itself, which ends the parse with that code.
bool xu_poll()
{
    util_poll_tick();
    return break_flag != 0;
}

// ---- Dataset XML ----------------------------------------------------------------------------

int32_t xu_ensure_obs(xu_state* st)
{
    // Reached from the first data row and again after the parse. The delay lets the variables be
    // created first, and the second call gives a document without any row its announced
    // observations.
    if (st->obs_added) return 0;
    st->obs_added = true;
    if (st->nobs <= 0) return 0;
    return dm_obs_add(st->nobs);
}

// Runs when the header element closes. A missing data_label or time_stamp ends the import, while
// an empty label is accepted and merely prints no note.
int32_t xu_header(xml_doc* doc, xml_node* node, void* arg)
{
    auto* st = static_cast<xu_state*>(arg);
    st->counter = 0;
    // The search covers the whole tree read so far, not just this header, so the count may stand
    // elsewhere as long as it came earlier in the document.
    if (xml_node* n = xml_find(doc->first, "nobs", XML_OPEN)) {
        const std::string t = xu_trim(xml_text_str(n, 64));
        // strtoll sets errno only on failure, so an old ERANGE left standing would make a good
        // count look too large.
        errno = 0;
        char* end = nullptr;
        const long long v = strtoll(t.c_str(), &end, 10);
        // A number below the range of long long comes back as the smallest one and is caught here
        // as negative; one above it is left to the ERANGE test that follows.
        if (v < 0) {
            out_level_scope lv(OUT_ERROR);
            out_text("bad nobs data; must be positive integer\n");
            return 2000;
        }
        // 2147483620 still passes and 2147483621 is refused, before the count is used to add
        // observations.
        if (v > 2147483620LL || errno == ERANGE) {
            out_level_scope lv(OUT_ERROR);
            out_text("too many observations\n");
            out_ovtx("{p 4 4 2}\n");
            out_ovtx("The XML dataset holds more than 2,147,483,620 observations.  It was written by ");
            out_ovtx("{bf:xmlsave} of an older release, and this release cannot process that many observations.\n");
            out_ovtx("{p_end}\n");
            return 1001;
        }
        st->nobs = v;
    } else {
        out_level_scope lv(OUT_ERROR);
        out_text("malformed XML document\n");
        out_text("nobs element was not found\n");
    }
    xml_node* label = xu_child(node, "data_label");
    if (!label) return xu_fail("no data_label element found\n");
    const std::string text = xml_text_str(label, 320);
    ds_set_datalabel(text.c_str());
    if (!text.empty()) xu_note("(" + text + ")\n");
    xml_node* stamp = xu_child(node, "time_stamp");
    if (!stamp) return xu_fail("no time_stamp element found\n");
    // The size passed is that of the field itself; xml_text_get writes at most one byte less,
    // leaving room for the NUL.
    xml_text_get(stamp, st->result->timestamp, sizeof st->result->timestamp);
    return 0;
}

// The storage type a type text names, or 0 after the failure's message
// (*rc set).
uint16_t xu_type(const std::string& text, int32_t* rc)
{
    static const struct {
        const char* name;
        uint16_t type;
    } fixed[] = {{"byte", ST_BYTE}, {"int", ST_INT}, {"long", ST_LONG}, {"float", ST_FLOAT}, {"double", ST_DOUBLE}};
    for (const auto& f : fixed)
        if (text == f.name) return f.type;
    // At most twelve characters means at most nine digits, which fit a 32-bit long. "str80" gets
    // through; "str" alone or "str8x" falls to the unknown type message.
    if (text.size() > 3 && text.compare(0, 3, "str") == 0 && text.size() <= 12 &&
        text.find_first_not_of("0123456789", 3) == std::string::npos) {
        const long w = strtol(text.c_str() + 3, nullptr, 10);
        // A string type is coded as its width, so "str80" yields 80. Width 0 has to be refused
        // here, since 0 is this function's failure value.
        if (w >= 1 && w <= ST_STR_MAX) return static_cast<uint16_t>(w);
        *rc = xu_fail(text + " is an invalid string type\n");
        return 0;
    }
    *rc = xu_fail(text + " is an unknown type\n");
    return 0;
}

// Joins two lists by name: the varlist gives the variables and their order, the typelist their
// types. The typelist must already be in the tree when the varlist closes.
int32_t xu_varlist(xml_doc* doc, xml_node* node, void* arg)
{
    auto* st = static_cast<xu_state*>(arg);
    xml_node* typelist = xml_find(doc->first, "typelist", XML_OPEN);
    if (!typelist) return xu_fail("no typelist element found\n");
    // Holds pointers into the tree, good only during this callback. emplace keeps the first entry,
    // so a name with two types takes the earlier one.
    std::unordered_map<std::string, const xml_node*> types;
    for (xml_node* t = typelist->child; t; t = t->next) {
        if (!xu_is_elem(t, "type")) continue;
        if (const xml_attr* a = xml_attr_find(t, "varname")) types.emplace(a->value, t);
    }
    for (xml_node* v = node->child; v; v = v->next) {
        if (!xu_is_elem(v, "variable")) continue;
        if (xu_poll()) return break_flag;
        const xml_attr* a = xml_attr_find(v, "varname");
        if (!a) return xu_no_attr("varname", "type");
        const auto it = types.find(a->value);
        // A variable that the typelist does not mention is left out without a message, which also
        // shifts the numbers of the variables after it.
        if (it == types.end()) continue;
        const std::string text = xu_trim(xml_text_str(it->second, 64));
        if (text.empty()) return xu_fail("variable " + a->value + " has no type\n");
        int32_t rc = 0;
        const uint16_t type = xu_type(text, &rc);
        if (rc) return rc;
        // Variables are numbered in the order of these calls, and xu_obs relies on that order for
        // values that carry no name.
        if ((rc = st->opts->newvar(a->value.c_str(), type))) return rc;
    }
    return 0;
}

int32_t xu_srtlist(xml_doc*, xml_node* node, void* arg)
{
    auto* st = static_cast<xu_state*>(arg);
    // If a document has more than one list, the last one replaces those before it.
    st->sort_vars.clear();
    for (xml_node* s = node->child; s; s = s->next) {
        if (!xu_is_elem(s, "sort")) continue;
        if (xu_poll()) return break_flag;
        const xml_attr* a = xml_attr_find(s, "varname");
        if (!a) return xu_no_attr("varname", "sort");
        const int32_t v = st->opts->var_find(a->value.c_str());
        // A sort order holds only up to its first unknown key: rows sorted by a, x, b with x
        // unknown are still sorted by a, but not by a and b. The keys gathered so far are kept.
        if (v <= 0) break;
        st->sort_vars.push_back(v);
    }
    return 0;
}

// A descriptor that the named variable cannot take.
int32_t xu_fail_set(const char* what, const char* name)
{
    return xu_fail(std::string("could not set ") + what + " for " + name + "\n");
}

// The variable an element of a descriptor list names: its number, 0 when
// the element is to be skipped, or minus the return code.
int32_t xu_descr_var(const xu_state* st, const xml_node* e, const char* tag, const char* what)
{
    const xml_attr* a = xml_attr_find(e, "varname");
    // Failures come back negated so that one integer can carry either a variable number, which is
    // at least 1, or a code. Callers test for v < 0 and return -v.
    if (!a) return -xu_no_attr("varname", tag);
    const int32_t v = st->opts->var_find(a->value.c_str());
    if (v <= 0) return -xu_fail_set(what, a->value.c_str());
    return v;
}

// "%s", "%-10s", "%~12s": the formats of strings.
bool xu_string_format(const std::string& f)
{
    // Starts behind the percent sign, which is tested last. For "%-10s" p moves from 1 to 2 over
    // the sign and to 4 over the digits, where the closing "s" must be the last character; "%9.2f"
    // stops at the point and fails.
    size_t p = 1;
    if (p < f.size() && (f[p] == '-' || f[p] == '~')) ++p;
    while (p < f.size() && isdigit(static_cast<unsigned char>(f[p]))) ++p;
    // Reading f[0] of an empty string is defined and gives NUL, so an empty format is simply not a
    // string format.
    return f[0] == '%' && p + 1 == f.size() && f[p] == 's';
}

int32_t xu_fmtlist(xml_doc*, xml_node* node, void* arg)
{
    auto* st = static_cast<xu_state*>(arg);
    for (xml_node* f = node->child; f; f = f->next) {
        // A format of blanks only is none, as an empty one is.
        if (!xu_is_elem(f, "fmt") || xu_trim(xml_text_str(f, 4096)).empty()) continue;
        if (xu_poll()) return break_flag;
        const int32_t v = xu_descr_var(st, f, "fmt", "display format");
        if (v < 0) return -v;
        const std::string text = xml_text_str(f, 4096);
        // 56 bytes pass and 57 fail, which bounds the copy further down to 57 bytes with its NUL.
        if (text.size() > 56) return xu_fail("display format is too long\n");
        // A text that is no display format would trouble every listing later.
        const bool str = ds_is_str(ds_typ[v - 1]);
        // The kinds must agree in both directions: "%9.0g" is refused for a string variable and
        // "%10s" for a numeric one. A negative width marks a text that is no format at all.
        if (syn_fmt_width(text.c_str()) < 0 || str != xu_string_format(text))
            return xu_fail_set("display format", ds_nam + (v - 1) * DS_NAME_SIZE);
        // Formats lie in one flat array of fixed slots, variable v at (v - 1) * DS_FMT_SIZE. The
        // length plus 1 takes the NUL along.
        memcpy(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE, text.c_str(), text.size() + 1);
    }
    return 0;
}

int32_t xu_lbllist(xml_doc*, xml_node* node, void* arg)
{
    auto* st = static_cast<xu_state*>(arg);
    for (xml_node* l = node->child; l; l = l->next) {
        if (!xu_is_elem(l, "lblname")) continue;
        if (xu_poll()) return break_flag;
        const int32_t v = xu_descr_var(st, l, "lblname", "value label");
        if (v < 0) return -v;
        // A blank text becomes an empty name, which is accepted for string variables as well. Only
        // the name is stored; the labels behind it are created separately by xu_value_labels, so
        // their existence is not tested here.
        const std::string text = xu_trim(xml_text_str(l, 128));
        // Only numeric variables carry value labels.
        if (!text.empty() && !ds_is_numeric(ds_typ[v - 1]))
            return xu_fail_set("value label", ds_nam + (v - 1) * DS_NAME_SIZE);
        memcpy(ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE, text.c_str(), text.size() + 1);
    }
    return 0;
}

int32_t xu_varlabels(xml_doc*, xml_node* node, void* arg)
{
    auto* st = static_cast<xu_state*>(arg);
    for (xml_node* l = node->child; l; l = l->next) {
        if (!xu_is_elem(l, "vlabel")) continue;
        if (xu_poll()) return break_flag;
        const int32_t v = xu_descr_var(st, l, "vlabel", "variable label");
        if (v < 0) return -v;
        // An empty vlabel element is not skipped, unlike a blank format: it sets an empty label.
        // The text is cut at 320 bytes.
        ds_set_varlabel(static_cast<uint32_t>(v), xml_text_str(l, 320).c_str(), nullptr);
    }
    return 0;
}

int32_t xu_expansion(xml_doc*, xml_node* node, void*)
{
    const int32_t limit = dm_char_limit() - 1;
    // The smaller of the store's limit less one and 67783, but never below 0. Without that floor a
    // limit of 0 would give -1, which turns into a huge number as size_t and would lift the cut
    // altogether.
    const size_t max = static_cast<size_t>(limit < 67783 ? (limit > 0 ? limit : 0) : 67783);
    for (xml_node* c = node->child; c; c = c->next) {
        if (!xu_is_elem(c, "char")) continue;
        if (xu_poll()) return break_flag;
        const xml_attr* name = xml_attr_find(c, "name");
        // An absent attribute stops the import, whereas one that is present but empty or too long
        // only skips the element.
        if (!name) return xu_no_attr("name", "char");
        const xml_attr* owner = xml_attr_find(c, "vname");
        if (!owner) return xu_no_attr("vname", "char");
        // Names the characteristic store cannot hold are passed over.
        if (name->value.empty() || owner->value.empty() || name->value.size() >= DM_CHAR_NAME_SIZE ||
            owner->value.size() >= DM_CHAR_NAME_SIZE)
            continue;
        if (int32_t rc = dm_char_set(owner->value.c_str(), name->value.c_str(), xml_text_str(c, max).c_str())) return rc;
    }
    return 0;
}

int32_t xu_obs(xml_doc*, xml_node* node, void* arg)
{
    auto* st = static_cast<xu_state*>(arg);
    if (int32_t rc = xu_ensure_obs(st)) return rc;
    // Observations are numbered by the order of the elements. Rows beyond the count the header
    // announced are still counted but store nothing.
    const int64_t obs = ++st->counter;
    if (obs > static_cast<int64_t>(ds_N)) return 0;
    const uint32_t o = static_cast<uint32_t>(obs);
    // Number of the last variable addressed. A value without varname goes to the next one: after a
    // value for variable 3 it lands in 4, and at the start of a row in 1.
    int32_t prev = 0;
    for (xml_node* c = node->child; c; c = c->next) {
        if (!xu_is_elem(c, "v")) continue;
        if (xu_poll()) return break_flag;
        int32_t v;
        if (const xml_attr* a = xml_attr_find(c, "varname")) {
            v = st->opts->var_find(a->value.c_str());
            // prev is left alone here, so an unnamed value after an unknown name continues from
            // the last known variable.
            if (v <= 0) continue;
        } else {
            v = prev + 1;
        }
        prev = v;
        if (v > static_cast<int32_t>(ds_K)) continue;
        const uint16_t t = ds_typ[v - 1];
        // Text nodes hold the value; most values are one node.
        const xml_node* only = c->child && !c->child->next && c->child->kind == XML_TEXT ? c->child : nullptr;
        if (ds_is_numeric(t)) {
            // Text that is empty or no number is stored as missing and does not stop the import.
            ds_set_num(ds_current, static_cast<uint32_t>(v), o, xu_number(only ? only->text : xml_text_str(c, XU_VALUE_MAX)));
        } else if (ds_is_str(t)) {
            // A single text node within the limit is stored without building another string, which
            // matters as this runs for each value of each row. Longer or split texts go through
            // xml_text_str, which joins and cuts them.
            if (only && only->text.size() <= XU_VALUE_MAX)
                ds_set_str(ds_current, static_cast<uint32_t>(v), o, only->text.c_str());
            else
                ds_set_str(ds_current, static_cast<uint32_t>(v), o, xml_text_str(c, XU_VALUE_MAX).c_str());
        }
    }
    return 0;
}

int32_t xu_value_labels(xml_doc*, xml_node* node, void* arg)
{
    auto* st = static_cast<xu_state*>(arg);
    for (xml_node* s = node->child; s; s = s->next) {
        if (!xu_is_elem(s, "vallab")) continue;
        if (xu_poll()) return break_flag;
        const xml_attr* name = xml_attr_find(s, "name");
        if (!name) return xu_no_attr("name", "vallab");
        // A set with an unusable name is dropped whole, with its labels, and the import goes on.
        if (st->opts->check_name(name->value.c_str()) != 0) continue;
        // The set already defined is kept and nothing is merged into it. This also covers a name
        // that occurs twice in the document, where the first one stays.
        if (vl_find(name->value.c_str())) {
            xu_note("(label " + name->value + " already defined)\n");
            continue;
        }
        vl_set* set = vl_create(name->value.c_str(), 0, 0);
        if (!set) return vl_last_rc();
        for (xml_node* l = s->child; l; l = l->next) {
            if (!xu_is_elem(l, "label")) continue;
            if (xu_poll()) return break_flag;
            const xml_attr* value = xml_attr_find(l, "value");
            if (!value) return xu_no_attr("value", "label");
            const double x = xu_number(value->value);
            // Values that may not carry a label are passed over, among them whatever xu_number
            // could not read if the check refuses missing.
            if (vl_check_value(0, x) != 0) continue;
            // A value already present gives its index; otherwise the result is minus the insert
            // position minus 1. A result of -3 therefore means insert at 2, and -1 means insert at
            // 0, which a plain minus sign could not express.
            const int32_t i = vl_lookup(set, nullptr, 0, 0, x);
            if (i >= 0) continue;  // the first label of a value wins
            // The set must be taken from the return value, as the old pointer is not to be relied
            // on after an insert; null means failure.
            set = vl_insert(set, -i - 1, xml_text_str(l, XU_LABEL_MAX).c_str(), x);
            if (!set) return vl_last_rc();
        }
    }
    return 0;
}

// ---- SpreadsheetML ----------------------------------------------------------------------------

// Column letters as a base-26 number with A = 1 (AA is 27); -1 past any
// column.
int64_t xml_col_number(const std::string& letters)
{
    // For "BC", B gives 2 and then C gives 2 * 26 + 3 = 55. Small letters are shifted to capitals
    // first, so "bc" is the same column.
    int64_t n = 0;
    for (const char ch : letters) {
        const char c = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
        n = n * 26 + (c - 'A' + 1);
        // Testing inside the loop keeps n at no more than a billion before each multiplication, so
        // a long run of letters cannot overflow it.
        if (n > 1000000000) return -1;
    }
    return n;
}

// "B2:C4": letters, digits, ":", letters, digits.
bool xu_parse_range(const std::string& text, int64_t* r1, int64_t* c1, int64_t* r2, int64_t* c2)
{
    // The lambda advances this position by reference, so the second corner continues where the
    // first one and the colon ended.
    size_t p = 0;
    const auto corner = [&](int64_t* row, int64_t* col) {
        const size_t ls = p;
        while (p < text.size() && isalpha(static_cast<unsigned char>(text[p]))) ++p;
        const size_t ds = p;
        while (p < text.size() && isdigit(static_cast<unsigned char>(text[p]))) ++p;
        // Needs at least one letter and one digit, and at most nine digits, which keeps the row
        // number below a billion.
        if (ls == ds || ds == p || p - ds > 9) return false;
        *col = xml_col_number(text.substr(ls, ds - ls));
        *row = strtoll(text.substr(ds, p - ds).c_str(), nullptr, 10);
        return true;
    };
    if (!corner(r1, c1)) return false;
    if (p >= text.size() || text[p] != ':') return false;
    ++p;
    // Nothing may follow the second corner: "B2:C4x" is refused.
    if (!corner(r2, c2) || p != text.size()) return false;
    // "B2:C4" gives rows 2 to 4 and columns 2 to 3. A reversed range such as "C4:B2" is refused,
    // not swapped; the lower bounds also catch row 0 and the -1 of an excessive column.
    return *r1 >= 1 && *c1 >= 1 && *r2 >= 1 && *c2 >= 1 && *r1 <= *r2 && *c1 <= *c2;
}

// The prefix is part of the name for this reader, so both spellings are tried. Null means a cell
// without data.
xml_node* xu_data_of(xml_node* cell)
{
    for (xml_node* c = cell->child; c; c = c->next)
        if (xu_is_elem(c, "Data") || xu_is_elem(c, "ss:Data")) return c;
    return nullptr;
}

// The cells of a row by column: the cell node of each column met.
struct xu_cell {
    // Sheet column counted from 1, not yet relative to a range.
    int64_t col;
    // Points into the row's tree and is good only while that row exists.
    xml_node* node;
};

std::vector<xu_cell> xu_cells(xml_node* row)
{
    std::vector<xu_cell> cells;
    int64_t col = 0;
    for (xml_node* c = row->child; c; c = c->next) {
        if (!xu_is_elem(c, "Cell")) continue;
        const xml_attr* idx = xml_attr_find(c, "ss:Index");
        const int64_t at = idx ? strtoll(idx->value.c_str(), nullptr, 10) : 0;
        // An index is followed only when it moves forward: cells without index, with index 5 and
        // without index get columns 1, 5 and 6. An index that is absent, unreadable or goes back
        // means the next column, so columns strictly increase, and xml_make_vars relies on that
        // when it takes the last cell as the rightmost.
        col = at > col && at < 1000000000 ? at : col + 1;
        cells.push_back({col, c});
    }
    return cells;
}

// DateTime counts as numeric only while dates are to become day numbers; with datestring such a
// cell is text.
bool xu_numeric_type(const std::string& t, bool datestring)
{
    return t == "Number" || t == "Boolean" || (t == "DateTime" && !datestring);
}

int32_t xu_inconsistent()
{
    {
        out_level_scope lv(OUT_ERROR);
        out_text("data type of Excel column not consistent\n");
    }
    {
        out_level_scope lv(OUT_TEXT);
        out_text("specifying the missing option will import inconsistent values as missing data\n");
        out_text("while the allstring option will import all as strings\n");
    }
    file_error(610, nullptr);
    return 610;
}

// Whether a format shows days.
bool xu_day_format(const char* f)
{
    // Compares beginnings only, so "%tdCCYY" qualifies as well, while "%tc" does not. xu_store_row
    // chooses between date and number reading by this.
    return strncmp(f, "%td", 3) == 0 || strncmp(f, "%-td", 4) == 0 || strncmp(f, "%d", 2) == 0 || strncmp(f, "%-d", 3) == 0;
}

// The %td day of "YYYY-MM-DDT...", or . when the text is no such date.
double xu_date(const std::string& t)
{
    // Tests the position first, so a short text is no digit and is never read past its end.
    const auto dig = [&](size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    // Checks the shape only, and asks for at least one character after the "T". Month 13 or 31
    // February gets through here and is left to dt_mdy.
    if (t.size() < 12 || !(t[0] == '1' || t[0] == '2') || !dig(1) || !dig(2) || !dig(3) || t[4] != '-' ||
        !(t[5] == '0' || t[5] == '1') || !dig(6) || t[7] != '-' || !(t[8] >= '0' && t[8] <= '3') || !dig(9) ||
        t[10] != 'T')
        return MV_SYS;
    // "2019-03-07T00:00:00" yields 2019, 3 and 7; the time of day is not used.
    const int y = atoi(t.substr(0, 4).c_str()), m = atoi(t.substr(5, 2).c_str()), d = atoi(t.substr(8, 2).c_str());
    return dt_mdy(m, d, y);
}

// Runs once, at the first data row, and decides names and types from that row and the headings.
// Columns beyond this row's last cell get no variable, so wider rows further down lose their extra
// cells.
int32_t xml_make_vars(xu_state* st, xml_node* row)
{
    const xml_use_opts& o = *st->opts;
    xml_node* table = row->parent;
    if (!table) return xu_fail("couldn't find Table element\n");
    int64_t nobs;
    if (st->range) {
        // Both ends count: rows 2 to 4 make 3 observations, or 2 once the names row is taken off.
        nobs = st->r2 - st->r1 + 1;
    } else {
        const xml_attr* rows = xml_attr_find(table, "ss:ExpandedRowCount");
        if (!rows) return xu_no_attr("ss:ExpandedRowCount", "Table");
        nobs = strtoll(rows->value.c_str(), nullptr, 10);
        if (nobs < 0) {
            out_level_scope lv(OUT_ERROR);
            out_text("bad ");
            out_text("ss:ExpandedRowCount");
            out_text(" value; must be positive integer\n");
            return 2000;
        }
        // The column count must be present but its value is not read; the columns come from the
        // cells of the row.
        if (!xml_attr_find(table, "ss:ExpandedColumnCount")) return xu_no_attr("ss:ExpandedColumnCount", "Table");
    }
    if (o.firstrow) --nobs;
    const std::vector<xu_cell> cells = xu_cells(row);
    int64_t last = cells.empty() ? 0 : cells.back().col;
    if (st->range && last > st->c2) last = st->c2;
    const int64_t first = st->range ? st->c1 : 1;
    for (int64_t col = first; col <= last; ++col) {
        if (xu_poll()) return break_flag;
        // A column without a cell, or with a cell that has no data, stays text.
        std::string type = "String";
        for (const auto& c : cells)
            if (c.col == col) {
                const xml_node* d = xu_data_of(c.node);
                const xml_attr* a = d ? xml_attr_find(d, "ss:Type") : nullptr;
                if (d && !a) return xu_no_attr("ss:Type", "Data");
                if (a) type = a->value;
            }
        // Named by sheet column, not by variable number: in a range that begins at C the first
        // variable is var3. A column without a heading keeps this name.
        std::string name = "var" + std::to_string(col);
        if (o.firstrow) {
            for (const auto& h : st->heads)
                if (h.first == col) name = h.second;
            if (name.find(' ') != std::string::npos) {
                xu_note("(spaces converted to underscores for variable name: " + name + ")\n");
                for (char& ch : name)
                    if (ch == ' ') ch = '_';
            }
            // Has to precede check_name, which only leads to a new name: a reserved word ends the
            // import instead.
            if (o.is_reserved(name.c_str())) {
                out_level_scope lv(OUT_ERROR);
                out_text(name.c_str());
                out_text(" invalid name (reserved word)\n");
                return 198;
            }
            if (o.check_name(name.c_str()) != 0) {
                const std::string renamed = "var" + std::to_string(col);
                xu_note("(" + name + " is invalid variable name; renaming to " + renamed + ")\n");
                name = renamed;
            }
        }
        bool date = false;
        uint16_t st_type = XU_STR;
        if (!o.allstring) {
            if (type == "Number" || type == "Boolean") {
                st_type = ST_DOUBLE;
            } else if (type == "DateTime") {
                date = !o.datestring;
                // With datestring the column stays text, in agreement with xu_numeric_type when
                // the cells are stored.
                if (date) st_type = ST_DOUBLE;
            } else if (type != "String" && type != "Error") {
                xu_note("(unknown Excel type: " + type + "; defaulting to String type)\n");
            }
        }
        if (int32_t rc = o.newvar(name.c_str(), st_type)) return rc;
        // The variable just created is the last one, number ds_K, so its slot is ds_K - 1.
        // xu_store_row later recognises date columns by this format.
        if (date) strcpy(ds_fmt + static_cast<size_t>(ds_K - 1) * DS_FMT_SIZE, "%td");
        ++st->nvars;
    }
    if (st->range && st->nvars < st->c2 - st->c1 + 1) xu_note("(more variables in requested cell range than in data)\n");
    st->vars_made = true;
    if (nobs > 0) {
        if (int32_t rc = dm_obs_add(nobs)) return rc;
    }
    return 0;
}

// Stores one row by the types that xml_make_vars fixed. Variable numbers are counted from 1, so
// the imported variables have to be the first of the dataset.
int32_t xu_store_row(xu_state* st, xml_node* row, uint32_t obs)
{
    const xml_use_opts& o = *st->opts;
    const int64_t first = st->range ? st->c1 : 1;
    for (const auto& c : xu_cells(row)) {
        if (xu_poll()) return break_flag;
        // In a range that starts at column 3, sheet column 5 is variable 3. Cells left of the
        // range or beyond the last variable are skipped.
        const int64_t v64 = c.col - first + 1;
        if (v64 < 1 || v64 > st->nvars) continue;
        const uint32_t v = static_cast<uint32_t>(v64);
        xml_node* d = xu_data_of(c.node);
        if (!d) continue;
        const xml_attr* a = xml_attr_find(d, "ss:Type");
        if (!a) return xu_no_attr("ss:Type", "Data");
        const std::string& type = a->value;
        const std::string text = xml_text_str(d, XU_VALUE_MAX);
        const uint16_t t = ds_typ[v - 1];
        if (ds_is_numeric(t)) {
            double x;
            if (xu_numeric_type(type, o.datestring)) {
                // An unreadable date is missing, not day 0.
                x = xu_day_format(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE) ? xu_date(text) : xu_number(text);
            } else if (o.missing) {
                x = MV_SYS;
            } else {
                // The first cell of the wrong kind ends the import unless the missing option was
                // given; rows stored before it are not undone here.
                return xu_inconsistent();
            }
            ds_set_num(ds_current, v, obs, x);
        } else {
            // The reverse case, a number in a text column. With allstring such cells are wanted as
            // text and keep their written form.
            if (xu_numeric_type(type, o.datestring) && !o.allstring) {
                if (!o.missing) return xu_inconsistent();
                ds_set_str(ds_current, v, obs, "");
            } else {
                ds_set_str(ds_current, v, obs, text.c_str());
            }
        }
    }
    return 0;
}

int32_t xml_cb_row(xml_doc*, xml_node* node, void* arg)
{
    auto* st = static_cast<xu_state*>(arg);
    const xml_use_opts& o = *st->opts;
    // The Row has only just closed, so the elements around it are still in the tree and can be
    // climbed.
    xml_node* ws = node->parent;
    while (ws && ws->name != "Worksheet") ws = ws->parent;
    if (!ws) return xu_fail("malformed XML document\ncould not find Worksheet element\n");
    const xml_attr* name = xml_attr_find(ws, "ss:Name");
    if (!name) return xu_no_attr("ss:Name", "Table");
    if (!st->have_chosen) {
        // Without a requested sheet, the worksheet of the first row met is taken and later ones
        // are ignored.
        st->chosen = o.sheet.empty() ? name->value : o.sheet;
        st->have_chosen = true;
    }
    // Returning 0 has the parser free the row, so other sheets do not pile up in memory.
    if (name->value != st->chosen) return 0;
    st->any_loaded = true;
    // The range is read at the first row of the chosen sheet, so a bad range goes unreported when
    // that sheet is not found.
    if (st->range && !st->range_parsed) {
        if (!xu_parse_range(o.cells, &st->r1, &st->c1, &st->r2, &st->c2)) {
            out_level_scope lv(OUT_ERROR);
            out_text("invalid cell range\n");
            return 198;
        }
        st->range_parsed = true;
    }
    const int64_t row = ++st->rows_seen;
    if (st->range && (row < st->r1 || row > st->r2)) return 0;
    // Position within the range: for a range from row 2, sheet row 2 gives 1. Without a range it
    // equals the row itself.
    const int64_t rel = row - st->r1 + 1;
    if (o.firstrow && rel == 1) {
        for (const auto& c : xu_cells(node))
            if (const xml_node* d = xu_data_of(c.node)) st->heads.emplace_back(c.col, xml_text_str(d, 1024));
        return 0;
    }
    if (!st->vars_made)
        if (int32_t rc = xml_make_vars(st, node)) return rc;
    // With a range from row 2 and a names row, sheet row 3 has rel 2 and becomes observation 1.
    const int64_t obs = rel - (o.firstrow ? 1 : 0);
    // Rows beyond the number of observations made for the table are ignored.
    if (obs >= 1 && obs <= static_cast<int64_t>(ds_N)) {
        if (int32_t rc = xu_store_row(st, node, static_cast<uint32_t>(obs))) return rc;
        if (obs > st->loaded) st->loaded = obs;
    }
    return 0;
}

int32_t xu_ignore(xml_doc*, xml_node*, void*) { return 0; }

int32_t xu_parse_dta(const char* path, xu_state* st)
{
    const xml_use_opts& o = *st->opts;
    // These options concern workbooks alone; giving one draws a note, not an error.
    const struct {
        bool given;
        const char* name;
    } ignored[] = {{o.given_firstrow, "firstrow"},   {o.given_missing, "missing"}, {o.given_datestring, "datestring"},
                   {o.given_nocompress, "nocompress"}, {o.given_allstring, "allstring"}, {o.given_sheet, "sheet"},
                   {o.given_cells, "cells"}};
    for (const auto& i : ignored)
        if (i.given) xu_note(std::string("(") + i.name + " option ignored when using dta doctype)\n");
    xml_doc doc;
    // The calls come in the order in which the elements end in the document, not in the order of
    // this table.
    const struct {
        const char* name;
        xml_callback fn;
    } cbs[] = {{"header", xu_header},          {"varlist", xu_varlist},      {"srtlist", xu_srtlist},
               {"fmtlist", xu_fmtlist},        {"lbllist", xu_lbllist},      {"variable_labels", xu_varlabels},
               {"expansion", xu_expansion},    {"o", xu_obs},                {"value_labels", xu_value_labels}};
    for (const auto& c : cbs) xml_on_element(&doc, c.name, c.fn, st);
    if (int32_t rc = xml_parse_file(path, &doc)) return rc;
    if (int32_t rc = xu_ensure_obs(st)) return rc;
    // Done last, when all values are in place and the keys are known to name existing variables.
    if (!st->sort_vars.empty()) dm_sort_list_set(st->sort_vars.data(), static_cast<int32_t>(st->sort_vars.size()));
    return 0;
}

int32_t xu_parse_excel(const char* path, xu_state* st)
{
    const xml_use_opts& o = *st->opts;
    st->range = !o.cells.empty();
    xml_doc doc;
    xml_on_element(&doc, "LastSaved", xu_ignore, st);
    xml_on_element(&doc, "Row", xml_cb_row, st);
    if (int32_t rc = xml_parse_file(path, &doc)) return rc;
    // Not an error: the note is printed and 0 returned with nothing loaded. The name appears in it
    // if a sheet was asked for; a workbook without any row and without a request has none to show.
    if (!st->any_loaded) {
        xu_note("(excel sheet " + (st->have_chosen ? st->chosen + " " : o.sheet.empty() ? std::string() : o.sheet + " ") +
                "not found; no data loaded)\n");
        return 0;
    }
    // The chosen sheet had no data row, for example just a names row or nothing inside the range,
    // so there is nothing to trim or compress.
    if (!st->vars_made) return 0;
    // A range of 10 rows of which the sheet holds 6 created 10 observations; the last 4 are cut
    // off.
    if (st->range && st->loaded < static_cast<int64_t>(ds_N)) {
        xu_note("(more observations in requested cell range than in data)\n");
        ds_trunc_obs(ds_current, static_cast<uint32_t>(st->loaded));
        dm_note_data_change();
    }
    if (!o.nocompress && ds_N > 0) {
        std::vector<std::string> names;
        for (uint32_t v = 1; v <= ds_K; ++v) names.emplace_back(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE);
        // Raised for the length of the compression to keep its ordinary output quiet. It is put
        // back before rc is looked at, so a failure does not leave it raised.
        const uint8_t threshold = out_threshold;
        out_threshold = OUT_ERROR;
        const int32_t rc = dm_compress(names, false);
        out_threshold = threshold;
        if (rc) return rc;
    }
    return 0;
}

}  // namespace

int32_t xml_sniff_doctype(const char* path, int* type)
{
    int32_t rc = 0;
    io_bfile* f = io_bf_open(path, 0, IO_BUFSIZE_DATA, 0, &rc);
    // Opened quietly: the file is known to be there, and a 603 of the door's
    // is a folder.
    if (!f && rc == 603) file_error_msg(path, "is a directory");
    // Code 1 is a Break and 603 has just had its message, so both pass through; any other failure
    // is reported here as 603.
    if (!f) return rc == 1 || rc == 603 ? rc : file_error(603, path);
    static const struct {
        const char* text;
        int type;
    } marks[] = {{"progid=\"Excel.Sheet\"", XML_DOCTYPE_EXCEL},
                 {"xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"", XML_DOCTYPE_EXCEL},
                 {"<byteorder>", XML_DOCTYPE_DTA},
                 {"<ds_format>", XML_DOCTYPE_DTA}};
    // The text is searched through a window that keeps the tail of the last
    // chunk, so a mark split between two chunks is found and memory stays
    // bounded whatever the file's size. Both kinds name themselves in
    // their first element: a file without a mark in its first bytes is no
    // such document (and an endless stream, /dev/zero, ends there).
    constexpr size_t keep = 64;
    // 1,048,576 bytes, or sixteen full chunks of 65,536. The limit is tested between reads.
    constexpr int64_t sniff_bytes = int64_t{1} << 20;
    std::string window;
    std::vector<char> chunk(1 << 16);
    *type = XML_DOCTYPE_NONE;
    for (int64_t seen = 0; seen < sniff_bytes;) {
        util_poll_events();
        if (break_flag) {
            io_bf_close(f);
            return 1;
        }
        const int64_t n = io_bf_read(f, chunk.data(), static_cast<int64_t>(chunk.size()));
        // A Break while the read waited (a FIFO whose writer writes nothing).
        if (n == -1) {
            io_bf_close(f);
            return 1;
        }
        // The end of the file and other read failures both end the search here; without a mark the
        // result is then an unrecognizable document.
        if (n <= 0) break;
        seen += n;
        window.append(chunk.data(), static_cast<size_t>(n));
        for (const auto& m : marks)
            if (window.find(m.text) != std::string::npos) {
                *type = m.type;
                break;
            }
        // The break above leaves only the loop over the marks, so the loop over the chunks needs
        // its own exit.
        if (*type) break;
        // The longest mark has 52 bytes, so at most 51 of them can lie before a chunk's end and 64
        // are enough. A mark longer than 65 bytes would need a larger keep.
        if (window.size() > keep) window.erase(0, window.size() - keep);
    }
    io_bf_close(f);
    if (*type) return 0;
    out_level_scope lv(OUT_ERROR);
    out_text("unrecognizable");
    out_text(" XML doctype\n");
    return 198;
}

int32_t xml_use_file(const char* path, const xml_use_opts& opts, xml_use_result* result)
{
    int type = XML_DOCTYPE_NONE;
    int32_t rc = xml_sniff_doctype(path, &type);
    if (!rc) {
        // Without a requested kind the one found is used and named to the user; a requested kind
        // must agree with the file, or the import ends with 198 before anything is loaded.
        if (opts.doctype == XML_DOCTYPE_NONE) {
            out_level_scope lv(OUT_TEXT);
            out_text("(using doctype(");
            out_text(type == XML_DOCTYPE_DTA ? "dta" : "excel");
            out_text(") for ");
            out_text(path);
            out_text(")\n");
        } else if (opts.doctype != type) {
            out_level_scope lv(OUT_ERROR);
            out_text("incompatible");
            out_text(" XML doctype\n");
            rc = 198;
        }
    }
    if (!rc) {
        xu_state st;
        st.opts = &opts;
        st.result = result;
        rc = type == XML_DOCTYPE_DTA ? xu_parse_dta(path, &st) : xu_parse_excel(path, &st);
    }
    // Also reached when the workbook had no matching sheet, since that counts as success. After a
    // failure it is skipped.
    if (rc == 0) dm_note_new_data();
    return rc;
}
