// The factor-variable varlist parser (recursive descent over the text).
#include "matrix/fv/fv_parse.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/syntax/names.h"
#include "interp/syntax/numlist.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"
#include "matrix/fv/fv_base.h"
#include "matrix/fv/fv_contrast.h"
#include "matrix/fv/fv_iterm.h"
#include "matrix/fv/fv_latent.h"
#include "matrix/stripes/stripes.h"

namespace fvl {

namespace {

// Innermost name scope of this thread, the head of a chain linked through outer_. While it is
// null, names are looked up among the dataset's variables.
thread_local const fv_name_scope* current_scope = nullptr;

}  // namespace

struct name_universe {
    static const fv_name_scope* current() { return current_scope; }
    // Names sit 129 bytes apart, 128 for the text and one for the closing zero, so the byte count
    // divided by 129 is the number of names.
    static int32_t count(const fv_name_scope& u) { return static_cast<int32_t>(u.slots_.size() / 129); }
    static const char* slots(const fv_name_scope& u) { return u.slots_.data(); }
    // The dataset's number of the name at pos (1-based) when it has that
    // name, else the pseudo-variable number.
    static int32_t var_of(const fv_name_scope& u, int32_t pos)
    {
        const char* nm = u.slots_.data() + 129 * static_cast<size_t>(pos - 1);
        // A positive result is a dataset variable, a negative one a place in the scope: the third
        // name, when the dataset lacks it, becomes -3, which fv_pseudo_name turns back into the
        // third slot. With no variables in the dataset the lookup is skipped.
        const int32_t v = ds_K > 0 ? syn_var_index(nm) : 0;
        return v > 0 ? v : -pos;
    }
};

// Stores the names and makes this scope the innermost one. After too many names rc_ is 103 and the
// scope is not installed, so the one before it stays in force.
fv_name_scope::fv_name_scope(const std::vector<std::string>& names) : outer_(current_scope)
{
    // Pseudo-variable numbers are stored in 16 bits.
    if (names.size() > 32767) {
        rc_ = 103;
        return;
    }
    slots_.assign(129 * names.size(), '\0');
    // The slots start out zeroed and at most 128 bytes are copied, so each name ends in a zero
    // byte; a longer name is cut at 128.
    for (size_t k = 0; k < names.size(); ++k)
        memcpy(slots_.data() + 129 * k, names[k].data(), std::min<size_t>(names[k].size(), 128));
    current_scope = this;
}

fv_name_scope::~fv_name_scope()
{
    // A scope whose constructor gave up was not made current, and this test then leaves the chain
    // alone. Scopes have to end in the reverse order of their creation for outer_ to restore the
    // right one.
    if (current_scope == this) current_scope = outer_;
}

const char* fv_pseudo_name(int32_t var)
{
    const fv_name_scope* u = current_scope;
    // Accepts -1 down to minus the number of names; zero, a dataset number or a missing scope
    // gives null. The negation is done in 64 bits because the smallest 32-bit number has no
    // positive counterpart. The pointer returned leads into the scope's own slots and lasts no
    // longer than they do.
    if (!u || var >= 0 || -int64_t(var) > name_universe::count(*u)) return nullptr;
    return name_universe::slots(*u) + 129 * static_cast<size_t>(-var - 1);
}

namespace {

// The period, *, ? and ~ are absent on purpose of parsing: word() has to keep operator prefixes
// and wildcard patterns in one piece. The minus sign is present, so a range such as a-c is read as
// two words.
constexpr const char* kDelims = " \\\"'`:;,<>/!@|#$%^&()-+=[]{}";
// Longest time-series operator text, in bytes, that operand() accepts before it returns 1000.
constexpr size_t kOpsMax = 80;

// The end of the text counts as a delimiter, which lets at_syntax_word() accept a keyword that
// ends the text.
bool is_delim(char c) { return c == '\0' || c == '\t' || strchr(kDelims, c) != nullptr; }

// Error text, line by line (each line ends with out_newline so that the
// next one starts a fresh column).
void perr(const std::string& text)
{
    out_level_scope lv(OUT_ERROR);
    size_t at = 0;
    while (at < text.size()) {
        const size_t nl = text.find('\n', at);
        const std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        // An empty line prints just its newline. Text after the last newline is printed with the
        // line left open, so callers end their messages with one.
        if (!line.empty()) out_text(line.c_str());
        if (nl == std::string::npos) break;
        out_newline();
        at = nl + 1;
    }
}

// One operand of an interaction or one top-level item: a record and how it
// joins the table.
struct item {
    // Tells which record type rec points to, and has to be tested before rec is cast.
    uint32_t kind;
    // Items hold plain pointers to records made through the table, and two items with the same
    // pointer are treated as the same term by push_unique().
    void* rec;
    uint8_t omitted;
};
using items = std::vector<item>;

// Settings handed down the descent. Each nested construct changes its own copy, so they fall back
// by themselves when that construct ends.
struct ctx {
    uint8_t in_parens = 0;
    uint8_t omitted = 0;
    // A name without a prefix is read as a factor variable while this is set; term() sets it for
    // the operands of an interaction.
    uint8_t factor = 0;
    uint8_t in_inter = 0;
    // Keeps parentheses inside a bound list or a contrast from being recorded as another top-level
    // group.
    uint8_t in_bound = 0;
    uint8_t emode = 0;  // names are latent variables of the e kind
    uint8_t no_ranges = 0;  // inside contrast braces a "-" begins a number
    std::string ops;  // time-series text inherited from operator groups
    // Nesting of interactions inside interactions; term() refuses to go past 16.
    int32_t depth = 0;
};

// Reads the text once from left to right: run() calls terms(), which calls term() for each term,
// which calls operand() for each part, and simple() makes the records for a name. Methods that
// return a code give 0 or stop the parse, and callers pass a nonzero code straight up without
// printing again.
class parser {
public:
    parser(const char* text, const fv_parse_opts& o, fv_toc* t, bool from_cursor = false)
        : s_(text), o_(o), t_(t), from_cursor_(from_cursor)
    {
    }

    // Bytes of the text read; in cursor mode the parse ends before the first
    // syntax word, comma, "=", "[" or "%" and leaves them for the command.
    size_t consumed() const { return p_; }

    // Each term of src once per combination of the operator text, into the
    // parser's table; latent terms are left out.
    int32_t apply_ops(const fv_toc* src, const std::string& ops)
    {
        // The operator text is expanded once and applied term by term, so L(1/2) over the terms x
        // and y gives L1.x, L2.x, L1.y, L2.y. rebuild_with() makes new records in t_ and takes src
        // as read-only input.
        std::vector<std::string> combs;
        if (int32_t rc = combos(ops, &combs)) return rc;
        for (int32_t k = 0; k < src->nterms; ++k) {
            const fv_term* term = src->terms[k];
            if (term->kind == FVT_LATENT) continue;
            for (const std::string& cb : combs) {
                item made{};
                if (int32_t rc = rebuild_with({term->kind, term->rec, term->omitted}, cb, false, &made)) return rc;
                if (int32_t rc = fv_toc_add_record_term(t_, nullptr, made.kind, made.rec, made.omitted)) return rc;
            }
        }
        return 0;
    }

    int32_t run()
    {
        ctx c;
        c.factor = o_.fv_default;
        skip();
        // A slash has to follow a term, so one at the very start is refused even when slash_bar
        // allows slashes elsewhere.
        if (peek() == '/') {
            perr("invalid use of '/'\n");
            return 198;
        }
        items got;
        if (int32_t rc = terms(c, &got, true)) return rc;
        skip();
        // terms() stops at a closing parenthesis, and those with an opening partner are consumed
        // deeper down, so one found here is unmatched.
        if (peek() == ')') return err_rc(132);
        // Text handed over as a whole must be used up; in cursor mode what remains belongs to the
        // command.
        if (peek() != '\0' && !from_cursor_) {
            perr(std::string("invalid varlist\n"));
            return 198;
        }
        return 0;
    }

private:
    // Borrowed, zero-terminated text; the caller has to keep it alive as long as the parser.
    const char* s_;
    size_t p_ = 0;
    // Held by reference, so the options must outlive the parser.
    const fv_parse_opts& o_;
    // Table that receives new records. operand() points it at a scratch table for the time an
    // operator group is read.
    fv_toc* t_;
    bool from_cursor_;

    char peek() const { return s_[p_]; }
    void skip()
    {
        while (s_[p_] == ' ' || s_[p_] == '\t') ++p_;
    }
    bool at_end_of_terms()
    {
        // Blanks are skipped as a side effect, so after a false result the cursor stands on the
        // first character of the next term.
        skip();
        char c = peek();
        // An opening bracket ends the list here because level variables written right after a name
        // have already been consumed with that name.
        if (c == '\0' || c == ')' || c == ',' || c == '=' || c == '[' || c == '%') return true;
        return from_cursor_ && at_syntax_word();
    }
    // if, in, using or with as a whole word: where the command's own syntax
    // resumes after the varlist.
    bool at_syntax_word() const
    {
        for (const char* w : {"if", "in", "using", "with"}) {
            const size_t n = strlen(w);
            // The delimiter test keeps names that merely start like a keyword: "income" is a term,
            // "in" followed by a blank ends the list.
            if (strncmp(s_ + p_, w, n) == 0 && is_delim(s_[p_ + n])) return true;
        }
        return false;
    }

    // Appends the items as terms of the main table (top level only).
    int32_t emit(const items& got)
    {
        for (const item& it : got)
            if (int32_t rc = fv_toc_add_record_term(t_, nullptr, it.kind, it.rec, it.omitted)) return rc;
        return 0;
    }

    void free_term_scratch()
    {
        // simple() finds its omission records again by name and operator, so they are dropped
        // after a top-level term; otherwise an omission from one term could be found while reading
        // the next.
        obj_free_type(fv_kind(FVK_COMIT, 0));
        obj_free_type(fv_kind(FVK_OLIST, 0));
    }

    int32_t terms(const ctx& c, items* out, bool top)
    {
        while (!at_end_of_terms()) {
            items got;
            if (int32_t rc = term(c, &got, top)) return rc;
            if (top) {
                // Top-level terms go into the table at once, not into out. The slash handling
                // below depends on it, since it marks the last term the table holds.
                if (int32_t rc = emit(got)) return rc;
                if (!c.in_inter) free_term_scratch();
            } else {
                out->insert(out->end(), got.begin(), got.end());
            }
            skip();
            if (peek() == '/') {
                if (!o_.slash_bar) {
                    perr("'/' not allowed in varlist\n");
                    return 198;
                }
                if (c.in_parens) {
                    perr("'/' not allowed in a bound varlist\n");
                    return 198;
                }
                ++p_;
                // Marks the term before the slash: in "a / b" the table holds one term at this
                // point, so slash[0] is set. A slash with no term in the table sets no mark.
                if (top && t_->nterms > 0) {
                    t_->slash[t_->nterms - 1] = 1;
                    t_->has_slash = 1;
                }
            }
        }
        return 0;
    }

    // Whether the operand at the cursor is followed by #, @ or | (the
    // cursor is left where it was).
    bool looks_like_interaction()
    {
        // Only a look ahead: the text is skipped without being checked, and errors are left for
        // the real reading that starts again from save.
        size_t save = p_;
        skip();
        if (peek() == '(') {
            skip_parens();
        } else if (peek() == '{') {
            skip_braces();
        } else {
            std::string w = word();
            // word() stops after the period of an operator group such as i.(a b), so the group
            // itself has to be stepped over before the separator can be seen.
            if (!w.empty() && w.back() == '.' && peek() == '(') skip_parens();
            if (peek() == '[') skip_brackets();
        }
        skip();
        char ch = peek();
        p_ = save;
        return ch == '#' || ch == '@' || ch == '|';
    }

    // Past the "}" that closes the "{" at the cursor; false at the end of
    // the text.
    bool skip_braces()
    {
        int depth = 0;
        for (; s_[p_]; ++p_) {
            if (s_[p_] == '{') ++depth;
            // The depth falls back to 0 at the partner of the first brace, so inner pairs are
            // passed over.
            if (s_[p_] == '}' && --depth == 0) {
                ++p_;
                return true;
            }
        }
        return false;
    }

    void skip_brackets()
    {
        while (s_[p_] && s_[p_] != ']') ++p_;
        // Brackets do not nest here; without a closing one the cursor ends at the end of the text.
        if (s_[p_]) ++p_;
    }

    void skip_parens()
    {
        int depth = 0;
        for (; s_[p_]; ++p_) {
            if (s_[p_] == '(') ++depth;
            // As with braces, the partner of the first parenthesis ends the skip; an unbalanced
            // one leaves the cursor at the end of the text.
            if (s_[p_] == ')' && --depth == 0) {
                ++p_;
                return;
            }
        }
    }

    // One term: operands joined by #, ##, @ or |.
    int32_t term(const ctx& c, items* out, bool top)
    {
        items acc;
        ctx ic = c;
        // This has to be known before the first operand is read, because that operand too must be
        // taken as an interaction member: in a#b, the unprefixed a becomes a factor variable.
        if (looks_like_interaction()) {
            if (c.depth >= 16) {
                perr("too many terms in interaction\n");
                return 103;
            }
            ic.in_inter = 1;
            ic.factor = 1;
            ic.depth = c.depth + 1;
            // Parentheses inside an interaction are operand lists, so bound() must not record them
            // as a top-level group.
            top = false;
        }
        bool dummy = false;
        if (int32_t rc = operand(ic, &acc, top, &dummy)) return rc;
        skip();
        while (peek() == '#' || peek() == '@' || peek() == '|') {
            // Separators are taken from left to right, with acc holding the result so far; a#b#c
            // is the product of a#b and c.
            char sep = peek();
            ++p_;
            bool full = false;
            if (sep == '#' && peek() == '#') {
                full = true;
                ++p_;
            }
            // Both checks come before the right operand is read, so a separator the command does
            // not take is reported ahead of any error in what follows it.
            if (sep == '@' && !o_.at_coding) {
                perr("'@' not allowed in varlist\n");
                return 198;
            }
            if (sep == '|' && !o_.at_coding && !o_.slash_bar) {
                perr("'|' not allowed in varlist\n");
                return 198;
            }
            skip();
            items b;
            bool dummy = false;
            if (int32_t rc = operand(ic, &b, false, &dummy)) return rc;
            items r;
            // Every item on the left is crossed with every item on the right: (a b)#(c d) gives
            // a#c, a#d, b#c, b#d in that order.
            for (const item& x : acc)
                for (const item& y : b) {
                    item z{};
                    if (int32_t rc = product(x, y, sep == '#' ? 0 : sep, &z)) return rc;
                    r.push_back(z);
                }
            // The double form keeps both sides next to the products: a##b gives a, b, a#b, and
            // going on with ##c gives a, b, a#b, c, a#c, b#c, a#b#c. The products in r were formed
            // beforehand, so adding to acc now does not affect them.
            if (full) {
                for (const item& y : b) push_unique(&acc, y);
                for (const item& z : r) push_unique(&acc, z);
            } else {
                acc = r;
            }
            skip();
        }
        out->insert(out->end(), acc.begin(), acc.end());
        return 0;
    }

    static void push_unique(items* list, const item& it)
    {
        for (const item& x : *list)
            if (x.kind == it.kind && x.rec == it.rec) return;
        list->push_back(it);
    }

    int32_t product(const item& x, const item& y, char sep, item* out)
    {
        fv_operand ox{x.kind, x.rec}, oy{y.kind, y.rec};
        fv_iterm ix, iy;
        // Both operands are worked on as local images, so dropping duplicate members below changes
        // iy and not a record of the table.
        fv_operand_image(&ix, &ox);
        fv_operand_image(&iy, &oy);
        // A factor member on both sides counts once (i.a#i.a is i.a).
        int32_t k = 0;
        for (int32_t j = 0; j < iy.nfvars; ++j) {
            bool dup = false;
            for (int32_t q = 0; q < ix.nfvars && !dup; ++q) dup = ix.fvars[q] == iy.fvars[j];
            if (!dup) {
                // Members that stay are moved down together with their separators; k does not run
                // ahead of j, so no entry is overwritten before it is read.
                iy.sep[k] = iy.sep[j];
                iy.fvars[k++] = iy.fvars[j];
            }
        }
        iy.nfvars = k;
        // For i.a#i.a the right side has lost its only member, the count is 1, and the left
        // operand is returned as it came instead of a one-member interaction.
        int32_t members = ix.nfvars + ix.nsvars + ix.nlvars + iy.nfvars + iy.nsvars + iy.nlvars;
        if (members == 1) {
            if (sep && ix.nfvars + iy.nfvars == 0) {
                perr(std::string("invalid interaction specification;\n") + "'" + sep +
                     "' requires a factor variable on each side\n");
                return 198;
            }
            *out = x;
            return 0;
        }
        fv_operand a{FVT_INTER, &ix}, b{FVT_INTER, &iy};
        fv_iterm* r = nullptr;
        // The two images go in as interaction operands, also when one of them has a single member,
        // and the record for the joined term comes back in r.
        if (int32_t rc = fv_iterm_get(t_, &r, &a, &b, sep)) return rc;
        *out = {FVT_INTER, r, 0};
        return 0;
    }

    // The text of a word and its parenthesized parts (i(1 3).x, L(1/2).y,
    // i.(a b) up to its period).
    std::string word()
    {
        size_t q = p_;
        while (true) {
            char ch = s_[q];
            // A parenthesis belongs to the word only when something precedes it: i(1 3).x is one
            // word, blank included. At the start of a word it is a delimiter and the word is
            // empty.
            if (ch == '(' && q > p_) {
                int depth = 0;
                size_t r = q;
                for (; s_[r]; ++r) {
                    if (s_[r] == '(') ++depth;
                    if (s_[r] == ')' && --depth == 0) break;
                }
                // With no matching parenthesis the word ends before the opening one, which stays
                // in the text.
                if (!s_[r]) break;
                // A group's own parenthesis follows a period.
                if (s_[q - 1] == '.') break;
                q = r + 1;
                continue;
            }
            if (is_delim(ch) && ch != '\0') {
                if (ch == '-' || ch == '+' || ch == '"') {
                    // b("label") bases: kept inside the parenthesized part
                }
                break;
            }
            if (ch == '\0') break;
            ++q;
        }
        std::string w(s_ + p_, q - p_);
        // An empty word leaves the cursor where it was, so callers must test for it and not simply
        // loop.
        p_ = q;
        return w;
    }

    int32_t operand(const ctx& c, items* out, bool top, bool* inter)
    {
        (void)inter;
        skip();
        // A parenthesis or brace at this point has no operator before it; those with a prefix are
        // met further down, after the prefix was parsed.
        if (peek() == '(') return bound(c, out, top);
        if (peek() == '{') return contrast(c, out);
        size_t start = p_;
        std::string w = word();
        if (w.empty()) {
            perr("invalid varlist\n");
            return 198;
        }
        // Operator prefix.
        auto op = std::make_unique<fv_opspec>();
        size_t used = 0;
        char ts[MS_TS_MAX + 2] = "";
        // Splits the word: used is the length of the operator prefix, ts its time-series part, and
        // op takes the rest of the prefix. What lies beyond used is the name.
        if (int32_t rc = fv_op_parse(w.c_str(), &used, ts, op.get(), 1, o_.at_coding, o_.latent, 0)) return rc;
        if (ts[0] && !o_.ts_ok) {
            perr("time-series operators not allowed\n");
            return 101;
        }
        ctx cc = c;
        // A factor prefix cancels an inherited e kind, and the error-term prefix switches it on;
        // with neither the setting of the surrounding group stands.
        if (op->factor) cc.emode = 0;
        else if (op->error_term) cc.emode = 1;
        bool factor = cc.factor || op->factor;
        // The continuous prefix beats the factor setting from the context, which is how a
        // continuous variable gets into an interaction.
        if (op->continuous) {
            factor = false;
        } else if (factor) {
            std::string all = cc.ops + ts;
            // Only D and S are refused for factors; other operators go on to the record. When both
            // letters occur, the message names S.
            if (all.find_first_of("DdSs") != std::string::npos) {
                char letter = all.find_first_of("Ss") != std::string::npos ? 'S' : 'D';
                if (c.in_inter) perr("invalid interaction specification;\n");
                out_level_scope lv(OUT_ERROR);
                out_ovtxf("{p 0 0 2}the '%c' operator is not allowed with factor variables{p_end}\n", letter);
                return 198;
            }
        }
        std::string ops = cc.ops + ts;
        // Measured before numlists are expanded, so the limit is on the text as written.
        if (ops.size() > kOpsMax) {
            perr("operator too long\n");
            return 1000;
        }
        std::string name = w.substr(used);
        // A prefix with no name behind it and an opening parenthesis next is an operator group
        // such as L.(x y).
        if (name.empty() && peek() == '(') {
            // Operator group: the prefix applies to every term inside.
            (void)start;
            ctx g = cc;
            g.in_parens = 1;
            // The group's terms are read without its operators; each is then
            // rebuilt once for every combination of them, terms outermost.
            g.ops.clear();
            if (op->continuous) {
                g.factor = 0;
                g.omitted = op->omit;
            } else if (op->factor) {
                g.factor = 1;
            }
            if (op->error_term) g.emode = 1;
            ++p_;
            items inner;
            // Without time-series operators there is nothing to rebuild, so the group's terms are
            // made directly in the current table.
            if (ops.empty()) {
                if (int32_t rc = group_terms(g, &inner, op.get())) return rc;
                out->insert(out->end(), inner.begin(), inner.end());
                return 0;
            }
            // The unoperated terms go to a table of their own, so that only
            // the rebuilt ones join the command's table.
            fv_toc* scratch = fv_toc_new("");
            if (!scratch) return 950;
            fv_toc* main = t_;
            t_ = scratch;
            int32_t grc = group_terms(g, &inner, op.get());
            // The command's table is put back before grc is looked at, so an error return from the
            // group does not leave t_ on the scratch table.
            t_ = main;
            // Frees the scratch table on each return below. It must last through the loop, since
            // the items in inner point to records in it.
            struct drop {
                fv_toc* t;
                ~drop() { fv_toc_free(t, 0); }
            } dropper{scratch};
            if (grc) return grc;
            std::vector<std::string> combs;
            if (int32_t rc = combos(ops, &combs)) return rc;
            // L(1/2).(x y) comes out as L1.x, L2.x, L1.y, L2.y. push_unique() drops a term that
            // the rebuilding makes equal to one already in out.
            for (const item& it : inner)
                for (const std::string& cb : combs) {
                    item made{};
                    if (int32_t rc = rebuild_with(it, cb, c.in_inter, &made)) return rc;
                    push_unique(out, made);
                }
            return 0;
        }
        return simple(cc, name, ops, factor, op.get(), out);
    }

    // The operator record of comb applied to an existing one (null: none).
    static int32_t combined_op(const std::string& comb, const syn_tsop* own, syn_tsop* out, bool* any)
    {
        std::string text = comb;
        // The group's text goes in front of the member's own operator and the two are parsed as
        // one. When both are empty no operator is set and any is false.
        if (own) text += syn_tsop_text(own, 0);
        *out = syn_tsop{};
        *any = !text.empty();
        if (text.empty()) return 0;
        return syn_tsop_parse(out, text.c_str());
    }

    static int32_t refuse_ds(const syn_tsop& op, bool in_inter)
    {
        // Runs on the combined operator, so it also catches a D or S that stands before a group
        // and reaches a factor inside it, which the test in operand() cannot see.
        if (op.ndiff == 0 && op.nseas == 0) return 0;
        if (in_inter) perr("invalid interaction specification;\n");
        out_level_scope lv(OUT_ERROR);
        out_ovtxf("{p 0 0 2}the '%c' operator is not allowed with factor variables{p_end}\n", op.nseas ? 'S' : 'D');
        return 198;
    }

    // A variable or factor record again with the operators of comb added.
    int32_t rebuild_member(uint32_t kind, void* rec, const std::string& comb, bool in_inter, item* out)
    {
        syn_tsop op{};
        bool any = false;
        if (kind == FVT_VAR) {
            const auto* sv = static_cast<const fv_svar*>(rec);
            if (int32_t rc = combined_op(comb, sv->has_op ? &sv->op : nullptr, &op, &any)) return rc;
            if (any && is_string_var(sv->typed_var)) {
                perr(std::string(obj_name(sv)) + ":  may not use time-series operators on string variables\n");
                return 109;
            }
            // Takes a record from the current table under the variable as it was typed, with the
            // combined operator as part of the request; the record passed in stays as it is.
            fv_svar* r = nullptr;
            if (int32_t rc = fv_svar_get(t_, &r, obj_name(sv), sv->typed_var, any ? &op : nullptr)) return rc;
            *out = {FVT_VAR, r, 0};
            return 0;
        }
        if (kind == FVT_FACTOR) {
            const auto* f = static_cast<const fv_fvar*>(rec);
            if (int32_t rc = combined_op(comb, f->has_op ? &f->op : nullptr, &op, &any)) return rc;
            if (int32_t rc = refuse_ds(op, in_inter)) return rc;
            fv_opspec prefix;
            // Rebuilds the prefix from the existing record, so the settings it carries go along to
            // the new one. As an interaction member the factor is requested with an empty level
            // list.
            if (int32_t rc = fv_prefix_from_record(f, &prefix)) return rc;
            if (in_inter) prefix.levels = fv_levellist{};
            fv_fvar* r = nullptr;
            if (int32_t rc = fv_fvar_get(t_, &r, obj_name(f), f->typed_var, any ? &op : nullptr, &prefix, in_inter))
                return rc;
            *out = {FVT_FACTOR, r, 0};
            return 0;
        }
        const auto* l = static_cast<const fv_lvar*>(rec);
        // What is left is a latent variable. It accepts no operators, so any nonempty combination
        // is refused with 101.
        if (!comb.empty()) {
            perr(comb + "." + obj_name(l) + " not allowed;\ntime-series operators not allowed on latent variables\n");
            return 101;
        }
        *out = {FVT_LATENT, rec, 0};
        return 0;
    }

    // A term of an operator group with the group's operators comb: each
    // member rebuilt, an interaction joined again with its separators.
    int32_t rebuild_with(const item& it, const std::string& comb, bool in_inter, item* out)
    {
        // A single variable or factor keeps its omitted flag; interactions take the longer way
        // below.
        if (it.kind != FVT_INTER) {
            if (int32_t rc = rebuild_member(it.kind, it.rec, comb, in_inter, out)) return rc;
            out->omitted = it.omitted;
            return 0;
        }
        const auto* r = static_cast<const fv_iterm*>(it.rec);
        items members;
        std::vector<char> seps;
        // Members are collected as factors, then variables, then latent variables. seps[j] is what
        // joins member j to those before it, hence the shift to sep[j - 1]; variables and latent
        // variables are joined with 0.
        for (int32_t j = 0; j < r->nfvars; ++j) {
            item m{};
            if (int32_t rc = rebuild_member(FVT_FACTOR, r->fvars[j], comb, true, &m)) return rc;
            members.push_back(m);
            seps.push_back(j > 0 ? static_cast<char>(r->sep[j - 1]) : 0);
        }
        for (int32_t j = 0; j < r->nsvars; ++j) {
            item m{};
            if (int32_t rc = rebuild_member(FVT_VAR, r->svars[j], comb, true, &m)) return rc;
            members.push_back(m);
            seps.push_back(0);
        }
        for (int32_t j = 0; j < r->nlvars; ++j) {
            item m{};
            if (int32_t rc = rebuild_member(FVT_LATENT, r->lvars[j], comb, true, &m)) return rc;
            members.push_back(m);
            seps.push_back(0);
        }
        // Multiplies the members together again from the left, so the interaction is made in the
        // current table and factors that have become equal are merged by product(). At least one
        // member is needed.
        item acc = members[0];
        for (size_t j = 1; j < members.size(); ++j) {
            item z{};
            if (int32_t rc = product(acc, members[j], seps[j] == '#' ? 0 : seps[j], &z)) return rc;
            acc = z;
        }
        *out = acc;
        return 0;
    }

    // The terms of an operator group up to its ")".
    int32_t group_terms(const ctx& g, items* out, const fv_opspec* op)
    {
        // simple() reads this to give unprefixed members the group's levels, base and contrast.
        // The prefix belongs to the caller, so the pointer is cleared once the terms are read.
        group_prefix_ = op;
        while (!at_end_of_terms()) {
            items got;
            if (int32_t rc = term(g, &got, false)) return rc;
            out->insert(out->end(), got.begin(), got.end());
        }
        group_prefix_ = nullptr;
        return close_paren(false);
    }

    int32_t close_paren(bool bound_list)
    {
        skip();
        if (peek() == ')') {
            ++p_;
            return 0;
        }
        // The term loop also stops at a comma, so options written inside parentheses end up here
        // and get their own message instead of a report of unbalanced parentheses.
        if (peek() == ',') {
            if (bound_list) {
                perr("options not allowed in bound factor variable lists\n");
                return 198;
            }
            perr("options not allowed\n");
            return 101;
        }
        perr("parentheses unbalanced\n");
        return 132;
    }

    int32_t bound(const ctx& c, items* out, bool top)
    {
        ++p_;
        ctx b = c;
        b.in_parens = 1;
        // Only a parenthesised list that stands alone at the top level is a group of its own. In
        // (a b)#c the list is an operand and its items are returned through out.
        bool header = top && !c.in_bound && !c.in_inter;
        b.in_bound = 1;
        // groups[0] counts the groups and groups[1] is the number of terms before the first. With
        // one term in the table, reading (a b) sets groups[1] = 1, groups[0] = 1 and groups[2] =
        // 3.
        if (header && t_->groups[0] == 0 && t_->groups[1] == 0) t_->groups[1] = t_->nterms;
        items inner;
        while (!at_end_of_terms()) {
            items got;
            if (int32_t rc = term(b, &got, false)) return rc;
            inner.insert(inner.end(), got.begin(), got.end());
        }
        if (int32_t rc = close_paren(true)) return rc;
        if (header) {
            if (int32_t rc = emit(inner)) return rc;
            // There is room for four groups; a fifth ends the parse with 198.
            if (t_->groups[0] >= 4) return err_rc(198);
            ++t_->groups[0];
            t_->groups[t_->groups[0] + 1] = t_->nterms;
            free_term_scratch();
            return 0;
        }
        out->insert(out->end(), inner.begin(), inner.end());
        return 0;
    }

    // Variables of a name part: name, abbreviation, range, wildcard, _all.
    int32_t names(const std::string& name, std::vector<int32_t>* vars)
    {
        // With a name scope in force the names come from it, so an empty dataset is an error only
        // when there is no scope.
        const fv_name_scope* u = name_universe::current();
        if (!u && ds_K == 0) return err_rc(111);
        static const char* const refused[] = {"byte", "int", "long", "float", "double", "strL", "_skip"};
        bool bad = name.size() > 128;
        for (const char* r : refused) bad = bad || name == r;
        // Refuses the numbered string types, such as str8: "str" followed by nothing but digits.
        // "str" alone and "str1x" pass this test.
        if (name.size() > 3 && name.compare(0, 3, "str") == 0 && name.find_first_not_of("0123456789", 3) == std::string::npos)
            bad = true;
        if (bad) {
            perr(name + " not allowed\n");
            return 101;
        }
        // Comes after the checks above, so reserved words and overlong names are refused in a name
        // scope as well.
        if (u) return universe_names(*u, name, vars);
        if (name == "_all") {
            // Entries named "(e)" are passed over here, and likewise when a range is filled in.
            for (uint32_t v = 1; v <= ds_K; ++v)
                if (strcmp(ds_nam + 129 * (v - 1), "(e)") != 0) vars->push_back(static_cast<int32_t>(v));
            return 0;
        }
        const bool tilde = name.find('~') != std::string::npos;
        const bool wild = name.find_first_of("*?") != std::string::npos;
        if (tilde && wild) {
            perr(name + ":  may not combine ~ and *-or-? notation\n");
            return 198;
        }
        if (wild) {
            // Matches are added in dataset order, whatever the pattern looks like.
            for (uint32_t v = 1; v <= ds_K; ++v) {
                const char* nm = ds_nam + 129 * (v - 1);
                if (syn_wild_match(name.c_str(), static_cast<int32_t>(name.size()), nm,
                                   static_cast<int32_t>(strlen(nm))))
                    vars->push_back(static_cast<int32_t>(v));
            }
            if (vars->empty()) {
                out_level_scope lv(OUT_ERROR);
                out_ovtxf("variable {bf}%s{sf} not found\n", name.c_str());
                return 111;
            }
            return 0;
        }
        // A ~ that matches two variables is reported with the pattern it was
        // matched as, the tildes shown as *; one match or none the lookup
        // below reports.
        if (tilde && name.size() <= 128) {
            std::string pattern = name;
            std::replace(pattern.begin(), pattern.end(), '~', '*');
            int32_t hits = 0;
            // Two hits are enough to call the pattern ambiguous, so the search stops there.
            for (uint32_t k = 1; k <= ds_K && hits < 2; ++k) {
                const char* nm = ds_nam + 129 * (k - 1);
                hits += syn_wild_match(pattern.c_str(), static_cast<int32_t>(pattern.size()), nm,
                                       static_cast<int32_t>(strlen(nm)));
            }
            if (hits > 1) {
                perr(pattern + " ambiguous abbreviation\n");
                return 111;
            }
        }
        int32_t v = syn_var_lookup(name.c_str());
        // A negative result of the lookup is the return code with its sign turned.
        if (v < 0) return -v;
        skip();
        // A range runs over dataset positions, both ends included: variables 2 and 5 give 2, 3, 4,
        // 5. Inside contrast braces the minus sign is left alone because it starts a number there.
        if (peek() == '-' && !no_ranges_) {
            ++p_;
            skip();
            std::string second = word();
            int32_t w = syn_var_lookup(second.c_str());
            if (w < 0) return -w;
            if (w < v) {
                perr("variables out of order\n");
                return 111;
            }
            for (int32_t k = v; k <= w; ++k)
                if (strcmp(ds_nam + 129 * (k - 1), "(e)") != 0) vars->push_back(k);
            return 0;
        }
        vars->push_back(v);
        return 0;
    }

    // Whether v is a string variable of the dataset; names read against a
    // name scope (coefficient names) never are, whatever the dataset holds.
    static bool is_string_var(int32_t v)
    {
        return v > 0 && !name_universe::current() && ds_is_string(ds_typ[v - 1]);
    }

    // names() against the innermost name scope's list.
    int32_t universe_names(const fv_name_scope& u, const std::string& name, std::vector<int32_t>* vars)
    {
        const int32_t n = name_universe::count(u);
        const char* slots = name_universe::slots(u);
        if (n == 0) return err_rc(111);
        // Works on places in the scope; var_of() decides for each name whether the dataset's
        // number or a negative one is stored.
        auto add = [&](int32_t pos) { vars->push_back(name_universe::var_of(u, pos)); };
        if (name == "_all") {
            for (int32_t k = 1; k <= n; ++k) add(k);
            return 0;
        }
        const bool tilde = name.find('~') != std::string::npos;
        const bool wild = name.find_first_of("*?") != std::string::npos;
        if (tilde && wild) {
            perr(name + ":  may not combine ~ and *-or-? notation\n");
            return 198;
        }
        if (wild || tilde) {
            std::string pattern = name;
            std::replace(pattern.begin(), pattern.end(), '~', '*');
            std::vector<int32_t> hits;
            for (int32_t k = 1; k <= n; ++k) {
                const char* nm = slots + 129 * static_cast<size_t>(k - 1);
                if (syn_wild_match(pattern.c_str(), static_cast<int32_t>(pattern.size()), nm,
                                   static_cast<int32_t>(strlen(nm))))
                    hits.push_back(k);
            }
            // "~" names one variable; the message shows the pattern it
            // was matched as.
            if (tilde && hits.size() > 1) {
                perr(pattern + " ambiguous abbreviation\n");
                return 111;
            }
            if (hits.empty()) {
                out_level_scope lv(OUT_ERROR);
                out_ovtxf("variable {bf}%s{sf} not found\n", name.c_str());
                return 111;
            }
            for (int32_t k : hits) add(k);
            return 0;
        }
        // Abbreviations are taken only while the set_varabbrev setting is on. The result is a
        // place in the scope from 1, or a negated return code.
        const int32_t v = syn_var_find_in(name.c_str(), 1, set_varabbrev ? 0 : 1, slots, n);
        if (v < 0) return -v;
        skip();
        if (peek() == '-' && !no_ranges_) {
            ++p_;
            skip();
            const std::string second = word();
            const int32_t w = syn_var_find_in(second.c_str(), 1, set_varabbrev ? 0 : 1, slots, n);
            if (w < 0) return -w;
            // Order is judged by place in the scope, not by the stored numbers, which may mix
            // positive and negative values.
            if (w < v) {
                perr("variables out of order\n");
                return 111;
            }
            for (int32_t k = v; k <= w; ++k) add(k);
            return 0;
        }
        add(v);
        return 0;
    }

    // The combinations of an operator text with a numlist (L(1/3) gives L1,
    // L2, L3).
    int32_t combos(const std::string& ops, std::vector<std::string>* out)
    {
        size_t open = ops.find('(');
        // Text without a numlist is its own single combination, and that includes empty text.
        // Callers depend on it: a name without operators still runs once through their loops over
        // combinations.
        if (open == std::string::npos) {
            out->push_back(ops);
            return 0;
        }
        size_t close = ops.find(')', open);
        if (close == std::string::npos) {
            perr("invalid varlist\n");
            return 198;
        }
        std::string list = ops.substr(open + 1, close - open - 1);
        int32_t nums[100];
        int32_t n = syn_numlist_ints(nullptr, list.c_str(), nums, 1, 100, 0, 0, 0, nullptr);
        if (n < 0) {
            perr(ops + "\nnumlist in operator invalid\n");
            return 198;
        }
        for (int32_t k = 0; k < n; ++k) {
            std::vector<std::string> rest;
            // The text behind the parenthesis is expanded by the same method, so later numlists
            // vary fastest: L(1/2)D(1/2) gives L1D1, L1D2, L2D1, L2D2. A numlist may hold up to
            // 100 numbers.
            if (int32_t rc = combos(ops.substr(close + 1), &rest)) return rc;
            for (const std::string& r : rest) out->push_back(ops.substr(0, open) + std::to_string(nums[k]) + r);
        }
        return 0;
    }

    int32_t simple(const ctx& c, const std::string& name, const std::string& ops, bool factor,
                   const fv_opspec* op, items* out)
    {
        std::vector<int32_t> vars, latents;
        std::vector<int16_t> levelvars;
        if (o_.latent) {
            if (int32_t rc = latent_names(name, &vars, &latents, &levelvars)) return rc;
        } else {
            if (int32_t rc = names(name, &vars)) return rc;
        }
        std::vector<std::string> combs;
        if (int32_t rc = combos(ops, &combs)) return rc;
        fv_opspec merged;
        const fv_opspec* prefix = op;
        // A member inherits the group's levels and base only if it names neither itself; one of
        // its own is enough to keep the group's out.
        const bool group_levels = group_prefix_ && !op->base && op->levels.count == 0;
        // A group's contrast operator, r.(a b), holds for each member that has none.
        const bool group_contrast = group_prefix_ && !op->contrast && group_prefix_->contrast;
        if (group_levels || group_contrast) {
            // The changes go into a copy, so op and the group's prefix stay as they were for the
            // next member.
            merged = *op;
            if (group_levels) {
                merged.level = group_prefix_->level;
                merged.levels = group_prefix_->levels;
                merged.base = group_prefix_->base;
            }
            if (group_contrast) merged.contrast = group_prefix_->contrast;
            prefix = &merged;
        }
        // With level variables in brackets, or in the e kind, even a name found as a dataset
        // variable is entered as a latent variable.
        const bool as_latent = c.emode || !levelvars.empty();
        const int32_t nlv = static_cast<int32_t>(levelvars.size());
        auto add_latent = [&](const char* lname, int32_t number, const std::string& comb) -> int32_t {
            if (!comb.empty()) {
                perr(comb + "." + lname + " not allowed;\ntime-series operators not allowed on latent variables\n");
                return 101;
            }
            fv_lvar* l = nullptr;
            // number is the place in the latent-name list, or 0 for a name that came from the
            // variables.
            if (int32_t rc = fv_lvar_get(t_, &l, lname, ds_nam, number, levelvars.data(), nlv, c.emode)) return rc;
            out->push_back({FVT_LATENT, l, 0});
            return 0;
        };
        for (int32_t v : vars) {
            // Negative numbers stand for names of the scope and have no slot in the dataset's name
            // table.
            const char* vname = v > 0 ? ds_nam + 129 * (v - 1) : fv_pseudo_name(v);
            if (!vname) return err_rc(111);
            const bool is_str = is_string_var(v);
            for (const std::string& cb : combs) {
                if (as_latent) {
                    if (int32_t rc = add_latent(vname, 0, cb)) return rc;
                    continue;
                }
                syn_tsop rec{};
                if (!cb.empty())
                    if (int32_t rc = syn_tsop_parse(&rec, cb.c_str())) return rc;
                // A null key stands for no operator; pointing at the empty record instead would
                // look like an operator.
                const syn_tsop* key = cb.empty() ? nullptr : &rec;
                if (factor) {
                    if (is_str) {
                        perr(std::string(vname) + ":  string variables may not be used as factor variables\n");
                        return 109;
                    }
                    fv_fvar* f = nullptr;
                    if (int32_t rc = fv_fvar_get(t_, &f, vname, v, key, prefix, c.in_inter)) return rc;
                    out->push_back({FVT_FACTOR, f, 0});
                } else {
                    // A plain string variable is let through here; only together with an operator
                    // is it refused.
                    if (is_str && key) {
                        perr(std::string(vname) + ":  may not use time-series operators on string variables\n");
                        return 109;
                    }
                    fv_svar* r = nullptr;
                    if (int32_t rc = fv_svar_get(t_, &r, vname, v, key)) return rc;
                    bool omitted = c.omitted || op->omit;
                    // Inside an interaction the omission is not put on the item but noted in a
                    // record found by name and operator. It is made at most once per term, and the
                    // item itself goes out with omitted 0.
                    if (c.in_inter && omitted) {
                        fv_comit* om = fv_comit_find(vname, key);
                        if (!om) {
                            om = static_cast<fv_comit*>(obj_new(vname, fv_kind(FVK_COMIT, 0), 0, sizeof(fv_comit)));
                            if (!om) return 950;
                            memset(om, 0, sizeof *om);
                            if (key) om->op = *key;
                        }
                        om->omitted = 1;
                    }
                    out->push_back({FVT_VAR, r, static_cast<uint8_t>(omitted && !c.in_inter)});
                }
            }
        }
        for (int32_t k : latents)
            for (const std::string& cb : combs)
                if (int32_t rc = add_latent(lv_list_name(k), k, cb)) return rc;
        return 0;
    }

    // ---- Latent variables ----------------------------------------------------------

    static bool capital(const std::string& n) { return !n.empty() && n[0] >= 'A' && n[0] <= 'Z'; }

    // Level variable 0 stands for _all, so it must be caught before the name table is indexed with
    // v - 1.
    static const char* var_name(int32_t v) { return v == 0 ? "_all" : ds_nam + 129 * (v - 1); }

    // The bracket text of level variables: [a>b].
    static std::string bracket_text(const std::vector<int16_t>& lv)
    {
        if (lv.empty()) return "";
        std::string t = "[";
        // Written from the stored order with ">", so a list typed with "<" is shown turned round:
        // [a<b] appears as [b>a].
        for (size_t i = 0; i < lv.size(); ++i) t += (i ? ">" : "") + std::string(var_name(lv[i]));
        return t + "]";
    }

    // The paragraph that tells why name is no latent variable here.
    int32_t latent_not_found(const std::string& n, const std::vector<int16_t>& lv)
    {
        const std::string b = bracket_text(lv);
        std::string t = "{p 0 0 2}";
        if (!lv.empty()) {
            t += "latent variable " + n + " not found;{break}";
            t += "'" + n + b + "' specifies a latent variable";
            t += " at level '" + b + "'";
        } else {
            t += "variable " + n + " not found;{break}";
            t += "Perhaps you meant '" + n + "' to specify a latent variable";
        }
        t += ".{break}For '" + n + b + "' to be a valid latent variable ";
        t += "specification, '" + n + "' ";
        // The last sentence depends on the convention in force, as a name fails for a different
        // reason under each.
        t += lv_list_capital() ? "must begin with a capital letter." : "must appear in the latent() option.";
        t += "{p_end}\n";
        out_level_scope level(OUT_ERROR);
        out_ovtx(t.c_str());
        return 111;
    }

    static int32_t bad_levelvars(const char* why)
    {
        perr(std::string("invalid latent variable specification;\n") + why + "\n");
        return 198;
    }

    // The level variables in brackets after a name: "[" name { "<" name |
    // ">" name } "]", at most eight, one direction; a "<" list is stored
    // in reverse. The cursor is at the "[".
    int32_t read_levelvars(std::vector<int16_t>* out)
    {
        ++p_;
        char dir = 0;
        // True at the start and after each "<" or ">". It makes "[]" and "[a>]" errors, and a
        // second name without a sign between them too.
        bool want_name = true;
        for (;;) {
            skip();
            const char ch = peek();
            if (ch == '\0') return bad_levelvars("unmatched open bracket");
            if (ch == ']') {
                if (want_name) return bad_levelvars("nothing found where a level variable name was expected");
                ++p_;
                break;
            }
            if (ch == '<' || ch == '>') {
                if (want_name) return bad_levelvars("nothing found where a level variable name was expected");
                // The first sign fixes the direction; a later one of the other kind is refused.
                if (dir && dir != ch) return bad_levelvars("both '<' and '>' detected within the same specification");
                dir = ch;
                want_name = true;
                ++p_;
                continue;
            }
            if (!want_name) return bad_levelvars("nothing found where a level variable name was expected");
            const std::string n = word();
            if (n.empty()) return bad_levelvars("nothing found where a level variable name was expected");
            int32_t v = 0;
            // _all is stored as 0 and skips the variable lookup.
            if (n != "_all") {
                v = syn_var_lookup(n.c_str());
                if (v < 0) return -v;
            }
            // Tested before storing, so the list does not grow past FV_LATENT_LEVELVARS.
            if (out->size() >= FV_LATENT_LEVELVARS) {
                perr("invalid latent variable specification;\ntoo many level variables specified\n");
                return 103;
            }
            out->push_back(static_cast<int16_t>(v));
            want_name = false;
        }
        // [a<b] and [b>a] mean the same nesting, and reversing the first stores both as b, a.
        if (dir == '<') std::reverse(out->begin(), out->end());
        return 0;
    }

    // A quiet variable lookup: the number, or 0 (ambiguous abbreviations
    // count as not found).
    static int32_t quiet_var(const std::string& n, bool exact)
    {
        if (ds_K == 0) return 0;
        const int32_t v = syn_var_find(n.c_str(), 11, exact || !set_varabbrev ? 1 : 0);
        // Negative codes and numbers outside the dataset become 0, so callers can go on to try the
        // latent names without a message having been asked for.
        return v >= 1 && static_cast<uint32_t>(v) <= ds_K ? v : 0;
    }

    // Variables from first to the end of a range written after "-" (the
    // cursor before the "-"); false when no range follows.
    int32_t range_end(int32_t first, std::vector<int32_t>* vars, bool* had)
    {
        *had = false;
        size_t save = p_;
        skip();
        if (peek() != '-') {
            // Puts back the blanks that were skipped, so the caller can still see whether a
            // bracket follows the name directly.
            p_ = save;
            return 0;
        }
        ++p_;
        skip();
        const std::string second = word();
        const int32_t w = syn_var_lookup(second.c_str());
        if (w < 0) return -w;
        if (w < first) {
            perr("variables out of order\n");
            return 111;
        }
        // first itself is part of what is added, so the caller adds its variable only when had
        // comes back false.
        for (int32_t k = first; k <= w; ++k)
            if (strcmp(ds_nam + 129 * (k - 1), "(e)") != 0) vars->push_back(k);
        *had = true;
        return 0;
    }

    // The name part when names may be latent variables: variables into vars,
    // latent-variable numbers into latents, level variables into levelvars.
    int32_t latent_names(const std::string& name, std::vector<int32_t>* vars, std::vector<int32_t>* latents,
                         std::vector<int16_t>* levelvars)
    {
        // The found-names lists are as long as the name table: none without
        // variables.
        if (ds_K == 0) return err_rc(111);
        if (int32_t rc = lv_list_ensure()) return rc;
        // Looks at the very next character with no blanks skipped, so brackets count as level
        // variables only when they touch the name.
        const bool brackets = peek() == '[';
        const bool wild = name.find_first_of("*?~") != std::string::npos;
        std::vector<std::string> added;  // names this term put into the list
        const bool cap = lv_list_capital() != 0;
        if (name == "_all" || wild) {
            // Under the declared convention a pattern with brackets can only mean latent names, so
            // the dataset is not searched for it.
            if (name != "_all" || !brackets || cap)
                if (int32_t rc = names(name, vars)) return rc;
            if (!cap) {
                for (int32_t k = 1; k <= lv_list_count(); ++k) {
                    const char* ln = lv_list_name(k);
                    if (name == "_all" ||
                        syn_wild_match(name.c_str(), static_cast<int32_t>(name.size()), ln, static_cast<int32_t>(strlen(ln))))
                        latents->push_back(k);
                }
            }
        } else if (cap) {
            if (int32_t rc = syn_check_name(name.c_str(), 1)) return rc;
            // A name already in the list is taken as latent before the dataset is consulted.
            const int32_t k = lv_list_find(name.c_str(), 0);
            int32_t v = 0;
            if (k > 0) {
                latents->push_back(k);
            } else if (!capital(name) && (v = quiet_var(name, brackets)) > 0) {
                bool had = false;
                if (int32_t rc = range_end(v, vars, &had)) return rc;
                if (!had) vars->push_back(v);
            } else {
                if (int32_t rc = lv_list_add(name.c_str())) return rc;
                // lv_list_add() returns a code and not a place, so the number is looked up
                // afterwards.
                latents->push_back(lv_list_find(name.c_str(), 0));
                added.push_back(name);
            }
        } else {
            const int32_t v = quiet_var(name, brackets);
            const int32_t k = lv_list_find(name.c_str(), 1);
            // lv_list_find() was asked to take abbreviations, and its -1 means that more than one
            // listed name fits.
            if (k < 0) {
                perr(name + " ambiguous abbreviation\n");
                return 111;
            }
            const char* vn = v > 0 ? ds_nam + 129 * (v - 1) : "";
            const char* ln = k > 0 ? lv_list_name(k) : "";
            if (v > 0 && k > 0) {
                // Both lookups succeeded. The latent name wins with brackets, with equal names or
                // when typed in full; the variable wins when it is the one typed in full. With
                // "Factor" listed and "Fact" in the dataset, "Fact" is the variable, while "Fac",
                // short for both, is ambiguous.
                if (brackets || strcmp(ln, vn) == 0 || name == ln) {
                    latents->push_back(k);
                } else if (name == vn) {
                    vars->push_back(v);
                } else {
                    perr(name + " ambiguous abbreviation\n");
                    return 111;
                }
            } else if (v > 0) {
                bool had = false;
                if (int32_t rc = range_end(v, vars, &had)) return rc;
                if (!had) vars->push_back(v);
            } else if (k > 0) {
                latents->push_back(k);
            } else {
                // Neither lookup succeeded. A minus sign after the name means a range was
                // intended, and that gets a message of its own.
                size_t save = p_;
                skip();
                if (peek() == '-') {
                    ++p_;
                    skip();
                    const std::string second = word();
                    perr("'" + name + "-" + second + "' does not identify a valid range of variables\n");
                    return 111;
                }
                p_ = save;
                // Adding the name first lets the list's own errors come out, such as an invalid
                // name or a full list. The entry is only temporary: the check further down removes
                // it and reports the name as not found.
                if (int32_t rc = lv_list_add(name.c_str())) return rc;
                latents->push_back(lv_list_find(name.c_str(), 0));
                added.push_back(name);
            }
        }
        if (peek() == '[')
            if (int32_t rc = read_levelvars(levelvars)) return rc;

        // The checks of what this term took.
        auto undo = [&]() {
            if (!cap)
                for (const std::string& n : added) lv_list_remove(n.c_str());
        };
        // With the capital-letter convention the names are judged by their first letter, except
        // _cons, which passes without level variables and is refused with them.
        if (cap) {
            for (int32_t k : *latents) {
                const std::string ln = lv_list_name(k);
                if (ln == "_cons") {
                    if (levelvars->empty()) continue;
                    const std::string b = bracket_text(*levelvars);
                    out_level_scope level(OUT_ERROR);
                    out_ovtx(("{p 0 0 2}'_cons" + b + "' not allowed;{break}'_cons" + b +
                              "' specifies a latent variable at level '" + b + "'.{break}'_cons' may not be used in this manner.{p_end}\n")
                                 .c_str());
                    return 198;
                }
                if (!capital(ln)) return latent_not_found(ln, *levelvars);
            }
            // Brackets turn variables into latent variables in simple(), so these names too must
            // begin with a capital letter.
            if (!levelvars->empty())
                for (int32_t v : *vars)
                    if (!capital(var_name(v))) return latent_not_found(var_name(v), *levelvars);
        } else {
            if (!added.empty()) {
                undo();
                return latent_not_found(added.front(), *levelvars);
            }
            if (!levelvars->empty()) {
                // Each variable must itself be a declared latent name.
                for (int32_t v : *vars) {
                    const int32_t k = lv_list_find(var_name(v), 0);
                    if (k <= 0) return latent_not_found(var_name(v), *levelvars);
                    latents->push_back(k);
                }
                // The variables have been moved over to latents by number; leaving them here would
                // make simple() add each of them twice.
                vars->clear();
            }
        }
        return 0;
    }

    // Prefix of the operator group being read, null outside one. It points into the frame of
    // operand() and is not owned.
    const fv_opspec* group_prefix_ = nullptr;
    // True while contrast() reads terms between braces, where "a -1" is a term and a number and
    // not a range.
    bool no_ranges_ = false;

    // ---- User-defined contrasts -----------------------------------------------------

    static int32_t not_in_contrast(const char* what)
    {
        perr(std::string("'") + what + "' not allowed in user defined contrasts\n");
        return 198;
    }

    // A character accepted here ends the terms inside the braces and begins the numbers.
    static bool starts_number(char ch) { return (ch >= '0' && ch <= '9') || ch == '-' || ch == '+' || ch == '.'; }

    // "{" terms numbers "}": one factor or interaction term and the vector
    // of numbers written after it, attached as a user-defined contrast.
    int32_t contrast(const ctx& c, items* out)
    {
        // Remembered so that the closing brace can be matched from the opening one after the terms
        // have been read.
        const size_t open = p_;
        ++p_;
        ctx b = c;
        b.in_parens = 1;
        // Names in the braces are read as interaction members: unprefixed ones become factor
        // variables, and parentheses are not recorded as groups.
        b.in_bound = 1;
        b.in_inter = 1;
        b.factor = 1;
        // The old setting is saved and not just cleared afterwards, so braces inside braces do not
        // switch ranges back on too early. It is restored before an error is returned.
        const bool ranges_before = no_ranges_;
        no_ranges_ = true;
        items terms;
        int32_t rc = 0;
        for (;;) {
            skip();
            const char ch = peek();
            if (ch == '\0' || ch == '}' || starts_number(ch)) break;
            items acc;
            if ((rc = operand(b, &acc, false, nullptr))) break;
            skip();
            while (rc == 0 && (peek() == '#' || peek() == '@' || peek() == '|')) {
                const char sep = peek();
                ++p_;
                if (sep != '#') {
                    rc = not_in_contrast(sep == '@' ? "@" : "|");
                    break;
                }
                if (peek() == '#') {
                    rc = not_in_contrast("##");
                    break;
                }
                skip();
                items rhs;
                if ((rc = operand(b, &rhs, false, nullptr))) break;
                items r;
                for (const item& x : acc)
                    for (const item& y : rhs) {
                        item z{};
                        if ((rc = product(x, y, 0, &z))) break;
                        r.push_back(z);
                    }
                acc = r;
                skip();
            }
            if (rc) break;
            terms.insert(terms.end(), acc.begin(), acc.end());
        }
        no_ranges_ = ranges_before;
        if (rc) return rc;
        // The numbers belong to one term, so none at all is refused just like two or more.
        if (terms.size() != 1) {
            perr("invalid specification for user defined contrast;\n");
            return err_rc(103);
        }
        const item it = terms[0];
        if (it.kind != FVT_FACTOR && it.kind != FVT_INTER) {
            perr("internal FV error: out of range for FV terms\n");
            return 173;
        }
        // A term met before may not carry a contrast operator.
        bool existed = false;
        // Looks at the terms already in the table and then at those still waiting in out.
        for (int32_t k = 0; k < t_->nterms && !existed; ++k)
            existed = t_->terms[k]->kind == it.kind && t_->terms[k]->rec == it.rec;
        for (const item& x : *out) existed = existed || (x.kind == it.kind && x.rec == it.rec);
        if (existed) {
            // A user-defined coding does not count as a clash, so a term may come up again with
            // another set of numbers.
            auto coded = [](const fv_fvar* f) { return f->coding != 0 && f->coding != FV_CODING_USER; };
            if (it.kind == FVT_INTER) {
                const auto* r = static_cast<const fv_iterm*>(it.rec);
                for (int32_t j = 0; j < r->nfvars; ++j)
                    if (coded(r->fvars[j])) {
                        perr("invalid interaction specification;\nuser defined contrast not allowed with contrast "
                             "operated factor variables\n");
                        return 198;
                    }
            } else if (coded(static_cast<const fv_fvar*>(it.rec))) {
                return fv_err_coding_conflict(obj_name(it.rec));
            }
        }
        // The numbers up to the matching brace.
        const size_t from = p_;
        p_ = open;
        if (!skip_braces()) {
            perr("invalid varlist\n");
            return 198;
        }
        // p_ now stands just past the closing brace, hence the - 1. In "{i.a 1 -1}" the numbers
        // start at offset 5 and p_ is 10, which leaves the four characters "1 -1".
        const std::string text(s_ + from, p_ - 1 - from);
        double vec[100];
        const int32_t n = syn_numlist_reals(nullptr, text.c_str(), vec, 1, 100, 0, 0, 0, nullptr);
        if (n < 0) {
            std::string shown = text;
            while (!shown.empty() && shown.front() == ' ') shown.erase(0, 1);
            perr(shown + "\ninvalid contrast\n");
            return 198;
        }
        // The contrast is attached before the item is handed out, so a failure here adds nothing
        // to out.
        if (int32_t e = fv_attach_user_contrast_rec(it.kind, it.rec, vec, n)) return e;
        out->push_back(it);
        return 0;
    }
};

// The parse proper into t (new, or the parse result's table receiving more
// terms), and what follows it. On failure a new table is freed; an
// existing one is freed with the rest of level 0 of the parse result.
int32_t parse_into(const char* text, const fv_parse_opts& opts, fv_toc* t, bool fresh, bool from_cursor,
                   size_t* consumed, syn_block* parse)
{
    parser ps(text ? text : "", opts, t, from_cursor);
    // Latent names declared before stay in the list.
    int32_t rc = opts.latent ? lv_list_ensure() : 0;
    // The contexts and lists of the descent live on the heap: running out
    // of memory for them ends the parse with 909 and no message.
    try {
        if (rc == 0) rc = ps.run();
    } catch (const std::bad_alloc&) {
        rc = 909;
    }
    // Set on failure as well, where it tells how far the reading got.
    if (consumed) *consumed = ps.consumed();
    // An error can leave the scratch records of an unfinished term behind, so they are dropped
    // here whatever the outcome.
    obj_free_type(fv_kind(FVK_COMIT, 0));
    obj_free_type(fv_kind(FVK_OLIST, 0));
    if (rc == 0) {
        t->state = FVS_PARSED;
        // Only terms that reached the table count, so text made up of blanks also fails with 100.
        if (opts.required && t->nterms == 0) {
            perr("varlist required\n");
            rc = 100;
        }
    }
    // Operated variables need the dataset's time settings.
    if (rc == 0 && t->has_tsops) rc = syn_ts_settings();
    // These steps need the finished table and run only while rc is still 0, so the first failure
    // decides the code returned.
    if (rc == 0) rc = fv_apply_char_bases(t, 1);
    if (rc == 0 && !opts.fv_ok) {
        // Checked after parsing, when the table has its counts. Factor terms are reported first;
        // the interaction message appears when the table has interactions but nothing counted in
        // the other two.
        if (t->nfterms > 0 || t->novterms > 0) {
            perr("factor variables not allowed\n");
            rc = 101;
        } else if (t->niterms > 0) {
            perr("interaction operators not allowed\n");
            rc = 101;
        }
    }
    fv_free_scratch_levels();
    if (rc) {
        if (fresh) fv_toc_free(t, 1);
        fv_free_level(parse, 0);
        return rc;
    }
    // Handed over only on success; from here on the parse result holds the table.
    if (parse) parse->fvtab = t;
    return 0;
}

}  // namespace

int32_t fv_parse_text(const char* text, const fv_parse_opts& opts, fv_toc** out, syn_block* parse)
{
    *out = nullptr;
    fv_free_scratch_levels();
    if (parse) fv_free_level(parse, 0);
    fv_toc* t = fv_toc_new("");
    if (!t) return 950;
    // Set before the first factor is read, since records are made while the text is being parsed.
    t->no_default_base = opts.no_default_base;
    if (int32_t rc = parse_into(text, opts, t, true, false, nullptr, parse)) return rc;
    *out = t;
    return 0;
}

int32_t fv_toc_apply_tsops(fv_toc** slot, const char* ops)
{
    if (!ops || !*ops || !*slot) return 0;
    fv_toc* old = *slot;
    fv_toc* t = fv_toc_new("");
    if (!t) return 950;
    const fv_parse_opts opts;
    // The parser serves here for its rebuilding methods alone; its text is empty and run() is not
    // called.
    parser ps("", opts, t);
    int32_t rc = 0;
    try {
        rc = ps.apply_ops(old, ops);
    } catch (const std::bad_alloc&) {
        rc = 909;
    }
    // The old table is still in the slot and untouched, so a failure costs the caller nothing but
    // the new one.
    if (rc) {
        fv_toc_free(t, 0);
        return rc;
    }
    // A state beyond FVS_PARSED is not carried over, as the new table has only been through this
    // step; an earlier state is kept.
    t->state = old->state < FVS_PARSED ? old->state : FVS_PARSED;
    t->has_tsops = 1;
    // Has to wait until now, because the new terms were built by reading the old records.
    fv_toc_free(old, 0);
    *slot = t;
    return 0;
}

fv_parse_opts fv_opts_of(const syn_block* b)
{
    // fvopt: 0 the anova form ("/" and "|"), 1 latent variables, 2 every
    // variable a factor variable unless c., 3 "@", "|" and contrast
    // operators.
    fv_parse_opts o;
    o.latent = b->fvopt[1] != 0;
    o.fv_default = b->fvopt[2] != 0;
    o.at_coding = b->fvopt[3] != 0;
    o.ts_ok = b->sp_ts != SYN_REFUSED;
    o.fv_ok = b->sp_fv == 1;
    o.slash_bar = b->fvopt[0] != 0;
    o.required = b->sp_vl == 1;
    return o;
}

int32_t fv_parse_varlist(tok_cursor* cur, syn_block* parse, const char* text, int clear)
{
    const fv_parse_opts opts = fv_opts_of(parse);
    fv_free_scratch_levels();
    if (clear) fv_free_level(parse, 0);
    fv_toc* t = static_cast<fv_toc*>(parse->fvtab);
    // A table already in the parse result receives further terms; parse_into() needs to know which
    // case it is in order to clean up after an error.
    const bool fresh = t == nullptr;
    if (fresh && !(t = fv_toc_new(""))) return 950;

    if (text) {
        // The command's own position is left where it was.
        tok_cursor saved;
        tok_save_full(cur, &saved);
        // The whole text must be used up here. The code is kept in rc so that the cursor is
        // restored after a failure as well.
        int32_t rc = parse_into(text, opts, t, fresh, false, nullptr, parse);
        tok_restore_full(&saved, cur);
        return rc;
    }

    // A token pushed back is read again first.
    std::string buffer;
    size_t held = 0;
    const char* rest = tok_rest(cur);
    if (cur->pushed_back) {
        // The token is put back in front of the remaining text with one blank. held counts both,
        // so it can be taken off the bytes used.
        buffer = std::string(cur->token) + " ";
        held = buffer.size();
        buffer += rest;
    }
    size_t used = 0;
    int32_t rc = parse_into(held ? buffer.c_str() : rest, opts, t, fresh, true, &used, parse);
    // For the token "price" held is 6, so 11 bytes used move the cursor 5 bytes into rest. When
    // the parse stops within the token, for instance because it is "if", used is below held and
    // the token stays pushed back for the command. After an error the cursor is not moved.
    if (rc == 0 && used >= held) {
        cur->pos = rest + (used - held);
        cur->start = nullptr;
        cur->pushed_back = 0;
        cur->redelivered = 0;
    }
    return rc;
}

}  // namespace fvl
