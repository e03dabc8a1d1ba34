// The SEM window's busy indicator follows the engine's busy notifications,
// its group pop-up is offered once it lists groups and a diagram is
// selected, a pick signalling the model with the group's index, its
// property sheet's model holds together as a tree, and the toolbar's items
// follow the selected diagram.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>

#include "gui/sem/sem_view.h"
#include "core/key_ring.h"
#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_bridge.h"
#include "gui/cmd/sem/sem_signal.h"
#include "gui/kit/kit_dialog_files.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/sem/sem_propsheet.h"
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
    // Rename and Adjust Canvas Size say why they are off while their
    // dialogs are not installed, the model's commands while the model is
    // not loaded; the canvas's own commands have nothing to say.
    void itemsOffByARuleSayWhy()
    {
        const struct {
            const char* method;
            const char* why;
        } rows[] = {
            {"renameGraphAction", "DATA_EDITOR_DIALOG_NOT_INSTALLED_FMT sg__rename.dlg"},
            {"adjustWorkspaceAction", "DATA_EDITOR_DIALOG_NOT_INSTALLED_FMT sg__workspace.dlg"},
            {"Adjust Canvas Size", "DATA_EDITOR_DIALOG_NOT_INSTALLED_FMT sg__workspace.dlg"},
            {"estimateAction", "SEM_MODEL_NOT_INSTALLED_TIP"},
            {"newDocument", "SEM_MODEL_NOT_INSTALLED_TIP"},
            {"fitInWindow", ""},
        };
        // The desktop's teller of the missing model is there.
        sem_set_model_missing_teller([] {});
        for (const auto& r : rows) {
            QAction a(QStringLiteral("item"));
            kit_action_set_validator(&a, [](QAction*) { return true; });
            sem_mark_item(&a, QString::fromLatin1(r.method));
            QCOMPARE(kit_action_validate(&a), !*r.why);
            QCOMPARE(a.property("unavailable").toString(), QString::fromLatin1(r.why));
            if (*r.why) QCOMPARE(a.toolTip(), QString::fromLatin1(r.why));
        }
        sem_set_model_missing_teller(nullptr);
    }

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
        // Offered once the model names a group of the diagram.
        c.validateToolbar();
        QVERIFY(!group->isEnabled());
        ctx->sem.group = 1;
        sem_bridge_update_groups(ctx.get());
        c.validateToolbar();
        QVERIFY(group->isEnabled());
        c.groupPopupButtonAction(1);
        QCOMPARE(sw_drain_queue(), std::string("<255>trelm: sg__global.signal(\"sem1\", \"GroupID\", `\"1\"', "
                                               "\"group selected\")<13>"));
        // Group -1 withdraws it, items and all kept.
        ctx->sem.group = -1;
        sem_bridge_update_groups(ctx.get());
        c.validateToolbar();
        QVERIFY(!group->isEnabled());
        QCOMPARE(group->count(), 2);
        // An empty pop-up (a model without groups) is not offered.
        ctx->sem.group = 0;
        sem_bridge_update_groups(ctx.get());
        group->clear();
        c.validateToolbar();
        QVERIFY(!group->isEnabled());
        c.removeTab(tab);
        delete tab;
        sem_window_state_forget(ctx.get());
    }

    // The categories are the top rows, their properties below them; every
    // index leads back to its parent, and nothing is editable.
    void propertyModelHoldsTogether()
    {
        OVSEMPropertyModel m;
        QAbstractItemModelTester check(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setSheet({{"Variable", {{"Name", "x1", "n"}, {"Label", "income", "l"}}}, {"Appearance", {{"Size", ".6", "s"}}}});
        QCOMPARE(m.rowCount(), 2);
        const QModelIndex variable = m.index(0, 0);
        QCOMPARE(m.rowCount(variable), 2);
        QCOMPARE(m.rowCount(m.index(1, 1)), 0);
        const QModelIndex label = m.index(1, 1, variable);
        QCOMPARE(label.data().toString(), QStringLiteral("income"));
        QCOMPARE(m.parent(label), variable);
        QCOMPARE(m.propertyAt(label)->long_description, std::string("l"));
        QVERIFY(!m.categoryAt(label) && m.categoryAt(variable));
        QVERIFY(!(m.flags(label) & Qt::ItemIsEditable));
        QVERIFY(!m.index(2, 0).isValid() && !m.index(0, 2).isValid() && !m.index(2, 0, variable).isValid());
        m.setSheet({});
        QCOMPARE(m.rowCount(), 0);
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
