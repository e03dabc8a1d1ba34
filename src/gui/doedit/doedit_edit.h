// The script view's editing commands: indentation after a line break,
// selecting, deleting and shifting whole lines, commenting lines in and
// out, and brace matching and balancing. Each command that changes the
// text is one undo step.
#pragma once
#include <functional>

#include "gui/kit/kit_scintilla.h"

class OVDoEditView;

// The comment command's passes over the selected lines. With check_only
// the text is left alone and the answer is 1 when all lines are alike
// (all commented or none), 0 when they are mixed. Otherwise mode 0 toggles
// each line's marker (all alike) and mode 2 puts "// " in front of every
// line (mixed); the answer is then 1.
int doed_comment_lines(OVDoEditView& v, int mode, bool check_only);
// Toggle Comment: the check pass, then the edit pass it calls for.
void doedit_toggle_comment(OVDoEditView& v);

// After a line break was typed: the new line takes the indentation of the
// nearest line above that is not empty (when "autoIndent" is on).
void doedit_did_insert_newline(OVDoEditView& v);
void doedit_select_line(OVDoEditView& v);
// Deletes each selection's whole lines with the whole line break of the last.
void doedit_delete_line(OVDoEditView& v);
// Shifts each selection's lines by the tab width, never below column 0.
void doedit_shift_lines(OVDoEditView& v, bool left);

// The partner of a brace, a blank for any other character.
char doedit_matching_brace_character(char c);
// Steps from the brace c at the position towards its partner d, counting
// nesting: true with *range from the opening to the closing brace.
bool doedit_match_brace(const OVDoEditView& v, char c, char d, long position, OVByteRange* range);
// The smallest brace pair that encloses the range and opens before it;
// location -1 when there is none.
OVByteRange doedit_balance(const OVDoEditView& v, OVByteRange range);
void doedit_balance_action(OVDoEditView& v);
// Selects the partner of the brace beside the caret; false without one.
bool doedit_match_brace_action(OVDoEditView& v);
bool doedit_can_match_brace(const OVDoEditView& v);

class QWidget;
// The editing commands as actions of an editor window, named for their
// commands (selectLineAction, toggleCommentAction …), enabled as the text
// of the view the window works on allows.
void doedit_install_edit_actions(QWidget* window, std::function<OVDoEditView*()> view);
