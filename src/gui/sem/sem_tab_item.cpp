#include "gui/sem/sem_tab_item.h"

#include <QResizeEvent>

#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_actions.h"
#include "gui/sem/sem_collection.h"
#include "gui/sem/sem_view.h"
#include "gui/sem/sem_window.h"

OVSEMTabItem::OVSEMTabItem(ginfodf* c) : OVGraphTabItem(c, new OVSEMView), canvas_(static_cast<OVSEMView*>(view()))
{
    canvas_->setGInfo(c);
    canvas_->setFocusPolicy(Qt::StrongFocus);
    canvas_->onZoom = [this](int32_t) {
        if (OVSEMWindowController* w = OVSEMArrayController::controllerOf(this))
            if (w->selectedItem() == this) w->showZoom();
    };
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
    canvas_->setGeometry(rect());
}
