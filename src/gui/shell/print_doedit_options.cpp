/*
 * Builds a column of three tick boxes, each starting from its stored preference. The first two
 * write their preference back at every toggle, so nothing has to be collected from them; the third
 * keeps its state in the box, where the caller reads or sets it.
 */
#include "gui/shell/print_doedit_options.h"

#include <QCheckBox>
#include <QVBoxLayout>
#include <string>

#include "gui/kit/kit_defaults.h"
#include "gui/shell/shell_loc.h"

namespace {

QCheckBox* doedit_bound_check(QWidget* parent, const char* key, const char* title_key)
{
    auto* c = new QCheckBox(localizedUIEXStringForCKey(title_key), parent);
    c->setObjectName(key);
    c->setChecked(kit_pref_bool(key));
    const std::string k = key;
    // Connected after the box has its stored state, so loading does not write the preference back.
    // The lambda holds its own copy of the key, as it outlives this call.
    QObject::connect(c, &QCheckBox::toggled, c, [k](bool on) { kit_pref_set_bool(k.c_str(), on); });
    return c;
}

}  // namespace

OVDoEditPrintAccessoryViewController::OVDoEditPrintAccessoryViewController(QWidget* parent) : QWidget(parent)
{
    setObjectName("doEditPrintOptions");
    setWindowTitle(QStringLiteral("Orvel"));
    auto* l = new QVBoxLayout(this);
    lines_ = doedit_bound_check(this, "printLineNumbers", "PRINT_CHK_PRINT_LINE_NUMBERS");
    hilite_ = doedit_bound_check(this, "dofileEditorPrintSyntaxHilite", "DOEDIT_CHK_PRINT_SYNTAX_HIGHLIGHTING");
    header_ = new QCheckBox(localizedUIEXStringForCKey("PRINT_CHK_PRINT_HEADER_AND_FOOTER.MAC"), this);
    header_->setObjectName("dofileEditorPrintHeaderAndFooter");
    header_->setChecked(kit_pref_bool("dofileEditorPrintHeaderAndFooter"));
    for (QCheckBox* c : {lines_, hilite_, header_}) l->addWidget(c);
    l->addStretch(1);
}

bool OVDoEditPrintAccessoryViewController::dofileEditorPrintHeaderAndFooter() const { return header_->isChecked(); }

void OVDoEditPrintAccessoryViewController::setDofileEditorPrintHeaderAndFooter(bool on) { header_->setChecked(on); }
