// The grid's context menu (clipboard, selection, the data tools, value
// labels, keep and drop, hiding variables, preferences, print) and the keep
// or drop of the selection with its confirmation. The menu is built anew
// each time it opens, so the value-label submenus show the labels as they
// are.
#pragma once
#include <cstdint>

class OVDataEditorGridView;
class QContextMenuEvent;
class QMenu;

class OVDataEditorGridMenu {
public:
    // Sets of more labels than this show one disabled item instead.
    static constexpr int kMaxLabelItems = 100;

    static void contextMenu(OVDataEditorGridView* v, QContextMenuEvent* e);
    // The menu for the present selection (the caller owns it).
    static QMenu* build(OVDataEditorGridView* v);
    // Keep (or drop) what the selection names, after the confirmation.
    static void handleDropKeep(OVDataEditorGridView* v, bool keep);
};
