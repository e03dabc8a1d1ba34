#include "gui/shell/shell_panels.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"

namespace {

OVAlertPanels* the_panels = nullptr;

constexpr int TRANSLATE_OK_TAG = 1;

QPushButton* ok_button_of(QDialog* d) { return d->findChild<QPushButton*>("okButton"); }

// A path from the browse panel, of the types given (any when none).
QString panel_path(bool save, const QStringList& types)
{
    QStringList patterns;
    for (const QString& t : types) patterns << "*." + t;
    const QStringList filters = patterns.isEmpty() ? QStringList() : QStringList{patterns.join(' ')};
    return ov_panel_path(save, localizedUIEXStringForCKey("DLG_TITLE_BROWSE"), QString(), filters);
}

}  // namespace

OVAlertPanels* OVAlertPanels::sharedInstance() { return the_panels; }

QDialog* OVAlertPanels::text_window(const char* name, const char* title_key)
{
    auto* d = new QDialog;
    d->setObjectName(name);
    d->setWindowTitle(localizedUIStringForCKey(title_key));
    auto* layout = new QVBoxLayout(d);
    auto* field = new QLineEdit(d);
    field->setObjectName("textField");
    auto* ok = new QPushButton(localizedUIEXStringForCKey("BTN_OK"), d);
    ok->setObjectName("okButton");
    ok->setEnabled(false);
    auto* cancel = new QPushButton(localizedUIEXStringForCKey("BTN_CANCEL"), d);
    cancel->setObjectName("cancelButton");
    layout->addWidget(field);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    QObject::connect(field, &QLineEdit::textChanged, ok, [ok](const QString& t) { ok->setEnabled(!t.isEmpty()); });
    QObject::connect(ok, &QPushButton::clicked, d, [d] { d->done(1); });
    QObject::connect(cancel, &QPushButton::clicked, d, [d] { d->done(0); });
    kit_window_register(name, d);
    return d;
}

OVAlertPanels::OVAlertPanels()
{
    the_panels = this;
    lookup_ = text_window("lookupDialog", "LOOKUP_TITLE");
    search_ = text_window("searchDialog", "SEARCH_TITLE");

    translate_ = new QDialog;
    translate_->setObjectName("translateDialog");
    translate_->setWindowTitle(localizedUIStringForCKey("TRANSLATE_TITLE"));
    auto* form = new QFormLayout(translate_);
    auto* input = new QLineEdit(translate_);
    input->setObjectName("inputField");
    auto* output = new QLineEdit(translate_);
    output->setObjectName("outputField");
    auto* linesize = new QLineEdit(translate_);
    linesize->setObjectName("lineSizeField");
    linesize->setValidator(new QIntValidator(40, 255, linesize));
    auto* browse_in = new QPushButton(localizedUIEXStringForCKey("BTN_BROWSE"), translate_);
    browse_in->setObjectName("inputBrowseButton");
    auto* browse_out = new QPushButton(localizedUIEXStringForCKey("BTN_BROWSE"), translate_);
    browse_out->setObjectName("outputBrowseButton");
    auto* ok = new QPushButton(localizedUIEXStringForCKey("BTN_OK"), translate_);
    ok->setObjectName("okButton");
    auto* cancel = new QPushButton(localizedUIEXStringForCKey("BTN_CANCEL"), translate_);
    cancel->setObjectName("cancelButton");
    form->addRow(localizedUIStringForCKey("TRANSLATE_LBL_INPUT"), input);
    form->addRow(QString(), browse_in);
    form->addRow(localizedUIStringForCKey("TRANSLATE_LBL_OUTPUT"), output);
    form->addRow(QString(), browse_out);
    form->addRow(localizedUIStringForCKey("TRANSLATE_LBL_LINESIZE"), linesize);
    form->addRow(ok, cancel);
    QDialog* t = translate_;
    QObject::connect(ok, &QPushButton::clicked, t, [this] { translateOKButtonAction(); });
    QObject::connect(cancel, &QPushButton::clicked, t, [t] { t->done(0); });
    QObject::connect(browse_in, &QPushButton::clicked, t, [this, input, t] {
        modalDialogBrowseButtonAction(input, t, {"ovtx"});
    });
    QObject::connect(browse_out, &QPushButton::clicked, t, [this, output] { translateSaveDialogBrowseButtonAction(output); });
    kit_window_register("translateDialog", translate_);
}

OVAlertPanels::~OVAlertPanels()
{
    delete lookup_;
    delete search_;
    delete translate_;
    if (the_panels == this) the_panels = nullptr;
}

void OVAlertPanels::translateOKButtonAction()
{
    const auto* in = translate_->findChild<QLineEdit*>("inputField");
    const auto* out = translate_->findChild<QLineEdit*>("outputField");
    if (!in->text().isEmpty() && !out->text().isEmpty()) {
        translate_->done(TRANSLATE_OK_TAG);
        return;
    }
    displayCriticalAlertSheet(translate_, localizedUIEXStringForCKey("ALERT_INPUT_OUTPUT_FILENAMES_MUST_NOT_BE_BLANK"), {});
}

void OVAlertPanels::modalDialogBrowseButtonAction(QLineEdit* field, QDialog* window, const QStringList& types)
{
    const QString path = panel_path(false, types);
    if (path.isEmpty()) return;
    field->setText(path);
    field->setFocus();
    if (QPushButton* ok = ok_button_of(window)) ok->setEnabled(!field->text().isEmpty());
}

void OVAlertPanels::translateSaveDialogBrowseButtonAction(QLineEdit* field)
{
    const QString path = panel_path(true, {"log"});
    if (path.isEmpty()) return;
    field->setText(path);
    field->setFocus();
}
