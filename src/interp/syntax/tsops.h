// Time-series operators on variables: L (lag), F (lead), D (difference)
// and S (seasonal difference), each with an optional number, written before
// a variable and a dot (L2D.gnp, S12.sales), and in varlists with number
// lists that make several elements (L(1/3).gnp, L(0 2).(x y)).
//
// The operators refer to the dataset's time settings: a time variable, an
// optional panel variable and a time step (delta), kept as the
// characteristics _dta[_TStvar], _dta[_TSpanel] and _dta[_TSdelta] by the
// command that declares them. The data must be sorted by panel and time.
#pragma once
#include <cstdint>

#include "interp/syntax/syntax.h"

struct cmd_ctx;
struct tok_cursor;
struct expr_machine;

// ---- Operator records ------------------------------------------------------------

// Parses an operator text (what comes before a variable's last dot; dots
// and blanks are ignored) into rec. 0; 198 invalid (or D above 20); 1000
// too long (a ninth seasonal lag, a canonical text of 20 or more
// characters); 101 for the factor-variable operators b, i and o. The
// message goes first, except while util_probe_flag is set: then every
// failure is 1 and nothing is printed.
int32_t syn_tsop_parse(syn_tsop* rec, const char* text);
// The canonical text: L# or F#, D#, then S# for each seasonal lag, numbers
// 1 left out (L2D, F, SS12); "" for a null or empty record; a trailing "."
// with with_dot. In a buffer the next call overwrites.
const char* syn_tsop_text(const syn_tsop* rec, int with_dot);
bool syn_tsop_empty(const syn_tsop* rec);
bool syn_tsop_equal(const syn_tsop* a, const syn_tsop* b);

// The operator part of an operated name (what comes before its last dot),
// read as a varlist reads it, into rec. 0; with report, the code after the
// varlist's message (an operator part of 80 or more characters is
// "operator too long", 1000); quiet, 198 (1000 for the long part) and no
// message.
int32_t syn_tsop_parse_part(syn_tsop* rec, const char* ops, int report);
// "NAME:  may not use time-series operators on string variables"; 109.
int32_t syn_ts_string_refused(const char* name);

// For the factor-variable terms of expressions and for stripes: 0 when
// text is a valid operator text whose record is not empty, with
// its canonical form and a trailing "." in out (20 bytes: 198 when that
// does not fit); 198 otherwise. Prints nothing.
int32_t syn_tsop_check(const char* text, char* out);

// ---- A variable named with operators ---------------------------------------------------

// Finds the variable of a name that may carry an operator prefix (L.gdp,
// L2D.x): the record (all zero without a prefix) and the variable's number.
// The name's last "." is cut for the call and put back. Abbreviations are
// taken as the varabbrev setting says. 0, or a return code: strict, after
// the lookup's or the operator's message (111, 198; 1000 for a prefix of 80
// characters or more), with -111 or minus the code in *var when the name
// fails; quiet, with no message, 111 (and -111 in *var) for a name not
// found, ambiguous or invalid, 1000 for a long prefix, 198 for a bad one.
int32_t syn_tsvar_find(syn_tsop* rec, int32_t* var, char* name);
int32_t syn_tsvar_find_quiet(syn_tsop* rec, int32_t* var, char* name);

// Empties the dispatcher's block's varlist and its operator records, for
// code that runs after a command's parse (the ml evaluators); the options,
// ranges and using file stay.
void syn_varlist_clear();

// ---- Operated elements of a varlist ---------------------------------------------------

// Reads one operated element at the cursor, whose last token is the
// element's first (called by the varlist reader): the variables with their
// records are appended to the block's list. The cursor continues after the
// element. 0 or a return code.
int32_t syn_parse_tsvar(tok_cursor* cur, syn_block* b);
// Attaches rec to element index: the empty record leaves the element plain;
// others are shared through the block's ts_rec (at most 100 distinct
// records, else "too many time-series operators", 1000).
int32_t syn_var_set_tsop(syn_block* b, const syn_tsop* rec, int32_t index);
// The variable an element operates on, and its record (null when none).
int32_t syn_var_base(const syn_block* b, int32_t index);
const syn_tsop* syn_var_tsop(const syn_block* b, int32_t index);
// The value of element index at observation obs, operators applied.
double syn_var_value(const syn_block* b, int32_t index, int64_t obs);

// ---- Time settings and values -----------------------------------------------------

// Loads the time variable, panel variable and delta from the dataset's
// characteristics. 0; 111 "time variable not set" (or the lookup's code);
// 459 for a bad delta; 5 "not sorted" when the data are not sorted by panel
// and time.
int32_t syn_ts_settings();

// The loaded settings (variables 0 when none).
struct syn_ts_state {
    int32_t tvar = 0;
    int32_t panel = 0;
    double delta = 1;
};
extern syn_ts_state syn_ts;

// The value of variable var with the operators of rec at observation obs
// (a null record: the plain cell). Lags look within the engine-wide
// current-observation range (the by-group, else 1 to N); an observation not
// found or a missing operand gives . .
double syn_tsop_value(const syn_tsop* rec, int32_t var, int64_t obs);
// The same within the observations first to last.
double syn_tsop_value_in(const syn_tsop* rec, int32_t var, int64_t obs, int64_t first, int64_t last);
// The observation whose time is that of obs less lag steps of delta, in the
// same panel, searched within first to last; 0 when there is none.
int64_t syn_ts_lag_obs(int64_t obs, int64_t lag, int64_t first, int64_t last);

// The storage type of an operated variable: with differences byte and int
// become float and long becomes double.
uint16_t syn_tsop_storage(uint16_t type, const syn_tsop* rec);

// Replaces every operated element of the block by a work variable holding
// its values over in_first..in_last (syn_tsvar_make1: one element). 0, a
// creation failure's code, or the break code.
int32_t syn_tsvars_make(syn_block* b);
int32_t syn_tsvar_make1(syn_block* b, int32_t index);

// ---- Operated names -------------------------------------------------------------------

// Splits "ops.name" at its last dot: the record and the variable (its
// abbreviation allowed as varabbrev says). An operator part of 80 or more
// characters is "operator too long" (1000). The probe form prints nothing,
// gives 111 for a name that is no variable and 198 for any operator error.
int32_t syn_tsname_parse(syn_tsop* rec, int32_t* var, const char* text);
int32_t syn_tsname_probe(syn_tsop* rec, int32_t* var, const char* text);
// For a new operated name: the name part must be a valid name and the
// operator part valid; op_out (20 bytes) gets the canonical operator text,
// name_out (129 bytes) the name. 0 or a return code after the message.
int32_t syn_tsname_check(char* op_out, char* name_out, const char* text);
// "L2D.gnp" for a non-empty record, else the plain name (a buffer the next
// call overwrites).
const char* syn_tsvar_text(const syn_tsop* rec, int32_t var);
// An operated name fitted into width columns (operators canonical, the
// name abbreviated by syn_name_abbrev).
const char* syn_tsname_abbrev(const char* text, int32_t width);

// ---- Commands and installation ------------------------------------------------------

// tsrevar [varlist] [, substitute list]: r(varlist) holds the list with
// each operated element replaced by a temporary variable of its values (or
// with list, the variables operated on).
int32_t cmd_tsrevar(cmd_ctx& ctx);

// The evaluator's handler of a time-series term (L.x in an expression),
// which interp_install registers.
int32_t syn_ts_term_handler(expr_machine* m);
