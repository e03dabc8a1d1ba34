// The status window: a small rounded translucent panel centred over a
// window or one of its views, showing a short text (a text area's size
// during a resize) or an image (the wrap-around symbol of a find), that
// fades away by itself. One shared window serves the whole program.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

class OVStatusWindow : public QWidget {
    Q_OBJECT
public:
    // Show text or an image over window (over view, when given, which lies
    // in window). Without a window, nothing is made and nothing shows.
    static void setWindowViewString(QWidget* window, QWidget* view, const QString& text);
    static void setWindowViewImage(QWidget* window, QWidget* view, const QImage& image);
    // The shared window, none before the first show.
    static OVStatusWindow* shared();

    // None without a window.
    static OVStatusWindow* initWithWindow(QWidget* window);
    ~OVStatusWindow() override;

    void setWindowView(QWidget* window, QWidget* view);
    void setString(const QString& text);
    void setImage(const QImage& image);
    void refresh();
    void hideStatusWindow();
    // One step of the fade: the opacity drops by 0.2; at 0 the window hides.
    void fadeOutTick();

    QPainterPath backgroundPath() const;
    QImage backgroundImage() const;
    void updateBackground();
    void redisplay();

    void setBackColor(const QColor& c);
    QColor backColor() const { return backgroundColor_; }
    QColor borderColor() const { return borderColor_; }
    double interval() const { return interval_; }
    void setInterval(double seconds) { interval_ = seconds; }
    bool drawBorder() const { return drawBorder_; }
    void setDrawBorder(bool on) { drawBorder_ = on; }

    // It may take the keyboard when clicked but is never the main window,
    // and the Window menu leaves it out.
    bool isExcludedFromWindowsMenu() const { return true; }

    QLabel* textView() const { return textView_; }
    QLabel* imageView() const { return imageView_; }
    QWidget* parentWindow() const { return parentWindow_; }
    QWidget* parentView() const { return parentView_; }
    QTimer* hideTimer() const { return timer_; }
    QTimer* fadeTimer() const { return fadeTimer_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    explicit OVStatusWindow(QWidget* window);
    QRect centredOn(const QRect& area) const;

    QLabel* textView_;
    QLabel* imageView_;
    QPointer<QWidget> parentWindow_;
    QPointer<QWidget> parentView_;
    QColor borderColor_;
    QColor backgroundColor_;
    QImage background_;
    bool resizing_ = false;
    QTimer* timer_ = nullptr;
    QTimer* fadeTimer_;
    bool drawBorder_ = true;
    double interval_ = 0.05;
};
