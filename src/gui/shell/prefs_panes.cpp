/*
 * Builds the preference panes for text windows, graphs, fonts, and proxy and update settings, and
 * carries values between their controls and the engine. Text window tabs, the graph tab and the
 * Internet pane are filled when first shown, which sets inited_; their acceptPrefs does nothing
 * before that. Scheme, colour and line gap edits take effect and are saved at once, and
 * cancelPrefs writes the earlier state back. Scroll-back, graph and Internet values wait in their
 * controls for acceptPrefs. The Windows pane holds the tabs and prepares each one before turning
 * to it.
 */
#include "gui/shell/prefs_panes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFontInfo>
#include <QMenuBar>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cassert>
#include <cstring>

#include "core/prefs.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "graph/gr_settings.h"
#include "graph/gr_style.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/prefs_color_well.h"
#include "gui/shell/prefs_window.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "help/win_scheme.h"
#include "interp/class/class_node.h"
#include "interp/class/class_path.h"
#include "unicode/loc_tables.h"

namespace {

// Both bounds are in kilobytes, as shown to the user; the engine's variables hold bytes, 1024
// times as much.
constexpr int SCROLLBACK_MIN_KB = 10, SCROLLBACK_MAX_KB = 2000;
// Kept outside the pane, so a pane built later opens on the tab used last.
int prefs_last_window_index = 0;

// One line of the colour grid. The pen is the index into a scheme's colours and into the arrays of
// controls; the name gives both the label and the object names.
struct winpen_row {
    int pen;
    const char* name;
    bool underline;
};
// The order here is the order of the grid's rows and need not be that of the pen numbers. Only
// link and hilite offer an underline.
constexpr winpen_row winpen_rows[] = {
    {WIN_PEN_BACKGROUND, "background", false}, {WIN_PEN_RESULTS, "results", false}, {WIN_PEN_TEXT, "standard", false},
    {WIN_PEN_ERROR, "error", false},           {WIN_PEN_INPUT, "input", false},     {WIN_PEN_LINK, "link", true},
    {WIN_PEN_HILITE, "hilite", true},
};

// The range is tested before the name is looked up, so a type outside the table counts as not
// custom. Any scheme whose name begins with "Custom" can be edited.
bool scheme_is_custom(int32_t type)
{
    return type >= 0 && type < WIN_SCHEMES && std::strncmp(win_scheme_names[type], "Custom", 6) == 0;
}

// Keeps object names apart when two editors share a window: prefix "viewer" and base "fontName"
// give "viewerFontName", while an empty prefix leaves "fontName". The base must not be empty,
// since its first letter is changed.
QString name_of(const QString& prefix, const char* base)
{
    if (prefix.isEmpty()) return QString::fromUtf8(base);
    QString b = QString::fromUtf8(base);
    b[0] = b[0].toUpper();
    return prefix + b;
}

// Makes a named line edit and nothing more. It sets no validator, so it also serves for text such
// as the proxy's host and user; a caller that wants numbers only adds one.
QLineEdit* int_field(QWidget* parent, const char* name)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(name);
    return f;
}

}  // namespace

// ---- a text window's editor ----

OVPrefsWinInfoDelegate::OVPrefsWinInfoDelegate(const QString& prefix, bool with_scrollback, QWidget* parent)
    : QWidget(parent), prefix_(prefix)
{
    // Only lays out the controls. The window they edit is not known yet, so setWinInfo and then
    // setup must follow before they show anything.
    auto* l = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    fontName_ = new QComboBox(this);
    fontName_->setObjectName(name_of(prefix, "fontName"));
    fontSize_ = new QComboBox(this);
    fontSize_->setObjectName(name_of(prefix, "fontSize"));
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(fontName_, 1);
    fontRow->addWidget(fontSize_);
    form->addRow(QStringLiteral("Font:"), fontRow);
    schemePopUp_ = new QComboBox(this);
    schemePopUp_->setObjectName(name_of(prefix, "schemePopUp"));
    // The entries are added in table order, so a row of the pop-up is also the scheme's type
    // number.
    for (const char* n : win_scheme_names) schemePopUp_->addItem(QString::fromUtf8(n));
    form->addRow(QStringLiteral("Color scheme:"), schemePopUp_);
    l->addLayout(form);
    groupBox_ = new QGroupBox(this);
    groupBox_->setObjectName(name_of(prefix, "groupBox"));
    auto* grid = new QGridLayout(groupBox_);
    int row = 0;
    for (const winpen_row& r : winpen_rows) {
        // The row's title as the other labels are written, capitalised.
        QString title = QString::fromUtf8(r.name);
        title[0] = title[0].toUpper();
        grid->addWidget(new QLabel(title, groupBox_), row, 0);
        auto* well = new OVColorWell(groupBox_);
        well->setObjectName(name_of(prefix, r.name) + "Color");
        grid->addWidget(well, row, 1);
        // Filed under the pen, not the row, because setupSchemeControls goes through the pens by
        // number.
        wells_[r.pen] = well;
        const int pen = r.pen;
        well->onChosen = [this, pen](const QColor& c) { colorChanged(pen, c); };
        // The background has no text to embolden, so its slot in bold_ gets no box;
        // setupSchemeControls tests each slot before using it.
        if (r.pen != WIN_PEN_BACKGROUND) {
            auto* bold = new QCheckBox(QStringLiteral("Bold"), groupBox_);
            bold->setObjectName(name_of(prefix, r.name) + "Bold");
            grid->addWidget(bold, row, 2);
            bold_[r.pen] = bold;
            connect(bold, &QCheckBox::toggled, this, [this, pen](bool on) { boldChanged(pen, on); });
        }
        if (r.underline) {
            auto* ul = new QCheckBox(QStringLiteral("Underline"), groupBox_);
            ul->setObjectName(name_of(prefix, r.name) + "Underline");
            grid->addWidget(ul, row, 3);
            underline_[r.pen] = ul;
            connect(ul, &QCheckBox::toggled, this, [this, pen](bool on) { underlineChanged(pen, on); });
        }
        ++row;
    }
    l->addWidget(groupBox_);
    auto* more = new QFormLayout;
    lineGap_ = int_field(this, "");
    lineGap_->setObjectName(name_of(prefix, "lineGap"));
    lineGap_->setValidator(new QIntValidator(0, 99, lineGap_));
    connect(lineGap_, &QLineEdit::editingFinished, this, [this] { linegapChanged(); });
    more->addRow(QStringLiteral("Line gap:"), lineGap_);
    if (with_scrollback) {
        scrollbufsizeField_ = new QLineEdit(this);
        scrollbufsizeField_->setObjectName("scrollbufsizeField");
        scrollbufsizeStepper_ = new QSpinBox(this);
        scrollbufsizeStepper_->setObjectName("scrollbufsizeStepper");
        // The range also bounds setValue: a buffer of 5 KB would show on the stepper as 10.
        scrollbufsizeStepper_->setRange(SCROLLBACK_MIN_KB, SCROLLBACK_MAX_KB);
        // A stepper beside the field, which alone shows the number.
        scrollbufsizeStepper_->setFixedWidth(scrollbufsizeStepper_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
        auto* sb = new QHBoxLayout;
        sb->addWidget(scrollbufsizeField_, 1);
        sb->addWidget(scrollbufsizeStepper_);
        more->addRow(QStringLiteral("Scroll-back buffer size (KB):"), sb);
        // textEdited fires only for the user's typing, so the setText calls in the handlers do not
        // call them again.
        connect(scrollbufsizeField_, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
        connect(scrollbufsizeField_, &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(); });
        // The stepper writes the value and then the field. The text is set only when it differs,
        // which leaves the cursor alone if the number is already there.
        connect(scrollbufsizeStepper_, &QSpinBox::valueChanged, this, [this](int v) {
            scrollbufsize_new_ = v;
            if (scrollbufsizeField_->text() != QString::number(v)) scrollbufsizeField_->setText(QString::number(v));
        });
    }
    l->addLayout(more);
    l->addStretch(1);
    // Connected last because adding the first entry already changes the pop-up's index, and that
    // is no choice of the user's.
    connect(schemePopUp_, &QComboBox::currentIndexChanged, this, [this](int i) { schemeAction(i); });
}

OVPrefsWinInfoDelegate::~OVPrefsWinInfoDelegate() = default;

// The pointer is kept, not the data, so edits go straight into the window's own record, which has
// to outlive this editor.
void OVPrefsWinInfoDelegate::setWinInfo(wininfodf* w) { wi_ = w; }

void OVPrefsWinInfoDelegate::setup()
{
    assert(wi_ && "Attempted to setup WinInfo delegate with no WinInfo pointer.");
    // Runs once per editor, so the state saved below is the one from before the first edit and
    // stays what cancelPrefs returns to.
    if (inited_) return;
    inited_ = true;
    oldschemetype_ = wi_->schemetype;
    oldlinegap_ = wi_->linegap;
    // All schemes are copied, not just the current one, since the user can switch between schemes
    // and edit more than one before cancelling.
    std::memcpy(oldscheme_, wi_->schemes, sizeof oldscheme_);
    const char* key = wi_->kind == WIN_KIND_RESULTS ? "resultsFont" : "viewerFont";
    font_ = std::make_unique<OVPrefsFontChoice>(key, fontName_, fontSize_, true);
    {
        // Without the blocker, showing the current scheme would run schemeAction and apply and
        // save it again.
        const QSignalBlocker b(schemePopUp_);
        // A type outside the table is shown as the first scheme; the window's own value is left as
        // it is.
        schemePopUp_->setCurrentIndex(wi_->schemetype >= 0 && wi_->schemetype < WIN_SCHEMES ? wi_->schemetype : 0);
    }
    // The colour grid is open for editing only with a custom scheme; the others are shown but
    // fixed.
    groupBox_->setEnabled(scheme_is_custom(wi_->schemetype));
    lineGap_->setText(QString::number(wi_->linegap));
    if (scrollbufsizeField_) {
        // From bytes to kilobytes in whole numbers: 204800 shows as 200, and a remainder below
        // 1024 is dropped.
        scrollbufsize_new_ = win_scrollbufsize() / 1024;
        // With the stepper's signal held back, its handler does not fill the field, so that is
        // done by hand two lines on.
        const QSignalBlocker b(scrollbufsizeStepper_);
        scrollbufsizeStepper_->setValue(scrollbufsize_new_);
        scrollbufsizeField_->setText(QString::number(scrollbufsize_new_));
    }
    setupSchemeControls();
}

// Shows the colours and styles of the scheme selected in the pop-up. It only reads the window's
// record and is also used to put the controls back after a refused colour.
void OVPrefsWinInfoDelegate::setupSchemeControls()
{
    const int type = schemePopUp_->currentIndex() >= 0 ? schemePopUp_->currentIndex() : 0;
    for (int pen = 0; pen < WIN_PENS; ++pen) {
        const winschemedf& s = wi_->schemes[type][pen];
        // Each colour part is stored wider than a byte and only its low eight bits are shown,
        // which keeps it within the 0 to 255 that QColor accepts.
        if (wells_[pen])
            wells_[pen]->setColor(
                QColor(static_cast<int>(s.pred & 255), static_cast<int>(s.pgreen & 255), static_cast<int>(s.pblue & 255)));
        if (bold_[pen]) {
            // Held back so that filling the box is not taken for an edit by boldChanged; the
            // underline box below is treated alike.
            const QSignalBlocker b(bold_[pen]);
            bold_[pen]->setChecked(s.bold != 0);
        }
        if (underline_[pen]) {
            const QSignalBlocker b(underline_[pen]);
            underline_[pen]->setChecked(s.ul != 0);
        }
    }
}

void OVPrefsWinInfoDelegate::schemeAction(int index)
{
    // The pop-up reports -1 when it has no current entry, which must not become a scheme type.
    if (!wi_ || index < 0) return;
    // The type is set first because the refresh at the end applies and saves the window's record,
    // not the pop-up.
    wi_->schemetype = index;
    setupSchemeControls();
    groupBox_->setEnabled(scheme_is_custom(index));
    refreshWinInfoView();
}

void OVPrefsWinInfoDelegate::colorChanged(int pen, const QColor& c)
{
    // Only a custom scheme is edited, whatever a well reports.
    if (!wi_ || !scheme_is_custom(wi_->schemetype)) return setupSchemeControls();
    winschemedf& s = wi_->schemes[wi_->schemetype][pen];
    // A colour may arrive in another model such as HSV; converting it once makes the three parts
    // comparable with the stored ones.
    const QColor rgb = c.toRgb();
    // An unchanged colour ends here, which spares a save and a redraw of the windows.
    if (static_cast<int>(s.pred) == rgb.red() && static_cast<int>(s.pgreen) == rgb.green() &&
        static_cast<int>(s.pblue) == rgb.blue())
        return;
    s.pred = static_cast<uint32_t>(rgb.red());
    s.pgreen = static_cast<uint32_t>(rgb.green());
    s.pblue = static_cast<uint32_t>(rgb.blue());
    refreshWinInfoView();
}

void OVPrefsWinInfoDelegate::boldChanged(int pen, bool on)
{
    if (!wi_ || !scheme_is_custom(wi_->schemetype)) return;
    winschemedf& s = wi_->schemes[wi_->schemetype][pen];
    // The stored number is compared as on or off, so any value other than 0 counts as bold
    // already.
    if ((s.bold != 0) == on) return;
    s.bold = on ? 1 : 0;
    refreshWinInfoView();
}

void OVPrefsWinInfoDelegate::underlineChanged(int pen, bool on)
{
    if (!wi_ || !scheme_is_custom(wi_->schemetype)) return;
    winschemedf& s = wi_->schemes[wi_->schemetype][pen];
    if ((s.ul != 0) == on) return;
    s.ul = on ? 1 : 0;
    refreshWinInfoView();
}

void OVPrefsWinInfoDelegate::linegapChanged()
{
    if (!wi_) return;
    bool ok = false;
    const int v = lineGap_->text().toInt(&ok);
    // A text that is no number leaves the gap alone, and an unchanged one causes no save.
    if (!ok || v == wi_->linegap) return;
    wi_->linegap = v;
    refreshWinInfoView();
}

// The common end of each edit: apply, save, then notify, so that listeners find the new scheme in
// place. As the save is immediate, undoing an edit means running this again with the old values,
// as cancelPrefs does.
void OVPrefsWinInfoDelegate::refreshWinInfoView()
{
    view_scheme_apply(wi_);
    view_save_scheme(wi_);
    kit_post(wi_->kind == WIN_KIND_RESULTS ? "OVResultsRefreshWinInfoNotification" : "OVViewerRefreshWinInfoNotification");
}

// Follows the typing and must let unfinished numbers stand. On the way to 500 the field holds 5,
// which is below 10 and is not taken, then 50 and 500, which are. A number above the upper bound
// is cut at once: 20000 becomes 2000.
void OVPrefsWinInfoDelegate::controlTextDidChange()
{
    bool ok = false;
    const int v = scrollbufsizeField_->text().toInt(&ok);
    if (!ok) return;
    if (v > SCROLLBACK_MAX_KB) {
        scrollbufsizeField_->setText(QString::number(SCROLLBACK_MAX_KB));
        scrollbufsize_new_ = SCROLLBACK_MAX_KB;
    } else if (v >= SCROLLBACK_MIN_KB) {
        scrollbufsize_new_ = v;
    }
}

void OVPrefsWinInfoDelegate::controlTextDidEndEditing()
{
    const QString t = scrollbufsizeField_->text().trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (t.isEmpty()) {
        scrollbufsizeField_->setText(QString::number(win_scrollbufsize() / 1024));
    } else if (!ok || v < SCROLLBACK_MIN_KB) {
        // Out of range: shown at the bound, the value taken stays as it was.
        scrollbufsizeField_->setText(QString::number(SCROLLBACK_MIN_KB));
    } else if (v > SCROLLBACK_MAX_KB) {
        scrollbufsizeField_->setText(QString::number(SCROLLBACK_MAX_KB));
    } else {
        scrollbufsize_new_ = v;
    }
    // The stepper is brought to the value taken. Its signal is held back because its handler would
    // otherwise replace the text just put into the field.
    const QSignalBlocker b(scrollbufsizeStepper_);
    scrollbufsizeStepper_->setValue(scrollbufsize_new_);
}

void OVPrefsWinInfoDelegate::acceptPrefs()
{
    assert(wi_ && "Attempted to read WinInfo delegate with no WinInfo pointer.");
    // An editor that was never shown has no values of its own to hand over.
    if (!inited_) return;
    // Only the Results keep a scroll-back; a Viewer's editor never changes it.
    if (wi_->kind == WIN_KIND_RESULTS && scrollbufsizeField_ && scrollbufsize_new_ * 1024 != set_scrollbufsize) {
        // The ring keeps its size until the next launch, as after `set`.
        set_scrollbufsize = pref_scrollbufsize = scrollbufsize_new_ * 1024;
        // Written only when the size really changed, as the condition above compares it in bytes:
        // 200 KB against 204800.
        win_save_scrollbufsize("global");
    }
}

// Puts back the type, the line gap and all schemes as setup found them, then applies and saves
// them. The scroll-back size needs no undoing, because only acceptPrefs writes it.
void OVPrefsWinInfoDelegate::cancelPrefs()
{
    if (!inited_ || !wi_) return;
    wi_->schemetype = oldschemetype_;
    wi_->linegap = oldlinegap_;
    std::memcpy(wi_->schemes, oldscheme_, sizeof oldscheme_);
    refreshWinInfoView();
}

// ---- the graph tab ----

OVPrefsGraphView::OVPrefsGraphView(QWidget* parent) : OVPrefsPane(parent)
{
    // Makes the controls without values; paneWillShow fills them. The copy colour entries must
    // keep their order, as the row number itself is stored in set_copycolor: "Grayscale 1" is 2.
    setObjectName("graphPreferenceView");
    auto* form = new QFormLayout(this);
    windowScheme_ = new QComboBox(this);
    windowScheme_->setObjectName("windowScheme");
    form->addRow(QStringLiteral("Scheme:"), windowScheme_);
    windowFont_ = new QComboBox(this);
    windowFont_->setObjectName("windowFont");
    form->addRow(QStringLiteral("Font:"), windowFont_);
    clipboardColor_ = new QComboBox(this);
    clipboardColor_->setObjectName("clipboardColor");
    for (const char* c : {"Automatic", "As is", "Grayscale 1", "Grayscale 2", "Grayscale 3"})
        clipboardColor_->addItem(QString::fromUtf8(c));
    form->addRow(QStringLiteral("Copy colors:"), clipboardColor_);
    clipboardOverallMag_ = int_field(this, "clipboardOverallMag");
    clipboardHorizontalMag_ = int_field(this, "clipboardHorizontalMag");
    clipboardVerticalMag_ = int_field(this, "clipboardVerticalMag");
    form->addRow(QStringLiteral("Overall size (%):"), clipboardOverallMag_);
    form->addRow(QStringLiteral("Width (%):"), clipboardHorizontalMag_);
    form->addRow(QStringLiteral("Height (%):"), clipboardVerticalMag_);
    descriptionView_ = new QTextEdit(this);
    descriptionView_->setObjectName("descriptionView");
    descriptionView_->setReadOnly(true);
    form->addRow(descriptionView_);
}

void OVPrefsGraphView::writeNote()
{
    // The note sends the user to the Graphics menu's scheme item only
    // where the bar has that menu and item (the menu files may leave the
    // menu out).
    const QString item = localizedMacMenuStringForCKey("GRAPHICS_GRAPH_DISPLAY_SCHEME_DB").remove('&');
    // Looks for the item by its text, since titles are all the two sides share. The mnemonic
    // ampersands are removed from both first, or "Sch&eme" would not match "Scheme". A hidden menu
    // or a hidden item counts as absent.
    bool offered = false;
    if (QMenuBar* bar = kit_menu_bar())
        for (QAction* m : bar->actions())
            if (m->isVisible() && m->menu() && m->menu()->objectName() == QLatin1String("ovGraphics"))
                for (QAction* a : m->menu()->findChildren<QAction*>())
                    if (a->isVisible() && QString(a->text()).remove('&') == item) offered = true;
    if (!offered) return descriptionView_->setPlainText(localizedUIEXStringForCKey("PREFS_GPH_LBL_NOTE_SCHEME_NEW_GRAPHS"));
    char note[1024];
    // The text names the item first and its menu second, matching the two %s of the format.
    loc_format(note, sizeof note, "ui_ex", "PREFS_GPH_LBL_NOTE_CHANGING_SCHEME_FMT", "%s %s", item.toUtf8().constData(),
               localizedMacMenuStringForCKey("GRAPHICS").remove('&').toUtf8().constData());
    descriptionView_->setPlainText(QString::fromUtf8(note));
}

// Fills the box with the schemes' labels and ack_ with their names, row for row, so acceptPrefs
// can turn a row back into a name. Returns false with both empty when the lists cannot be had.
bool OVPrefsGraphView::populateButtonWithScheme(QComboBox* box)
{
    box->clear();
    ack_.clear();
    const int failed = gr_style_find_ext("__STYLES", "scheme", ".scheme");
    // Gets the "scheme" list of a class object. A failed search, an unknown object or one that
    // leads nowhere each gives CLS_NULL, so one test below covers them.
    auto list_of = [failed](const char* obj) {
        cls_key o = failed ? CLS_NULL : cls_find(obj);
        if (o) cls_deref(&o);
        return o ? cls_member(o, "scheme", nullptr) : CLS_NULL;
    };
    const cls_key names = list_of("__STYLES");
    const cls_key labels = list_of("__STYLES_LABEL");
    if (!names || !labels) return false;
    // This is the last index and not a count, hence the <= in the loop.
    const int32_t last = cls_array_last(names);
    int selected = 0;
    for (int32_t i = 0; i <= last; ++i) {
        const QString name = QString::fromStdString(cls_array_text(names, i));
        ack_ << name;
        box->addItem(QString::fromStdString(cls_array_text(labels, i)));
        // The setting holds a name, so names are compared and not the labels the user sees.
        // Without a match the first row stays selected.
        if (name == QString::fromUtf8(set_scheme)) selected = static_cast<int>(i);
    }
    // An empty box gets -1, its value for no selection.
    box->setCurrentIndex(box->count() ? selected : -1);
    return true;
}

void OVPrefsGraphView::paneWillShow()
{
    // Filled once only: coming back to the tab must not overwrite choices that were made but not
    // accepted yet.
    if (inited_) return;
    inited_ = true;
    writeNote();
    populateButtonWithScheme(windowScheme_);
    // The font the graphs are drawn in: the face set, or where the machine
    // has no font of that name, the one it stands in with.
    const QString face = QString::fromUtf8(gr_screen.f.face);
    const QStringList fonts = prefs_font_list();
    // QFontInfo tells which family the system really uses for a face it does not have.
    prefs_populate_fonts(windowFont_, fonts, fonts.contains(face) ? face : QFontInfo(QFont(face)).family());
    shownFont_ = windowFont_->currentText();
    // A setting outside the list shows as "Automatic", the first entry.
    clipboardColor_->setCurrentIndex(set_copycolor >= 0 && set_copycolor < clipboardColor_->count() ? set_copycolor : 0);
    clipboardOverallMag_->setText(QString::number(gr_gpct.mag));
    clipboardHorizontalMag_->setText(QString::number(gr_gpct.xmag));
    clipboardVerticalMag_->setText(QString::number(gr_gpct.ymag));
}

void OVPrefsGraphView::acceptPrefs()
{
    if (!inited_) return;
    // When no schemes could be listed, ack_ is empty and the current scheme stays in force.
    if (!ack_.isEmpty() && windowScheme_->currentIndex() >= 0 && windowScheme_->currentIndex() < ack_.size()) {
        // The name from ack_ is stored, not the label in the box, and the copy is bounded by the
        // size of set_scheme.
        str_lcopy(set_scheme, ack_[windowScheme_->currentIndex()].toUtf8().constData(), sizeof set_scheme);
        set_pref_put_str("set_w", "scheme", set_scheme);
    }
    // A stand-in shown for a face the machine lacks is no choice of the
    // user's: the setting changes only when another font was picked.
    const QString font = windowFont_->currentText();
    // Three things must hold: a font is selected, it differs from the one first shown, and it is
    // not the face already set.
    if (!font.isEmpty() && font != shownFont_ && font != QString::fromUtf8(gr_screen.f.face)) {
        getOrvelString(font, gr_screen.f.face, sizeof gr_screen.f.face);
        // Saved before the notification, so the new face is in the store and in memory when graph
        // windows react.
        gr_gscreen_save();
        // The graph windows draw anew in the new face.
        kit_post(kGraphFontChangedNotification);
    }
    set_copycolor = clipboardColor_->currentIndex() >= 0 ? clipboardColor_->currentIndex() : 0;
    gr_gpct.mag = clipboardOverallMag_->text().toInt();
    gr_gpct.xmag = clipboardHorizontalMag_->text().toInt();
    gr_gpct.ymag = clipboardVerticalMag_->text().toInt();
    // One call stores the three sizes together, so it must come after all of them are set.
    gr_gpct_save();
}

// ---- the Windows pane ----

int OVPrefsWindowView::lastWindowIndex() { return prefs_last_window_index; }
void OVPrefsWindowView::setLastWindowIndex(int index) { prefs_last_window_index = index; }

OVPrefsWindowView::OVPrefsWindowView(QWidget* parent) : OVPrefsPane(parent)
{
    setObjectName("windowPreferenceView");
    auto* l = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("mainTableView");
    list_->setMaximumWidth(140);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("mainTabView");
    // The list on the left chooses the page, so the tabs' own bar is hidden; rows and tabs must
    // therefore stay in the same order.
    tabs_->tabBar()->hide();
    // The Results editor has no prefix, so its controls have plain names such as "fontName"; it is
    // also the only one with the scroll-back row.
    results_ = new OVPrefsWinInfoDelegate(QString(), true, tabs_);
    results_->setObjectName("Results");
    viewer_ = new OVPrefsWinInfoDelegate(QStringLiteral("viewer"), false, tabs_);
    viewer_->setObjectName("Viewer");
    auto* command = new QWidget(tabs_);
    command->setObjectName("Command");
    {
        auto* form = new QFormLayout(command);
        auto* name = new QComboBox(command);
        name->setObjectName("commandFontName");
        auto* size = new QComboBox(command);
        size->setObjectName("commandFontSize");
        form->addRow(QStringLiteral("Font:"), name);
        form->addRow(QStringLiteral("Size:"), size);
        // The Command and Data Editor fonts are bound to their keys here on construction, so these
        // tabs need no preparing in willSelectTab.
        commandFont_ = std::make_unique<OVPrefsFontChoice>("commandFont", name, size, true);
        // Each said as what it does (the settings' own names are no labels).
        for (const auto& [k, label] : {std::pair{"varkeyboard", "PREFS_CMD_CHK_VARKEYBOARD"}, std::pair{"revkeyboard", "PREFS_CMD_CHK_REVKEYBOARD"}}) {
            auto* c = new QCheckBox(localizedUIEXStringForCKey(label), command);
            c->setObjectName(k);
            // Set before the connection is made, so showing the stored state does not write it
            // back. From then on each click is stored at once, without waiting for acceptPrefs.
            c->setChecked(kit_pref_value(k) == "1");
            const std::string key = k;
            connect(c, &QCheckBox::toggled, c, [key](bool on) { kit_pref_set_bool(key.c_str(), on); });
            form->addRow(c);
        }
    }
    auto* editor = new QWidget(tabs_);
    editor->setObjectName("Data Editor");
    {
        auto* form = new QFormLayout(editor);
        auto* name = new QComboBox(editor);
        name->setObjectName("dataEditorFontName");
        auto* size = new QComboBox(editor);
        size->setObjectName("dataEditorFontSize");
        form->addRow(QStringLiteral("Font:"), name);
        form->addRow(QStringLiteral("Size:"), size);
        dataEditorFont_ = std::make_unique<OVPrefsFontChoice>("dataEditorFont", name, size, true);
    }
    graph_ = new OVPrefsGraphView(tabs_);
    // In the order of the numbers the windows' context menus open them by
    // (the graph view's 3, the Data Editor's 4).
    tabs_->addTab(results_, QStringLiteral("Results"));
    tabs_->addTab(viewer_, QStringLiteral("Viewer"));
    tabs_->addTab(command, QStringLiteral("Command"));
    tabs_->addTab(graph_, QStringLiteral("Graph"));
    tabs_->addTab(editor, QStringLiteral("Data Editor"));
    // Row i gets the title of tab i, which ties the two orders together whatever tabs are added.
    for (int i = 0; i < tabs_->count(); ++i) list_->addItem(tabs_->tabText(i));
    l->addWidget(list_);
    l->addWidget(tabs_, 1);
    // Both editors get their windows here, ahead of any tab being selected, because setup cannot
    // run without one.
    results_->setWinInfo(win_results());
    viewer_->setWinInfo(win_global(WIN_GLOBAL_VIEWER));
    // The list reports -1 when no row is current. The tab is prepared before it is turned to, so
    // the user never sees it unfilled.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        willSelectTab(row);
        tabs_->setCurrentIndex(row);
    });
    resize(QSize(640, 520));
}

// Calling this again for the same tab is harmless: both setup and the graph tab's paneWillShow
// return at once after their first run. An index without a page prepares nothing.
void OVPrefsWindowView::willSelectTab(int index)
{
    if (QWidget* w = tabs_->widget(index)) {
        if (w == results_) results_->setup();
        else if (w == viewer_) viewer_->setup();
        else if (w == graph_) graph_->paneWillShow();
    }
    prefs_last_window_index = index;
}

void OVPrefsWindowView::paneWillShow()
{
    // A remembered index that fits no tab, such as 9 with five tabs or a negative one, opens the
    // first.
    const int i = prefs_last_window_index >= 0 && prefs_last_window_index < tabs_->count() ? prefs_last_window_index : 0;
    willSelectTab(i);
    // The tab was prepared just above; with the list's signal held back, the page has to be turned
    // by hand below.
    const QSignalBlocker b(list_);
    list_->setCurrentRow(i);
    tabs_->setCurrentIndex(i);
}

void OVPrefsWindowView::acceptPrefs()
{
    results_->acceptPrefs();
    viewer_->acceptPrefs();
}

// ---- the Internet pane ----

OVPrefsInternetView::OVPrefsInternetView(QWidget* parent) : OVPrefsPane(parent)
{
    setObjectName("internetPreferenceView");
    auto* form = new QFormLayout(this);
    usehttpproxy_ = new QCheckBox(QStringLiteral("Use a proxy server"), this);
    usehttpproxy_->setObjectName("usehttpproxy");
    form->addRow(usehttpproxy_);
    httpproxyhost_ = int_field(this, "httpproxyhost");
    form->addRow(QStringLiteral("Host:"), httpproxyhost_);
    httpproxyport_ = int_field(this, "httpproxyport");
    // Admits 0 to 65535, the range of a TCP port number.
    httpproxyport_->setValidator(new QIntValidator(0, 65535, httpproxyport_));
    form->addRow(QStringLiteral("Port:"), httpproxyport_);
    usehttpproxyauth_ = new QCheckBox(QStringLiteral("Authorization required"), this);
    usehttpproxyauth_->setObjectName("usehttpproxyauth");
    form->addRow(usehttpproxyauth_);
    httpproxyuser_ = int_field(this, "httpproxyuser");
    form->addRow(QStringLiteral("User:"), httpproxyuser_);
    httpproxypw_ = int_field(this, "httpproxypw");
    httpproxypw_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Password:"), httpproxypw_);
    updateQuery_ = new QCheckBox(QStringLiteral("Check for updates"), this);
    updateQuery_->setObjectName("update_queryCheckbox");
    form->addRow(updateQuery_);
    updatePrompt_ = new QCheckBox(QStringLiteral("Ask before checking"), this);
    updatePrompt_->setObjectName("update_promptCheckbox");
    form->addRow(updatePrompt_);
    updateInterval_ = int_field(this, "update_intervalEntry");
    form->addRow(QStringLiteral("Every (days):"), updateInterval_);
    // The proxy's fields are for editing only while a proxy is used, and
    // the user and password only while it asks for them.
    connect(usehttpproxy_, &QCheckBox::toggled, this, [this] { enableProxyFields(); });
    connect(usehttpproxyauth_, &QCheckBox::toggled, this, [this] { enableProxyFields(); });
    // Both boxes start unchecked and have sent no signal yet, so the fields are disabled by hand
    // to match.
    enableProxyFields();
    resize(QSize(520, 340));
}

// Authorization counts only with the proxy itself on: if the proxy is switched off while
// authorization stays checked, user and password are disabled too, and the check mark is kept for
// later.
void OVPrefsInternetView::enableProxyFields()
{
    const bool proxy = usehttpproxy_->isChecked(), auth = proxy && usehttpproxyauth_->isChecked();
    // The casts give the list one element type, without which it could not be deduced from
    // different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(httpproxyhost_), static_cast<QWidget*>(httpproxyport_),
                       static_cast<QWidget*>(usehttpproxyauth_)})
        w->setEnabled(proxy);
    httpproxyuser_->setEnabled(auth);
    httpproxypw_->setEnabled(auth);
}

void OVPrefsInternetView::paneWillShow()
{
    // As with the graph tab, a second showing keeps what the user has typed.
    if (inited_) return;
    inited_ = true;
    // Without a host the box is shown unchecked, even if the switch is on, which agrees with how
    // acceptPrefs stores it.
    usehttpproxy_->setChecked(set_httpproxyhost[0] && set_httpproxy);
    httpproxyhost_->setText(stringWithOrvelString(set_httpproxyhost, false));
    httpproxyport_->setText(QString::number(set_httpproxyport));
    usehttpproxyauth_->setChecked(set_httpproxyauth != 0);
    httpproxyuser_->setText(stringWithOrvelString(set_httpproxyuser, false));
    httpproxypw_->setText(stringWithOrvelString(set_httpproxypw, false));
    updateQuery_->setChecked(set_update_query != 0);
    updatePrompt_->setChecked(set_update_prompt != 0);
    updateInterval_->setText(QString::number(set_update_interval));
    // A box that already had the right state sends no signal when set, so the fields' state is
    // worked out once more.
    enableProxyFields();
}

void OVPrefsInternetView::acceptPrefs()
{
    // Essential here: the fields of a pane never shown are empty, and taking them over would wipe
    // the host, user and password.
    if (!inited_) return;
    char buf[PATH_MAX_ORVEL];
    // One buffer serves host, user and password in turn, so each must be copied out before the
    // next is fetched.
    getOrvelString(httpproxyhost_->text(), buf, sizeof buf);
    if (std::strcmp(buf, set_httpproxyhost) != 0) str_lcopy(set_httpproxyhost, buf, sizeof set_httpproxyhost);
    // A proxy needs its host: a cleared host turns the proxy off.
    set_httpproxy = usehttpproxy_->isChecked() && set_httpproxyhost[0] ? 1 : 0;
    // An empty field gives port 0.
    int port = httpproxyport_->text().toInt();
    if (port < 0) port = 0;
    if (port != set_httpproxyport) set_httpproxyport = port;
    getOrvelString(httpproxyuser_->text(), buf, sizeof buf);
    if (std::strcmp(buf, set_httpproxyuser) != 0) str_lcopy(set_httpproxyuser, buf, sizeof set_httpproxyuser);
    getOrvelString(httpproxypw_->text(), buf, sizeof buf);
    if (std::strcmp(buf, set_httpproxypw) != 0) str_lcopy(set_httpproxypw, buf, sizeof set_httpproxypw);
    // Worked out after user and password are stored, since it needs both: a cleared password turns
    // authorization off although its box is checked.
    set_httpproxyauth = usehttpproxyauth_->isChecked() && set_httpproxyuser[0] && set_httpproxypw[0] ? 1 : 0;
    set_update_query = updateQuery_->isChecked() ? 1 : 0;
    set_update_prompt = updatePrompt_->isChecked() ? 1 : 0;
    // Taken as typed, without a range check here; savePreferences replaces anything outside 0 to
    // 180, so 365 becomes 7 when the preferences are saved.
    set_update_interval = updateInterval_->text().toInt();
}
