/*
 * Lends one shared list of variable names to one combo box at a time. The names and a string flag
 * for each are copied out of the dataset's arrays into a source model, and a proxy over it hides
 * the rows of the unwanted type. Attaching a combo takes the proxy away from the former holder,
 * hands it over, rereads the names if needed and then sets the type. The public functions build
 * both models on first use.
 */
#include "gui/dialog/dw_varnames.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QSortFilterProxyModel>
#include <vector>

#include "data/cells.h"
#include "data/dataset.h"
#include "dialog/dlg_bridge.h"

namespace {

class names_model final : public QAbstractListModel {
public:
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(names_.size());
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid() || i.row() >= static_cast<int>(names_.size())) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole) return names_[static_cast<size_t>(i.row())];
        if (role == Qt::UserRole) return bool(is_str_[static_cast<size_t>(i.row())]);
        return {};
    }
    void refresh()
    {
        // The store counts renames; a changed count of variables or a
        // changed first type shows the rest.
        const uint32_t k = ds_nam ? ds_K : 0;
        // All three must match to skip the rebuild: renaming one of 5 variables leaves k at 5, and
        // only the rename count tells.
        if (k == k_ && ds_varname_change_count == renames_ && ds_change_count == changes_) return;
        beginResetModel();
        names_.clear();
        is_str_.clear();
        names_.reserve(k);
        is_str_.reserve(k);
        for (uint32_t v = 0; v < k; ++v) {
            // Names lie in fixed slots of DS_NAME_SIZE bytes, so variable 3 starts at 3 *
            // DS_NAME_SIZE.
            names_.push_back(QString::fromUtf8(ds_nam + static_cast<size_t>(v) * DS_NAME_SIZE));
            is_str_.push_back(ds_typ && ds_is_string(ds_typ[v]) ? 1 : 0);
        }
        k_ = k;
        renames_ = ds_varname_change_count;
        changes_ = ds_change_count;
        endResetModel();
    }

private:
    std::vector<QString> names_;
    std::vector<uint8_t> is_str_;
    uint32_t k_ = 0;
    int32_t renames_ = -1, changes_ = -1;
};

class type_filter final : public QSortFilterProxyModel {
public:
    void set_vtype(int v)
    {
        if (v == vtype_) return;
        vtype_ = v;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        if (vtype_ == 0) return true;
        const bool str = sourceModel()->index(row, 0, parent).data(Qt::UserRole).toBool();
        // Only 2 asks for strings; any other value than 0 keeps the numeric rows.
        return vtype_ == 2 ? str : !str;
    }

private:
    int vtype_ = 0;
};

names_model* g_names = nullptr;
type_filter* g_filter = nullptr;
// Turns null by itself when the combo is destroyed, so attaching never touches a dead holder.
QPointer<QComboBox> g_holder;

// Model changes clear an editable combo's text: it is kept around them.
struct text_kept {
    QComboBox* c;
    QString text;
    int caret;
    explicit text_kept(QComboBox* combo)
        : c(combo), text(combo && combo->lineEdit() ? combo->lineEdit()->text() : QString()),
          caret(combo && combo->lineEdit() ? combo->lineEdit()->cursorPosition() : 0)
    {
    }
    ~text_kept()
    {
        if (!c || !c->lineEdit()) return;
        // The index goes first because clearing it also empties the edit text; the caret goes last
        // because setting the text moves it.
        c->setCurrentIndex(-1);
        c->lineEdit()->setText(text);
        c->lineEdit()->setCursorPosition(caret);
    }
};

void ensure()
{
    if (g_filter) return;
    g_names = new names_model;
    g_filter = new type_filter;
    g_filter->setSourceModel(g_names);
}

}  // namespace

QAbstractItemModel* dw_varnames_model()
{
    ensure();
    return g_filter;
}

void dw_varnames_refresh()
{
    ensure();
    g_names->refresh();
}

void dw_varnames_filter(int vtype)
{
    ensure();
    g_filter->set_vtype(vtype);
}

int dw_varnames_shown_count()
{
    ensure();
    return g_filter->rowCount();
}

QString dw_varnames_shown(int row)
{
    ensure();
    return g_filter->index(row, 0).data().toString();
}

void dw_varnames_attach(QComboBox* combo, cls_key control)
{
    ensure();
    if (!combo) return;
    if (g_holder != combo) {
        if (g_holder) {
            text_kept keep(g_holder);
            // The old holder gets an empty model that it owns itself. The filter has no parent, so
            // the combo does not delete it when it is replaced.
            g_holder->setModel(new QStandardItemModel(g_holder));
        }
        text_kept keep(combo);
        combo->setModel(g_filter);
        g_holder = combo;
    }
    // Needed even when the combo already holds the filter, since a refresh or a new type also
    // changes its rows.
    text_kept keep(combo);
    g_names->refresh();
    const double vt = control ? dlg_member_double(control, "vtype") : 0;
    g_filter->set_vtype(vt == 1 ? 1 : vt == 2 ? 2 : 0);
}
