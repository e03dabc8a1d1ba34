// The syntax descriptor: how a program declares the shape of its
// arguments, read into its elements.
//
// The descriptor written after the word syntax is a first element (a
// varlist, or anything, name or namelist), then if, in, using, =exp and
// weights in any order, then options. syn_desc_parse reads it into the
// first element and the texts of the seven specification macros (varlist,
// if, in, using, exp, weight, options) that the older parse command reads;
// syn_spec_read and syn_optdesc_parse read those macros back into
// specification records. What the arguments then match and which local
// macros receive them is syntax_args' concern.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/tokenizer.h"

// A descriptor's word against a keyword: exactly, or by the abbreviation
// rule with at least min letters.
inline bool syn_word_is(const std::string& a, const char* b) { return a == b; }
inline bool syn_word_ab(const std::string& word, const char* name, int min)
{
    return tok_abbrev_match(word.c_str(), name, min);
}

struct tok_cursor;

// The first element when it is no varlist.
struct syn_first {
    uint8_t kind = 0;      // 0 none (a varlist or nothing), 1 anything, 2 name or namelist
    uint8_t required = 0;  // written without brackets
    int32_t min = 1;
    int32_t max = 0;
    uint8_t equalok = 0;
    uint8_t everything = 0;
    uint8_t local = 0;     // local-macro names instead of plain names
    std::string id;        // the word messages use
    std::string macro;     // the macro that receives the element
};

// A descriptor as read: the first element, and the seven specification
// macros' texts (empty for a part not written).
struct syn_descriptor {
    syn_first first;
    std::string varlist, ifs, in, usings, exp, weight, options;
};

// Reads the descriptor from the cursor to the end of the line. 0 or 197
// (nothing printed).
int32_t syn_desc_parse(tok_cursor* c, syn_descriptor* d);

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
