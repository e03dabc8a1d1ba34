#include "gui/graphwindow/graph_list.h"

#include <QVariantMap>

#include "gui/graphwindow/graph_registry.h"
#include "gui/graphwindow/graph_window.h"
#include "gui/shell/graph_thumbnail_cell.h"

namespace {

class graph_list_disabler final : public OVGraphCellDataDelegate {
public:
    explicit graph_list_disabler(const OVGraphTableView* v) : v_(v) {}
    bool disabledForCell(const OVGraphImageTextCell*, const QVariantMap&) const override { return !v_->rowsEnabled(); }

private:
    const OVGraphTableView* v_;
};

}  // namespace

OVGraphTableView::OVGraphTableView(OVGraphWindowController* owner, QWidget* parent) : QListWidget(parent), owner_(owner)
{
    setObjectName(QStringLiteral("tableView"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    auto* cell = new OVGraphImageTextCell(this);
    auto* disabler = new graph_list_disabler(this);
    cell->setDataDelegate(disabler);
    connect(this, &QObject::destroyed, [disabler] { delete disabler; });
    cell->performCloseTabViewItem = [this](QObject* item) {
        if (auto* it = qobject_cast<OVGraphTabItem*>(item)) owner_->performCloseTabViewItem(it);
    };
    setItemDelegate(cell);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (reloading_ || row < 0 || !enabled_) return;
        const QList<OVGraphTabItem*> items = owner_->items();
        if (row < items.size()) {
            owner_->selectTab(items[row]);
            owner_->focusWindow();
        }
    });
}

void OVGraphTableView::reloadData()
{
    reloading_ = true;
    clear();
    const QList<OVGraphTabItem*> items = owner_->items();
    OVGraphTabItem* selected = owner_->selectedItem();
    for (OVGraphTabItem* it : items) {
        auto* row = new QListWidgetItem(it->tabLabel(), this);
        QVariantMap data;
        data.insert(QStringLiteral("title"), it->label());
        const QImage thumb = it->thumbnail();
        if (!thumb.isNull()) data.insert(QStringLiteral("image"), thumb);
        data.insert(QStringLiteral("tabViewItem"), QVariant::fromValue(static_cast<QObject*>(it)));
        data.insert(QStringLiteral("isCloseHidden"), items.size() < 2);
        row->setData(Qt::UserRole, data);
        if (it == selected) setCurrentItem(row);
    }
    reloading_ = false;
}

void OVGraphTableView::setRowsEnabled(bool on)
{
    enabled_ = on;
    viewport()->update();
}
