// The graph window's view of one graph (one per tab): a drawing view with a
// back buffer. While the engine draws, the primitives go into an image of
// the view's size, shown on screen at a throttled rate; a finished graph is
// painted by copying that image. The view keeps the graph's aspect in its
// superview, makes the graph list's thumbnail, and copies, drags and
// prints the graph.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>

#include "gui/graphwindow/graph_draw_view.h"

class QMenu;
class QMimeData;

class OVGraphView : public OVGraphDrawView {
public:
    explicit OVGraphView(QWidget* parent = nullptr);
    ~OVGraphView() override;

    // The tab item's label when it has one, else the graph's name, else
    // "Graph"; empty without a context.
    QString title() const;
    bool hasCloseButton() const { return true; }
    // The tab item that shows this view (not owned) and its label.
    QObject* representedObject() const { return item_; }
    void setRepresentedObject(QObject* item) { item_ = item; }
    void setItemLabel(const QString& label) { label_ = label; }

    // The back buffer (null when there is none) and the graph list's
    // 128 by 128 thumbnail made from a source image.
    const QImage& image() const { return image_; }
    void setImage(const QImage& img);
    const QImage& thumbnail() const { return thumbnail_; }
    void setThumbnail(const QImage& source);

    void dispGraphNow(bool force) override;
    // Copies the back buffer to the screen now.
    void drawImage();
    void createContext() override;
    void destroyContext() override;
    QRectF viewBounds() const override;
    void readGDL() override;
    // Drops the back buffer so that the next paint replays the graph; only
    // when the buffer's size is not the view's.
    void refreshImage();
    void refreshImageIfNecessary();
    // Redraws the graph at the view's size once its frame has changed.
    void gi_onwm_size();

    // The frame that keeps a page of pw by ph inside a superview: the
    // largest of that ratio within the superview less 10 on each side,
    // centred; an empty rectangle when the ratio is 0.
    static QRect aspectFrame(double pw, double ph, const QSize& superview);
    // Sets the frame for the superview's size (no superview: zero).
    void resizeWithOldSuperviewSize();

    // The context menu, null without a context or while the editor is on.
    QMenu* menuForEvent();
    // The graph for the clipboard and drags: "application/pdf", and
    // "image/png" when "includeBitmapInClipboard" is on.
    QMimeData* graphMimeData() const;
    void copy();
    // Prints through the print panel (printDocument) or without it.
    int printDocument();
    int printWithNoDialog();
    // Closes the graph; false when the editor could not be stopped.
    bool destroyGraph();
    // 2 once destroyGraph began closing the graph (a save's close protocol
    // reads it), else 0.
    int closeState() const { return closeState_; }
    void setCloseState(int state) { closeState_ = state; }

    // What the window around the view does (each may be empty): stop the
    // graph editor (false: it asked to save first and the graph stays
    // open), take a graph closed (the context is freed after it), show a new
    // thumbnail, run Save As, and start or stop the editor.
    std::function<bool(OVGraphView*)> stopEditor;
    std::function<void(OVGraphView*, ginfodf*)> onDestroyed;
    std::function<void(OVGraphView*)> onThumbnail;
    std::function<void(OVGraphView*)> onSaveAs;
    std::function<void(OVGraphView*)> onToggleEditor;

    // A move from the press at from to to starts a drag: 16 points either
    // way.
    static bool dragStarts(QPoint from, QPoint to);

    // A picture of the graph, width by height pixels (below 0: the view's),
    // as code gives it: 37 JPEG at factor
    // 1.0, 36 TIFF, 22 GIF, else PNG; 0 written, 1 failed.
    int32_t exportImage(const char* path, int32_t width, int32_t height, int32_t code);

    // The drag's tab-item token: an opaque key into the live tab items, so
    // that a drop names a tab of this program and nothing else; the item of
    // a token, null for one that names no live item.
    static QByteArray tabItemToken(QObject* item);
    static QObject* tabItemOfToken(const QByteArray& token);

    // The graph's PDF bytes for copies and drags; until a PDF renderer is
    // installed here, the PNG of the view's size stands in.
    static QByteArray (*pdfRenderer)(ginfodf* c);

    bool isAnimating() const { return animating_; }
    void setAnimating(bool on) { animating_ = on; }
    bool dontFlush() const { return dontFlush_; }
    void setDontFlush(bool on) { dontFlush_ = on; }
    bool enteringFullScreen() const { return enteringFullScreen_; }
    void setEnteringFullScreen(bool on) { enteringFullScreen_ = on; }
    bool resizePending() const { return resizePending_; }

    // Screen flushes of the back buffer and paints of this view, counted
    // for the tests and the benchmark.
    int flushCount() const { return flushes_; }
    int paintCount() const { return paints_; }
    // Of the flushes, those the throttle let through (none forced).
    int throttledFlushCount() const { return throttled_; }
    // Resets the throttle shared by every graph view (tests).
    static void resetThrottle();

protected:
    void paintEvent(class QPaintEvent* e) override;
    void resizeEvent(class QResizeEvent* e) override;
    void keyPressEvent(class QKeyEvent* e) override;
    void contextMenuEvent(class QContextMenuEvent* e) override;
    void mousePressEvent(class QMouseEvent* e) override;
    void mouseMoveEvent(class QMouseEvent* e) override;
    void dragEnterEvent(class QDragEnterEvent* e) override;

private:
    QObject* item_ = nullptr;
    QString label_;
    QImage image_, thumbnail_;
    class QPainter* focus_ = nullptr;
    QPoint dragPosition_;
    bool dragged_ = false, animating_ = false, dontFlush_ = false, enteringFullScreen_ = false;
    bool resizePending_ = false, redrawQueued_ = false;
    int flushes_ = 0, paints_ = 0, throttled_ = 0;
    int closeState_ = 0;
};

// The picture of a context's graph through its view (exportImage): 1 for a
// null context or one without a graph view.
int32_t gv_export_image(ginfodf* c, const char* path, int32_t width, int32_t height, int32_t code);

// Fills the graph window's hook table with what a view answers: the view of
// a context, its invalidation, cursors, the busy and shift timers, the
// mouse position and message boxes.
void graphwindow_install();
