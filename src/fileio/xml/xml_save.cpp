/*
 * Writes the dataset in memory as dataset XML or as a one-sheet workbook. xml_write_doc counts the
 * observations to be saved, opens the output and runs either xml_writer::dta_doc or
 * xml_writer::workbook. Both build one line at a time in the string s and hand it to xml_out,
 * which gathers lines into blocks of about 64K before writing. Any nonzero code goes straight back
 * up through the callers, and the destructor of xml_out then discards the unfinished file. Only
 * finish, called last, closes the file as a good one.
 */
#include "fileio/xml/xml_save.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/object_store.h"
#include "core/strutil.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/vlabels.h"
#include "fileio/dta/dta.h"
#include "fileio/export/exact_number.h"
#include "fileio/xml/xml_tree.h"

namespace {

// The document goes out through a buffer of whole lines; the file lands
// under its name only when closed healthy.
struct xml_out {
    // Null before open and again after abandon or finish. That null is what keeps the destructor
    // from closing the same file twice, so each path that closes f must also reset it.
    io_bfile* f = nullptr;
    std::string buf;
    bool legible = false;
    xml_out() = default;
    xml_out(const xml_out&) = delete;
    xml_out& operator=(const xml_out&) = delete;
    ~xml_out() { abandon(); }

    // Returns 0 or a nonzero code. When the open fails without giving a code of its own, 603
    // stands in, so a null f can never be taken for success.
    int32_t open(const char* path, bool replace)
    {
        int32_t rc = 0;
        f = io_bf_open(path, FO_WRITE | (replace ? static_cast<uint32_t>(FO_REPLACE) : 0u), IO_BUFSIZE_DATA, 1, &rc);
        if (!f) return rc ? rc : 603;
        f->noisy = 0;
        f->erase_on_failure = 1;
        buf.reserve(1 << 16);
        return 0;
    }
    // Marks the file as failed before closing it; in the other order the close would treat a
    // half-written document as complete. Calling it again, or after finish, does nothing because f
    // is null by then.
    void abandon()
    {
        if (!f) return;
        f->failed = 1;
        io_bf_close(f);
        f = nullptr;
    }
    // Ends the output and gives the code to return: 1 for a Break, otherwise 693 with the message.
    // The Break test has to come before abandon, which closes f and sets it to null. The caller
    // must stop writing afterwards.
    int32_t fail()
    {
        // A Break while a write waited is the Break, not a failed write.
        const bool broken = f && f->rc == 1;
        abandon();
        if (broken) return 1;
        out_level_scope lv(OUT_ERROR);
        out_text("I/O error on write\n");
        return 693;
    }
    int32_t flush()
    {
        // A short write counts as a failure, the same as an error. An empty buffer skips the
        // write, so finish may call this even when the last line has just emptied it.
        if (!buf.empty() && io_bf_write(f, buf.data(), static_cast<int64_t>(buf.size())) != static_cast<int64_t>(buf.size()))
            return fail();
        buf.clear();
        return 0;
    }
    // The tabs of depth (under legible) and the text.
    int32_t line(const char* text, int depth)
    {
        // The text need not end in a newline: workbook uses this to write the first half of a
        // line. The size is tested after the append, so the buffer can pass 65536 bytes by up to
        // the length of what was added last.
        if (legible)
            for (int i = 0; i < depth; ++i) buf.push_back('\t');
        buf.append(text);
        return buf.size() >= (1 << 16) ? flush() : 0;
    }
    // Puts the tabs straight into buf for callers that append their own text behind them. Nothing
    // is flushed here.
    void tabs(int depth)
    {
        if (legible)
            for (int i = 0; i < depth; ++i) buf.push_back('\t');
    }
    // Must be the last call on a healthy document. f is reset right after the close, before its
    // result is looked at, so that the destructor leaves it alone even when the close failed.
    int32_t finish()
    {
        if (int32_t rc = flush()) return rc;
        const int32_t rc = io_bf_close(f);
        f = nullptr;
        if (rc == 1) return 1;
        if (rc) {
            out_level_scope lv(OUT_ERROR);
            out_text("I/O error on write\n");
            return 693;
        }
        return 0;
    }
};

// Variable numbers start at 1 while the name table starts at 0, hence v - 1: variable 3 has its
// name at 2 * DS_NAME_SIZE.
const char* xml_var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

bool xml_esc(std::string* out, const char* text) { return xml_escape_append(out, text, strlen(text)); }

// "." or ".a" .. ".z".
void xml_missing_text(std::string* out, double x)
{
    // A letter index of 1 to 26 adds a to z, so 3 gives ".c". Any other index leaves the plain
    // ".".
    const int k = mv_letter(x);
    out->push_back('.');
    if (k >= 1 && k <= 26) out->push_back(static_cast<char>('a' + k - 1));
}

// A numeric value as dataset XML carries it.
void xml_num_text(std::string* out, uint16_t type, double x, bool workbook)
{
    // Missing values are taken out first, so none of the number formats below ever sees one.
    if (mv_is_missing(x)) {
        xml_missing_text(out, x);
        return;
    }
    // Fixed notation of the largest double needs 309 digits, and with a sign, the point and 25
    // decimals that makes 336 characters, so 400 holds any value and its terminator. A format with
    // more decimals would need this sum done again.
    char b[400];
    const bool is_float = type == ST_FLOAT;
    if (type == ST_DOUBLE || is_float) {
        // A workbook cell carries the shortest text that reads back as the
        // value (a float's as the float). So does dataset XML where its 25
        // decimals (15 for a float) would not: they turn a value below
        // 5e-26 into 0 and keep fewer digits of any small one.
        size_t n = 0;
        if (!workbook) {
            n = static_cast<size_t>(
                is_float ? snprintf(b, sizeof b, "%15.15f", static_cast<double>(static_cast<float>(x)))
                         : snprintf(b, sizeof b, "%25.25f", x));
        }
        // The order of the tests matters: for a workbook nothing has been printed into b yet, and
        // the first test keeps fio_reads_back from looking at it. For dataset XML, 0.5 prints as
        // 0.5 followed by 24 zeros and is kept, while 1e-30 prints as all zeros, does not read
        // back and is replaced by the exact text.
        if (workbook || !fio_reads_back(b, n, x, is_float)) n = fio_exact_number(x, is_float, b);
        out->append(b, n);
        return;
    }
    // The types other than float and double are written as whole numbers, with no decimal point.
    snprintf(b, sizeof b, "%li", static_cast<long>(x));
    out->append(b);
}

// The note on the texts whose control characters, bytes that are no part
// of a UTF-8 character, or U+FFFE and U+FFFF were left out: XML 1.0 cannot
// hold them, not even as references.
void xml_cut_note(int64_t values, int64_t texts)
{
    if (values + texts <= 0) return;
    std::string what;
    // Joins the parts that are not zero: 2 values and 1 text give "2 values and 1 label or
    // characteristic", while 0 values and 3 texts give just "3 labels or characteristics".
    const auto count = [&](int64_t n, const char* one, const char* many) {
        if (n <= 0) return;
        if (!what.empty()) what += " and ";
        what += std::to_string(n) + " " + (n == 1 ? one : many);
    };
    count(values, "value", "values");
    count(texts, "label or characteristic", "labels or characteristics");
    out_notef("(note: %s held control characters or bytes that are no UTF-8, which XML cannot hold: left out)",
              what.c_str());
}

// Each row is one declaration in up to three pieces, and each piece becomes a line of its own.
// Unused places are null, which is where the loop in dta_doc stops. The declarations have to
// follow the elements and attributes that xml_writer emits, so a change to one needs the same
// change in the other.
const char* const XML_DTD[][3] = {
    {"<!ELEMENT dta (header, descriptors,", "variable_labels, expansion,", "data, value_labels)>"},
    {"<!ELEMENT header (ds_format, byteorder,", "filetype, nvar, nobs, data_label,", "time_stamp)>"},
    {"<!ELEMENT ds_format (#PCDATA)>"},
    {"<!ELEMENT byteorder (#PCDATA)>"},
    {"<!ELEMENT filetype (#PCDATA)>"},
    {"<!ELEMENT nvar (#PCDATA)>"},
    {"<!ELEMENT nobs (#PCDATA)>"},
    {"<!ELEMENT data_label (#PCDATA)>"},
    {"<!ELEMENT time_stamp (#PCDATA)>"},
    {"<!ELEMENT descriptors (typelist, varlist,", "srtlist, fmtlist, lbllist)>"},
    {"<!ELEMENT typelist (type)+>"},
    {"<!ELEMENT type (#PCDATA)>"},
    {"<!ATTLIST type varname IDREF #REQUIRED>"},
    {"<!ELEMENT varlist (variable)+>"},
    {"<!ELEMENT variable EMPTY>"},
    {"<!ATTLIST variable varname ID #REQUIRED>"},
    {"<!ELEMENT srtlist (sort)*>"},
    {"<!ELEMENT sort EMPTY>"},
    {"<!ATTLIST sort varname IDREF #REQUIRED>"},
    {"<!ELEMENT fmtlist (fmt)+>"},
    {"<!ELEMENT fmt (#PCDATA)>"},
    {"<!ATTLIST fmt varname IDREF #REQUIRED>"},
    {"<!ELEMENT lbllist (lblname)*>"},
    {"<!ELEMENT lblname (#PCDATA)>"},
    {"<!ATTLIST lblname varname IDREF #REQUIRED>"},
    {"<!ELEMENT variable_labels (vlabel)*>"},
    {"<!ELEMENT vlabel (#PCDATA)>"},
    {"<!ATTLIST vlabel varname IDREF #REQUIRED>"},
    {"<!ELEMENT expansion (char)*>"},
    {"<!ELEMENT char (#PCDATA)>"},
    {"<!ATTLIST char name  NMTOKEN #REQUIRED>"},
    {"<!ATTLIST char vname NMTOKEN #REQUIRED>"},
    {"<!ELEMENT data (o)*>"},
    {"<!ELEMENT o (v)*>"},
    {"<!ATTLIST o num NMTOKEN #IMPLIED>"},
    {"<!ELEMENT v (#PCDATA)*>"},
    {"<!ATTLIST v varname IDREF #IMPLIED>"},
    {"<!ELEMENT value_labels (vallab)*>"},
    {"<!ELEMENT vallab (label)+>"},
    {"<!ATTLIST vallab name  NMTOKEN #REQUIRED>"},
    {"<!ELEMENT label (#PCDATA)>"},
    {"<!ATTLIST label value NMTOKEN #REQUIRED>"},
};

const char XML_DECL[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Holds what both document forms share: the output, the choice of variables and observations, and
// the line under construction. Its methods return 0 or the code that ends the save. xml_write_doc
// fills the members by position, so adding or reordering members means changing that initializer
// too.
struct xml_writer {
    xml_out& o;
    const int32_t* vars;
    int32_t nvars;
    // Both ends are included, and observations count from the dataset's own numbering. When last
    // is below first the loops do not run and the document has no observations.
    int64_t first, last;
    const fio_obs_test* test;
    // Empty between lines: emit clears it, and several loops append to it without clearing it
    // first. Text left behind by one line would turn up at the start of the next.
    std::string s;  // the line being built
    // Work space handed to ds_get_str for one string value; the next string read may overwrite it,
    // so a value is escaped into s at once.
    char str[ST_STR_MAX + 1];
    // The values, and the other texts (labels, characteristics), that held
    // bytes XML cannot hold, which escaping left out.
    int64_t cut_values = 0, cut_texts = 0;

    // Adds 1 when the text lost something, however many bytes that was, so cut_texts counts texts
    // and not bytes.
    void esc(const char* text) { cut_texts += xml_esc(&s, text); }

    bool keep(int64_t obs) const { return !test || test->keep(test->arg, static_cast<uint32_t>(obs)); }

    // Ends the line in s, passes it on and clears s even when the write failed. The depth only
    // shows in a legible document.
    int32_t emit(int depth)
    {
        s.push_back('\n');
        const int32_t rc = o.line(s.c_str(), depth);
        s.clear();
        return rc;
    }
    // For fixed markup: t is written without escaping, and it replaces whatever s held.
    int32_t text(const char* t, int depth)
    {
        s = t;
        return emit(depth);
    }
    // <name>value</name> at depth with value escaped.
    int32_t element(const char* name, const char* value, int depth)
    {
        s.clear();
        s.append("<").append(name).append(">");
        esc(value);
        s.append("</").append(name).append(">");
        return emit(depth);
    }
    // <tag varname='NAME'>value</tag> per listed variable.
    int32_t per_var(const char* list, const char* tag, const char* (*value)(int32_t v, char* buf), bool escape)
    {
        // The list's own tags stand at depth 2 and its entries at depth 3. value returns either
        // the buffer it was given or a pointer of its own, and the text is copied into s before
        // the next call can reuse the buffer.
        if (int32_t rc = text((std::string("<") + list + ">").c_str(), 2)) return rc;
        char buf[400];
        for (int32_t i = 0; i < nvars; ++i) {
            s.clear();
            s.append("<").append(tag).append(" varname='").append(xml_var_name(vars[i])).append("'>");
            const char* t = value(vars[i], buf);
            if (escape)
                esc(t);
            else
                s.append(t);
            s.append("</").append(tag).append(">");
            if (int32_t rc = emit(3)) return rc;
        }
        return text((std::string("</") + list + ">").c_str(), 2);
    }

    int32_t dta_doc(bool dtd, int64_t nobs, const char* stamp);
    int32_t dta_data();
    int32_t dta_value_labels();
    int32_t workbook(int64_t nobs);
    // The value of variable v in observation obs appended to s (escaped).
    void value(int32_t v, uint32_t obs, bool workbook)
    {
        // Numbers need no escaping, since digits, signs, points and letters are all they contain.
        // Strings are escaped, and one that lost bytes adds 1 to cut_values.
        const uint16_t t = ds_typ[v - 1];
        if (ds_is_numeric(t))
            xml_num_text(&s, t, ds_get_num(ds_current, static_cast<uint32_t>(v), obs), workbook);
        else
            cut_values += xml_esc(&s, ds_get_str(ds_current, static_cast<uint32_t>(v), obs, str));
    }
};

const char* xml_type_of(int32_t v, char* buf)
{
    // For a string variable the type number is its width, so 12 gives "str12"; a width of 0 is
    // written as "str1". The 400 is the size of the buffer in per_var and must not exceed it.
    const uint16_t t = ds_typ[v - 1];
    if (ds_is_str(t)) {
        snprintf(buf, 400, "str%d", t == 0 ? 1 : t);
        return buf;
    }
    return dm_stype_name(t);
}
const char* xml_fmt_of(int32_t v, char*) { return ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE; }
const char* xml_lbl_of(int32_t v, char*) { return ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

int32_t xml_writer::dta_doc(bool dtd, int64_t nobs, const char* stamp)
{
    if (int32_t rc = o.line(XML_DECL, 0)) return rc;
    if (dtd) {
        if (int32_t rc = text("<!DOCTYPE dta [", 0)) return rc;
        for (const auto& d : XML_DTD)
            for (int k = 0; k < 3 && d[k]; ++k)
                if (int32_t rc = text(d[k], k == 0 ? 1 : 2)) return rc;
        if (int32_t rc = text("]>", 0)) return rc;
    }
    if (int32_t rc = text("<dta>", 0)) return rc;
    if (int32_t rc = text("<header>", 1)) return rc;
    char label[400];
    ds_get_datalabel(label);
    const std::string nv = std::to_string(nvars), no = std::to_string(nobs);
    // The time stamp is trimmed of blanks at both ends in a copy, so the caller's buffer keeps its
    // padding.
    std::string st(stamp);
    while (!st.empty() && st.front() == ' ') st.erase(0, 1);
    while (!st.empty() && st.back() == ' ') st.pop_back();
    if (int32_t rc = element("ds_format", "113", 2)) return rc;
    if (int32_t rc = element("byteorder", "LOHI", 2)) return rc;
    if (int32_t rc = element("filetype", "1", 2)) return rc;
    if (int32_t rc = element("nvar", nv.c_str(), 2)) return rc;
    if (int32_t rc = element("nobs", no.c_str(), 2)) return rc;
    if (int32_t rc = element("data_label", label, 2)) return rc;
    if (int32_t rc = element("time_stamp", st.c_str(), 2)) return rc;
    if (int32_t rc = text("</header>", 1)) return rc;

    if (int32_t rc = text("<descriptors>", 1)) return rc;
    if (int32_t rc = per_var("typelist", "type", xml_type_of, false)) return rc;
    if (int32_t rc = text("<varlist>", 2)) return rc;
    for (int32_t i = 0; i < nvars; ++i) {
        s.append("<variable varname='").append(xml_var_name(vars[i])).append("'/>");
        if (int32_t rc = emit(3)) return rc;
    }
    if (int32_t rc = text("</varlist>", 2)) return rc;
    if (int32_t rc = text("<srtlist>", 2)) return rc;
    // ds_srt lists variable numbers up to a 0 and may be null. The list is cut at the first sort
    // variable that is not being saved: data sorted by a, b, c and saved without b are sorted by a
    // alone, since the order of c held only within equal values of b.
    for (const int16_t* e = ds_srt; e && *e; ++e) {
        bool listed = false;
        for (int32_t i = 0; i < nvars && !listed; ++i) listed = vars[i] == *e;
        if (!listed) break;
        s.append("<sort varname='").append(xml_var_name(*e)).append("'/>");
        if (int32_t rc = emit(3)) return rc;
    }
    if (int32_t rc = text("</srtlist>", 2)) return rc;
    if (int32_t rc = per_var("fmtlist", "fmt", xml_fmt_of, false)) return rc;
    if (int32_t rc = per_var("lbllist", "lblname", xml_lbl_of, false)) return rc;
    if (int32_t rc = text("</descriptors>", 1)) return rc;

    if (int32_t rc = text("<variable_labels>", 1)) return rc;
    char vlab[400];
    for (int32_t i = 0; i < nvars; ++i) {
        s.append("<vlabel varname='").append(xml_var_name(vars[i])).append("'>");
        esc(ds_get_varlabel(static_cast<uint32_t>(vars[i]), vlab));
        s.append("</vlabel>");
        if (int32_t rc = emit(2)) return rc;
    }
    if (int32_t rc = text("</variable_labels>", 1)) return rc;

    if (int32_t rc = text("<expansion>", 1)) return rc;
    char owner[DM_CHAR_NAME_SIZE], name[DM_CHAR_NAME_SIZE];
    const char* contents = nullptr;
    // The walk ends when dm_char_next returns null. Each step fills owner, name and contents anew,
    // so they are written out before the next step.
    for (void* p = dm_char_next(nullptr, nullptr, owner, name, &contents); p;
         p = dm_char_next(p, nullptr, owner, name, &contents)) {
        s.append("<char name='");
        esc(name);
        s.append("' vname='");
        esc(owner);
        s.append("'>");
        esc(contents ? contents : "");
        s.append("</char>");
        if (int32_t rc = emit(2)) return rc;
    }
    if (int32_t rc = text("</expansion>", 1)) return rc;
    if (int32_t rc = dta_data()) return rc;
    if (int32_t rc = dta_value_labels()) return rc;
    return text("</dta>", 0);
}

int32_t xml_writer::dta_data()
{
    if (int32_t rc = text("<data>", 1)) return rc;
    // Numbers the observations written, not those of the dataset: if only 5 and 7 are kept, they
    // appear as num 1 and 2.
    int64_t count = 0;
    for (int64_t obs = first; obs <= last; ++obs) {
        util_poll_tick();
        // The break code travels up like an error, and xml_write_doc returns without finish, so a
        // save that is broken off is discarded. The test is repeated for each value below, so one
        // very wide observation does not delay a Break.
        if (break_flag) return break_flag;
        if (!keep(obs)) continue;
        ++count;
        if (o.legible) {
            s.append("<o num='").append(std::to_string(count)).append("'>");
        } else {
            s.append("<o>");
        }
        if (int32_t rc = emit(2)) return rc;
        for (int32_t i = 0; i < nvars; ++i) {
            util_poll_tick();
            if (break_flag) return break_flag;
            // The values skip emit and go directly into the buffer, tabs first and then s. The
            // size of the buffer is therefore not tested until the closing </o>, and a whole
            // observation can pile up beyond the usual 64K.
            o.tabs(3);
            if (o.legible)
                s.append("<v varname='").append(xml_var_name(vars[i])).append("'>");
            else
                s.append("<v>");
            value(vars[i], static_cast<uint32_t>(obs), false);
            s.append("</v>\n");
            o.buf.append(s);
            s.clear();
        }
        if (int32_t rc = text("</o>", 2)) return rc;
    }
    return text("</data>", 1);
}

int32_t xml_writer::dta_value_labels()
{
    if (int32_t rc = text("<value_labels>", 1)) return rc;
    char name[OBJ_NAME_MAX + 1];
    for (void* p = obj_next(nullptr, name, OBJ_VALUE_LABEL, nullptr); p; p = obj_next(p, name, OBJ_VALUE_LABEL, nullptr)) {
        const auto* set = static_cast<const vl_set*>(p);
        s.append("<vallab name='").append(name).append("'>");
        if (int32_t rc = emit(2)) return rc;
        // A set whose texts are all empty is written as a vallab element with no labels in it. If
        // at least one text is not empty, the entries are all written, the empty ones included.
        bool any_text = false;
        for (int32_t i = 0; i < set->n && !any_text; ++i) {
            const char* t = nullptr;
            int32_t code = 0;
            vl_entry_ptr(set, i, &t, &code);
            any_text = t && *t;
        }
        for (int32_t i = 0; any_text && i < set->n; ++i) {
            const char* t = nullptr;
            int32_t code = 0;
            vl_entry_ptr(set, i, &t, &code);
            // Codes from VL_CODE_DOT up stand for missing values and are turned back into one,
            // which then prints as "." or ".a" to ".z". Lower codes are plain integers.
            s.append("<label value='");
            // Labels of .a to .z travel as the missing value's own text.
            if (code >= VL_CODE_DOT)
                xml_missing_text(&s, vl_value_of_code(code));
            else
                s.append(std::to_string(code));
            s.append("'>");
            esc(t ? t : "");
            s.append("</label>");
            if (int32_t rc = emit(3)) return rc;
        }
        if (int32_t rc = text("</vallab>", 2)) return rc;
    }
    return text("</value_labels>", 1);
}

int32_t xml_writer::workbook(int64_t nobs)
{
    // Pairs of a line and its depth as one digit. The first entry has no depth, and must stay
    // first, because it is written by itself without a newline.
    static const char* const head[][2] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"", nullptr},
        {" standalone=\"yes\"?>", "0"},
        {"<?mso-application progid=\"Excel.Sheet\"?>", "0"},
        {"<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"", "0"},
        {"xmlns:o=\"urn:schemas-microsoft-com:office:office\"", "0"},
        {"xmlns:x=\"urn:schemas-microsoft-com:office:excel\"", "0"},
        {"xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"", "0"},
        {"xmlns:html=\"http://www.w3.org/TR/REC-html40\">", "1"},
        {"<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">", "1"},
        {"<Author/>", "2"},
        {"<LastAuthor/>", "2"},
        {"<Created/>", "2"},
        {"<LastSaved/>", "2"},
        {"<Company/>", "2"},
        {"<Version/>", "2"},
        {"</DocumentProperties>", "1"},
        {"<ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\">", "1"},
        {"<ProtectStructure>False</ProtectStructure>", "2"},
        {"<ProtectWindows>False</ProtectWindows>", "2"},
        {"</ExcelWorkbook>", "1"},
        {"<Styles>", "1"},
        {"<Style ss:ID=\"s1\">", "2"},
        {"<Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Bottom\"/>", "3"},
        {"<Font ss:Bold=\"1\"/>", "3"},
        {"<NumberFormat/>", "3"},
        {"</Style>", "2"},
        {"</Styles>", "1"},
        {"<Names/>", "1"},
        {"<Worksheet ss:Name=\"Sheet1\">", "1"},
    };
    // The declaration is written in two writes that make one line.
    if (int32_t rc = o.line(head[0][0], 0)) return rc;
    for (size_t i = 1; i < sizeof head / sizeof head[0]; ++i)
        if (int32_t rc = i == 1 ? (s = head[i][0], emit(0)) : text(head[i][0], head[i][1][0] - '0')) return rc;
    s.append("<Table ss:ExpandedColumnCount=\"").append(std::to_string(nvars));
    // The extra row is the heading: 100 observations give 101. The count has to equal the rows
    // written below, which is why nobs is counted with the same test that keep applies.
    s.append("\" ss:ExpandedRowCount=\"").append(std::to_string(nobs + 1));
    s.append("\" x:FullColumns=\"1\" x:FullRows=\"1\">");
    if (int32_t rc = emit(2)) return rc;
    if (int32_t rc = text("<Row>", 3)) return rc;
    for (int32_t i = 0; i < nvars; ++i) {
        s.append("<Cell ss:StyleID=\"s1\"><Data ss:Type=\"String\">").append(xml_var_name(vars[i])).append("</Data></Cell>");
        if (int32_t rc = emit(4)) return rc;
    }
    if (int32_t rc = text("</Row>", 3)) return rc;
    for (int64_t obs = first; obs <= last; ++obs) {
        util_poll_tick();
        if (break_flag) return break_flag;
        if (!keep(obs)) continue;
        if (int32_t rc = text("<Row>", 3)) return rc;
        for (int32_t i = 0; i < nvars; ++i) {
            util_poll_tick();
            if (break_flag) return break_flag;
            const int32_t v = vars[i];
            const uint16_t t = ds_typ[v - 1];
            s.append("<Cell>");
            const bool numeric = ds_is_numeric(t);
            // A numeric missing becomes a cell without any Data element, so it reads as blank
            // rather than as text in a number column. An empty string still gets its Data element,
            // with nothing inside.
            if (!numeric || !mv_is_missing(ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(obs)))) {
                s.append(numeric ? "<Data ss:Type=\"Number\">" : "<Data ss:Type=\"String\">");
                value(v, static_cast<uint32_t>(obs), true);
                s.append("</Data>");
            }
            s.append("</Cell>");
            if (int32_t rc = emit(4)) return rc;
        }
        if (int32_t rc = text("</Row>", 3)) return rc;
    }
    if (int32_t rc = text("</Table>", 2)) return rc;
    if (int32_t rc = text("<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">", 2)) return rc;
    if (int32_t rc = text("<ProtectedObjects>False</ProtectedObjects>", 3)) return rc;
    if (int32_t rc = text("<ProtectedScenarios>False</ProtectedScenarios>", 3)) return rc;
    if (int32_t rc = text("</WorksheetOptions>", 2)) return rc;
    if (int32_t rc = text("</Worksheet>", 1)) return rc;
    return text("</Workbook>", 0);
}

}  // namespace

// The observations are passed over twice, first to count and then to write, because both forms
// state the count ahead of the data. test must therefore give the same answer for an observation
// both times.
int32_t xml_write_doc(const char* path, const xml_save_opts& opts, const int32_t* vars, int32_t nvars,
                      int64_t first, int64_t last, const fio_obs_test* test, char* timestamp)
{
    int64_t nobs = 0;
    for (int64_t obs = first; obs <= last; ++obs)
        if (!test || test->keep(test->arg, static_cast<uint32_t>(obs))) ++nobs;
    // Declared before the writer, which keeps a reference to it. Each early return below runs its
    // destructor, which is what discards the unfinished file.
    xml_out out;
    out.legible = opts.legible;
    if (int32_t rc = out.open(path, opts.replace)) return rc;
    // printf formats take their decimal point from the locale in force, so this guard has to be in
    // place before the first number is written and stay until the last.
    period_decimal_point period;
    xml_writer w{out, vars, nvars, first, last, test, {}, {}};
    // Filled for both forms, though only dataset XML writes it into the document. The caller's
    // buffer is changed even if the save fails later.
    dta_timestamp_now(timestamp);
    const int32_t rc = opts.excel ? w.workbook(nobs) : w.dta_doc(opts.dtd, nobs, timestamp);
    if (rc) return rc;
    if (int32_t r = out.finish()) return r;
    // This is the message that the file was saved, not a failure, so its result is ignored and 0
    // is returned. It comes after finish, when the file is known to be complete.
    file_error(697, path);
    xml_cut_note(w.cut_values, w.cut_texts);
    return 0;
}
