/*
 * Draws one graph's cell in an item view, a thumbnail above a centred title with a close button at
 * the thumbnail's top left corner, and turns a click on that button into a callback. The row's
 * data is a map under Qt::UserRole. From it paintPlan decides the look and getRects the geometry,
 * and paint combines the two. editorEvent finds the button through the same geometry, so the spot
 * that reacts is the spot painted. Press, move and release are tied together by pressed_ and
 * inside_, which paint also reads to choose the button's image.
 */
#include "gui/shell/graph_thumbnail_cell.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// Used twice: as the margin between the cell and its contents, and as the margin between the
// thumbnail's frame and the picture in it.
constexpr double kInset = 6;
constexpr double kButton = 20;

QImage make_placeholder()
{
    // A grey picture frame with a mountain: a graph not drawn yet.
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is painted
    // over it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 150), 3));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(QRectF(6, 10, 52, 44), 5, 5);
    QPainterPath hill;
    hill.moveTo(10, 50);
    hill.lineTo(26, 30);
    hill.lineTo(36, 40);
    hill.lineTo(44, 32);
    hill.lineTo(54, 50);
    hill.closeSubpath();
    p.fillPath(hill, QColor(170, 170, 170));
    p.setBrush(QColor(170, 170, 170));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(44, 20), 4, 4);
    return img;
}

// Drawn at 40 by 40 but painted into a square of kButton (20), so strokes come out at half the
// width given here.
QImage make_close(bool pressed)
{
    QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(pressed ? QColor(40, 40, 40) : QColor(90, 90, 90));
    p.drawEllipse(QRectF(3, 3, 34, 34));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 14), QPointF(26, 26));
    p.drawLine(QPointF(26, 14), QPointF(14, 26));
    return img;
}

// A row whose data is not a map gives an empty one, which then reads as an unnamed graph without a
// picture.
QVariantMap row_data(const QModelIndex& index) { return index.data(Qt::UserRole).toMap(); }

}  // namespace

OVGraphImageTextCell::OVGraphImageTextCell(QObject* parent) : QStyledItemDelegate(parent) {}

const QImage& OVGraphImageTextCell::placeholderImage()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid between paints.
    static const QImage img = make_placeholder();
    return img;
}

const QImage& OVGraphImageTextCell::closeButtonImage(bool pressed)
{
    static const QImage up = make_close(false), down = make_close(true);
    return pressed ? down : up;
}

QString OVGraphImageTextCell::label(const QVariantMap& d) { return d.value("title").toString(); }
QImage OVGraphImageTextCell::image(const QVariantMap& d) { return d.value("image").value<QImage>(); }
QObject* OVGraphImageTextCell::tabViewItem(const QVariantMap& d) { return d.value("tabViewItem").value<QObject*>(); }
bool OVGraphImageTextCell::isCloseHidden(const QVariantMap& d) { return d.value("isCloseHidden").toBool(); }

// Measuring and painting both take their font from here; with different fonts the title's
// background would no longer fit its text.
QFont OVGraphImageTextCell::labelFont(bool oblique) const
{
    QFont f = QApplication::font("QLabel");
    f.setItalic(oblique);
    return f;
}

// Any of the output pointers may be null. Example: a 120 by 130 cell at the origin, font height 16
// and a label 60 wide. The inset area is 108 by 118 from (6, 6), the strip takes the lowest 22 and
// leaves 96 above. The title is 78 by 18 at (21, 106), the image a square of 96 at (12, 6).
void OVGraphImageTextCell::getRects(const QRect& cell, QRectF* text, double* radius, QRectF* image,
                                    const QString& label) const
{
    const QRectF r = QRectF(cell).adjusted(kInset, kInset, -kInset, -kInset);
    const bool unnamed = label.isEmpty();
    const QFontMetricsF m(labelFont(unnamed));
    const double w = m.horizontalAdvance(unnamed ? QStringLiteral("Unnamed") : label);
    const double h = m.height();
    // The label's strip along the bottom, the thumbnail's above it.
    const QRectF strip(r.left(), r.bottom() - (h + 6), r.width(), h + 6);
    // In a cell too low for the label strip the height stops at 0, so the image square never gets
    // a negative side.
    const QRectF rest(r.left(), r.top(), r.width(), std::max(0.0, r.height() - (h + 6)));
    QRectF t(strip.left(), strip.top() - 1, strip.width(), h + 2);
    // Taken while t still has the strip's full width, so a short label does not shrink the radius.
    // The width then adds one radius at each end for the round caps.
    const double rad = std::min(t.width(), t.height()) / 2;
    t.setWidth(std::min(w + 2 * rad, strip.width()));
    t.moveLeft(strip.left() + (strip.width() - t.width()) / 2);
    t.translate(0, (strip.height() - t.height()) / 2 + 3);
    const double side = std::min(rest.width(), rest.height());
    const QRectF img(rest.left() + (rest.width() - side) / 2, rest.top() + (rest.height() - side) / 2, side, side);
    if (text) *text = t;
    if (radius) *radius = rad;
    if (image) *image = img;
}

// The button's centre lies 2 right of and 2 below the image's corner. The label is needed because
// its font height decides how large the image is and where it starts.
QRectF OVGraphImageTextCell::buttonRectFromCellRect(const QRect& cell, const QString& label) const
{
    QRectF img;
    getRects(cell, nullptr, nullptr, &img, label);
    return {img.left() - 8, img.top() - 8, kButton, kButton};
}

QRectF OVGraphImageTextCell::expansionFrame(const QRect& cell, const QString& label) const
{
    const QRectF r = QRectF(cell).adjusted(kInset, kInset, -kInset, -kInset);
    const QFontMetricsF m(labelFont(false));
    const double w = m.horizontalAdvance(label);
    // An empty rectangle means no expansion. An empty label has width 0 and ends here too, so
    // measuring with the upright font is enough.
    if (r.width() > w) return {};
    QRectF t;
    getRects(cell, &t, nullptr, nullptr, label);
    t.setWidth(w);
    t.moveLeft(r.left() + (r.width() - w) / 2);
    return t.adjusted(-2, 0, 2, 0);
}

// Whether the row has a picture decides most of this: a placeholder gets no frame, shadow or close
// button, whatever isCloseHidden says.
OVGraphImageTextCell::plan OVGraphImageTextCell::paintPlan(const QVariantMap& data, bool selected) const
{
    plan p;
    // Without a delegate no cell is disabled.
    p.disabled = delegate_ && delegate_->disabledForCell(this, data);
    p.highlight = selected;
    p.oblique = label(data).isEmpty();
    p.text = p.oblique ? QStringLiteral("Unnamed") : label(data);
    p.placeholder = image(data).isNull();
    p.shade = !p.placeholder;
    p.frame_alpha = selected ? 0.2 : 0.03;
    p.shadow = !p.placeholder;
    p.shadow_alpha = p.disabled ? 0.15 : 0.25;
    p.opacity = p.disabled ? 0.75 : 1;
    p.close_button = !p.placeholder && !isCloseHidden(data);
    return p;
}

void OVGraphImageTextCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariantMap data = row_data(index);
    const bool selected = option.state & QStyle::State_Selected;
    const bool key = option.state & QStyle::State_Active;
    const plan pl = paintPlan(data, selected);
    QRectF text, img;
    double radius = 0;
    getRects(option.rect, &text, &radius, &img, label(data));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = option.palette;
    if (pl.highlight) {
        // The strong highlight needs an active window and an enabled cell; otherwise a lightened
        // inactive colour is used.
        const QColor fill = key && !pl.disabled ? pal.color(QPalette::Active, QPalette::Highlight)
                                                : pal.color(QPalette::Inactive, QPalette::Highlight).lighter(130);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(text, radius, radius);
    }
    QColor ink = pal.color(QPalette::Text);
    if (pl.disabled) ink = pal.color(QPalette::Disabled, QPalette::Text);
    else if (pl.highlight && key) ink = pal.color(QPalette::HighlightedText);
    painter->setPen(ink);
    painter->setFont(labelFont(pl.oblique));
    // Removes the caps again, which leaves exactly the label's width unless getRects had to limit
    // the title to the strip; then the middle is elided.
    const QRectF inner = text.adjusted(radius, 0, -radius, 0);
    painter->drawText(inner, Qt::AlignCenter,
                      QFontMetricsF(painter->font()).elidedText(pl.text, Qt::ElideMiddle, inner.width()));
    const QColor frame(0, 0, 0, static_cast<int>(pl.frame_alpha * 255));
    if (pl.shade) {
        painter->setPen(QPen(frame, 1));
        painter->setBrush(frame);
        painter->drawRoundedRect(img, 6, 6);
    }
    const QRectF pic = img.adjusted(kInset, kInset, -kInset, -kInset);
    const QImage& shown = pl.placeholder ? placeholderImage() : image(data);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (pl.shadow) {
        // A soft shadow down and to the right: a blurred dark copy behind.
        const QColor dark(0, 0, 0, static_cast<int>(pl.shadow_alpha * 255));
        // Goes from the widest and faintest copy to the narrowest and strongest: i = 4 grows the
        // picture by 2 on each side at a fifth of the alpha, i = 1 by 0.5 at half. The overlap
        // makes the shadow darkest next to the picture.
        for (int i = 4; i >= 1; --i) {
            QColor c = dark;
            c.setAlphaF(dark.alphaF() / (i + 1));
            painter->fillRect(pic.translated(1, 1).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0), c);
        }
    }
    // Only the picture fades for a disabled cell; opacity goes back to 1 so that the close button
    // is drawn in full.
    painter->setOpacity(pl.opacity);
    painter->drawImage(pic, shown);
    painter->setOpacity(1);
    if (pl.close_button) {
        const bool down = pressed_ == index && inside_;
        painter->drawImage(buttonRectFromCellRect(option.rect, label(data)), closeButtonImage(down));
    }
    painter->restore();
}

QSize OVGraphImageTextCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A width below 120, such as that of an empty option rectangle, is raised to 120, giving 120
    // by 130.
    const int w = std::max(option.rect.width(), 120);
    return {w, w + 10};
    Q_UNUSED(index);
}

bool OVGraphImageTextCell::editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    const auto t = e->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(e, model, option, index);
    // The cast is valid only because the test above lets nothing but mouse events through.
    auto* me = static_cast<QMouseEvent*>(e);
    const QVariantMap data = row_data(index);
    const QRectF button = buttonRectFromCellRect(option.rect, label(data));
    const bool in = button.contains(me->position());
    auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget));
    if (t == QEvent::MouseButtonPress) {
        if (!in || me->button() != Qt::LeftButton) return QStyledItemDelegate::editorEvent(e, model, option, index);
        pressed_ = index;
        inside_ = true;
        if (view) view->viewport()->update(option.rect);
        return true;
    }
    // Without a press on this cell's button, moves and releases keep their default handling.
    if (pressed_ != index) return QStyledItemDelegate::editorEvent(e, model, option, index);
    if (t == QEvent::MouseMove) {
        // The button shows pressed only while the pointer is on it.
        if (inside_ != in && view) view->viewport()->update(option.rect);
        inside_ = in;
        return true;
    }
    // The press is cleared before the callback runs, so a repaint or event the callback causes
    // finds no button held. The item to close comes from the map copied earlier, not from the
    // index.
    pressed_ = QPersistentModelIndex();
    inside_ = false;
    if (view) view->viewport()->update(option.rect);
    // Released off the button: nothing closes.
    if (in && performCloseTabViewItem) performCloseTabViewItem(tabViewItem(data));
    return true;
}
