#include "gui/graphwindow/graph_view.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>

#include "core/events.h"
#include "core/strutil.h"
#include "graph/devices/gdev_cairo.h"
#include "graph/devices/gdev_pdf.h"
#include "graph/gr_ctx.h"
#include "gui/graphwindow/graph_editor.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_dialog_files.h"
#include "gui/kit/kit_graph_painter.h"
#include "gui/kit/kit_objects.h"
#include "gui/main/command_view.h"
#include "gui/main/print_graph.h"
#include "gui/shell/prefs_window.h"
#include "gui/shell/shell_loc.h"

namespace {

// The throttle of screen flushes, shared by every graph view: requests
// since the last flush and when that was (ms of a steady clock).
struct throttle_t {
    int calls = 0;
    int64_t last_ms = INT64_MIN / 2;
} throttle;

int64_t now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Flushes come at most every 50 ms: 20 a second while a graph draws.
constexpr int64_t kFlushGapMs = 50;
constexpr int kFlushEvery = 100;

// The tab items a drag may name, by token. A token is random, so that a
// drop from anywhere else names nothing here.
struct tab_tokens {
    std::unordered_map<std::string, QPointer<QObject>> by_token;
    std::unordered_map<const QObject*, std::string> of_item;
    std::mt19937_64 rng{std::random_device{}()};
};
tab_tokens& tokens()
{
    static tab_tokens t;
    return t;
}

QByteArray png_of(ginfodf* c, int w, int h)
{
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    img.fill(Qt::white);
    if (c && c->complete) {
        QPainter p(&img);
        kit_graph_replay(c, &p, img.width(), img.height());
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

}  // namespace

QByteArray (*OVGraphView::pdfRenderer)(ginfodf* c) = nullptr;

OVGraphView::OVGraphView(QWidget* parent) : OVGraphDrawView(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
}

OVGraphView::~OVGraphView() { destroyContext(); }

void OVGraphView::resetThrottle()
{
    throttle.calls = 0;
    throttle.last_ms = INT64_MIN / 2;
}

QString OVGraphView::title() const
{
    if (item_ && !label_.isEmpty()) return label_;
    if (!ginfo()) return QString();
    return ginfo()->name[0] ? QString::fromUtf8(ginfo()->name) : QStringLiteral("Graph");
}

void OVGraphView::setImage(const QImage& img)
{
    if (img.isNull() && image_.isNull()) return;
    destroyContext();
    image_ = img;
}

void OVGraphView::setThumbnail(const QImage& source)
{
    thumbnail_ = QImage();
    if (!ginfo() || source.isNull()) return;
    QImage t(128, 128, QImage::Format_ARGB32_Premultiplied);
    t.fill(Qt::transparent);
    const double s = std::min(128.0 / source.width(), 128.0 / source.height());
    const QSizeF size(source.width() * s, source.height() * s);
    QPainter p(&t);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF((128 - size.width()) / 2, (128 - size.height()) / 2), size), source);
    p.end();
    thumbnail_ = t;
    if (onThumbnail) onThumbnail(this);
}

void OVGraphView::createContext()
{
    destroyContext();
    ginfodf* c = ginfo();
    // Prints and exports draw wherever their own machinery has focused.
    if (!c || c->fixed_size) return;
    const QRectF b = OVGraphDrawView::viewBounds();
    QImage img(std::max(1, static_cast<int>(b.width())), std::max(1, static_cast<int>(b.height())),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    image_ = img;
    focus_ = new QPainter(&image_);
    setTarget(focus_, image_.width(), image_.height());
    // A pass just begun has nothing to show: its first flush comes one gap
    // later.
    throttle.last_ms = now_ms();
}

void OVGraphView::destroyContext()
{
    if (!focus_) return;
    setTarget(nullptr, 0, 0);
    focus_->end();
    delete focus_;
    focus_ = nullptr;
    if (!image_.isNull() && ginfo()) setThumbnail(image_);
    // The pass's last flush may have been held back: the finished drawing
    // shows at the next paint.
    update();
}

QRectF OVGraphView::viewBounds() const
{
    // While a pass draws into the buffer the page is exactly the buffer's
    // size; before one begins, the view's, which the new buffer takes.
    QRectF b = OVGraphDrawView::viewBounds();
    if (focus_ && !image_.isNull()) b.setSize(QSizeF(image_.width(), image_.height()));
    return b;
}

void OVGraphView::dispGraphNow(bool force)
{
    // Asked for after every primitive: the count comes first, the dearer
    // checks only for the requests it lets through.
    ginfodf* c = ginfo();
    if (!c) return;
    if (!force) {
        if (++throttle.calls < kFlushEvery) return;
        throttle.calls = 0;
    }
    if (viewOf(c) != this || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (!force) {
        if (now_ms() - throttle.last_ms < kFlushGapMs) return;
        if (!image_.isNull()) ++throttled_;
    }
    drawImage();
}

void OVGraphView::drawImage()
{
    settleMarkers();
    if (!image_.isNull()) {
        ++flushes_;
        // Held back (a full-screen change under way), the copy waits for the
        // next paint.
        // Inside the view's own painting the paint under way shows it.
        if (isVisible() && !inDrawRect()) {
            if (dontFlush_) update();
            else repaint();
        }
    }
    throttle.calls = 0;
    throttle.last_ms = now_ms();
    // A long drawing keeps the interface alive: every fifth flush outside
    // the view's own painting lets the events through.
    if (!inDrawRect() && ++poll_counter >= 5) {
        poll_counter = 0;
        util_pump_events();
    }
}

void OVGraphView::readGDL()
{
    // The replay's drawing pass makes a new back buffer of the view's size
    // (createContext), which is then what the view shows.
    OVGraphDrawView::readGDL();
}

void OVGraphView::paintEvent(QPaintEvent* e)
{
    ++paints_;
    // A pass under way may hold markers not yet in the buffer.
    if (focus_) settleMarkers();
    ginfodf* c = ginfo();
    QPainter p(this);
    if (!c || (!c->complete && image_.isNull())) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    if (image_.isNull()) {
        // No buffer yet: the replay draws the graph into a new one.
        setInDrawRect(true);
        readGDL();
        setInDrawRect(false);
        if (image_.isNull()) {
            p.fillRect(rect(), Qt::white);
            return;
        }
    }
    if (resizePending_ || animating_ || image_.size() != size()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(0, 0), size()), image_);
    } else {
        const QRect r = e->rect();
        p.drawImage(r, image_, r);
    }
}

void OVGraphView::refreshImage()
{
    setImage(QImage());
    update();
}

void OVGraphView::refreshImageIfNecessary()
{
    if (!image_.isNull() && image_.size() != size()) refreshImage();
}

void OVGraphView::gi_onwm_size()
{
    redrawQueued_ = false;
    ginfodf* c = ginfo();
    // The next paint draws the graph anew at the view's size.
    if (c && c->complete) refreshImage();
    resizePending_ = false;
}

void OVGraphView::resizeEvent(QResizeEvent*)
{
    ginfodf* c = ginfo();
    if (!c || !c->complete) return;
    resizePending_ = true;
    // Several frame changes in one pass of the event loop redraw once.
    if (redrawQueued_) return;
    redrawQueued_ = true;
    QPointer<OVGraphView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->gi_onwm_size();
    });
}

QRect OVGraphView::aspectFrame(double pw, double ph, const QSize& superview)
{
    if (ph == 0) return QRect();
    const double r = pw / ph;
    if (r == 0) return QRect();
    const double W = std::max(0, superview.width() - 20), H = std::max(0, superview.height() - 20);
    double w, h;
    if (r * H > W) {
        w = W;
        h = W / r;
    } else {
        w = r * H;
        h = H;
    }
    const double x = (superview.width() - w) / 2, y = (superview.height() - h) / 2;
    return QRect(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), static_cast<int>(std::lround(w)),
                 static_cast<int>(std::lround(h)));
}

void OVGraphView::resizeWithOldSuperviewSize()
{
    ginfodf* c = ginfo();
    if (!c) return;
    const QSize sv = parentWidget() ? parentWidget()->size() : QSize(0, 0);
    const QRect f = aspectFrame(c->regs.xsize, c->regs.ysize, sv);
    if (!f.isNull()) setGeometry(f);
}

QMenu* OVGraphView::menuForEvent()
{
    ginfodf* c = ginfo();
    if (!c || c->editor_on) return nullptr;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("graphContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<OVGraphView> self(this);
    const auto add = [menu](const char* name, const char* key, std::function<void()> fn) {
        QAction* a = menu->addAction(localizedMacMenuStringForCKey(key));
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, menu, std::move(fn));
    };
    add("saveDocumentAs", "FILE_SAVEAS", [self] {
        if (self && self->onSaveAs) self->onSaveAs(self);
    });
    add("copy", "EDIT_COPY", [self] {
        if (self) self->copy();
    });
    menu->addSeparator();
    add("toggleGraphEditor", "FILE_START_GRAPH_EDITOR", [self] {
        if (self && self->onToggleEditor) self->onToggleEditor(self);
    });
    // Off, with the reason, for a graph no editor can edit.
    QAction* editor = menu->actions().constLast();
    kit_action_needs(editor, [self] { return ge_edit_need(self ? self->ginfo() : nullptr); });
    kit_action_set_validator(editor, [](QAction*) { return true; });
    kit_action_validate(editor);
    menu->addSeparator();
    add("windowPreferencesAction", "EDIT_PREFERENCES", [] { OVPrefsWindowController::runWindowPreferenceWithIndex(3); });
    menu->addSeparator();
    add("printDocument", "FILE_PRINT", [self] {
        if (self) self->printDocument();
    });
    return menu;
}

void OVGraphView::contextMenuEvent(QContextMenuEvent* e)
{
    if (QMenu* m = menuForEvent()) m->popup(e->globalPos());
}

QMimeData* OVGraphView::graphMimeData() const
{
    ginfodf* c = ginfo();
    auto* data = new QMimeData;
    if (!c) return data;
    const QByteArray pdf = pdfRenderer ? pdfRenderer(c) : png_of(c, width(), height());
    data->setData(QStringLiteral("application/pdf"), pdf);
    if (kit_pref_bool("includeBitmapInClipboard")) data->setData(QStringLiteral("image/png"), png_of(c, width(), height()));
    return data;
}

void OVGraphView::copy()
{
    if (!ginfo()) return;
    QApplication::clipboard()->setMimeData(graphMimeData());
}

int OVGraphView::printDocument() { return ginfo() ? OVGraphPrintView::printWithGInfo(ginfo(), true, window()) : 1; }
int OVGraphView::printWithNoDialog() { return ginfo() ? OVGraphPrintView::printWithGInfo(ginfo(), false, window()) : 1; }

bool OVGraphView::destroyGraph()
{
    ginfodf* c = ginfo();
    if (!c) return true;
    closeState_ = 2;
    if (c->editor_on && stopEditor && !stopEditor(this)) return false;
    c->busy_timer = 0;
    c->shift_timer = 0;
    c->busy_ticks = 0;
    destroyContext();
    setGInfo(nullptr);
    if (onDestroyed) onDestroyed(this, c);
    gr_ctx_free(c);
    return true;
}

void OVGraphView::keyPressEvent(QKeyEvent* e)
{
    ginfodf* c = ginfo();
    if (c && c->editor_on) return;
    OVCommandView* command = OVCommandView::sharedInstance();
    if (!command) return QWidget::keyPressEvent(e);
    command->setFocus(Qt::OtherFocusReason);
    QApplication::sendEvent(command, e);
}

void OVGraphView::mousePressEvent(QMouseEvent* e)
{
    dragPosition_ = e->position().toPoint();
    QWidget::mousePressEvent(e);
}

bool OVGraphView::dragStarts(QPoint from, QPoint to)
{
    return std::abs(to.x() - from.x()) >= 16 || std::abs(to.y() - from.y()) >= 16;
}

void OVGraphView::mouseMoveEvent(QMouseEvent* e)
{
    if (dragged_ || !(e->buttons() & Qt::LeftButton) || !ginfo()) return;
    if (!dragStarts(dragPosition_, e->position().toPoint())) return;
    dragged_ = true;
    QMimeData* data = graphMimeData();
    if (item_) data->setData(QStringLiteral("OVGraphTabViewItems"), tabItemToken(item_));
    QImage picture = image_.isNull() ? grab().toImage() : image_;
    QImage faded(picture.size(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    {
        QPainter p(&faded);
        p.setOpacity(0.5);
        p.drawImage(0, 0, picture);
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(faded));
    drag->setHotSpot(QPoint(0, 0));
    drag->exec(Qt::CopyAction);
    dragged_ = false;
}

void OVGraphView::dragEnterEvent(QDragEnterEvent* e)
{
    const QByteArray t = e->mimeData()->data(QStringLiteral("OVGraphTabViewItems"));
    if (!t.isEmpty() && tabItemOfToken(t)) e->acceptProposedAction();
    else e->ignore();
}

QByteArray OVGraphView::tabItemToken(QObject* item)
{
    if (!item) return QByteArray();
    tab_tokens& t = tokens();
    auto it = t.of_item.find(item);
    if (it != t.of_item.end()) return QByteArray::fromStdString(it->second);
    char buf[40];
    std::snprintf(buf, sizeof buf, "tab-%016llx%08llx", static_cast<unsigned long long>(t.rng()),
                  static_cast<unsigned long long>(t.rng() & 0xffffffffu));
    const std::string token = buf;
    t.by_token[token] = item;
    t.of_item[item] = token;
    QObject::connect(item, &QObject::destroyed, [item, token] {
        tokens().by_token.erase(token);
        tokens().of_item.erase(item);
    });
    return QByteArray::fromStdString(token);
}

QObject* OVGraphView::tabItemOfToken(const QByteArray& token)
{
    auto it = tokens().by_token.find(token.toStdString());
    if (it == tokens().by_token.end()) return nullptr;
    return it->second.data();
}

int32_t OVGraphView::exportImage(const char* path, int32_t width, int32_t height, int32_t code)
{
    ginfodf* c = ginfo();
    if (!c || !path) return 1;
    // The view's size by default, a diagram's too: the context's device
    // rectangle is kept in graph units.
    int32_t w = this->width(), h = this->height();
    if (width >= 0) w = width;
    if (height >= 0) h = height;
    int format = GW_IMAGE_PNG, quality = 90;
    if (code == 37) {
        format = GW_IMAGE_JPEG;
        quality = 100;
    } else if (code == 36) {
        format = GW_IMAGE_TIFF;
    } else if (code == 22) {
        format = GW_IMAGE_GIF;
    }
    char target[PATH_MAX_ORVEL];
    std::snprintf(target, sizeof target, "%s", path);
    if (util_expand_tilde_n(target, sizeof target, 0) != 0) return 1;
    return gw_write_image_path(c, target, w, h, format, quality) == 0 ? 0 : 1;
}

int32_t gv_export_image(ginfodf* c, const char* path, int32_t width, int32_t height, int32_t code)
{
    auto* v = dynamic_cast<OVGraphView*>(OVGraphDrawView::viewOf(c));
    return v ? v->exportImage(path, width, height, code) : 1;
}
