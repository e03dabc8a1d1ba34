#include "gui/main/lookup_panels.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <string>

#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_loc.h"

namespace {

// The panel a scripted session last answered, kept for its state lines.
QPointer<QDialog> last_panel;

QString text_of(const char* key) { return localizedUIStringForCKey(key); }

struct panel_parts {
    QDialog* dialog = nullptr;
    QLabel* caption = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* ok = nullptr;
    QButtonGroup* scopes = nullptr;  // the keyword panel's (ids 5, 6, 7)
};

panel_parts make_panel(const char* kind, const char* title, const char* label, const char* text)
{
    if (last_panel) last_panel->deleteLater();
    panel_parts p;
    p.dialog = new QDialog(kit_key_window());
    p.dialog->setObjectName(kind);
    p.dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    p.dialog->setWindowTitle(text_of(title));
    auto* box = new QVBoxLayout(p.dialog);
    auto* caption = p.caption = new QLabel(text_of(label), p.dialog);
    caption->setObjectName("label");
    p.field = new QLineEdit(QString::fromUtf8(text), p.dialog);
    p.field->setObjectName("field");
    // The text it opens with (what was asked last, a default site) is
    // selected, so that what the user types replaces it.
    p.field->selectAll();
    p.field->setMinimumWidth(320);
    caption->setBuddy(p.field);
    box->addWidget(caption);
    auto* row = new QHBoxLayout;
    row->addWidget(p.field, 1);
    box->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, p.dialog);
    p.ok = buttons->button(QDialogButtonBox::Ok);
    p.ok->setObjectName("okButton");
    p.ok->setText(localizedUIEXStringForCKey("BTN_OK"));
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName("cancelButton");
    cancel->setText(localizedUIEXStringForCKey("BTN_CANCEL"));
    box->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, p.dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, p.dialog, &QDialog::reject);
    // Blanks alone name nothing: the caller trims them away.
    QPushButton* ok = p.ok;
    auto enable = [ok](const QString& t) { ok->setEnabled(!t.trimmed().isEmpty()); };
    QObject::connect(p.field, &QLineEdit::textChanged, p.dialog, enable);
    enable(p.field->text());
    return p;
}

// Runs the panel: a user answers it, a scripted session's queued answer
// is typed into its field. true on OK.
bool run_panel(const panel_parts& p, const char* kind)
{
    if (!kit_scripted()) {
        kit_set_modality(p.dialog, Qt::WindowModal);
        const bool ok = p.dialog->exec() == QDialog::Accepted;
        p.dialog->deleteLater();
        return ok;
    }
    last_panel = p.dialog;
    kit_window_register(kind, p.dialog);
    // The alerts' log says what the panel showed and how it was answered.
    std::string said = std::string(kind) + "|" + p.dialog->windowTitle().toStdString() + "|" +
                       p.caption->text().toStdString() + "|" + p.field->text().toStdString();
    if (p.scopes) said += "|" + std::to_string(p.scopes->checkedId());
    std::function<void(QWidget*)> act;
    if (kit_panel_user_answers(&act)) {
        // Shown as to a user, whose keys the session gives once it is up;
        // the log adds what the field held when it was answered.
        p.dialog->setProperty(KIT_SCRIPT_ANSWERS, true);
        kit_set_modality(p.dialog, Qt::WindowModal);
        QTimer::singleShot(0, p.dialog, [d = p.dialog, act] { act(d); });
        const bool ok = p.dialog->exec() == QDialog::Accepted;
        kit_alerts_note(said + " -> " + (ok ? "OK" : "Cancel") + " with \"" + p.field->text().toStdString() +
                        "\" (by the user)");
        return ok;
    }
    std::string text;
    int scope = -1;
    const bool answered = kit_panel_answer(&text, &scope);
    if (answered) {
        p.field->setText(QString::fromStdString(text));
        if (p.scopes && scope >= 5 && scope <= 7) p.scopes->button(scope)->setChecked(true);
    }
    // OK as a click would press it: not at all while it is disabled.
    const bool ok = answered && p.ok->isEnabled();
    if (ok) p.ok->click();
    else p.dialog->reject();
    kit_alerts_note(said + " -> " + (ok ? "OK" : answered ? "OK is off" : "Cancel"));
    return ok && p.dialog->result() == QDialog::Accepted;
}

void text_out(const QLineEdit* field, char* buf, int cap)
{
    if (cap <= 0) return;
    const QByteArray b = field->text().toUtf8();
    int n = static_cast<int>(b.size()) < cap - 1 ? static_cast<int>(b.size()) : cap - 1;
    // A cut inside a character leaves none of it.
    while (n > 0 && n < b.size() && (static_cast<unsigned char>(b[n]) & 0xC0) == 0x80) --n;
    std::copy_n(b.constData(), n, buf);
    buf[n] = 0;
}

}  // namespace

bool ov_lookup_panel(const char* title, const char* label, bool path_control, char* buf, int cap)
{
    panel_parts p = make_panel("lookupPanel", title, label, buf);
    if (path_control) {
        auto* browse = new QPushButton(localizedUIEXStringForCKey("BTN_BROWSE"), p.dialog);
        browse->setObjectName("browseButton");
        static_cast<QHBoxLayout*>(p.dialog->layout()->itemAt(1)->layout())->addWidget(browse);
        QLineEdit* field = p.field;
        QObject::connect(browse, &QPushButton::clicked, p.dialog, [field] {
            const QString path = OVFilePanel::openPanelGetPath(false);
            if (!path.isEmpty()) field->setText(path);
        });
    }
    const bool ok = run_panel(p, "lookupPanel");
    if (ok) text_out(p.field, buf, cap);
    return ok;
}

bool ov_search_panel(const char* title, const char* label, int* scope, char* buf, int cap)
{
    panel_parts p = make_panel("searchPanel", title, label, buf);
    p.scopes = new QButtonGroup(p.dialog);
    auto* box = static_cast<QVBoxLayout*>(p.dialog->layout());
    const std::pair<const char*, int> kinds[] = {
        {"KEYWORD_SRCH_RAD_LOCAL", 5}, {"KEYWORD_SRCH_RAD_NET", 6}, {"KEYWORD_SRCH_RAD_BOTH", 7}};
    const char* names[] = {"scopeLocal", "scopeNet", "scopeBoth"};
    int at = 2;
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(text_of(kinds[i].first), p.dialog);
        r->setObjectName(names[i]);
        p.scopes->addButton(r, kinds[i].second);
        box->insertWidget(at++, r);
    }
    const int start = scope && *scope >= 5 && *scope <= 7 ? *scope : 7;
    p.scopes->button(start)->setChecked(true);
    const bool ok = run_panel(p, "searchPanel");
    if (ok) {
        text_out(p.field, buf, cap);
        if (scope) *scope = p.scopes->checkedId();
    }
    return ok;
}
