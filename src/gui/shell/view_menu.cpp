/*
 * Builds the View menu, adds two items to the Edit menu and decides which View items can be
 * chosen. OVViewMenuDelegate::awakeFromNib creates the View items and gives the commands one
 * validator, validateMenuItem, which reads the engine's and the desktop's state at the time it is
 * asked; kit_menu_validate is called whenever the menu is about to show. Each delegate's
 * constructor stores it in a file-level pointer that sharedInstance hands out, null until then,
 * and its item handles stay null until awakeFromNib has run. OVBindingMenuItem and
 * OVButtonMultiLineCell use none of that state: one mirrors a preference, the other measures and
 * paints its own title.
 */
#include "gui/shell/view_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTextOption>

#include "core/events.h"
#include "core/key_ring.h"
#include "core/startup.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/edit_text_items.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"

namespace {

OVViewMenuDelegate* vm_shared = nullptr;
OVEditMenuDelegate* em_shared = nullptr;

// The key picks the localized title, while the object name stays the same in every language, so
// look an item up by name and not by title.
QAction* vm_action(QMenu* m, const char* name, const char* key)
{
    QAction* a = m->addAction(actionTitle(localizedMacMenuStringForCKey(key)));
    a->setObjectName(name);
    return a;
}

}  // namespace

OVViewMenuDelegate* OVViewMenuDelegate::sharedInstance() { return vm_shared; }
std::function<void(int tag)> OVViewMenuDelegate::selectGETool;
OVViewMenuDelegate::OVViewMenuDelegate() { vm_shared = this; }
OVViewMenuDelegate::~OVViewMenuDelegate()
{
    // Only the registered delegate clears the pointer: if a second one was made meanwhile,
    // destroying the first leaves the second reachable.
    if (vm_shared == this) vm_shared = nullptr;
}

void OVViewMenuDelegate::awakeFromNib(QMenuBar* bar)
{
    QMenu* m = bar->addMenu(actionTitle(localizedMacMenuStringForCKey("MENU_VIEW")));
    m->setObjectName("viewMenu");
    QObject::connect(m, &QMenu::aboutToShow, m, [m] { kit_menu_validate(m); });
    dofile_editor_ = m->addMenu(actionTitle(localizedMacMenuStringForCKey("VIEW_DOFILE_EDITOR")));
    dofile_editor_->setObjectName("dofileEditorMenu");
    m->addSeparator();
    zoom_in_ = vm_action(m, "zoomIn", "VIEW_ZOOM_IN");
    zoom_in_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus));
    zoom_out_ = vm_action(m, "zoomOut", "VIEW_ZOOM_OUT");
    m->addSeparator();
    QMenu* tools = m->addMenu(actionTitle(localizedMacMenuStringForCKey("VIEW_GRAPH_EDITOR")));
    tools->setObjectName("graphEditorMenu");
    const struct {
        const char* name;
        const char* key;
    } tool_items[5] = {{"selectTool", "VIEW_GE_POINTER"},
                       {"gridEditTool", "VIEW_GE_GRID_EDIT"},
                       {"addLineTool", "VIEW_GE_ADD_LINE"},
                       {"addTextTool", "VIEW_GE_ADD_TEXT"},
                       {"addMarkerTool", "VIEW_GE_ADD_MARKER"}};
    for (int i = 0; i < 5; ++i) {
        tools_[i] = vm_action(tools, tool_items[i].name, tool_items[i].key);
        tools_[i]->setCheckable(true);
        // Tags count from 1 and the array from 0: "addLineTool" is item 2 and carries tag 3.
        const int tag = i + 1;
        // selectGETool is read at the click, so it may be set after the menu is built, and an
        // empty one is skipped. Choosing a checkable action toggles it, so the mark is set again
        // afterwards; without that, choosing the current tool would uncheck it.
        QObject::connect(tools_[i], &QAction::triggered, tools_[i], [this, tag] {
            if (selectGETool) selectGETool(tag);
            setSelectedGEMenuItemWithTag(tag);
        });
    }
    sem_ = m->addMenu(actionTitle(localizedMacMenuStringForCKey("VIEW_SEM_BUILDER")));
    sem_->setObjectName("SEMMenu");
    sem_estimation_ = vm_action(sem_, "SEMEstimation", "VIEW_SEM_ESTIMATION");
    m->addSeparator();
    back_ = vm_action(m, "goBack", "VIEW_BACK");
    back_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft));
    forward_ = vm_action(m, "goForward", "VIEW_FORWARD");
    forward_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight));
    m->addSeparator();
    more_ = vm_action(m, "handleMore", "VIEW_MORE");
    QObject::connect(more_, &QAction::triggered, more_, [] { handleMore(); });
    break_ = vm_action(m, "handleBreak", "VIEW_BREAK");
    QObject::connect(break_, &QAction::triggered, break_, [] { handleBreak(); });
    // findChildren searches the submenus too, so the tools and the SEM item get the validator
    // here. Separators and the entries that open submenus are left out. An item added after this
    // loop needs a validator of its own.
    for (QAction* a : m->findChildren<QAction*>())
        if (!a->isSeparator() && !a->menu()) kit_action_set_validator(a, [this](QAction* x) { return validateMenuItem(x); });
}

void OVViewMenuDelegate::setSelectedGEMenuItemWithTag(int tag)
{
    // The tags in the graph editor's order; the items stand in menu order.
    static const int item_of_tag[6] = {-1, 0, 1, 2, 3, 4};
    for (QAction* t : tools_)
        if (t) t->setChecked(false);
    // Every mark is already off here, so tag 0 or 6 ends with none checked, while tag 3 checks
    // item 2. The null test lets this run before awakeFromNib has made the items.
    if (tag >= 1 && tag <= 5 && tools_[item_of_tag[tag]]) tools_[item_of_tag[tag]]->setChecked(true);
}

void OVViewMenuDelegate::handleMore()
{
    // A -more- pause goes on as at a key.
    if (key_more_waiting) kit_push_key(' ');
}

void OVViewMenuDelegate::handleBreak()
{
    util_break_request();
    if (batch_mode != 0) batch_canceled = 1;
}

bool OVViewMenuDelegate::validateMenuItem(QAction* a) const
{
    // Null while there is no application delegate; More then depends on key_more_waiting alone,
    // and Break outside a batch run is disabled.
    const OVAppDelegate* d = OVAppDelegate::sharedInstance();
    // The engine's own flag counts too: its -more- pause is what the state marks.
    if (a == more_) return (d && d->moreState()) || key_more_waiting;
    // In a batch run Break is offered while the engine is busy; otherwise the application
    // delegate's break state decides.
    if (a == break_) return batch_mode != 0 ? engine_busy != 0 : d && d->breakState();
    // The tools while the graph editor runs (it locks the rest).
    for (QAction* t : tools_)
        if (a == t) return gui_state == 3;
    // Zoom and history belong to the window in front, which takes them
    // over where it has them.
    if (a == zoom_in_ || a == zoom_out_ || a == back_ || a == forward_) return false;
    // What is left, such as the SEM estimation item, follows the interface lock.
    return !gui_interface_locked();
}

OVEditMenuDelegate* OVEditMenuDelegate::sharedInstance() { return em_shared; }
OVEditMenuDelegate::OVEditMenuDelegate() { em_shared = this; }
OVEditMenuDelegate::~OVEditMenuDelegate()
{
    if (em_shared == this) em_shared = nullptr;
}

void OVEditMenuDelegate::awakeFromNib(QMenu* m)
{
    // value(0) gives null for an empty menu; insertAction then appends, and no separator is added.
    QAction* first = m->actions().value(0);
    rename_ = new QAction(actionTitle(localizedMacMenuStringForCKey("EDIT_RENAME")), m);
    rename_->setObjectName("renameMenuItem");
    clear_ = new QAction(actionTitle(localizedMacMenuStringForCKey("EDIT_CLEAR")), m);
    clear_->setObjectName("clearMenuItem");
    // Each insertion lands directly before the old first item, so the order becomes Rename, Clear,
    // separator, old first item. Swapping the calls would swap the two items.
    m->insertAction(first, rename_);
    m->insertAction(first, clear_);
    if (first) m->insertSeparator(first);
    // The windows that know what to rename or clear take the items over.
    for (QAction* a : {rename_, clear_}) kit_action_set_validator(a, [](QAction*) { return false; });
    // The text views' own commands lead the menu.
    shell_edit_text_items_fill(m);
}

OVBindingMenuItem::OVBindingMenuItem(const QString& text, QObject* parent) : QAction(text, parent) {}

// The observer registered in bindValue captures this, so it has to be dropped before the item
// goes.
OVBindingMenuItem::~OVBindingMenuItem() { kit_pref_unobserve(this); }

void OVBindingMenuItem::bindValue(const std::string& key)
{
    // Dropping the old observer first lets an item be bound to another key, and an empty key ends
    // the binding without putting a new one in its place.
    kit_pref_unobserve(this);
    key_ = key;
    if (key_.empty()) return;
    setCheckable(true);
    setChecked(kit_pref_bool(key_.c_str()));
    kit_pref_observe(key_.c_str(), this, [this] { setChecked(kit_pref_bool(key_.c_str())); });
    // The preference is written on triggered, which setChecked does not emit, so following a
    // change made elsewhere does not write the value back.
    QObject::connect(this, &QAction::triggered, this, [this](bool on) {
        if (!key_.empty()) kit_pref_set_bool(key_.c_str(), on);
    });
}

OVBindingMenuItem* OVBindingMenuItem::copy(QObject* parent) const
{
    auto* c = new OVBindingMenuItem(text(), parent);
    c->setObjectName(objectName());
    c->setData(data());
    c->setShortcut(shortcut());
    c->setEnabled(isEnabled());
    // Binding the copy registers an observer of its own, and the check mark is read from the
    // preference instead of being taken from this item.
    c->bindValue(key_);
    return c;
}

QRect OVButtonMultiLineCell::titleRect(const QRect& bounds) const
{
    // Bounds of 200 by 60 at the origin give an area starting at 12, 6 of 176 by 48; moving its
    // left edge by 12 leaves 164 from x = 24.
    QRect area = bounds.adjusted(12, 6, -12, -6);
    area.setLeft(area.left() + 12);
    QTextDocument doc;
    doc.setDefaultFont(font());
    QTextOption o(Qt::AlignLeft);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(o);
    doc.setPlainText(text());
    doc.setTextWidth(area.width());
    // Both sizes are capped at the area, so a title too long for the button is cut off, not drawn
    // over the border. In the 48-high area a text 20 high starts at 6 + (48 - 20) / 2 = 20.
    const int h = std::min(area.height(), static_cast<int>(doc.size().height()));
    const int w = std::min(area.width(), static_cast<int>(doc.idealWidth()));
    return {area.left(), area.top() + (area.height() - h) / 2, w, h};
}

void OVButtonMultiLineCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // With the text removed the style paints only the button itself; otherwise the title would
    // appear twice.
    opt.text.clear();
    style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
    const QRect r = titleRect(rect());
    QTextOption o(Qt::AlignLeft | Qt::AlignTop);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    p.setFont(font());
    p.setClipRect(r);
    p.drawText(QRectF(r), text(), o);
    // The bullet lies left of the title's rectangle, so the clip must be off before it is drawn.
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette().buttonText());
    p.drawEllipse(QRectF(r.left() - 14, r.top() + (r.height() - 6) / 2.0, 6, 6));
}
