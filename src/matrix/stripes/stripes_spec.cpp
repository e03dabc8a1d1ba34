// Stripe element specifications: one element text parsed into an ms_spec
// (equation, plain and error names, factor levels, latent variables and
// '#' and '*' interactions), a spec appended to a stripe, an element read
// back as a spec, parameter names such as cov(x,y), and balanced copies.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "core/utf8.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "interp/syntax/names.h"
#include "matrix/stripes/stripes.h"
#include "matrix/stripes/stripes_pool.h"

using namespace ms_pool;

// Every byte is zeroed first, so counts, flags and texts start empty. Two things cannot start at
// zero: value begins as system missing, and each vs entry begins at -1, because 0 could be a real
// level there.
void ms_spec_init(ms_spec* spec)
{
    memset(spec, 0, sizeof *spec);
    spec->value = MV_SYS;
    for (int32_t& v : spec->vs) v = -1;
}

// Only the latent level counts are reset. Names, operators and the member counts keep what they
// held, so this is no substitute for ms_spec_init.
void ms_clear_members(ms_spec* spec)
{
    for (ms_lpart& l : spec->latent) l.n_levels = 0;
}

namespace {

// Limit on an equation's text as typed, tested before any rewriting; a text of this length or
// longer is refused. The rewritten text is then held to MS_EQ_MAX.
constexpr int32_t EQ_TEXT_MAX = 5292;

// A cursor over one element text. The methods move p forward as they read and write what they find
// into spec, which the caller owns. They return 0 or a return code, and a caller must still
// compare p with the end of t to learn whether everything was read. The member order matters,
// since objects are built with a brace list.
struct parser {
    std::string t;  // the text being parsed
    size_t p = 0;
    ms_spec* spec;
    int32_t level;
    int quiet;
    bool blanks = false;  // names may hold blanks (a quoted element)

    char peek() const { return p < t.size() ? t[p] : '\0'; }

    // Returns 198 whether or not anything is printed, so a caller can return the result directly
    // and quiet changes the output only.
    int32_t lines(const char* first, const std::string& second)
    {
        if (quiet) return 198;
        out_level_scope lv(OUT_ERROR);
        out_text(first);
        out_text("\n");
        out_text(second.c_str());
        out_text("\n");
        return 198;
    }
    int32_t line(const char* text)
    {
        if (quiet) return 198;
        out_level_scope lv(OUT_ERROR);
        out_text(text);
        out_text("\n");
        return 198;
    }
    int32_t bad_name(int kind, const std::string& name) { return quiet ? 198 : err_name(kind, name.c_str()); }
    int32_t inter_msg(const std::string& what) { return lines("invalid interaction specification;", what); }
    int32_t latent_msg(const std::string& what) { return lines("invalid latent variable specification;", what); }

    // The characters that end a name depend on the syntax level. At 1000 the text a#b is one name,
    // because only a period stops it; from 1100 the name is a and the cursor rests on the joiner.
    // Brackets and arrows count from 1300.
    const char* delims() const
    {
        if (level < 1100) return ".";
        if (level < 1300) return ".@#|*";
        return ".<>@#|*[]";
    }

    int32_t member(bool in_inter, char sep);
    int32_t label_level(const std::string& name, const char* text, int32_t* level);
    int32_t latent_levels(ms_lpart* l);
    int32_t hash();
    int32_t star();
    int32_t elem();
    int32_t omitted_rule();
};

// Reads one operator and name at the cursor. Outside an interaction it fills slot 0 and sets the
// type; inside one it takes the next free slot among the factors, variables or latent variables
// and leaves the type to elem. The argument sep is the joiner just before this member, with 0 for
// '#', '*' or no joiner.
int32_t parser::member(bool in_inter, char sep)
{
    fv_opspec op;
    char ts[MS_TS_MAX + 1];
    size_t used = 0;
    if (level >= 1100) {
        if (int32_t rc = fv_op_parse_stripe(t.c_str() + p, &used, ts, &op, quiet)) return rc;
    } else {
        // The old rule: op.name, the operator text before the last period.
        op = fv_opspec{};
        op.vs_level = -1;
        ts[0] = '\0';
        // The search is for the last period, so stacked operators stay together: L2.D.x has it at
        // offset 4, which gives the operator text L2.D, a used count of 5 and the name x. A period
        // before the cursor belongs to text already read and is ignored.
        const size_t dot = t.rfind('.');
        if (dot != std::string::npos && dot >= p) {
            const std::string o = t.substr(p, dot - p);
            if (o.size() > MS_TS_MAX) return bad_name(1, o);
            strcpy(ts, o.c_str());
            op.time_series = !o.empty();
            used = dot + 1 - p;
        }
    }
    // The operator text is put in normal form before its length is tested against MS_OP_MAX, since
    // the normal form is what gets stored. The raw text had only to fit the ts buffer.
    if (*ts) {
        if (int32_t rc = fv_tsop_normalize(ts, quiet)) return rc;
        if (strlen(ts) > MS_OP_MAX) return bad_name(1, ts);
    }
    p += used;
    // The name runs to the next delimiter.
    const char* d = delims();
    size_t e = p;
    while (e < t.size() && !strchr(d, t[e]) && (blanks || t[e] != ' ')) ++e;
    const std::string name = t.substr(p, e - p);
    p = e;
    // A name holding blanks, possible only for a quoted element, is accepted only when it carries
    // no operator at all.
    const bool any_op = op.factor || op.base || op.bn || op.continuous || op.error_term || op.omit ||
                        op.time_series || op.vs || op.contrast;
    if (name.find(' ') != std::string::npos && any_op) return bad_name(1, name);
    // Two limits apply: bytes, so the name fits its field, and display columns, so a name in a
    // multibyte script is measured by the width it prints at.
    if (name.size() > MS_NAME_MAX || u8_display_width(name.c_str(), -1) > 32) return bad_name(1, name);

    // A latent variable is recognised by the bracket that follows a valid name. If the name is not
    // valid the bracket stays unread, and the caller finds it as text left over.
    if (level >= 1300 && peek() == '[' && syn_check_name(name.c_str(), 0) == 0) {
        if (op.factor || op.base || op.bn || op.contrast || op.vs)
            return latent_msg("factor variable operators are not allowed");
        if (op.time_series) return latent_msg("time-series operators are not allowed");
        const int32_t j = in_inter ? spec->n_latent : 0;
        if (j >= MS_MEMBERS) return bad_name(2, name);
        if (in_inter) {
            if (sep == '|' || sep == '@') return inter_msg(std::string("'") + sep + "' may not be used with latent variables");
            spec->l_omit[j] = op.omit;
            spec->l_err[j] = op.error_term;
        } else {
            spec->omitted = op.omit;
            spec->l_err[0] = op.error_term;
            spec->type = 3;
        }
        ms_lpart& l = spec->latent[j];
        snprintf(l.op, sizeof l.op, "%s", ts);
        snprintf(l.name, sizeof l.name, "%s", name.c_str());
        if (int32_t rc = latent_levels(&l)) return rc;
        // The count rises only once the bracket list has been read, so a latent variable that
        // failed is not counted as a member.
        spec->n_latent = j + 1;
        return 0;
    }
    if (op.factor || op.level_given) {
        const int32_t j = in_inter ? spec->n_factor : 0;
        if (j >= MS_MEMBERS) return bad_name(2, name);
        if (in_inter) {
            spec->f_omit[j] = op.omit;
            // Entry j - 1 holds the joiner between factors j - 1 and j. In 1.a|2.b the second
            // factor has j = 1, so '|' goes into sep[0]. A plain '#' arrives as 0 and leaves the
            // entry alone.
            if (j > 0 && sep) {
                spec->sep[j - 1] = static_cast<uint8_t>(sep);
                if (ms_user_version() > 1400) spec->any_sep = 1;
            }
        } else {
            spec->omitted = op.omit;
            spec->type = 2;
        }
        // Three states are kept: 0 for no mark, 1 for a base level and 2 for bn. The difference
        // between 1 and 2 matters in omitted_rule, where only 1 counts as omitted.
        spec->base[j] = op.bn ? 2 : op.base ? 1 : 0;
        spec->coding[j] = op.contrast;
        spec->vs[j] = op.vs ? op.vs_level : -1;
        ms_fpart& f = spec->factor[j];
        if (name.empty()) return bad_name(2, name);
        snprintf(f.op, sizeof f.op, "%s", ts);
        snprintf(f.name, sizeof f.name, "%s", name.c_str());
        // A level may be given as a number or as value-label text. The text is turned into its
        // number here, because the spec stores numbers only; a level given in any other form is
        // refused.
        if (op.level.kind == 7) {
            if (int32_t rc = label_level(name, op.level.label, &f.level)) return rc;
        } else if (op.level.kind == 1) {
            f.level = op.level.value;
        } else {
            return bad_name(2, name);
        }
        spec->n_factor = j + 1;
        return 0;
    }
    const int32_t j = in_inter ? spec->n_var : 0;
    if (j >= MS_MEMBERS) return bad_name(2, name);
    if (in_inter) {
        if (sep == '|' || sep == '@')
            return inter_msg(std::string("'") + sep + "' may not be used with continuous variables");
        spec->v_omit[j] = op.omit;
        spec->v_err[j] = op.error_term;
        // Records that a variable came before any factor. It is set for c.x#1.a and left unset for
        // 1.a#c.x.
        if (j == 0 && spec->n_factor == 0) spec->vars_first = 1;
        if (name.empty()) return bad_name(2, name);
    } else {
        // An element needs a name.
        if (name.empty()) return bad_name(1, name);
        spec->omitted = op.omit;
        // Type 1 is an error term and type 0 a plain variable; v_err repeats this so that code
        // handling interactions and single elements can read the same flag.
        spec->type = op.error_term ? 1 : 0;
        spec->v_err[0] = op.error_term;
        spec->vars_first = 1;
    }
    snprintf(spec->var[j].op, sizeof spec->var[j].op, "%s", ts);
    snprintf(spec->var[j].name, sizeof spec->var[j].name, "%s", name.c_str());
    spec->n_var = j + 1;
    return 0;
}

// The level a value-label text stands for in the label of variable name.
int32_t parser::label_level(const std::string& name, const char* text, int32_t* level)
{
    // A result of zero or less from the lookup is a return code with its sign changed, which the
    // next line turns back. A positive result is a variable number counted from 1, hence the v - 1
    // in the offsets below.
    const int32_t v = quiet ? syn_var_find(name.c_str(), 11, !set_varabbrev) : syn_var_find(name.c_str(), 1, !set_varabbrev);
    if (v <= 0 || v > static_cast<int32_t>(ds_K)) return v > 0 ? 111 : -v;
    const char* set_name = ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    const std::string var = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    if (!*set_name) {
        if (!quiet) {
            out_level_scope lv(OUT_ERROR);
            out_text(("variable " + var + " does not have a value label\n").c_str());
        }
        return 111;
    }
    const vl_set* set = vl_find(set_name);
    if (!set) return quiet ? 111 : err_not_found(text);
    double value;
    // The range test is written as a negated conjunction so that a NaN fails it too. Without it
    // the conversion to a 32-bit integer would be undefined for a value outside that range.
    if (vl_value_of(set, text, &value) || !(value >= INT32_MIN && value <= INT32_MAX)) {
        if (!quiet) {
            out_level_scope lv(OUT_ERROR);
            out_text(("\"" + std::string(text) + "\" not found in value label " + set_name + "\n").c_str());
        }
        return 111;
    }
    *level = static_cast<int32_t>(value);
    return 0;
}

// Expects the cursor on the opening bracket and leaves it just past the closing one. Names and
// arrows must alternate, blanks between them are skipped, and an empty list is refused because a
// name is required first.
int32_t parser::latent_levels(ms_lpart* l)
{
    ++p;  // '['
    char dir = 0;
    int32_t n = 0;
    std::string names[MS_MEMBERS + 1];
    for (;;) {
        while (peek() == ' ') ++p;
        if (p >= t.size()) return latent_msg("unmatched open bracket");
        size_t e = p;
        while (e < t.size() && !strchr("<>[] ", t[e])) ++e;
        const std::string word = t.substr(p, e - p);
        if (word.empty() || syn_check_name(word.c_str(), 0) != 0) {
            const std::string tok = word.empty() ? std::string(1, t[p]) : word;
            return latent_msg("'" + tok + "' found '<', '>', or ']' expected");
        }
        // The test comes before the store, so at most MS_MEMBERS names reach the spec's level
        // array.
        if (n == MS_MEMBERS) return latent_msg("too many level variables specified");
        names[n++] = word;
        p = e;
        while (peek() == ' ') ++p;
        const char c = peek();
        if (c == ']') {
            ++p;
            break;
        }
        if (c == '\0') return latent_msg("unmatched open bracket");
        if (c != '<' && c != '>') return latent_msg(std::string("'") + c + "' found '<', '>', or ']' expected");
        if (dir && dir != c) return latent_msg("both '<' and '>' detected within the same specification");
        // The first arrow fixes the direction for the whole list; a later arrow of the other kind
        // is refused, as the nesting order would be ambiguous.
        dir = c;
        ++p;
    }
    // The list runs from the outermost level inwards.
    if (dir == '<') std::reverse(names, names + n);
    // By now both spellings give the same order: [class<school] was reversed to school, class, and
    // [school>class] was already so. Specs can therefore be compared level by level, as
    // ms_parm_kind does.
    for (int32_t k = 0; k < n; ++k) snprintf(l->levels[k], sizeof l->levels[k], "%s", names[k].c_str());
    l->n_levels = n;
    return 0;
}

// An interaction is omitted only when every member is. With a factor at its base and a variable
// marked omitted the result is 1; with the same factor and an unmarked variable it is 0.
int32_t parser::omitted_rule()
{
    bool all = true;
    // A factor at its base counts as omitted; bn says it has no base.
    for (int32_t j = 0; j < spec->n_factor; ++j) all = all && (spec->f_omit[j] || spec->base[j] == 1);
    for (int32_t j = 0; j < spec->n_var; ++j) all = all && spec->v_omit[j];
    for (int32_t j = 0; j < spec->n_latent; ++j) all = all && spec->l_omit[j];
    spec->omitted = all;
    return 0;
}

int32_t parser::hash()
{
    // The counts are cleared because elem may run this a second time over the same text, and
    // member appends after whatever is counted.
    spec->n_factor = spec->n_var = spec->n_latent = 0;
    if (int32_t rc = member(true, 0)) return rc;
    // The test in member sees only the joiner before a variable. This one covers the joiner after
    // a leading variable, so '@' and '|' are refused on either side.
    const bool var_first = spec->n_var == 1;
    char c = peek();
    if (c == '*') return inter_msg("'*' may not be used in an interaction");
    if (var_first && (c == '@' || c == '|'))
        return inter_msg(std::string("'") + c + "' may not be used with continuous variables");
    if (c != '#' && c != '@' && c != '|') return bad_name(2, t);
    while ((c = peek()) == '#' || c == '@' || c == '|' || c == '*') {
        if (c == '*') return inter_msg("'*' may not be used in an interaction");
        ++p;
        if (int32_t rc = member(true, c == '#' ? 0 : c)) return rc;
    }
    omitted_rule();
    // Levels play no part in the comparison: 1.a#2.a is refused just as 1.a#1.a is, since both
    // name the same factor with the same operator.
    for (int32_t a = 0; a < spec->n_factor; ++a)
        for (int32_t b = a + 1; b < spec->n_factor; ++b)
            if (strcmp(spec->factor[a].name, spec->factor[b].name) == 0 &&
                strcmp(spec->factor[a].op, spec->factor[b].op) == 0)
                return line("interaction with duplicate factor variables not allowed");
    return 0;
}

// Members joined by '*', with '@' also accepted between them. Unlike hash it lets the same factor
// appear twice, which ms_parm_kind relies on to turn a covariance of a term with itself into a
// variance.
int32_t parser::star()
{
    spec->n_factor = spec->n_var = spec->n_latent = 0;
    if (int32_t rc = member(true, 0)) return rc;
    char c = peek();
    if (c == '#' || c == '|') return inter_msg("'*' may not be used in an interaction");
    if (c != '*') return bad_name(2, t);
    while ((c = peek()) == '*' || c == '@') {
        ++p;
        if (int32_t rc = member(true, c == '@' ? '@' : 0)) return rc;
    }
    if (c == '#' || c == '|') return inter_msg("'*' may not be used in an interaction");
    omitted_rule();
    return 0;
}

// Finds the first joiner outside parentheses and brackets, then picks the reader: hash for '#',
// '@' and '|', star for '*', and a single member otherwise. A blank or double quote met first also
// means a single member. Below level 1100 there are no interactions, so the scan is skipped.
int32_t parser::elem()
{
    if (level < 1100) return member(false, 0);
    int depth = 0;
    bool in_brackets = false;
    char first = '\0';
    for (size_t k = p; k < t.size() && !first; ++k) {
        const char c = t[k];
        if (c == '(') ++depth;
        else if (c == ')' && depth) --depth;
        else if (c == '[') in_brackets = true;
        else if (c == ']') in_brackets = false;
        else if (!depth && !in_brackets && strchr(" \"#@|*", c)) first = c;
    }
    if (first != '#' && first != '@' && first != '|' && first != '*') return member(false, 0);
    const bool is_hash = first != '*';
    spec->type = is_hash ? 4 : 5;
    const bool has_dot = t.find('.', p) != std::string::npos;
    if (has_dot) return is_hash ? hash() : star();
    // Without a period the text may be a plain name that holds the joiner.
    const size_t start = p;
    // The first attempt is silent because its failure may not be an error: the text can still turn
    // out to be a plain name.
    const int saved_quiet = quiet;
    quiet = 1;
    int32_t rc = is_hash ? hash() : star();
    quiet = saved_quiet;
    if (rc == 0) return 0;
    p = start;
    if (rc == 198) {
        const int32_t saved_level = level;
        // At level 1000 only a period ends a name, so the joiner becomes part of it. For a@b,
        // where a reads as a variable, hash returns 198 and this second reading gives one variable
        // named a@b. The members counted by the failed attempt are dropped first.
        level = 1000;
        const uint32_t type = spec->type;
        spec->n_factor = spec->n_var = spec->n_latent = 0;
        rc = member(false, 0);
        level = saved_level;
        if (rc) spec->type = type;
        return rc;
    }
    // Any other code is a real error, so the text is read again with the caller's own quiet
    // setting to print the message that the silent attempt held back.
    if (!quiet) rc = is_hash ? hash() : star();
    return rc;
}

// The canonical text of a name part, in place of the text as parsed.
std::string canon(const ms_spec* spec)
{
    // Works on a copy, so blanking the equation leaves the caller's spec as it was and the text
    // covers the name part alone. An empty result means the text could not be made, and callers
    // must allow for it.
    auto copy = std::make_unique<ms_spec>(*spec);
    copy->eq[0] = '\0';
    std::string buf(16 * MS_SPEC_NAME_MAX, '\0');
    if (ms_spec_text(copy.get(), 2, 0, buf.data(), buf.size())) return "";
    return buf.c_str();
}

// Parses text as a name part into spec (cleared first): 0 when all of it
// parsed.
int32_t parse_name_part(const std::string& text, ms_spec* spec, int32_t level, int quiet)
{
    ms_spec_init(spec);
    parser q{text, 0, spec, level, quiet};
    if (int32_t rc = q.elem()) return rc;
    // The value -1 marks text left unread after a successful parse. It is not a return code, and
    // ms_parm_canon changes it to 198 before passing it on.
    return q.p == text.size() ? 0 : -1;
}

// The parameter forms: the function kind (1 mean ... 5 sd) taken for the
// inside, 0 for none; *canon_text the rewritten text.
int32_t parm_form(const std::string& text, int32_t level, bool eq_rules, std::string* rewritten, bool* inside_ok)
{
    *inside_ok = false;
    const size_t paren = text.find('(');
    // An empty text has no parenthesis and leaves at the first test, so back() is never called on
    // it.
    if (paren == std::string::npos || text.back() != ')') return 0;
    // In an equation name the function may follow a prefix ending in an underscore. For e_cov(x,y)
    // the parenthesis is at 5 and the underscore at 1, so matching starts at 2, where cov( ends
    // exactly at the parenthesis. The prefix is put back unchanged in the rewritten text.
    const size_t under = eq_rules ? text.rfind('_', paren) : std::string::npos;
    const size_t from = under == std::string::npos ? 0 : under + 1;
    static const char* const fns[] = {"mean(", "var(", "cov(", "corr(", "sd("};
    int32_t fn = 0;
    for (int32_t k = 0; k < 5 && !fn; ++k)
        if (text.compare(from, strlen(fns[k]), fns[k]) == 0 && from + strlen(fns[k]) == paren + 1) fn = k + 1;
    if (!fn) return 0;
    std::string inside = text.substr(paren + 1, text.size() - paren - 2);
    // Commas become '*' so that the interaction reader can split the arguments; they are turned
    // back after the canonical text is made. The level is raised to at least 1100 below because
    // lower levels have no interactions.
    std::replace(inside.begin(), inside.end(), ',', '*');
    auto spec = std::make_unique<ms_spec>();
    if (parse_name_part(inside, spec.get(), std::max(level, 1100), 1) != 0) return 0;
    *inside_ok = true;
    const uint32_t type = spec->type;
    int32_t kind = 0;
    // The function written need not be the function returned. For var, cov and corr the arguments
    // decide: cov(x,x) comes back as 2 and is rewritten as var(x), while var with two different
    // variables comes back as 3, a covariance. For mean and sd the kind is kept or refused.
    switch (fn) {
    case 1: kind = type <= 1 || (!eq_rules && type == 3) ? 1 : 0; break;
    case 2:
    case 3: kind = ms_parm_kind(spec.get(), 0); break;
    case 4: kind = ms_parm_kind(spec.get(), 1); break;
    default: kind = type <= 1 || type == 3 ? 5 : 0; break;
    }
    if (!kind) return 0;
    static const char* const names[] = {"", "mean(", "var(", "cov(", "corr(", "sd("};
    // This must follow the switch, since ms_parm_kind may have reduced two equal members to one in
    // the spec.
    std::string in = canon(spec.get());
    std::replace(in.begin(), in.end(), '*', ',');
    *rewritten = text.substr(0, from) + names[kind] + in + ")";
    return kind;
}

// An equation text into spec->eq.
int32_t parse_eqname(const std::string& text, ms_spec* spec, int32_t level, int quiet)
{
    std::string eq = text;
    if (level >= 1100) {
        // From level 1100 an equation is tried as a parameter form, then as a name part, and takes
        // the canonical text of whichever fits.
        if (eq.size() >= static_cast<size_t>(EQ_TEXT_MAX)) return quiet ? 198 : err_name(1, eq.c_str());
        std::string rewritten;
        bool inside_ok;
        if (parm_form(eq, level, true, &rewritten, &inside_ok)) {
            eq = rewritten;
        } else if (!eq.empty() && eq != "_") {
            // The trial parse is quiet, and its failure is no error: an equation name need not be
            // a valid term, and then stays as typed.
            auto part = std::make_unique<ms_spec>();
            if (parse_name_part(eq, part.get(), level, 1) == 0) {
                const std::string c = canon(part.get());
                if (!c.empty()) eq = c;
            }
        }
    } else if (eq.find('.') != std::string::npos) {
        // Below level 1100 an equation may not carry operators. The message names everything
        // before the last period, so L.D.y reports L.D.
        const std::string op = eq.substr(0, eq.rfind('.'));
        return quiet ? 198 : err_op_invalid(op.c_str());
    }
    // Tested after rewriting, since the canonical text can differ in length from the typed one. A
    // lone underscore then stands for no equation and is stored as empty.
    if (eq.size() > static_cast<size_t>(MS_EQ_MAX)) return quiet ? 198 : err_name(1, eq.c_str());
    if (eq == "_") eq.clear();
    snprintf(spec->eq, sizeof spec->eq, "%s", eq.c_str());
    return 0;
}

}  // namespace

// Mode 0 reads an equation and a name, mode 1 an equation alone, mode 2 a name alone; any other
// mode returns 0 without parsing. The text comes from the argument when given, else from the rest
// of the cursor. With init zero the spec is not cleared, so parts the text does not mention keep
// their earlier values.
int32_t ms_parse_spec(tok_cursor* cur, ms_spec* spec, const char* text, int32_t level, int quiet, int mode,
                      int init)
{
    if (init) ms_spec_init(spec);
    std::string all = text ? text : (cur ? tok_rest(cur) : "");
    // The cursor is moved to its end before anything is checked, so it is used up even when the
    // parse fails.
    if (!text && cur) cur->pos += strlen(cur->pos);
    if (mode < 0 || mode > 2) return 0;
    const size_t b = all.find_first_not_of(' '), e = all.find_last_not_of(' ');
    all = b == std::string::npos ? "" : all.substr(b, e - b + 1);
    auto leftover = [&](const std::string& rest) {
        if (!quiet) {
            out_level_scope lv(OUT_ERROR);
            out_text("invalid matrix stripe;\n");
            out_text(rest.c_str());
            out_text("\n");
        }
        return static_cast<int32_t>(198);
    };
    // A whole element in simple or compound double quotes is the text inside.
    bool quoted_eq = false, quoted = false;
    std::string qeq;
    if (all.size() >= 2 && all[0] == '"') {
        const size_t close = all.find('"', 1);
        if (close == std::string::npos) return leftover(all);
        // In mode 0 a closing quote directly followed by a colon means that only the equation was
        // quoted: "my eq":x gives the equation my eq and leaves :x for the name. Anything else
        // after the closing quote is an error.
        if (mode != 0 || close + 1 >= all.size() || all[close + 1] != ':') {
            if (close + 1 < all.size()) return leftover(all.substr(close + 1));
            all = all.substr(1, close - 1);
            quoted = true;
        } else {
            quoted_eq = true;
            qeq = all.substr(1, close - 1);
            all = all.substr(close + 1);
        }
    } else if (all.size() >= 4 && all[0] == '`' && all[1] == '"') {
        // The last closing pair is used, so the text may itself contain quotes. A position below 2
        // means the match shares the double quote of the opening pair, and there is no real
        // closing pair.
        const size_t close = all.rfind("\"'");
        if (close == std::string::npos || close < 2) return leftover(all);
        if (close + 2 < all.size()) return leftover(all.substr(close + 2));
        all = all.substr(2, close - 2);
        quoted = true;
    }
    if (mode == 1) {
        // A single trailing colon is accepted, so eq and eq: mean the same here; any text after
        // the colon is reported as left over.
        const size_t colon = all.find(':');
        if (colon != std::string::npos && colon + 1 != all.size()) return leftover(all.substr(colon + 1));
        return parse_eqname(colon == std::string::npos ? all : all.substr(0, colon), spec, level, quiet);
    }
    std::string name = all;
    if (mode == 0) {
        if (quoted_eq) {
            if (int32_t rc = parse_eqname(qeq, spec, level, quiet)) return rc;
            if (all.empty() || all[0] != ':') return quiet ? 198 : err_rc(198);
            name = all.substr(1);
        } else if (!all.empty() && all[0] == '/') {
            // A leading slash is short for an equation with only a constant: /lnsigma becomes the
            // equation lnsigma and the name _cons. A blank or colon after it is refused.
            const std::string eq = all.substr(1);
            const size_t extra = eq.find_first_of(" :");
            if (extra != std::string::npos) return leftover(eq.substr(extra));
            if (int32_t rc = parse_eqname(eq, spec, level, quiet)) return rc;
            name = "_cons";
        } else if (!all.empty() && all[0] == ':') {
            name = all.substr(1);
        } else {
            // The equation runs to the first colon.
            const size_t colon = all.find(':');
            if (colon != std::string::npos) {
                if (int32_t rc = parse_eqname(all.substr(0, colon), spec, level, quiet)) return rc;
                name = all.substr(colon + 1);
                // An equation with nothing after its colon is complete, and the spec's name part
                // is not touched. A colon alone, or empty text, does not get here and fails below
                // for want of a name.
                if (name.empty()) return 0;
            }
        }
        if (name.empty()) return quiet ? 198 : err_rc(198);
    }
    parser q{name, 0, spec, level, quiet};
    // Quoting only the equation also lets the name after it hold blanks.
    q.blanks = quoted || quoted_eq;
    if (int32_t rc = q.elem()) return rc;
    if (q.p != name.size()) return leftover(name.substr(q.p));
    return 0;
}

// ---- Appending and reading back ----------------------------------------------------------

int32_t ms_append_spec(ms_stripe* s, const ms_spec* spec)
{
    if (!s) return err_rc(950);
    if (strlen(spec->eq) > MS_EQ_MAX) return err_name(1, spec->eq);
    if (spec->type > 5) return err_rc(198);
    if (spec->type == 3 && spec->latent[0].n_levels > MS_MEMBERS) return err_rc(198);
    // Runs before ms_add_elem, so a spec refused here has not added an element to the stripe.
    if (spec->type == 2 || spec->type >= 4)
        if (int32_t rc = ms_pool::check_marks(s, spec)) return rc;
    if (int32_t rc = ms_add_elem(s)) return rc;
    const int32_t i = s->n_elem - 1;
    if (int32_t rc = ms_intern_eq(s, i, spec->eq, spec->label, spec->value)) return rc;
    int32_t r = -1, index = 0;
    bool omit = spec->omitted;
    switch (spec->type) {
    case 0:
        if (int32_t rc = ms_intern_sterm(s, spec->var[0].op, spec->var[0].name, &r)) return rc;
        break;
    case 1:
        if (int32_t rc = ms_intern_eterm(s, spec->var[0].op, spec->var[0].name, &r)) return rc;
        // The omit mark is dropped for an error term, whatever the spec says.
        omit = false;
        break;
    case 2: {
        const ms_fpart& f = spec->factor[0];
        if (int32_t rc = ms_intern_level(s, spec->coding[0], spec->base[0], f.level, spec->vs[0], f.op, f.name, &r,
                                         &index))
            return rc;
        // The base is read from the stripe's factor term after interning, not from the spec. A
        // level equal to that base is thus marked omitted even when the spec did not flag it.
        omit = omit || ms_fterm_of(s, r)->base == f.level;
        break;
    }
    case 3: {
        const ms_lpart& l = spec->latent[0];
        const char* names[MS_MEMBERS];
        for (int32_t k = 0; k < l.n_levels; ++k) names[k] = l.levels[k];
        if (int32_t rc = ms_intern_latent(s, spec->l_err[0], l.op, l.name, names, l.n_levels, &r)) return rc;
        break;
    }
    default:
        if (int32_t rc = ms_intern_inter(s, spec, &r, &index)) return rc;
        break;
    }
    // The pointer is taken after the last interning call, so it is not held while the stripe's
    // storage may be added to.
    ms_elem* e = &elems(s)[i];
    e->namerec = r;
    e->index = index;
    if (omit) ms_set_omitted(s, i);
    return 0;
}

// Rebuilds the term part of a spec from record r; for a factor or interaction, index picks the
// level or cell. The equation and the omitted flag belong to the element, not the term, and are
// left to ms_get_spec. Returns 1000 when there is no such record.
int32_t ms_term_to_spec(const ms_stripe* s, int32_t r, int32_t index, ms_spec* spec, int init)
{
    if (init) ms_spec_init(spec);
    const ms_namerec* x = ms_rec(s, r);
    if (!x) return 1000;
    auto level_part = [&](int32_t j, int32_t f, int32_t k) {
        const ms_fterm* t = ms_fterm_of(s, f);
        const ms_namerec* y = ms_rec(s, f);
        ms_fpart& p = spec->factor[j];
        snprintf(p.op, sizeof p.op, "%s", str(s, y->op));
        snprintf(p.name, sizeof p.name, "%s", str(s, y->name));
        p.level = ms_level_value(s, f, k);
        spec->vs[j] = ms_level_vs(s, f, k);
        spec->coding[j] = t->coding;
        // Only the level equal to the term's base is marked: with base 1, level 1 gives 1 and
        // level 2 gives 0. A negative base marks no level.
        spec->base[j] = t->base >= 0 && p.level == t->base ? 1 : 0;
    };
    auto latent_part = [&](int32_t j, int32_t lr) {
        const ms_lterm* l = ms_lterm_of(s, lr);
        const ms_namerec* y = ms_rec(s, lr);
        ms_lpart& p = spec->latent[j];
        snprintf(p.op, sizeof p.op, "%s", str(s, y->op));
        snprintf(p.name, sizeof p.name, "%s", str(s, y->name));
        for (int32_t k = 0; k < l->n_levels; ++k) snprintf(p.levels[k], sizeof p.levels[k], "%s", str(s, l->levels[k]));
        p.n_levels = l->n_levels;
        spec->l_err[j] = l->eflag;
    };
    switch (x->kind) {
    case MS_TERM_NAME:
    case MS_TERM_ERROR:
        // The record kind is stored directly as the type, so MS_TERM_NAME and MS_TERM_ERROR must
        // keep the values 0 and 1 that ms_append_spec switches on.
        spec->type = x->kind;
        spec->n_var = 1;
        spec->v_err[0] = x->kind == MS_TERM_ERROR;
        snprintf(spec->var[0].op, sizeof spec->var[0].op, "%s", str(s, x->op));
        snprintf(spec->var[0].name, sizeof spec->var[0].name, "%s", str(s, x->name));
        break;
    case MS_TERM_FACTOR:
        spec->type = 2;
        spec->n_factor = 1;
        level_part(0, r, index);
        break;
    case MS_TERM_LATENT:
        spec->type = 3;
        spec->n_latent = 1;
        latent_part(0, r);
        break;
    default: {
        const ms_iterm* t = ms_iterm_of(s, r);
        spec->type = t->star ? 5 : 4;
        spec->n_factor = t->n_factor;
        spec->n_var = t->n_var;
        spec->n_latent = t->n_latent;
        for (int32_t j = 0; j < t->n_factor; ++j) {
            // For an interaction, index numbers a cell over all its factors; ms_cell_level gives
            // the position of factor j within that cell, which level_part then turns into a level
            // value.
            level_part(j, t->factor[j], ms_cell_level(s, r, index, j));
            spec->sep[j] = t->sep[j];
            if (t->sep[j] && ms_user_version() > 1400) spec->any_sep = 1;
        }
        for (int32_t j = 0; j < t->n_var; ++j) {
            const ms_namerec* y = ms_rec(s, t->var[j]);
            snprintf(spec->var[j].op, sizeof spec->var[j].op, "%s", str(s, y->op));
            snprintf(spec->var[j].name, sizeof spec->var[j].name, "%s", str(s, y->name));
            spec->v_err[j] = t->verr[j];
        }
        for (int32_t j = 0; j < t->n_latent; ++j) latent_part(j, t->latent[j]);
    }
    }
    return 0;
}

int32_t ms_get_spec(const ms_stripe* s, int32_t i, ms_spec* spec)
{
    ms_spec_init(spec);
    const ms_elem* e = ms_elem_at(s, i);
    if (!e) return 1000;
    // An element without an equation keeps the defaults from ms_spec_init: an empty equation and a
    // missing value.
    if (e->eq >= 0) {
        str_lcopy(spec->eq, str(s, eqs(s)[e->eq].name), sizeof spec->eq);
        spec->value = eqs(s)[e->eq].value;
    }
    // The last argument is 0 because clearing the spec here would wipe the equation just copied.
    if (int32_t rc = ms_term_to_spec(s, e->namerec, e->index, spec, 0)) return rc;
    spec->omitted = e->omitted;
    return 0;
}

// ---- Parameter names -----------------------------------------------------------------------

int32_t ms_parm_kind(ms_spec* spec, int corr)
{
    // Returns 2 for a variance, 3 for a covariance, 4 for a correlation and 0 when the spec cannot
    // be a parameter's argument. A single term is a variance, a plain variable only if its name is
    // valid, and a '#' interaction is refused. Specs joined by '*' go on to the tests below, which
    // may change the spec.
    switch (spec->type) {
    case 1:
    case 2:
    case 3: return 2;
    case 0: return syn_check_name(spec->var[0].name, 0) == 0 && !strchr(spec->var[0].name, ' ') ? 2 : 0;
    case 4: return 0;
    default: break;
    }
    const int32_t total = spec->n_factor + spec->n_var + spec->n_latent;
    // At most two members are allowed, and a variable cannot be paired with a latent variable. A
    // factor may be paired with either.
    if (total > 2 || (spec->n_var && spec->n_latent)) return 0;
    auto collapse_to = [&](uint32_t type) {
        spec->type = type;
        return 2;
    };
    if (total == 1) return collapse_to(spec->n_factor ? 2 : spec->n_latent ? 3 : spec->v_err[0] ? 1 : 0);
    if (spec->n_factor == 2) {
        const ms_fpart &a = spec->factor[0], &b = spec->factor[1];
        // The level must match as well: 1.a with 1.a reduces to the variance of 1.a, while 1.a
        // with 2.a stays a covariance.
        if (strcmp(a.op, b.op) == 0 && strcmp(a.name, b.name) == 0 && a.level == b.level &&
            spec->base[0] == spec->base[1] && spec->coding[0] == spec->coding[1] && spec->vs[0] == spec->vs[1]) {
            spec->n_factor = 1;
            return collapse_to(2);
        }
    } else if (spec->n_var == 2) {
        const ms_vpart &a = spec->var[0], &b = spec->var[1];
        if (spec->v_err[0] == spec->v_err[1] && strcmp(a.op, b.op) == 0 && strcmp(a.name, b.name) == 0) {
            spec->n_var = 1;
            return collapse_to(spec->v_err[0] ? 1 : 0);
        }
    } else if (spec->n_latent == 2) {
        const ms_lpart &a = spec->latent[0], &b = spec->latent[1];
        bool same_levels = a.n_levels == b.n_levels && strcmp(a.name, b.name) == 0;
        for (int32_t k = 0; same_levels && k < a.n_levels; ++k) same_levels = strcmp(a.levels[k], b.levels[k]) == 0;
        if (same_levels) {
            spec->n_latent = 1;
            return collapse_to(3);
        }
    }
    return corr ? 4 : 3;
}

// Rewrites text in place to its canonical form, either a parameter form or an ordinary term.
// Returns 1000 when the result and its terminator do not fit in size, and text is unchanged on
// every failure.
int32_t ms_parm_canon(char* text, size_t size, int* is_parm, int32_t* fn_kind, int quiet)
{
    *is_parm = 0;
    *fn_kind = 0;
    const std::string t = text;
    if (t.size() > static_cast<size_t>(MS_EQ_MAX)) return quiet ? 198 : err_name(1, text);
    std::string rewritten;
    bool inside_ok = false;
    if (const int32_t kind = parm_form(t, MS_SYNTAX_LEVEL, false, &rewritten, &inside_ok)) {
        if (rewritten.size() >= size) return 1000;
        strcpy(text, rewritten.c_str());
        *is_parm = 1;
        *fn_kind = kind;
        return 0;
    }
    static const char* const fns[] = {"mean(", "var(", "cov(", "corr(", "sd("};
    // Text that looks like a parameter but was not accepted above is left as it stands and returns
    // 0 with *is_parm at 0, so a caller must read that flag as well as the return code.
    for (const char* f : fns)
        if (t.compare(0, strlen(f), f) == 0 && !t.empty() && t.back() == ')') return 0;
    auto spec = std::make_unique<ms_spec>();
    if (int32_t rc = parse_name_part(t, spec.get(), MS_SYNTAX_LEVEL, quiet)) return rc < 0 ? 198 : rc;
    const std::string c = canon(spec.get());
    if (c.size() >= size) return 1000;
    strcpy(text, c.c_str());
    return 0;
}

// ---- Balanced copies -----------------------------------------------------------------------

void ms_spec_drop_factor(ms_spec* sp, int32_t j)
{
    // All the parallel arrays shift together, so each factor keeps its own marks. The joiner after
    // the dropped factor goes with it: dropping a from a|b#c moves the 0 of '#' into sep[0] and
    // leaves b#c.
    for (int32_t m = j; m + 1 < sp->n_factor; ++m) {
        sp->factor[m] = sp->factor[m + 1];
        sp->base[m] = sp->base[m + 1];
        sp->coding[m] = sp->coding[m + 1];
        sp->vs[m] = sp->vs[m + 1];
        sp->sep[m] = sp->sep[m + 1];
        sp->f_omit[m] = sp->f_omit[m + 1];
    }
    --sp->n_factor;
}

// Copies each element of src to dst without the listed factors; a null ops means factors without
// an operator. It stops at the first failure, and elements appended before that stay in dst.
int32_t ms_balance_append(ms_stripe* dst, const ms_stripe* src, int32_t nterms, const char* const* ops,
                          const char* const* names, const char* replacement)
{
    auto spec = std::make_unique<ms_spec>();
    std::vector<bool> done(static_cast<size_t>(std::max(nterms, 0)));
    for (int32_t i = 0; i < ms_count(src); ++i) {
        if (int32_t rc = ms_get_spec(src, i, spec.get())) return rc;
        ms_spec& sp = *spec;
        if (sp.type == 2 || sp.type >= 4) {
            for (int32_t k = 0; k < nterms; ++k) {
                if (done[static_cast<size_t>(k)]) continue;
                for (int32_t j = 0; j < sp.n_factor; ++j) {
                    if (!same(sp.factor[j].op, ops ? ops[k] : "") || strcmp(sp.factor[j].name, names[k]) != 0) continue;
                    ms_spec_drop_factor(&sp, j);
                    // The next factor has just moved into slot j, so the index steps back to have
                    // it tested too.
                    --j;
                }
            }
            // The type must follow what is left. Removing a turns 1.a#c.x into the plain variable
            // x, and 1.a#2.b into the single level 2.b.
            if (sp.n_var == 1 && sp.n_factor == 0 && sp.n_latent == 0) {
                sp.type = sp.v_err[0] ? 1 : 0;
            } else if (sp.n_factor == 1 && sp.n_var == 0 && sp.n_latent == 0) {
                sp.type = 2;
            } else if (sp.n_factor + sp.n_var + sp.n_latent == 0) {
                // Nothing is left, as when 2.a loses a, so the element becomes a plain variable
                // with the replacement name. It is still appended, which keeps dst at one element
                // for each element of src.
                sp.type = 0;
                sp.n_var = 1;
                snprintf(sp.var[0].op, sizeof sp.var[0].op, "%s", "");
                snprintf(sp.var[0].name, sizeof sp.var[0].name, "%s", replacement ? replacement : "");
            }
        }
        if (int32_t rc = ms_append_spec(dst, spec.get())) return rc;
    }
    return 0;
}
