// The Qt widgets of each kind the engine makes, and what each reports
// when the user acts on it.
#include "gui/dialog/dw_node.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "dialog/dlg_bridge.h"
#include "gui/dialog/dw_parts.h"
#include "gui/dialog/dw_varnames.h"
#include "gui/dialog/expb_open.h"
#include "gui/kit/kit_modal.h"
#include "gui/main/latency_probe.h"
#include "gui/main/vars_refresh.h"
#include "interp/class/class_node.h"

// The panel and button names here are the object names that the colour picker case of dw_make
// gives its QColorDialog and that dialog's OK and Cancel buttons. A name changed in one place has
// to change in the other.
const kit_modal_window dw_color_modal{"colorPanel", {"okButton", "cancelButton", "Escape", "manager-close"}};

using namespace dw_parts;

namespace {

// Key_Return is the main key and Key_Enter the keypad's. The Shift bit is tested by mask because a
// keypad key also carries KeypadModifier, which would defeat a plain equality test.
bool shift_return(const QKeyEvent* e)
{
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ShiftModifier);
}
// The complement of shift_return for the same two keys: Ctrl+Return, for example, counts as plain,
// since Shift is the one modifier looked at.
bool plain_return(const QKeyEvent* e)
{
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & Qt::ShiftModifier);
}

// ---- The Qt widgets with behaviour of their own ------------------------------------

// An edit field: Return presses OK, Shift+Return Submit; a password field
// leaves plain Return alone and presses Submit on Shift+Return.
class OVDialogEditView : public QLineEdit {
public:
    OVDialogEditView(QWidget* parent, bool password) : QLineEdit(parent), password_(password)
    {
        if (password) setEchoMode(QLineEdit::Password);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // The field may be the node's own widget or a part of a compound one, such as a spinner.
        // dw_node::of climbs the Qt parents to the tagged widget, so both cases find their node.
        dw_node* n = dw_node::of(this);
        if (n && (plain_return(e) || shift_return(e))) {
            // Shift+Return is used up even when press_default finds no Submit button. Plain
            // Return, below, is used up when OK was really pressed; otherwise it goes on to
            // QLineEdit, which treats it as an ordinary Return.
            if (shift_return(e)) {
                n->press_default(true);
                return e->accept();
            }
            if (password_) return e->accept();  // plain Return: nothing
            if (n->press_default(false)) return e->accept();
        }
        if (!mw_probe_on()) return QLineEdit::keyPressEvent(e);
        // The benchmarks time a key with all it sets off in the engine.
        QElapsedTimer t;
        t.start();
        // QLineEdit emits textEdited from inside this call, so the report made by connect_field
        // falls within the measured time. The division turns nanoseconds into milliseconds.
        QLineEdit::keyPressEvent(e);
        mw_probe_note("dialog_key", static_cast<double>(t.nsecsElapsed()) / 1e6);
    }

private:
    bool password_;
};

class OVDialogHyperlink : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        // The push is reported on the mouse press, not on the release. The base handler is not
        // called, and nothing of the label is touched after the report.
        if (dw_node* n = dw_node::of(this)) n->report(DLG_EV_PUSH);
    }
};

// Combo boxes and variable lists: the list's state is followed so that
// Return with the list open presses nothing; a variable list filters the
// shared names by its control's vtype each time it pops up.
class OVDialogComboBox : public QComboBox {
public:
    explicit OVDialogComboBox(QWidget* parent) : QComboBox(parent) {}
    // A timing shell around show_popup: the measured time takes in attaching the shared names as
    // well as Qt opening the list.
    void showPopup() override
    {
        QElapsedTimer t;
        t.start();
        show_popup();
        if (mw_probe_on()) mw_probe_note("dialog_popup", static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    void show_popup()
    {
        if (dw_node* n = dw_node::of(this)) {
            // The flag goes up and the variable names are attached before the base opens the list,
            // so that the list opens with its rows in place and keyPressEvent already counts it as
            // open.
            n->popup_visible_ = true;
            if (n->kind() == DLG_W_VARLIST) dw_varnames_attach(this, n->reference());
            if (lineEdit()) {
                // A pick goes in where the caret was before the list opened.
                saved_text_ = lineEdit()->text();
                // With a selection the pick's place is the selected range, otherwise the caret
                // with length 0. In "price cost" with "cost" selected this stores 6 and 4; with
                // the caret at the end and no selection it stores 10 and 0.
                n->sel_start_ = lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : lineEdit()->cursorPosition();
                n->sel_len_ = lineEdit()->hasSelectedText() ? static_cast<int>(lineEdit()->selectedText().size()) : 0;
            }
        }
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        // The flag falls after the base has closed the list, so a Return handled by keyPressEvent
        // during the closing still counts as one with the list open.
        QComboBox::hidePopup();
        if (dw_node* n = dw_node::of(this)) n->popup_visible_ = false;
    }
    // The field's text as it stood when the list last opened. The activated handler in dw_make
    // puts it back before a pick is inserted, because Qt has by then overwritten the field with
    // the item's text.
    QString saved_text_;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        dw_node* n = dw_node::of(this);
        if (n && (plain_return(e) || shift_return(e))) {
            // With the list open, Return is swallowed here, before press_default could press OK
            // and close the dialog under the list. With it closed and no button to press, the key
            // goes on to QComboBox.
            if (n->popup_visible_) return e->accept();
            if (n->press_default(shift_return(e))) return e->accept();
        }
        QComboBox::keyPressEvent(e);
    }
};

class OVDialogWindowContent : public QWidget {
public:
    using QWidget::QWidget;
};

// A variable-list or expression field that takes the focus becomes the
// Variables pane's insertion target.
class target_on_focus final : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            if (dw_node* n = dw_node::of(o)) {
                // The request carries a plain function and the node as an untyped pointer. A name
                // may be inserted long after the field had the focus, so the function asks
                // dw_node::live before it touches the node.
                mw_exprbuild_req req{};
                req.insert = [](const char* names, void* target) {
                    auto* t = static_cast<dw_node*>(target);
                    if (dw_node::live(t)) t->take_names(names);
                };
                req.context = n;
                mw_exprbuild_req_set(&req);
            }
        // Returning false lets the focus event go on to the widget; true would swallow it and the
        // field would not behave as focused.
        return false;
    }
};

// One filter object serves all watched widgets. It can be shared because it keeps no state: the
// node is looked up from the object that received the event. It lives until the program ends.
void target_when_focused(QWidget* w)
{
    static target_on_focus* filter = new target_on_focus;
    w->installEventFilter(filter);
}

QPointer<QColorDialog> g_color_panel;
dw_node* g_color_owner = nullptr;

void paint_color(QPushButton* b, int r, int g, int bl)
{
    // The style sheet gives the button a flat fill in place of the style's own face, and the
    // border in the palette's button colour leaves a ring around the swatch.
    b->setStyleSheet(QString("QPushButton { background-color: rgb(%1,%2,%3); border: 3px solid palette(button); }")
                         .arg(r)
                         .arg(g)
                         .arg(bl));
}

// A null parent gives a null host, and the widget is then made without a Qt parent. For a node
// that has no widget of its own, host() climbs to the nearest one that has.
QWidget* host_of(dw_node* parent) { return parent ? parent->host() : nullptr; }

}  // namespace

// The door to paint_color for dw_node::set_color, which lives in the other source file.
void dw_parts::color_button_paint(QPushButton* b, int r, int g, int bl) { paint_color(b, r, g, bl); }

// Called from the node's destructor. It does nothing unless this node is the one the panel is
// serving. The owner is cleared before the panel closes, so nothing that closing sets off can
// reach a node that is going away.
void dw_parts::color_panel_forget(const dw_node* n)
{
    if (g_color_owner != n) return;
    g_color_owner = nullptr;
    if (g_color_panel) g_color_panel->close();
}

// ---- Construction -------------------------------------------------------------------------------

namespace {

// A field reports what the user types (the engine's own changes are not
// reported).
void connect_field(QLineEdit* f, dlg_wevent ev)
{
    f->setFont(dw_small_font());
    // textEdited comes from typing, while setText does not emit it; that is what keeps the
    // engine's changes silent. The field is also the connection's context object, so the
    // connection ends with it.
    QObject::connect(f, &QLineEdit::textEdited, f, [f, ev] {
        if (dw_node* m = dw_node::of(f)) m->report(ev);
    });
}

void spinner_step(dw_node* n, int delta)
{
    bool ok = false;
    double v = n->field_->text().toDouble(&ok);
    // An empty or unreadable field counts as the minimum before the step is added. With bounds 1
    // and 10, an empty field goes to 2 on the up arrow and to 1 on the down arrow.
    if (!ok) v = n->minimum();
    // std::clamp requires its lower bound not to exceed the upper one, so a maximum below the
    // minimum is raised to the minimum here.
    v = std::clamp(v + delta, n->minimum(), std::max(n->minimum(), n->maximum()));
    n->field_->setText(QString::number(static_cast<long long>(std::llround(v))));
    // setText does not emit textEdited, so the step has to report its new value itself.
    n->report(DLG_EV_VALUE);
}

}  // namespace

// Builds the Qt widget for the kind under the parent's host, then wraps it in a dw_node, whose
// constructor tags the widget and joins the parent's children. The signal handlers capture the
// widget, not the node, and look the node up through dw_node::of each time, because a signal may
// come after the node is deleted. Kinds with no case here give null; radio buttons come from
// dw_make_radio.
dw_node* dw_make(dlg_wkind kind, dw_node* parent, const dlg_frame& f)
{
    QWidget* host = host_of(parent);
    dw_node* n = nullptr;
    const QFont small = dw_small_font();
    switch (kind) {
    case DLG_W_CONTAINER: {
        auto* w = new OVDialogWindowContent(host);
        n = new dw_node(kind, parent, w);
        break;
    }
    case DLG_W_TABVIEW: {
        auto* t = new QTabWidget(host);
        t->setObjectName("tabs");
        t->setFont(small);
        n = new dw_node(kind, parent, t);
        n->tabs_ = t;
        break;
    }
    case DLG_W_BUTTON: {
        auto* b = new QPushButton(host);
        b->setFont(small);
        // Inside a QDialog a push button is auto-default and would take Return for itself. Which
        // button Return presses is decided by dw_node::press_default alone.
        b->setAutoDefault(false);
        n = new dw_node(kind, parent, b);
        n->button_ = b;
        // clicked is also emitted by QPushButton::click(), so a button pressed through
        // press_default takes this same path.
        QObject::connect(b, &QPushButton::clicked, b, [b] {
            if (dw_node* m = dw_node::of(b)) m->report(DLG_EV_PUSH);
        });
        break;
    }
    case DLG_W_CHECKBOX: {
        auto* b = new QCheckBox(host);
        b->setFont(small);
        n = new dw_node(kind, parent, b);
        n->button_ = b;
        // clicked is emitted for the user's action and not for setChecked, so dw_node::set_state
        // changes the box without a report. The argument is the state after the click.
        QObject::connect(b, &QCheckBox::clicked, b, [b](bool on) {
            if (dw_node* m = dw_node::of(b)) m->report(on ? DLG_EV_CLICK_ON : DLG_EV_CLICK_OFF);
        });
        break;
    }
    case DLG_W_CHECKBOX_GROUPBOX: {
        // A frame under a check box: a checkable group box would disable
        // its children with its box.
        auto* w = new QWidget(host);
        auto* box = new QFrame(w);
        // apply_geometry finds the frame again by this name.
        box->setObjectName("box");
        box->setFrameShape(QFrame::StyledPanel);
        auto* b = new QCheckBox(w);
        b->setFont(small);
        // The check box stands across the frame's top edge, so it fills its own background to hide
        // the line behind its caption.
        b->setAutoFillBackground(true);
        n = new dw_node(kind, parent, w);
        n->button_ = b;
        QObject::connect(b, &QCheckBox::clicked, b, [b](bool on) {
            if (dw_node* m = dw_node::of(b)) m->report(on ? DLG_EV_CLICK_ON : DLG_EV_CLICK_OFF);
        });
        break;
    }
    case DLG_W_COLORPICKER: {
        auto* b = new QPushButton(host);
        b->setAutoDefault(false);
        n = new dw_node(kind, parent, b);
        n->button_ = b;
        color_button_paint(b, 0, 0, 0);
        QObject::connect(b, &QPushButton::clicked, b, [b] {
            dw_node* m = dw_node::of(b);
            if (!m) return;
            // One colour panel for every colour button.
            if (!g_color_panel) {
                // The panel belongs to the window of the button that first needed it. When that
                // window is destroyed the QPointer turns null, and the next click builds a new
                // panel.
                g_color_panel = new QColorDialog(b->window());
                g_color_panel->setObjectName("colorPanel");
                // Qt's own panel, where no platform's may run.
                g_color_panel->setOption(QColorDialog::DontUseNativeDialog);
                // Qt's own buttons named as the program's are, so that scripts reach them.
                if (auto* box = g_color_panel->findChild<QDialogButtonBox*>()) {
                    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setObjectName("okButton");
                    if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel)) cancel->setObjectName("cancelButton");
                }
                // Connected once, when the panel is made, so it must ask for the current owner
                // instead of capturing a button. colorSelected comes when the user accepts the
                // panel; cancelling reports nothing.
                QObject::connect(g_color_panel, &QColorDialog::colorSelected, g_color_panel, [](const QColor& c) {
                    dw_node* owner = g_color_owner;
                    if (!owner || !dw_node::live(owner)) return;
                    owner->set_color(c.red(), c.green(), c.blue());
                    owner->report(DLG_EV_COLOR);
                });
            }
            // The owner changes on every click, before the panel is shown, so the chosen colour
            // goes to the button clicked last.
            g_color_owner = m;
            int32_t r, g, bl;
            m->color(&r, &g, &bl);
            // Setting the starting colour does not emit colorSelected, so opening the panel
            // reports nothing.
            g_color_panel->setCurrentColor(QColor(r, g, bl));
            kit_set_modality(g_color_panel, Qt::WindowModal);
            g_color_panel->show();
        });
        break;
    }
    case DLG_W_GROUPBOX: {
        auto* g = new QGroupBox(host);
        g->setFont(small);
        n = new dw_node(kind, parent, g);
        // The box goes beneath its siblings, so that controls placed over its area stay visible
        // and clickable.
        g->lower();
        break;
    }
    case DLG_W_TEXT: {
        auto* l = new QLabel(host);
        l->setFont(small);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        n = new dw_node(kind, parent, l);
        break;
    }
    case DLG_W_HYPERLINK: {
        auto* l = new OVDialogHyperlink(host);
        QFont hf = small;
        hf.setUnderline(true);
        l->setFont(hf);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        l->setPalette(p);
        l->setCursor(Qt::PointingHandCursor);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        n = new dw_node(kind, parent, l);
        break;
    }
    case DLG_W_TEXTBOX: {
        auto* t = new QPlainTextEdit(host);
        t->setReadOnly(true);
        t->setFrameShape(QFrame::NoFrame);
        t->setFont(small);
        // An unfilled viewport lets the page's background show through, so the text looks like
        // part of the page.
        t->viewport()->setAutoFillBackground(false);
        t->setFocusPolicy(Qt::NoFocus);
        // Placed without a scroll view: its lines wrap and nothing scrolls.
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        n = new dw_node(kind, parent, t);
        break;
    }
    case DLG_W_EDIT:
    case DLG_W_PASSWORD: {
        auto* e = new OVDialogEditView(host, kind == DLG_W_PASSWORD);
        n = new dw_node(kind, parent, e);
        n->field_ = e;
        connect_field(e, DLG_EV_TEXT);
        break;
    }
    case DLG_W_EDITBUTTON:
    case DLG_W_BROWSER: {
        auto* w = new QWidget(host);
        auto* e = new OVDialogEditView(w, false);
        auto* b = new QPushButton(kind == DLG_W_BROWSER ? QObject::tr("Browse...") : QObject::tr("Create..."), w);
        QFont mini = small;
        // One point below the small font, but not under 4: 11 gives 10. A font sized in pixels
        // reports a point size of -1, and the floor also keeps that from reaching setPointSizeF,
        // which needs a positive size.
        mini.setPointSizeF(std::max(4.0, small.pointSizeF() - 1));
        b->setFont(mini);
        b->setAutoDefault(false);
        n = new dw_node(kind, parent, w);
        n->field_ = e;
        n->button_ = b;
        connect_field(e, DLG_EV_TEXT);
        if (kind == DLG_W_EDITBUTTON) target_when_focused(e);
        QObject::connect(b, &QPushButton::clicked, b, [b] {
            dw_node* m = dw_node::of(b);
            if (!m) return;
            // The two kinds share their widgets and differ in the click: "Create..." opens the
            // expression builder and reports no push, while "Browse..." reports one. The builder
            // gets the node as an untyped pointer, hence the live test when it calls back.
            if (m->kind() == DLG_W_EDITBUTTON) {
                // The expression builder writes into the field and tells us.
                orvel::gui::expb_open(m->qw()->window(), m->field_, [](void* ctx) {
                    auto* node = static_cast<dw_node*>(ctx);
                    if (dw_node::live(node)) node->report(DLG_EV_TEXT);
                }, m);
                return;
            }
            m->report(DLG_EV_PUSH);
        });
        break;
    }
    case DLG_W_SPINNER: {
        auto* w = new QWidget(host);
        auto* e = new OVDialogEditView(w, false);
        // The validator admits any integer, since the bounds belong to the node and are read when
        // needed; the range is enforced when editing finishes.
        e->setValidator(new QIntValidator(e));
        // The up arrow must be created before the down arrow: apply_geometry tells them apart by
        // their order among the children, as name_objects later changes their object names.
        auto* up = new QToolButton(w);
        up->setObjectName("up");
        up->setArrowType(Qt::UpArrow);
        auto* down = new QToolButton(w);
        down->setObjectName("down");
        down->setArrowType(Qt::DownArrow);
        n = new dw_node(kind, parent, w);
        n->field_ = e;
        connect_field(e, DLG_EV_VALUE);
        QObject::connect(up, &QToolButton::clicked, up, [up] {
            if (dw_node* m = dw_node::of(up)) spinner_step(m, 1);
        });
        QObject::connect(down, &QToolButton::clicked, down, [down] {
            if (dw_node* m = dw_node::of(down)) spinner_step(m, -1);
        });
        // Qt emits this on Return or loss of focus when the validator accepts the text, so a lone
        // "-" does not get here. With bounds 1 and 10, typing 25 puts 10 in the field and reports
        // again, while 7 is left alone.
        QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
            dw_node* m = dw_node::of(e);
            if (!m) return;
            // A number out of range gives way to the nearest bound.
            bool ok = false;
            const double v = e->text().toDouble(&ok);
            if (ok && (v < m->minimum() || v > m->maximum())) {
                e->setText(QString::number(static_cast<long long>(std::llround(std::clamp(v, m->minimum(), m->maximum())))));
                m->report(DLG_EV_VALUE);
            }
        });
        break;
    }
    case DLG_W_COMBOBOX:
    case DLG_W_VARLIST:
    case DLG_W_DROPDOWNLIST: {
        auto* c = new OVDialogComboBox(host);
        c->setFont(small);
        n = new dw_node(kind, parent, c);
        n->combo_ = c;
        if (kind != DLG_W_DROPDOWNLIST) {
            c->setEditable(true);
            // Without NoInsert, Return would add the typed text to the list as a new item. The
            // completer goes too, as it would finish the user's words while they type.
            c->setInsertPolicy(QComboBox::NoInsert);
            c->setCompleter(nullptr);
            tag(c->lineEdit(), n);
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [c] {
                if (dw_node* m = dw_node::of(c)) m->report(DLG_EV_TEXT);
            });
            // activated comes from a pick by the user, not from setCurrentIndex, so the engine may
            // change the current item without setting this off.
            QObject::connect(c, &QComboBox::activated, c, [c](int row) {
                dw_node* m = dw_node::of(c);
                if (!m) return;
                // The list has put the item in the field; the pick goes in
                // where the text and caret were when the list opened.
                if (c->lineEdit() && !m->simple_) c->lineEdit()->setText(c->saved_text_);
                m->combo_pick(row);
            });
            if (kind == DLG_W_VARLIST) {
                // The names come from one shared model, attached to the list
                // that pops up; no item per variable.
                // The combo takes the focus itself and hands the field its
                // focus event directly, past any filter: both are watched.
                target_when_focused(c);
                target_when_focused(c->lineEdit());
                if (auto* v = qobject_cast<QListView*>(c->view())) v->setUniformItemSizes(true);
                c->lineEdit()->clear();
            }
        } else {
            // activated also comes when the item already current is picked again, and that is
            // reported like any other pick.
            QObject::connect(c, &QComboBox::activated, c, [c] {
                if (dw_node* m = dw_node::of(c)) m->report(DLG_EV_SELCHANGE);
            });
        }
        break;
    }
    case DLG_W_COMBOLISTBOX: {
        auto* w = new QWidget(host);
        auto* e = new OVDialogEditView(w, false);
        auto* l = new QListWidget(w);
        l->setFont(small);
        l->setUniformItemSizes(true);
        n = new dw_node(kind, parent, w);
        n->field_ = e;
        n->list_ = l;
        connect_field(e, DLG_EV_TEXT);
        QObject::connect(l, &QListWidget::itemSelectionChanged, l, [l] {
            dw_node* m = dw_node::of(l);
            // The signal also comes when a selection is removed. The current row counts as a pick
            // when it exists and is really selected.
            if (!m || l->currentRow() < 0 || !l->currentItem() || !l->currentItem()->isSelected()) return;
            m->combo_pick(l->currentRow());
        });
        break;
    }
    case DLG_W_LISTBOX: {
        auto* l = new QListWidget(host);
        l->setFont(small);
        l->setUniformItemSizes(true);
        n = new dw_node(kind, parent, l);
        n->list_ = l;
        QObject::connect(l, &QListWidget::itemSelectionChanged, l, [l] {
            dw_node* m = dw_node::of(l);
            // Changes made while the rows are being refilled, or with no rows at all, are not the
            // user's and stop here.
            if (!m || m->populating() || m->items().empty()) return;
            // A list that holds rows keeps one selected: the click that
            // would leave none selects its row again, and is no change.
            if (l->selectedItems().isEmpty()) {
                if (QListWidgetItem* it = l->currentItem()) {
                    // Selecting the row again would emit itemSelectionChanged and enter this
                    // handler a second time; the blocker prevents that.
                    QSignalBlocker b(l);
                    it->setSelected(true);
                }
                return;
            }
            m->report(DLG_EV_SELCHANGE);
        });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [l] {
            if (dw_node* m = dw_node::of(l)) m->report(DLG_EV_DBLCLICK);
        });
        break;
    }
    case DLG_W_TREEVIEW: {
        auto* t = new QTreeWidget(host);
        t->setFont(small);
        t->setHeaderHidden(true);
        t->setColumnCount(1);
        n = new dw_node(kind, parent, t);
        n->tree_ = t;
        QObject::connect(t, &QTreeWidget::itemSelectionChanged, t, [t] {
            dw_node* m = dw_node::of(t);
            if (!m) return;
            // As a list box, a tree keeps its one selected item.
            if (t->selectedItems().isEmpty()) {
                if (QTreeWidgetItem* it = t->currentItem()) {
                    QSignalBlocker b(t);
                    it->setSelected(true);
                }
                return;
            }
            m->report(DLG_EV_SELCHANGE);
        });
        QObject::connect(t, &QTreeWidget::itemDoubleClicked, t, [t] {
            if (dw_node* m = dw_node::of(t)) m->report(DLG_EV_DBLCLICK);
        });
        break;
    }
    // The pane has no Qt widget. host() therefore answers with the parent's, and set_frame just
    // stores the frame.
    case DLG_W_RADIO_PANE: n = new dw_node(kind, parent, nullptr); break;
    default: return nullptr;
    }
    // A child added to a parent that is already visible stays hidden until it is shown.
    if (n->qw()) n->qw()->show();
    // The frame comes last because apply_geometry places the parts through field_, button_ and
    // list_, which must be set by then.
    n->set_frame(f);
    return n;
}

// Adds a radio button to the group of first, or starts a new group and pane when first is null or
// has no group. The members share the group through a shared_ptr, so it lasts until the last of
// them lets go.
dw_node* dw_make_radio(dw_node* parent, dw_node* first, const dlg_frame& f)
{
    dw_node* pane;
    std::shared_ptr<dw_radio_group> group;
    if (first && first->group_) {
        pane = static_cast<dw_node*>(first->parent());
        group = first->group_;
    } else {
        // Each group has a pane of its own in the engine's tree; in Qt its
        // buttons stand on the page, held together by their button group.
        pane = dw_make(DLG_W_RADIO_PANE, parent, parent ? dlg_frame{0, 0, parent->frame().w, parent->frame().h}
                                                         : dlg_frame{});
        group = std::make_shared<dw_radio_group>();
        group->qg = new QButtonGroup(pane->host());
        group->qg->setExclusive(false);  // nothing is selected yet
    }
    auto* b = new QRadioButton(pane->host());
    b->setFont(dw_small_font());
    auto* n = new dw_node(DLG_W_RADIO, pane, b);
    n->button_ = b;
    n->group_ = group;
    // The order of creation counts: radio_first answers with members[0].
    group->members.push_back(n);
    if (group->qg) group->qg->addButton(b);
    QObject::connect(b, &QRadioButton::clicked, b, [b] {
        dw_node* m = dw_node::of(b);
        if (!m || !m->group_) return;
        // The group's selected pointer, not the Qt check mark, says which button was selected
        // before the click, since Qt has already moved the mark when clicked arrives.
        dw_node* old = m->group_->selected;
        if (old == m) {
            b->setChecked(true);  // clicking the selected button changes nothing
            return;
        }
        // With A selected and B clicked, A reports CLICK_OFF while it is still the group's
        // selection, then the selection moves, then B reports CLICK_ON. The first report runs
        // engine code, so B is tested again before it is used.
        if (old) old->report(DLG_EV_CLICK_OFF);
        if (dw_node::live(m) && m->group_) {
            m->set_selected_object(m);
            m->report(DLG_EV_CLICK_ON);
        }
    });
    b->show();
    n->set_frame(f);
    return n;
}
