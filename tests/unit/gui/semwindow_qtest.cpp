// The SEM window's busy indicator follows the engine's busy notifications,
// and its group pop-up is offered once it lists groups and a diagram is
// selected, a pick signalling the model with the group's index; the
// toolbar's items follow the selected diagram.
#include <QAction>
#include <QComboBox>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>

#include "core/key_ring.h"
#include "graph/gr_ctx.h"
#include "gui/kit/kit_notify.h"
#include "gui/sem/sem_tab_item.h"
#include "gui/sem/sem_window.h"
#include "gui_units.h"

namespace {

std::string sw_drain_queue()
{
    std::string s;
    while (key_ring_nonempty()) {
        const int32_t k = key_ring_pop() & 0xff;
        if (k == 255 || k == 13) s += "<" + std::to_string(k) + ">";
        else s += static_cast<char>(k);
    }
    return s;
}

}  // namespace

class SEMWindowTest : public QObject {
    Q_OBJECT
private slots:
    void busyIndicatorFollowsTheEngine()
    {
        OVSEMWindowController c;
        QWidget* busy = c.busyIndicator();
        QVERIFY(busy);
        QVERIFY(busy->isHidden());
        kit_post("OVOrvelIsBusyNotification");
        QVERIFY(!busy->isHidden());
        kit_post("OVOrvelNotBusyNotification");
        QVERIFY(busy->isHidden());
        kit_posted_take();
    }

    void groupPopupSignalsTheChosenGroup()
    {
        sw_drain_queue();
        OVSEMWindowController c;
        QComboBox* group = c.groupPopupButton();
        QAction* item = c.toolbarItem(QStringLiteral("Group"));
        QVERIFY(group && item);
        group->addItems({QStringLiteral("men"), QStringLiteral("women")});
        // Without a diagram nothing is offered and nothing is sent.
        c.validateToolbar();
        QVERIFY(!group->isEnabled());
        c.groupPopupButtonAction(1);
        QCOMPARE(sw_drain_queue(), std::string());

        auto ctx = std::make_unique<ginfodf>();
        gr_ctx_set_name(ctx.get(), "sem1");
        auto* tab = new OVSEMTabItem(ctx.get());
        c.addTab(tab);
        c.validateToolbar();
        QVERIFY(group->isEnabled());
        c.groupPopupButtonAction(1);
        QCOMPARE(sw_drain_queue(), std::string("<255>trelm: sg__global.signal(\"sem1\", \"GroupID\", `\"1\"', "
                                               "\"group selected\")<13>"));
        // An empty pop-up (a model without groups) is not offered.
        group->clear();
        c.validateToolbar();
        QVERIFY(!group->isEnabled());
        c.removeTab(tab);
        delete tab;
    }

    void toolbarFollowsTheDiagram()
    {
        // A session cannot read tool tips: Undo and Redo carry the model's
        // step there; Save wants unsaved changes, Deselect a selection.
        OVSEMWindowController c;
        auto ctx = std::make_unique<ginfodf>();
        gr_ctx_set_name(ctx.get(), "sem1");
        auto* tab = new OVSEMTabItem(ctx.get());
        c.addTab(tab);
        QAction* undo = c.toolbarItem(QStringLiteral("Undo"));
        QAction* redo = c.toolbarItem(QStringLiteral("Redo"));
        QAction* save = c.toolbarItem(QStringLiteral("Save"));
        QAction* deselect = c.toolbarItem(QStringLiteral("Deselect Object"));
        QAction* fit = c.toolbarItem(QStringLiteral("Fit in Window"));
        QVERIFY(undo && redo && save && deselect && fit);
        ctx->sem.can_undo = 1;
        snprintf(ctx->sem.undo_title, sizeof ctx->sem.undo_title, "%s", "Add path");
        c.validateToolbar();
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->toolTip(), QStringLiteral("EDIT_UNDO - Add path"));
        QVERIFY(!redo->isEnabled());
        QCOMPARE(redo->toolTip(), QStringLiteral("EDIT_REDO"));
        QVERIFY(!save->isEnabled());
        QVERIFY(!deselect->isEnabled());
        QVERIFY(fit->isEnabled());
        ctx->sem.dirty = 1;
        c.validateToolbar();
        QVERIFY(save->isEnabled());
        c.removeTab(tab);
        delete tab;
        // Without a diagram nothing is offered.
        c.validateToolbar();
        QVERIFY(!undo->isEnabled() && !save->isEnabled() && !fit->isEnabled());
    }
};

int run_semwindow_units(int argc, char** argv)
{
    SEMWindowTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "semwindow_qtest.moc"
