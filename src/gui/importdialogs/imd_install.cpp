#include "gui/importdialogs/imd_install.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTreeWidget>
#include <string>

#include "gui/importdialogs/imd_preview.h"
#include "gui/importdialogs/imd_window.h"
#include "gui/importdialogs/pw_window.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"

namespace {

// Only the dialog's own controls (its range sheet's included) follow these rules.
bool in_dialog(QObject* o)
{
    for (; o; o = o->parent())
        if (o->objectName() == QLatin1String("ImportDelimited")) return true;
    return false;
}

// pick on the dialog's pop-ups chooses item N; on its number fields sets N
// and ends the editing, as a user's typing does.
bool pick_control(QObject* o, int n, std::string* why)
{
    if (!in_dialog(o)) return false;
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        if (n < 0 || n >= c->count()) *why = "no item " + std::to_string(n);
        else c->setCurrentIndex(n);
        return true;
    }
    if (auto* s = qobject_cast<QSpinBox*>(o)) {
        s->setValue(n);
        emit s->editingFinished();
        return true;
    }
    return false;
}

// state of the preview table: each column's heading and the kind its
// display format marks; of a number field: its value.
bool control_state(QObject* o, std::string* out)
{
    if (!in_dialog(o)) return false;
    if (auto* t = qobject_cast<OVImportDelimitedTableView*>(o)) {
        auto* m = qobject_cast<OVImportDelimitedModel*>(t->model());
        if (!m) return false;
        static const char* const kinds[] = {"numeric forced", "numeric", "", "string", "string forced"};
        for (int c = 0; c < m->columnCount(); ++c) {
            if (c) *out += " | ";
            *out += m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
            if (c) *out += std::string(" ") + kinds[m->kindOf(c) + 2];
        }
        return true;
    }
    if (auto* s = qobject_cast<QSpinBox*>(o)) {
        *out = (s->isEnabled() ? "enabled value=" : "disabled value=") + std::to_string(s->value());
        return true;
    }
    return false;
}

}  // namespace

void imd_install()
{
    kit_script_kind_add("ImportDelimited", {nullptr, control_state, pick_control});
    // powernode KEY: selects the chooser's category of that title key.
    kit_script_verb_add("powernode", [](const std::vector<std::string>& w) {
        QWidget* win = kit_window_front("Power");
        auto* tree = win ? win->findChild<QTreeWidget*>("outlineView") : nullptr;
        if (!tree || w.size() != 1) kit_script_fail("powernode needs the chooser and a key");
        const QList<QTreeWidgetItem*> found =
            tree->findItems(QString::fromStdString(w[0]), Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty()) kit_script_fail("no category " + w[0]);
        tree->setCurrentItem(found.first());
        return std::string();
    });
    // powercalls: the dialogs the chooser asked for since the last look.
    kit_script_verb_add("powercalls", [](const std::vector<std::string>&) {
        std::string out;
        for (const std::string& c : OVPowerDialogViewController::callsTake()) out += c + "\n";
        return out;
    });
}
