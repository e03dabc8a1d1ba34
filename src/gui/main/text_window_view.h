// The view that shows a text window's record (the Results, a Viewer page):
// it owns no text, it draws the rows of the record that need drawing
// through the back end's line renderer, on one fixed advance shared by the
// four faces, and turns the mouse, keys and menu actions into calls on the
// back end. OVTextScrollView encloses it and keeps the record's top line in
// step with scrolling. OVTextWindowPort is the desktop's door for the back
// end: its drawing, scrolling, timer, status and pasteboard requests reach
// the view of the record they name.
#pragma once
#include <QFont>
#include <functional>
#include <QAbstractScrollArea>
#include <QStringList>
#include <QWidget>

#include "help/text_port.h"

class QAction;
class QPainter;
class QTimer;
class OVTextWindowView;

// The callbacks of the pane that holds a view: status fields, the find
// panel and its field's colour.
struct OVTextWindowOwner {
    virtual ~OVTextWindowOwner() = default;
    virtual void setStatusText(int pos, const QString& text) = 0;
    virtual void setFindStatus(const QString& text) = 0;
    virtual void setFindFieldRed(bool red) = 0;
    virtual bool findPanelShown() const = 0;
};

// The view covers the visible part only and draws the rows under it from
// the scroller's position: a page of a million lines is far taller than
// any widget may be.
class OVTextScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit OVTextScrollView(QWidget* parent);
    // The text view, put over the visible part.
    void setWidget(QWidget* w);
    QWidget* widget() const { return view_; }
    OVTextWindowView* textView() const;
    // The document's height in pixels, which the scroller's range follows.
    void setDocumentHeight(int h);
    int documentHeight() const { return doc_h_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QWidget* view_ = nullptr;
    int doc_h_ = 0;
};

class OVTextWindowView : public QWidget {
    Q_OBJECT
public:
    explicit OVTextWindowView(QWidget* parent = nullptr);
    ~OVTextWindowView() override;

    // Attaches the record (or none): the record points back to the view.
    void setWinInfo(wininfodf* w);
    wininfodf* winInfo() const { return wi_; }
    void setOwner(OVTextWindowOwner* o) { owner_ = o; }
    OVTextWindowOwner* owner() const { return owner_; }

    // The four faces on one fixed advance; a face the font family lacks
    // is drawn synthetically from the regular one (a stroke of 2.5 % of the
    // size for bold, a slant of 0.2 for oblique).
    void setTextFont(const QFont& f);
    // The faces take the "antialias" preference again and the text is drawn anew.
    void followAntialiasing();
    const QFont& textFont() const { return faces_[0]; }
    int advance() const { return advance_; }
    bool faceIsSynthetic(int style) const { return synthetic_[style & 3]; }

    // The back end's drawing primitives (valid during a paint).
    void drawText(int x, int y, const char* bytes, int len);
    void fillRect(int x, int y, int w, int h, win_rgb c);
    void stroke(int x0, int y0, int x1, int y1);
    void setFgColor(win_rgb c) { fg_ = c; }
    int setStyle(int style);
    void saveState();
    void restoreState();

    // Scrolling: the document is the kept lines times the line height.
    void setupDocumentBounds();
    void setupScroll();
    void scrollCheck();
    void scrollToLine(int32_t line);
    void scrollEnd();
    int numRows() const;
    int numCols() const;
    bool dontRecalcTopline() const { return dont_recalc_; }
    OVTextScrollView* scrollView() const;
    // The document's pixel row at the view's top edge.
    int scrollOffset() const;
    // Marks the rows of the band [top, bottom) (document pixels) dirty.
    void redrawBand(int top, int bottom);
    void scheduleScrollCheck(double seconds);
    void cancelScrollCheck();
    // Runs a scheduled scroll check at once.
    void flushScrollCheck();

    // The rows a scripted session reads: the plain text of the lines in
    // sight, without trailing blanks or blank last lines.
    Q_INVOKABLE QStringList scriptLines() const;
    // Rows painted since the last call (what a redraw cost).
    int takePaintedRows();

    // The text size: stored as "family,size" under the window's font key,
    // which the view follows; never below 5 points.
    void setFontPointSize(double size);
    void makeTextBigger();
    void makeTextSmaller();
    const char* fontKey() const;

    // Actions of the view (copy as text, table, HTML or picture; select all).
    void copyAsPicture();
    void selectAll();
    // Home, End, Page Up/Down and the arrows scroll the text; false for any other key.
    bool handleNavigationKey(QKeyEvent* e);
    // A pinch on the trackpad: the text follows the fingers, and the size
    // is kept when the gesture ends.
    void beginGesture();
    void magnify(double magnification);
    void endGesture();
    // Files the Results take when dropped: those the program opens itself.
    static bool isDroppableType(const QString& path);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // The wheel scrolls by lines (the desktop's lines per notch), a
    // touchpad by its pixels.
    void wheelEvent(QWheelEvent* e) override;
    bool event(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void addAction_(const char* name, const QKeySequence& keys, std::function<void()> fn);
    void drawRows(QPainter& p, const QRect& dirty, bool selection);

    wininfodf* wi_ = nullptr;
    OVTextWindowOwner* owner_ = nullptr;
    QFont faces_[4];  // regular, bold, italic, bold-italic
    bool synthetic_[4] = {false, false, false, false};
    bool monospace_[4] = {false, false, false, false};
    int advance_ = 7;
    int ascent_ = 12;
    int style_ = 0;
    win_rgb fg_{0, 0, 0};
    QPainter* painter_ = nullptr;
    bool dont_recalc_ = false;
    QTimer* scroll_timer_ = nullptr;
    int painted_rows_ = 0;
    bool gesturing_ = false;
    int wheel_rest_ = 0;  // turn short of a line, in eighths of a degree times lines per notch
    bool magnifying_ = false;
};

// The desktop's text-window port; installed once the Results view exists.
textwin_port* ov_textwin_port();
// A scripted session's click on a text view at ROW:COL (the row in sight
// from 1, the column from 0), where a link of the page may be.
void ov_text_view_script_install();
