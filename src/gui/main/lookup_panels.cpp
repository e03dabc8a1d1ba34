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
#include "gui/kit/kit_script.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_loc.h"

namespace {

// The panel last run, kept for a session's state lines.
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

// What a panel shows, as the alerts' log says it: its kind, title,
// caption and text, and a keyword panel's scope.
std::string panel_said(QWidget* d)
{
    auto* caption = d->findChild<QLabel*>(QStringLiteral("label"));
    auto* field = d->findChild<QLineEdit*>(QStringLiteral("field"));
    std::string said = d->objectName().toStdString() + "|" + d->windowTitle().toStdString() + "|" +
                       (caption ? caption->text().toStdString() : std::string()) + "|" +
                       (field ? field->text().toStdString() : std::string());
    if (auto* scopes = d->findChild<QButtonGroup*>()) said += "|" + std::to_string(scopes->checkedId());
    return said;
}

// A script's answer, given inside the panel's run: the text typed into its
// field (and the scope chosen) and OK pressed, which does nothing while it
// is off; or the user's own keys. The alerts' log says what the panel
// showed and how it was answered.
void answer_panel(QWidget* w, const kit_panel_reply& r)
{
    auto* d = static_cast<QDialog*>(w);
    const std::string said = panel_said(d);
    auto* field = d->findChild<QLineEdit*>(QStringLiteral("field"));
    if (r.act) {
        QObject::connect(d, &QDialog::finished, d, [said, field](int code) {
            kit_alerts_note(said + " -> " + (code == QDialog::Accepted ? "OK" : "Cancel") + " with \"" +
                            field->text().toStdString() + "\" (by the user)");
        }, Qt::SingleShotConnection);
        return r.act(w);
    }
    if (!r.cancel) {
        field->setText(QString::fromStdString(r.text));
        if (auto* scopes = d->findChild<QButtonGroup*>(); scopes && r.item >= 5 && r.item <= 7)
            scopes->button(r.item)->setChecked(true);
    }
    auto* ok = d->findChild<QPushButton*>(QStringLiteral("okButton"));
    const bool pressed = !r.cancel && ok && ok->isEnabled();
    kit_alerts_note(said + " -> " + (pressed ? "OK" : r.cancel ? "Cancel" : "OK is off"));
    if (pressed) ok->click();
    else d->reject();
}

// Runs the panel, known as its kind, and keeps it until the next one so
// that a session can read what it showed. true on OK.
bool run_panel(const panel_parts& p, const char* kind)
{
    static const bool answered = (kit_panel_answerer_add("lookupPanel", answer_panel),
                                  kit_panel_answerer_add("searchPanel", answer_panel), true);
    (void)answered;
    last_panel = p.dialog;
    kit_window_register(kind, p.dialog);
    p.dialog->setProperty(KIT_SCRIPT_ANSWERS, true);
    kit_set_modality(p.dialog, Qt::WindowModal);
    return kit_modal_run(p.dialog) == QDialog::Accepted;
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
