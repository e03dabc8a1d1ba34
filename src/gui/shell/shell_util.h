// Small operations the windows of every subsystem use: colours from and to
// hexadecimal text, the two texts of an alert from one engine message,
// table and menu helpers, and a view that frames a child with a shadow.
#pragma once
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

class QMenu;
class QObject;
class QPainterPath;
class QAction;
class QLabel;
class QPainter;
class QScreen;
class QTextEdit;
class QTableView;

QColor colorWithUnsignedRGB(int red, int green, int blue, double alpha);
// Six or three hexadecimal digits, no "#": none for another length.
std::optional<QColor> colorWithHexString(const QString& hex);
QString htmlHexString(const QColor& c);
int unsignedRedComponent(const QColor& c);
int unsignedGreenComponent(const QColor& c);
int unsignedBlueComponent(const QColor& c);

// The first sentence as the message and the rest as the informative text;
// the whole text as the message when no sentence is found.
void getMessageText(const QString& text, QString* message, QString* informative);

// Selects exactly that row (nothing for -1 or a row already selected).
void selectRow(QTableView* t, int row);
// Every item without a submenu, here and in the submenus.
void menuSetEnabled(QMenu* m, bool on);
// The item with the tag (its data), depth-first through the submenus.
QAction* itemWithTagRecurse(QMenu* m, int tag);

// The submenu of the item with the tag (searched in the submenus too when
// recurse), none when absent or without a submenu.
QMenu* submenuWithTag(QMenu* m, int tag, bool recurse);
void itemWithTagSetSubmenuEnabled(QMenu* m, int tag, bool on);
// Items titled with engine strings; none when the title is no valid text.
QAction* addItemWithOrvelString(QMenu* m, const char* title);
QAction* insertItemWithOrvelString(QMenu* m, const char* title, int index);
// The title of the item at the index into buf; false when there is none.
bool getMenuItemAsOrvelString(QMenu* m, char* buf, int index, int max);
// The text of a field, label or button in engine bytes, and back.
bool getOrvelStringValue(QWidget* control, char* buf, int max);
void setOrvelStringValue(QWidget* control, const char* text);
// The column at the index, -1 outside the table's columns.
int columnAtIndex(QTableView* t, int index);
int rowFromPoint(QTableView* t, QPoint viewport_point);
// The window's frame less its content, and the frame that would hold the
// view exactly with the same left and top edges.
QSize nonContentSize(QWidget* window);
QRect frameForView(QWidget* window, QWidget* view);
QRect flipRect(const QRect& r, int screen_height);
// What a main window shows above its content (menu bar and toolbars: the
// central widget's top; 0 for a window without one), and what the window
// manager adds above the window (the title bar; 0 where nothing decorates it).
int toolbarHeight(QWidget* window);
int titlebarHeight(QWidget* window);
// A hidden window fades in (visible ones are left alone); a shown one
// fades out and hides, also one still fading in; each fade takes 0.25 s.
void fadeIn(QWidget* window);
void fadeOut(QWidget* window);
// Gives the child the parent's whole area, or the area above the bottom view.
void embedSubview(QWidget* parent, QWidget* child, QWidget* bottom = nullptr);
QImage imageFromView(QWidget* view, bool clear);
bool canPastePlainText();
// Lines and rectangles in the painter's pen: one line; a rectangle of the
// size centred on the point; a line from the point by the offset, answering
// where it ends.
void strokeLine(QPainter& p, float x0, float y0, float x1, float y1);
QPainterPath bezierPathWithRectOfSize(QSizeF size, QPointF centre);
QPointF strokeLineFromPoint(QPainter& p, QPointF from, QPointF offset);
// Shows the menu at the view without waiting for a choice: a pull-down
// under the view's bottom-left corner, a pop-up over its top-left corner
// with no item preselected.
void popUpMenu(QMenu* menu, QWidget* view, bool pulls_down);
// Calls the target's invokable method of that name with one bool after the
// delay, from a later event pass; nothing when the target has gone by then.
// False, and nothing scheduled, when it has no such method.
bool performWithBool(QObject* target, const char* method, bool flag, int delay_ms);

// The font of that family, none when the system has no such family.
std::optional<QFont> fontWithOrvelString(const char* name, int size);
// A link in blue, underlined, over the whole text.
QString hyperlinkFromString(const QString& text, const QString& url);

// Makes the label a link to the URL: the part of its text that is the
// URL's text, else the whole text, in blue and underlined; small font on
// request.
void setAsHyperlinkWithURL(QLabel* label, const QString& url, bool small_font);

// The program's own cursors, each drawn once on first use with its hot
// spot: "moveCursor", "watchCursor", "arrowObjectCursor", "moveCursor2",
// "movePointCursor", "leftCornerCursor", "rightCornerCursor",
// "upDownCursor", "leftRightCursor", "zoomInCursor", "zoomOutCursor";
// the arrow for another name.
QCursor ovCursor(const char* name);

// Inserts the text at the selection with a blank before and after where
// the neighbouring characters are not blanks (a word dropped between words).
void smartInsertText(QTextEdit* view, const QString& text);
bool isFullScreen(QWidget* window);
// The screen of the menu bar: the first screen, else the primary one.
QScreen* menubarScreen();
QSize stringSize(const QFont& font, const QString& text);
// The thinnest line across r on pixel centres: horizontal at that distance
// from r's top (bottom with flip), or vertical from its left (right with
// flip), stopping inset short of both ends.
void drawPixelThickLine(QPainter& p, const QColor& c, int position, int inset, const QRect& r, bool horizontal, bool flip);

// The first ancestor of the class (stopping below the window), or none.
template <class T>
T* superviewOfClass(QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget())
        if (auto* t = dynamic_cast<T*>(p)) return t;
    return nullptr;
}

// Frames its first child with a soft shadow on its background colour.
class OVDropShadowView : public QWidget {
public:
    explicit OVDropShadowView(QWidget* parent = nullptr);
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor background_;
};
