// The expression builder's live sources: what the engine holds right now,
// listed by name and described by value. Each lister appends to out and
// answers how many names it added; the value readers answer "" for a name
// that is gone.
#pragma once
#include <string>
#include <vector>

enum expb_saved_kind : int { EXPB_R_SCALAR, EXPB_R_MACRO, EXPB_R_MATRIX, EXPB_E_SCALAR, EXPB_E_MACRO, EXPB_E_MATRIX };

int dlg_expb_saved_names(std::vector<std::string>& out, expb_saved_kind kind);
int dlg_expb_coef_names(std::vector<std::string>& out);
int dlg_expb_local_names(std::vector<std::string>& out);
int dlg_expb_global_names(std::vector<std::string>& out);
// Numeric (strings false) or string scalars.
int dlg_expb_scalar_names(std::vector<std::string>& out, bool strings);
int dlg_expb_var_names(std::vector<std::string>& out);
int dlg_expb_matrix_names(std::vector<std::string>& out);
// Characteristics as owner[name]; notes_only keeps note0 ... note9999.
int dlg_expb_char_names(std::vector<std::string>& out, bool notes_only);
// The words of the s() macro "params" (bayes), or of e(parnames) in braces
// followed by "_loglikelihood" and "_logposterior" (bayessum).
int dlg_expb_bayes_names(std::vector<std::string>& out, bool summary);

// Whether name is "note" and a number from 0 to 9999 without leading zeros.
bool expb_is_note_name(const char* name);

// Value texts appended to dst, as the descriptions show them.
void dlg_expb_coef_text(std::string& dst, const std::string& name, bool standard_error);
// Saved-result scalars and macros: the result's text cut to 49 bytes,
// "Value not found." when empty.
void dlg_expb_saved_text(std::string& dst, const std::string& name, expb_saved_kind kind);
// The note of an e() result under the current e(cmd), if any.
void dlg_expb_enote_text(std::string& dst, const std::string& name, expb_saved_kind kind);
void dlg_expb_local_text(std::string& dst, const std::string& name);
void dlg_expb_global_text(std::string& dst, const std::string& name);
void dlg_expb_scalar_text(std::string& dst, const std::string& name);
// A characteristic written owner[name].
void dlg_expb_char_text(std::string& dst, const std::string& item);
// The c() value of name as text; false when the settings do not know it.
bool dlg_expb_cval_text(std::string& dst, const std::string& name);
// The variable's label, "No variable label defined" when it has none;
// false (nothing added) when there is no such variable.
bool dlg_expb_varlabel_text(std::string& dst, const std::string& name);

// The notes table of e() results, filled from the catalogue file.
struct expb_note_row {
    std::string command;
    std::string name;
    std::string note;
};
const std::vector<expb_note_row>& expb_notes(expb_saved_kind kind);
