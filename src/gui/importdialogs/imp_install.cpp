/*
 * Connects the import dialogs to the script kit. imp_install registers two callbacks: imp_pick,
 * which chooses an item of a pop-up, and imp_state, which describes a preview table, a pop-up or a
 * dialog as text. Both recognise their objects by Qt type, together with the window's name or the
 * table's model, and return false for others. It also adds a verb that opens a built-in dialog by
 * name.
 */
#include "gui/importdialogs/imp_install.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <string>

#include "gui/importdialogs/imd_install.h"
#include "gui/importdialogs/imp_preview_model.h"
#include "dialog/dlg_open.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"

namespace {

bool imp_ours(QWidget* w)
{
    const QString kind = w->window()->objectName();
    return kind == "ImportWorkbook" || kind == "PasteSpecial";
}

// An item of a pop-up chosen as the user chooses it.
bool imp_pick(QObject* o, int n, std::string* why)
{
    auto* c = qobject_cast<QComboBox*>(o);
    // False means only that the object is not one of these pop-ups. A disabled one, or an item out
    // of range, still returns true, with the reason in why.
    if (!c || !imp_ours(c)) return false;
    if (!c->isEnabled()) *why = c->objectName().toStdString() + " is disabled";
    else if (n < 0 || n >= c->count()) *why = c->objectName().toStdString() + " has no item " + std::to_string(n);
    else {
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the
        // signal is emitted by hand for the slots that listen to it.
        c->setCurrentIndex(n);
        emit c->activated(n);
    }
    return true;
}

// The import dialogs' windows say how they wait, and their preview tables
// the headers of the page shown (which `show` leaves out).
bool imp_state(QObject* o, std::string* text)
{
    if (auto* v = qobject_cast<QTableView*>(o)) {
        auto* m = qobject_cast<OVImportPreviewModel*>(v->model());
        if (!m) return false;
        std::string s = "columns " + std::to_string(m->columnCount()) + ":";
        for (int c = 0; c < m->columnCount(); ++c) s += (c ? " | " : " ") + m->columnName(c).toStdString();
        *text = s;
        return true;
    }
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        if (!imp_ours(c)) return false;
        std::string s = c->isEnabled() ? "enabled" : "disabled";
        // With three items and the second one current, the text reads: enabled, 3 items: A / [B] /
        // C.
        s += ", " + std::to_string(c->count()) + " items:";
        for (int i = 0; i < c->count(); ++i)
            s += std::string(i ? " /" : "") + (i == c->currentIndex() ? " [" : " ") + c->itemText(i).toStdString() +
                 (i == c->currentIndex() ? "]" : "");
        *text = s;
        return true;
    }
    auto* d = qobject_cast<QDialog*>(o);
    if (!d || (d->objectName() != "ImportWorkbook" && d->objectName() != "PasteSpecial")) return false;
    if (d->windowModality() == Qt::WindowModal && d->parentWidget())
        *text = "window-modal on " + d->parentWidget()->window()->objectName().toStdString();
    else if (d->windowModality() == Qt::ApplicationModal)
        *text = "application-modal";
    else
        *text = "not modal";
    if (!d->isVisible()) *text += " hidden";
    return true;
}

}  // namespace

void imp_install()
{
    kit_script_add_state(imp_state);
    for (const char* head : {"ImportWorkbook", "PasteSpecial"}) kit_script_kind_add(head, {nullptr, nullptr, imp_pick});
    // The interface's own dialogs opened by name as the dialog language
    // opens them.
    kit_script_verb_add("builtin_dialog", [](const std::vector<std::string>& w) -> std::string {
        if (w.size() != 1) kit_script_fail("builtin_dialog needs one name");
        // A non-zero result is reported as an unknown name; success gives an empty text.
        if (dlg_builtin_dialog(w[0].c_str()) != 0) kit_script_fail("no built-in dialog " + w[0]);
        return {};
    });
    imd_install();
}
