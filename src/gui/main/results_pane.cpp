#include "gui/main/results_pane.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "gui/shell/shell_controllers.h"

namespace {
int linegap = 1;
}

OVResultsPane::OVResultsPane(QWidget* parent) : QWidget(parent), view_(new QPlainTextEdit(this))
{
    setObjectName("resultsPane");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    view_->setObjectName("winInfoView");
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setFont(OVViewController::defaultFixedFont());
    view_->setFocusPolicy(Qt::NoFocus);
    l->addWidget(view_);
}

void mw_set_linegap(int gap) { linegap = gap; }
int mw_get_linegap() { return linegap; }
