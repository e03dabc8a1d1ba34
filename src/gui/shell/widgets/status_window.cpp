/*
 * Runs one shared panel through show, wait and fade. The static calls create it on first use, then
 * setWindowView places it, makes it opaque and starts the hide timer, and setString or setImage
 * fills it, centres it again and redraws its background. When the hide timer fires,
 * hideStatusWindow starts the fade timer, whose ticks lower the opacity until the panel hides. The
 * panel is kept for the next show, so its size, colours and interval carry over. The background is
 * drawn into an image beforehand, and painting only copies that image.
 */
#include "gui/shell/widgets/status_window.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace {

struct status_window_state {
    QPointer<OVStatusWindow> shared;
};
// Tracks the panel without owning it: the pointer reads as null once the panel is destroyed, and
// the next show then makes a new one.
status_window_state& status_state()
{
    static status_window_state s;
    return s;
}

}  // namespace

OVStatusWindow* OVStatusWindow::shared() { return status_state().shared; }

void OVStatusWindow::setWindowViewString(QWidget* window, QWidget* view, const QString& text)
{
    OVStatusWindow* w = status_state().shared;
    if (!w) w = status_state().shared = initWithWindow(window);
    if (!w || !window) return;
    // One form at a time: a text shows without the last image.
    w->setWindowView(window, view);
    w->imageView()->clear();
    w->imageView()->hide();
    w->setString(text);
}

void OVStatusWindow::setWindowViewImage(QWidget* window, QWidget* view, const QImage& image)
{
    OVStatusWindow* w = status_state().shared;
    if (!w) w = status_state().shared = initWithWindow(window);
    if (!w || !window) return;
    // The image form's look stays with the shared window for later shows.
    w->resize(100, 100);
    // These setters only store their values; the refresh() inside setImage below draws the
    // background with them.
    w->setBackColor(QColor::fromRgbF(0.4, 0.4, 0.4, 0.75));
    w->setInterval(0.3);
    w->setDrawBorder(false);
    w->setWindowView(window, view);
    w->textView()->clear();
    w->setImage(image);
}

OVStatusWindow* OVStatusWindow::initWithWindow(QWidget* window)
{
    if (!window) return nullptr;
    return new OVStatusWindow(window);
}

OVStatusWindow::OVStatusWindow(QWidget* window)
    // It shows over the middle of the window it reports on for a moment:
    // a click there is the window's, and it never takes the keys. A window
    // manager never frames it: the frame it would add (a title bar and
    // borders, window managers that ignore the frameless hint) would take
    // the clicks the window itself lets through.
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                           Qt::BypassWindowManagerHint),
      textView_(new QLabel(this)),
      imageView_(new QLabel(this)),
      parentWindow_(window ? window->window() : nullptr),
      borderColor_(Qt::white),
      backgroundColor_(QColor::fromRgbF(0.1, 0.1, 0.1, 0.75)),
      fadeTimer_(new QTimer(this))
{
    setObjectName("statusWindow");
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing the panel must not destroy it, since later shows reuse it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(80, 28);
    setWindowOpacity(1.0);

    textView_->setObjectName("textView");
    textView_->setGeometry(rect().adjusted(6, 6, -6, -6));
    textView_->setAlignment(Qt::AlignCenter);
    QPalette pal = textView_->palette();
    pal.setColor(QPalette::WindowText, borderColor_);
    textView_->setPalette(pal);
    QFont f = textView_->font();
    f.setPointSizeF(12);
    textView_->setFont(f);

    imageView_->setObjectName("imageView");
    imageView_->setGeometry(textView_->geometry().adjusted(14, 14, -14, -14));
    imageView_->setAlignment(Qt::AlignCenter);
    imageView_->setScaledContents(false);
    imageView_->hide();

    fadeTimer_->setObjectName("fadeTimer");
    fadeTimer_->setInterval(50);
    connect(fadeTimer_, &QTimer::timeout, this, &OVStatusWindow::fadeOutTick);
    // A hidden widget gets its resize event only when it is shown, so the first background is made
    // here.
    updateBackground();
}

OVStatusWindow::~OVStatusWindow()
{
    if (status_state().shared == this) status_state().shared = nullptr;
}

QRect OVStatusWindow::centredOn(const QRect& area) const
{
    const int w = width(), h = height();
    // The panel keeps its own size: 80 by 28 over a 400 by 300 area at (100, 50) lands at (260,
    // 186). Over an area smaller than the panel it sticks out on both sides.
    return QRect(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
}

void OVStatusWindow::setWindowView(QWidget* window, QWidget* view)
{
    if (!window) return;
    window = window->window();
    move(centredOn(window->frameGeometry()).topLeft());
    // Kept above its parent window while it shows; detached when it hides.
    if (parentWindow_ != window || !windowHandle() || !windowHandle()->transientParent()) {
        // Showing over the same window again also comes through here, because hideStatusWindow has
        // removed the transient parent.
        parentWindow_ = window;
        // Asking for the id forces the native window into being; before that, windowHandle() is
        // null and there is nothing to attach.
        winId();
        if (QWindow* mine = windowHandle()) mine->setTransientParent(window->windowHandle());
    }
    // A finished fade leaves the opacity at 0, so without this the next show would be invisible.
    setWindowOpacity(1.0);
    parentView_ = view;
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setObjectName("hideTimer");
        timer_->setSingleShot(true);
        connect(timer_, &QTimer::timeout, this, &OVStatusWindow::hideStatusWindow);
    }
    // Starting a running timer restarts it, so repeated shows extend the wait. The default 0.05 s
    // gives 50 ms, the image form's 0.3 s gives 300 ms.
    timer_->start(static_cast<int>(std::lround(interval_ * 1000)));
    show();
    raise();
}

void OVStatusWindow::setString(const QString& text)
{
    textView_->setText(text);
    refresh();
}

void OVStatusWindow::setImage(const QImage& image)
{
    // A null image empties and hides the label.
    imageView_->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    imageView_->setVisible(!image.isNull());
    refresh();
}

void OVStatusWindow::refresh()
{
    QRect area;
    // The view is preferred, but only while its window is alive too. Its origin is mapped to the
    // screen because the panel is a top-level window and moves in screen coordinates.
    if (parentView_ && parentWindow_)
        area = QRect(parentView_->mapToGlobal(QPoint(0, 0)), parentView_->size());
    else if (parentWindow_)
        area = parentWindow_->frameGeometry();
    move(centredOn(area).topLeft());
    redisplay();
}

void OVStatusWindow::hideStatusWindow()
{
    if (timer_) timer_->stop();
    if (QWindow* mine = windowHandle()) mine->setTransientParent(nullptr);
    fadeTimer_->start();
}

void OVStatusWindow::fadeOutTick()
{
    const double alpha = windowOpacity() - 0.2;
    // From full opacity the ticks give about 0.8, 0.6, 0.4 and 0.2, and the fifth hides the panel
    // after some 250 ms. The small threshold keeps a rounding remainder from costing another tick.
    if (alpha > 0.001) {
        setWindowOpacity(alpha);
        return;
    }
    setWindowOpacity(0.0);
    fadeTimer_->stop();
    hide();
}

QPainterPath OVStatusWindow::backgroundPath() const
{
    // From the middle of the bottom edge round the four corners.
    const double w = std::floor(width()), h = std::floor(height()), r = 6;
    QPainterPath path;
    path.moveTo(w / 2, h);
    // Angles run counter-clockwise from three o'clock, and arcTo first draws a straight line to
    // the arc's start. At 80 by 28 the path goes from (40, 28) to (74, 28), then curves up to (80,
    // 22).
    path.arcTo(w - 2 * r, h - 2 * r, 2 * r, 2 * r, 270, 90);
    path.arcTo(w - 2 * r, 0, 2 * r, 2 * r, 0, 90);
    path.arcTo(0, 0, 2 * r, 2 * r, 90, 90);
    path.arcTo(0, h - 2 * r, 2 * r, 2 * r, 180, 90);
    path.closeSubpath();
    return path;
}

QImage OVStatusWindow::backgroundImage() const
{
    QImage img(size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = backgroundPath();
    p.setClipPath(path);
    p.fillPath(path, backgroundColor_);
    if (drawBorder_) {
        // The pen is centred on the outline and the clip cuts off its outer half, so about 1.5 of
        // the 3 pixels show.
        p.setPen(QPen(borderColor_, 3, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    return img;
}

void OVStatusWindow::updateBackground()
{
    background_ = backgroundImage();
    if (isVisible()) update();
}

void OVStatusWindow::redisplay()
{
    if (resizing_) return;
    resizing_ = true;
    updateBackground();
    resizing_ = false;
}

void OVStatusWindow::setBackColor(const QColor& c) { backgroundColor_ = c; }

void OVStatusWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // At 100 by 100 the text area is 88 by 88 and the image area 60 by 60. The constructor uses
    // the same insets.
    textView_->setGeometry(rect().adjusted(6, 6, -6, -6));
    imageView_->setGeometry(textView_->geometry().adjusted(14, 14, -14, -14));
    redisplay();
}

void OVStatusWindow::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // Source mode replaces the pixels, alpha included, so the corners stay clear and repeated
    // paints do not build up the translucent fill.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setClipRegion(e->region());
    p.drawImage(0, 0, background_);
}
