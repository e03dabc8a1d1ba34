// Saving a graph from its view: Save and Save As with the save panel and
// its list of formats, the writers of each format (the engine's commands
// typed for live graph files, PostScript and EPS; PDF, bitmaps and the
// as-is graph file written here), the alert of a failed save, and the close
// protocol that goes on only once a save has succeeded.
#pragma once
#include <QString>
#include <QByteArray>
#include <functional>

class OVGraphView;
struct ginfodf;

// What the window around a view does once a save is done (each may be
// empty): whether a close of the whole window waits for the save, and its
// reset; the window's close; the view's tab's close; the editor's stop.
struct graph_save_window {
    std::function<bool(OVGraphView*)> closeWindowPending;
    std::function<void(OVGraphView*)> clearCloseWindow;
    std::function<void(OVGraphView*)> performClose;
    std::function<void(OVGraphView*)> performCloseTab;
    std::function<void(OVGraphView*)> stopEditor;
};
extern graph_save_window graph_save_window_hooks;

// Save (ask false: to the name it was saved under, unless it never was) or
// Save As; filter offers every format rather than the graph file alone.
// Nothing while the editor is busy. Answers whether a save was made.
bool graph_save_as(OVGraphView* v, bool ask, bool filter);
// Saves to path as the name's extension and the list entry chosen (0-based)
// say; false when nothing was saved (a path the command line cannot quote,
// which beeps; a failed write, which the alert reports).
bool graph_save_with_filename(OVGraphView* v, const QString& path, int choice);
// After a save: a pending close of the window, of the tab, or an editor
// stop goes on when saved, else every pending close is dropped.
void graph_post_process_save(OVGraphView* v, bool saved);
void graph_reset_close_flags(OVGraphView* v);

// The graph's PDF for copies and drags (the copy's settings, the page
// scaled by the export percentages); empty when it cannot be drawn.
QByteArray graph_pdf_for_copy(ginfodf* c);

// The window's Save (ask false) or Save As of a view, offering every
// format (a graph never saved asks either way); of the selected tab's view.
bool graph_save_view(OVGraphView* v, bool ask);
bool graph_save_selected(class OVGraphWindowController* w, bool ask);

// The window's part of the close protocol, the engine's Save As entry
// (savegr: the view of a graph saves itself, every format offered when the
// graph has a name) and the copy's PDF: filled into the hook tables at
// start-up.
void graph_save_install();
