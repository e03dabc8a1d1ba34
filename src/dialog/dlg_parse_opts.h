// The option lists of a definition file's statements: the standard
// buttons, DIALOG and every control keyword. Each reads the rest of its
// line (after the name and position) with the standard syntax parser,
// options only, and refuses an option its statement does not take.
#pragma once
#include <cstdint>
#include <string>

#include "dialog/dlg_rsrc.h"

struct tok_cursor;

struct dlg_button_texts {
    bool has_label = false, has_uaction = false, has_target = false, has_view = false;
    std::string label, uaction, target, view;
};

// 0, or 198 after the syntax parser's option message.
int32_t dlg_parse_button_options(tok_cursor* cur, bool help, dlg_button_texts* out);
int32_t dlg_parse_dialog_options(tok_cursor* cur, dlg_dialog_def* d);
// The type code of a control keyword (0 when it is none); hyperlink says
// whether the keyword was HLINK or HYPERLINK.
int32_t dlg_control_type(const char* keyword, bool* hyperlink);
int32_t dlg_parse_control_options(tok_cursor* cur, const char* keyword, dlg_control_def* c);
