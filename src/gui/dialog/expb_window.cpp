/*
 * Runs the expression builder's window, from filling its category tree to writing the finished
 * text back into the asking field. expb_open reads the mode flags from the control behind the
 * field and openOver builds the window. A change of category then refills the item list, and a
 * change of item rewrites the description. Inserted items, keypad characters and names sent from
 * the Variables pane meet in one line edit, and the dialog's field changes only on OK. While open,
 * the builder holds the shared Variables target, and it must give it back on every way out. The
 * last part lets scripts drive the window over a plain host dialog.
 */
#include "gui/dialog/expb_window.h"

#include <QAbstractListModel>
#include <algorithm>
#include <cstring>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "dialog/dlg_bridge.h"
#include "interp/class/class_node.h"
#include "interp/class/class_path.h"
#include "gui/dialog/dw_parts.h"
#include "gui/dialog/dw_window.h"
#include "gui/dialog/expb_open.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/shell_loc.h"

const kit_modal_window expb_modal{"expb", {"ok", "cancel", "Escape", "manager-close"}};

// The items of the selected category, shown without an item per row: a
// category of 100,000 variables costs one vector of names.
class expb_item_model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    // The list is flat: a valid parent is itself an item and has no rows under it.
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(items_.size());
    }
    // The row is checked against the vector because items() lets a caller change it before
    // reload() tells the views.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(items_.size())) return {};
        return QString::fromStdString(items_[static_cast<size_t>(index.row())]);
    }
    // Handed out for writing, so that expb_items fills the model's own vector without a copy.
    // Whoever changes it must call reload() afterwards.
    std::vector<std::string>& items() { return items_; }
    // Makes attached views drop their old indexes and ask for the row count again.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    std::vector<std::string> items_;
};

namespace {

// Holds the row number in the catalogue's tree, not the place in the view. The two differ when
// expb_tree_first_row starts above 0.
constexpr int kCategoryRole = Qt::UserRole + 1;

// The keypad's buttons; "( )" leaves its blank selected.
constexpr const char* kKeypad[] = {"+", "-", "*", "/", "^", "( )", "&", "|",
                                   "!", "==", "!=", ">", "<", ">=", "<=", "\""};

// Clears itself when the builder is destroyed, also when its parent dialog takes it along. Closing
// only hides the builder, so the pointer stays set until then or until the next openOver.
QPointer<OVExpressionBuilder> the_builder;

QString without_blanks(QString s) { return s.remove(' '); }

}  // namespace

OVExpressionBuilder* OVExpressionBuilder::sharedInstance() { return the_builder; }

OVExpressionBuilder::OVExpressionBuilder(QWidget* dialog) : QDialog(dialog), host_(dialog)
{
    setObjectName("expb");
    setWindowTitle(localizedUIEXStringForCKey("EXP_TITLE_EXPRESSION_BUILDER"));
    kit_set_modality(this, Qt::WindowModal);
    // A closed builder stays in memory; openOver deletes it before making the next one, or its
    // parent dialog does.
    setAttribute(Qt::WA_DeleteOnClose, false);

    categories_ = new QTreeView(this);
    categories_->setObjectName("categories");
    categories_->setHeaderHidden(true);
    categories_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    categories_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_model_ = new QStandardItemModel(this);
    categories_->setModel(tree_model_);

    category_ = new QLabel(this);
    category_->setObjectName("category");
    items_ = new QListView(this);
    items_->setObjectName("items");
    // The view may then measure one row for all of them, which keeps very long name lists quick to
    // lay out.
    items_->setUniformItemSizes(true);
    items_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    items_->setSelectionMode(QAbstractItemView::SingleSelection);
    item_model_ = new expb_item_model(this);
    items_->setModel(item_model_);

    description_ = new QPlainTextEdit(this);
    description_->setObjectName("description");
    description_->setReadOnly(true);
    QFont small = QApplication::font();
    // A font sized in pixels reports a point size of -1; the test leaves such a font, and very
    // small ones, as they are.
    if (small.pointSizeF() > 2) small.setPointSizeF(small.pointSizeF() - 2);
    description_->setFont(small);
    description_->setFixedHeight(64);

    expression_ = new QLineEdit(this);
    expression_->setObjectName("expression");
    expression_->installEventFilter(this);

    auto* keypad = new QGridLayout;
    keypad->setSpacing(2);
    int at = 0;
    for (const char* title : kKeypad) {
        const QString t = QString::fromUtf8(title);
        // A button's "&" marks a mnemonic; the keypad's is a character.
        auto* b = new QPushButton(QString(t).replace('&', QStringLiteral("&&")), this);
        b->setObjectName(QStringLiteral("keypad/") + t);
        // The plain title is kept here because the button's own text has "&" doubled; expb_find
        // compares with this property.
        b->setProperty("title", t);
        b->setAutoDefault(false);
        // The expression keeps the focus and its selection during a click, so the typed character
        // replaces what is selected there.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(40);
        connect(b, &QPushButton::clicked, this, [this, t] { keypadAction(t); });
        // Sixteen keys fall into two rows of eight: "|" is number 7 and lands in row 0, column 7,
        // while "!" is number 8 and starts row 1.
        keypad->addWidget(b, at / 8, at % 8);
        ++at;
    }

    auto* ok = new QPushButton(localizedUIEXStringForCKey("BTN_OK"), this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    auto* cancel = new QPushButton(localizedUIEXStringForCKey("BTN_CANCEL"), this);
    cancel->setObjectName("cancel");
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { okAction(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelAction(); });

    auto* lists = new QHBoxLayout;
    lists->addWidget(categories_, 2);
    auto* right = new QVBoxLayout;
    right->addWidget(category_);
    right->addWidget(items_);
    lists->addLayout(right, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* main = new QVBoxLayout(this);
    main->addLayout(lists, 1);
    main->addWidget(description_);
    main->addWidget(expression_);
    main->addLayout(keypad);
    main->addLayout(buttons);
    resize(560, 460);

    connect(items_, &QAbstractItemView::doubleClicked, this, [this] { insertSelectedItem(); });
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(items_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { itemChanged(); });
    applyColours();
    for (const char* key : {"commandSyntaxHilite", "backgroundColor", "selectedTextBackgroundColor"})
        kit_pref_observe(key, this, [this] { applyColours(); });
    // Watches the dialog for Hide and Close, on which eventFilter closes the builder.
    if (dialog) dialog->installEventFilter(this);
}

// openOver may delete a builder that is still open and never went through done(), so the target is
// given back here too. After done() that call does nothing.
OVExpressionBuilder::~OVExpressionBuilder()
{
    leaveVariablesTarget();
    kit_pref_unobserve(this);
}

// ---- The Variables pane's target ------------------------------------------------------------

void OVExpressionBuilder::takeVariablesTarget(const QString& title)
{
    target_title_ = title.toUtf8();
    // The previous target is saved on the first call only. expb_open calls a second time to change
    // the title, and saving then would record the builder as its own predecessor.
    if (!holds_target_) {
        mw_exprbuild_req_get(&saved_target_);
        holds_target_ = true;
    }
    setVariablesTarget();
}

void OVExpressionBuilder::setVariablesTarget()
{
    mw_exprbuild_req req;
    mw_exprbuild_req_clear(&req);
    // The title is cut to 320 bytes without splitting a character.
    int n = std::min<int>(static_cast<int>(target_title_.size()), 320);
    while (n > 0 && n < target_title_.size() && (static_cast<unsigned char>(target_title_[n]) & 0xC0) == 0x80) --n;
    // Byte n is the first one left out. If a two-byte character fills bytes 319 and 320, n starts
    // at 320, finds a continuation byte and steps back to 319, so the whole character is dropped.
    // With the end mark, up to 321 bytes are written.
    std::memcpy(req.title, target_title_.constData(), static_cast<size_t>(n));
    req.title[n] = 0;
    // A plain function pointer can capture nothing, so the builder travels as the context. It is
    // compared with the_builder before use, and a request left from another builder is ignored.
    req.insert = [](const char* names, void* context) {
        if (!context || context != the_builder.data()) return;
        QLineEdit* e = the_builder->expression();
        // Names replace the selection if there is one; otherwise the length is 0 and they go in at
        // the cursor.
        const int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        const int len = e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0;
        int caret = 0;
        e->setText(dw_parts::smart_insert(e->text(), start, len, QString::fromUtf8(names), &caret));
        // setText moves the cursor to the end, so the position smart_insert worked out is set
        // afterwards.
        e->setCursorPosition(caret);
    };
    req.context = this;
    mw_exprbuild_req_set(&req);
}

void OVExpressionBuilder::leaveVariablesTarget()
{
    if (!holds_target_) return;
    // Dropped before anything else, so a second call returns early and a late focus event cannot
    // claim the target again.
    holds_target_ = false;
    // Someone else has become the target meanwhile, and restoring the saved one would take it from
    // them.
    if (mw_exprbuild_target() != this) return;
    // What was the target before comes back unless it was a dialog's field
    // that has gone since.
    const bool alive =
        saved_target_.insert && (!saved_target_.context || dw_node_alive(static_cast<dw_node*>(saved_target_.context)));
    mw_exprbuild_req_set(alive ? &saved_target_ : nullptr);
}

// QDialog brings accept, reject, Escape and the close button here, so the target is released
// however the user closes the window.
void OVExpressionBuilder::done(int r)
{
    leaveVariablesTarget();
    QDialog::done(r);
}

OVExpressionBuilder* OVExpressionBuilder::openOver(QWidget* dialog, QLineEdit* field, const expb_flags& flags,
                                                   void (*on_change)(void*), void* ctx)
{
    // The old builder's destructor restores the earlier target before the new one saves it. In the
    // other order the new builder would save a target that is about to vanish.
    if (the_builder) delete the_builder.data();
    auto* b = new OVExpressionBuilder(dialog);
    the_builder = b;
    b->target_ = field;
    b->on_change_ = on_change;
    b->ctx_ = ctx;
    b->mode_ = expb_mode_of(flags);
    b->buildTree(flags);
    // The builder works on a copy of the text; okAction is what writes it back.
    if (field) b->expression_->setText(field->text());
    kit_window_register("expb", b);
    b->takeVariablesTarget(localizedUIEXStringForCKey("EXP_TITLE_EXPRESSION_BUILDER"));
    kit_bring_front(b);  // at once: what is typed next is the builder's
    b->expression_->setFocus();
    // The first category shown is listed at once.
    b->selectCategory(expb_tree_first_row(b->tree_, flags));
    return b;
}

// Called once for each builder, since it adds a connection each time. A row with an empty brief
// name opens a top-level entry under its full name, and later rows with a brief name go below it.
// Brief names "", "x", "y", "" give one entry with two children, then a second entry.
void OVExpressionBuilder::buildTree(const expb_flags& flags)
{
    tree_ = expb_tree_of(flags);
    int count = 0;
    const expb_category* rows = expb_tree(tree_, &count);
    tree_model_->clear();
    QStandardItem* top = nullptr;
    for (int r = expb_tree_first_row(tree_, flags); r < count; ++r) {
        auto* item = new QStandardItem(QString::fromUtf8(*rows[r].brief ? rows[r].brief : rows[r].full));
        item->setData(r, kCategoryRole);
        item->setEditable(false);
        // The tree may start at a row that has a brief name; with no entry above it yet, that row
        // becomes a top-level one.
        if (!*rows[r].brief || !top) {
            tree_model_->appendRow(item);
            top = item;
        } else {
            top->appendRow(item);
        }
    }
    categories_->expandAll();
    // Connected after the rows are in, so that filling the tree does not list categories.
    connect(categories_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { categoryChanged(); });
}

int OVExpressionBuilder::currentCategoryIndex() const
{
    const QModelIndex i = categories_->currentIndex();
    return i.isValid() ? i.data(kCategoryRole).toInt() : -1;
}

bool OVExpressionBuilder::selectCategory(int index)
{
    // Looks the index up through the role, in child rows as well, because view positions say
    // nothing about catalogue rows.
    const QModelIndexList found =
        tree_model_->match(tree_model_->index(0, 0), kCategoryRole, index, 1, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) return false;
    categories_->scrollTo(found.first());
    categories_->setCurrentIndex(found.first());
    if (currentCategoryIndex() == index) categoryChanged();  // already current: listed again, as a click does
    return true;
}

void OVExpressionBuilder::categoryChanged()
{
    const int index = currentCategoryIndex();
    // Fills the model's vector directly; the view learns of it at reload() below, which has to
    // come before a row is selected.
    expb_items(mode_, item_model_->items(), index);
    if (mode_ == EXPB_GENERAL) {
        category_->setText(localizedUIEXStringForCKey("EXP_LBL_CATEGORY"));
    } else {
        int count = 0;
        const expb_category* rows = expb_tree(tree_, &count);
        QString label = localizedUIEXStringForCKey("EXP_LBL_CATEGORIES_FMT");
        // Without a valid category the "%s" stays in the label.
        if (index >= 0 && index < count) label.replace(QStringLiteral("%s"), QString::fromUtf8(rows[index].full));
        category_->setText(label.left(1024));
    }
    item_model_->reload();
    items_->scrollToTop();
    // An empty list has no row 0, and itemChanged then clears the description of the previous
    // category's item.
    if (!selectItem(0)) itemChanged();
}

bool OVExpressionBuilder::selectItem(int row)
{
    if (row < 0 || row >= item_model_->rowCount()) return false;
    const QModelIndex i = item_model_->index(row, 0);
    // Asked before the index is set, because setCurrentIndex signals a change only when the index
    // differs. Without the direct call below, reselecting a row would leave the old description.
    const bool same = items_->currentIndex() == i;
    items_->setCurrentIndex(i);
    items_->scrollTo(i);
    if (same) itemChanged();  // a new list keeps row 0 current: described anew
    return true;
}

const std::vector<std::string>& OVExpressionBuilder::itemTexts() const { return item_model_->items(); }

void OVExpressionBuilder::itemChanged()
{
    const QModelIndex i = items_->currentIndex();
    if (!i.isValid()) {
        description_->setPlainText(QString());
        return;
    }
    std::string text;
    expb_desc(mode_, text, currentCategoryIndex(), i.row(), item_model_->items()[static_cast<size_t>(i.row())]);
    description_->setPlainText(QString::fromStdString(text));
}

void OVExpressionBuilder::insertSelectedItem()
{
    expression_->setFocus();
    const QModelIndex i = items_->currentIndex();
    if (!i.isValid()) return;
    std::string text;
    int distance = 0, selection = 0;
    expb_insert(mode_, text, currentCategoryIndex(), i.row(), item_model_->items()[static_cast<size_t>(i.row())],
                &distance, &selection);
    if (text.empty()) return;
    // Replaces any selected text and leaves the cursor behind the inserted text, which the next
    // step counts back from.
    expression_->insert(QString::fromStdString(text));
    // Selects the part to be typed over. If "f(x)" goes into an empty expression with distance 2
    // and selection 1, the cursor is at 4 and the selection starts at 2, on "x".
    if (selection > 0) expression_->setSelection(expression_->cursorPosition() - distance, selection);
}

void OVExpressionBuilder::keypadAction(const QString& title)
{
    expression_->setFocus();
    expression_->insert(title);
    // After "a" the text becomes "a( )" with the cursor at 4; the selection starts at 2 and covers
    // the blank, so the next key replaces it.
    if (title == QStringLiteral("( )")) expression_->setSelection(expression_->cursorPosition() - 2, 1);
}

void OVExpressionBuilder::okAction()
{
    // The dialog may have gone since the builder opened: its field is then
    // left alone.
    if (target_ && host_ && host_->isVisible()) {
        // Written before on_change_ runs, so the callback finds the new text in the field.
        target_->setText(expression_->text());
        if (on_change_) on_change_(ctx_);
    }
    // OK closes through reject() as Cancel does, so the dialog's result code does not tell them
    // apart; on_change_ marks an accepted text.
    cancelAction();
}

void OVExpressionBuilder::cancelAction()
{
    reject();
    // The dialog takes the keys again at once, its field first.
    if (host_ && host_->isVisible()) {
        kit_give_keys(host_);
        if (target_) target_->setFocus();
    }
}

bool OVExpressionBuilder::eventFilter(QObject* watched, QEvent* event)
{
    // Another field may have become the Variables target while the builder was open; going back to
    // the expression claims it again. The saved target is not touched.
    if (watched == expression_ && event->type() == QEvent::FocusIn && holds_target_) setVariablesTarget();
    // Closing a dialog sends Close and then Hide. The first hides the builder, so isVisible()
    // keeps the second from cancelling again.
    if (watched == host_ && (event->type() == QEvent::Hide || event->type() == QEvent::Close) && isVisible())
        cancelAction();
    return QDialog::eventFilter(watched, event);
}

// Runs once from the constructor and again whenever an observed preference changes. With
// highlighting off, the field gets a white ground and the application's own selection colour.
void OVExpressionBuilder::applyColours()
{
    // The expression follows the Command pane's colours when they are on.
    const bool own = kit_pref_bool("commandSyntaxHilite");
    QPalette p = expression_->palette();
    const QPalette standard = QApplication::palette();
    p.setColor(QPalette::Base, own ? prefs_colour_from_text(QString::fromStdString(kit_pref_text("backgroundColor")),
                                                            QColor(Qt::white))
                                   : QColor(Qt::white));
    p.setColor(QPalette::Highlight,
               own ? prefs_colour_from_text(QString::fromStdString(kit_pref_text("selectedTextBackgroundColor")),
                                            standard.color(QPalette::Highlight))
                   : standard.color(QPalette::Highlight));
    expression_->setPalette(p);
}

// ---- The entry point the dialog windows call --------------------------------------

namespace orvel::gui {

void expb_open(QWidget* dialog, QLineEdit* field, void (*on_change)(void* ctx), void* ctx)
{
    // The requesting control is the object named by the "reference"
    // property of the field or of the widget that holds it.
    expb_flags flags;
    cls_key title = CLS_NULL;
    // Climbs from the field towards the dialog, which is itself not looked at; the nearest widget
    // with a usable reference decides.
    for (QWidget* w = field; w && w != dialog; w = w->parentWidget()) {
        const QVariant ref = w->property("reference");
        bool ok = false;
        const qulonglong key = ref.isValid() ? ref.toULongLong(&ok) : 0;
        // A missing or non-numeric property and a key of 0 alike mean no control here, and the
        // climb goes on. If none is found, the builder opens with default flags.
        if (!ok || key == 0) continue;
        auto set = [key](const char* member) { return dlg_member_double(static_cast<cls_key>(key), member) == 1; };
        flags.parameter = set("parameter");
        flags.matrixonly = set("matrixonly");
        flags.simple = set("simple");
        flags.bayes = set("bayes");
        flags.bayessum = set("bayessum");
        title = static_cast<cls_key>(key);
        break;
    }
    OVExpressionBuilder* b = OVExpressionBuilder::openOver(dialog, field, flags, on_change, ctx);
    const char* label = title ? cls_member_string(title, "label") : nullptr;
    // Has to follow openOver, which sets the general title first; a control's label then replaces
    // it.
    if (label && *label) b->takeVariablesTarget(QString::fromUtf8(label));
}

}  // namespace orvel::gui

// ---- Script objects and the session's own host dialog ---------------------------------

namespace {

struct host_state {
    QPointer<QDialog> dialog;
    int changes = 0;
} host;

void host_changed(void*) { ++host.changes; }

std::string quoted(const QString& s) { return "\"" + s.toStdString() + "\""; }

std::string host_verb(const std::vector<std::string>& w)
{
    // The checks in this function rely on kit_script_fail not returning: w[0] is read right after
    // this one.
    if (w.empty()) kit_script_fail("expbhost needs open, close or changes");
    if (w[0] == "open" || w[0] == "control") {
        // control PATH: the field stands for that d_exp control, as a
        // dialog window's field does, and the builder is opened as such a
        // window's EXP button opens it.
        cls_key control = CLS_NULL;
        if (w[0] == "control") {
            cls_result res;
            int type = 0;
            if (w.size() != 2 || cls_eval_path(w[1], &res, &type) || !res.has_key)
                kit_script_fail("expbhost control: no control " + (w.size() > 1 ? w[1] : std::string()));
            control = res.key;
        }
        expb_flags flags;
        // Several modes may be given, as in "open bayes simple". With a control the loop is
        // skipped, because expb_open reads the modes from the control's members.
        for (size_t i = 1; i < w.size() && !control; ++i) {
            bool* f = w[i] == "parameter"    ? &flags.parameter
                      : w[i] == "matrixonly" ? &flags.matrixonly
                      : w[i] == "simple"     ? &flags.simple
                      : w[i] == "bayes"      ? &flags.bayes
                      : w[i] == "bayessum"   ? &flags.bayessum
                                             : nullptr;
            if (!f) kit_script_fail("expbhost open: no mode " + w[i]);
            *f = true;
        }
        // One host for the session: opened again, its field keeps its text.
        if (!host.dialog) {
            host.dialog = new QDialog;
            host.dialog->setObjectName("expbhost");
            host.dialog->setAttribute(Qt::WA_DeleteOnClose, false);
            auto* field = new QLineEdit(host.dialog);
            field->setObjectName("field");
            auto* layout = new QVBoxLayout(host.dialog);
            layout->addWidget(field);
            host.dialog->resize(300, 60);
        }
        kit_window_register("expbhost", host.dialog);
        // Shown before the builder opens, since okAction writes only into the field of a visible
        // dialog.
        host.dialog->show();
        host.changes = 0;
        auto* field = host.dialog->findChild<QLineEdit*>("field");
        // An invalid QVariant removes the property, so a control from an earlier call does not
        // stay on the reused field.
        field->setProperty("reference", control ? QVariant(static_cast<qulonglong>(control)) : QVariant());
        if (control) orvel::gui::expb_open(host.dialog, field, host_changed, nullptr);
        else OVExpressionBuilder::openOver(host.dialog, field, flags, host_changed, nullptr);
        return "";
    }
    if (w[0] == "close") {
        if (!host.dialog) kit_script_fail("expbhost close: no host dialog");
        // Also closes a builder open over this host, through its event filter. That hands the keys
        // to the host, which is still visible at that moment, so they are passed on to the main
        // window afterwards.
        host.dialog->close();
        // What the session types next goes to the main window, as soon as
        // the dialog is gone.
        kit_give_keys(kit_window_front("main"));
        return "";
    }
    if (w[0] == "changes") {
        // Reading resets the count: after one OK the first call answers "onchange 1" and the next
        // "onchange 0".
        const int n = host.changes;
        host.changes = 0;
        return "onchange " + std::to_string(n) + "\n";
    }
    kit_script_fail("expbhost: no " + w[0]);
}

QObject* expb_find(QWidget* window, const std::string& rest)
{
    if (rest.rfind("keypad/", 0) != 0) return nullptr;
    // A title's blanks are left out of its path, so that "( )" is keypad/().
    const QString title = without_blanks(QString::fromStdString(rest.substr(7)));
    // The name test keeps out OK and Cancel. They have no title property, so the bare path
    // "keypad/" with its empty title would match them.
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->objectName().startsWith(QStringLiteral("keypad/")) && without_blanks(b->property("title").toString()) == title)
            return b;
    return nullptr;
}

bool expb_state(QObject* o, std::string* out)
{
    OVExpressionBuilder* b = OVExpressionBuilder::sharedInstance();
    if (!b) return false;
    if (o == b->expression()) {
        *out = quoted(b->expression()->text()) + " sel=" + quoted(b->expression()->selectedText());
        return true;
    }
    if (o == b->categories()) {
        int shown = 0;
        QAbstractItemModel* m = b->categories()->model();
        // Counts two levels, which is as deep as buildTree goes: two entries with three children
        // and none give (1 + 3) + (1 + 0) = 5.
        for (int r = 0; r < m->rowCount(); ++r) shown += 1 + m->rowCount(m->index(r, 0));
        *out = "items=" + std::to_string(shown) + " sel=" + std::to_string(b->currentCategoryIndex());
        return true;
    }
    if (o == b->items()) {
        const QModelIndex i = b->items()->currentIndex();
        *out = "items=" + std::to_string(b->itemTexts().size()) + " sel=" + std::to_string(i.isValid() ? i.row() : -1);
        return true;
    }
    return false;
}

// True means the object is one of ours, even if the pick failed; a failure is told through why
// alone.
bool expb_pick(QObject* o, int n, std::string* why)
{
    OVExpressionBuilder* b = OVExpressionBuilder::sharedInstance();
    if (!b) return false;
    if (o == b->categories()) {
        if (!b->selectCategory(n)) *why = "expb/categories has no category " + std::to_string(n);
        return true;
    }
    if (o == b->items()) {
        if (!b->selectItem(n)) *why = "expb/items has no row " + std::to_string(n);
        return true;
    }
    return false;
}

}  // namespace

// The kind has the same name that openOver registers the window under, and its handlers reach the
// window through sharedInstance().
void expb_install()
{
    kit_script_kind_add("expb", {expb_find, expb_state, expb_pick});
    kit_script_verb_add("expbhost", host_verb);
}
