// The context menu of a text window's view (the Results or a Viewer page):
// in a Viewer, Back and Forward while the history has somewhere to go and,
// over a link, opening it in a new window or tab; then copying a shown
// selection, clearing the Results, Select All, the window's preferences
// and Print.
#pragma once
#include <QPoint>

class QMenu;
class OVTextWindowView;

// Built for a click at pos (view coordinates) and shown at global without a
// loop of its own, so that a script can choose from it; none without a record.
QMenu* ov_text_context_menu(OVTextWindowView* view, QPoint pos, QPoint global);
