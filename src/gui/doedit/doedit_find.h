// The script view's search engine: marking every match with indicator 8,
// finding the next or previous match (wrapping round with the wrap
// overlay), and replacing one match or all of them, in the whole text or
// inside the selection, as one undo step. Searches use the component's
// own regular-expression dialect (SCFIND_REGEXP | SCFIND_POSIX); positions
// are the component's UTF-8 byte positions.
#pragma once
#include <QByteArray>

class OVDoEditView;

// Match types: anywhere, at the start of a word, whole words.
enum : int { DOEDIT_MATCH_ANYWHERE = 0, DOEDIT_MATCH_WORD_START = 1, DOEDIT_MATCH_WHOLE_WORD = 2 };

struct doedit_search_options {
    bool regular_expression = false;
    bool match_case = false;
    int match_type = DOEDIT_MATCH_ANYWHERE;
};

// The component's search flags for the options.
int doedit_search_flags(bool regular_expression, bool match_case, int match_type);

// Marks every match from the start of the text; stops at the first empty
// match (not counted). Answers the count.
long doedit_find_highlight_all(OVDoEditView* v, const QByteArray& text, const doedit_search_options& o);

struct doedit_find_request {
    QByteArray text;
    doedit_search_options options;
    bool live = false;  // from the selection's start, so a growing text keeps its place
    bool highlight_all = false;
    bool backwards = false;
    bool select = true;
    bool scroll = true;
    bool wrap = true;
    bool show_status = true;
};
// 0 when nothing was found, else the number of matches marked when all
// were marked, else 1.
long doedit_find(OVDoEditView* v, const doedit_find_request& r);

// The number of replacements. A single replace needs a selection and
// replaces the match at or after its start; replacing all in the selection
// keeps to the selection as it moves with the edits. An empty match is
// replaced once and the search steps a character past it.
long doedit_replace(OVDoEditView* v, const QByteArray& text, const QByteArray& with, bool all, bool in_selection,
                    const doedit_search_options& o);

// No marks, and highlightedAllFound off.
void doedit_clear_find_indicators(OVDoEditView* v);

// The wrap overlay's image shown last ("wrapForwards" or "wrapBackwards"),
// taken (empty afterwards): what a session reads of the overlay.
QByteArray doedit_find_wrap_shown_take();
