// The shared menu bar's File, Edit and View items that act on the window in
// front: each is taken over by that window's own action of the same work
// (its Save As, Close, Copy, find bar, zoom, history), found from the focus
// out to the window; the Edit menu's Clear is the Results' Clear Results
// with the main window in front.
#pragma once

class QMenuBar;

void mw_front_items_install(QMenuBar* bar);
