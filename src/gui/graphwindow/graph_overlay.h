// The graph editor's overlay: a transparent widget lying exactly over the
// graph view while the editor is on. It hands every mouse event on the
// graph to the engine's pointer, one call per event, draws the engine's
// feedback (the selection's outline, the rubber band) and runs the two
// timers of the editor: the 1-second watchdog of a busy editor and the
// 0.1-second modifier check while a button is held. A removed overlay lives
// on, hidden, while either timer runs; the graph's destruction stops both,
// so neither tick reaches a freed overlay or context.
#pragma once
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

struct ginfodf;

class OVGraphOverlayView : public QWidget {
    Q_OBJECT
public:
    // Made over the graph view of c (as its child, covering it).
    OVGraphOverlayView(QWidget* graphView, ginfodf* c);
    ~OVGraphOverlayView() override;

    ginfodf* ginfo() const { return gi_; }
    // The editor stopped: hidden, and gone once no timer runs.
    void remove();
    // The graph is being destroyed: both timers stop, the context is
    // forgotten and the overlay goes.
    void graphDestroyed();

    void createBusyTimer();
    void stopBusyTimer();
    void createFTimer();
    void stopFTimer();
    QTimer* busyTimer() { return &busy_; }
    QTimer* shiftTimer() { return &shift_; }
    // One tick of each, as the timers give them (the sessions fire them).
    void busyCheck();
    void shiftCheck();
    // The mouse in the overlay's coordinates; false outside it.
    bool mousePosition(int* x, int* y) const;
    // What a scripted session's mouse verb does: the event as the user's.
    void sendMouse(const QString& kind, int x, int y, bool shift, bool alt);
    // Every overlay of a context, a removed one whose timer runs included.
    static QList<OVGraphOverlayView*> allOf(const ginfodf* c);
    // Paints counted, for the sessions and the benchmark.
    int paintCount() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void press(int x, int y, int clicks, bool shift, bool alt);
    void release(int x, int y, bool shift, bool alt);
    void drag(int x, int y, bool shift, bool alt);
    void move(int x, int y, bool shift, bool alt);
    void rightClick(int x, int y);
    static bool modalShown();
    bool contextLive() const;
    void maybeGo();

    ginfodf* gi_;
    QPointer<QWidget> view_;
    QTimer busy_, shift_;
    bool firstClicked_ = false;
    bool removed_ = false;
    int paints_ = 0;
};

// The overlay of a context, none while its editor is off.
OVGraphOverlayView* gw_overlay_of(const ginfodf* c);
void gw_overlay_set(const ginfodf* c, OVGraphOverlayView* o);
