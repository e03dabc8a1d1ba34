/*
 * Converts a script's line breaks through the editing component and, when they are mixed, may ask
 * the user for the ending first. The check before a save finds the text's mode, picks a target
 * from the preference or from the warning, converts, and then brings the component's own mode into
 * line. The menu conversions set that mode first and then share the same converting step.
 */
#include "gui/doedit/doedit_eol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QMessageBox>
#include <QLabel>
#include <QWidget>

#include "gui/doedit/doedit_view.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/shell/shell_loc.h"

void (*doedit_on_eol_alert)(QWidget* accessory) = nullptr;

namespace {

using EOLSB = QsciScintillaBase;

// An answer other than kNormalizeAnswer is treated as Cancel by eol_ask, so closing the alert in
// another way converts nothing.
constexpr int kNormalizeAnswer = 1000;
constexpr int kCancelAnswer = 1001;

// The warning's accessory, 340 x 80, from the bottom up: the "always" box,
// the pop-up of endings (LF, CR LF, CR: the order of the modes asked for
// below) and its label.
QWidget* eol_accessory(QComboBox** popup, QCheckBox** always)
{
    // Made without a parent: the caller owns it until the alert or the delete in eol_ask takes it.
    auto* box = new QWidget;
    box->setObjectName("doeditEOLAccessory");
    box->setFixedSize(340, 80);
    auto* check = new QCheckBox(localizedUIEXStringForCKey("DOEDIT_CHK_ALWAYS_NORMALIZE"), box);
    check->setObjectName("doeditAlwaysNormalizeCheckbox");
    check->adjustSize();
    check->setGeometry(0, 80 - 18, check->width(), 18);
    auto* combo = new QComboBox(box);
    combo->setObjectName("doeditEOLPopUp");
    combo->addItem(localizedMenuStringForCKey("DOEDIT_POPUP_MAC_UNIX_LINE_ENDINGS"));
    combo->addItem(localizedMenuStringForCKey("DOEDIT_POPUP_WINDOWS_LINE_ENDINGS"));
    combo->addItem(localizedMenuStringForCKey("DOEDIT_POPUP_CLASSIC_MAC_LINE_ENDINGS"));
    combo->setCurrentIndex(0);
    // The pop-up's top is 80 - 18 - 16 - 26 = 20, which leaves 16 free above the box at 62; the
    // label ends where the pop-up begins.
    combo->setGeometry(0, 80 - 18 - 16 - 26, 340, 26);
    auto* label = new QLabel(localizedUIEXStringForCKey("DOEDIT_LBL_LINE_ENDINGS"), box);
    label->adjustSize();
    label->move(0, combo->y() - label->height());
    *popup = combo;
    *always = check;
    return box;
}

// The ending the user chose, or -1 for Cancel.
int eol_ask(bool* always)
{
    QComboBox* popup = nullptr;
    QCheckBox* check = nullptr;
    kit_alert a;
    a.style = KIT_ALERT_WARNING;
    a.message = localizedUIEXStringForCKey("DOEDIT_MSGBOX_LINE_ENDINGS_ARE_INCONSISTENT_1");
    a.informative = localizedUIEXStringForCKey("DOEDIT_MSGBOX_LINE_ENDINGS_ARE_INCONSISTENT_2");
    a.buttons.push_back({localizedUIEXStringForCKey("BTN_NORMALIZE"), kNormalizeAnswer, "Return"});
    a.buttons.push_back({localizedUIEXStringForCKey("BTN_CANCEL"), kCancelAnswer, "Escape"});
    a.accessory = eol_accessory(&popup, &check);
    if (doedit_on_eol_alert) doedit_on_eol_alert(a.accessory);
    const int answer = kit_alert_run(a);
    *always = check->isChecked();
    // Parallel to the items added in eol_accessory: a change of order there needs the same change
    // here.
    static const int modes[] = {DOEDIT_EOL_LF, DOEDIT_EOL_CRLF, DOEDIT_EOL_CR};
    // Read before the accessory may be deleted below, since the pop-up is its child.
    const int item = popup->currentIndex();
    // The box keeps the accessory it showed, so that it can still be looked
    // at; the next alert takes both away.
    QMessageBox* box = kit_alert_last();
    if (box) kit_alert_place_accessory(box, a.accessory);
    else delete a.accessory;
    // *always is already filled in, so a ticked box reaches the caller with Cancel too.
    if (answer != kNormalizeAnswer) return -1;
    // A pop-up without a current item gives -1, which falls back to LF.
    return item >= 0 && item < 3 ? modes[item] : DOEDIT_EOL_LF;
}

}  // namespace

void doedit_normalize_line_endings(OVDoEditView& v, int mode)
{
    v.SendScintilla(EOLSB::SCI_BEGINUNDOACTION);
    v.SendScintilla(EOLSB::SCI_CONVERTEOLS, static_cast<unsigned long>(mode));
    v.SendScintilla(EOLSB::SCI_ENDUNDOACTION);
}

void doedit_convert_eol_to_unix(OVDoEditView& v)
{
    // The mode governs only line breaks typed from now on; those already in the text need the
    // conversion that follows.
    v.SendScintilla(EOLSB::SCI_SETEOLMODE, static_cast<unsigned long>(DOEDIT_EOL_LF));
    doedit_normalize_line_endings(v, DOEDIT_EOL_LF);
}

void doedit_convert_eol_to_windows(OVDoEditView& v)
{
    v.SendScintilla(EOLSB::SCI_SETEOLMODE, static_cast<unsigned long>(DOEDIT_EOL_CRLF));
    doedit_normalize_line_endings(v, DOEDIT_EOL_CRLF);
}

void doedit_normalize_line_endings_with_warning(OVDoEditView& v)
{
    int mode = v.determineEOLMode();
    if (mode == DOEDIT_EOL_MIXED) {
        // Stays LF when the preference has turned the question off.
        int target = DOEDIT_EOL_LF;
        if (kit_pref_bool("doeditNormalizeEOLWarning")) {
            bool always = false;
            target = eol_ask(&always);
            // Either answer: the box means later saves do not ask.
            if (always) kit_pref_set_bool("doeditNormalizeEOLWarning", false);
        }
        // Cancel gives -1: the text is not touched and mode keeps the value found above.
        if (target >= 0) {
            doedit_normalize_line_endings(v, target);
            mode = target;
        }
    }
    // A negative mode is not passed on, and no message is sent when the component already has the
    // right one.
    if (mode >= 0 && mode != v.SendScintilla(EOLSB::SCI_GETEOLMODE))
        v.SendScintilla(EOLSB::SCI_SETEOLMODE, static_cast<unsigned long>(mode));
}
