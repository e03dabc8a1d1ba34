/*
 * Builds the two option widgets of a text print and ties their controls to one wiprinterdf record.
 * A change of size, scheme or pen goes into the record as it is made, and scheme and pen changes
 * come back through setSchemetype() and setSchemeSettings(), so the controls show the scheme in
 * force. The header texts and the switches reach the record only in commitEditing(), which also
 * stores the preferences. The record must outlive the object, and the object must be destroyed
 * before the panel that adopts its widgets.
 */
#include "gui/main/print_panes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <cstdio>

#include "gui/main/print_text.h"
#include "gui/shell/prefs_color_well.h"
#include "gui/shell/shell_string.h"

namespace {

// The pens a print scheme lets the user edit, by pen index.
struct pen_row {
    // Indexes the pens of a scheme in the record as well as wells_, bold_ and underline_, so it is
    // not the row in the grid.
    int pen;
    // Serves as the visible label and as the stem of the object names: "link" gives linkColor,
    // linkBold and linkUnderline.
    const char* name;
    // When false, no underline box is made and underline_[pen] stays null, which the later loops
    // test for.
    bool underline;
};
constexpr pen_row print_pen_rows[] = {
    {WIN_PEN_RESULTS, "results", false}, {WIN_PEN_TEXT, "standard", false}, {WIN_PEN_ERROR, "error", false},
    {WIN_PEN_INPUT, "command", false},   {WIN_PEN_LINK, "link", true},      {WIN_PEN_HILITE, "hilite", true},
};

// The order is the scheme index: the combo box row is stored as schemetype unchanged, and
// setSchemeSettings() treats 2 and up as editable.
const char* const print_scheme_titles[PRN_SCHEMES] = {"Black and white", "Color", "Custom 1", "Custom 2"};

void copy_text(const QLineEdit* f, char* dst, size_t size)
{
    getOrvelString(f->text(), dst, size);
}

}  // namespace

OVPrintTextOptionTabs::OVPrintTextOptionTabs(wiprinterdf* p) : p_(p)
{
    fonts_ = new QWidget;
    fonts_->setObjectName("printFontAndColors");
    fonts_->setWindowTitle(QStringLiteral("Font and colors"));
    auto* fl = new QVBoxLayout(fonts_);
    auto* top = new QFormLayout;
    fontsize_ = new QComboBox(fonts_);
    fontsize_->setObjectName("fontsizeButton");
    // The listed sizes are only suggestions: 16 can be typed, and a stored size that is not in the
    // list still shows.
    fontsize_->setEditable(true);
    fontsize_->setValidator(new QIntValidator(1, 200, fontsize_));
    for (int s : {9, 10, 11, 12, 13, 14, 18, 24}) fontsize_->addItem(QString::number(s));
    fontsize_->setCurrentText(QString::number(p_->fontsize));
    top->addRow(QStringLiteral("Font size:"), fontsize_);
    schemetype_ = new QComboBox(fonts_);
    schemetype_->setObjectName("schemetypeButton");
    for (const char* t : print_scheme_titles) schemetype_->addItem(QString::fromUtf8(t));
    schemetype_->setCurrentIndex(p_->schemetype >= 0 && p_->schemetype < PRN_SCHEMES ? p_->schemetype : 0);
    top->addRow(QStringLiteral("Color scheme:"), schemetype_);
    fl->addLayout(top);
    colorBox_ = new QGroupBox(fonts_);
    colorBox_->setObjectName("colorBox");
    auto* grid = new QGridLayout(colorBox_);
    int row = 0;
    for (const pen_row& r : print_pen_rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(r.name), colorBox_), row, 0);
        auto* well = new OVColorWell(colorBox_);
        well->setObjectName(QString::fromUtf8(r.name) + "Color");
        grid->addWidget(well, row, 1);
        wells_[r.pen] = well;
        auto* bold = new QCheckBox(QStringLiteral("bold"), colorBox_);
        bold->setObjectName(QString::fromUtf8(r.name) + "Bold");
        grid->addWidget(bold, row, 2);
        bold_[r.pen] = bold;
        if (r.underline) {
            auto* ul = new QCheckBox(QStringLiteral("underline"), colorBox_);
            ul->setObjectName(QString::fromUtf8(r.name) + "Underline");
            grid->addWidget(ul, row, 3);
            underline_[r.pen] = ul;
        }
        const int pen = r.pen;
        well->onChosen = [this, pen](const QColor& c) {
            // The scheme is looked up when the colour is chosen, not when the handler is made, so
            // the edit lands in the scheme selected at that moment.
            winschemedf& s = p_->schemes[p_->schemetype][pen];
            const QColor rgb = c.toRgb();
            // Choosing the colour already in the record ends here, without applying the scheme and
            // refreshing every control again.
            if (static_cast<int>(s.pred) == rgb.red() && static_cast<int>(s.pgreen) == rgb.green() &&
                static_cast<int>(s.pblue) == rgb.blue())
                return;
            s.pred = static_cast<uint32_t>(rgb.red());
            s.pgreen = static_cast<uint32_t>(rgb.green());
            s.pblue = static_cast<uint32_t>(rgb.blue());
            setSchemetype(p_->schemetype);
        };
        QObject::connect(bold, &QCheckBox::toggled, bold, [this, pen](bool on) {
            winschemedf& s = p_->schemes[p_->schemetype][pen];
            if ((s.bold != 0) == on) return;
            s.bold = on ? 1 : 0;
            setSchemetype(p_->schemetype);
        });
        if (QCheckBox* ul = underline_[pen])
            QObject::connect(ul, &QCheckBox::toggled, ul, [this, pen](bool on) {
                winschemedf& s = p_->schemes[p_->schemetype][pen];
                if ((s.ul != 0) == on) return;
                s.ul = on ? 1 : 0;
                setSchemetype(p_->schemetype);
            });
        ++row;
    }
    fl->addWidget(colorBox_);
    fl->addStretch(1);
    // Connected after the initial text is set, so filling the box does not trigger a remeasure.
    QObject::connect(fontsize_, &QComboBox::currentTextChanged, fontsize_, [this](const QString& t) {
        bool ok = false;
        const int v = t.toInt(&ok);
        // The handler runs on each change of the text: typing 14 sets size 1 and then 14. Empty
        // text or a number above 200 leaves the last good size in the record.
        if (ok && v > 0 && v <= 200) setFontsize(v);
    });
    QObject::connect(schemetype_, &QComboBox::currentIndexChanged, schemetype_, [this](int i) {
        if (i >= 0) setSchemetype(i);
    });

    headers_ = new QWidget;
    headers_->setObjectName("printHeadersAndFooters");
    headers_->setWindowTitle(QStringLiteral("Headers and footers"));
    auto* hl = new QFormLayout(headers_);
    header_ = new QLineEdit(stringWithOrvelString(p_->title, false), headers_);
    header_->setObjectName("headerField");
    user_ = new QLineEdit(stringWithOrvelString(p_->user, false), headers_);
    user_->setObjectName("userField");
    project_ = new QLineEdit(stringWithOrvelString(p_->project, false), headers_);
    project_->setObjectName("projectField");
    hl->addRow(QStringLiteral("Page header:"), header_);
    hl->addRow(QStringLiteral("User name:"), user_);
    hl->addRow(QStringLiteral("Project name:"), project_);
    doheader_ = new QCheckBox(QStringLiteral("Print header and footer"), headers_);
    doheader_->setObjectName("doheaderButton");
    doheader_->setChecked(p_->header_footer != 0);
    dolines_ = new QCheckBox(QStringLiteral("Print line numbers"), headers_);
    dolines_->setObjectName("dolinesButton");
    dolines_->setChecked(p_->line_numbers != 0);
    dologo_ = new QCheckBox(QStringLiteral("Print Orvel logo"), headers_);
    dologo_->setObjectName("dologoButton");
    dologo_->setChecked(p_->logo != 0);
    hl->addRow(doheader_);
    hl->addRow(dolines_);
    hl->addRow(dologo_);
    // Fills the wells and check boxes, which until now show nothing of the record, and enables or
    // greys the colour box.
    setSchemeSettings();
}

// Reads both widgets, so a panel that adopted them must still exist. printWork() keeps to this by
// declaring the tabs after the dialog, as locals are destroyed in reverse order.
OVPrintTextOptionTabs::~OVPrintTextOptionTabs()
{
    // Tabs never handed to a panel are this object's.
    if (!fonts_->parent()) delete fonts_;
    if (!headers_->parent()) delete headers_;
}

void OVPrintTextOptionTabs::setFontsize(int size)
{
    p_->fontsize = size;
    // The view stores itself in this untyped pointer and clears it when destroyed, so null means
    // there is nothing to remeasure. Passing no printer keeps the view's paper size unless the
    // record gives one.
    if (auto* v = static_cast<OVWinInfoPrintView*>(p_->view)) v->calculateSize(nullptr);
}

void OVPrintTextOptionTabs::setSchemetype(int type)
{
    // Any index outside the known schemes becomes 0. It is stored first because the refresh below
    // reads it back from the record.
    p_->schemetype = type >= 0 && type < PRN_SCHEMES ? type : 0;
    prn_scheme_apply(p_);
    setSchemeSettings();
}

void OVPrintTextOptionTabs::setSchemeSettings()
{
    const int type = p_->schemetype;
    // Only schemes 2 and 3, the custom ones, can be edited; for 0 and 1 the pens are shown but
    // greyed.
    colorBox_->setEnabled(type > 1);
    for (int pen = 0; pen < WIN_PENS; ++pen) {
        const winschemedf& s = p_->schemes[type][pen];
        if (wells_[pen])
            wells_[pen]->setColor(QColor(static_cast<int>(s.pred & 255), static_cast<int>(s.pgreen & 255),
                                         static_cast<int>(s.pblue & 255)));
        if (bold_[pen]) {
            // Without the blocker, setChecked() would emit toggled and run the edit handler in the
            // middle of a refresh.
            const QSignalBlocker b(bold_[pen]);
            bold_[pen]->setChecked(s.bold != 0);
        }
        if (underline_[pen]) {
            const QSignalBlocker b(underline_[pen]);
            underline_[pen]->setChecked(s.ul != 0);
        }
    }
}

void OVPrintTextOptionTabs::commitEditing()
{
    bool ok = false;
    const int size = fontsize_->currentText().toInt(&ok);
    // Unusable text in the box is ignored, so the size set by the last valid change is the one
    // that gets saved.
    if (ok && size > 0 && size <= 200) p_->fontsize = size;
    print_settings_save_page(p_);
    copy_text(header_, p_->title, sizeof p_->title);
    copy_text(user_, p_->user, sizeof p_->user);
    copy_text(project_, p_->project, sizeof p_->project);
    p_->header_footer = doheader_->isChecked() ? 1 : 0;
    p_->line_numbers = dolines_->isChecked() ? 1 : 0;
    p_->logo = dologo_->isChecked() ? 1 : 0;
    print_settings_save_header(p_);
}
