// The bases the panes and windows share. A view controller lays a
// half-transparent overlay over its pane, which swallows clicks, while the
// engine is busy or while the pane is disabled; a window controller makes
// a chosen view its window's focus.
#pragma once
#include <QFont>
#include <QPointer>
#include <QWidget>

class OVBusyOverlayView : public QWidget {
public:
    explicit OVBusyOverlayView(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override {}
};

class OVViewController {
public:
    static int defaultFontSize() { return 12; }
    // The system's monospace face at the default size.
    static QFont defaultFixedFont();

    // Follows the engine's busy notifications when observe is set.
    OVViewController(QWidget* view, bool observe_busy);
    virtual ~OVViewController();
    OVViewController(const OVViewController&) = delete;
    OVViewController& operator=(const OVViewController&) = delete;
    QWidget* view() const { return view_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    void setEnabledState(bool on);
    bool isBusy() const { return !busy_view_.isNull(); }
    void setBusy(bool busy);
    virtual void orvelIsBusy() { setBusy(true); }
    virtual void orvelNotBusy() { setBusy(false); }
    // The progress indicator started and stopped with the busy state, if any.
    void setIndicator(QWidget* w) { indicator_ = w; }

private:
    QPointer<QWidget> view_;
    QPointer<OVBusyOverlayView> busy_view_;
    QPointer<QWidget> indicator_;
    bool enabled_ = true;
};

class OVWindowController {
public:
    explicit OVWindowController(QWidget* window, QWidget* first = nullptr);
    void setupWindow();
    QWidget* window() const { return window_; }
    QWidget* view() const { return view_; }

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> view_;
};
