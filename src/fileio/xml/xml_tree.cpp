/*
 * Reads XML from a file or from memory into a tree of linked nodes, and holds the search, text and
 * escaping helpers that go with it. xml_parse cuts the buffered input at its tags and links each
 * node under the innermost open element. A finished element goes to the callback registered for
 * its name, which may consume it, so a long document need not be in memory whole. Callbacks have
 * to be registered before parsing starts. The document owns the nodes left in it, including those
 * built before an error.
 */
#include "fileio/xml/xml_tree.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/file_errors.h"
#include "core/output.h"
#include "core/settings.h"
#include "unicode/utf8text.h"

namespace {

bool xml_is_white(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool xml_name_start(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 192 && c != 215 && c != 247);
}

bool xml_name_char(unsigned char c)
{
    return xml_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':' || c == '_' || c == 183;
}

// Where the bytes come from: a file read in chunks, or memory. The buffer
// holds the unread text from pos to end; a refill moves it to the front and
// reads more behind it, growing the buffer geometrically when it is nearly
// full, so a long text costs linear time.
struct xml_source {
    // Owned: the destructor closes it. With memory as the source it stays null, and mem is only
    // borrowed, so those bytes must last until the parse returns.
    io_bfile* f = nullptr;
    const char* mem = nullptr;
    size_t mem_left = 0;
    std::unique_ptr<char[]> buf;
    size_t cap = 0;
    // pos <= end <= cap at all times, and the bytes from pos to end are the unread ones.
    size_t pos = 0;
    size_t end = 0;
    int status = 1;  // 1 data, -1 end of file, 0 failure

    ~xml_source()
    {
        if (f) io_bf_close(f);
    }

    // 0, or 909 when the buffer cannot grow (status 0 then).
    int32_t xml_fill()
    {
        // The unread text moves to the front, so a pointer into the buffer is worthless after a
        // refill. xml_parse looks up its tag again from pos each time for this reason.
        if (pos > 0) {
            memmove(buf.get(), buf.get() + pos, end - pos);
            end -= pos;
            pos = 0;
        }
        // The first call finds a capacity of 0 and gets 65536 bytes; later ones double it, to
        // 131072 and so on. This is what lets a tag or text longer than the buffer fit in the end.
        if (cap - end < 4096) {
            const size_t ncap = cap < 65536 ? 65536 : cap * 2;
            std::unique_ptr<char[]> nb(new (std::nothrow) char[ncap]);
            if (!nb) {
                status = 0;
                return 909;
            }
            if (end) memcpy(nb.get(), buf.get(), end);
            buf = std::move(nb);
            cap = ncap;
        }
        // At least 4095 after the step above, never 0. A count of 0 below can therefore only mean
        // that the input is used up, not that there was no room.
        const size_t room = cap - end - 1;
        if (mem) {
            const size_t n = mem_left < room ? mem_left : room;
            memcpy(buf.get() + end, mem, n);
            mem += n;
            mem_left -= n;
            end += n;
            // The end is noticed one call late: 10 bytes are copied by the first call, and the
            // second copies none and sets the status. The parser has seen all the data by then.
            if (n == 0) status = -1;
        } else if (f) {
            const int64_t n = io_bf_read(f, buf.get() + end, static_cast<int64_t>(room));
            if (n < 0) {
                status = 0;
                return 692;
            }
            if (n == 0) status = -1;
            end += static_cast<size_t>(n);
        } else {
            status = -1;
        }
        return 0;
    }
};

// Appends n as the last child of parent, or as the last top-level node when parent is null. The
// two references pick the list to change, so the same steps serve both cases. From here on the
// document owns n.
void xml_link(xml_doc* doc, xml_node* parent, xml_node* n)
{
    n->parent = parent;
    xml_node*& first = parent ? parent->child : doc->first;
    xml_node*& last = parent ? parent->last_child : doc->last;
    n->prev = last;
    n->next = nullptr;
    if (last)
        last->next = n;
    else
        first = n;
    last = n;
}

// Takes n out of its list with its children still attached; the caller then owns the subtree. It
// has to run before the subtree is freed, or the neighbours would keep pointing at freed memory.
void xml_unlink(xml_doc* doc, xml_node* n)
{
    xml_node*& first = n->parent ? n->parent->child : doc->first;
    xml_node*& last = n->parent ? n->parent->last_child : doc->last;
    if (n->prev)
        n->prev->next = n->next;
    else
        first = n->next;
    if (n->next)
        n->next->prev = n->prev;
    else
        last = n->prev;
    n->prev = n->next = n->parent = nullptr;
}

// Frees n and its subtree without recursion (documents may nest deeply).
void xml_free_subtree(xml_node* n)
{
    // Children are put on the stack before their parent is deleted, since they are reached through
    // it. The siblings of n are not touched, nor are the links that point at n.
    std::vector<xml_node*> stack{n};
    while (!stack.empty()) {
        xml_node* x = stack.back();
        stack.pop_back();
        for (xml_node* c = x->child; c; c = c->next) stack.push_back(c);
        delete x;
    }
}

int32_t xml_bad_syntax()
{
    out_level_scope lv(OUT_ERROR);
    out_text("bad XML ");
    out_text("syntax\n");
    return 610;
}

// Only prints. The tag is kept with the attributes read so far, and the parse goes on.
void xml_attr_error(const std::string& element, const std::string& attr, const char* what)
{
    out_level_scope lv(OUT_ERROR);
    out_text("element: ");
    out_text(element.c_str());
    out_text("\n");
    out_text("attribute ");
    out_text(attr.c_str());
    out_text(what);
    out_text("\n");
}

// The attributes of a tag from p to e (the tag's end, before "/>" or ">").
// A malformed attribute is reported (a missing closing quote silently) and
// ends the list.
void xml_read_attrs(xml_node* n, const char* p, const char* e)
{
    for (;;) {
        while (p < e && xml_is_white(static_cast<unsigned char>(*p))) ++p;
        if (p >= e || !xml_name_start(static_cast<unsigned char>(*p))) return;
        const char* ns = p;
        while (p < e && xml_name_char(static_cast<unsigned char>(*p))) ++p;
        std::string name(ns, p);
        while (p < e && xml_is_white(static_cast<unsigned char>(*p))) ++p;
        if (p >= e || *p != '=') {
            xml_attr_error(n->name, name, " name must be followed with equal sign");
            return;
        }
        ++p;
        const char* dq = static_cast<const char*>(memchr(p, '"', static_cast<size_t>(e - p)));
        const char* sq = static_cast<const char*>(memchr(p, '\'', static_cast<size_t>(e - p)));
        // Whichever quote comes first opens the value, so the other kind may stand inside it:
        // a='say "x"' has the value say "x".
        const char* q = !dq ? sq : !sq ? dq : (dq < sq ? dq : sq);
        if (!q) {
            xml_attr_error(n->name, name, "'s value was not delimited with quotes");
            return;
        }
        // Only blanks may stand between the equal sign and the quote. In a=5 b="x" the first quote
        // found belongs to b, and the 5 before it shows that a has no quoted value.
        for (const char* w = p; w < q; ++w)
            if (!xml_is_white(static_cast<unsigned char>(*w))) {
                xml_attr_error(n->name, name, "'s value not delimited with quotes");
                return;
            }
        const char* ve = static_cast<const char*>(memchr(q + 1, *q, static_cast<size_t>(e - q - 1)));
        if (!ve) return;
        xml_attr a;
        a.name = std::move(name);
        a.value.assign(q + 1, ve);
        // Entities are replaced only after the closing quote was found, so a &quot; in the value
        // does not end it.
        xml_unescape(&a.value);
        n->attrs.push_back(std::move(a));
        p = ve + 1;
    }
}

// The node of the tag t[0..len) ("<" to ">" inclusive).
void xml_read_tag(xml_node* n, const char* t, size_t len)
{
    // The character before ">" decides first, and the start of the tag may overrule it: "</>"
    // looks empty here but becomes an end tag below. The length test keeps the two-character tag
    // "<>" out.
    if (len >= 3 && t[len - 2] == '/')
        n->kind = XML_EMPTY;
    else if (len >= 3 && t[len - 2] == '-')
        n->kind = XML_COMMENT;
    if (t[1] == '!' || t[1] == '?') {
        n->decl = true;
        return;
    }
    size_t p = 1;
    if (t[1] == '/') {
        n->kind = XML_END;
        p = 2;
    } else if (n->kind != XML_EMPTY && n->kind != XML_COMMENT) {
        n->kind = XML_OPEN;
    }
    const size_t ns = p;
    if (p < len && xml_name_start(static_cast<unsigned char>(t[p])))
        while (p < len && xml_name_char(static_cast<unsigned char>(t[p]))) ++p;
    n->name.assign(t + ns, p - ns);
    // The end passed on leaves out the tag's own "/>" or ">": for <a b="1"/>, 10 characters long,
    // the attributes are read up to offset 8. End tags carry only a name, so "</a >" closes a.
    if (n->kind == XML_OPEN || n->kind == XML_EMPTY)
        xml_read_attrs(n, t + p, t + len - (n->kind == XML_EMPTY ? 2 : 1));
}

// A linear search. A nameless node never has a callback.
const xml_doc::cb* xml_callback_of(const xml_doc* doc, const std::string& name)
{
    if (name.empty()) return nullptr;
    for (const auto& c : doc->callbacks)
        if (c.name == name) return &c;
    return nullptr;
}

// The finished element's callback: 0 to go on, or the code that stops.
int32_t xml_finish(xml_doc* doc, xml_node* n)
{
    const xml_doc::cb* c = xml_callback_of(doc, n->name);
    if (!c) return 0;
    // The callback's result settles what becomes of the element. With 0 it is consumed and freed
    // along with its subtree, with a negative value it stays in the tree, and with a positive one
    // it stays and the parse stops with that code. After a return of 0 the caller must not touch n
    // again, as it may be gone.
    const int32_t r = c->fn(doc, n, c->arg);
    if (r == 0) {
        xml_unlink(doc, n);
        xml_free_subtree(n);
        return 0;
    }
    return r < 0 ? 0 : r;
}

int32_t xml_parse(xml_source* s, xml_doc* doc)
{
    // The innermost element still open, or null at the top level. New nodes are linked under it.
    xml_node* parent = nullptr;
    bool skip_text = false;
    // At the end of the file the elements still open are complete.
    const auto close_open = [&]() -> int32_t {
        // Works outward from the innermost element. The next one up is noted first, because
        // xml_finish may free the current one.
        while (parent) {
            xml_node* up = parent->parent;
            if (int32_t rc = xml_finish(doc, parent)) return rc;
            parent = up;
        }
        return 0;
    };
    for (;;) {
        util_poll_tick();
        if (break_flag) return break_flag;
        char* b = s->buf.get();
        // Before the first refill there is no buffer, and the test of end against pos keeps memchr
        // away from it.
        const char* lt = s->end > s->pos ? static_cast<const char*>(memchr(b + s->pos, '<', s->end - s->pos)) : nullptr;
        const char* gt = lt ? static_cast<const char*>(memchr(lt + 1, '>', static_cast<size_t>(b + s->end - lt - 1))) : nullptr;
        // Without a complete tag in the buffer, more is read and the search starts over from pos.
        // At the end of the input, whatever is left without a complete tag makes no node.
        if (!gt) {
            if (s->status == -1) return close_open();
            // A failed read is reported by the caller, which knows the file.
            if (int32_t rc = s->xml_fill()) return rc == 909 ? err_rc(rc) : rc;
            continue;
        }
        const char* text = b + s->pos;
        if (!skip_text) {
            bool visible = false;
            for (const char* p = text; p < lt && !visible; ++p) visible = !xml_is_white(static_cast<unsigned char>(*p));
            // Blanks between tags are layout, but blanks that are all an
            // element holds (a value of blanks only) are its text.
            const bool whole = text < lt && parent && !parent->child && lt[1] == '/';
            if (visible || whole) {
                auto* t = new (std::nothrow) xml_node;
                if (!t) return err_rc(909);
                t->kind = XML_TEXT;
                t->text.assign(text, lt);
                xml_unescape(&t->text);
                xml_link(doc, parent, t);
            }
        }
        skip_text = false;
        auto* n = new (std::nothrow) xml_node;
        if (!n) return err_rc(909);
        // A document type definition passes through here: in "<!DOCTYPE dta [" the first ">"
        // belongs to the declaration that follows, so a second "<" turns up before it.
        const char* lt2 = static_cast<const char*>(memchr(lt + 1, '<', static_cast<size_t>(gt - lt - 1)));
        if (lt2) {
            // "<a <b>": the first "<" makes a nameless node, the scan goes on
            // at the second.
            xml_link(doc, parent, n);
            s->pos = static_cast<size_t>(lt2 - b);
            skip_text = true;
            continue;
        }
        if (set_debug) {
            // The file-format trace shows each tag as it is read.
            out_level_scope lv(OUT_TEXT);
            out_text(std::string(lt, gt + 1).append("\n").c_str());
        }
        xml_read_tag(n, lt, static_cast<size_t>(gt - lt + 1));
        // The node holds copies of its name and attributes, so the buffer is free to move from
        // here on.
        s->pos = static_cast<size_t>(gt + 1 - b);
        switch (n->kind) {
        case XML_COMMENT: delete n; break;
        case XML_END:
            // An end tag has to match the innermost open element exactly, so <a><b></a> stops with
            // 610. The end tag's own node is never linked and is deleted on either path.
            if (!parent || n->name.empty() || n->name != parent->name) {
                delete n;
                return xml_bad_syntax();
            }
            delete n;
            {
                // Read before xml_finish, which may free the element together with its link to the
                // parent.
                xml_node* up = parent->parent;
                if (int32_t rc = xml_finish(doc, parent)) return rc;
                parent = up;
            }
            break;
        case XML_OPEN:
            xml_link(doc, parent, n);
            parent = n;
            break;
        case XML_EMPTY:
            xml_link(doc, parent, n);
            // An empty element is complete at once, so its callback runs here and parent stays as
            // it is.
            if (int32_t rc = xml_finish(doc, n)) return rc;
            break;
        default: xml_link(doc, parent, n); break;
        }
    }
}

// The value of a character reference's digits, or -1 past the last
// character.
long xml_ref_value(const std::string& s, size_t p, size_t e, int base)
{
    // The caller has checked that the characters are digits of the base. Testing the limit at each
    // digit also rules out overflow: the largest value ever formed is 0x10FFFF * 16 + 15, or
    // 17825791, however long the digits run.
    long v = 0;
    for (size_t i = p; i < e; ++i) {
        const char c = s[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c - 'A' + 10;
        v = v * base + d;
        if (v > 0x10FFFF) return -1;
    }
    return v;
}

// Takes a value already checked by xml_entity_at. For example 233 needs two bytes: 233 >> 6 is 3,
// giving 0xC3, and the low six bits are 0x29, giving 0xA9.
void xml_put_utf8(std::string* out, long c)
{
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (c >> 18)));
        out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// At s[i] == '&': the length of the entity or reference there, its
// replacement appended to out; 0 when none applies.
size_t xml_entity_at(const std::string& s, size_t i, std::string* out)
{
    static const struct {
        const char* text;
        char c;
    } named[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
    // Near the end of the string compare sees fewer than n characters and reports a difference, so
    // no separate length test is needed.
    for (const auto& e : named) {
        const size_t n = strlen(e.text);
        if (s.compare(i, n, e.text) == 0) {
            out->push_back(e.c);
            return n;
        }
    }
    if (s.compare(i, 2, "&#") != 0) return 0;
    const bool hex = i + 2 < s.size() && s[i + 2] == 'x';
    const size_t p = i + (hex ? 3 : 2);
    size_t e = p;
    while (e < s.size() && (hex ? isxdigit(static_cast<unsigned char>(s[e])) : isdigit(static_cast<unsigned char>(s[e]))))
        ++e;
    // Without a digit or the closing semicolon this is no reference, and the 0 makes xml_unescape
    // keep the ampersand as plain text.
    if (e == p || e >= s.size() || s[e] != ';') return 0;
    const long v = xml_ref_value(s, p, e, hex ? 16 : 10);
    // NUL, surrogates and numbers past the last character name nothing.
    if (v <= 0 || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    xml_put_utf8(out, v);
    // Counts from the ampersand through the semicolon: "&#65;" at 0 has its digits at 2 and 3 and
    // e at 4, which gives 5.
    return e + 1 - i;
}

}  // namespace

xml_doc::~xml_doc() { xml_doc_free(this); }

// Can be called more than once, as the list is left empty. The callbacks go too, so a document
// used again needs them registered again.
void xml_doc_free(xml_doc* doc)
{
    for (xml_node* n = doc->first; n;) {
        xml_node* next = n->next;
        xml_free_subtree(n);
        n = next;
    }
    doc->first = doc->last = nullptr;
    doc->callbacks.clear();
}

int32_t xml_on_element(xml_doc* doc, const char* name, xml_callback fn, void* arg)
{
    // One callback per name: a second registration is refused with 9999 and the first stays in
    // force.
    if (xml_callback_of(doc, name)) return 9999;
    doc->callbacks.push_back({name, fn, arg});
    return 0;
}

int32_t xml_parse_file(const char* path, xml_doc* doc)
{
    int32_t rc = 0;
    xml_source s;
    s.f = io_bf_open(path, 0, IO_BUFSIZE_DATA, 0, &rc);
    // Any failure to open is reported as 603, whatever code the open gave.
    if (!s.f) return file_error(603, path);
    rc = xml_parse(&s, doc);
    // Only the read failure still needs its message here, since it names the file.
    if (rc == 692) file_error(692, path);
    return rc;
}

int32_t xml_parse_bytes(const char* bytes, size_t n, xml_doc* doc)
{
    xml_source s;
    s.mem = bytes;
    s.mem_left = n;
    return xml_parse(&s, doc);
}

// Looks at node itself, then its subtree, then its later siblings and their subtrees, in document
// order. The climb ends at node's parent, so nothing outside that parent is searched. For a
// top-level node the parent is null, and the climb ends there as well.
xml_node* xml_find(xml_node* node, const char* name, int kind)
{
    if (!node) return nullptr;
    xml_node* const stop = node->parent;
    xml_node* x = node;
    while (x) {
        if (x->kind == kind && x->name == name) return x;
        if (x->child) {
            x = x->child;
            continue;
        }
        while (!x->next) {
            x = x->parent;
            if (x == stop || !x) return nullptr;
        }
        x = x->next;
    }
    return nullptr;
}

// Starting at the first child covers the later ones as siblings, so this finds a descendant at any
// depth, not just a direct child.
xml_node* xml_find_child(xml_node* node, const char* name, int kind) { return node ? xml_find(node->child, name, kind) : nullptr; }

// If a tag repeats an attribute, the first one is returned.
const xml_attr* xml_attr_find(const xml_node* node, const char* name)
{
    for (const auto& a : node->attrs)
        if (a.name == name) return &a;
    return nullptr;
}

// Counts bytes of text directly under node, whereas xml_text_str also takes deeper text: for
// <a>x<b>yz</b></a> this gives 1, and the string is "xyz".
size_t xml_text_len(const xml_node* node)
{
    size_t n = 0;
    for (const xml_node* c = node->child; c; c = c->next)
        if (c->kind == XML_TEXT) n += c->text.size();
    return n;
}

std::string xml_text_str(const xml_node* node, size_t max)
{
    std::string out;
    if (!node->child) return out;
    // Depth first over the descendants only.
    const xml_node* x = node->child;
    while (x && out.size() < max) {
        // max counts bytes and the last piece is cut to fit, so with a limit of 2 "abc" yields
        // "ab".
        if (x->kind == XML_TEXT) out.append(x->text, 0, max - out.size());
        if (x->child) {
            x = x->child;
            continue;
        }
        // Climbs until some ancestor has a next sibling. Reaching node itself ends the walk, which
        // keeps the text of node's own siblings out.
        while (x && !x->next) {
            x = x->parent;
            if (x == node) return out;
        }
        if (x) x = x->next;
    }
    return out;
}

char* xml_text_get(const xml_node* node, char* dst, size_t size)
{
    // With a size of 0 nothing is written, not even a terminator. Otherwise the result always ends
    // in a 0, with one byte of the size set aside for it.
    if (size == 0) return dst;
    const std::string t = xml_text_str(node, size - 1);
    memcpy(dst, t.data(), t.size());
    dst[t.size()] = '\0';
    return dst;
}

// Appends to out and returns true when something had to be left out, which the writers use for
// their count of cut texts.
bool xml_escape_append(std::string* out, const char* text, size_t n)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const long len = static_cast<long>(n);
    bool dropped = false;
    for (long i = 0; i < len;) {
        const unsigned char c = p[i];
        if (c >= 0x80) {
            // A character of the document's UTF-8 goes as it is; a byte
            // that is no part of one, and the noncharacters U+FFFE and
            // U+FFFF, cannot be in XML and are left out.
            int32_t cp = -1;
            // Taking at least i + 1 makes sure the loop moves on, even if the decoder does not
            // advance at a bad byte.
            const long next = std::max(u8_next(p, len, i, &cp), i + 1);
            if (cp >= 0 && cp != 0xFFFE && cp != 0xFFFF)
                out->append(text + i, static_cast<size_t>(next - i));
            else
                dropped = true;
            i = next;
            continue;
        }
        switch (c) {
        case '&': out->append("&amp;"); break;
        case '<': out->append("&lt;"); break;
        // Needed inside attribute values: xml_parse ends a tag at the first ">" after its "<",
        // quoted or not.
        case '>': out->append("&gt;"); break;
        case '"': out->append("&quot;"); break;
        case '\'': out->append("&apos;"); break;
        // Written as references, which a parser neither turns into blanks
        // (in attributes) nor folds together (a carriage return).
        case '\t': out->append("&#9;"); break;
        case '\n': out->append("&#10;"); break;
        case '\r': out->append("&#13;"); break;
        default:
            // The other control characters are not allowed in XML 1.0,
            // not even as references: they are left out.
            if (c >= 0x20)
                out->push_back(static_cast<char>(c));
            else
                dropped = true;
        }
        ++i;
    }
    return dropped;
}

// Escapes in place. capacity includes the terminator: "a<b" becomes "a&lt;b" and needs 7 bytes. If
// that does not fit, 950 is returned and text is left unchanged.
int32_t xml_escape(char* text, size_t capacity)
{
    std::string out;
    const size_t n = strlen(text);
    xml_escape_append(&out, text, n);
    if (out.size() + 1 > capacity) return 950;
    memcpy(text, out.c_str(), out.size() + 1);
    return 0;
}

void xml_unescape(std::string* text)
{
    const size_t amp = text->find('&');
    if (amp == std::string::npos) return;
    std::string out(*text, 0, amp);
    // A single pass whose output is not looked at again, so "&amp;lt;" becomes "&lt;" and not "<".
    // This is what lets escaped text come back as it was.
    for (size_t i = amp; i < text->size();) {
        if ((*text)[i] == '&')
            if (const size_t n = xml_entity_at(*text, i, &out)) {
                i += n;
                continue;
            }
        out.push_back((*text)[i++]);
    }
    *text = std::move(out);
}
