// Copying from a text window: the selected text of the stored lines as
// plain text, a selected table as tab-separated cells, or either wrapped
// as an HTML fragment behind the clipboard's offset header. The bytes go
// to the window's port, which puts them on the clipboard.
#pragma once
#include <cstdint>
#include <string>

#include "help/text_port.h"  // the copy modes, WIN_COPY_TEXT ... WIN_COPY_HTML

// Columns a table's column mask and gap flags cover.
constexpr int WIN_TABLE_COLS = 255;

// The table-copy setting: how a vertical bar in a table is treated.
// 1 a column rule, dropped; 2 text, kept; 3 dropped when blanks (or a line
// end) stand on both sides of it, kept otherwise.
enum : int32_t { TABCOPY_DROP = 1, TABCOPY_KEEP = 2, TABCOPY_BLANKS = 3 };
// The setting as stored (preference "tabcopy" of group "general"); 1 when
// it is absent or not 1 to 3.
int32_t win_tabcopy();

// Copies the window's selection to the port in a copy mode: 0 plain text,
// 1 a table as tab-separated cells, 2 such a table as HTML, 3 plain text as
// HTML. Nothing happens without a selection, without a port, or while a
// copy is running.
void win_copy(wininfodf* w, int32_t mode);
// The selected text of the window as win_copy hands it on (the plain text
// of each line, joined by line ends), in a mode; empty without a
// selection.
std::string win_copy_text(wininfodf* w, int32_t mode);

// Merges one line (display columns of its text) into the column mask:
// mask[c] becomes 1 where the line has content at column c.
void win_table_columns(uint8_t* mask, const char* text, int32_t len, int32_t setting);
// Gap flags from a column mask: 1 where a gap of blank columns starts (after
// a content column, or at column 0), 2 for the rest of a gap, 0 for content.
void win_table_gaps(const uint8_t* mask, uint8_t* gaps);
// Turns one line into tab-separated cells in place: a tab at each gap start,
// padding blanks around cells, leading rules and bars (by the setting)
// dropped. Returns the new length.
int32_t win_table_cells(const uint8_t* gaps, std::string& line, int32_t setting);

// Writes number as ten decimal digits over the first occurrence of
// placeholder in text; 1 when placeholder does not occur.
int clip_put_offset(const char* placeholder, std::string& text, int64_t number);
// The clipboard's HTML form of a text (one table row per line, a cell per
// tab-separated field, "<", ">" and "&" as entities) with its offset header
// filled in.
std::string clip_html(const std::string& text);
