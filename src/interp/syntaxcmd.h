// The syntax command: a program declares the shape of its arguments and
// receives each part in a local macro.
//
// cmd_syntax reads the descriptor written after the word syntax (a first
// element, then if, in, using, =exp and weights in any order, then options)
// and rewrites it as the seven specification macros varlist, if, in, using,
// exp, weight and options that the older parse command reads. It then runs
// cmd_parse in the new-style mode: the arguments (the local macro 0) go
// through syn_parse_engine, which reads those macros, fills the specification
// bytes of the dispatcher's block, runs the standard parse and turns its
// results into local macros of the program: varlist, typlist, if, in, using,
// exp, weight, anything or namelist, and one macro per declared option.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct syn_block;
struct tok_cursor;

// 1 while cmd_syntax runs cmd_parse (the new-style mode).
extern uint8_t sx_active;

int32_t cmd_syntax();

// The engine shared with parse: text is the argument text in a buffer that
// stays in place for the whole parse (option positions point into it).
int32_t syn_parse_engine(char* text);

// ---- Specification macros -----------------------------------------------------------

// One part as its specification macro describes it.
struct syn_spec {
    uint8_t need = 3;      // 0 optional, 1 required, 3 not allowed (no macro)
    uint8_t exist = 1;     // existing (1) or new (0) variables
    int32_t min = 0;
    int32_t max = 0;       // maxvar unless given
    uint8_t prefix = 1;    // the result carries its keyword
    uint8_t none = 0;      // an empty varlist means none, not all
    uint8_t ts = 0, fv = 0, fvanova = 0, lv = 0;
    uint8_t generate = 1;  // new variables stay in the dataset
    uint8_t vtype = 0;     // 0 any, 1 numeric, 2 string, 3 str# only, 4 strL only
    uint8_t wmask = 0;     // weight kinds (SYN_WT_ bits)
    uint8_t wdefault = 0;  // the first kind named
};

// Reads (and deletes) the local macro of one part ("varlist", "if", ...).
// generate is the default of the generate switch. 0 or 197 (nothing printed).
int32_t syn_spec_read(const char* part, syn_spec* rec, int generate);

// ---- Option descriptors --------------------------------------------------------------

enum : uint8_t {
    SYN_OK_SWITCH = 1,
    SYN_OK_STRING = 2,
    SYN_OK_INTEGER = 3,
    SYN_OK_REAL = 4,
    SYN_OK_REST = 5,  // "*": every option nobody took
    SYN_OK_NUMLIST = 6,
    SYN_OK_VARLIST = 7,
    SYN_OK_PASSTHRU = 8,
    SYN_OK_NAMELIST = 9,
    SYN_OK_CILEVEL = 10,
    SYN_OK_CRLEVEL = 11,
};

struct syn_optrec {
    uint8_t okind = 0;
    std::string oname;    // lower case
    int ominab = 0;       // minimum abbreviation
    uint8_t oreq = 0;     // required
    uint8_t ono = 0;      // a switch declared noNAME: on by default
    uint8_t oasis = 0;    // a string kept with its quotes
    double odefault = 0;  // of an integer or real option
    int32_t omin = 0, omax = 0;
    int oflags = 0;       // NUMLIST_ flags of a numlist
    double olo = 0, ohi = 0;
    uint8_t ovtype = 0;   // a varlist's type restriction (as syn_spec::vtype)
    uint8_t ots = 0, ofv = 0, ofvanova = 0, olv = 0;
    uint8_t olocal = 0;   // names must be local-macro names
};

constexpr int SYN_MAX_OPTDESC = 70;
constexpr int32_t SYN_INT_ABSENT = -2147483647;  // a required integer not given

// The descriptors of an options specification ("Detail INTeger(integer 5) *"),
// at most SYN_MAX_OPTDESC. 0 or 197.
int32_t syn_optdesc_parse(const char* text, std::vector<syn_optrec>* recs);
// The capitalisation rule on rec->oname as written: the run of capitals
// after any leading underscores gives the minimum abbreviation; the name
// becomes lower case. 0 or 197.
int32_t syn_opt_name_rule(syn_optrec* rec);
// The modifiers after varlist/varname (varname 1) and after namelist/name
// (name 1), read from the cursor to its end. 0 or 197.
int32_t syn_optdesc_varlist(syn_optrec* rec, tok_cursor* cur, int varname);
int32_t syn_optdesc_names(syn_optrec* rec, tok_cursor* cur, int name);

// ---- Messages and result texts -------------------------------------------------------

// "option {bf}NAME(){sf} required" (the "()" when the option takes an
// argument); 198.
int32_t syn_err_opt_required(const char* name, int with_arg);
// "option {bf}NAME(){sf} invalid"; 198.
int32_t syn_err_opt_invalid(const char* name);
// "KIND variables not allowed in WHERE;" and "NAME is a KIND variable"; 109.
int32_t syn_err_vartype(const char* kind, const char* option, const char* part, const char* var);

// The names of b's varlist separated by blanks (operated elements with
// their operator text), without the variables named by the local macros
// sortindex and byindex, checked against vtype (as syn_spec::vtype; the
// message names the option, or part when option is null). 0, 109 or 103.
int32_t syn_varlist_text(const syn_block* b, std::string* out, int vtype, const char* option, const char* part);

// The saved-result store's s() results, which the syntax command clears
// when a varlist may hold operators and sets (fvops, lvops, tsops); filled
// by the owner of s(). Empty slots do nothing.
struct syn_sresult_hooks_t {
    void (*clear)() = nullptr;
    int32_t (*set)(const char* name, const char* value) = nullptr;
};
extern syn_sresult_hooks_t syn_sresult_hooks;
