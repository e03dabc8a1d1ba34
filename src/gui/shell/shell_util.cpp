#include "gui/shell/shell_util.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QTextBoundaryFinder>

#include "gui/shell/shell_string.h"

QColor colorWithUnsignedRGB(int red, int green, int blue, double alpha)
{
    QColor c;
    c.setRgbF(red / 255.0f, green / 255.0f, blue / 255.0f, static_cast<float>(alpha));
    return c;
}

std::optional<QColor> colorWithHexString(const QString& hex)
{
    const qsizetype n = hex.size();
    if (n != 6 && n != 3) return std::nullopt;
    const qsizetype part = n / 3;
    const double scale = part == 2 ? 255.0 : 15.0;
    double v[3];
    for (int i = 0; i < 3; ++i) v[i] = static_cast<double>(integerValueFromHex(hex.mid(i * part, part))) / scale;
    QColor c;
    c.setRgbF(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), 1.0f);
    return c;
}

int unsignedRedComponent(const QColor& c) { return static_cast<int>(c.redF() * 255); }
int unsignedGreenComponent(const QColor& c) { return static_cast<int>(c.greenF() * 255); }
int unsignedBlueComponent(const QColor& c) { return static_cast<int>(c.blueF() * 255); }

QString htmlHexString(const QColor& c)
{
    return QString::asprintf("%02x%02x%02x", unsignedRedComponent(c), unsignedGreenComponent(c), unsignedBlueComponent(c));
}

void getMessageText(const QString& text, QString* message, QString* informative)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Sentence, text);
    const qsizetype end = f.toNextBoundary();
    const QString first = end > 0 ? text.left(end).trimmed() : QString();
    if (!first.isEmpty()) {
        if (message) *message = first;
        if (informative) *informative = text.mid(end).trimmed();
    } else {
        if (message) *message = text;
        if (informative) *informative = QString();
    }
}

void selectRow(QTableView* t, int row)
{
    if (!t || row < 0 || !t->model() || row >= t->model()->rowCount()) return;
    QItemSelectionModel* s = t->selectionModel();
    if (s && s->isRowSelected(row, QModelIndex()) && s->selectedRows().size() == 1) return;
    t->selectRow(row);
}

void menuSetEnabled(QMenu* m, bool on)
{
    for (QAction* a : m->actions()) {
        if (a->menu()) menuSetEnabled(a->menu(), on);
        else a->setEnabled(on);
    }
}

QAction* itemWithTagRecurse(QMenu* m, int tag)
{
    for (QAction* a : m->actions())
        if (a->data().isValid() && a->data().toInt() == tag) return a;
    for (QAction* a : m->actions())
        if (a->menu())
            if (QAction* found = itemWithTagRecurse(a->menu(), tag)) return found;
    return nullptr;
}

OVDropShadowView::OVDropShadowView(QWidget* parent) : QWidget(parent), background_(colorWithUnsignedRGB(185, 190, 198, 1.0)) {}

void OVDropShadowView::setBackgroundColor(const QColor& c)
{
    background_ = c;
    update();
}

void OVDropShadowView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), background_);
    const QList<QWidget*> kids = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (kids.isEmpty()) return;
    // A blur of radius 10 around the child, as rings of fading black.
    const QRect r = kids.first()->geometry();
    for (int i = 10; i > 0; --i) {
        QColor shade(0, 0, 0, static_cast<int>(0.5 * 255 * (11 - i) / 11.0 / 10.0));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(r.adjusted(-i, -i, i, i), i, i);
    }
}
