#include "gui/sem/sem_tab_item.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_actions.h"
#include "gui/sem/sem_collection.h"
#include "gui/sem/sem_view.h"
#include "gui/sem/sem_window.h"

OVSEMTabItem::OVSEMTabItem(ginfodf* c) : OVGraphTabItem(c, new OVSEMView), canvas_(static_cast<OVSEMView*>(view()))
{
    canvas_->setGInfo(c);
    canvas_->setFocusPolicy(Qt::StrongFocus);
    // The tab's focus is the canvas's: its keys pick tools and nudge.
    setFocusProxy(canvas_);
    canvas_->onZoom = [this](int32_t) {
        if (OVSEMWindowController* w = OVSEMArrayController::controllerOf(this))
            if (w->selectedItem() == this) w->showZoom();
    };
    // The scroll bars sit below and right of the canvas.
    for (auto [orientation, name] : {std::pair{Qt::Horizontal, "hScroll"}, std::pair{Qt::Vertical, "vScroll"}}) {
        auto* bar = new QScrollBar(orientation, this);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setEnabled(false);
        if (orientation == Qt::Horizontal) canvas_->setHScroll(bar);
        else canvas_->setVScroll(bar);
    }
}

void OVSEMTabItem::setGInfo(ginfodf* c)
{
    OVGraphTabItem::setGInfo(c);
    canvas_->setGInfo(c);
}

bool OVSEMTabItem::destroyGraph()
{
    // The canvas lets the context go first; freeing it brings the engine
    // back to the collection, which takes the tab away.
    ginfodf* c = canvas_->ginfo();
    if (!c) return true;
    // The model lets the diagram go; nothing ticks for it after.
    sem_act_exit(c);
    canvas_->stop_timer(SEM_TIMER_PRESSED);
    canvas_->stop_timer(SEM_TIMER_BUSY);
    c->busy_timer = 0;
    c->busy_ticks = 0;
    c->sem.busy_timer = 0;
    c->sem.busy_ticks = 0;
    canvas_->destroyContext();
    canvas_->setGInfo(nullptr);
    gr_ctx_free(c);
    return true;
}

void OVSEMTabItem::refreshImage() { canvas_->refreshImage(); }

void OVSEMTabItem::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QRect r = rect();
    const int w = std::max(0, r.width() - bar), h = std::max(0, r.height() - bar);
    canvas_->setGeometry(0, 0, w, h);
    if (QScrollBar* s = canvas_->hScroll()) s->setGeometry(0, h, w, bar);
    if (QScrollBar* s = canvas_->vScroll()) s->setGeometry(w, 0, bar, h);
}
