/*
 * Shows the selected diagram's properties as a two-level outline, with the picked row described in
 * a text view below. The engine's calls change the sheet kept in the diagram's window state, and
 * show_sheet copies its categories into the outline's model when the diagram is the selected tab.
 * Which categories are open is remembered by each diagram's canvas, because one outline serves all
 * tabs of a window. The user's opening and closing flows back to that canvas through
 * sem_propsheet_remember. Build must come before attach, which needs the finished controls.
 */
#include "gui/sem/sem_propsheet.h"

#include <QApplication>
#include <QFont>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <map>

#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_canvas_iface.h"
#include "gui/graphwindow/graph_registry.h"
#include "gui/sem/sem_collection.h"
#include "gui/sem/sem_panels.h"
#include "gui/sem/sem_view.h"
#include "gui/sem/sem_window.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/widgets/title_bar.h"

namespace {

// Property rows keep their category's row + 1 as their internal id; the
// categories keep 0.
constexpr quintptr kCategoryRow = 0;

// Text keys of the column titles, indexed by column number.
const char* const kColumns[] = {"description", "value"};

// Null for no window or for a view of another type, so callers can return early.
OVSEMPropertyOutlineView* outline_of(const OVSEMWindowController* w)
{
    return w ? qobject_cast<OVSEMPropertyOutlineView*>(w->propertyOutlineView()) : nullptr;
}

// Set while the window itself opens categories: only the user's opening
// and closing is remembered.
bool g_expanding = false;

// Shows the categories, the named ones open.
void show_sheet(OVSEMWindowController* w, const std::vector<sem_property_category>& cats,
                const std::vector<std::string>& open)
{
    // The model is filled first, because its reset discards the expanded and spanned rows that the
    // loop then sets again.
    OVSEMPropertyOutlineView* v = outline_of(w);
    if (!v) return;
    v->sheet()->setSheet(cats);
    // The reset also drops the selection without emitting selectionChanged, so the old description
    // has to be cleared here.
    if (auto* t = qobject_cast<OVSEMPropertyTextView*>(w->propertyTextView())) t->clear();
    g_expanding = true;
    for (int r = 0; r < static_cast<int>(cats.size()); ++r) {
        const QModelIndex i = v->sheet()->index(r, 0);
        v->setFirstColumnSpanned(r, QModelIndex(), true);
        // Categories are matched by name, not by position. With "A" and "B" in the sheet and only
        // "B" in the open list, row 0 is closed and row 1 opened; a listed name that the sheet
        // lacks has no effect.
        bool is_open = false;
        for (const std::string& o : open) is_open = is_open || o == cats[r].name;
        v->setExpanded(i, is_open);
    }
    // setExpanded emits its signals before it returns, so the flag can be lowered as soon as the
    // loop ends.
    g_expanding = false;
}

// Null when the diagram has no canvas or the canvas is not an OVSEMView.
OVSEMView* canvas_of(ginfodf* c) { return dynamic_cast<OVSEMView*>(sem_canvas_of(c)); }

// What the diagram's canvas remembers of the categories, by name.
std::map<std::string, bool> remembered(const OVSEMView* v)
{
    // A copy in standard types: changing it does not change the canvas.
    std::map<std::string, bool> out;
    for (auto it = v->categories().cbegin(); it != v->categories().cend(); ++it)
        out[it.key().toStdString()] = it.value();
    return out;
}

// The categories to open as the sheet is laid out again, by what the
// canvas remembers; a refresh (store) has the canvas remember the new ones
// open, showing a diagram's sheet again only reads.
std::vector<std::string> open_categories(ginfodf* c, const std::vector<sem_property_category>& cats, bool store)
{
    OVSEMView* v = canvas_of(c);
    if (!v) return {};
    std::map<std::string, bool> memory = remembered(v);
    // The map is passed by pointer and may come back with names added; these are what the loop
    // below looks for.
    const std::vector<std::string> open = sem_property_open(cats, &memory);
    // Only names the canvas lacks are written, so a category the user closed stays closed through
    // a refresh. If it remembers "A" as closed and the new sheet brings "B", only "B" is stored.
    if (store)
        for (const auto& [name, state] : memory)
            if (!v->hasCategory(QString::fromStdString(name))) v->setCategory(QString::fromStdString(name), state);
    return open;
}

}  // namespace

// ---- the outline's data ------------------------------------------------------------------------

void OVSEMPropertyModel::setSheet(const std::vector<sem_property_category>& categories)
{
    // The reset calls must enclose the assignment, so that views drop indexes into the old rows.
    // Pointers given out by categoryAt and propertyAt end here too.
    beginResetModel();
    cats_ = categories;
    endResetModel();
}

// Null for a property row, for an invalid index and for a row beyond the sheet. The pointer leads
// into the model's own list and holds until the next setSheet.
const sem_property_category* OVSEMPropertyModel::categoryAt(const QModelIndex& i) const
{
    if (!i.isValid() || i.internalId() != kCategoryRow || i.row() >= static_cast<int>(cats_.size())) return nullptr;
    return &cats_[i.row()];
}

// The internal id less 1 is the category's row: id 3 with row 1 means the second property of the
// third category. Both numbers are checked against the present sheet.
const sem_property* OVSEMPropertyModel::propertyAt(const QModelIndex& i) const
{
    if (!i.isValid() || i.internalId() == kCategoryRow) return nullptr;
    const size_t k = i.internalId() - 1;
    if (k >= cats_.size() || i.row() >= static_cast<int>(cats_[k].rows.size())) return nullptr;
    return &cats_[k].rows[i.row()];
}

// A child's id is its parent's row plus 1, so the children of category row 2 carry id 3. The added
// 1 keeps the first category's children apart from the categories, whose id is 0.
QModelIndex OVSEMPropertyModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column > 1) return {};
    if (!parent.isValid())
        return row < static_cast<int>(cats_.size()) ? createIndex(row, column, kCategoryRow) : QModelIndex();
    const sem_property_category* k = categoryAt(parent);
    // A property used as a parent fails here, which limits the tree to two levels.
    if (!k || row >= static_cast<int>(k->rows.size())) return {};
    return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

// Undoes the numbering of index(): id 3 gives category row 2. The parent is in column 0, the only
// column that rowCount gives children.
QModelIndex OVSEMPropertyModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kCategoryRow) return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kCategoryRow);
}

int OVSEMPropertyModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) return static_cast<int>(cats_.size());
    if (parent.column() != 0) return 0;
    const sem_property_category* k = categoryAt(parent);
    return k ? static_cast<int>(k->rows.size()) : 0;
}

int OVSEMPropertyModel::columnCount(const QModelIndex&) const { return 2; }

// The category is tried first; its value column gives an empty text. Anything that is neither a
// category nor a property of the present sheet gives an empty variant.
QVariant OVSEMPropertyModel::data(const QModelIndex& i, int role) const
{
    if (const sem_property_category* k = categoryAt(i)) {
        if (role == Qt::DisplayRole) return i.column() == 0 ? QString::fromUtf8(k->name) : QString();
        // A category is drawn as a group row.
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    const sem_property* p = propertyAt(i);
    if (!p || role != Qt::DisplayRole) return {};
    return QString::fromUtf8(i.column() == 0 ? p->name : p->value);
}

QVariant OVSEMPropertyModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 1) return {};
    return localizedUIStringForCKey(kColumns[section]);
}

// No row is editable; category rows can be selected too, which lets the text view show their
// names.
Qt::ItemFlags OVSEMPropertyModel::flags(const QModelIndex& i) const
{
    return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- the outline and the text view ---------------------------------------------------------------

OVSEMPropertyOutlineView::OVSEMPropertyOutlineView(QWidget* parent) : QTreeView(parent), model_(new OVSEMPropertyModel(this))
{
    setObjectName(QStringLiteral("propertyOutlineView"));
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setMinimumHeight(1);
}

// Lists the outline as the user sees it: "- " before an open category, "+ " before a closed one,
// "> " in front of the picked row. The properties of a closed category are left out.
QStringList OVSEMPropertyOutlineView::scriptLines() const
{
    QStringList out;
    const QModelIndex current = selectionModel() ? selectionModel()->currentIndex() : QModelIndex();
    // The column is not compared, so a current cell in the value column still marks its row. The
    // row must also be selected, because a current index can exist without a selection.
    const auto picked = [&](const QModelIndex& i) {
        return current.isValid() && current.row() == i.row() && current.internalId() == i.internalId() &&
               selectionModel()->isRowSelected(i.row(), i.parent());
    };
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QModelIndex k = model_->index(r, 0);
        const bool open = isExpanded(k);
        out << QString(picked(k) ? QStringLiteral("> ") : QString()) + (open ? QStringLiteral("- ") : QStringLiteral("+ ")) +
                   k.data().toString();
        if (!open) continue;
        for (int p = 0; p < model_->rowCount(k); ++p) {
            const QModelIndex i = model_->index(p, 0, k);
            out << QString(picked(i) ? QStringLiteral(">   ") : QStringLiteral("    ")) + i.data().toString() +
                       QStringLiteral(" | ") + model_->index(p, 1, k).data().toString();
        }
    }
    return out;
}

OVSEMPropertyTextView::OVSEMPropertyTextView(QWidget* parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("propertyTextView"));
    setReadOnly(true);
    setMinimumHeight(100);
    setMaximumHeight(200);
    // A little room above and below the text.
    document()->setDocumentMargin(document()->documentMargin() + 3);
}

// A null description means a category, which shows its name alone. The plain format is passed
// explicitly, since the cursor would otherwise carry the bold of the name into the description.
void OVSEMPropertyTextView::describe(const QString& name, const QString* long_description)
{
    clear();
    QTextCursor at(document());
    QTextCharFormat plain, bold;
    bold.setFontWeight(QFont::Bold);
    // The name is the title of what follows, bold as a whole.
    if (!name.isEmpty()) at.insertText(name, bold);
    if (long_description) at.insertText(QStringLiteral("\n\n") + *long_description, plain);
}

// Gives one line per paragraph, with bold pieces between double asterisks. The two line breaks
// written by describe() make an empty paragraph, so a property with a one-line description reads
// as "**name**", an empty line and the description.
QStringList OVSEMPropertyTextView::scriptLines() const
{
    QStringList out;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        QString line;
        for (auto f = b.begin(); !f.atEnd(); ++f) {
            const QTextFragment frag = f.fragment();
            if (!frag.isValid()) continue;
            const bool strong = frag.charFormat().fontWeight() >= QFont::Bold;
            line += strong ? QStringLiteral("**") + frag.text() + QStringLiteral("**") : frag.text();
        }
        out << line;
    }
    return out;
}

// ---- building and wiring ------------------------------------------------------------------------

void sem_propsheet_build(QSplitter* split, QTreeView** outline, QTextEdit** text)
{
    auto* pane = new QWidget(split);
    pane->setObjectName(QStringLiteral("outlineSubview"));
    auto* col = new QVBoxLayout(pane);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* title = new OVTitleBarView(pane);
    // Attach finds the bar by this name, and the session's states use it as well.
    title->setObjectName(QStringLiteral("propertiesTitleBar"));
    title->setFixedHeight(18);
    title->setHighlighted(false);
    col->addWidget(title);
    auto* v = new OVSEMPropertyOutlineView(pane);
    col->addWidget(v, 1);
    auto* t = new OVSEMPropertyTextView(split);
    // Adding them explicitly fixes the order, outline above and text below, although both already
    // have the splitter as their parent.
    split->addWidget(pane);
    split->addWidget(t);
    *outline = v;
    *text = t;
}

void sem_propsheet_attach(OVSEMWindowController* w)
{
    // Call once for each window: a second call would connect every handler twice.
    OVSEMPropertyOutlineView* v = outline_of(w);
    if (!v) return;
    auto* title = w->window()->findChild<OVTitleBarView*>(QStringLiteral("propertiesTitleBar"));
    QWidget* pane = v->parentWidget();
    // Tied to the selection model the view has now. Setting another model on the view would create
    // a new one, and this connection would not follow.
    QObject::connect(v->selectionModel(), &QItemSelectionModel::selectionChanged, v, [w, v] {
        auto* t = qobject_cast<OVSEMPropertyTextView*>(w->propertyTextView());
        if (!t) return;
        // Cleared before the test, so that losing the selection leaves the text view empty.
        t->clear();
        const QModelIndexList rows = v->selectionModel()->selectedRows();
        if (rows.isEmpty()) return;
        if (const sem_property_category* k = v->sheet()->categoryAt(rows.front()))
            t->describe(QString::fromUtf8(k->name), nullptr);
        else if (const sem_property* p = v->sheet()->propertyAt(rows.front())) {
            const QString long_description = QString::fromUtf8(p->long_description);
            t->describe(QString::fromUtf8(p->name), &long_description);
        }
    });
    // Signals name only a row, so the diagram is taken from the window's selected tab at that
    // moment. An index that is not a category is ignored.
    const auto remember = [w, v](const QModelIndex& i, bool open) {
        if (g_expanding) return;
        const sem_property_category* k = v->sheet()->categoryAt(i);
        if (ginfodf* c = w->selectedGInfo(); c && k) sem_propsheet_remember(c, k->name, open);
    };
    QObject::connect(v, &QTreeView::expanded, v, [remember](const QModelIndex& i) { remember(i, true); });
    QObject::connect(v, &QTreeView::collapsed, v, [remember](const QModelIndex& i) { remember(i, false); });
    if (title) {
        // The title bar's click lights it and hands the outline the focus.
        QObject::connect(title, &OVTitleBarView::clicked, v, [title, v] {
            title->setHighlighted(true);
            v->setFocus(Qt::OtherFocusReason);
        });
        // Lit while the focus is inside the outline's pane; the focus
        // leaving the program changes nothing.
        QObject::connect(qApp, &QApplication::focusChanged, title, [title, pane](QWidget*, QWidget* now) {
            if (now) title->setHighlighted(pane->isAncestorOf(now));
        });
    }
    // The outline is shared by the tabs, so each change of tab has to lay out the new diagram's
    // sheet.
    QObject::connect(w->tabView(), &QStackedWidget::currentChanged, v, [w] { sem_propsheet_show(w); });
}

// Without a window, a selected diagram or its state, the sheet is emptied so that the previous
// tab's rows do not stay.
void sem_propsheet_show(OVSEMWindowController* w)
{
    ginfodf* c = w ? w->selectedGInfo() : nullptr;
    const sem_window_state* s = c ? sem_window_state_of(c) : nullptr;
    if (!s) return show_sheet(w, {}, {});
    show_sheet(w, s->sheet.categories, open_categories(c, s->sheet.categories, false));
}

// ---- the engine's slots -------------------------------------------------------------------------

void sem_propsheet_set_properties(ginfodf* c, const char* category, const char* name, const char* value,
                                  const char* long_description)
{
    // The outline is not laid out here; sem_propsheet_reload does that, so a series of properties
    // can be set before one layout.
    sem_bridge_set_properties(c, category, name, value, long_description);
}

// Empties the sheet but leaves the canvas's memory of open categories, so a refilled sheet opens
// as before. The outline is touched only when this diagram is the selected tab, since it may be
// showing another one's sheet.
void sem_propsheet_clear(ginfodf* c)
{
    sem_bridge_clear_properties(c);
    if (OVSEMWindowController* w = sem_window_showing(c); w && w->selectedGInfo() == c) show_sheet(w, {}, {});
}

// Unlike the clear above, this also forgets which categories were open, so the next reload decides
// as for new ones.
void sem_propsheet_reset(ginfodf* c)
{
    sem_bridge_reset_properties(c);
    if (OVSEMView* v = canvas_of(c)) v->clearCategories();
    if (OVSEMWindowController* w = sem_window_showing(c); w && w->selectedGInfo() == c) show_sheet(w, {}, {});
}

// The open list is worked out and stored even for a diagram in a background tab; only the layout
// waits until its tab is selected, when sem_propsheet_show reads the canvas's memory.
void sem_propsheet_reload(ginfodf* c)
{
    sem_window_state* s = sem_window_state_of(c);
    if (!s) return;
    // The canvas remembers which categories are open; what the last refresh
    // opened is kept beside the sheet as on every window.
    s->open = open_categories(c, s->sheet.categories, true);
    if (OVSEMWindowController* w = sem_window_showing(c); w && w->selectedGInfo() == c)
        show_sheet(w, s->sheet.categories, s->open);
}

// Overwrites what was remembered under the name, unlike the store in open_categories. Without a
// canvas the choice is not kept.
void sem_propsheet_remember(ginfodf* c, const std::string& category, bool open)
{
    if (OVSEMView* v = canvas_of(c)) v->setCategory(QString::fromStdString(category), open);
}
