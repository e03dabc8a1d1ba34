/*
 * Keeps two lists and a row of controls in step with preferences that hold the current theme's
 * styles. The controls write a changed style back as preference text, and the observers set in the
 * constructor then redraw the style list, so an edit reaches the list through the preferences and
 * not directly. Choosing a single other theme saves the current one, switches the store and
 * reloads the styles. Two flags steer this: filling_ mutes the theme list's signals while code
 * changes it, and deleting_ holds back the save after a deletion. The end of the code hooks the
 * pane into the Preferences window and gives scripts access to its parts.
 */
#include "gui/doedit/doedit_syntax_prefs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/doedit/doedit_theme.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/kit/kit_scintilla.h"
#include "gui/shell/prefs_color_well.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/prefs_window.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "unicode/loc_tables.h"

namespace {

// One row of the style list: the localization key of its caption and the preference that stores
// its style as text.
struct style_item {
    const char* label;
    const char* key;
};
// The order here is the order of the rows: a row number of colors_ is used directly as an index
// into this array, and the list shows that number plus one.
const style_item kStyles[] = {
    {"PREFS_SYNTAX_LBL_PLAIN_TEXT", "syntaxPlainText"},
    {"PREFS_SYNTAX_LBL_KEYWORDS", "syntaxKeywords"},
    {"PREFS_SYNTAX_LBL_COMMENTS", "syntaxComments"},
    {"PREFS_SYNTAX_LBL_FUNCTIONS", "syntaxFunctions"},
    {"PREFS_SYNTAX_LBL_MACROS", "syntaxMacros"},
    {"PREFS_SYNTAX_LBL_STRINGS", "syntaxStrings"},
    {"PREFS_SYNTAX_LBL_COMPOUND_STRINGS", "syntaxCompoundStrings"},
    {"PREFS_SYNTAX_LBL_NUMBERS", "syntaxNumbers"},
    {"PREFS_SYNTAX_LBL_OPERATORS", "syntaxOperators"},
    {"PREFS_SYNTAX_LBL_BRACE_MATCHING", "syntaxBraceMatch"},
    {"PREFS_SYNTAX_LBL_UNMATCHED_BRACES", "syntaxUnmatchedBrace"},
};
constexpr int kStyleCount = static_cast<int>(std::size(kStyles));

// Tells setStyleEntry which part of a style to replace; the other two parts keep their stored
// values.
enum { ENTRY_FORE, ENTRY_BOLD, ENTRY_ITALICS };

// The well's colour when there is no one colour to show: nothing is selected, no selected style
// can be read, or the selected styles differ. Two thirds comes to 170 of 255 in each channel.
QColor light_gray() { return QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3); }

// Parses the row's style afresh from its preference, so no copy is kept that could go stale. False
// means the text gave no style; callers then skip the row or draw it plainly.
bool style_of(int row, OVSyntaxStyle* s) { return ov_syntax_style_from_text(QString::fromStdString(kit_pref_text(kStyles[row].key)), s); }

QFont pane_font() { return prefs_font("dofileEditorFont"); }

// The selection model gives rows in no promised order, so they are sorted. Callers rely on this:
// the first entry is the topmost row, which sets the controls' reference style and the place to
// select after a deletion.
QList<int> selected_rows(const QTableWidget* t)
{
    QList<int> rows;
    for (const QModelIndex& i : t->selectionModel()->selectedRows()) rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Lets pane_state, a free function without a context argument, find the pane. It is the pane built
// last, or null once that one is gone.
OVPrefsSyntaxDelegate* g_pane = nullptr;

}  // namespace

QColor OVPrefsSyntaxDelegate::listedColor(const QColor& fore)
{
    // Converted to RGB first so that black given in another colour model is caught too. The
    // replacement survives QColor's 16-bit channels: 0.0001 of 65535 is about 6.6, which is not
    // rounded to zero, while the 8-bit red is still 0.
    const QColor c = fore.toRgb();
    if (c.redF() == 0 && c.greenF() == 0 && c.blueF() == 0) return QColor::fromRgbF(0.0001f, 0, 0, 1);
    return c;
}

// Builds the widgets, then connects them, then fills the lists. The selection models are connected
// before the first fill, so the filling_ flag has to cover the fill and the first selection.
OVPrefsSyntaxDelegate::OVPrefsSyntaxDelegate(QWidget* parent) : QWidget(parent)
{
    setObjectName("syntaxThemes");
    g_pane = this;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    auto* left = new QVBoxLayout;
    table_ = new QTableWidget(0, 1, this);
    table_->setObjectName("syntaxTableView");
    table_->setHorizontalHeaderLabels({QStringLiteral("name")});
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    left->addWidget(table_, 1);
    auto* buttons = new QHBoxLayout;
    add_ = new QToolButton(this);
    add_->setObjectName("syntaxAddButton");
    add_->setText(QStringLiteral("+"));
    add_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(add_);
    menu->setObjectName("syntaxAddMenu");
    QAction* dup = menu->addAction(localizedUIEXStringForCKey("PREFS_SYNTAX_MENU_DUPLICATE"));
    dup->setObjectName("duplicateAction");
    // The validators run when the menu is about to show, so this entry follows the selection of
    // that moment: it is enabled for exactly one selected theme.
    kit_action_set_validator(dup, [this](QAction*) { return selectedThemes().size() == 1; });
    connect(dup, &QAction::triggered, this, [this] { duplicateAction(); });
    menu->addSeparator();
    // A caption for the built-in themes below it; its validator refuses it each time the menu
    // opens.
    QAction* label = menu->addAction(localizedUIEXStringForCKey("PREFS_SYNTAX_MENU_DUPLICATE_DEFAULT"));
    label->setObjectName("disabledAction");
    kit_action_set_validator(label, [](QAction*) { return false; });
    for (const QString& name : OVSyntaxHighlightingTheme::sharedInstance()->defaultThemeNamesArray()) {
        QAction* a = menu->addAction(name);
        a->setObjectName("duplicateDefaultAction");
        connect(a, &QAction::triggered, this, [this, a] { duplicateDefaultAction(a->text()); });
    }
    connect(menu, &QMenu::aboutToShow, menu, [menu] { kit_menu_validate(menu); });
    add_->setMenu(menu);
    delete_ = new QPushButton(localizedUIStringForCKey("BTN_DELETE"), this);
    delete_->setObjectName("syntaxDeleteButton");
    connect(delete_, &QPushButton::clicked, this, [this] { deleteAction(); });
    buttons->addWidget(add_);
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    left->addLayout(buttons);
    row->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    colors_ = new QTableWidget(kStyleCount, 2, this);
    colors_->setObjectName("syntaxColorsTableView");
    colors_->setHorizontalHeaderLabels({QStringLiteral("line"), QStringLiteral("style")});
    colors_->horizontalHeader()->hide();
    colors_->verticalHeader()->hide();
    colors_->horizontalHeader()->setStretchLastSection(true);
    colors_->setColumnWidth(0, 28);
    colors_->setShowGrid(false);
    colors_->setSelectionBehavior(QAbstractItemView::SelectRows);
    colors_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    colors_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row height is the editor font's height plus 6, taken when the pane is built.
    colors_->verticalHeader()->setDefaultSectionSize(QFontMetrics(pane_font()).height() + 2 + 4);
    right->addWidget(colors_, 1);
    auto* controls = new QHBoxLayout;
    well_ = new OVColorWell(this);
    well_->setObjectName("syntaxFontColorWell");
    well_->onChosen = [this](const QColor& c) { fontColorAction(c); };
    bold_ = new QCheckBox(localizedUIEXStringForCKey("PREFS_SYNTAX_CHK_BOLD"), this);
    bold_->setObjectName("syntaxBoldCheckbox");
    italics_ = new QCheckBox(localizedUIEXStringForCKey("PREFS_SYNTAX_CHK_ITALICS"), this);
    italics_->setObjectName("syntaxItalicsCheckbox");
    // Connected to clicked and not toggled: setChecked and setCheckState called from code do not
    // emit clicked, so showing a selection in the boxes never writes a style back.
    connect(bold_, &QCheckBox::clicked, this, [this] { boldAction(); });
    connect(italics_, &QCheckBox::clicked, this, [this] { italicsAction(); });
    controls->addWidget(well_);
    controls->addWidget(bold_);
    controls->addWidget(italics_);
    controls->addStretch(1);
    right->addLayout(controls);
    row->addLayout(right, 3);

    well_->setEnabled(false);
    well_->setColor(light_gray());
    for (QCheckBox* b : {bold_, italics_}) b->setEnabled(false), b->setChecked(false), b->setTristate(false);

    connect(colors_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { colorTableViewSelectionDidChange(); });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { themeSelectionDidChange(); });
    // itemChanged also fires when reloadThemes puts new items in the list; without the flag each
    // of those would be taken for a name typed by the user.
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (!filling_) renameAction(it->row(), it->text());
    });

    // A click in a list's rows gives the list the keys (extending the
    // selection with Shift, editing a name).
    for (QTableWidget* t : {table_, colors_}) {
        t->viewport()->setFocusPolicy(Qt::ClickFocus);
        t->viewport()->setFocusProxy(t);
    }

    reloadStyles();
    reloadThemes();
    // -1 when the current theme is not among the saved ones; the list then starts with no
    // selection.
    const int current = static_cast<int>(names_.indexOf(OVSyntaxHighlightingTheme::sharedInstance()->currentThemeName()));
    if (current >= 0) {
        // Selecting the row here just shows what is already current, so the handler that saves and
        // switches themes is kept out.
        filling_ = true;
        table_->selectRow(current);
        filling_ = false;
    }
    // These observers also bring the pane's own edits back: setStyleEntry writes a preference and
    // the redraw follows from here. They refresh the list, not the well or the boxes.
    for (const style_item& s : kStyles) kit_pref_observe(s.key, this, [this] { reloadStyles(); });
    for (const char* k : {"selectedTextBackgroundColor", "backgroundColor", "dofileLineNumberForegroundColor",
                          "dofileLineNumberBackgroundColor"})
        kit_pref_observe(k, this, [this] { reloadStyles(); });
}

OVPrefsSyntaxDelegate::~OVPrefsSyntaxDelegate()
{
    // The observers' lambdas hold this pointer and must not outlive the pane.
    kit_pref_unobserve(this);
    // A newer pane may have taken the pointer over; the older one must then leave it alone.
    if (g_pane == this) g_pane = nullptr;
}

// ---- the lists ----------------------------------------------------------------------------

void OVPrefsSyntaxDelegate::reloadThemes()
{
    // Mutes both the rename handler and themeSelectionDidChange until the end, so callers that
    // want the new selection to take effect must select a row or call the handler afterwards.
    filling_ = true;
    // Read before names_ is replaced, since selectedThemes turns rows into names through it. Names
    // are remembered instead of rows because rows move: with A and C listed, a new B shifts C from
    // row 1 to row 2.
    const QStringList before = selectedThemes();
    names_ = OVSyntaxHighlightingTheme::savedThemeNames();
    table_->setRowCount(static_cast<int>(names_.size()));
    for (int i = 0; i < names_.size(); ++i) table_->setItem(i, 0, new QTableWidgetItem(names_[i]));
    table_->clearSelection();
    for (const QString& n : before)
        if (const int r = static_cast<int>(names_.indexOf(n)); r >= 0)
            table_->selectionModel()->select(table_->model()->index(r, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Without a theme there is nothing to edit (and the list stays so).
    if (names_.isEmpty()) colors_->setEnabled(false);
    filling_ = false;
}

// Replaces the items of all rows; the table deletes the ones it held. The selection belongs to the
// row indexes and not to the items, so the selected styles stay selected through a redraw.
void OVPrefsSyntaxDelegate::reloadStyles()
{
    const QFont base = pane_font();
    const QColor back = ov_pref_colour("backgroundColor", palette().color(QPalette::Base));
    const QColor margin_fore = ov_pref_colour("dofileLineNumberForegroundColor", palette().color(QPalette::Text));
    const QColor margin_back = ov_pref_colour("dofileLineNumberBackgroundColor", palette().color(QPalette::Window));
    for (int r = 0; r < kStyleCount; ++r) {
        auto* line = new QTableWidgetItem(QString::number(r + 1));
        line->setFont(base);
        line->setForeground(margin_fore);
        line->setBackground(margin_back);
        auto* style = new QTableWidgetItem(localizedUIEXStringForCKey(kStyles[r].label));
        // Each row starts from the plain editor font, so bold or italics of one style cannot carry
        // over to the next.
        QFont f = base;
        OVSyntaxStyle s;
        if (style_of(r, &s)) {
            style->setForeground(listedColor(s.fore));
            f.setBold(s.bold);
            f.setItalic(s.italics);
        } else {
            // A style that cannot be read keeps the plain font and takes the palette's button text
            // colour.
            style->setForeground(palette().color(QPalette::ButtonText));
        }
        style->setFont(f);
        style->setBackground(back);
        colors_->setItem(r, 0, line);
        colors_->setItem(r, 1, style);
    }
}

// Names come in list order. The bounds check covers a table row that has no name in names_.
QStringList OVPrefsSyntaxDelegate::selectedThemes() const
{
    QStringList out;
    for (int r : selected_rows(table_))
        if (r < names_.size()) out << names_[r];
    return out;
}

// A name that is not listed is ignored, so names_ must be reloaded before a new theme is selected.
// Outside a fill, selecting the row also runs themeSelectionDidChange, which makes the theme the
// current one.
void OVPrefsSyntaxDelegate::selectTheme(const QString& name, bool edit)
{
    const int r = static_cast<int>(names_.indexOf(name));
    if (r < 0) return;
    table_->selectRow(r);
    if (edit) table_->editItem(table_->item(r, 0));
}

// ---- the selected styles ------------------------------------------------------------------

void OVPrefsSyntaxDelegate::colorTableViewSelectionDidChange()
{
    // The first readable row sets the controls and later rows can just turn them to grey or mixed,
    // never back. For example, rows that are bold, plain, bold end as mixed: the second row
    // differs from the first, and the third changes nothing.
    const QList<int> rows = selected_rows(colors_);
    const bool any = !rows.isEmpty();
    well_->setEnabled(any);
    // Everything is reset before the rows are looked at, so a mixed state left by the previous
    // selection does not stay when the new one agrees.
    well_->setColor(light_gray());
    for (QCheckBox* b : {bold_, italics_}) b->setEnabled(any), b->setTristate(false), b->setChecked(false);
    if (!any) return;
    bool first = true;
    QColor shown;
    bool bold = false, italics = false;
    for (int r : rows) {
        OVSyntaxStyle s;
        if (!style_of(r, &s)) continue;
        const QColor c = s.fore.toRgb();
        if (first) {
            shown = c;
            well_->setColor(c);
            bold_->setChecked(bold = s.bold);
            italics_->setChecked(italics = s.italics);
            first = false;
            continue;
        }
        // Compared in 8-bit steps, so differences too small for a 0 to 255 channel still count as
        // the same colour.
        if (c.red() != shown.red() || c.green() != shown.green() || c.blue() != shown.blue()) well_->setColor(light_gray());
        if (s.bold != bold) bold_->setTristate(true), bold_->setCheckState(Qt::PartiallyChecked);
        if (s.italics != italics) italics_->setTristate(true), italics_->setCheckState(Qt::PartiallyChecked);
    }
}

// Reads each selected style, changes one part and writes the whole text back. The colour is used
// for ENTRY_FORE alone and the flag for the other two. Rows whose style cannot be read are left
// untouched.
void OVPrefsSyntaxDelegate::setStyleEntry(int which, bool on, const QColor& c)
{
    // The rows are a copy, so redraws set off by the writes do not disturb the loop.
    for (int r : selected_rows(colors_)) {
        OVSyntaxStyle s;
        if (!style_of(r, &s)) continue;
        if (which == ENTRY_FORE) s.fore = c;
        else if (which == ENTRY_BOLD) s.bold = on;
        else s.italics = on;
        kit_pref_set_text(kStyles[r].key, ov_syntax_style_text(s).toUtf8().constData());
    }
}

void OVPrefsSyntaxDelegate::fontColorAction(const QColor& c)
{
    if (selected_rows(colors_).isEmpty() || !well_->isEnabled()) return;
    setStyleEntry(ENTRY_FORE, false, c);
    // The well may have been grey for differing colours; now the styles written share this one.
    well_->setColor(c);
}

// A click on a box in the mixed state leaves it on or off; mixed counts as off.
void OVPrefsSyntaxDelegate::boldAction()
{
    if (selected_rows(colors_).isEmpty() || !bold_->isEnabled()) return;
    // In Qt's three-state cycle a click on a mixed box leads to checked, so the whole selection
    // turns bold. Without the third state the next clicks go plainly between on and off; left in
    // place, a click on an unchecked box would lead to mixed.
    bold_->setTristate(false);
    setStyleEntry(ENTRY_BOLD, bold_->checkState() == Qt::Checked, {});
}

void OVPrefsSyntaxDelegate::italicsAction()
{
    if (selected_rows(colors_).isEmpty() || !italics_->isEnabled()) return;
    italics_->setTristate(false);
    setStyleEntry(ENTRY_ITALICS, italics_->checkState() == Qt::Checked, {});
}

// ---- the themes ---------------------------------------------------------------------------

void OVPrefsSyntaxDelegate::themeSelectionDidChange()
{
    // Acts on a single selected theme. With none or several selected, just the Delete button is
    // updated and the current theme stays.
    if (filling_) return;
    const QStringList sel = selectedThemes();
    delete_->setEnabled(!sel.isEmpty());
    if (sel.size() != 1) return;
    OVSyntaxHighlightingTheme* store = OVSyntaxHighlightingTheme::sharedInstance();
    // Going from A to A and B and back to A ends here, with no save and no reload.
    if (sel[0] == store->currentThemeName()) return;
    // The edits of the theme being left go to its file first.
    if (!deleting_) store->saveCurrentTheme();
    // Must come after the save, which works on whichever theme is current at that moment.
    store->setCurrentThemeByName(sel[0]);
    reloadStyles();
    // The selected style rows have not changed, so no signal comes; the well and boxes are brought
    // to the new theme's values by hand.
    colorTableViewSelectionDidChange();
}

void OVPrefsSyntaxDelegate::duplicateAction()
{
    const QStringList sel = selectedThemes();
    if (sel.isEmpty()) return;
    const QString made = OVSyntaxHighlightingTheme::sharedInstance()->duplicateThemeNamed(sel[0]);
    // An empty name is the store's sign of failure; the list is then left as it was.
    if (made.isEmpty()) {
        gui_sheet_alert(localizedUIEXStringForCKey("PREFS_SYNTAX_MSGBOX_UNABLE_DUPLICATE_THEME"), {}, {}, {}, window(),
                        [](int) {}, localizedUIEXStringForCKey("PREFS_SYNTAX_MSGBOX_TOO_MANY_DUPLICATES"));
        return;
    }
    // The new name must be in names_ before selectTheme can find it. The name cell is then opened
    // for editing so that the copy can be renamed at once.
    reloadThemes();
    selectTheme(made, true);
}

void OVPrefsSyntaxDelegate::duplicateDefaultAction(const QString& name)
{
    if (name.isEmpty()) return;
    const QString made = OVSyntaxHighlightingTheme::sharedInstance()->duplicateDefaultThemeNamed(name);
    if (made.isEmpty()) {
        gui_sheet_alert(localizedUIEXStringForCKey("PREFS_SYNTAX_MSGBOX_UNABLE_DUPLICATE_DEFAULT_THEME"), {}, {}, {},
                        window(), [](int) {}, localizedUIEXStringForCKey("PREFS_SYNTAX_MSGBOX_WRITE_ERROR"));
        return;
    }
    // Same order as in duplicateAction: reload, then select and edit the copy.
    reloadThemes();
    selectTheme(made, true);
}

void OVPrefsSyntaxDelegate::deleteAction()
{
    const QStringList sel = selectedThemes();
    if (sel.isEmpty()) return;
    QString message;
    if (sel.size() == 1) {
        char buf[1024];
        loc_format(buf, sizeof buf, "ui_ex", "PREFS_SYNTAX_MSGBOX_DELETE_THEME_MSGFMT", "%s", sel[0].toUtf8().constData());
        message = QString::fromUtf8(buf);
    } else {
        message = localizedUIEXStringForCKey("PREFS_SYNTAX_MSGBOX_CONFIRM_DELETE_THEME");
    }
    // The names and the topmost row are taken now and copied into the callback, so the answer
    // applies to the themes the question named even if the selection has changed since.
    const int first_row = selected_rows(table_).value(0, -1);
    gui_sheet_alert(message, localizedUIStringForCKey("BTN_DELETE"), localizedUIStringForCKey("BTN_CANCEL"), {}, window(),
                    [this, sel, first_row](int answer) {
                        // Any other answer leaves the themes alone.
                        if (answer != 1000) return;
                        for (const QString& n : sel) OVSyntaxHighlightingTheme::sharedInstance()->deleteThemeNamed(n);
                        // The current theme may be one of those just deleted; saving it on the way
                        // to the next theme could write its file anew. The flag must be set before
                        // a row is selected and cleared after.
                        deleting_ = true;
                        reloadThemes();
                        // Rows still selected are themes that remained in the list. If none did,
                        // the row that moved up into the gap is chosen: deleting B from A, B, C
                        // selects row 1 again, now C. After deleting the last row nothing is
                        // selected, and the handler is called directly to disable Delete.
                        QList<int> rows = selected_rows(table_);
                        if (rows.size() >= 2) table_->selectRow(rows[0]);
                        else if (rows.isEmpty() && first_row >= 0 && first_row < names_.size()) table_->selectRow(first_row);
                        else themeSelectionDidChange();
                        deleting_ = false;
                    });
}

void OVPrefsSyntaxDelegate::renameAction(int row, const QString& typed)
{
    // names_ still holds the old name while the cell already shows the typed one. Equal texts mean
    // there is nothing to rename.
    if (row < 0 || row >= names_.size() || typed == names_[row]) return;
    const QString from = names_[row];
    QString error;
    OVSyntaxHighlightingTheme* store = OVSyntaxHighlightingTheme::sharedInstance();
    // A name that cannot be a file name is refused as a failed rename.
    if (!OVSyntaxHighlightingTheme::themeNameOk(typed) && !typed.isEmpty())
        error = localizedUIEXStringForCKey("PREFS_SYNTAX_MSGBOX_INVALID_THEME_NAME");
    // There are three outcomes: an error text brings an alert, an empty name without an error just
    // reloads the list, and a name is what the theme is now called. In the first two the reload
    // puts the stored names back in the cells.
    const QString made = error.isEmpty() ? store->renameThemeNamed(from, typed, &error) : QString();
    if (made.isEmpty() && !error.isEmpty()) {
        gui_alert_critical(localizedUIEXStringForCKey("PREFS_SYNTAX_MSGBOX_UNABLE_RENAME_THEME"), error);
        reloadThemes();
        return;
    }
    const bool was_current = store->currentThemeName() == from;
    // The reload tries to reselect the old name, which is gone after a rename, so the new one is
    // selected below.
    reloadThemes();
    if (made.isEmpty()) return;
    // The theme keeps being the current one under its new name.
    if (was_current) kit_pref_set_text("dofileEditorScheme", made.toUtf8().constData());
    // Comes after the preference is written: the selection handler compares this name with the
    // current one and would otherwise save and switch themes.
    selectTheme(made, false);
}

// ---- what a session reads -----------------------------------------------------------------

QString OVPrefsSyntaxDelegate::stateText(const QObject* part) const
{
    // Builds one line per row or control and drops the last line break at the end. An object that
    // is none of the five parts gives an empty text.
    QString out;
    if (part == colors_) {
        out += QStringLiteral("%1\n").arg(colors_->isEnabled() ? "enabled" : "disabled");
        const QList<int> sel = selected_rows(colors_);
        for (int r = 0; r < kStyleCount; ++r) {
            const QTableWidgetItem* it = colors_->item(r, 1);
            // Taken from the drawn item and not from the preference, so a black style reads as red
            // of about 0.0001.
            const QColor c = it->foreground().color();
            out += QStringLiteral("%1%2 %3 %4 %5 %6%7%8\n")
                       .arg(sel.contains(r) ? "[x] " : "")
                       .arg(colors_->item(r, 0)->text(), it->text())
                       .arg(c.redF(), 0, 'g', 4)
                       .arg(c.greenF(), 0, 'g', 4)
                       .arg(c.blueF(), 0, 'g', 4)
                       .arg(it->font().bold() ? " bold" : "", it->font().italic() ? " italics" : "");
        }
    } else if (part == table_) {
        const QList<int> sel = selected_rows(table_);
        for (int r = 0; r < names_.size(); ++r) out += (sel.contains(r) ? "[x] " : "") + names_[r] + QLatin1Char('\n');
        out += QStringLiteral("current: %1\n").arg(OVSyntaxHighlightingTheme::sharedInstance()->currentThemeName());
    } else if (part == well_) {
        out += QStringLiteral("%1 %2\n").arg(well_->color().name(), well_->isEnabled() ? "enabled" : "disabled");
    } else if (part == bold_ || part == italics_) {
        auto* b = static_cast<const QCheckBox*>(part);
        const Qt::CheckState s = b->checkState();
        out += QStringLiteral("%1 %2\n")
                   .arg(s == Qt::Checked ? "on" : s == Qt::PartiallyChecked ? "mixed" : "off", b->isEnabled() ? "enabled" : "disabled");
    }
    out.chop(1);
    return out;
}

namespace {

// Answers for the two lists, the well and the two boxes of the newest pane. False leaves the
// object unanswered and the output untouched.
bool pane_state(QObject* o, std::string* out)
{
    if (!g_pane || !o || o->parent() != g_pane) return false;
    if (o != g_pane->colorsTableView() && o != g_pane->tableView() && o != g_pane->fontColorWell() &&
        o != g_pane->boldCheckbox() && o != g_pane->italicsCheckbox())
        return false;
    *out = g_pane->stateText(o).toStdString();
    return true;
}

}  // namespace

// Needs to run before the Preferences window asks for its syntax pane, since it sets the hook that
// makes one.
void doedit_syntax_prefs_install()
{
    prefs_syntax_pane_maker = [](QWidget* parent) -> QWidget* { return new OVPrefsSyntaxDelegate(parent); };
    kit_script_kind k;
    k.find = [](QWidget* window, const std::string& rest) -> QObject* {
        // The pane's toolbar item, whose name has a blank.
        if (rest == "syntax") return window->findChild<QAction*>(QStringLiteral("Syntax Highlighting"));
        if (rest.rfind("syntax/", 0) != 0) return nullptr;
        auto* pane = window->findChild<OVPrefsSyntaxDelegate*>(QStringLiteral("syntaxThemes"));
        // The pane's own names carry its prefix, clear of the other panes'.
        const std::string part = rest.substr(7);
        // "syntax/" alone has no part name; the check also keeps part[0] below within the text.
        if (!pane || part.empty()) return nullptr;
        // Upper-cases the first letter to form the object name: "syntax/boldCheckbox" looks for
        // "syntaxBoldCheckbox".
        return pane->findChild<QObject*>(QStringLiteral("syntax") + QChar(part[0]).toUpper() +
                                         QString::fromStdString(part.substr(1)));
    };
    kit_script_kind_add("Preferences", std::move(k));
    kit_script_add_state(pane_state);
}
