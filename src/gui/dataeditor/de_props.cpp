/*
 * Shows the properties of the selected variables and of the dataset as a two-column tree and turns
 * edits into commands. A selection change in the grid or the variables list reaches
 * setFocusedView, and reloadData then rebuilds the note rows, refills the values and puts an
 * editor on the current row. commit never writes the tree: it checks that the selection is still
 * the one shown and passes the text on, and the new value appears when a notification brings the
 * next reload. The pane around the outline adds arrows that step the list's selection, which comes
 * back along the same path.
 */
#include "gui/dataeditor/de_props.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "core/fmt.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/vlabels.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_select.h"
#include "gui/dataeditor/de_controller.h"
#include "gui/dataeditor/de_grid_view.h"
#include "gui/dataeditor/de_var_panes.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/main/format_dialogs.h"
#include "gui/main/label_dialog.h"
#include "gui/main/notes_dialog.h"
#include "gui/main/properties_pane.h"
#include "gui/main/vars_model.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/widgets/combo_box_button.h"
#include "gui/shell/widgets/text_field_button.h"
#include "unicode/loc_tables.h"

namespace {

// What a row is: its fixed name ("Name", "Label", a note's number,
// "<Add note>"), whether it groups rows, whether its value may be edited,
// the cell that edits it, and for a note row its number (0: "<Add note>",
// -1: no note row).
enum dep_role : int { DEP_NAME = Qt::UserRole + 1, DEP_CONTAINER, DEP_EDITABLE, DEP_CELL, DEP_NOTE };
// Picks the branch of openEditor. DEP_PLAIN ends in the bare line edit; DEP_NONE goes with rows
// that cannot be edited, for which openEditor returns before it builds anything.
enum dep_cell : int { DEP_PLAIN = 0, DEP_TYPE_COMBO, DEP_FORMAT_FIELD, DEP_LABEL_COMBO, DEP_NOTES_BUTTON, DEP_NONE };

constexpr int DEP_BUTTON_WIDTH = 24;
const QString DEP_ADD_NOTE = QStringLiteral("<Add note>");

QString dep_ui(const char* key) { return localizedUIStringForCKey(key); }

// Variable numbers start at 1. The lower bound is tested before the cast, since a negative number
// would turn into a huge unsigned one. The readers below index with v - 1 and depend on this test.
bool dep_valid(int32_t v) { return v >= 1 && static_cast<uint32_t>(v) <= ds_K && ds_nam; }
QString dep_name(int32_t v)
{
    // Names lie in records of fixed width, so variable 3 starts at 2 * DS_NAME_SIZE. Formats and
    // value-label names are found the same way, each with its own record size.
    return dep_valid(v) ? QString::fromUtf8(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE) : QString();
}
QString dep_label(int32_t v)
{
    if (!dep_valid(v)) return {};
    // One byte more than the longest label, for the ending zero.
    char label[DS_VARLABEL_BYTES + 1];
    return stringWithOrvelString(ds_get_varlabel_n(static_cast<uint32_t>(v), label, sizeof label));
}
QString dep_type(int32_t v) { return dep_valid(v) ? QString::fromLatin1(dm_stype_name(ds_typ[v - 1])) : QString(); }
QString dep_format(int32_t v)
{
    return dep_valid(v) ? QString::fromUtf8(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE) : QString();
}
QString dep_value_label(int32_t v)
{
    return dep_valid(v) ? QString::fromUtf8(ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE) : QString();
}
bool dep_is_str(int32_t v) { return dep_valid(v) && ds_is_string(ds_typ[v - 1]); }

// Over the selected positions: whether all share the type, the format and
// the value-label set, and whether all are strings or all numeric (all
// false for none).
struct dep_same {
    bool type = false, format = false, label = false, allStr = false, allNum = false;
};
dep_same dep_compare(const std::vector<int32_t>& s)
{
    dep_same r;
    if (s.empty()) return r;
    for (int32_t v : s)
        if (!dep_valid(v)) return r;
    // Everything starts true and can only be turned off in the loop. A byte and a double variable
    // end with type false and allNum true; a numeric and a string one end with both allNum and
    // allStr false.
    r.type = r.format = r.label = r.allStr = r.allNum = true;
    // Compared in the engine's own tables: a selection of every column of
    // a wide dataset is read at each move of the current cell.
    const size_t first = static_cast<size_t>(s[0] - 1);
    for (int32_t v : s) {
        const size_t i = static_cast<size_t>(v - 1);
        r.type = r.type && ds_typ[i] == ds_typ[first];
        r.format = r.format && strcmp(ds_fmt + i * DS_FMT_SIZE, ds_fmt + first * DS_FMT_SIZE) == 0;
        r.label = r.label && strcmp(ds_lbl + i * DS_NAME_SIZE, ds_lbl + first * DS_NAME_SIZE) == 0;
        r.allStr = r.allStr && ds_is_string(ds_typ[i]);
        r.allNum = r.allNum && !ds_is_string(ds_typ[i]);
    }
    return r;
}

// Keeps the order and length of the selection; a number no longer valid gives an empty name.
// commit compares such a list with the one made at the last reload.
QStringList dep_names(const std::vector<int32_t>& s)
{
    QStringList out;
    for (int32_t v : s) out << dep_name(v);
    return out;
}

// "Label" and "Notes" occur under both top rows, so a row is told apart by this group name
// together with its own. It is the fixed name, not the translated title. A null item gives an
// empty string.
QString dep_group_of(const QStandardItem* item)
{
    const QStandardItem* top = item;
    while (top && top->parent()) top = top->parent();
    return top ? top->data(DEP_NAME).toString() : QString();
}

}  // namespace

// ---- the outline ------------------------------------------------------------------

OVDEPropertiesOutlineView::OVDEPropertiesOutlineView(QWidget* parent) : QTreeView(parent), model_(new QStandardItemModel(this))
{
    setObjectName("outlineView");
    model_->setColumnCount(2);
    model_->setHorizontalHeaderLabels({dep_ui("PROPERTIES_COLUMN_NAME"), dep_ui("PROPERTIES_COLUMN_SETTING")});
    model_->setHeaderData(0, Qt::Horizontal, QStringLiteral("name"), Qt::UserRole);
    model_->setHeaderData(1, Qt::Horizontal, QStringLiteral("setting"), Qt::UserRole);
    setModel(model_);
    setHeaderHidden(true);
    setIndentation(12);
    // The view's own editing is off because openEditor places real widgets on the current row
    // instead.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setExpandsOnDoubleClick(false);
    header()->setStretchLastSection(true);
    setColumnWidth(0, 120);
    // The tree has to exist before the two calls that follow it, as both restoreExpanded and
    // reloadData use the group items made here.
    buildTree();
    restoreExpanded();
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) { rememberExpanded(i, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) { rememberExpanded(i, false); });
    // setModel creates the selection model, so this connection has to come after it. A row change
    // made by the user asks for focus; reloadData blocks this signal and opens the editor without
    // it.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { openEditor(true); });
    kit_observe("OVVariablePropertiesUpdateNotification", this, [this] { reloadData(); });
    kit_observe("OVNotesLabelDialogUpdateNotification", this, [this] { updateNotes(); });
    // While the engine is busy the whole outline is disabled, so no edit can be started.
    kit_observe("OVOrvelIsBusyNotification", this, [this] { setEnabled(false); });
    kit_observe("OVOrvelNotBusyNotification", this, [this] { setEnabled(true); });
    reloadData();
}

OVDEPropertiesOutlineView::~OVDEPropertiesOutlineView()
{
    // The observers hold lambdas that capture this, so they have to go before the object does.
    kit_unobserve(this);
    disconnect(listConnection_);
    disconnect(gridConnection_);
}

// name is the fixed word the code compares, key the translated title; with a null key, as for note
// numbers, the name itself is shown. A null parent makes a top row. The model owns both items of
// the row, and the value stays empty until updateValues fills it.
QStandardItem* OVDEPropertiesOutlineView::addChild(QStandardItem* parent, const char* name, const char* key,
                                                   bool container, bool editable, int cell)
{
    auto* item = new QStandardItem(key ? dep_ui(key) : QString::fromUtf8(name));
    item->setData(QString::fromUtf8(name), DEP_NAME);
    item->setData(container, DEP_CONTAINER);
    // A group is never edited itself.
    item->setData(editable && !container, DEP_EDITABLE);
    item->setData(cell, DEP_CELL);
    // No note row by default. rebuildNotes overwrites this with the note's number, or with 0 for
    // the row that adds one.
    item->setData(-1, DEP_NOTE);
    item->setEditable(false);
    auto* value = new QStandardItem;
    value->setEditable(false);
    (parent ? parent : model_->invisibleRootItem())->appendRow({item, value});
    return item;
}

// Lays down the fixed rows once; later only the children of the two Notes groups come and go. The
// second argument is matched literally in valueOf, shouldBeginEditing, openEditor, commit and
// rowButton, so a changed name has to change there too.
void OVDEPropertiesOutlineView::buildTree()
{
    variables_ = addChild(nullptr, "Variables", "PROPERTIES_LBL_VARIABLES", true, false, DEP_NONE);
    addChild(variables_, "Name", "PROPERTIES_LBL_NAME", false, true, DEP_PLAIN);
    addChild(variables_, "Label", "PROPERTIES_LBL_LABEL", false, true, DEP_PLAIN);
    addChild(variables_, "Type", "PROPERTIES_LBL_TYPE", false, true, DEP_TYPE_COMBO);
    addChild(variables_, "Format", "PROPERTIES_LBL_FORMAT", false, true, DEP_FORMAT_FIELD);
    addChild(variables_, "Value Label", "PROPERTIES_LBL_VALUE_LABEL", false, true, DEP_LABEL_COMBO);
    // A group, and so not editable, yet it carries a button; openEditor therefore handles button
    // rows before it asks whether the row can be edited.
    variablesNotes_ = addChild(variables_, "Notes", "PROPERTIES_LBL_NOTES", true, false, DEP_NOTES_BUTTON);
    dataset_ = addChild(nullptr, "Data", "PROPERTIES_LBL_DATA", true, false, DEP_NONE);
    filename_ = addChild(dataset_, "Filename", "PROPERTIES_LBL_FILENAME", true, false, DEP_NONE);
    addChild(filename_, "Full Path", "PROPERTIES_LBL_FULLPATH", false, false, DEP_NONE);
    addChild(dataset_, "Label", "PROPERTIES_LBL_LABEL", false, true, DEP_PLAIN);
    datasetNotes_ = addChild(dataset_, "Notes", "PROPERTIES_LBL_NOTES", true, false, DEP_NOTES_BUTTON);
    addChild(dataset_, "Variables", "PROPERTIES_LBL_VARIABLES", false, false, DEP_NONE);
    addChild(dataset_, "Observations", "PROPERTIES_LBL_OBSERVATIONS", false, false, DEP_NONE);
    addChild(dataset_, "Size", "PROPERTIES_LBL_SIZE", false, false, DEP_NONE);
    addChild(dataset_, "Memory", "PROPERTIES_LBL_MEMORY", false, false, DEP_NONE);
    addChild(dataset_, "Sorted by", "PROPERTIES_LBL_SORTEDBY", false, false, DEP_NOTES_BUTTON);
    for (QStandardItem* top : {variables_, dataset_}) {
        QFont f = top->font();
        f.setBold(true);
        top->setFont(f);
        top->setSelectable(false);
    }
}

namespace {
// Rows are told by pointer, not by name, since the two Notes groups share theirs. Null means that
// the row's state is not remembered.
const char* dep_expanded_key(const QStandardItem* item, const QStandardItem* vars, const QStandardItem* data,
                             const QStandardItem* fname, const QStandardItem* vnotes, const QStandardItem* dnotes)
{
    if (item == vars) return "dataEditorPropertySheetVariablesExpanded";
    if (item == data) return "dataEditorPropertySheetDatasetExpanded";
    if (item == fname) return "dataEditorPropertySheetDatasetFilenameExpanded";
    if (item == vnotes) return "dataEditorPropertySheetVariablesNotesExpanded";
    if (item == dnotes) return "dataEditorPropertySheetDatasetNotesExpanded";
    return nullptr;
}
}  // namespace

void OVDEPropertiesOutlineView::restoreExpanded()
{
    // Opening a group here is no user's choice: nothing is stored.
    restoring_ = true;
    for (QStandardItem* it : {variables_, dataset_, filename_, variablesNotes_, datasetNotes_}) {
        const char* key = dep_expanded_key(it, variables_, dataset_, filename_, variablesNotes_, datasetNotes_);
        setExpanded(it->index(), kit_pref_bool(key));
    }
    restoring_ = false;
}

void OVDEPropertiesOutlineView::rememberExpanded(const QModelIndex& index, bool open)
{
    // setExpanded in restoreExpanded emits the same signals as a click, so without this test every
    // reload would write the preferences back.
    if (restoring_) return;
    const QStandardItem* it = model_->itemFromIndex(index.siblingAtColumn(0));
    if (const char* key = dep_expanded_key(it, variables_, dataset_, filename_, variablesNotes_, datasetNotes_))
        kit_pref_set_bool(key, open);
}

void OVDEPropertiesOutlineView::setGridView(OVDataEditorGridView* grid)
{
    // The old grid is cut off first, or moving its current cell would go on taking the pane's
    // focus.
    disconnect(gridConnection_);
    grid_ = grid;
    if (grid_) {
        // A move of the current cell makes the grid the source of the selection again, even if the
        // list was used last.
        gridConnection_ = connect(grid_, &OVDataEditorGridView::currentCellChanged, this, [this] { setFocusedView(grid_); });
        editable_ = grid_->grid() && grid_->grid()->editable;
    }
    setFocusedView(grid_);
}

void OVDEPropertiesOutlineView::setVariablesView(QAbstractItemView* list, std::function<std::vector<int32_t>()> selected)
{
    disconnect(listConnection_);
    list_ = list;
    listSelection_ = std::move(selected);
    // The list needs its model by now: without a selection model nothing is connected and its
    // selection changes would go unnoticed.
    if (list_ && list_->selectionModel())
        listConnection_ = connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                                  [this] { setFocusedView(list_); });
}

// The view that reported last supplies the selection. Null leaves the variable rows empty while
// the dataset rows are still filled.
void OVDEPropertiesOutlineView::setFocusedView(QObject* view)
{
    focused_ = view;
    reloadData();
}

std::vector<int32_t> OVDEPropertiesOutlineView::selectedVarnumIndexes() const
{
    // Holds only inside reloadData, where each row would otherwise read the selection again.
    if (selCached_) return selCache_;
    // focused_ is tested for null first, because a null focused_ would equal a null grid_.
    if (focused_ && focused_ == grid_ && grid_->grid()) return deg_sel_varnums(grid_->grid());
    if (focused_ && focused_ == list_ && listSelection_) {
        std::vector<int32_t> s = listSelection_();
        // The list's callback may give any order and repeats: {5, 2, 5} becomes {2, 5}. This keeps
        // the count honest and lets name lists be compared one by one.
        std::sort(s.begin(), s.end());
        s.erase(std::unique(s.begin(), s.end()), s.end());
        return s;
    }
    return {};
}

// -1 stands for none as well as for several. 0 is not used here, since the notes functions take it
// for the dataset.
int32_t OVDEPropertiesOutlineView::selectedVarnumIndex() const
{
    const std::vector<int32_t> s = selectedVarnumIndexes();
    return s.size() == 1 ? s[0] : -1;
}

void OVDEPropertiesOutlineView::setEditable(bool on)
{
    editable_ = on;
    // The mode decides which rows are live, whether "<Add note>" is there and whether the current
    // row has an editor, so everything is built again.
    reloadData();
}

void OVDEPropertiesOutlineView::updateNotes() { reloadData(); }

void OVDEPropertiesOutlineView::rebuildNotes(QStandardItem* notes, int32_t v)
{
    // The editor goes before its row does: it may be the sender of the signal being handled, and
    // closeEditor detaches it with that in mind.
    if (editorIndex_.isValid() && editorIndex_.parent() == notes->index()) closeEditor();
    notes->removeRows(0, notes->rowCount());
    // A negative number means no single variable, which leaves the group empty.
    if (v < 0) return;
    for (int n = 1, max = mw_properties_note_max(v); n <= max; ++n) {
        // Deleted notes leave gaps. With notes 1 and 3 the rows read "1" and "3", and DEP_NOTE
        // keeps the 3, so an edit reaches the right note whatever its position.
        if (mw_properties_note_text(v, n).isEmpty()) continue;
        QStandardItem* row = addChild(notes, QString::number(n).toUtf8().constData(), nullptr, false, true, DEP_FORMAT_FIELD);
        row->setData(n, DEP_NOTE);
    }
    // Shown only in edit mode. Its number 0 passes commit's test for note rows and goes to
    // mw_type_note in place of an existing note's number.
    if (editable_) {
        QStandardItem* add = addChild(notes, "<Add note>", "LBL_ADD_NOTE", false, true, DEP_FORMAT_FIELD);
        add->setData(0, DEP_NOTE);
    }
}

void OVDEPropertiesOutlineView::reloadData()
{
    // The current row is found again by its group, name and note number.
    QString group, name;
    int note = -1;
    // Without a current row the group stays empty, matches no top row below, and the selection is
    // cleared at the end.
    if (const QStandardItem* cur = model_->itemFromIndex(currentIndex().siblingAtColumn(0))) {
        group = dep_group_of(cur);
        name = cur->data(DEP_NAME).toString();
        note = cur->data(DEP_NOTE).toInt();
    }
    // Rows come and go below, and each change of the current one would open an editor and take the
    // focus in a half-built tree. The block lasts to the end of the method, which is why
    // openEditor is called by hand there.
    const QSignalBlocker block(selectionModel());
    // Every row reads the same selection: it is read once.
    selCached_ = false;
    // selCached_ has just been cleared so that this call reads the live selection; with the flag
    // still set it would return the old copy.
    selCache_ = selectedVarnumIndexes();
    selCached_ = true;
    // Remembers whose values the rows show. commit refuses an edit when the names no longer agree.
    shownNames_ = dep_names(selCache_);
    const int32_t one = selectedVarnumIndex();
    rebuildNotes(variablesNotes_, one);
    rebuildNotes(datasetNotes_, 0);
    restoreExpanded();
    updateValues(model_->invisibleRootItem());
    QModelIndex again;
    for (QStandardItem* top : {variables_, dataset_}) {
        if (top->data(DEP_NAME).toString() != group) continue;
        // Depth first, stopping at the first match. Note rows are removed and made anew, so an
        // index kept from before could not be used; name and note number together find the new
        // row.
        std::function<void(QStandardItem*)> find = [&](QStandardItem* p) {
            for (int r = 0; r < p->rowCount() && !again.isValid(); ++r) {
                QStandardItem* c = p->child(r, 0);
                if (c->data(DEP_NAME).toString() == name && c->data(DEP_NOTE).toInt() == note) again = c->index();
                else find(c);
            }
        };
        find(top);
    }
    // From here on the selection may change without a reload, so later callers have to read it
    // live.
    selCached_ = false;
    if (again.isValid()) setCurrentIndex(again);
    else clearSelection();
    // A reload after a command leaves the keys where they were.
    openEditor(false);
}

QString OVDEPropertiesOutlineView::valueOf(const QStandardItem* item) const
{
    const QString group = dep_group_of(item);
    const QString name = item->data(DEP_NAME).toString();
    const int note = item->data(DEP_NOTE).toInt();
    const bool under_notes = item->parent() && item->parent()->data(DEP_NAME).toString() == QLatin1String("Notes");
    if (under_notes) {
        // "<Add note>" has number 0 and shows no value.
        if (note <= 0) return {};
        const int32_t v = group == QLatin1String("Data") ? 0 : selectedVarnumIndex();
        return v < 0 ? QString() : mw_properties_note_text(v, note);
    }
    if (!item->parent()) return {};
    // Dataset values need neither a grid nor a selection, so they are answered before both are
    // tested.
    if (group == QLatin1String("Data")) return mw_properties_data_value(name);
    if (!grid_ || !grid_->grid()) return {};
    const std::vector<int32_t> s = selectedVarnumIndexes();
    if (s.empty()) return {};
    if (s.size() == 1) {
        const int32_t v = s[0];
        if (name == QLatin1String("Name")) return dep_name(v);
        if (name == QLatin1String("Label")) return dep_label(v);
        if (name == QLatin1String("Type")) return dep_type(v);
        if (name == QLatin1String("Format")) return dep_format(v);
        if (name == QLatin1String("Value Label")) return dep_value_label(v);
        if (name == QLatin1String("Notes")) return mw_properties_notes_summary(v);
        return {};
    }
    // Several variables have no common name, so the row tells how many are selected.
    if (name == QLatin1String("Name")) {
        char buf[256];
        const char* t = loc_format(buf, sizeof buf, "ui_core", "PROPERTIES_LBL_VARNAMES_SELECTED_FMT.MAC", "%d",
                                   static_cast<int>(s.size()));
        return t ? stringWithOrvelString(t) : QString();
    }
    if (name == QLatin1String("Label")) {
        // Labels are not part of dep_compare and are read one by one, with the first difference
        // giving a blank.
        const QString first = dep_label(s[0]);
        for (int32_t v : s)
            if (dep_label(v) != first) return {};
        return first;
    }
    // For several variables a blank means that they differ, or, for the value label, that none of
    // them has one.
    const dep_same same = dep_compare(s);
    if (name == QLatin1String("Type")) return same.type ? dep_type(s[0]) : QString();
    if (name == QLatin1String("Format")) return same.format ? dep_format(s[0]) : QString();
    if (name == QLatin1String("Value Label")) return same.label ? dep_value_label(s[0]) : QString();
    return {};
}

// Whether the row is shown as one that edit mode can change: the others
// are drawn in the disabled colour.
bool OVDEPropertiesOutlineView::rowIsLive(const QStandardItem* item) const
{
    return editable_ && item->data(DEP_EDITABLE).toBool() && shouldBeginEditing(item);
}

void OVDEPropertiesOutlineView::updateValues(QStandardItem* parent)
{
    const QBrush disabled = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int r = 0; r < parent->rowCount(); ++r) {
        QStandardItem* item = parent->child(r, 0);
        QStandardItem* value = parent->child(r, 1);
        value->setText(valueOf(item));
        // Top rows have no parent and keep the normal colour. For a live row the colour set
        // earlier is removed, or it would stay grey after edit mode is switched on.
        if (item->parent() && !rowIsLive(item)) value->setForeground(disabled);
        else value->setData(QVariant(), Qt::ForegroundRole);
        updateValues(item);
    }
}

// Decides by the selection, not only by the row's own flag. openEditor, rowIsLive and commit all
// ask here, so a row that looks live is one whose edit is accepted.
bool OVDEPropertiesOutlineView::shouldBeginEditing(const QStandardItem* item) const
{
    if (!editable_ || !item->parent()) return false;
    const QString group = dep_group_of(item), name = item->data(DEP_NAME).toString();
    const bool under_notes = item->parent()->data(DEP_NAME).toString() == QLatin1String("Notes");
    if (group == QLatin1String("Variables")) {
        if (!grid_ || !grid_->grid()) return false;
        const std::vector<int32_t> s = selectedVarnumIndexes();
        if (s.empty()) return false;
        // A name or a note belongs to one variable, so these rows close as soon as two are
        // selected.
        if (name == QLatin1String("Name") || under_notes) return s.size() == 1;
        const dep_same same = dep_compare(s);
        // Strings and numbers take different types and formats, so a mixed selection closes both
        // rows.
        if (name == QLatin1String("Type") || name == QLatin1String("Format")) return same.allStr || same.allNum;
        // Value labels belong to numeric variables. "Label" matches none of these tests and stays
        // open for several variables, which then get the same text.
        if (name == QLatin1String("Value Label")) return same.allNum;
    }
    return item->data(DEP_EDITABLE).toBool();
}

void OVDEPropertiesOutlineView::closeEditor()
{
    // Cleared before the widget is hidden, so that focus and key handling no longer reach an
    // editor on its way out.
    keys_ = nullptr;
    if (!editor_) return;
    // The editor may be running the very signal that got here: the view
    // lets it go later, nameless at once so that a session finds only the
    // new one.
    editor_->hide();
    editor_->setObjectName(QString());
    for (QObject* c : editor_->findChildren<QObject*>()) c->setObjectName(QString());
    // The row may have gone or carry another widget by now, so the view is asked whether it still
    // holds this very editor. Setting null makes the view delete it later, not at once.
    if (editorIndex_.isValid() && indexWidget(editorIndex_) == editor_) setIndexWidget(editorIndex_, nullptr);
    editor_ = nullptr;
    editorIndex_ = QPersistentModelIndex();
}

void OVDEPropertiesOutlineView::openEditor(bool focus)
{
    // Only the current row carries an editor.
    closeEditor();
    QStandardItem* item = model_->itemFromIndex(currentIndex().siblingAtColumn(0));
    if (!item || !editable_ || !item->parent()) return;
    const QString group = dep_group_of(item), name = item->data(DEP_NAME).toString();
    const int cell = item->data(DEP_CELL).toInt();
    const std::vector<int32_t> s = selectedVarnumIndexes();
    const dep_same same = dep_compare(s);
    const bool vars = group == QLatin1String("Variables");
    const bool edit = shouldBeginEditing(item);
    // The text is taken from the value column, so the rows have to be refilled before an editor is
    // opened, as reloadData does.
    const QString text = model_->itemFromIndex(currentIndex().siblingAtColumn(1))->text();
    QWidget* editor = nullptr;
    QWidget* keys = nullptr;
    // The handlers keep the bare item pointer and rely on rebuildNotes closing the editor before
    // it removes the row. keys marks the widget that gets the focus; a row with only a button
    // leaves it null.
    auto line = [&](QLineEdit* e) {
        e->setObjectName("Properties/edit");
        connect(e, &QLineEdit::returnPressed, this, [this, item, e] { commit(item, e->text()); });
        keys = e;
    };
    auto more = [&](QAbstractButton* b) {
        b->setObjectName("Properties/more");
        connect(b, &QAbstractButton::clicked, this, [this, item] { rowButton(item); });
    };
    if (cell == DEP_NOTES_BUTTON) {
        // The "…" of a notes group (one variable, or the dataset) or of
        // "Sorted by" (a dataset with variables).
        if (name == QLatin1String("Sorted by") ? ds_K == 0 : (vars && s.size() != 1)) return;
        auto* b = new QToolButton;
        b->setText(QStringLiteral("\u2026"));
        b->setFixedWidth(DEP_BUTTON_WIDTH);
        more(b);
        // The view stretches its widget over the whole cell, so the button sits in a box whose
        // stretch pushes it to the right at its own width.
        auto* box = new QWidget;
        auto* l = new QHBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->addStretch(1);
        l->addWidget(b);
        editor = box;
    } else if (!edit && !(cell == DEP_FORMAT_FIELD && vars && (same.allStr || same.allNum))) {
        return;
    } else if (cell == DEP_TYPE_COMBO && same.allNum) {
        // Only numeric variables choose from this list. Strings fall through to the plain line
        // edit at the end, where the type is typed.
        auto* c = new QComboBox;
        c->setObjectName("Properties/combo");
        c->setEditable(true);
        // Text typed here is not added to the list as an entry.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(OVVariablesObject::typeListArray());
        if (const int at = c->findText(text); at >= 0) c->setCurrentIndex(at);
        else c->setCurrentText(text);
        // activated comes only from the user's choice, so presetting the box above commits
        // nothing. Types that differ arrive as a blank text, which is not in the list.
        connect(c, &QComboBox::activated, this, [this, item, c](int i) { commit(item, c->itemText(i)); });
        editor = keys = c;
    } else if (cell == DEP_LABEL_COMBO) {
        auto* c = new OVComboBoxButtonCell;
        c->setButtonWidth(DEP_BUTTON_WIDTH);
        c->setButtonTitle(QStringLiteral("\u2026"));
        c->setControlSize(OVControlSize::Small);
        QComboBox* box = c->comboBox();
        box->setObjectName("Properties/combo");
        // The first entry stands for no value label.
        box->addItem(dep_ui("LBL_NONE"));
        QFont slanted = box->font();
        slanted.setItalic(true);
        box->setItemData(0, slanted, Qt::FontRole);
        box->addItems(OVVariablesObject::valueLabelArray());
        // An empty value selects the first entry without a search, as that entry's visible text is
        // a translated word.
        const int at = text.isEmpty() ? 0 : box->findText(text);
        if (at >= 0) box->setCurrentIndex(at);
        else box->setCurrentText(text);
        connect(box, &QComboBox::activated, this,
                [this, item, box](int i) { commit(item, i == 0 ? QString() : box->itemText(i)); });
        // A name typed that is not in the list is taken on Return.
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this, item, box] {
            // For a name already in the list the box emits activated itself, so the test keeps one
            // Return from committing twice.
            if (box->findText(box->currentText()) < 0) commit(item, box->currentText());
        });
        more(c->buttonCell());
        editor = c;
        keys = box;
    } else if (cell == DEP_FORMAT_FIELD) {
        auto* f = new OVTextFieldButtonCell(text);
        f->setButtonWidth(DEP_BUTTON_WIDTH);
        f->setButtonTitle(QStringLiteral("\u2026"));
        f->setControlSize(OVControlSize::Small);
        line(f);
        // Several numeric variables take a format only from the dialog.
        if (vars && s.size() > 1 && !same.allStr) f->setReadOnly(true);
        more(f->buttonCell());
        editor = f;
    } else {
        auto* e = new QLineEdit(text);
        line(e);
        editor = e;
    }
    editor_ = editor;
    // The index is persistent and so follows its row when others are added or removed before
    // closeEditor uses it.
    editorIndex_ = currentIndex().siblingAtColumn(1);
    setIndexWidget(editorIndex_, editor);
    keys_ = keys;
    // The filter is how Escape reaches the outline while the keys are in the editor.
    if (keys) keys->installEventFilter(this);
    // The row chosen now is edited at once: the keys go to its editor.
    if (focus && keys) {
        keys->setFocus(Qt::OtherFocusReason);
        // Only line edits have their text selected; for the combo boxes the cast gives null.
        if (auto* e = qobject_cast<QLineEdit*>(keys)) e->selectAll();
    }
}

void OVDEPropertiesOutlineView::focusInEvent(QFocusEvent* e)
{
    QTreeView::focusInEvent(e);
    // Clicking a row leaves the focus on the outline, so it is passed on to the editor. Focus
    // gained by Tab stays here, and the arrow keys go on moving through the rows.
    if (e->reason() == Qt::MouseFocusReason && keys_ && keys_->isVisible()) keys_->setFocus(Qt::MouseFocusReason);
}

void OVDEPropertiesOutlineView::keyPressEvent(QKeyEvent* e)
{
    // Return on a row starts its edit, as a click does.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && keys_) {
        // The key is consumed here; on a row without an editor it goes on to the tree's own
        // handling.
        keys_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QTreeView::keyPressEvent(e);
}

bool OVDEPropertiesOutlineView::eventFilter(QObject* o, QEvent* e)
{
    if (o == keys_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        // The focus moves away first, because the editor is hidden by the next call. openEditor
        // then builds a new one from the stored value, which drops what was typed. Returning true
        // keeps the key from the old editor.
        setFocus(Qt::OtherFocusReason);
        openEditor(false);
        return true;
    }
    return QTreeView::eventFilter(o, e);
}

void OVDEPropertiesOutlineView::commit(QStandardItem* item, const QString& typed)
{
    // Asked again, since the mode or the selection may have changed after the editor was opened.
    if (!editable_ || !shouldBeginEditing(item)) return;
    const QString group = dep_group_of(item), name = item->data(DEP_NAME).toString();
    const int note = item->data(DEP_NOTE).toInt();
    const std::vector<int32_t> s = selectedVarnumIndexes();
    QWidget* win = window();
    // An edit is typed for the variables the rows show: a pane that no
    // longer shows the selection (the data changed under it) types nothing
    // and shows the selection afresh.
    if (group != QLatin1String("Data") && dep_names(s) != shownNames_) {
        // Names are compared because numbers would not tell: once variable 2 is dropped, number 3
        // may still exist but stands for another variable.
        gui_kit_beep();
        reloadData();
        return;
    }
    // Catches 0 as well, so "<Add note>" takes this way too. It comes before the dataset branch
    // because dataset notes belong here, under the owner "_dta".
    if (note >= 0) {
        const QString owner = group == QLatin1String("Data") ? QStringLiteral("_dta") : s.empty() ? QString() : dep_name(s[0]);
        if (!owner.isEmpty()) mw_type_note(owner, note, typed);
        return;
    }
    if (group == QLatin1String("Data")) {
        // The label keeps the blanks typed around it.
        QString quoted;
        // A text that cannot be quoted sends no command.
        if (name == QLatin1String("Label") && mw_command_quoted(typed, &quoted))
            execStringAndEcho(QStringLiteral("label data ") + quoted, true);
        return;
    }
    if (s.empty()) return;
    const QStringList names = dep_names(s);
    const dep_same same = dep_compare(s);
    // shouldBeginEditing lets a name through only for a single variable, so the first entry is the
    // whole list. The other changes take all the names.
    if (name == QLatin1String("Name")) OVVariablesObject::changeVarName(typed, names[0], win);
    else if (name == QLatin1String("Label")) OVVariablesObject::changeVarLabel(typed, names, win);
    else if (name == QLatin1String("Type")) OVVariablesObject::changeVarType(typed, dep_is_str(s[0]), names, win);
    else if (name == QLatin1String("Format")) OVVariablesObject::changeVarFormat(typed, same.allStr, same.allNum, names, win);
    else if (name == QLatin1String("Value Label")) OVVariablesObject::changeValueLabel(typed, names, win);
}

void OVDEPropertiesOutlineView::rowButton(QStandardItem* item)
{
    // The dialog ends the row's edit: the keys go back to the outline.
    setFocus(Qt::OtherFocusReason);
    const QString group = dep_group_of(item), name = item->data(DEP_NAME).toString();
    // The button of one note and that of its group open the same dialog, on all the notes of the
    // owner.
    const bool note_row = item->data(DEP_NOTE).toInt() >= 0;
    const std::vector<int32_t> s = selectedVarnumIndexes();
    if (name == QLatin1String("Sorted by")) {
        de_open_dialog("sort", "sort_dta", std::string());
        return;
    }
    if (group == QLatin1String("Data")) {
        // 0 stands for the dataset, as in rebuildNotes.
        if (name == QLatin1String("Notes") || note_row) mw_open_notes_dialog(0);
        return;
    }
    if (name == QLatin1String("Value Label")) return mw_open_label_dialog();
    if ((name == QLatin1String("Notes") || note_row) && s.size() == 1) {
        mw_open_notes_dialog(s[0]);
        return;
    }
    if (name == QLatin1String("Format") && grid_ && grid_->grid()) {
        const dep_same same = dep_compare(s);
        // A mixed selection has no kind of format to offer, so no dialog opens.
        if (!same.allStr && !same.allNum) return;
        const QStringList names = dep_names(s);
        QWidget* win = window();
        // The dialog starts from the common format, or from an empty one when they differ. The
        // callback holds copies of the names and the comparison, so the format goes to the
        // variables selected when the button was pressed, whatever is selected by then.
        mw_run_format_dialog(same.allNum, same.format ? dep_format(s[0]) : QString(), win,
                             [names, same, win](const QString& f) {
                                 OVVariablesObject::changeVarFormat(f, same.allStr, same.allNum, names, win);
                             });
    }
}

QStringList OVDEPropertiesOutlineView::scriptLines() const
{
    QStringList out;
    // indexBelow steps over the rows on view, so children of a closed group are left out. Each
    // level indents by two blanks: a name row under its group reads "  Name | price".
    for (QModelIndex i = model_->index(0, 0); i.isValid(); i = indexBelow(i)) {
        int depth = 0;
        for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) ++depth;
        const QString value = i.siblingAtColumn(1).data().toString();
        out << QString(depth * 2, ' ') + i.data().toString() + QStringLiteral(" | ") + value;
    }
    return out;
}

// Counts from 0 over the same rows as scriptLines, so a line's position there is the number a
// scripted click takes. Past the last row the index is invalid.
QModelIndex OVDEPropertiesOutlineView::shownRow(int n) const
{
    QModelIndex i = model_->index(0, 0);
    for (int k = 0; k < n && i.isValid(); ++k) i = indexBelow(i);
    return i;
}

// ---- the pane -------------------------------------------------------------------------

OVDEPropertySheetController::OVDEPropertySheetController(QWidget* parent) : QWidget(parent)
{
    setObjectName("propertiesPane");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(4, 1, 2, 1);
    thumb_ = new QLabel(bar);
    thumb_->setObjectName("splitViewThumb");
    thumb_->setPixmap(de_var_panes_thumb_image());
    mw_properties_arrows_new(bar, &previous_, &next_);
    bl->addWidget(new QLabel(dep_ui("PANE_TITLE_PROPERTIES"), bar), 1);
    bl->addWidget(previous_);
    bl->addWidget(next_);
    bl->addWidget(thumb_);
    layout->addWidget(bar);
    outline_ = new OVDEPropertiesOutlineView(this);
    layout->addWidget(outline_, 1);
    connect(previous_, &QToolButton::clicked, this, [this] { selectNextVariable(false); });
    connect(next_, &QToolButton::clicked, this, [this] { selectNextVariable(true); });
    kit_observe("OVVariablesViewUpdateNotification", this, [this] { updateArrows(); });
    // No list is set yet, so both arrows start disabled.
    updateArrows();
}

OVDEPropertySheetController::~OVDEPropertySheetController()
{
    kit_unobserve(this);
    disconnect(listConnection_);
}

void OVDEPropertySheetController::setVariablesView(QAbstractItemView* list, std::function<std::vector<int32_t>()> selected)
{
    // The callback goes to the outline alone; the pane needs only the list's rows to set its
    // arrows.
    outline_->setVariablesView(list, std::move(selected));
    disconnect(listConnection_);
    list_ = list;
    if (list_ && list_->selectionModel())
        listConnection_ = connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                                  [this] { updateArrows(); });
    updateArrows();
}

void OVDEPropertySheetController::updateArrows()
{
    const int rows = list_ && list_->model() ? list_->model()->rowCount() : 0;
    if (rows == 0) {
        previous_->setEnabled(false);
        next_->setEnabled(false);
        return;
    }
    QModelIndexList sel = list_->selectionModel() ? list_->selectionModel()->selectedRows() : QModelIndexList();
    if (sel.isEmpty()) {
        // With nothing selected both directions have a target: selectNextVariable starts at the
        // first or at the last row.
        previous_->setEnabled(true);
        next_->setEnabled(true);
        return;
    }
    // The start values lie outside the list, so any selected row replaces them. With rows 0 and 4
    // of ten selected, first is 0 and previous goes off, while last is 4 and next stays on.
    int first = rows, last = -1;
    for (const QModelIndex& i : sel) first = std::min(first, i.row()), last = std::max(last, i.row());
    previous_->setEnabled(first > 0);
    next_->setEnabled(last != rows - 1);
}

void OVDEPropertySheetController::selectNextVariable(bool forward)
{
    const int rows = list_ && list_->model() ? list_->model()->rowCount() : 0;
    if (rows == 0) return updateArrows();
    QModelIndexList sel = list_->selectionModel()->selectedRows();
    // Both directions step from the lowest selected row on screen: with rows 2 and 5 selected,
    // forward goes to 6 and back to 4.
    int last = -1;
    for (const QModelIndex& i : sel) last = std::max(last, i.row());
    int row;
    if (sel.isEmpty()) row = forward ? 0 : rows - 1;
    else if (forward ? last == rows - 1 : last == 0) return updateArrows();
    else row = forward ? last + 1 : last - 1;
    const QModelIndex to = list_->model()->index(row, 0);
    // Replaces the whole selection by one row. The signal it sends makes the outline reload for
    // that variable.
    list_->selectionModel()->select(to, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Moves the current row along, so that keys in the list go on from here. NoUpdate leaves the
    // selection just made alone.
    list_->selectionModel()->setCurrentIndex(to, QItemSelectionModel::NoUpdate);
    list_->scrollTo(to);
    updateArrows();
}

// ---- scripted sessions --------------------------------------------------------------

void de_props_install_script()
{
    kit_script_click_add([](QWidget* w, const std::vector<std::string>& words, QPoint* at, Qt::KeyboardModifiers*) {
        auto* v = qobject_cast<OVDEPropertiesOutlineView*>(w);
        if (!v || words.empty()) return false;
        char* end = nullptr;
        const long n = strtol(words[0].c_str(), &end, 10);
        // Text after the digits is refused, so "3x" fails instead of clicking row 3.
        if (*end || n < 0) kit_script_fail("click on the outline takes a row number, not " + words[0]);
        const QModelIndex row = v->shownRow(static_cast<int>(n));
        if (!row.isValid()) kit_script_fail("the outline shows no row " + words[0]);
        const bool disclose = words.size() > 1 && words[1] == "disclose";
        if (words.size() > 2 || (words.size() == 2 && !disclose))
            kit_script_fail("click on the outline takes a row and at most disclose");
        // Scrolled first, because visualRect below has to give a place inside the viewport.
        v->scrollTo(row);
        if (disclose) {
            // Opens a closed group and closes an open one; a script that needs a certain state has
            // to know the present one.
            v->setExpanded(row, !v->isExpanded(row));
        } else {
            // The value column's middle, as a click there lands.
            const QPoint p = v->visualRect(row.siblingAtColumn(1)).center();
            // An item view takes its mouse events on the viewport, and visualRect counts from
            // there, so both the target and the global position use it.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(v->viewport()->mapToGlobal(p)), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(v->viewport(), &press);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(v->viewport()->mapToGlobal(p)),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(v->viewport(), &release);
        }
        // What the session's own click adds lands off the rows.
        *at = QPoint(-1, -1);
        return true;
    });
}
