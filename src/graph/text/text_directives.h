// Graph text: the {c NAME} character directives expanded for graph text, and
// the width of a graph text for the `_length' macro function.
#pragma once

constexpr int TR_EXPAND_MAX = 5292;  // bytes of output before the NUL

// Copies text into dst (at least TR_EXPAND_MAX + 1 bytes) with every
// recognised {c ...} directive replaced by its character; codes of 128 and
// more are written as the windows-1252 character of that code in UTF-8.
// Returns a pointer to the terminating NUL written.
char* tr_expand_chars(char* dst, const char* text);
// The width in hundredths of the font size from the built-in width tables;
// latin1 chooses the table for codes of 128 and more (else the mac one).
double tr_graph_text_width_tables(const char* text, bool latin1);
// The width in hundredths of the font size: with the interface's fonts when
// the setting graphexttext is on (the graph window's face at 36 points),
// else from the tables.
double tr_graph_text_width(const char* text);
