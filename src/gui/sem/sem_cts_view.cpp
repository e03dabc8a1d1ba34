/*
 * Turns the strip plan that the bridge keeps for a diagram into a row of Qt controls, and sends
 * what the user does there back to the bridge. An update hook first has the plan made again, then
 * lays it out if the diagram is the one its window shows, and refills the group pop-up. Each input
 * control carries its tag into a shared handler, which compares the diagram remembered at layout
 * time with the one now selected before it passes the action on. The hooks and the script's pick
 * handler take effect once the install function at the end has run.
 */
#include "gui/sem/sem_cts_view.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <string>

#include "core/startup.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_bridge.h"
#include "gui/cmd/sem/sem_strip.h"
#include "gui/graphwindow/graph_registry.h"
#include "gui/kit/kit_objects.h"
#include "gui/main/vars_model.h"
#include "gui/sem/sem_collection.h"
#include "gui/sem/sem_window.h"
#include "gui/shell/shell_loc.h"

namespace {

// These tie a widget to its entry in the plan. A widget without the property reads as tag 0, so 0
// stands for "no tag" throughout.
constexpr const char* kTagProperty = "semStripTag";
constexpr const char* kKindProperty = "semStripKind";

// The application's named images, drawn as their glyph when the
// installation has no picture of that name.
struct cts_glyph {
    const char* name;
    // UTF-8 bytes, read back with fromUtf8.
    const char* glyph;
};
const cts_glyph kGlyphs[] = {
    {"constraint_alpha", "\xce\xb1"},         {"constraint_beta", "\xce\xb2"},
    {"constraint_mu", "\xce\xbc"},            {"constraint_sigma_sq", "\xcf\x83\xc2\xb2"},
    {"rotate_left16", "\xe2\x86\xba"},        {"rotate_right16", "\xe2\x86\xbb"},
};

// A picture from the installation wins and keeps its own size; size applies to the drawn glyph
// alone. With neither, the result is a null pixmap, which callers must test for.
QPixmap cts_image(const std::string& name, const QWidget* on, QSize size)
{
    // The parts are joined with no separator, so install_dir has to bring its own trailing one.
    const QString file = QString::fromLocal8Bit(install_dir) + QStringLiteral("gui/images/") +
                         QString::fromStdString(name) + QStringLiteral(".png");
    if (QFile::exists(file)) {
        QPixmap p(file);
        // A file that exists but cannot be decoded falls through to the glyph.
        if (!p.isNull()) return p;
    }
    QString glyph;
    for (const cts_glyph& g : kGlyphs)
        if (name == g.name) glyph = QString::fromUtf8(g.glyph);
    if (glyph.isEmpty()) return QPixmap();
    QPixmap p(size);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    // The colour is fixed when the glyph is drawn; a later palette change shows after the next
    // rebuild.
    painter.setPen(on->palette().color(QPalette::WindowText));
    QFont f = on->font();
    // The glyph is set a little smaller than the image: a height of 16 gives 13-pixel type.
    f.setPixelSize(size.height() - 3);
    painter.setFont(f);
    painter.drawText(p.rect(), Qt::AlignCenter, glyph);
    return p;
}

QString loc(const std::string& key) { return key.empty() ? QString() : localizedUIStringForCKey(key.c_str()); }

// Null when the diagram has no tab, or when its tab is in no SEM window.
OVSEMWindowController* cts_window_of(const ginfodf* c)
{
    OVGraphTabItem* it = OVGraphArrayController::itemOf(c);
    return it ? OVSEMArrayController::controllerOf(it) : nullptr;
}

OVSEMCtsView* cts_view_of(OVSEMWindowController* w) { return w ? qobject_cast<OVSEMCtsView*>(w->ctsToolbar()) : nullptr; }

// The group pop-up shows what the bridge keeps for the diagram.
void cts_show_groups(OVSEMWindowController* w, ginfodf* c)
{
    QComboBox* box = w->groupPopupButton();
    if (!box) return;
    const sem_group_popup& g = sem_window_state_of(c)->groups;
    {
        // Clearing and refilling change the current index, which must not pass for a choice by the
        // user. The block ends with this scope, before the toolbar is validated.
        const QSignalBlocker quiet(box);
        box->clear();
        for (const std::string& i : g.items) box->addItem(QString::fromStdString(i));
        // An index outside the list is skipped, since passing -1 would clear the box's choice.
        if (g.selected >= 0 && g.selected < box->count()) box->setCurrentIndex(g.selected);
    }
    w->validateToolbar();
}

// The model asked for the strip ("toolbar"), or the window selected the
// diagram's tab: the plan is made again and, for the diagram shown, laid out.
void cts_toolbar_update(ginfodf* c)
{
    if (!c) return;
    // Has to come before rebuild, which reads the plan this call refreshes. It runs for a diagram
    // in a background tab too.
    sem_ctx_toolbar_update(c);
    OVSEMWindowController* w = cts_window_of(c);
    if (!w || w->selectedGInfo() != c) return;
    if (OVSEMCtsView* v = cts_view_of(w)) v->rebuild(c);
    cts_show_groups(w, c);
}

void cts_update_groups(ginfodf* c)
{
    if (!c) return;
    sem_bridge_update_groups(c);
    OVSEMWindowController* w = cts_window_of(c);
    if (w && w->selectedGInfo() == c) cts_show_groups(w, c);
}

// pick OBJECT N on a combo box of a SEM window: its item N chosen as from
// its list.
bool cts_pick(QObject* o, int n, std::string* why)
{
    // False means the object is not a combo box of a SEM window. True means the request was dealt
    // with, and a refusal is then told through why.
    auto* box = qobject_cast<QComboBox*>(o);
    if (!box || !qobject_cast<OVSEMWindow*>(box->window())) return false;
    if (!box->isEnabled()) {
        *why = box->objectName().toStdString() + " is disabled";
        return true;
    }
    // Items count from 0: a box of three takes 0 to 2.
    if (n < 0 || n >= box->count()) {
        *why = box->objectName().toStdString() + " has no item " + std::to_string(n);
        return true;
    }
    box->setCurrentIndex(n);
    // setCurrentIndex does not emit activated, the signal the strip's boxes act on, so it is
    // emitted by hand, even if item n was already current.
    emit box->activated(n);
    return true;
}

}  // namespace

OVSEMCtsView::OVSEMCtsView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctsToolbar"));
    setMinimumHeight(28);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(3, 2, 3, 2);
    row_->setSpacing(0);
    row_->addStretch(1);
}

// The pointer holds until the next rebuild, which deletes the controls.
QWidget* OVSEMCtsView::control(int tag) const
{
    for (QWidget* w : controls_)
        if (w->property(kTagProperty).toInt() == tag) return w;
    return nullptr;
}

// A null diagram, or one without a strip, leaves an empty row.
void OVSEMCtsView::rebuild(ginfodf* c)
{
    // The old controls say nothing more (a field losing the focus as it
    // goes would end its editing) and are deleted once their events are done.
    for (QWidget* w : controls_) {
        w->blockSignals(true);
        // Blocking a combo box does not silence its line edit, a child object with a connection of
        // its own.
        for (QObject* child : w->findChildren<QObject*>()) child->blockSignals(true);
        w->hide();
        w->deleteLater();
    }
    // Deleting the layout items below frees spacers and wrappers but not the widgets, which
    // deleteLater already has in hand.
    controls_.clear();
    while (QLayoutItem* item = row_->takeAt(0)) delete item;
    c_ = c;
    sem_strip* strip = c ? sem_strip_of(c) : nullptr;
    if (strip) {
        for (const sem_strip_control& k : strip->controls) {
            if (k.pad_before > 0) row_->addSpacing(static_cast<int>(k.pad_before));
            QWidget* w = nullptr;
            const QString text = QString::fromUtf8(k.text.c_str());
            // Copied because the handlers below outlive this loop and its reference into the plan.
            const int tag = k.tag;
            switch (k.kind) {
            case SEM_STRIP_FIELD: {
                // A caption before a field is a label of its own.
                if (!k.caption.empty()) {
                    auto* cap = new QLabel(loc(k.caption), this);
                    cap->setContentsMargins(0, 0, 3, 0);
                    // Captions join the list so that the next rebuild removes them; having no tag,
                    // they stay out of scriptLines.
                    controls_.append(cap);
                    row_->addWidget(cap);
                }
                auto* f = new QLineEdit(text, this);
                f->setFixedWidth(80);
                connect(f, &QLineEdit::editingFinished, this, [this, f, tag] { edited(tag, f->text()); });
                w = f;
                break;
            }
            case SEM_STRIP_COMBO:
            case SEM_STRIP_VARLIST: {
                if (!k.caption.empty()) {
                    auto* cap = new QLabel(loc(k.caption), this);
                    cap->setContentsMargins(0, 0, 3, 0);
                    controls_.append(cap);
                    row_->addWidget(cap);
                }
                auto* box = new QComboBox(this);
                box->setFixedWidth(k.kind == SEM_STRIP_VARLIST ? 120 : 130);
                box->setMaxVisibleItems(10);
                box->setEditable(k.editable);
                // Typed text goes to the diagram without becoming a new item of the list.
                if (k.editable) box->setInsertPolicy(QComboBox::NoInsert);
                if (k.kind == SEM_STRIP_VARLIST) {
                    const int n = OVVariablesObject::numberOfVariables();
                    // Variables are numbered from 1, so the loop includes n.
                    for (int i = 1; i <= n; ++i) box->addItem(OVVariablesObject::varNameWithIndex(i));
                } else {
                    for (const std::string& i : k.items) box->addItem(QString::fromUtf8(i.c_str()));
                }
                // A text that is no choice shows as typed, or as nothing
                // in a box that only offers its choices.
                box->setCurrentIndex(box->findText(text));
                // Must follow setCurrentIndex, because an index of -1 empties the edit field.
                if (k.editable) box->setEditText(text);
                connect(box, &QComboBox::activated, this, [this, box, tag](int) { edited(tag, box->currentText()); });
                // Typed text arrives by this second route; a box that is not editable has no line
                // edit.
                if (QLineEdit* e = box->lineEdit())
                    connect(e, &QLineEdit::editingFinished, this, [this, box, tag] { edited(tag, box->currentText()); });
                w = box;
                break;
            }
            case SEM_STRIP_BUTTON:
            case SEM_STRIP_IMAGE_BUTTON: {
                auto* b = new QToolButton(this);
                if (k.kind == SEM_STRIP_IMAGE_BUTTON) {
                    const QPixmap p = cts_image(k.image, this, QSize(16, 16));
                    // Without an image the name becomes the text, which Qt shows in an icon-only
                    // button that has no icon.
                    if (!p.isNull()) b->setIcon(QIcon(p));
                    else b->setText(QString::fromStdString(k.image));
                    b->setFixedSize(23, 24);
                } else {
                    // "..." is a title as it stands; the others are keys.
                    b->setText(k.caption == "..." ? QStringLiteral("...") : loc(k.caption));
                    b->setMinimumSize(tag == SEM_TAG_PROPERTIES ? 75 : 23, 24);
                }
                b->setToolButtonStyle(k.kind == SEM_STRIP_IMAGE_BUTTON ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
                // A button has no value to send, so the tag alone says what was pressed.
                connect(b, &QToolButton::clicked, this, [this, tag] { edited(tag, QString()); });
                w = b;
                break;
            }
            case SEM_STRIP_IMAGE: {
                auto* l = new QLabel(this);
                l->setFixedSize(24, 16);
                l->setAlignment(Qt::AlignCenter);
                const QPixmap p = cts_image(k.image, this, QSize(24, 16));
                if (!p.isNull()) l->setPixmap(p);
                w = l;
                break;
            }
            default: {
                auto* l = new QLabel(loc(k.caption), this);
                if (k.disabled_text) l->setEnabled(false);
                w = l;
                break;
            }
            }
            if (!k.tooltip.empty()) w->setToolTip(loc(k.tooltip));
            // Tag 7, for instance, gives the object name "ctsToolbar/7".
            if (tag) {
                w->setObjectName(QStringLiteral("ctsToolbar/") + QString::number(tag));
                w->setProperty(kTagProperty, tag);
                w->setProperty(kKindProperty, k.kind);
            }
            controls_.append(w);
            row_->addWidget(w, 0, Qt::AlignVCenter);
            if (k.gap_after > 0) row_->addSpacing(static_cast<int>(k.gap_after));
        }
    }
    row_->addStretch(1);
    // Tab goes round the strip's controls in the order they were made.
    QWidget* before = nullptr;
    for (QWidget* w : controls_) {
        // Labels take no Tab focus and are passed over, so a caption, a field and a button link
        // field to button.
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        if (before) setTabOrder(before, w);
        before = w;
    }
}

// One line for each tagged input, as tag, kind and text: "7 field 0.5". Tagged images and labels
// are left out.
QStringList OVSEMCtsView::scriptLines() const
{
    QStringList out;
    for (const QWidget* w : controls_) {
        const int tag = w->property(kTagProperty).toInt();
        if (!tag) continue;
        QString kind, text;
        if (const auto* f = qobject_cast<const QLineEdit*>(w)) {
            kind = QStringLiteral("field");
            text = f->text();
        } else if (const auto* box = qobject_cast<const QComboBox*>(w)) {
            kind = QStringLiteral("combo");
            text = box->currentText();
        } else if (const auto* b = qobject_cast<const QToolButton*>(w)) {
            kind = QStringLiteral("button");
            text = b->text();
        } else {
            continue;
        }
        out << QString::number(tag) + QLatin1Char(' ') + kind + QLatin1Char(' ') + text;
    }
    return out;
}

void OVSEMCtsView::edited(int tag, const QString& text)
{
    // Only the strip of the diagram its window shows speaks: a diagram
    // closed or moved away since the strip was laid out gets nothing.
    auto* w = qobject_cast<OVSEMWindow*>(window());
    // c_ is compared as an address before anything reads through it, since its diagram may already
    // be gone.
    if (!c_ || !w || w->controller()->selectedGInfo() != c_) return;
    // The text goes out as UTF-8, the encoding rebuild reads the plan's texts in.
    sem_strip_control_action(c_, sem_strip_of(c_), tag, text.toUtf8().toStdString(), sem_settings_source());
}

void sem_cts_install()
{
    gw_window.sem_ctx_toolbar_update = cts_toolbar_update;
    gw_window.sem_update_groups = cts_update_groups;
    // This kind supplies a pick handler and leaves the other two empty.
    kit_script_kind_add("SEMStrip", {nullptr, nullptr, cts_pick});
}
