// The list widgets as the engine fills them (list boxes, combos, drop-down
// lists, trees) and the user's picks, which go into a combo's field whole
// or at the caret.
#include "gui/dialog/dw_node.h"
#include "gui/kit/kit_keywin.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>

#include "dialog/dlg_bridge.h"
#include "gui/dialog/dw_parts.h"
#include "gui/dialog/dw_varnames.h"
#include "interp/class/class_node.h"

using namespace dw_parts;

void dw_node::take_names(const char* names)
{
    QLineEdit* f = field_ ? field_ : combo_ ? combo_->lineEdit() : nullptr;
    if (!f) return;
    kit_bring_front(f->window());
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
