#include "gui/main/review_pane.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

OVReviewPane::OVReviewPane(QWidget* parent) : QWidget(parent), table_(new QTableWidget(0, 3, this))
{
    setObjectName("reviewPane");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    table_->setObjectName("reviewView");
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(table_);
}

void OVReviewPane::append(const QString& command)
{
    const int r = table_->rowCount();
    table_->insertRow(r);
    table_->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    table_->setItem(r, 1, new QTableWidgetItem(command));
    table_->setItem(r, 2, new QTableWidgetItem(QString()));
}

QString OVReviewPane::rollout(long n) const
{
    const long count = table_->rowCount();
    if (n < 1 || n > count) return {};
    const QTableWidgetItem* it = table_->item(static_cast<int>(count - n), 1);
    return it ? it->text() : QString("");
}
