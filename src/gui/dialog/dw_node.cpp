// The dialog widgets over Qt Widgets: every kind of control, the page
// containers and the tab view, with the rules the engine relies on (one
// selected button per radio group, a container giving back only what it
// disabled, list refills not reported, tree items only under their parent)
// and the user's actions reported back to the engine.
#include "gui/dialog/dw_node.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "dialog/dlg_bridge.h"
#include "dialog/dlg_control.h"
#include "dialog/dlg_rsrc.h"
#include "gui/dialog/dw_parts.h"
#include "gui/dialog/dw_window.h"
#include "gui/kit/kit_objects.h"
#include "interp/class/class_node.h"

using namespace dw_parts;

namespace {

// Every node that exists: the constructor adds it and the destructor takes it out. Nodes are
// handed around as raw addresses, in Qt properties and callback contexts, and an address is looked
// up here before it is used.
std::unordered_set<const dw_node*> g_live;
// The dynamic property that ties a Qt object to its node, written by tag and read by dw_node::of.
const char* const kNodeProp = "dw_node";

// The member name under which an object holds key, or "".
std::string member_name_of(cls_key holder, cls_key key)
{
    if (!holder || !key) return "";
    const cls_key members = cls_dynamics_of(holder);
    // cls_array_last gives the last index, not a count, hence the <=. Empty places and keys that
    // no longer lead to an object are passed over.
    for (int32_t i = 0, last = cls_array_last(members); i <= last; ++i) {
        cls_key m = cls_array_get(members, i);
        if (!m || !cls_deref(&m) || m != key) continue;
        const char* n = cls_member_name_at(members, i);
        return n ? n : "";
    }
    return "";
}

}  // namespace

// Engine strings are UTF-8. The size is passed along, so the conversion does not stop at a zero
// byte inside the text.
QString dw_parts::qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string dw_parts::ss(const QString& s) { return s.toUtf8().toStdString(); }

// Stores the node's address as an integer and takes no ownership. A null object is allowed, since
// a radio pane has no widget to tag.
void dw_parts::tag(QObject* o, dw_node* n)
{
    if (o) o->setProperty(kNodeProp, QVariant::fromValue(reinterpret_cast<quintptr>(n)));
}

// Replaces len characters at start with add, putting a blank on either side where two words would
// touch. Inserting "tax" at 5 in "price cost" gives "price tax cost" with the caret at 9: one
// blank goes in front, and the one behind is already there. Inserting "x" at 1 in "ab" gives "a x
// b" with the caret at 4.
QString dw_parts::smart_insert(const QString& cur, int start, int len, const QString& add, int* caret)
{
    // The start is clamped first and the length against what remains after it, so start + len
    // stays within the text: for size 5, start 3 and length 9, the length becomes 2. A negative
    // start counts as 0.
    start = std::clamp(start, 0, static_cast<int>(cur.size()));
    len = std::clamp(len, 0, static_cast<int>(cur.size()) - start);
    QString piece = add;
    // The blanks depend on add having text, so an empty add simply deletes the range.
    if (start > 0 && !cur[start - 1].isSpace() && !piece.isEmpty() && !piece[0].isSpace()) piece.prepend(' ');
    const int after = start + len;
    if (after < cur.size() && !cur[after].isSpace() && !piece.isEmpty() && !piece.back().isSpace()) piece.append(' ');
    if (caret) *caret = start + static_cast<int>(piece.size());
    return cur.left(start) + piece + cur.mid(after);
}

QFont dw_small_font()
{
    QFont f = QApplication::font();
    // Two points below the application font: 13 gives 11. Fonts of 4 points or less, and fonts
    // sized in pixels, which report -1, stay as they are.
    if (f.pointSizeF() > 4) f.setPointSizeF(f.pointSizeF() - 2);
    return f;
}

// Returns string literals, so the caller need not free or copy them. Some differ from the
// enumerator, such as "exp" for DLG_W_EDITBUTTON and "page" for DLG_W_CONTAINER; a kind without a
// case is "widget".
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

// Climbs from the object to the first tagged ancestor, so a signal from an inner field or an arrow
// button leads to the compound control's node.
dw_node* dw_node::of(const QObject* o)
{
    for (; o; o = o->parent()) {
        const QVariant v = o->property(kNodeProp);
        if (v.isValid()) {
            auto* n = reinterpret_cast<dw_node*>(v.value<quintptr>());
            // The first tag found decides. If its node is gone the answer is null, and the search
            // does not go on to an outer node, which would credit the event to the wrong control.
            return g_live.count(n) ? n : nullptr;
        }
    }
    return nullptr;
}

// Compares the address alone and does not follow the pointer, so it can be asked about a node that
// has already been deleted. Null is not live.
bool dw_node::live(const dw_node* n) { return n && g_live.count(n); }

dw_node::dw_node(dlg_wkind k, dw_node* parent, QWidget* qw) : kind_(k), parent_(parent), qw_(qw)
{
    g_live.insert(this);
    // The parent owns the node from here on and deletes it in its destructor.
    if (parent_) parent_->kids_.push_back(this);
    tag(qw, this);
}

dw_node::~dw_node()
{
    // The node leaves the live set first, so that a lookup made during the steps below, such as
    // closing the colour panel, already finds it gone. The children are deleted last.
    g_live.erase(this);
    color_panel_forget(this);
    leave_group();
    for (dlg_widget* c : kids_) delete static_cast<dw_node*>(c);
}

// The Qt widget under which child widgets are created. A window answers with its first child, its
// content, or with its own widget until there is one; a node without a widget passes the question
// to its parent.
QWidget* dw_node::host() const
{
    if (kind_ == DLG_W_WINDOW) {
        const auto* content = kids_.empty() ? nullptr : static_cast<const dw_node*>(kids_[0]);
        return content ? content->qw() : qw_.data();
    }
    if (!qw_ && parent_) return parent_->host();
    return qw_;
}

// Answers the node itself when it is the window, and null when no window stands above it.
dw_node* dw_node::window_node()
{
    dw_node* n = this;
    while (n && n->kind_ != DLG_W_WINDOW) n = n->parent_;
    return n;
}

QWidget* dw_node::part(const std::string& name) const
{
    // For combo kinds, which have no separate field_, "field" is the combo itself. A part the
    // control does not have gives null, as does an unknown name.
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
    // Engine code can run inside this call. A caller that goes on with a node afterwards should
    // ask live first, as the radio button handler does.
    dlg_report_event(this, ev);
}

// Presses the dialog's OK or Submit button and tells whether it did. Any missing link in the chain
// gives false, and so does a disabled button; the key handlers use the answer to decide whether
// Return is used up.
bool dw_node::press_default(bool submit)
{
    dw_node* win = window_node();
    if (!win || !win->reference()) return false;
    // The dialog object holds the name of a member, not the button: the name leads to the control,
    // and the control's "cwnd" to its widget.
    const char* member = cls_member_string(win->reference(), submit ? "_dlg_btnsubmit" : "_dlg_btnok");
    if (!member || !*member) return false;
    cls_key ctl = cls_member(win->reference(), member, nullptr);
    if (!ctl || !cls_deref(&ctl)) return false;
    auto* w = static_cast<dw_node*>(dlg_member_widget(ctl, "cwnd"));
    if (!w || !g_live.count(w) || !w->button_ || !w->is_enabled()) return false;
    // click() emits clicked, so the press is reported by the handler connected in dw_make, just
    // like a click of the mouse.
    w->button_->click();
    return true;
}

// ---- Names the scripts use --------------------------------------------------------

void dw_node::set_reference(cls_key key)
{
    ref_ = key;
    // The expression builder reads the control's modes from this property.
    if (kind_ == DLG_W_EDITBUTTON && qw_) qw_->setProperty("reference", static_cast<qulonglong>(key));
    // The names are found by looking up ref_, so they are worked out again whenever it changes.
    name_objects();
}

void dw_node::name_objects()
{
    if (kind_ == DLG_W_WINDOW && qw_ && ref_) {
        // The window goes by the dialog's object name in scripts.
        const char* n = cls_member_string(ref_, "_dlg_CLSRNAME");
        // The resource name stands in when the dialog has no object name.
        if (!n || !*n) n = cls_member_string(ref_, "_dlg_rsrcname");
        const std::string name = n ? n : "";
        qw_->setObjectName(qs(name));
        kit_window_register(name.c_str(), qw_);
        return;
    }
    // Without a widget or a reference there is nothing to name, and the window's push and icon
    // buttons are left out.
    if (!qw_ || !ref_ || kind_ == DLG_W_WINDOW || kind_ == DLG_W_PUSH_BUTTON || kind_ == DLG_W_ICON_BUTTON) return;
    dw_node* win = window_node();
    const cls_key res = win ? win->reference() : CLS_NULL;
    std::string name;
    if (kind_ == DLG_W_CONTAINER) {
        // A page is named after the member of the dialog object that holds its key.
        name = member_name_of(res, ref_);
    } else {
        // A control: its page's name and its own.
        dw_node* p = parent_;
        while (p && !(p->kind_ == DLG_W_CONTAINER && p->ref_)) p = p->parent_;
        // The walk passes over radio panes and containers without a reference. A control with no
        // page above it gets no name, and the simple_ settings further down are not read for it
        // either.
        if (!p) return;
        name = member_name_of(res, p->ref_) + "." + member_name_of(p->ref_, ref_);
        // A button a control has beside its own widget (a variable list's
        // "...") is that control's button part.
        if (kind_ == DLG_W_BUTTON && dlg_control_kind(ref_) != DLG_BUTTON) name += "/button";
    }
    const QString n = qs(name);
    qw_->setObjectName(n);
    // In a plain edit field field_ is the control's widget itself and keeps the bare name. In a
    // compound control, page "main" and control "size" give "main.size" for the whole and
    // "main.size/field" for the inner field. The button and list follow the same rule.
    if (field_ && field_ != qw_) field_->setObjectName(n + "/field");
    if (button_ && button_ != qw_) button_->setObjectName(n + "/button");
    if (list_ && list_ != qw_) list_->setObjectName(n + "/list");
    if (kind_ == DLG_W_SPINNER)
        for (const char* part : {"up", "down"})
            if (auto* b = qw_->findChild<QToolButton*>(part)) b->setObjectName(n + "/" + part);
    if (combo_ && combo_->view()) combo_->view()->setObjectName(n + "/list");
    if (kind_ == DLG_W_COMBOBOX && combo_) {
        // simple_ decides what a pick does in the activated handler of dw_make: when it is false,
        // the text from before the list opened is put back first. Here it is true unless appendtxt
        // is 1, whereas a variable list is simple when varname is 1.
        simple_ = dlg_member_double(ref_, "appendtxt") != 1;
        // Read-only text changes by picks alone.
        if (combo_->lineEdit() && dlg_member_double(ref_, "editreadonly") == 1) combo_->lineEdit()->setReadOnly(true);
    }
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
        // A text that is not among the items leaves the selection as it was. The blocker keeps the
        // change of index from being signalled.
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
        // The field goes before the button, so for controls with both, such as the "Browse..."
        // kind, the text goes to the field and the button keeps its caption. setText emits no
        // textEdited, so nothing is reported.
        if (field_) {
            field_->setText(t);
            // A remembered caret position belonged to the old text and is dropped with it.
            sel_start_ = -1;
        } else if (button_) {
            button_->setText(t);
        }
    }
}

// Reads from the same place set_text writes to for each kind, so edits by the user are seen too;
// the kinds that show no text answer with the stored copy.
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
    // These two always answer false, so a container being disabled passes them over and does not
    // try to enable them later.
    if (kind_ == DLG_W_GROUPBOX || kind_ == DLG_W_TEXTBOX) return false;
    // For containers and tab views, the existence of the remembered_ list is itself the disabled
    // state.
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
            // The list is made once per disabling. A second call with false finds it and does
            // nothing; otherwise it would find the controls already off and remember none of them.
            // With A enabled and B disabled, the list holds A, and enabling turns on A alone.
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
            // Controls may have been deleted since they were remembered, so each is looked up in
            // the live set before it is used.
            for (dw_node* c : *remembered_)
                if (g_live.count(c)) c->set_enabled(true);
            remembered_.reset();
        }
        return;
    }
    // The window is exempt from this shortcut, so it passes the state on to its content even when
    // its own flag does not change.
    if (enabled_ == on && kind_ != DLG_W_WINDOW) return;
    enabled_ = on;
    if (kind_ == DLG_W_WINDOW) {
        // The content container is switched, not the window's widget, so the rule of remembered
        // controls applies to the whole page.
        if (!kids_.empty()) kids_[0]->set_enabled(on);
        return;
    }
    if (kind_ == DLG_W_COMBOLISTBOX) {
        // The list sits in a scroll view, which takes no enable state.
        field_->setEnabled(on);
        return;
    }
    if (kind_ == DLG_W_CHECKBOX_GROUPBOX) {
        // Just the check box is switched, since disabling the outer widget would make Qt disable
        // the widgets inside it as well.
        button_->setEnabled(on);
        return;
    }
    if (qw_) qw_->setEnabled(on);
}

void dw_node::set_hidden(bool hidden)
{
    hidden_ = hidden;
    // For a window the flag is merely stored; its visibility is the business of set_shown.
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
        // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity
        // is off while the state is set.
        button_->setChecked(state == 1);
        group_->qg->setExclusive(true);
        return;
    }
    QSignalBlocker b(button_);
    // Any state other than 1 shows as unchecked.
    button_->setChecked(state == 1);
}

int32_t dw_node::state() const { return button_ && button_->isChecked() ? 1 : 0; }

// ---- Geometry ----------------------------------------------------------------------------

void dw_node::set_frame(const dlg_frame& frame)
{
    frame_ = frame;
    switch (kind_) {
    // A drop-down list has a fixed height of 22, whatever was asked. The kinds below have a
    // minimum instead: a spinner asked for 10 gets 22, one asked for 30 keeps 30.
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
    // Qt geometry is in whole pixels, so the stored fractions are rounded to the nearest; negative
    // sizes become 0.
    const int x = static_cast<int>(std::lround(frame_.x)), y = static_cast<int>(std::lround(frame_.y));
    const int w = std::max(0, static_cast<int>(std::lround(frame_.w)));
    const int h = std::max(0, static_cast<int>(std::lround(frame_.h)));
    if (kind_ == DLG_W_WINDOW) {
        qw_->resize(w, h);
        qw_->move(x, y);
        // The content fills the window. host() answers with the window's own widget while there is
        // no content, and that must not be moved to 0,0 here.
        if (QWidget* c = host(); c && c != qw_) c->setGeometry(0, 0, w, h);
        return;
    }
    if (kind_ == DLG_W_CONTAINER && parent_ && parent_->kind_ == DLG_W_TABVIEW) return;  // the tab view lays its pages out
    qw_->setGeometry(x, y, w, h);
    switch (kind_) {
    case DLG_W_EDITBUTTON:
    case DLG_W_BROWSER:
        // The field is centred in the height, with a gap of 4 before the button of 80. At 200 by
        // 25 the field is at 0,3 and 116 wide, and the button starts at 120.
        field_->setGeometry(0, (h - 19) / 2, std::max(0, w - 84), 19);
        button_->setGeometry(w - 80, 0, 80, h);
        break;
    case DLG_W_SPINNER: {
        // The field sits one pixel above centre but not above the top edge: a height of 22 gives y
        // 0, a height of 30 gives 4.
        field_->setGeometry(0, (h - 19) / 2 - 1 < 0 ? 0 : (h - 19) / 2 - 1, std::max(0, w - 18), 19);
        const QList<QToolButton*> arrows = qw_->findChildren<QToolButton*>();
        // The children come back in the order of their creation, up before down. They cannot be
        // found by name here, as name_objects gives them longer names.
        QToolButton* up = arrows.size() == 2 ? arrows[0] : nullptr;
        QToolButton* down = arrows.size() == 2 ? arrows[1] : nullptr;
        if (up && down) {
            up->setGeometry(w - 15, 0, 15, h / 2);
            // The down arrow takes the odd pixel: for a height of 23 the arrows are 11 and 12 high
            // and leave no gap.
            down->setGeometry(w - 15, h / 2, 15, h - h / 2);
        }
        break;
    }
    case DLG_W_COMBOLISTBOX:
        field_->setGeometry(0, 0, w, 19);
        list_->setGeometry(0, 25, w, std::max(0, h - 25));
        break;
    case DLG_W_CHECKBOX_GROUPBOX:
        // The frame starts 8 pixels down, about halfway down the check box of 15, so that its top
        // line meets the middle of the caption.
        if (auto* box = qw_->findChild<QFrame*>("box")) box->setGeometry(0, 8, w, std::max(0, h - 8));
        button_->setGeometry(9, 0, std::max(0, w - 9), 15);
        // Raised so that the caption covers the frame's line and the box stays clickable.
        button_->raise();
        break;
    default: break;
    }
}

// Mostly answers with the geometry Qt has now, so a window the user moved or resized is reported
// where it is. A node without a widget and a page in a tab view answer with the frame last set.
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
    // Code 1 is centred and 2 is right; any other code is stored as 0, which is left.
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
    // In a compound control the focus goes to the part that takes input: the field if there is
    // one, then the combo. A list takes it when there is no field beside it, and a tree takes it
    // always.
    QWidget* target = field_ ? static_cast<QWidget*>(field_) : combo_ ? static_cast<QWidget*>(combo_) : qw_.data();
    if (list_ && !field_) target = list_;
    if (tree_) target = tree_;
    if (target) target->setFocus(Qt::OtherFocusReason);
}

dlg_widget* dw_node::focused() const
{
    QWidget* f = QApplication::focusWidget();
    // Focus in another window does not count, nor does a widget whose node has no engine object
    // behind it.
    if (!f || !qw_ || f->window() != qw_->window()) return nullptr;
    dw_node* n = of(f);
    return n && n->ref_ ? n : nullptr;
}

void dw_node::set_shown(bool shown)
{
    shown_ = shown;
    // For kinds other than the window the flag is just stored.
    if (kind_ != DLG_W_WINDOW || !qw_) return;
    if (!shown) {
        qw_->hide();
        return;
    }
    dw_window_show(this);
}

// ---- Radio groups --------------------------------------------------------------------------

dlg_widget* dw_node::radio_first() const { return group_ && !group_->members.empty() ? group_->members[0] : nullptr; }
// An empty group has no selection to answer.
dlg_widget* dw_node::selected_object() const { return group_ ? group_->selected : nullptr; }

// Moves the group's selection and its check mark. Null, a button of another group or a deleted one
// leaves the group with nothing selected. Nothing is reported here; the click handler in
// dw_make_radio makes the reports around this call.
void dw_node::set_selected_object(dlg_widget* button)
{
    if (!group_) return;
    // While the group is exclusive Qt would not let the old button be unchecked.
    if (group_->qg) group_->qg->setExclusive(false);
    if (group_->selected && group_->selected->button_) group_->selected->button_->setChecked(false);
    group_->selected = nullptr;
    auto* b = static_cast<dw_node*>(button);
    if (b && b->group_ == group_ && g_live.count(b)) {
        group_->selected = b;
        if (b->button_) b->button_->setChecked(true);
        focus();
    }
    // The group becomes exclusive again when something is selected; without a selection it must
    // stay off so that all buttons can be unchecked.
    if (group_->qg) group_->qg->setExclusive(group_->selected != nullptr);
}

void dw_node::leave_group()
{
    if (!group_) return;
    auto& m = group_->members;
    m.erase(std::remove(m.begin(), m.end(), this), m.end());
    if (group_->selected == this) group_->selected = nullptr;
    if (group_->qg && button_) group_->qg->removeButton(button_);
    // The reference is given up last, since the steps above still use the group; the last member
    // to leave frees it.
    group_.reset();
}

// ---- Tabs -------------------------------------------------------------------------------------

void dw_node::add_tab(dlg_widget* page, const std::string& label, int32_t id)
{
    auto* p = static_cast<dw_node*>(page);
    if (!tabs_ || !p) return;
    // Appended in step with tabs_->addTab below, so an index into tabs_list_ is also the index of
    // the Qt tab. The other tab methods rely on that.
    tabs_list_.push_back({p, label, id});
    if (p->parent_ != this) {
        if (p->parent_) {
            // The page leaves its former parent's list before it joins this one, so that it is
            // deleted by one parent and not by two.
            auto& v = p->parent_->kids_;
            v.erase(std::remove(v.begin(), v.end(), p), v.end());
        }
        p->parent_ = this;
        kids_.push_back(p);
    }
    // The first tab added becomes current, which Qt would signal as a change of tab.
    QSignalBlocker b(tabs_);
    tabs_->addTab(p->qw(), qs(label));
}

int32_t dw_node::tab_count() const { return static_cast<int32_t>(tabs_list_.size()); }
std::string dw_node::tab_label(int32_t i) const
{
    return i >= 0 && i < tab_count() ? tabs_list_[static_cast<size_t>(i)].label : "";
}
// An index out of range gives -1 here, an empty label from tab_label and null from tab_page.
int32_t dw_node::tab_id(int32_t i) const { return i >= 0 && i < tab_count() ? tabs_list_[static_cast<size_t>(i)].id : -1; }
dlg_widget* dw_node::tab_page(int32_t i) const
{
    return i >= 0 && i < tab_count() ? tabs_list_[static_cast<size_t>(i)].page : nullptr;
}
void dw_node::select_tab(int32_t i)
{
    if (tabs_ && i >= 0 && i < tab_count()) tabs_->setCurrentIndex(i);
}
void dw_node::set_tab_label(int32_t i, const std::string& label)
{
    if (i < 0 || i >= tab_count()) return;
    tabs_list_[static_cast<size_t>(i)].label = label;
    // The stored label and the one on the tab bar are changed together, since tab_label reads the
    // stored one.
    if (tabs_) tabs_->setTabText(i, qs(label));
}
// Qt answers -1 when there are no tabs; that becomes 0, the same as for the first tab.
int32_t dw_node::selected_tab() const { return tabs_ ? std::max(0, tabs_->currentIndex()) : 0; }

// ---- Colours ------------------------------------------------------------------------------------

void dw_node::set_color(int32_t r, int32_t g, int32_t b)
{
    rgb_[0] = r;
    rgb_[1] = g;
    rgb_[2] = b;
    // Repaints the swatch without a report. When the user picks a colour, the panel's handler in
    // dw_make calls this and then reports by itself.
    if (auto* pb = qobject_cast<QPushButton*>(button_)) color_button_paint(pb, r, g, b);
}
// Answers with the stored colour, not with what the button shows. All three pointers are written
// to and must not be null.
void dw_node::color(int32_t* r, int32_t* g, int32_t* b) const
{
    *r = rgb_[0];
    *g = rgb_[1];
    *b = rgb_[2];
}
