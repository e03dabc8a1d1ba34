// The canvas of the SEM builder: the drawing view of a diagram's graph
// context. The diagram is drawn by the builder's model through the screen
// device into an image cache; the canvas copies the cache to the screen
// and paints over it, on every repaint, what is never cached: the
// selection in blue, its bounding box with the resize handles, a selected
// connection's handles, the current tool's rubber bands and the preview of
// a new variable under the pointer. The objects the device records as the
// diagram is drawn are what hit tests, selection and single-object
// redraws work on; the builder's Qt-free logic reaches all of it through
// the sem_canvas interface.
#pragma once
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "graph/devices/gdev_object.h"
#include "gui/cmd/sem/sem_canvas_iface.h"
#include "gui/cmd/sem/sem_gestures.h"
#include "gui/graphwindow/graph_draw_view.h"

// What the canvas draws from besides the diagram: the grid and the state
// of the gesture under way (the pointer's press and current points, the
// grabbed handle or control point, the objects a new connection would
// join). The gestures fill it; the tool, the grabbed resize handle and
// whether the handles show are the builder's own state in the context.
struct sem_view_state {
    // Major grid spacing in points at 100 % and the minor steps in it.
    double grid_size = 72;
    int32_t grid_divisions = 8;
    bool show_grid = true;
    bool button_down = false;
    bool moving = false;         // the selection is being moved or resized
    int32_t ctlpoint = -1;       // the grabbed control point: 0, 1, 3 or -1
    double press_x = 0, press_y = 0, cur_x = 0, cur_y = 0;
    int32_t conn_from = -1, conn_to = -1, hover = -1;
    bool last_shift = false, last_option = false;
};

// The tool codes are the gestures' (sem_gestures.h).
bool sem_is_box_tool(int32_t tool);
bool sem_is_connection_tool(int32_t tool);

// The steps of a grid at a zoom: the minor and the major step in pixels,
// each 0 when its lines are not drawn (closer than 4 pixels, or no minor
// steps at all).
struct sem_grid_steps {
    double minor = 0, major = 0;
};
sem_grid_steps sem_grid_steps_at(double grid_size, int32_t divisions, double zoom);

// The builder's busy state runs the watchdog on the diagram's canvas: the
// graph windows' busy-timer slots start and stop a SEM diagram's canvas
// timer, and go on serving every other graph as before.
void sem_view_busy_install();

// The dialog file a canvas command opens (Rename and Adjust Canvas Size;
// "" for the others).
std::string sem_canvas_dialog(const QString& method);
// What the builder's controls whose commands only signal its model need:
// the model ("sg__global"), missing until it is loaded.
struct kit_need;
kit_need sem_model_need();
// Marks an item that runs the canvas command of that method by the rule
// for controls that cannot work now (kit_dialog_files): off, with the
// reason, while its dialog file is not installed or, for a command that
// only signals the model, while the model is not loaded.
class QAction;
void sem_mark_item(QAction* a, const QString& method);

class OVSEMView : public OVGraphDrawView, public sem_canvas {
    Q_OBJECT
public:
    explicit OVSEMView(QWidget* parent = nullptr);
    ~OVSEMView() override;

    // Attaches the diagram's context (null detaches) and registers the
    // canvas as that context's.
    void setGInfo(ginfodf* c);

    sem_view_state& state() { return state_; }
    const sem_view_state& state() const { return state_; }

    // The image cache: null when the next repaint renders the diagram again.
    const QImage* image() const { return image_.isNull() ? nullptr : &image_; }
    // Drops the cache and repaints all.
    void refreshImage();
    // Each repaint copies the whole cache instead of the part asked for.
    bool redrawAll() const { return redrawAll_; }
    void setRedrawAll(bool on) { redrawAll_ = on; }

    // The records of the current rendering, in drawing order.
    const std::vector<std::unique_ptr<gr_object_rec>>& objects() const { return objects_; }
    const gr_object_rec* grobjectAtIndex(int32_t i) const;
    // The one selected object's record, else null.
    const gr_object_rec* selectedObject() const;

    QRectF dirtyRect() const { return dirtyRect_; }
    QRectF dragRect() const { return dragRect_; }
    void setDragRect(const QRectF& r);

    // What the last repaint drew beyond the cache: the objects replayed
    // for the feedback (selected and green-outlined ones), and whether the
    // diagram was replayed into a fresh cache.
    struct paint_counts {
        int64_t objects_replayed = 0;
        int64_t renders = 0;
        // Objects the hit tests drew to look at their pixels.
        int64_t objects_hit_drawn = 0;
    };
    const paint_counts& counts() const { return counts_; }

    // The property outline's categories the user left open or closed, by
    // name: the sheet stores each category's state as it is expanded or
    // collapsed and reads it back when it lays the outline out again, so
    // that a new selection keeps the categories as they were. A category
    // never stored reads as `fallback`.
    void setCategory(const QString& name, bool state) { categories_[name] = state; }
    // The model's reset of the sheet forgets them all.
    void clearCategories() { categories_.clear(); }
    bool categoryState(const QString& name, bool fallback = true) const { return categories_.value(name, fallback); }
    bool hasCategory(const QString& name) const { return categories_.contains(name); }
    const QHash<QString, bool>& categories() const { return categories_; }

    // ---- Input --------------------------------------------------------------
    // Presses, drags, moves, releases and the pointer leaving become the
    // gestures' steps with the position in whole view pixels, Shift and
    // Alt (the Option key); nothing happens without a context or while a
    // modal window runs, and a press waits for a complete drawing. The
    // canvas takes the focus at a press. A double click with the Pointer
    // opens the selections dialog. While the button is held its timer
    // hands the pointer on every 0.1 s, so that a drag resting beyond an
    // edge keeps scrolling.
    const sem_gesture& gesture() const { return gesture_; }
    // A scripted session's pointer: KIND press, drag, move, release or
    // dclick at X Y, each a number, "@N" (the centre of object N) or "@ws"
    // (3 pixels inside the workspace's top-left corner), sent as the window
    // system's events (the system pointer put there first); an error text,
    // empty when it was sent.
    Q_INVOKABLE QString scriptMouse(const QString& kind, const QString& x, const QString& y, bool shift, bool alt);

    // ---- Commands -----------------------------------------------------------
    // Every object selected (the Pointer tool only) and the model told.
    void selectAll();
    // No selection; with notify the model hears an empty "Selected".
    void clearSelection(bool notify);
    void deselectObjectAction() { clearSelection(true); }
    // The selection goes and the model hears "Delete".
    void deleteAction();
    int32_t numberOfSelectedLines() const;
    // The zoom a step up, a step down, fitted to the view, or pinched by a
    // magnification (its share of the zoom added); a new zoom draws the
    // diagram again. Each leaves the focus on the canvas.
    void makeTextBiggerAction();
    void makeTextSmallerAction();
    void fitInWindow();
    void magnifyBy(double magnification);
    // Shows or hides the grid.
    void showGrid();
    // The model's workspace-size and rename dialogs.
    void adjustWorkspaceAction();
    void renameGraphAction();
    // A menu item's or button's command by its method's name (the
    // canvas's own above, or a model command: "undo", "redo",
    // "cloneAction", "estimateAction", "clearEstimatesAction",
    // "showEstimatesAction", "standardizedAction", "confidenceLevelAction",
    // "groupPopupButtonAction", and the tagged "alignAction",
    // "selectVariablesAction", "selectConnectionsAction", "settingsAction",
    // "settingsVariablesAction", "settingsConnectionsAction"); false for a
    // name or tag it does not know.
    bool performAction(const QString& method, int32_t tag);
    // Enables a menu item by its method's name (its object name; a tag in
    // its data) and gives it the title or check mark the diagram calls
    // for; a toolbar item gets the title as its tool tip.
    bool validateMenuItem(QAction* item, const QString& method) const;
    bool validateToolbarItem(QAction* item, const QString& method) const;

    // What `show SEM/canvas` prints: the workspace, the objects (number,
    // kind, from, to, bounds), the selection, the rectangles, the tool, the
    // zoom and the pointer.
    Q_INVOKABLE QStringList scriptLines() const;

    // sem_canvas
    ginfodf* ginfo() const override { return OVGraphDrawView::ginfo(); }
    int32_t object_count() const override { return static_cast<int32_t>(list_.size()); }
    const sem_object* object_at(int32_t number) const override;
    int32_t selection_count() const override { return static_cast<int32_t>(selected_.size()); }
    int32_t selection_at(int32_t i) const override;
    bool is_selected(int32_t number) const override;
    void set_selection(const int32_t* numbers, int32_t n) override;
    sem_rect selected_rect() const override;
    int32_t hit_test(double x, double y) const override;
    int32_t hit_rect(const sem_rect& r, int32_t* out, int32_t cap) const override;
    void set_cursor(int32_t cursor) override;
    void start_timer(int32_t timer) override;
    void stop_timer(int32_t timer) override;
    bool timer_running(int32_t timer) const override;
    void redraw_rect(const sem_rect& r) override;
    void redraw_all() override { refreshImage(); }
    int32_t zoom() const override;
    void show_zoom(int32_t percent) override { showZoom(percent); }
    sem_rect visible_rect() const override;

    // Hit tests against what the objects draw (sem_view_hit.cpp): the
    // numbers of the objects a rectangle hits, ascending (a rectangle
    // without width and height is a point: its topmost object alone);
    // whether an image holds a pixel that is not fully transparent inside
    // r; the resize handle (1 to 8) and the selected connection's control
    // point (0, 1 or 3) under a point, -1 for none (what a press hands
    // the gestures).
    std::vector<int32_t> indexesFromRect(const QRectF& r) const;
    static bool hitTestImage(const QImage& image, const QRect& r);
    int32_t resizeboxFromX(double x, double y) const;
    int32_t controlPointHitFromX(double x, double y) const;

    // The scroll bars beside the canvas (sem_view_scroll.cpp), which move
    // the workspace under the view: a scroller's part 1 a page back, 2 the
    // knob, 3 a page on, 4 a line back, 5 a line on; the wheel and the
    // scrollers' own wheel a line per event.
    void setHScroll(QScrollBar* s);
    void setVScroll(QScrollBar* s);
    QScrollBar* hScroll() const { return hScroll_; }
    QScrollBar* vScroll() const { return vScroll_; }
    void hScrollWithHitPart(int32_t part);
    void vScrollWithHitPart(int32_t part);
    void adjustScrollbars() override;
    void scrollWheelWithDelta(double dx, double dy);
    // A drag held beyond an edge scrolls as the bars' arrows do.
    void scroll_line(int32_t axis, int32_t part) override { scrollWithHitPart(axis == 0, part); }

    // The busy watchdog's 1 s timer (sem_canvas_tick takes its ticks).
    void createBusyTimer();

    // OVGraphDrawView
    void createContext() override;
    void destroyContext() override;
    void dispGraphNow(bool force) override;
    QRectF viewBounds() const override;
    bool keepsObjects() const override { return true; }
    void clearObjects() override;
    void addObject(std::unique_ptr<gr_object_rec> obj) override;
    void drawGrid(const QRectF& r) override;
    void showZoom(int32_t zoom) override;
    // Told of each zoom the canvas shows (its window's zoom box follows).
    std::function<void(int32_t)> onZoom;
    void visibleSize(double* w, double* h) const override;

protected:
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    void pointerPress(QPointF at, int clicks, Qt::KeyboardModifiers mods);
    void pressedTick();
    // The gesture's feedback (press and current points, drag rectangle,
    // grabbed handle and point, connection ends) copied where painting
    // reads it.
    void syncGesture();
    void zoomBy(int32_t request);
    bool offscreen() const;
    void drawWorkspace(QPainter& p);
    void drawSelection(QPainter& p);
    bool drawObject(QPainter& p, const gr_object_rec* o, int32_t count, QRectF* selection);
    void drawBoundingBox(QPainter& p, QRectF* box);
    void drawControlPoint(QPainter& p, QPointF at, bool highlight);
    void drawSelectedLine(QPainter& p, QPointF p0, QPointF p1);
    void drawSelectedCurve(QPainter& p, QPointF p0, QPointF p1, QPointF p2, QPointF p3);
    void drawArrow(QPainter& p, QPointF from, QPointF to);
    bool drawMovingPath(QPainter& p);
    void drawPreview(QPainter& p, int32_t tool, QRectF r, double alpha);
    bool replayObject(const gr_object_rec* o);
    bool hitObject(const gr_object_rec* o, QImage& image, const QRectF& r);
    void scrollWithHitPart(bool horizontal, int32_t part);
    void connectScroller(QScrollBar* s, bool horizontal);

    sem_view_state state_;
    QImage image_;
    QPainter* focus_ = nullptr;
    bool redrawAll_ = false;
    std::vector<std::unique_ptr<gr_object_rec>> objects_;
    std::vector<sem_object> list_;  // the same objects as the interface has them
    std::vector<int32_t> selected_;
    QRectF dirtyRect_, selectedRect_, dragRect_;
    QRectF workspace_;
    bool hasWorkspace_ = false;
    int32_t zoom_ = 100;
    QPointer<QScrollBar> hScroll_, vScroll_;
    QTimer timers_[2];
    paint_counts counts_;
    QHash<QString, bool> categories_;
    sem_gesture gesture_;
};
