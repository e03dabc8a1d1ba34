// The dialog widgets over Qt Widgets: every kind of control, the page
// containers and the tab view, with the rules the engine relies on (one
// selected button per radio group, a container giving back only what it
// disabled, list refills not reported, tree items only under their parent)
// and the user's actions reported back to the engine.
#include "gui/dialog/dw_node.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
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
#include <unordered_set>

#include "dialog/dlg_bridge.h"
#include "gui/dialog/dw_varnames.h"
#include "gui/dialog/dw_window.h"
#include "gui/dialog/expb_open.h"
#include "gui/kit/kit_objects.h"
#include "gui/main/latency_probe.h"
#include "gui/main/vwin_target.h"
#include "interp/class_node.h"

struct dw_radio_group {
    QPointer<QButtonGroup> qg;
    std::vector<dw_node*> members;
    dw_node* selected = nullptr;
};

namespace {

std::unordered_set<const dw_node*> g_live;
const char* const kNodeProp = "dw_node";

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string ss(const QString& s) { return s.toUtf8().toStdString(); }

void tag(QObject* o, dw_node* n)
{
    if (o) o->setProperty(kNodeProp, QVariant::fromValue(reinterpret_cast<quintptr>(n)));
}

// The member name under which an object holds key, or "".
std::string member_name_of(cls_key holder, cls_key key)
{
    if (!holder || !key) return "";
    const cls_key members = cls_dynamics_of(holder);
    for (int32_t i = 0, last = cls_array_last(members); i <= last; ++i) {
        cls_key m = cls_array_get(members, i);
        if (!m || !cls_deref(&m) || m != key) continue;
        const char* n = cls_member_name_at(members, i);
        return n ? n : "";
    }
    return "";
}

// Smart insertion: the text goes in place of the selection with the blanks
// that keep it a word of its own.
QString smart_insert(const QString& cur, int start, int len, const QString& add, int* caret)
{
    start = std::clamp(start, 0, static_cast<int>(cur.size()));
    len = std::clamp(len, 0, static_cast<int>(cur.size()) - start);
    QString piece = add;
    if (start > 0 && !cur[start - 1].isSpace() && !piece.isEmpty() && !piece[0].isSpace()) piece.prepend(' ');
    const int after = start + len;
    if (after < cur.size() && !cur[after].isSpace() && !piece.isEmpty() && !piece.back().isSpace()) piece.append(' ');
    if (caret) *caret = start + static_cast<int>(piece.size());
    return cur.left(start) + piece + cur.mid(after);
}

bool shift_return(const QKeyEvent* e)
{
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ShiftModifier);
}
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
        dw_node* n = dw_node::of(this);
        if (n && (plain_return(e) || shift_return(e))) {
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
        if (dw_node* n = dw_node::of(this)) n->report(DLG_EV_PUSH);
    }
};

// Combo boxes and variable lists: the list's state is followed so that
// Return with the list open presses nothing; a variable list filters the
// shared names by its control's vtype each time it pops up.
class OVDialogComboBox : public QComboBox {
public:
    explicit OVDialogComboBox(QWidget* parent) : QComboBox(parent) {}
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
            n->popup_visible_ = true;
            if (n->kind() == DLG_W_VARLIST) dw_varnames_attach(this, n->reference());
            if (lineEdit()) {
                // A pick goes in where the caret was before the list opened.
                saved_text_ = lineEdit()->text();
                n->sel_start_ = lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : lineEdit()->cursorPosition();
                n->sel_len_ = lineEdit()->hasSelectedText() ? static_cast<int>(lineEdit()->selectedText().size()) : 0;
            }
        }
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (dw_node* n = dw_node::of(this)) n->popup_visible_ = false;
    }
    QString saved_text_;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        dw_node* n = dw_node::of(this);
        if (n && (plain_return(e) || shift_return(e))) {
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
                mw_exprbuild_req req;
                mw_exprbuild_req_clear(&req);
                req.insert = [](const char* names, void* target) {
                    auto* t = static_cast<dw_node*>(target);
                    if (dw_node::live(t)) t->take_names(names);
                };
                req.target = n;
                mw_exprbuild_req_set(req);
            }
        return false;
    }
};

void target_when_focused(QWidget* w)
{
    static target_on_focus* filter = new target_on_focus;
    w->installEventFilter(filter);
}

QPointer<QColorDialog> g_color_panel;
dw_node* g_color_owner = nullptr;

void color_button_paint(QPushButton* b, int r, int g, int bl)
{
    b->setStyleSheet(QString("QPushButton { background-color: rgb(%1,%2,%3); border: 3px solid palette(button); }")
                         .arg(r)
                         .arg(g)
                         .arg(bl));
}

QWidget* host_of(dw_node* parent) { return parent ? parent->host() : nullptr; }

}  // namespace

QFont dw_small_font()
{
    QFont f = QApplication::font();
    if (f.pointSizeF() > 4) f.setPointSizeF(f.pointSizeF() - 2);
    return f;
}

const char* dw_kind_name(dlg_wkind k)
{
    switch (k) {
    case DLG_W_BUTTON: return "button";
    case DLG_W_CHECKBOX: return "checkbox";
    case DLG_W_CHECKBOX_GROUPBOX: return "checkboxgroup";
    case DLG_W_RADIO: return "radio";
    case DLG_W_COLORPICKER: return "color";
    case DLG_W_GROUPBOX: return "groupbox";
    case DLG_W_TEXT: return "text";
    case DLG_W_HYPERLINK: return "hyperlink";
    case DLG_W_TEXTBOX: return "textbox";
    case DLG_W_EDIT: return "edit";
    case DLG_W_PASSWORD: return "password";
    case DLG_W_EDITBUTTON: return "exp";
    case DLG_W_SPINNER: return "spinner";
    case DLG_W_COMBOBOX: return "combobox";
    case DLG_W_VARLIST: return "varlist";
    case DLG_W_COMBOLISTBOX: return "combolist";
    case DLG_W_DROPDOWNLIST: return "dropdown";
    case DLG_W_LISTBOX: return "listbox";
    case DLG_W_TREEVIEW: return "tree";
    case DLG_W_BROWSER: return "browse";
    case DLG_W_CONTAINER: return "page";
    case DLG_W_TABVIEW: return "tabs";
    case DLG_W_RADIO_PANE: return "radiopane";
    case DLG_W_PUSH_BUTTON: return "pushbutton";
    case DLG_W_ICON_BUTTON: return "iconbutton";
    case DLG_W_WINDOW: return "dialog";
    }
    return "widget";
}

dw_node* dw_node::of(const QObject* o)
{
    for (; o; o = o->parent()) {
        const QVariant v = o->property(kNodeProp);
        if (v.isValid()) {
            auto* n = reinterpret_cast<dw_node*>(v.value<quintptr>());
            return g_live.count(n) ? n : nullptr;
        }
    }
    return nullptr;
}

bool dw_node::live(const dw_node* n) { return n && g_live.count(n); }

void dw_node::take_names(const char* names)
{
    QLineEdit* f = field_ ? field_ : combo_ ? combo_->lineEdit() : nullptr;
    if (!f) return;
    if (QWidget* win = f->window()) {
        win->raise();
        win->activateWindow();
    }
    const QString add = QString::fromUtf8(names);
    if (simple_ && kind_ == DLG_W_VARLIST) {
        f->setText(add);
    } else {
        const int start = f->hasSelectedText() ? f->selectionStart() : f->cursorPosition();
        const int len = f->hasSelectedText() ? static_cast<int>(f->selectedText().size()) : 0;
        int caret = 0;
        f->setText(smart_insert(f->text(), start, len, add, &caret));
        f->setCursorPosition(caret);
    }
    report(DLG_EV_TEXT);
}

dw_node::dw_node(dlg_wkind k, dw_node* parent, QWidget* qw) : kind_(k), parent_(parent), qw_(qw)
{
    g_live.insert(this);
    if (parent_) parent_->kids_.push_back(this);
    tag(qw, this);
}

dw_node::~dw_node()
{
    g_live.erase(this);
    if (g_color_owner == this) {
        g_color_owner = nullptr;
        if (g_color_panel) g_color_panel->close();
    }
    leave_group();
    for (dlg_widget* c : kids_) delete static_cast<dw_node*>(c);
}

QWidget* dw_node::host() const
{
    if (kind_ == DLG_W_WINDOW) {
        const auto* content = kids_.empty() ? nullptr : static_cast<const dw_node*>(kids_[0]);
        return content ? content->qw() : qw_.data();
    }
    if (!qw_ && parent_) return parent_->host();
    return qw_;
}

dw_node* dw_node::window_node()
{
    dw_node* n = this;
    while (n && n->kind_ != DLG_W_WINDOW) n = n->parent_;
    return n;
}

QWidget* dw_node::part(const std::string& name) const
{
    if (name == "field") return field_ ? static_cast<QWidget*>(field_) : combo_;
    if (name == "button") return button_;
    if (name == "list") {
        if (list_) return list_;
        if (tree_) return tree_;
        if (combo_) return combo_->view();
    }
    return nullptr;
}

void dw_node::report(dlg_wevent ev)
{
    // Changes outside a window (a widget being built) are nobody's.
    if (!window_node()) return;
    dlg_report_event(this, ev);
}

bool dw_node::press_default(bool submit)
{
    dw_node* win = window_node();
    if (!win || !win->reference()) return false;
    const char* member = cls_member_string(win->reference(), submit ? "_dlg_btnsubmit" : "_dlg_btnok");
    if (!member || !*member) return false;
    cls_key ctl = cls_member(win->reference(), member, nullptr);
    if (!ctl || !cls_deref(&ctl)) return false;
    auto* w = static_cast<dw_node*>(dlg_member_widget(ctl, "cwnd"));
    if (!w || !g_live.count(w) || !w->button_ || !w->is_enabled()) return false;
    w->button_->click();
    return true;
}

// ---- Names the scripts use --------------------------------------------------------

void dw_node::set_reference(cls_key key)
{
    ref_ = key;
    name_objects();
}

void dw_node::name_objects()
{
    if (kind_ == DLG_W_WINDOW && qw_ && ref_) {
        // The window goes by the dialog's object name in scripts.
        const char* n = cls_member_string(ref_, "_dlg_CLSRNAME");
        if (!n || !*n) n = cls_member_string(ref_, "_dlg_rsrcname");
        const std::string name = n ? n : "";
        qw_->setObjectName(qs(name));
        kit_window_register(name.c_str(), qw_);
        return;
    }
    if (!qw_ || !ref_ || kind_ == DLG_W_WINDOW || kind_ == DLG_W_PUSH_BUTTON || kind_ == DLG_W_ICON_BUTTON) return;
    dw_node* win = window_node();
    const cls_key res = win ? win->reference() : CLS_NULL;
    std::string name;
    if (kind_ == DLG_W_CONTAINER) {
        name = member_name_of(res, ref_);
    } else {
        // A control: its page's name and its own.
        dw_node* p = parent_;
        while (p && !(p->kind_ == DLG_W_CONTAINER && p->ref_)) p = p->parent_;
        if (!p) return;
        name = member_name_of(res, p->ref_) + "." + member_name_of(p->ref_, ref_);
    }
    const QString n = qs(name);
    qw_->setObjectName(n);
    if (field_ && field_ != qw_) field_->setObjectName(n + "/field");
    if (button_ && button_ != qw_) button_->setObjectName(n + "/button");
    if (list_ && list_ != qw_) list_->setObjectName(n + "/list");
    if (kind_ == DLG_W_SPINNER)
        for (const char* part : {"up", "down"})
            if (auto* b = qw_->findChild<QToolButton*>(part)) b->setObjectName(n + "/" + part);
    if (combo_ && combo_->view()) combo_->view()->setObjectName(n + "/list");
    if (kind_ == DLG_W_COMBOBOX && combo_) simple_ = dlg_member_double(ref_, "appendtxt") != 1;
    if (kind_ == DLG_W_VARLIST) simple_ = dlg_member_double(ref_, "varname") == 1;
    if (kind_ == DLG_W_COMBOLISTBOX) simple_ = dlg_member_double(ref_, "appendtxt") != 1;
}

// ---- Texts ---------------------------------------------------------------------------

void dw_node::set_text(const std::string& text)
{
    const QString t = qs(text);
    switch (kind_) {
    case DLG_W_WINDOW: qw_->setWindowTitle(t); break;
    case DLG_W_COMBOBOX:
    case DLG_W_VARLIST:
        if (combo_->lineEdit()) combo_->lineEdit()->setText(t);
        break;
    case DLG_W_DROPDOWNLIST: {
        const int i = combo_->findText(t);
        if (i >= 0) {
            QSignalBlocker b(combo_);
            combo_->setCurrentIndex(i);
        }
        break;
    }
    case DLG_W_TEXTBOX: static_cast<QPlainTextEdit*>(qw_.data())->setPlainText(t); break;
    case DLG_W_GROUPBOX: static_cast<QGroupBox*>(qw_.data())->setTitle(t); break;
    case DLG_W_TEXT:
    case DLG_W_HYPERLINK: static_cast<QLabel*>(qw_.data())->setText(t); break;
    case DLG_W_CONTAINER:
    case DLG_W_TABVIEW:
    case DLG_W_RADIO_PANE:
    case DLG_W_LISTBOX:
    case DLG_W_TREEVIEW:
    case DLG_W_COLORPICKER:
    case DLG_W_ICON_BUTTON:  // the image name: the button shows its icon
        // Kept for the engine to read back; nothing shows it.
        text_ = text;
        break;
    default:
        if (field_) {
            field_->setText(t);
            sel_start_ = -1;
        } else if (button_) {
            button_->setText(t);
        }
    }
}

std::string dw_node::text() const
{
    switch (kind_) {
    case DLG_W_WINDOW: return ss(qw_->windowTitle());
    case DLG_W_COMBOBOX:
    case DLG_W_VARLIST: return combo_->lineEdit() ? ss(combo_->lineEdit()->text()) : ss(combo_->currentText());
    case DLG_W_DROPDOWNLIST: return ss(combo_->currentText());
    case DLG_W_TEXTBOX: return ss(static_cast<QPlainTextEdit*>(qw_.data())->toPlainText());
    case DLG_W_GROUPBOX: return ss(static_cast<QGroupBox*>(qw_.data())->title());
    case DLG_W_TEXT:
    case DLG_W_HYPERLINK: return ss(static_cast<QLabel*>(qw_.data())->text());
    case DLG_W_CONTAINER:
    case DLG_W_TABVIEW:
    case DLG_W_RADIO_PANE:
    case DLG_W_LISTBOX:
    case DLG_W_TREEVIEW:
    case DLG_W_COLORPICKER:
    case DLG_W_ICON_BUTTON: return text_;
    default:
        if (field_) return ss(field_->text());
        if (button_) return ss(button_->text());
        return "";
    }
}

void dw_node::set_tooltip(const std::string& text)
{
    tip_ = text;
    const QString t = qs(text);
    // A compound widget hands its tool tip to its parts.
    for (QWidget* w : {static_cast<QWidget*>(field_), static_cast<QWidget*>(button_), static_cast<QWidget*>(list_),
                       static_cast<QWidget*>(tree_), static_cast<QWidget*>(combo_)})
        if (w) w->setToolTip(t);
    if (qw_) qw_->setToolTip(t);
}

// ---- Enabling, hiding, states ----------------------------------------------------------

bool dw_node::is_enabled() const
{
    if (kind_ == DLG_W_GROUPBOX || kind_ == DLG_W_TEXTBOX) return false;
    if (kind_ == DLG_W_CONTAINER || kind_ == DLG_W_TABVIEW) return enabled_ && !remembered_;
    return enabled_;
}

void dw_node::set_enabled(bool on)
{
    if (kind_ == DLG_W_GROUPBOX || kind_ == DLG_W_TEXTBOX) return;
    if (kind_ == DLG_W_CONTAINER || kind_ == DLG_W_TABVIEW) {
        // Re-enabling gives back exactly what disabling took, so a control
        // that was disabled on its own stays so.
        if (!on && !remembered_) {
            remembered_ = std::make_unique<std::vector<dw_node*>>();
            std::vector<dlg_widget*> views = kids_;
            if (kind_ == DLG_W_TABVIEW) {
                views.clear();
                for (const tab_item& t : tabs_list_) views.push_back(t.page);
            }
            for (dlg_widget* c : views) {
                auto* n = static_cast<dw_node*>(c);
                if (n->kind_ == DLG_W_RADIO_PANE) {
                    // The pane is no view of its own: its buttons are the page's.
                    for (dlg_widget* b : n->kids_)
                        if (b->is_enabled()) {
                            remembered_->push_back(static_cast<dw_node*>(b));
                            b->set_enabled(false);
                        }
                    continue;
                }
                if (n->is_enabled()) {
                    remembered_->push_back(n);
                    n->set_enabled(false);
                }
            }
        } else if (on && remembered_) {
            for (dw_node* c : *remembered_)
                if (g_live.count(c)) c->set_enabled(true);
            remembered_.reset();
        }
        return;
    }
    if (enabled_ == on && kind_ != DLG_W_WINDOW) return;
    enabled_ = on;
    if (kind_ == DLG_W_WINDOW) {
        if (!kids_.empty()) kids_[0]->set_enabled(on);
        return;
    }
    if (kind_ == DLG_W_COMBOLISTBOX) {
        // The list sits in a scroll view, which takes no enable state.
        field_->setEnabled(on);
        return;
    }
    if (kind_ == DLG_W_CHECKBOX_GROUPBOX) {
        button_->setEnabled(on);
        return;
    }
    if (qw_) qw_->setEnabled(on);
}

void dw_node::set_hidden(bool hidden)
{
    hidden_ = hidden;
    if (kind_ == DLG_W_WINDOW || !qw_) return;
    qw_->setVisible(!hidden);
}

void dw_node::set_state(int32_t state)
{
    if (!button_) return;
    if (kind_ == DLG_W_RADIO && group_ && group_->qg) {
        // The state shows on the button only; the group's selection is the
        // engine's to make.
        group_->qg->setExclusive(false);
        button_->setChecked(state == 1);
        group_->qg->setExclusive(true);
        return;
    }
    QSignalBlocker b(button_);
    button_->setChecked(state == 1);
}

int32_t dw_node::state() const { return button_ && button_->isChecked() ? 1 : 0; }

// ---- Geometry ----------------------------------------------------------------------------

void dw_node::set_frame(const dlg_frame& frame)
{
    frame_ = frame;
    switch (kind_) {
    case DLG_W_DROPDOWNLIST: frame_.h = 22; break;
    case DLG_W_EDITBUTTON:
    case DLG_W_BROWSER:
    case DLG_W_COMBOLISTBOX:
        if (frame_.h < 19) frame_.h = 19;
        break;
    case DLG_W_SPINNER:
    case DLG_W_COMBOBOX:
    case DLG_W_VARLIST:
        if (frame_.h < 22) frame_.h = 22;
        break;
    default: break;
    }
    apply_geometry();
}

void dw_node::apply_geometry()
{
    if (!qw_) return;
    const int x = static_cast<int>(std::lround(frame_.x)), y = static_cast<int>(std::lround(frame_.y));
    const int w = std::max(0, static_cast<int>(std::lround(frame_.w)));
    const int h = std::max(0, static_cast<int>(std::lround(frame_.h)));
    if (kind_ == DLG_W_WINDOW) {
        qw_->resize(w, h);
        qw_->move(x, y);
        if (QWidget* c = host(); c && c != qw_) c->setGeometry(0, 0, w, h);
        return;
    }
    if (kind_ == DLG_W_CONTAINER && parent_ && parent_->kind_ == DLG_W_TABVIEW) return;  // the tab view lays its pages out
    qw_->setGeometry(x, y, w, h);
    switch (kind_) {
    case DLG_W_EDITBUTTON:
    case DLG_W_BROWSER:
        field_->setGeometry(0, (h - 19) / 2, std::max(0, w - 84), 19);
        button_->setGeometry(w - 80, 0, 80, h);
        break;
    case DLG_W_SPINNER: {
        field_->setGeometry(0, (h - 19) / 2 - 1 < 0 ? 0 : (h - 19) / 2 - 1, std::max(0, w - 18), 19);
        const QList<QToolButton*> arrows = qw_->findChildren<QToolButton*>();
        QToolButton* up = arrows.size() == 2 ? arrows[0] : nullptr;
        QToolButton* down = arrows.size() == 2 ? arrows[1] : nullptr;
        if (up && down) {
            up->setGeometry(w - 15, 0, 15, h / 2);
            down->setGeometry(w - 15, h / 2, 15, h - h / 2);
        }
        break;
    }
    case DLG_W_COMBOLISTBOX:
        field_->setGeometry(0, 0, w, 19);
        list_->setGeometry(0, 25, w, std::max(0, h - 25));
        break;
    case DLG_W_CHECKBOX_GROUPBOX:
        if (auto* box = qw_->findChild<QFrame*>("box")) box->setGeometry(0, 8, w, std::max(0, h - 8));
        button_->setGeometry(9, 0, std::max(0, w - 9), 15);
        button_->raise();
        break;
    default: break;
    }
}

dlg_frame dw_node::frame() const
{
    if (!qw_) return frame_;
    if (kind_ == DLG_W_WINDOW) {
        const QPoint p = qw_->pos();
        return {double(p.x()), double(p.y()), double(qw_->width()), double(qw_->height())};
    }
    if (kind_ == DLG_W_CONTAINER && parent_ && parent_->kind_ == DLG_W_TABVIEW) return frame_;
    const QRect g = qw_->geometry();
    return {double(g.x()), double(g.y()), double(g.width()), double(g.height())};
}

void dw_node::set_alignment(int32_t code)
{
    align_ = code == 1 || code == 2 ? code : 0;
    const Qt::Alignment a = align_ == 1 ? Qt::AlignHCenter : align_ == 2 ? Qt::AlignRight : Qt::AlignLeft;
    if (auto* l = qobject_cast<QLabel*>(qw_.data())) l->setAlignment(a | Qt::AlignTop);
    if (auto* t = qobject_cast<QPlainTextEdit*>(qw_.data())) {
        QTextOption o = t->document()->defaultTextOption();
        o.setAlignment(a);
        t->document()->setDefaultTextOption(o);
    }
}

void dw_node::focus()
{
    QWidget* target = field_ ? static_cast<QWidget*>(field_) : combo_ ? static_cast<QWidget*>(combo_) : qw_.data();
    if (list_ && !field_) target = list_;
    if (tree_) target = tree_;
    if (target) target->setFocus(Qt::OtherFocusReason);
}

dlg_widget* dw_node::focused() const
{
    QWidget* f = QApplication::focusWidget();
    if (!f || !qw_ || f->window() != qw_->window()) return nullptr;
    dw_node* n = of(f);
    return n && n->ref_ ? n : nullptr;
}

void dw_node::set_shown(bool shown)
{
    shown_ = shown;
    if (kind_ != DLG_W_WINDOW || !qw_) return;
    if (!shown) {
        qw_->hide();
        return;
    }
    dw_window_show(this);
}

// ---- Lists -------------------------------------------------------------------------------

void dw_node::add_item(const std::string& text)
{
    const QString t = qs(text);
    if (kind_ == DLG_W_DROPDOWNLIST) {
        // A title already there moves to the end instead of doubling.
        auto it = std::find(items_.begin(), items_.end(), text);
        QSignalBlocker b(combo_);
        if (it != items_.end()) {
            combo_->removeItem(static_cast<int>(it - items_.begin()));
            items_.erase(it);
        }
        items_.push_back(text);
        combo_->addItem(t);
        return;
    }
    items_.push_back(text);
    if (list_) {
        QSignalBlocker b(list_);
        list_->addItem(t);
    } else if (combo_ && kind_ != DLG_W_VARLIST) {
        QSignalBlocker b(combo_);
        const QString keep = combo_->lineEdit() ? combo_->lineEdit()->text() : QString();
        const int was = combo_->currentIndex();
        combo_->addItem(t);
        // A field's list selects nothing until a pick or the engine does.
        if (was < 0) combo_->setCurrentIndex(-1);
        if (combo_->lineEdit()) combo_->lineEdit()->setText(keep);
    }
}

void dw_node::remove_item(const std::string& text)
{
    for (int32_t i = static_cast<int32_t>(items_.size()) - 1; i >= 0; --i) {
        if (items_[static_cast<size_t>(i)] != text) continue;
        items_.erase(items_.begin() + i);
        if (list_) {
            QSignalBlocker b(list_);
            // The selected item goes unselected: no other row takes its place.
            std::vector<QListWidgetItem*> kept;
            for (QListWidgetItem* it : list_->selectedItems())
                if (it != list_->item(i)) kept.push_back(it);
            list_->setCurrentItem(nullptr);
            delete list_->takeItem(i);
            list_->clearSelection();
            for (QListWidgetItem* it : kept) it->setSelected(true);
        } else if (combo_ && kind_ != DLG_W_VARLIST) {
            QSignalBlocker b(combo_);
            const QString keep = combo_->lineEdit() ? combo_->lineEdit()->text() : QString();
            combo_->removeItem(i);
            if (combo_->lineEdit()) combo_->lineEdit()->setText(keep);
        }
    }
}

void dw_node::clear_items()
{
    items_.clear();
    if (list_) {
        QSignalBlocker b(list_);
        list_->clear();
    }
    if (combo_ && kind_ != DLG_W_VARLIST) {
        QSignalBlocker b(combo_);
        const QString keep = combo_->lineEdit() ? combo_->lineEdit()->text() : QString();
        combo_->clear();
        if (combo_->lineEdit()) combo_->lineEdit()->setText(keep);
    }
    if (tree_) {
        QSignalBlocker b(tree_);
        tree_->clear();
        tnodes_.clear();
    }
}

void dw_node::select_row(int32_t row)
{
    if (row < 0 || row >= static_cast<int32_t>(items_.size())) return;
    if (list_) {
        QSignalBlocker b(list_);
        list_->clearSelection();
        list_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else if (combo_) {
        // The engine has put the value in the field already.
        QSignalBlocker b(combo_);
        const QString keep = combo_->lineEdit() ? combo_->lineEdit()->text() : QString();
        combo_->setCurrentIndex(row);
        if (combo_->lineEdit()) combo_->lineEdit()->setText(keep);
    }
}

bool dw_node::select_rows(const std::vector<int32_t>& rows)
{
    for (int32_t r : rows)
        if (r < 0 || r >= static_cast<int32_t>(items_.size())) return false;
    const bool never_empty = (kind_ == DLG_W_LISTBOX || kind_ == DLG_W_DROPDOWNLIST) && !items_.empty();
    if (rows.empty() && never_empty) return false;
    const bool multiple = list_ && list_->selectionMode() == QAbstractItemView::MultiSelection;
    if (rows.size() > 1 && !multiple) return false;
    if (list_) {
        QSignalBlocker b(list_);
        list_->clearSelection();
        for (int32_t r : rows) list_->item(r)->setSelected(true);
        if (!rows.empty()) list_->setCurrentRow(rows.back(), QItemSelectionModel::NoUpdate);
    } else if (combo_ && !rows.empty()) {
        select_row(rows[0]);
    }
    return true;
}

std::vector<int32_t> dw_node::selected_rows() const
{
    std::vector<int32_t> out;
    if (list_) {
        for (int r = 0; r < list_->count(); ++r)
            if (list_->item(r)->isSelected()) out.push_back(r);
    } else if (combo_ && kind_ != DLG_W_VARLIST && combo_->currentIndex() >= 0) {
        out.push_back(combo_->currentIndex());
    }
    return out;
}

void dw_node::set_multiple(bool on)
{
    if (list_) list_->setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void dw_node::set_range(double lo, double hi)
{
    min_ = lo;
    max_ = hi;
}

// ---- Trees -------------------------------------------------------------------------------

const dw_node::tree_node* dw_node::find_tree(int32_t index) const
{
    // Depth first, the first item of that index wins.
    if (!tree_) return nullptr;
    std::vector<QTreeWidgetItem*> stack;
    for (int i = tree_->topLevelItemCount() - 1; i >= 0; --i) stack.push_back(tree_->topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* it = stack.back();
        stack.pop_back();
        if (it->data(0, Qt::UserRole).toInt() == index)
            for (const tree_node& n : tnodes_)
                if (n.item == it) return &n;
        for (int i = it->childCount() - 1; i >= 0; --i) stack.push_back(it->child(i));
    }
    return nullptr;
}

int32_t dw_node::add_tree_item(const std::string& text, int32_t depth, int32_t index)
{
    if (!tree_) return -1;
    QTreeWidgetItem* parent = nullptr;
    if (depth != 0) {
        const tree_node* p = find_tree(depth - 1);
        if (!p) return -1;
        parent = p->item;
    }
    auto* item = new QTreeWidgetItem(QStringList(qs(text)));
    item->setData(0, Qt::UserRole, index);
    QSignalBlocker b(tree_);
    if (parent) parent->addChild(item);
    else tree_->addTopLevelItem(item);
    tnodes_.push_back({text, index, item});
    return index;
}

int32_t dw_node::tree_parent_of(int32_t index) const
{
    const tree_node* n = find_tree(index);
    if (!n || !n->item->parent()) return -1;
    return n->item->parent()->data(0, Qt::UserRole).toInt();
}

std::string dw_node::tree_text_of(int32_t index) const
{
    const tree_node* n = find_tree(index);
    return n ? n->text : "";
}

std::vector<int32_t> dw_node::tree_children_of(int32_t index) const
{
    std::vector<int32_t> out;
    if (!tree_) return out;
    if (index < 0) {
        for (int i = 0; i < tree_->topLevelItemCount(); ++i) out.push_back(tree_->topLevelItem(i)->data(0, Qt::UserRole).toInt());
        return out;
    }
    const tree_node* n = find_tree(index);
    if (!n) return out;
    for (int i = 0; i < n->item->childCount(); ++i) out.push_back(n->item->child(i)->data(0, Qt::UserRole).toInt());
    return out;
}

bool dw_node::tree_select_index(int32_t index)
{
    if (!tree_ || tnodes_.empty()) return false;
    if (index < 0) return true;  // an empty selection is refused: nothing changes
    const tree_node* n = find_tree(index);
    if (!n) return false;
    // Its ancestors open, outermost first, so that the item shows.
    std::vector<QTreeWidgetItem*> up;
    for (QTreeWidgetItem* p = n->item->parent(); p; p = p->parent()) up.push_back(p);
    for (auto it = up.rbegin(); it != up.rend(); ++it)
        if (!(*it)->isExpanded()) (*it)->setExpanded(true);
    QSignalBlocker b(tree_);
    tree_->setCurrentItem(n->item, 0, QItemSelectionModel::ClearAndSelect);
    return true;
}

bool dw_node::tree_selected_index(int32_t* index) const
{
    if (!tree_ || tnodes_.empty()) return false;
    const QList<QTreeWidgetItem*> sel = tree_->selectedItems();
    if (sel.isEmpty()) return false;
    if (index) *index = sel[0]->data(0, Qt::UserRole).toInt();
    return true;
}

// ---- Radio groups --------------------------------------------------------------------------

dlg_widget* dw_node::radio_first() const { return group_ && !group_->members.empty() ? group_->members[0] : nullptr; }
// An empty group has no selection to answer.
dlg_widget* dw_node::selected_object() const { return group_ ? group_->selected : nullptr; }

void dw_node::set_selected_object(dlg_widget* button)
{
    if (!group_) return;
    if (group_->qg) group_->qg->setExclusive(false);
    if (group_->selected && group_->selected->button_) group_->selected->button_->setChecked(false);
    group_->selected = nullptr;
    auto* b = static_cast<dw_node*>(button);
    if (b && b->group_ == group_ && g_live.count(b)) {
        group_->selected = b;
        if (b->button_) b->button_->setChecked(true);
        focus();
    }
    if (group_->qg) group_->qg->setExclusive(group_->selected != nullptr);
}

void dw_node::leave_group()
{
    if (!group_) return;
    auto& m = group_->members;
    m.erase(std::remove(m.begin(), m.end(), this), m.end());
    if (group_->selected == this) group_->selected = nullptr;
    if (group_->qg && button_) group_->qg->removeButton(button_);
    group_.reset();
}

// ---- Tabs -------------------------------------------------------------------------------------

void dw_node::add_tab(dlg_widget* page, const std::string& label, int32_t id)
{
    auto* p = static_cast<dw_node*>(page);
    if (!tabs_ || !p) return;
    tabs_list_.push_back({p, label, id});
    if (p->parent_ != this) {
        if (p->parent_) {
            auto& v = p->parent_->kids_;
            v.erase(std::remove(v.begin(), v.end(), p), v.end());
        }
        p->parent_ = this;
        kids_.push_back(p);
    }
    QSignalBlocker b(tabs_);
    tabs_->addTab(p->qw(), qs(label));
}

int32_t dw_node::tab_count() const { return static_cast<int32_t>(tabs_list_.size()); }
std::string dw_node::tab_label(int32_t i) const
{
    return i >= 0 && i < tab_count() ? tabs_list_[static_cast<size_t>(i)].label : "";
}
int32_t dw_node::tab_id(int32_t i) const { return i >= 0 && i < tab_count() ? tabs_list_[static_cast<size_t>(i)].id : -1; }
dlg_widget* dw_node::tab_page(int32_t i) const
{
    return i >= 0 && i < tab_count() ? tabs_list_[static_cast<size_t>(i)].page : nullptr;
}
void dw_node::select_tab(int32_t i)
{
    if (tabs_ && i >= 0 && i < tab_count()) tabs_->setCurrentIndex(i);
}
int32_t dw_node::selected_tab() const { return tabs_ ? std::max(0, tabs_->currentIndex()) : 0; }

// ---- Colours ------------------------------------------------------------------------------------

void dw_node::set_color(int32_t r, int32_t g, int32_t b)
{
    rgb_[0] = r;
    rgb_[1] = g;
    rgb_[2] = b;
    if (auto* pb = qobject_cast<QPushButton*>(button_)) color_button_paint(pb, r, g, b);
}
void dw_node::color(int32_t* r, int32_t* g, int32_t* b) const
{
    *r = rgb_[0];
    *g = rgb_[1];
    *b = rgb_[2];
}

// ---- The user's picks ----------------------------------------------------------------------------

void dw_node::combo_pick(int32_t row)
{
    QString value;
    if (kind_ == DLG_W_VARLIST) {
        dw_varnames_attach(combo_, ref_);
        value = dw_varnames_shown(row);
    } else {
        if (row < 0 || row >= static_cast<int32_t>(items_.size())) return;
        value = qs(items_[static_cast<size_t>(row)]);
        // With appendtxt the values list gives what goes into the field.
        dlg_ctrlinfo info;
        dlg_ctrlinfo_init(&info);
        info.widget = this;
        dlg_ctrlinfo_resolve(&info, true);
        if (info.control) {
            std::string v;
            const bool append = dlg_member_double(info.control, "appendtxt") == 1;
            if (dlg_index_to_value(&info, row, &v, !append) == 0) value = qs(v);
        }
    }
    QLineEdit* f = field_ ? field_ : combo_ ? combo_->lineEdit() : nullptr;
    if (!f) return;
    if (simple_ || f->text().isEmpty()) {
        f->setText(value);
        f->setCursorPosition(static_cast<int>(value.size()));
    } else {
        int start = sel_start_, len = sel_len_;
        if (start < 0) {
            start = f->hasSelectedText() ? f->selectionStart() : f->cursorPosition();
            len = f->hasSelectedText() ? static_cast<int>(f->selectedText().size()) : 0;
        }
        int caret = 0;
        f->setText(smart_insert(f->text(), start, len, value, &caret));
        f->setCursorPosition(caret);
    }
    sel_start_ = -1;
    report(DLG_EV_TEXT);
}

bool dw_node::user_pick(int32_t n)
{
    switch (kind_) {
    case DLG_W_COMBOBOX:
    case DLG_W_VARLIST:
        if (kind_ == DLG_W_VARLIST) dw_varnames_attach(combo_, ref_);
        if (kind_ == DLG_W_VARLIST ? n < 0 || n >= dw_varnames_shown_count() : n < 0 || n >= int32_t(items_.size()))
            return false;
        combo_pick(n);
        return true;
    case DLG_W_COMBOLISTBOX:
        if (n < 0 || n >= static_cast<int32_t>(items_.size())) return false;
        list_->setCurrentRow(n, QItemSelectionModel::ClearAndSelect);
        return true;
    case DLG_W_DROPDOWNLIST:
        if (n < 0 || n >= combo_->count()) return false;
        combo_->setCurrentIndex(n);
        emit combo_->activated(n);
        return true;
    case DLG_W_LISTBOX:
        if (n < 0 || n >= list_->count()) return false;
        list_->setCurrentRow(n, QItemSelectionModel::ClearAndSelect);
        return true;
    case DLG_W_TREEVIEW: {
        const tree_node* t = find_tree(n);
        if (!t) return false;
        for (QTreeWidgetItem* p = t->item->parent(); p; p = p->parent()) p->setExpanded(true);
        tree_->setCurrentItem(t->item, 0, QItemSelectionModel::ClearAndSelect);
        return true;
    }
    default: return false;
    }
}

// ---- Construction -------------------------------------------------------------------------------

namespace {

void connect_field(dw_node* n, QLineEdit* f, dlg_wevent ev)
{
    f->setFont(dw_small_font());
    QObject::connect(f, &QLineEdit::textEdited, f, [f, ev] {
        if (dw_node* m = dw_node::of(f)) m->report(ev);
    });
    (void)n;
}

void spinner_step(dw_node* n, int delta)
{
    bool ok = false;
    double v = n->field_->text().toDouble(&ok);
    if (!ok) v = n->minimum();
    v = std::clamp(v + delta, n->minimum(), std::max(n->minimum(), n->maximum()));
    n->field_->setText(QString::number(static_cast<long long>(std::llround(v))));
    n->report(DLG_EV_VALUE);
}

}  // namespace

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
        t->setFont(small);
        n = new dw_node(kind, parent, t);
        n->tabs_ = t;
        break;
    }
    case DLG_W_BUTTON: {
        auto* b = new QPushButton(host);
        b->setFont(small);
        b->setAutoDefault(false);
        n = new dw_node(kind, parent, b);
        n->button_ = b;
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
        box->setObjectName("box");
        box->setFrameShape(QFrame::StyledPanel);
        auto* b = new QCheckBox(w);
        b->setFont(small);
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
                g_color_panel = new QColorDialog(b->window());
                g_color_panel->setObjectName("colorPanel");
                QObject::connect(g_color_panel, &QColorDialog::colorSelected, g_color_panel, [](const QColor& c) {
                    dw_node* owner = g_color_owner;
                    if (!owner || !g_live.count(owner)) return;
                    owner->set_color(c.red(), c.green(), c.blue());
                    owner->report(DLG_EV_COLOR);
                });
            }
            g_color_owner = m;
            int32_t r, g, bl;
            m->color(&r, &g, &bl);
            g_color_panel->setCurrentColor(QColor(r, g, bl));
            g_color_panel->setWindowModality(Qt::WindowModal);
            g_color_panel->show();
        });
        break;
    }
    case DLG_W_GROUPBOX: {
        auto* g = new QGroupBox(host);
        g->setFont(small);
        n = new dw_node(kind, parent, g);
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
        connect_field(n, e, DLG_EV_TEXT);
        break;
    }
    case DLG_W_EDITBUTTON:
    case DLG_W_BROWSER: {
        auto* w = new QWidget(host);
        auto* e = new OVDialogEditView(w, false);
        auto* b = new QPushButton(kind == DLG_W_BROWSER ? QObject::tr("Browse...") : QObject::tr("Create..."), w);
        QFont mini = small;
        mini.setPointSizeF(std::max(4.0, small.pointSizeF() - 1));
        b->setFont(mini);
        b->setAutoDefault(false);
        n = new dw_node(kind, parent, w);
        n->field_ = e;
        n->button_ = b;
        connect_field(n, e, DLG_EV_TEXT);
        if (kind == DLG_W_EDITBUTTON) target_when_focused(e);
        QObject::connect(b, &QPushButton::clicked, b, [b] {
            dw_node* m = dw_node::of(b);
            if (!m) return;
            if (m->kind() == DLG_W_EDITBUTTON) {
                // The expression builder writes into the field and tells us.
                orvel::gui::expb_open(m->qw()->window(), m->field_, [](void* ctx) {
                    auto* node = static_cast<dw_node*>(ctx);
                    if (g_live.count(node)) node->report(DLG_EV_TEXT);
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
        e->setValidator(new QIntValidator(e));
        auto* up = new QToolButton(w);
        up->setObjectName("up");
        up->setArrowType(Qt::UpArrow);
        auto* down = new QToolButton(w);
        down->setObjectName("down");
        down->setArrowType(Qt::DownArrow);
        n = new dw_node(kind, parent, w);
        n->field_ = e;
        connect_field(n, e, DLG_EV_VALUE);
        QObject::connect(up, &QToolButton::clicked, up, [up] {
            if (dw_node* m = dw_node::of(up)) spinner_step(m, 1);
        });
        QObject::connect(down, &QToolButton::clicked, down, [down] {
            if (dw_node* m = dw_node::of(down)) spinner_step(m, -1);
        });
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
            c->setInsertPolicy(QComboBox::NoInsert);
            c->setCompleter(nullptr);
            tag(c->lineEdit(), n);
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [c] {
                if (dw_node* m = dw_node::of(c)) m->report(DLG_EV_TEXT);
            });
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
                target_when_focused(c->lineEdit());
                if (auto* v = qobject_cast<QListView*>(c->view())) v->setUniformItemSizes(true);
                c->lineEdit()->clear();
            }
        } else {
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
        connect_field(n, e, DLG_EV_TEXT);
        QObject::connect(l, &QListWidget::itemSelectionChanged, l, [l] {
            dw_node* m = dw_node::of(l);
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
            if (m && !m->populating() && !m->items().empty()) m->report(DLG_EV_SELCHANGE);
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
            if (dw_node* m = dw_node::of(t); m && !t->selectedItems().isEmpty()) m->report(DLG_EV_SELCHANGE);
        });
        QObject::connect(t, &QTreeWidget::itemDoubleClicked, t, [t] {
            if (dw_node* m = dw_node::of(t)) m->report(DLG_EV_DBLCLICK);
        });
        break;
    }
    case DLG_W_RADIO_PANE: n = new dw_node(kind, parent, nullptr); break;
    default: return nullptr;
    }
    if (n->qw()) n->qw()->show();
    n->set_frame(f);
    return n;
}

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
    group->members.push_back(n);
    if (group->qg) group->qg->addButton(b);
    QObject::connect(b, &QRadioButton::clicked, b, [b] {
        dw_node* m = dw_node::of(b);
        if (!m || !m->group_) return;
        dw_node* old = m->group_->selected;
        if (old == m) {
            b->setChecked(true);  // clicking the selected button changes nothing
            return;
        }
        if (old) old->report(DLG_EV_CLICK_OFF);
        if (g_live.count(m) && m->group_) {
            m->set_selected_object(m);
            m->report(DLG_EV_CLICK_ON);
        }
    });
    b->show();
    n->set_frame(f);
    return n;
}
