// Copy and paste of the Data Editor through the system clipboard: the
// selection goes on it as tab-separated text and as the editor's own block
// (a MIME type of its own); a paste prefers the block to the text, and the
// engine's questions are answered by the window's alerts.
#pragma once

class OVDataEditorGridView;

// The MIME type of the Data Editor's clipboard block.
extern const char* const DE_CLIP_BLOCK_MIME;

// Both forms of the grid's selection onto the clipboard; the clipboard is
// left alone when the copy fails (the engine alerted).
void de_clip_copy(OVDataEditorGridView* view);
// The clipboard's block or text into the grid at the current cell.
void de_clip_paste(OVDataEditorGridView* view);
// Paste Special on the window: the clipboard's text into the grid at the
// current cell, cut as the dialog's options say.
void de_clip_paste_special(OVDataEditorGridView* view);
