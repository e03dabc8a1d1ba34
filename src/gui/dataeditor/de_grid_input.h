// The grid view's input: keys mapped to the record's key codes, mouse
// clicks, double clicks and drags with automatic scrolling, typing that
// begins an edit, dropped dataset files and zoom. What each event does to
// the selection and the current cell is the record's (deg_key_command,
// deg_click_cell, deg_drag_select); this module maps events and shows the
// result (the in-cell editor open exactly while the record is editing).
#pragma once
#include <QPoint>
#include <QString>
#include <cstdint>

class OVDataEditorGridView;
class QContextMenuEvent;
class QDragEnterEvent;
class QDropEvent;
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

class OVDataEditorGridInput {
public:
    // A key of the grid: handled, or begins an edit by typing, or beeps.
    static void keyPress(OVDataEditorGridView* v, QKeyEvent* e);
    // A key code with flags through the record's handler, then shown.
    static bool handleKey(OVDataEditorGridView* v, int32_t key, uint32_t flags);
    static void mousePress(OVDataEditorGridView* v, QMouseEvent* e);
    static void mouseMove(OVDataEditorGridView* v, QMouseEvent* e);
    static void mouseRelease(OVDataEditorGridView* v, QMouseEvent* e);
    static void mouseDoubleClick(OVDataEditorGridView* v, QMouseEvent* e);
    // Ctrl with the wheel zooms; any other wheel scrolls.
    static bool wheel(OVDataEditorGridView* v, QWheelEvent* e);
    // Qt's zoom gesture.
    static bool gesture(OVDataEditorGridView* v, QEvent* e);
    static void dragEnter(OVDataEditorGridView* v, QDragEnterEvent* e);
    static void drop(OVDataEditorGridView* v, QDropEvent* e);
    // The grid's font grown by a magnification (0.1 is 10 % larger); a
    // size below 5 points is refused.
    static void magnify(OVDataEditorGridView* v, double m);
    // Whether a dropped file is a dataset the grid opens: the extension
    // "dta", compared exactly.
    static bool isDroppablePath(const QString& path);
    // A plain click at a point of the view.
    static void clickAt(OVDataEditorGridView* v, QPoint p);
    // Everything selected as a block, the current cell kept.
    static void selectAll(OVDataEditorGridView* v);
    // The editor shown or hidden as the record's editing flag says; focus
    // false leaves the focus where it is (typing in the entry field).
    static void syncEditor(OVDataEditorGridView* v, bool focus = true);

    // The point in the view of an absolute cell (row or column 0: the
    // header or the stubs), for scripted clicks; false when not shown.
    static bool cellPoint(const OVDataEditorGridView* v, int64_t row, int64_t col, QPoint* at);

private:
    static void autoscroll(OVDataEditorGridView* v);
    static void dragTo(OVDataEditorGridView* v, QPoint p, bool from_timer);
};
