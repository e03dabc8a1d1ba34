/*
 * Runs the strip of fields that shows where the Data Editor's grid stands and lets the user type
 * back into it. The grid record is the shared state: refresh() reads it into the entry field, date
 * mask box, location and labels, while a typed location or mask is written back to it. The chosen
 * date masks live in a table for the whole process, outside any one bar. The bar keeps a format
 * kind, so the mask box is rebuilt when that kind changes and not on every refresh.
 */
#include "gui/dataeditor/de_status.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <map>
#include <vector>

#include "data/dataset.h"
#include "dataeditor/de_cells.h"
#include "dataeditor/de_edit.h"
#include "dataeditor/de_geometry.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_print.h"
#include "gui/dataeditor/de_cell_editor.h"
#include "gui/dataeditor/de_grid_input.h"
#include "gui/dataeditor/de_grid_view.h"
#include "gui/shell/shell_loc.h"
#include "unicode/loc_tables.h"

namespace {

constexpr int32_t DES_FIRST_DATE_KIND = 5;

// The masks a typed date of each kind may be read by; the current mask of
// each kind lives for the process.
struct des_masks {
    // Kinds without an entry, such as 6, are looked up with find() by the readers, which gives an
    // empty result and inserts nothing.
    std::map<int32_t, QStringList> offered;
    std::map<int32_t, QString> current;
    des_masks()
    {
        offered[5] = {"DMYhms", "DMYhm", "DMYh", "DMY", "MDYhms", "MDYhm", "MDYh", "MDY",
                      "YMDhms", "YMDhm", "YMDh", "YMD", "hms",   "hm",    "h"};
        offered[7] = {"DMY", "MDY", "YMD"};
        offered[8] = {"YW", "WY"};
        offered[9] = {"YM", "MY"};
        offered[10] = {"YQ", "QY"};
        offered[11] = {"YH", "HY"};
        offered[12] = {"Y"};
        // The first mask offered is the starting one, so kind 5 begins as DMYhms and kind 8 as YW.
        for (const auto& [kind, list] : offered) current[kind] = list.first();
    }
};

des_masks& des_tables()
{
    static des_masks m;
    return m;
}

// The entry field: the in-cell editor's twin, so that typing into either
// shows in both and goes to the grid's edit text and key handler.
class des_twin_entry : public de_entry_editor {
public:
    // The two editors are linked in both directions here. The grid pointer is captured as it is,
    // so the grid must outlive any typing in the field. The field itself belongs to its Qt parent,
    // not to this adapter.
    des_twin_entry(OVDataEditorGridView* grid, QWidget* parent) : edit_(new OVDataEditorTextView(parent))
    {
        edit_->setObjectName("entry");
        edit_->setEntryField(true);
        OVDataEditorTextViewInline* cell = grid->inlineEditor();
        edit_->setRepresentedObject(cell);
        cell->setRepresentedObject(edit_);
        edit_->setKeyHandler([grid](int32_t key, uint32_t flags) { return OVDataEditorGridInput::handleKey(grid, key, flags); });
        // Typing into the entry opens the cell's editor over the current
        // cell, while the keys stay with the entry.
        OVDataEditorTextView* entry = edit_;
        edit_->setReshowCellEditor([grid, entry] {
            if (grid->inlineEditor()->isVisible()) return;
            grid->beginEdit(entry->text());
            entry->setFocus(Qt::OtherFocusReason);
        });
    }
    QWidget* widget() override { return edit_; }
    void showText(const QString& text) override
    {
        if (edit_->text() != text) edit_->setStringValue(text);
    }
    QString text() const override { return edit_->text(); }
    void attach(deGrid* g) override
    {
        if (edit_->deGridRecord() != g) edit_->setDeGrid(g);
        // Set on every call, not just when the record changes, because the same grid can switch
        // between editable and read-only.
        if (g) edit_->setEditable(g->editable);
    }

private:
    OVDataEditorTextView* edit_;
};

// When no text comes back, the key itself is shown, so a label is never blank for lack of a
// translation.
QString des_format(const char* key, const char* fmt, long long a, long long b = 0)
{
    char buf[512];
    const char* t = loc_format(buf, sizeof buf, "ui_core", key, fmt, a, b);
    return t ? QString::fromUtf8(t) : QString::fromUtf8(key);
}

// A separate form for %d: the value must go through the variable arguments as an int, and a long
// long would not match that conversion.
QString des_format_i(const char* key, int a)
{
    char buf[512];
    const char* t = loc_format(buf, sizeof buf, "ui_core", key, "%d", a);
    return t ? QString::fromUtf8(t) : QString::fromUtf8(key);
}

QString des_format_ii(const char* key, int a, int b)
{
    char buf[512];
    const char* t = loc_format(buf, sizeof buf, "ui_core", key, "%d %d", a, b);
    return t ? QString::fromUtf8(t) : QString::fromUtf8(key);
}

// The column of a variable, the row of an observation; 0 when the grid
// shows none.
int64_t des_column_of(const deGrid* g, int32_t var)
{
    const int32_t n = deg_ncols(g);
    for (int32_t c = 1; c <= n; ++c)
        if (deg_col_to_var(g, c) == var) return c;
    return 0;
}

// Without a filter, row and observation numbers are the same. With one, obs_map is searched from
// index 0 while rows count from 1: for a map of 3, 7, 9, observation 7 gives row 2 and observation
// 8 gives 0.
int64_t des_row_of(const deGrid* g, int64_t obs)
{
    if (!g->obs_filtered) return obs <= g->nrows ? obs : 0;
    for (size_t i = 0; i < g->obs_map.size() && static_cast<int64_t>(i) < g->nrows; ++i)
        if (g->obs_map[i] == obs) return static_cast<int64_t>(i) + 1;
    return 0;
}

}  // namespace

QStringList de_date_masks(int32_t kind)
{
    const auto& m = des_tables().offered;
    const auto it = m.find(kind);
    return it == m.end() ? QStringList() : it->second;
}

QString de_date_mask(int32_t kind)
{
    if (kind < DES_FIRST_DATE_KIND) return {};
    const auto& m = des_tables().current;
    const auto it = m.find(kind);
    return it == m.end() ? QString() : it->second;
}

void de_set_date_mask(int32_t kind, const QString& mask)
{
    // The text is kept unchecked, so a typed mask need not be among those offered.
    if (kind >= DES_FIRST_DATE_KIND) des_tables().current[kind] = mask;
}

OVDataEditorStatusBar::OVDataEditorStatusBar(OVDataEditorGridView* grid, QWidget* parent) : QWidget(parent), grid_(grid)
{
    setObjectName("statusBar");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 2, 3, 2);
    row->setSpacing(4);
    entry_ = new des_twin_entry(grid, this);
    entry_->widget()->setMinimumWidth(120);
    row->addWidget(entry_->widget(), 1);
    mask_ = new QComboBox(this);
    mask_->setObjectName("maskComboBox");
    mask_->setEditable(true);
    mask_->setMinimumContentsLength(7);
    mask_->hide();
    row->addWidget(mask_);
    location_ = new QLineEdit(this);
    location_->setObjectName("location");
    location_->setFixedWidth(130);
    row->addWidget(location_);
    auto label = [this, row](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setFrameShape(QFrame::StyledPanel);
        // A long text is cut rather than widening the window.
        l->setMinimumWidth(1);
        row->addWidget(l);
        return l;
    };
    var_label_ = label("varLabel");
    obs_label_ = label("obsLabel");
    length_label_ = label("lengthLabel");
    filter_separator_ = new QFrame(this);
    filter_separator_->setObjectName("filterSeparator");
    filter_separator_->setFrameShape(QFrame::VLine);
    row->addWidget(filter_separator_);
    filter_label_ = label("filterLabel");

    connect(location_, &QLineEdit::returnPressed, this, &OVDataEditorStatusBar::goToTypedLocation);
    // A mask chosen from the list and one typed are kept alike.
    connect(mask_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // The mask goes to the table and to the grid record. Storing it in the table alone would
        // leave the grid with the old mask, since setFormatKind() returns early while the kind
        // stays the same.
        if (fmt_type_ >= DES_FIRST_DATE_KIND && !mask_->signalsBlocked()) {
            de_set_date_mask(fmt_type_, t);
            if (deGrid* g = grid_->grid()) g->date_mask = t.toStdString();
        }
    });
}

// The adapter is not a child widget, so it is deleted by hand; the field it wraps goes with the
// bar's children afterwards.
OVDataEditorStatusBar::~OVDataEditorStatusBar() { delete entry_; }

void OVDataEditorStatusBar::setLabel(QLabel* l, const QString& text)
{
    if (l->text() != text) l->setText(text);
}

void OVDataEditorStatusBar::setLocationText(const QString& text)
{
    // QLineEdit::setText moves the cursor to the end and drops the selection, so an unchanged text
    // is not set again.
    if (location_->text() != text) location_->setText(text);
}

void OVDataEditorStatusBar::setFormatKind(int32_t kind)
{
    // Returning here also keeps a half-typed mask from being replaced at each refresh.
    if (kind == fmt_type_) return;
    fmt_type_ = kind;
    // fmt_type_ is already the new kind, so without the blocker clearing and refilling the box
    // would store its passing texts as that kind's mask. A kind 9 choice of MY would be lost
    // before it is read back below.
    const QSignalBlocker hold(mask_);
    mask_->clear();
    if (kind >= DES_FIRST_DATE_KIND) {
        mask_->addItems(de_date_masks(kind));
        mask_->setEditText(de_date_mask(kind));
        mask_->show();
    } else {
        mask_->setEditText(QString());
        mask_->hide();
    }
    if (deGrid* g = grid_->grid()) g->date_mask = de_date_mask(kind).toStdString();
}

void OVDataEditorStatusBar::refresh()
{
    deGrid* g = grid_->grid();
    // Done before the null test, so that the entry also lets go of a grid that has gone.
    entry_->attach(g);
    if (!g || g->creating) return;
    // During an edit the field may hold the user's typing, so it is left alone.
    if (!g->editing) entry_->showText(QString::fromStdString(g->edit_text));
    setFormatKind(deg_cur_format_kind(g));
    setLocationText(QString::fromStdString(deg_selection_text(g)));
    updateStatusBar();
}

void OVDataEditorStatusBar::updateStatusBar()
{
    const deGrid* g = grid_->grid();
    const int32_t total = deg_dataset_var_count();
    // The grid may have more columns than the dataset has variables. With 12 variables, 5 columns
    // show the filtered text with 5 and 12, while 20 columns are cut to 12 and show the plain
    // count.
    const int32_t shown = g ? std::min(deg_ncols(g), total) : total;
    QString vars = shown < total ? des_format_ii("DATA_EDITOR_STATUS_FILTERED_VARS_FMT", shown, total)
                                 : des_format_i("STATUS_VARS_FMT", total);
    if (g && !g->creating)
        vars += "  " + localizedUIStringForCKey(g->tracked.in_order ? "DATA_EDITOR_STATUS_ORDER_DATASET"
                                                                    : "DATA_EDITOR_STATUS_ORDER_MODIFIED");
    setLabel(var_label_, vars);
    const long long rows = g ? g->nrows : 0;
    const bool filtered = g && g->obs_filtered;
    setLabel(obs_label_, filtered ? des_format("DATA_EDITOR_STATUS_FILTERED_OBS_FMT", "%llu %llu", rows,
                                               static_cast<long long>(ds_N))
                                  : des_format("DATA_EDITOR_STATUS_OBS_FMT", "%llu", rows));
    QString filter = localizedUIStringForCKey(filtered ? "DATA_EDITOR_STATUS_FILTER_ON" : "DATA_EDITOR_STATUS_FILTER_OFF");
    // A re-filter held off and owed shows as a star.
    if (filtered && !g->filter_allowed && g->filter_pending) filter += "*";
    setLabel(filter_label_, filter);
    updateStatusLen();
    mask_->setEnabled(g && g->editable);
}

void OVDataEditorStatusBar::updateStatusLen()
{
    const deGrid* g = grid_->grid();
    if (!g || g->creating) return;
    deg_str_cell info;
    // Only the details filled into info are used here. A negative width means there is no length
    // to show, whereas 0 is still shown.
    deg_cur_cell_not_editable(g, &info);
    if (info.width < 0) {
        length_label_->hide();
        filter_separator_->hide();
        return;
    }
    length_label_->show();
    filter_separator_->show();
    // The formatter takes an int, so a width of 3000000000 is shown as 2147483647.
    const int width = static_cast<int>(std::min<int64_t>(info.width, INT32_MAX));
    setLabel(length_label_, info.binary ? localizedUIStringForCKey("DATA_EDITOR_STATUS_BINARY_NOEDIT")
                                        : des_format_i(info.not_editable ? "DATA_EDITOR_STATUS_LENGTH_NOEDIT_FMT"
                                                                         : "DATA_EDITOR_STATUS_LENGTH_FMT",
                                                       width));
}

// Observation and variable are looked up separately, and one the grid does not show leaves its
// coordinate as it was. If the observation is filtered out but the variable is shown, only the
// column moves.
void OVDataEditorStatusBar::goToTypedLocation()
{
    deGrid* g = grid_->grid();
    if (!g || g->creating) return;
    const deg_location at = deg_parse_location(location_->text().toStdString());
    bool moved = false;
    if (at.obs > 0)
        if (const int64_t r = des_row_of(g, at.obs)) {
            g->cur.row = static_cast<int32_t>(r);
            moved = true;
        }
    if (at.var > 0)
        if (const int64_t c = des_column_of(g, at.var)) {
            g->cur.col = static_cast<int32_t>(c);
            moved = true;
        }
    if (moved) {
        // Anchor and selection shrink to the new cell first, so no earlier range stays selected.
        // The signal comes last, when cursor, scroll bars and repaint request are all up to date.
        g->anchor = g->cur;
        g->sel = de_sel{DE_SEL_CELL, g->cur.col, g->cur.row, g->cur.col, g->cur.row};
        deg_show_current_cell(g);
        deg_cell_changed(g);
        grid_->updateScrollBars();
        grid_->update();
        emit grid_->currentCellChanged();
    }
    // Focus returns to the grid even when nothing moved.
    grid_->setFocus(Qt::OtherFocusReason);
}
