/*
 * Lets a user edit a display format through controls and hands the result back as text. Each
 * constructor parses the given format and sets the controls from it; later changes reach
 * populateFormatField through signals, and it rebuilds the text from the state of the controls. OK
 * delivers whatever the format field holds, built or typed. Ticking Customize stops the
 * rebuilding, and the numeric dialog ticks it itself for a valid format that its controls cannot
 * express. mw_run_format_dialog creates either dialog, runs it and passes the text on.
 */
#include "gui/main/format_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <functional>

#include "core/fmt.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/main/vars_model.h"
#include "gui/shell/shell_loc.h"
#include "interp/syntax/names.h"
#include "interp/sys/searchpath.h"

// These names repeat the object names set in the constructors and in ok_cancel, and the names
// given to kit_window_register, so change them together.
const kit_modal_window fd_numeric_modal{"NumericFormatDialog", {"okButton", "cancelButton", "Escape", "manager-close"}};
const kit_modal_window fd_string_modal{"StringFormatDialog", {"okButton", "cancelButton", "Escape", "manager-close"}};

namespace {

QString fd_ex(const char* key) { return localizedUIEXStringForCKey(key); }

// The position here is the row number used throughout: it selects the entry of mw_format_samples,
// and the constructor derives rows 2 to 7 from the format's kind. Reordering the keys means
// reordering both.
const char* const type_keys[] = {
    "FORMAT_TYPELIST_NUMERIC",   "FORMAT_TYPELIST_CLOCK",     "FORMAT_TYPELIST_DAILY",
    "FORMAT_TYPELIST_WEEKLY",    "FORMAT_TYPELIST_MONTHLY",   "FORMAT_TYPELIST_QUARTERLY",
    "FORMAT_TYPELIST_BIANNUAL",  "FORMAT_TYPELIST_ANNUAL",    "FORMAT_TYPELIST_BUSINESS_DATE",
};

QPushButton* ok_cancel(QDialog* d, QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* cancel = new QPushButton(fd_ex("BTN_CANCEL"), d);
    cancel->setObjectName("cancelButton");
    auto* ok = new QPushButton(fd_ex("BTN_OK"), d);
    ok->setObjectName("okButton");
    ok->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(ok);
    layout->addLayout(row);
    // The codes matter: mw_run_format_dialog delivers the format for 1 and ignores any other
    // result.
    QObject::connect(cancel, &QPushButton::clicked, d, [d] { d->done(0); });
    QObject::connect(ok, &QPushButton::clicked, d, [d] { d->done(1); });
    return ok;
}

// The row both dialogs end with: the Customize box and the format it makes,
// which the user may edit once the box is ticked.
void custom_row(QDialog* d, QVBoxLayout* layout, QCheckBox** customize, QLineEdit** format)
{
    auto* row = new QHBoxLayout;
    *customize = new QCheckBox(fd_ex("FORMAT_CHK_CUSTOMIZE"), d);
    (*customize)->setObjectName("customizeCheckbox");
    *format = new QLineEdit(d);
    (*format)->setObjectName("formatField");
    (*format)->setReadOnly(true);
    row->addWidget(*customize);
    row->addWidget(*format, 1);
    layout->addLayout(row);
}

}  // namespace

const std::vector<mw_format_sample>& mw_format_samples(int row)
{
    // internal is the part of the format that the sample decides. Row 1 leaves out "tc" because
    // the leap-second box chooses between tc and tC, row 8 starts at the colon because the
    // calendar name goes before it, and rows 2 to 7 hold everything after the "%" and an optional
    // "-". display is fixed text and is not computed from internal.
    static const std::vector<mw_format_sample> rows[9] = {
        {},
        {{"07apr2009 13:46:01", ""},
         {"Apr 07, 2009 13:46:01", "Mon_DD,_CCYY_HH:MM:SS"},
         {"April 07, 2009 13:46:01", "Month_DD,_CCYY_HH:MM:SS"},
         {"Apr 7, 2009 13:46", "Mon_dd,_CCYY_HH:MM"},
         {"April 7, 2009 13:46:01", "Month_dd,_CCYY_HH:MM:SS"},
         {"April 7, 2009 13:46:01.001", "Month_dd,_CCYY_HH:MM:SS.sss"},
         {"04/30/2009 13:46:01", "NN/DD/CCYY_HH:MM:SS"},
         {"2009-04-30 1:46 PM", "CCYY-NN-DD_HH:MM_AM"}},
        {{"07apr2009", "td"},
         {"Apr 07, 2009", "tdMon_DD,_CCYY"},
         {"April 07, 2009", "tdMonth_DD,_CCYY"},
         {"Apr 7, 2009", "tdMon_dd,_CCYY"},
         {"April 7, 2009", "tdMonth_dd,_CCYY"},
         {"04/30/2009", "tdNN/DD/CCYY"},
         {"30/04/2009", "tdDD/NN/CCYY"},
         {"2009-04-30", "tdCCYY-NN-DD"}},
        {{"2009w18", "tw"}, {"2009-18", "twCCYY-ww"}, {"18-2009", "twww-CCYY"}},
        {{"2009m4", "tm"},
         {"April 2009", "tmMonth_CCYY"},
         {"Apr 2009", "tmMon_CCYY"},
         {"04/2009", "tmNN/CCYY"},
         {"2009-04", "tmCCYY-NN"},
         {"2009m04", "tmCCYY!mNN"}},
        {{"2009q2", "tq"}, {"Q2-2009", "tq!Qq-CCYY"}, {"2009-Q2", "tqCCYY-!Qq"}, {"2009-2", "tqCCYY-q"}},
        {{"2009h1", "th"}, {"2009-1", "thCCYY-h"}, {"2009H1", "thCCYY!Hh"}},
        {{"2009", "ty"}, {"2009 AD", "tyCCYY_!A!D"}},
        {{"07jul2009", ":"},
         {"Apr 07, 2009", ":Mon_DD,_CCYY"},
         {"April 07, 2009", ":Month_DD,_CCYY"},
         {"Apr 7, 2009", ":Mon_dd,_CCYY"},
         {"April 7, 2009", ":Month_dd,_CCYY"},
         {"04/30/2009", ":NN/DD/CCYY"},
         {"30/04/2009", ":DD/NN/CCYY"},
         {"2009-04-30", ":CCYY-NN-DD"}},
    };
    // A row out of range gets the empty list of row 0, so callers need no check of their own.
    return rows[row >= 0 && row <= 8 ? row : 0];
}

// ---- numeric ----------------------------------------------------------------------------

OVNumericFormatDialogController::OVNumericFormatDialogController(const QString& format, QWidget* parent)
    : QDialog(parent), m_fmt_(format.toUtf8().left(FMT_TEXT_MAX))
{
    setObjectName("NumericFormatDialog");
    setWindowTitle(fd_ex("FORMAT_TITLE_NUMERIC_FORMAT"));
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    types_ = new QListWidget(this);
    types_->setObjectName("typeTableView");
    for (const char* k : type_keys) types_->addItem(fd_ex(k));
    types_->setFixedWidth(170);
    lists->addWidget(types_);
    top_ = new QStackedWidget(this);
    top_->setObjectName("topTab");
    // Page 0: the numeric properties.
    auto* numeric = new QWidget(top_);
    auto* grid = new QGridLayout(numeric);
    radio_ = new QButtonGroup(numeric);
    const char* radio_names[3] = {"generalRadio", "fixedRadio", "exponentialRadio"};
    const char* radio_keys[3] = {"FORMAT_RAD_GENERAL", "FORMAT_RAD_FIXED", "FORMAT_RAD_EXPONENTIAL"};
    // The button ids 0, 1 and 2 are the kind numbers that setNumericType, numericTypeAction and
    // populateFormatField work with.
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(fd_ex(radio_keys[i]), numeric);
        r->setObjectName(radio_names[i]);
        radio_->addButton(r, i);
        grid->addWidget(r, i, 0);
    }
    radio_->button(0)->setChecked(true);
    total_ = new QSpinBox(numeric);
    total_->setObjectName("totalDigitsField");
    // The two ranges are offset by one so that digitsChanged can always keep the right digits
    // below the total: 2044 on the right still fits a total of 2045, and a total of 1 leaves 0.
    total_->setRange(1, 2045);
    right_ = new QSpinBox(numeric);
    right_->setObjectName("digitsRightField");
    right_->setRange(0, 2044);
    grid->addWidget(new QLabel(fd_ex("FORMAT_LBL_TOTAL_DIGITS"), numeric), 0, 1);
    grid->addWidget(total_, 0, 2);
    grid->addWidget(new QLabel(fd_ex("FORMAT_LBL_DIGITS_RIGHT"), numeric), 1, 1);
    grid->addWidget(right_, 1, 2);
    european_ = new QCheckBox(fd_ex("FORMAT_CHK_EUROPEAN"), numeric);
    european_->setObjectName("europeanCheckbox");
    commas_ = new QCheckBox(fd_ex("FORMAT_CHK_COMMAS"), numeric);
    commas_->setObjectName("commasCheckbox");
    pad_ = new QCheckBox(fd_ex("FORMAT_CHK_PAD_ZEROS"), numeric);
    pad_->setObjectName("padCheckbox");
    grid->addWidget(european_, 3, 0);
    grid->addWidget(commas_, 3, 1);
    grid->addWidget(pad_, 3, 2);
    top_->addWidget(numeric);
    // Page 1: the samples of the date and time types.
    samples_ = new QListWidget(top_);
    samples_->setObjectName("samplesTableView");
    top_->addWidget(samples_);
    lists->addWidget(top_, 1);
    layout->addLayout(lists, 1);
    props_ = new QStackedWidget(this);
    props_->setObjectName("formatPropertiesTab");
    auto* just_row = new QWidget(this);
    auto* jl = new QHBoxLayout(just_row);
    jl->setContentsMargins(0, 0, 0, 0);
    justify_ = new QComboBox(just_row);
    justify_->setObjectName("justificationButton");
    justify_->addItems({fd_ex("FORMAT_ITEM_LEFT_JUSTIFIED"), fd_ex("FORMAT_ITEM_RIGHT_JUSTIFIED")});
    justify_->setCurrentIndex(1);
    jl->addWidget(new QLabel(fd_ex("FORMAT_LBL_JUSTIFICATION"), just_row));
    jl->addWidget(justify_);
    calendar_ = new QComboBox(just_row);
    calendar_->setObjectName("calendarNameButton");
    calendar_->setEditable(true);
    jl->addWidget(calendar_);
    leap_ = new QCheckBox(fd_ex("FORMAT_CHK_LEAP_SECONDS"), just_row);
    leap_->setObjectName("leapSecondsCheckbox");
    jl->addWidget(leap_);
    jl->addStretch(1);
    layout->addWidget(just_row);
    custom_row(this, layout, &customize_, &format_);
    ok_cancel(this, layout);

    // Business calendars along the ado-path, by their base names.
    {
        constexpr int width = 130, count = 1024;
        // One flat buffer of 1024 slots of 130 bytes each; name i starts at i * 130. It is on the
        // heap because it takes about 130 KB.
        std::vector<char> found(static_cast<size_t>(width) * count);
        const int n = path_list_files(found.data(), width, count, ".ovbcal");
        for (int i = 0; i < n; ++i) {
            const char* name = found.data() + static_cast<size_t>(i) * width;
            if (syn_check_name(name, 0) == 0) calendar_->addItem(QString::fromUtf8(name));
        }
    }
    // Adding the first item to an empty combo box makes it current, so the text is cleared to
    // start without a calendar chosen.
    calendar_->setCurrentText(QString());

    // The slots read nearly every control, so they are connected once all of them exist. What is
    // set from here on runs through them as a user's change would.
    connect(radio_, &QButtonGroup::idClicked, this, [this] { numericTypeAction(); });
    connect(total_, &QSpinBox::valueChanged, this, [this] { digitsChanged(true); });
    connect(right_, &QSpinBox::valueChanged, this, [this] { digitsChanged(false); });
    for (QCheckBox* c : {european_, commas_, pad_, leap_})
        connect(c, &QCheckBox::toggled, this, [this] { populateFormatField(); });
    connect(justify_, &QComboBox::currentIndexChanged, this, [this] { populateFormatField(); });
    connect(calendar_, &QComboBox::currentTextChanged, this, [this] { populateFormatField(); });
    connect(types_, &QListWidget::currentRowChanged, this, [this](int r) { selectType(r); });
    connect(samples_, &QListWidget::currentRowChanged, this, [this] { populateFormatField(); });
    connect(customize_, &QCheckBox::toggled, this, [this](bool on) { format_->setReadOnly(!on); });

    // pairing_ makes digitsChanged return at once, so the two values can be set one after the
    // other without one adjusting the other in between.
    pairing_ = true;
    total_->setValue(9);
    right_->setValue(0);
    pairing_ = false;
    types_->setCurrentRow(0);
    syn_fmt f{};
    // An empty or unparsable format takes the kind FMT_KIND_OTHER with valid false, and ends in
    // the default branch with the starting values, which give "%9.0g".
    const bool valid = !m_fmt_.isEmpty() && syn_fmt_parse(m_fmt_.constData(), FMT_ALLOW_ANY, &f) == 0;
    const int kind = valid ? syn_fmt_kind(m_fmt_.constData()) : FMT_KIND_OTHER;
    switch (kind) {
    case FMT_KIND_FIXED:
    case FMT_KIND_GENERAL:
    case FMT_KIND_EXP: {
        pairing_ = true;
        total_->setValue(static_cast<int>(f.width));
        right_->setValue(static_cast<int>(f.decimals));
        pairing_ = false;
        european_->setChecked(f.dcomma != 0);
        commas_->setChecked(f.comma == 'c');
        justify_->setCurrentIndex(f.justify < 0 ? 0 : 1);
        pad_->setChecked(m_fmt_.startsWith("%0"));
        // setChecked does not raise idClicked, so numericTypeAction has to be called by hand to
        // show the right boxes and rebuild the text.
        radio_->button(kind == FMT_KIND_FIXED ? 1 : kind == FMT_KIND_GENERAL ? 0 : 2)->setChecked(true);
        numericTypeAction();
        return;
    }
    case FMT_KIND_TC_LEAP:
    case FMT_KIND_TC:
        leap_->setChecked(m_fmt_.startsWith("%tC") || m_fmt_.startsWith("%-tC"));
        if (!setupFormat(1, f.justify < 0)) customMode();
        return;
    case FMT_KIND_TD:
    case FMT_KIND_TW:
    case FMT_KIND_TM:
    case FMT_KIND_TQ:
    case FMT_KIND_TH:
    case FMT_KIND_TY:
        // This arithmetic needs the kinds from FMT_KIND_TD to FMT_KIND_TY to be consecutive and in
        // the order of the type rows: FMT_KIND_TD gives row 2, the one after it row 3.
        if (!setupFormat(2 + kind - FMT_KIND_TD, f.justify < 0)) customMode();
        return;
    case FMT_KIND_TB: {
        // The row comes first because selecting it fills the sample list that selectSample picks
        // from.
        types_->setCurrentRow(8);
        const int colon = m_fmt_.indexOf(':');
        if (colon < 0) {
            customMode();
            return;
        }
        const int at = m_fmt_.indexOf("tb");
        // The calendar name lies between "tb" and the colon. In "%tbcal:NN/DD/CCYY" at is 1 and
        // colon is 6, so 3 bytes from index 3 give "cal", and the rest from the colon on matches
        // sample 5.
        calendar_->setCurrentText(QString::fromUtf8(m_fmt_.mid(at + 2, colon - at - 2)));
        const QByteArray rest = m_fmt_.mid(colon);
        const auto& s = mw_format_samples(8);
        for (size_t i = 0; i < s.size(); ++i)
            if (rest == s[i].internal) {
                selectSample(static_cast<int>(i));
                return;
            }
        customMode();
        return;
    }
    default:
        // A valid format of another kind is kept as typed text; anything else falls back to the
        // general numeric format.
        if (valid) customMode();
        else numericTypeAction();
    }
}

// Shows the original format unchanged and open to editing. The box is ticked first, because from
// then on populateFormatField leaves the field alone and cannot replace the text.
void OVNumericFormatDialogController::customMode()
{
    customize_->setChecked(true);
    format_->setReadOnly(false);
    format_->setText(QString::fromUtf8(m_fmt_));
}

// Selects the row and looks for the sample that equals the format once "%", a left-justifying "-"
// and, for row 1, the two letters tc or tC are removed. "%-tdNN/DD/CCYY" becomes "tdNN/DD/CCYY",
// sample 5 of row 2; "%tc" becomes empty, sample 0 of row 1. False means that no sample matches,
// and the caller then turns to customMode.
bool OVNumericFormatDialogController::setupFormat(int row, bool left)
{
    types_->setCurrentRow(row);
    justify_->setCurrentIndex(left ? 0 : 1);
    QByteArray rest = m_fmt_.mid(1);
    if (left && rest.startsWith('-')) rest = rest.mid(1);
    if (row == 1) rest = rest.mid(2);
    const auto& s = mw_format_samples(row);
    for (size_t i = 0; i < s.size(); ++i)
        if (rest == s[i].internal) {
            selectSample(static_cast<int>(i));
            return true;
        }
    return false;
}

void OVNumericFormatDialogController::selectType(int row)
{
    if (row < 0) return;
    // Changing the current row raises currentRowChanged, which calls this method again with the
    // row now current. Returning here keeps the work below from being done twice.
    if (types_->currentRow() != row) return types_->setCurrentRow(row);
    samples_->clear();
    for (const mw_format_sample& s : mw_format_samples(row)) samples_->addItem(QString::fromUtf8(s.display));
    top_->setCurrentIndex(row == 0 ? 0 : 1);
    props_->setCurrentIndex(row == 0 ? 0 : row == 1 ? 1 : 2);
    justify_->setVisible(row != 8);
    calendar_->setVisible(row == 8);
    leap_->setVisible(row == 1);
    populateFormatField();
}

void OVNumericFormatDialogController::selectSample(int row)
{
    samples_->setCurrentRow(row);
    // Called directly because setCurrentRow raises no signal when the row is already current.
    populateFormatField();
}

void OVNumericFormatDialogController::setNumericType(int kind)
{
    if (QAbstractButton* b = radio_->button(kind)) b->setChecked(true);
    numericTypeAction();
}

void OVNumericFormatDialogController::numericTypeAction()
{
    const int kind = radio_->checkedId();
    // Thousands separators are not offered for the exponential kind, and zero padding only for the
    // fixed one. populateFormatField reads this visibility, so it has to run afterwards.
    commas_->setVisible(kind != 2);
    pad_->setVisible(kind == 1);
    populateFormatField();
}

void OVNumericFormatDialogController::digitsChanged(bool total_changed)
{
    if (pairing_) return;
    // setValue calls back into this slot, and pairing_ stops that inner call. Lowering the total
    // to 2 while the right side is 2 sets the right side to 1; raising the right side to 9 under a
    // total of 9 sets the total to 10.
    pairing_ = true;
    // The digits to the right always stay below the total.
    if (total_changed && right_->value() >= total_->value()) right_->setValue(total_->value() - 1);
    if (!total_changed && right_->value() >= total_->value()) total_->setValue(right_->value() + 1);
    pairing_ = false;
    populateFormatField();
}

void OVNumericFormatDialogController::populateFormatField()
{
    // A customized text belongs to the user, so no change of a control may overwrite it.
    if (customize_->isChecked()) return;
    const int row = types_->currentRow();
    QString f;
    if (row <= 0) {
        const int kind = radio_->checkedId();
        f = QStringLiteral("%");
        // The parts must come in this order. Left justified, total 12, right 2, fixed and with
        // commas gives "%-12.2fc".
        if (justify_->currentIndex() == 0) f += '-';
        // A tick left over from the fixed kind must not put a 0 into the other kinds, hence the
        // visibility test. isHidden follows the setVisible call even before the dialog is shown,
        // when isVisible is still false.
        if (!pad_->isHidden() && pad_->isChecked()) f += '0';
        f += QString::number(total_->value());
        f += !european_->isHidden() && european_->isChecked() ? ',' : '.';
        f += QString::number(right_->value());
        f += kind == 1 ? 'f' : kind == 2 ? 'e' : 'g';
        if (!commas_->isHidden() && commas_->isChecked()) f += 'c';
    } else {
        const int s = samples_->currentRow();
        const auto& samples = mw_format_samples(row);
        // Right after a change of type no sample is selected, and the field keeps its previous
        // text until one is.
        if (s < 0 || static_cast<size_t>(s) >= samples.size()) return;
        const QString internal = QString::fromUtf8(samples[static_cast<size_t>(s)].internal);
        if (row == 8) {
            // Calendar "cal" with sample 0 gives "%tbcal:". Justification is left out, as its
            // control is hidden for this row.
            f = QStringLiteral("%tb") + calendar_->currentText() + internal;
        } else {
            f = QStringLiteral("%");
            if (justify_->currentIndex() == 0) f += '-';
            if (row == 1) f += leap_->isChecked() ? QStringLiteral("tC") : QStringLiteral("tc");
            f += internal;
        }
    }
    format_->setText(f);
}

// ---- string -----------------------------------------------------------------------------

OVStringFormatDialogController::OVStringFormatDialogController(const QString& format, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("StringFormatDialog");
    setWindowTitle(fd_ex("FORMAT_TITLE_STRING_FORMAT"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    justify_ = new QComboBox(this);
    justify_->setObjectName("justificationButton");
    justify_->addItems({fd_ex("FORMAT_ITEM_LEFT_JUSTIFIED"), fd_ex("FORMAT_ITEM_RIGHT_JUSTIFIED")});
    justify_->setCurrentIndex(1);
    width_ = new QSpinBox(this);
    width_->setObjectName("totalCharactersField");
    width_->setRange(1, FMT_WIDTH_MAX);
    auto* range = new QLabel(QStringLiteral("(1-%1)").arg(FMT_WIDTH_MAX), this);
    range->setObjectName("totalCharactersLabel");
    row->addWidget(justify_);
    row->addWidget(width_);
    row->addWidget(range);
    layout->addLayout(row);
    custom_row(this, layout, &customize_, &format_);
    ok_cancel(this, layout);
    const QByteArray b = format.toUtf8().left(FMT_TEXT_MAX);
    syn_fmt f{};
    // A justification of 0 leaves the combo box at its initial right-justified entry. Without a
    // valid string format the width is 12, which gives "%12s".
    if (!b.isEmpty() && syn_fmt_parse(b.constData(), FMT_ALLOW_STRING, &f) == 0) {
        if (f.justify < 0) justify_->setCurrentIndex(0);
        else if (f.justify > 0) justify_->setCurrentIndex(1);
        width_->setValue(static_cast<int>(f.width));
    } else {
        width_->setValue(12);
    }
    connect(justify_, &QComboBox::currentIndexChanged, this, [this] { populateFormatField(); });
    connect(width_, &QSpinBox::valueChanged, this, [this] { populateFormatField(); });
    connect(customize_, &QCheckBox::toggled, this, [this](bool on) { format_->setReadOnly(!on); });
    // The controls were set before their signals were connected, so the first text has to be built
    // explicitly.
    populateFormatField();
}

void OVStringFormatDialogController::populateFormatField()
{
    if (customize_->isChecked()) return;
    // The first "%" is not followed by a digit, so arg leaves it as the format's own percent sign.
    // Left justified with width 12, "%1" becomes "-" and "%2" becomes 12, giving "%-12s".
    format_->setText(QStringLiteral("%%1%2s").arg(justify_->currentIndex() == 0 ? QStringLiteral("-") : QString())
                         .arg(width_->value()));
}

bool mw_run_format_dialog(bool numeric, const QString& format, QWidget* parent, std::function<void(const QString&)> done)
{
    QDialog* d = numeric ? static_cast<QDialog*>(new OVNumericFormatDialogController(format, parent))
                         : static_cast<QDialog*>(new OVStringFormatDialogController(format, parent));
    d->setAttribute(Qt::WA_DeleteOnClose);
    kit_window_register(numeric ? "NumericFormatDialog" : "StringFormatDialog", d);
    // Both classes have a formatField of their own and share no base that declares it, so numeric
    // must select the same class here as at creation.
    auto result = [d, numeric] {
        return numeric ? static_cast<OVNumericFormatDialogController*>(d)->formatField()->text()
                       : static_cast<OVStringFormatDialogController*>(d)->formatField()->text();
    };
    // The text is read while finished is being raised, when the dialog still exists; after
    // kit_modal_run it may already be deleted, because of WA_DeleteOnClose. An empty done is
    // allowed and skipped.
    QObject::connect(d, &QDialog::finished, d, [result, done](int code) {
        if (code == 1 && done) done(result());
    });
    kit_modal_run(d);
    // The result is true after Cancel as well; only the call of done tells that the user accepted.
    return true;
}
