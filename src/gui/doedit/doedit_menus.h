// The script editor's menus: its Tools menu (the View menu's script-editor
// submenu), the program's items it takes over while an editor window is
// the key window (the File menu's New Do-file, Save, Save As, Close and Close Tab, the
// View menu's zoom items), and a script view's context menu.
#pragma once
#include <QPoint>

class QMenu;
class QMenuBar;
class OVDoEditView;

// Fills the Tools menu and takes the items over once the bar exists.
void doedit_menubar_fill(QMenuBar* bar);
// The View menu's zoom items read Zoom In and Zoom Out while an editor
// window is key, Make Text Bigger and Smaller when it stops being key.
void doedit_retitle_zoom_items(bool editor_key);

// The view's context menu for a click at pos (viewport coordinates),
// shown at global without a loop of its own so that a session can choose
// from it. Without a selection the word under the click is selected first.
QMenu* doedit_context_menu(OVDoEditView* v, QPoint pos, QPoint global);
