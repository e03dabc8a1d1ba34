// The factor-variable varlist parser (recursive descent over the text).
#include "matrix/fv_parse.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/numlist.h"
#include "interp/syntax.h"
#include "interp/tsops.h"
#include "interp/varlist.h"
#include "matrix/fv_base.h"
#include "matrix/fv_iterm.h"
#include "matrix/stripes.h"

namespace fvl {

namespace {

// The period, *, ? and ~ are not in the list, so a word keeps its operator prefix and its
// wildcards: i.x and ab* are each one word. The hyphen is in it, which is what lets a range such
// as a-c split into two names.
constexpr const char* kDelims = " \\\"'`:;,<>/!@|#$%^&()-+=[]{}";
constexpr size_t kOpsMax = 80;

bool is_delim(char c) { return c == '\0' || c == '\t' || strchr(kDelims, c) != nullptr; }

void perr(const std::string& text)
{
    out_level_scope lv(OUT_ERROR);
    out_text(text.c_str());
}

// One operand of an interaction or one top-level item: a record and how it
// joins the table.
struct item {
    uint32_t kind;
    void* rec;
    uint8_t omitted;
};
using items = std::vector<item>;

// What an operand inherits from the constructs around it. It is copied before being changed on the
// way down, so a setting made for one group or interaction never leaks to the terms that follow
// it.
struct ctx {
    uint8_t in_parens = 0;
    uint8_t omitted = 0;
    uint8_t factor = 0;
    uint8_t in_inter = 0;
    uint8_t in_bound = 0;
    std::string ops;  // time-series text inherited from operator groups
    int32_t depth = 0;
};

// Control runs from run to terms to term to operand, and from there to bound, group_terms or
// simple, the first two calling term again for what is inside parentheses. Every level hands back
// items pointing to records, and only emit, called at the top level, turns items into terms of the
// table. The text and the options are held by pointer and reference, so both must outlive the
// parser.
class parser {
public:
    parser(const char* text, const fv_parse_opts& o, fv_toc* t, bool from_cursor = false)
        : s_(text), o_(o), t_(t), from_cursor_(from_cursor)
    {
    }

    // Bytes of the text read; in cursor mode the parse ends before the first
    // syntax word, comma, "=", "[" or "%" and leaves them for the command.
    size_t consumed() const { return p_; }

    int32_t run()
    {
        ctx c;
        c.factor = o_.fv_default;
        skip();
        if (peek() == '/') {
            perr("invalid use of '/'\n");
            return 198;
        }
        items got;
        if (int32_t rc = terms(c, &got, true)) return rc;
        skip();
        // terms stops at a closing parenthesis without reading it. One still standing here was
        // never opened.
        if (peek() == ')') return err_rc(132);
        // A text parsed on its own must be used up. In cursor mode what is left belongs to the
        // command.
        if (peek() != '\0' && !from_cursor_) {
            perr(std::string("invalid varlist\n"));
            return 198;
        }
        return 0;
    }

private:
    const char* s_;
    size_t p_ = 0;
    const fv_parse_opts& o_;
    fv_toc* t_;
    bool from_cursor_;

    char peek() const { return s_[p_]; }
    void skip()
    {
        while (s_[p_] == ' ' || s_[p_] == '\t') ++p_;
    }
    // Moves past blanks as a side effect, so after a true answer the cursor stands on the
    // character that ended the list.
    bool at_end_of_terms()
    {
        skip();
        char c = peek();
        if (c == '\0' || c == ')' || c == ',' || c == '=' || c == '[' || c == '%') return true;
        return from_cursor_ && at_syntax_word();
    }
    // if, in, using or with as a whole word: where the command's own syntax
    // resumes after the varlist.
    bool at_syntax_word() const
    {
        // The delimiter test keeps variables whose names merely begin like a syntax word: the list
        // ends at "in 1/5", but "income" is read as a name.
        for (const char* w : {"if", "in", "using", "with"}) {
            const size_t n = strlen(w);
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

    // FVK_COMIT records note which continuous members carry an o. mark within an interaction. They
    // go after each top-level term, so that a mark in one term is not found again by the next.
    void free_term_scratch()
    {
        obj_free_type(fv_kind(FVK_COMIT, 0));
        obj_free_type(fv_kind(FVK_OLIST, 0));
    }

    int32_t terms(const ctx& c, items* out, bool top)
    {
        while (!at_end_of_terms()) {
            items got;
            if (int32_t rc = term(c, &got, top)) return rc;
            if (top) {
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
                if (top && t_->nterms > 0) {
                    // The slash is noted on the term before it, which works because that term has
                    // already been emitted. In "a b / c" in a new table, two terms exist when the
                    // slash is met, so slash[1] is set.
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
        // Looks ahead and then restores the cursor. term has to know the answer before it reads
        // the first operand, because a bare name is a factor inside an interaction and a plain
        // variable outside one: in "a#b" a is a factor, in "a b" it is not, unless the context
        // already makes it one.
        size_t save = p_;
        skip();
        if (peek() == '(') {
            skip_parens();
        } else {
            std::string w = word();
            if (!w.empty() && w.back() == '.' && peek() == '(') skip_parens();
        }
        skip();
        char ch = peek();
        p_ = save;
        return ch == '#' || ch == '@' || ch == '|';
    }

    // Stops after the parenthesis that matches the one at the cursor. If there is none it stops at
    // the end of the text, so the lookahead sees no separator and the error is left to the real
    // parse.
    void skip_parens()
    {
        int depth = 0;
        for (; s_[p_]; ++p_) {
            if (s_[p_] == '(') ++depth;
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
        if (looks_like_interaction()) {
            // Counts interactions nested through parentheses, which bounds the recursion. Operands
            // chained side by side with # do not raise it.
            if (c.depth >= 16) {
                perr("too many terms in interaction\n");
                return 103;
            }
            ic.in_inter = 1;
            // Only a c. prefix makes a member continuous from here on; operand checks for it after
            // the inherited factor setting.
            ic.factor = 1;
            ic.depth = c.depth + 1;
            // A parenthesized list used as an operand must hand its items back to be crossed, so
            // bound must not treat it as a top-level group and emit it.
            top = false;
        }
        bool dummy = false;
        if (int32_t rc = operand(ic, &acc, top, &dummy)) return rc;
        skip();
        while (peek() == '#' || peek() == '@' || peek() == '|') {
            char sep = peek();
            ++p_;
            bool full = false;
            if (sep == '#' && peek() == '#') {
                full = true;
                ++p_;
            }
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
            // Each operand may stand for several items, and every pair is joined: (a b)#(c d)
            // gives a#c, a#d, b#c and b#d, in that order.
            for (const item& x : acc)
                for (const item& y : b) {
                    item z{};
                    if (int32_t rc = product(x, y, sep == '#' ? 0 : sep, &z)) return rc;
                    r.push_back(z);
                }
            // The full form keeps what both sides had and adds the products. For a##b##c the first
            // pass leaves a, b, a#b, and the second adds c, then a#c, b#c, a#b#c, seven items in
            // all. With a single # the products replace the operands.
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

    // Compares record pointers, not names, and keeps the first position, so i.a##i.a stays a
    // single item.
    static void push_unique(items* list, const item& it)
    {
        for (const item& x : *list)
            if (x.kind == it.kind && x.rec == it.rec) return;
        list->push_back(it);
    }

    // Joins two items into one interaction record. Both are first spread into member lists, so an
    // operand that is itself an interaction adds its members to a flat list instead of being
    // nested.
    int32_t product(const item& x, const item& y, char sep, item* out)
    {
        fv_operand ox{x.kind, x.rec}, oy{y.kind, y.rec};
        fv_iterm ix, iy;
        fv_operand_image(&ix, &ox);
        fv_operand_image(&iy, &oy);
        // A factor member on both sides counts once (i.a#i.a is i.a).
        int32_t k = 0;
        // Closes up the right side's factors in place. k never passes j, so nothing is overwritten
        // before it is read, and each separator moves along with its member. Continuous members
        // are not compared: c.x#c.x keeps both, and the column is x squared.
        for (int32_t j = 0; j < iy.nfvars; ++j) {
            bool dup = false;
            for (int32_t q = 0; q < ix.nfvars && !dup; ++q) dup = ix.fvars[q] == iy.fvars[j];
            if (!dup) {
                iy.sep[k] = iy.sep[j];
                iy.fvars[k++] = iy.fvars[j];
            }
        }
        iy.nfvars = k;
        int32_t members = ix.nfvars + ix.nsvars + ix.nlvars + iy.nfvars + iy.nsvars + iy.nlvars;
        // After i.a#i.a the left side has one factor and the right side none. The left item is
        // then handed back as it is and no interaction record is asked for.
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
        // The item made from this record carries omitted 0, since simple notes an o. mark inside
        // an interaction in a FVK_COMIT record and not on the item.
        fv_iterm* r = nullptr;
        if (int32_t rc = fv_iterm_get(t_, &r, &a, &b, sep)) return rc;
        *out = {FVT_INTER, r, 0};
        return 0;
    }

    // The text of a word and its parenthesized parts (i(1 3).x, L(1/2).y,
    // i.(a b) up to its period).
    std::string word()
    {
        // A parenthesis after at least one character is taken whole, blanks included, so i(1 3).x
        // is one word. After a period it opens a group, so i.(a b) stops at "i." and operand goes
        // on from the parenthesis. An opening one that is never closed ends the word in front of
        // it.
        size_t q = p_;
        while (true) {
            char ch = s_[q];
            if (ch == '(' && q > p_) {
                int depth = 0;
                size_t r = q;
                for (; s_[r]; ++r) {
                    if (s_[r] == '(') ++depth;
                    if (s_[r] == ')' && --depth == 0) break;
                }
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
        p_ = q;
        return w;
    }

    int32_t operand(const ctx& c, items* out, bool top, bool* inter)
    {
        (void)inter;
        skip();
        if (peek() == '(') return bound(c, out, top);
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
        // Splits the word: used is the length of the prefix, ts takes its time-series letters and
        // op the factor settings. What follows used is the variable's name, or nothing when a
        // group comes next.
        if (int32_t rc = fv_op_parse(w.c_str(), &used, ts, op.get(), 1, o_.at_coding, 0, 0)) return rc;
        if (ts[0] && !o_.ts_ok) {
            perr("time-series operators not allowed\n");
            return 101;
        }
        ctx cc = c;
        // A factor setting comes from the context or from this prefix, and an explicit c.
        // overrides both, so c.x stays continuous inside an interaction.
        bool factor = cc.factor || op->factor;
        if (op->continuous) {
            factor = false;
        } else if (factor) {
            // The inherited operators are tested together with the word's own, so a D. or S. in
            // front of a group is caught for the factors inside it as well. If both letters occur,
            // S is the one named.
            std::string all = cc.ops + ts;
            if (all.find_first_of("DdSs") != std::string::npos) {
                char letter = all.find_first_of("Ss") != std::string::npos ? 'S' : 'D';
                if (c.in_inter) perr("invalid interaction specification;\n");
                out_level_scope lv(OUT_ERROR);
                out_ovtxf("{p 0 0 2}the '%c' operator is not allowed with factor variables{p_end}\n", letter);
                return 198;
            }
        }
        // Outer operators come first, and the limit applies to the joined text, so nested groups
        // can exceed it although each prefix is short.
        std::string ops = cc.ops + ts;
        if (ops.size() > kOpsMax) {
            perr("operator too long\n");
            return 1000;
        }
        std::string name = w.substr(used);
        if (name.empty() && peek() == '(') {
            // Operator group: the prefix applies to every term inside.
            (void)start;
            // The group starts from cc, and its own prefix is folded in: with L.(a b) both a and b
            // are read with ops "L". A c. prefix switches the factor setting off for the members,
            // an i. prefix switches it on.
            ctx g = cc;
            g.in_parens = 1;
            g.ops = ops;
            if (op->continuous) {
                g.factor = 0;
                g.omitted = op->omit;
            } else if (op->factor) {
                g.factor = 1;
            }
            ++p_;
            items inner;
            if (int32_t rc = group_terms(g, &inner, op.get())) return rc;
            out->insert(out->end(), inner.begin(), inner.end());
            return 0;
        }
        return simple(cc, name, ops, factor, op.get(), out);
    }

    // The terms of an operator group up to its ")".
    int32_t group_terms(const ctx& g, items* out, const fv_opspec* op)
    {
        // Lets simple give the group's levels and base to members that name none. The pointer
        // refers to the spec operand owns, so it is cleared once the terms have been read.
        group_prefix_ = op;
        while (!at_end_of_terms()) {
            items got;
            if (int32_t rc = term(g, &got, false)) return rc;
            out->insert(out->end(), got.begin(), got.end());
        }
        group_prefix_ = nullptr;
        return close_paren(false);
    }

    // Called when at_end_of_terms has stopped a list. A comma gets its own message, with a code
    // that depends on the kind of list; any other stop, the end of the text included, counts as
    // unbalanced.
    int32_t close_paren(bool bound_list)
    {
        skip();
        if (peek() == ')') {
            ++p_;
            return 0;
        }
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
        // Only a list standing by itself at the top level becomes a numbered group of the table.
        // Elsewhere the parentheses just collect items for the caller.
        bool header = top && !c.in_bound && !c.in_inter;
        b.in_bound = 1;
        // groups[0] counts the groups, groups[1] is the term where the first begins, and groups[k
        // + 1] is the term count after group k. For "y (a b) (c)" in a new table groups ends as 2,
        // 1, 3, 4. The start is taken before the group's terms are emitted.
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
            // At most four groups fit; a fifth ends the parse with 198, and parse_into then frees
            // what was built.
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
        // Resolves one name part to dataset variable numbers, appended in dataset order. With no
        // variables at all nothing can be found, hence 111 before any other test.
        if (ds_K == 0) return err_rc(111);
        static const char* const refused[] = {"byte", "int", "long", "float", "double", "strL", "_skip"};
        bool bad = name.size() > 128;
        for (const char* r : refused) bad = bad || name == r;
        // Refuses str followed only by digits, such as str20, while a name like strata passes.
        if (name.size() > 3 && name.compare(0, 3, "str") == 0 && name.find_first_not_of("0123456789", 3) == std::string::npos)
            bad = true;
        if (bad) {
            perr(name + " not allowed\n");
            return 101;
        }
        if (name == "_all") {
            // Names lie 129 bytes apart, variable v at offset 129 * (v - 1). Entries named (e) are
            // left out.
            for (uint32_t v = 1; v <= ds_K; ++v)
                if (strcmp(ds_nam + 129 * (v - 1), "(e)") != 0) vars->push_back(static_cast<int32_t>(v));
            return 0;
        }
        bool tilde = name.find('~') != std::string::npos;
        bool wild = name.find_first_of("*?") != std::string::npos;
        if (tilde && wild) {
            perr(name + ":  may not combine ~ and *-or-? notation\n");
            return 198;
        }
        if (wild) {
            for (uint32_t v = 1; v <= ds_K; ++v) {
                const char* nm = ds_nam + 129 * (v - 1);
                if (syn_wild_match(name.c_str(), static_cast<int32_t>(name.size()), nm,
                                   static_cast<int32_t>(strlen(nm))))
                    vars->push_back(static_cast<int32_t>(v));
            }
            // Relies on vars arriving empty, as simple passes it; otherwise a pattern without a
            // match would go unnoticed.
            if (vars->empty()) {
                out_level_scope lv(OUT_ERROR);
                out_ovtxf("variable {bf}%s{sf} not found\n", name.c_str());
                return 111;
            }
            return 0;
        }
        int32_t v = syn_var_lookup(name.c_str());
        // The lookup returns a variable number or a negated return code.
        if (v < 0) return -v;
        skip();
        // Blanks around the hyphen are allowed. If a is variable 3 and c is variable 5, a-c gives
        // 3, 4, 5. Equal ends give one variable, and a second name that comes earlier in the
        // dataset is an error.
        if (peek() == '-') {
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

    // The combinations of an operator text with a numlist (L(1/3) gives L1,
    // L2, L3).
    int32_t combos(const std::string& ops, std::vector<std::string>* out)
    {
        // Expands the first parenthesized list and recurses on the text after it: "L(1/2)S(3 4)"
        // gives L1S3, L1S4, L2S3, L2S4. Text without a list, even empty text, gives exactly one
        // combination, so a variable without operators still passes once through the loop in
        // simple.
        size_t open = ops.find('(');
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
            if (int32_t rc = combos(ops.substr(close + 1), &rest)) return rc;
            for (const std::string& r : rest) out->push_back(ops.substr(0, open) + std::to_string(nums[k]) + r);
        }
        return 0;
    }

    int32_t simple(const ctx& c, const std::string& name, const std::string& ops, bool factor,
                   const fv_opspec* op, items* out)
    {
        // Turns a name into records, one item for each variable and operator combination.
        // Variables form the outer loop, so L(1/2) over x and y gives L1.x, L2.x, L1.y, L2.y.
        std::vector<int32_t> vars;
        if (int32_t rc = names(name, &vars)) return rc;
        std::vector<std::string> combs;
        if (int32_t rc = combos(ops, &combs)) return rc;
        fv_opspec merged;
        const fv_opspec* prefix = op;
        // In i(1 3).(a b) each member takes the levels 1 and 3 from the group. A member with
        // levels or a base of its own keeps its own spec whole. The merge is made in a copy, which
        // must live as long as prefix points to it.
        if (group_prefix_ && !op->base && op->levels.count == 0) {
            merged = *op;
            merged.level = group_prefix_->level;
            merged.levels = group_prefix_->levels;
            merged.base = group_prefix_->base;
            prefix = &merged;
        }
        for (int32_t v : vars) {
            const char* vname = ds_nam + 129 * (v - 1);
            bool is_str = ds_is_str(ds_typ[v - 1]);
            for (const std::string& cb : combs) {
                syn_tsop rec{};
                if (!cb.empty())
                    if (int32_t rc = syn_tsop_parse(&rec, cb.c_str())) return rc;
                // A null key stands for no operator, both in the record getters and in
                // fv_comit_find.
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
                    // A string variable is accepted as a plain term; only operators on it, or its
                    // use as a factor, are refused.
                    if (is_str && key) {
                        perr(std::string(vname) + ":  may not use time-series operators on string variables\n");
                        return 109;
                    }
                    fv_svar* r = nullptr;
                    if (int32_t rc = fv_svar_get(t_, &r, vname, v, key)) return rc;
                    bool omitted = c.omitted || op->omit;
                    // Inside an interaction the item is absorbed into a joint record and its flag
                    // would be lost, so the mark is kept in a scratch record found by name and
                    // operator. An existing one is reused, so a repeated member adds no second
                    // record.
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
        return 0;
    }

    const fv_opspec* group_prefix_ = nullptr;
};

// The parse proper into t (new, or the parse result's table receiving more
// terms), and what follows it. On failure a new table is freed; an
// existing one is freed with the rest of level 0 of the parse result.
int32_t parse_into(const char* text, const fv_parse_opts& opts, fv_toc* t, bool fresh, bool from_cursor,
                   size_t* consumed, syn_block* parse)
{
    parser ps(text ? text : "", opts, t, from_cursor);
    int32_t rc = ps.run();
    // Set on failure too; the caller decides by the return code whether to use it.
    if (consumed) *consumed = ps.consumed();
    // The parser may have stopped in the middle of a term, before its own cleanup, so the scratch
    // records are freed here whatever the result.
    obj_free_type(fv_kind(FVK_COMIT, 0));
    obj_free_type(fv_kind(FVK_OLIST, 0));
    if (rc == 0) {
        t->state = FVS_PARSED;
        if (opts.required && t->nterms == 0) {
            perr("varlist required\n");
            rc = 100;
        }
    }
    // Operated variables need the dataset's time settings.
    if (rc == 0 && t->has_tsops) rc = syn_ts_settings();
    // Each step from here on runs only while rc is still 0, so the first failure decides the code
    // returned, and every path reaches the cleanup below.
    if (rc == 0) rc = fv_apply_char_bases(t, 1);
    // Judged on the finished table's counts and not during the parse, so a syntax error is
    // reported ahead of a refusal of factor variables.
    if (rc == 0 && !opts.fv_ok) {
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
    // The parse result takes the table only after every check has passed. Until then a new table
    // is reachable through t alone, which is why the failure branch frees it itself.
    if (parse) parse->fvtab = t;
    return 0;
}

}  // namespace

int32_t fv_parse_text(const char* text, const fv_parse_opts& opts, fv_toc** out, syn_block* parse)
{
    *out = nullptr;
    fv_free_scratch_levels();
    // parse may be null, and the table is then handed over through out alone. When it is given,
    // its level 0 is cleared first and both it and out end up pointing to the same table.
    if (parse) fv_free_level(parse, 0);
    fv_toc* t = fv_toc_new("");
    if (!t) return 950;
    t->no_default_base = opts.no_default_base;
    if (int32_t rc = parse_into(text, opts, t, true, false, nullptr, parse)) return rc;
    *out = t;
    return 0;
}

// Time-series operators are allowed unless refused outright, while factor variables and a required
// list need exactly 1 in their fields. Options not set here keep their defaults.
fv_parse_opts fv_opts_of(const syn_block* b)
{
    fv_parse_opts o;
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
    // Read only after the optional clearing. Without clearing, a table already there receives the
    // new terms behind its own, and a failed parse then frees level 0 with it.
    fv_toc* t = static_cast<fv_toc*>(parse->fvtab);
    const bool fresh = t == nullptr;
    if (fresh && !(t = fv_toc_new(""))) return 950;

    if (text) {
        // The command's own position is left where it was.
        tok_cursor saved;
        // The cursor is put back after success and failure alike.
        tok_save_full(cur, &saved);
        int32_t rc = parse_into(text, opts, t, fresh, false, nullptr, parse);
        tok_restore_full(&saved, cur);
        return rc;
    }

    // A token pushed back is read again first.
    std::string buffer;
    size_t held = 0;
    const char* rest = tok_rest(cur);
    // The pushed-back token and one blank go in front of the remaining text, and held is their
    // length. With token "mpg" and rest "wt, r", held is 4 and the parse stops at the comma with
    // used 6, so the position becomes rest + 2, the comma in the command's own text.
    if (cur->pushed_back) {
        buffer = std::string(cur->token) + " ";
        held = buffer.size();
        buffer += rest;
    }
    size_t used = 0;
    int32_t rc = parse_into(held ? buffer.c_str() : rest, opts, t, fresh, true, &used, parse);
    // If the parse stopped inside the pushed-back token, for instance because it is "if", the
    // cursor stays as it was and the token is delivered again. The new position is counted from
    // rest and never from buffer, which is gone after the return.
    if (rc == 0 && used >= held) {
        cur->pos = rest + (used - held);
        cur->start = nullptr;
        cur->pushed_back = 0;
        cur->redelivered = 0;
    }
    return rc;
}

}  // namespace fvl
