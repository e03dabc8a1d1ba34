/*
 * Shows a category outline beside a list of methods and opens a method's dialog when its row is
 * clicked. Selecting a category stores its method numbers in content_, and searchAction then
 * rebuilds the list from those numbers and the search text. Outline items carry the address of
 * their node and list items carry their method number, so each handler gets back to the tables
 * through item data. Whether a dialog file is present is asked again on opening, on window
 * activation and on each press, because it can change while the window exists.
 */
#include "gui/importdialogs/pw_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "dialog/dlg_bridge.h"
#include "dialog/dlg_open.h"
#include "gui/importdialogs/pw_methods.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_dialog_files.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"

namespace {

// Assigned only after the constructor has returned and not cleared afterwards, so the window must
// not be deleted: sharedInstance would go on handing out the old address.
OVPowerDialogViewController* shared_chooser = nullptr;
// Gets a line for each press that was refused for a missing file or passed on to the dialog
// opener, and grows until callsTake empties it.
std::vector<std::string> pw_calls;

// Outline items hold a pw_node address under NODE_ROLE, and list items hold a method number under
// METHOD_ROLE.
constexpr int NODE_ROLE = Qt::UserRole + 1;
constexpr int METHOD_ROLE = Qt::UserRole + 2;

void add_children(QTreeWidgetItem* parent, const pw_node& n)
{
    // The loop must go by reference: the address stored below has to be that of the node inside
    // pw_tree, not of a copy that ends with the round.
    for (const pw_node& c : n.children) {
        auto* item = new QTreeWidgetItem(parent, {localizedUIEXStringForCKey(c.title.c_str())});
        item->setData(0, NODE_ROLE, QVariant::fromValue(reinterpret_cast<quintptr>(&c)));
        add_children(item, c);
    }
}

// The divider stays between these widths of the outline.
constexpr int OUTLINE_MIN = 200, OUTLINE_MAX = 300;

}  // namespace

OVPowerDialogViewController* OVPowerDialogViewController::sharedInstance()
{
    if (!shared_chooser) shared_chooser = new OVPowerDialogViewController;
    return shared_chooser;
}

void OVPowerDialogViewController::open()
{
    OVPowerDialogViewController* w = sharedInstance();
    // The ado-path may have changed since the window was last shown.
    w->refreshMethods();
    kit_bring_front(w);
    kit_window_register("Power", w);
}

std::vector<std::string> OVPowerDialogViewController::callsTake() { return std::exchange(pw_calls, {}); }

OVPowerDialogViewController::OVPowerDialogViewController() : QWidget(nullptr, Qt::Window)
{
    setObjectName("Power");
    setWindowTitle(localizedUIEXStringForCKey("POWER_TITLE"));
    auto* top = new QVBoxLayout(this);
    split_ = new QSplitter(this);
    split_->setObjectName("splitView");
    outline_ = new QTreeWidget(split_);
    outline_->setObjectName("outlineView");
    outline_->setHeaderHidden(true);
    outline_->setMinimumWidth(OUTLINE_MIN);
    outline_->setMaximumWidth(OUTLINE_MAX);
    outline_->setStyleSheet("QTreeView::item { padding-top: 1px; padding-bottom: 1px; }");
    auto* right = new QWidget(split_);
    auto* right_col = new QVBoxLayout(right);
    right_col->setContentsMargins(0, 0, 0, 0);
    search_ = new QLineEdit(right);
    search_->setObjectName("searchField");
    search_->setPlaceholderText(localizedUIEXStringForCKey("POWER_LBL_FILTER_METHODS_HINT"));
    search_->setClearButtonEnabled(true);
    collection_ = new QListWidget(right);
    collection_->setObjectName("collectionView");
    collection_->setSpacing(2);
    // A method is a button whose border shows only while the mouse is on it.
    collection_->setMouseTracking(true);
    collection_->setStyleSheet("QListWidget::item { border: 1px solid transparent; border-radius: 4px; padding: 3px; }"
                               "QListWidget::item:hover { border-color: palette(mid); }");
    no_methods_ = new QLabel(localizedUIEXStringForCKey("POWER_LBL_NO_METHODS"), right);
    no_methods_->setObjectName("noMethodsTextField");
    no_methods_->setAlignment(Qt::AlignCenter);
    no_methods_->hide();
    right_col->addWidget(search_);
    right_col->addWidget(no_methods_);
    right_col->addWidget(collection_, 1);
    split_->addWidget(outline_);
    split_->addWidget(right);
    // The outline keeps its width as the window grows.
    split_->setStretchFactor(0, 0);
    split_->setStretchFactor(1, 1);
    split_->setChildrenCollapsible(false);
    top->addWidget(split_);
    resize(720, 460);
    // The outline starts at 240, inside its limits of 200 and 300, and with the 480 of the list
    // that makes the 720 of the window's width.
    split_->setSizes({OUTLINE_MIN + 40, 480});

    connect(outline_, &QTreeWidget::itemSelectionChanged, this, &OVPowerDialogViewController::selectionChanged);
    connect(search_, &QLineEdit::textChanged, this, &OVPowerDialogViewController::searchAction);
    connect(collection_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        collection_->setFocus();
        // An off method is a disabled button: a click on it does nothing.
        if (item->flags() & Qt::ItemIsEnabled) buttonAction(item->data(METHOD_ROLE).toInt());
    });
    // A method is a button: a press leaves no selection behind (the style's
    // selected row hid the method's title, as an empty field), a double
    // click presses it once, and nothing in the window is edited in place.
    collection_->setSelectionMode(QAbstractItemView::NoSelection);
    outline_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    collection_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The window closes (it is only hidden) as other windows do, by
    // Escape and by Ctrl+W.
    kit_window_action(this, this, "performClose", QKeySequence(QStringLiteral("Ctrl+W")), [](QAction*) { return true; },
                      [this] { close(); });
    kit_window_action(this, this, "cancelOperation", QKeySequence(Qt::Key_Escape), [](QAction*) { return true; },
                      [this] { close(); });
    populateTree();
    outline_->setFocus();
    // Registered once, as the constructor runs once. The callback goes through shared_chooser,
    // which is still null while this constructor runs, hence the test.
    kit_dialog_entries_add([] { return shared_chooser ? shared_chooser->dialogEntries() : std::vector<kit_dialog_entry>(); });
}

// Reads the list as it stands, so the result follows the selected category and the search text and
// is empty until a category has been selected.
std::vector<kit_dialog_entry> OVPowerDialogViewController::dialogEntries() const
{
    std::vector<kit_dialog_entry> out;
    for (int i = 0; i < collection_->count(); ++i) {
        const QListWidgetItem* item = collection_->item(i);
        const pw_method& m = pw_method_at(item->data(METHOD_ROLE).toInt());
        out.push_back({"Power/collectionView", item->text().toStdString(), m.command[0] ? m.command[0] : "",
                       (item->flags() & Qt::ItemIsEnabled) != 0, item->toolTip()});
    }
    return out;
}

void OVPowerDialogViewController::showMethodState(QListWidgetItem* item)
{
    const pw_method& m = pw_method_at(item->data(METHOD_ROLE).toInt());
    // A method whose dialog is not installed is shown, off, with the reason.
    const QString why = kit_dialog_file_missing(m.command[0] ? m.command[0] : "");
    // setFlags replaces the whole set, so even an available method is neither selectable nor
    // editable; the click handler and dialogEntries read the enabled flag back from here.
    item->setFlags(why.isEmpty() ? Qt::ItemIsEnabled : Qt::NoItemFlags);
    item->setToolTip(why);
    item->setStatusTip(why);
}

void OVPowerDialogViewController::refreshMethods()
{
    // Only flags and tips change here; the rows stay, so the search result and the scroll position
    // are kept.
    for (int i = 0; i < collection_->count(); ++i) showMethodState(collection_->item(i));
}

bool OVPowerDialogViewController::event(QEvent* e)
{
    // Catches dialog files that came or went while another window was in front. The event still
    // goes on to QWidget.
    if (e->type() == QEvent::WindowActivate) refreshMethods();
    return QWidget::event(e);
}

void OVPowerDialogViewController::populateTree()
{
    outline_->clear();
    for (const pw_node& root : pw_tree()) {
        auto* item = new QTreeWidgetItem(outline_, {localizedUIEXStringForCKey(root.title.c_str())});
        item->setData(0, NODE_ROLE, QVariant::fromValue(reinterpret_cast<quintptr>(&root)));
        add_children(item, root);
    }
    // The outline has been rebuilt with nothing selected, so the methods of an earlier category no
    // longer count and searchAction does nothing until the next selection.
    content_.clear();
    has_content_ = false;
    if (QTreeWidgetItem* first = outline_->topLevelItem(0)) first->setExpanded(true);
}

void OVPowerDialogViewController::selectionChanged()
{
    const QList<QTreeWidgetItem*> sel = outline_->selectedItems();
    // When the selection is lost, the methods of the last category stay in the list.
    if (sel.isEmpty()) return;
    const auto* node = reinterpret_cast<const pw_node*>(sel.first()->data(0, NODE_ROLE).value<quintptr>());
    content_ = pw_collect(*node);
    has_content_ = true;
    searchAction();
}

bool OVPowerDialogViewController::isSearchTermsInString(const QString& search, const QString& text)
{
    const QStringList terms = search.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    // A search of blanks alone has no terms and matches nothing. Otherwise terms may be parts of
    // words in any order: `sq chi` is found in `chi squared`.
    if (terms.isEmpty()) return false;
    for (const QString& t : terms)
        if (!text.contains(t, Qt::CaseInsensitive)) return false;
    return true;
}

void OVPowerDialogViewController::searchAction()
{
    // Text typed before a category is selected is not lost: selectionChanged calls this method,
    // which reads the field again.
    if (!has_content_) return;
    const QString s = search_->text();
    std::vector<int> shown;
    for (int n : content_) {
        // The raw text is tested, so only a truly empty field shows the whole category; a single
        // blank goes on to the matching and hides every method.
        if (s.isEmpty()) {
            shown.push_back(n);
            continue;
        }
        const pw_method& m = pw_method_at(n);
        bool hit = isSearchTermsInString(s, localizedUIEXStringForCKey(m.description));
        // All terms must be found in one and the same text, the label or a single keyword. For
        // method 18, `twoprop` and `fisher` each match a keyword, but both together match only if
        // the label holds them.
        for (int k = 0; !hit && k < 5 && m.keywords[k]; ++k) hit = isSearchTermsInString(s, QString::fromUtf8(m.keywords[k]));
        if (hit) shown.push_back(n);
    }
    no_methods_->setVisible(!s.isEmpty() && shown.empty());
    collection_->clear();
    for (int n : shown) {
        auto* item = new QListWidgetItem(localizedUIEXStringForCKey(pw_method_at(n).description), collection_);
        // The number has to be set before showMethodState reads it; without it the row would read
        // as 0 and take the state of method 1.
        item->setData(METHOD_ROLE, n);
        showMethodState(item);
    }
}

void OVPowerDialogViewController::buttonAction(int n)
{
    // pw_method_at would clamp a wrong number, so without this test 0 would open method 1 and 36
    // method 35.
    if (n < 1 || n > PW_METHOD_COUNT) return;
    const pw_method& m = pw_method_at(n);
    if (!m.command[0]) return;
    // Its file may have gone since the list was shown: refused as the
    // list shows it now.
    if (!kit_dialog_file_missing(m.command[0]).isEmpty()) {
        refreshMethods();
        gui_kit_beep();
        pw_calls.push_back(std::string(m.command[0]) + " -> not installed");
        return;
    }
    const char* instance = m.command[1] ? m.command[1] : "";
    const char* message = m.command[2];
    // Methods can share a dialog and differ in the instance and message: 28 opens power_onemean as
    // power_onemean_ttest with the message ttest, while 7 opens the same dialog with an empty
    // instance name and a null message.
    const int32_t rc = dlg_open_named(m.command[0], instance, false, message, this, true, nullptr);
    pw_calls.push_back(std::string(m.command[0]) + "|" + instance + "|" + (message ? message : "") + " -> " +
                       std::to_string(rc));
}
