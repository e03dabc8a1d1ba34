/*
 * Runs the one shared import window: its controls fill opt_, opt_ drives a Java preview into a
 * frame, and OK turns the same opt_ into a command that is echoed and executed. Changes to the
 * file, the parsing options, the range or the forced types end in reloadData, which frees the old
 * frame, creates a new one and has Java fill it on this thread. The model borrows that frame
 * through dsa_, so dsaFree detaches it first. While locked_ is set, reloadData returns at once,
 * which keeps a rebuild from starting inside another.
 */
#include "gui/importdialogs/imd_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

#include "bridges/java_call.h"
#include "bridges/java_frames.h"
#include "bridges/java_nat_classes.h"
#include "data/dataset.h"
#include "gui/importdialogs/imd_preview.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_user_file.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "interp/macro/macro.h"
#include "unicode/loc_tables.h"

// These strings repeat the object names that buildRangeSheet gives the sheet and its two buttons;
// a rename there has to be made here too.
const kit_modal_window imd_range_modal{"rangeWindow", {"rangeOk", "rangeCancel", "Escape", "manager-close"}};

namespace {

OVImportDelimitedViewController* shared_dialog = nullptr;

QComboBox* combo(QWidget* parent, const char* name, std::initializer_list<const char*> keys)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (const char* k : keys) c->addItem(localizedUIEXStringForCKey(k));
    return c;
}

QCheckBox* check(QWidget* parent, const char* name, const char* key)
{
    auto* b = new QCheckBox(localizedUIEXStringForCKey(key), parent);
    b->setObjectName(name);
    return b;
}

QSpinBox* spin(QWidget* parent, const char* name, int max)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(1, max);
    s->setValue(1);
    return s;
}

}  // namespace

OVImportDelimitedViewController* OVImportDelimitedViewController::sharedInstance()
{
    if (!shared_dialog) {
        // The pointer is set before build() and reloadData() run. This first reload has no file
        // name yet, so it only sets the enabled states, the range button's text and the empty
        // preview.
        shared_dialog = new OVImportDelimitedViewController;
        shared_dialog->build();
        shared_dialog->reloadData();
        // The window goes before the program does, its frame with it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { close(); });
    }
    return shared_dialog;
}

void OVImportDelimitedViewController::close()
{
    // The qualified name is needed: plain close() here would be this static function, which hides
    // QWidget's. Before the dialog's first use there is nothing to close.
    if (shared_dialog) shared_dialog->QWidget::close();
}

void OVImportDelimitedViewController::open()
{
    OVImportDelimitedViewController* d = sharedInstance();
    kit_bring_front(d);
    kit_window_register("ImportDelimited", d);
}

OVImportDelimitedViewController::OVImportDelimitedViewController() : QWidget(nullptr, Qt::Window)
{
    setObjectName("ImportDelimited");
    setWindowTitle(localizedUIEXStringForCKey("IMPORT_DELIMITED_TITLE"));
    // shared_dialog keeps pointing at the window after it is closed, and the next open() shows the
    // same object again. Deleting on close would leave that pointer dangling.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void OVImportDelimitedViewController::build()
{
    auto* top = new QVBoxLayout(this);
    auto* file_row = new QHBoxLayout;
    file_row->addWidget(new QLabel(localizedUIEXStringForCKey("IMPORT_DELIMITED_LBL_FILE"), this));
    filename_ = new QLineEdit(this);
    filename_->setObjectName("filename");
    file_row->addWidget(filename_, 1);
    auto* browse = new QPushButton(localizedUIEXStringForCKey("IMPORT_DELIMITED_BTN_BROWSE"), this);
    browse->setObjectName("browseAction");
    file_row->addWidget(browse);
    top->addLayout(file_row);

    auto* grid = new QGridLayout;
    auto label = [this](const char* key) { return new QLabel(localizedUIEXStringForCKey(key), this); };
    // The order of the items is part of the logic: readControls stores the bare index in opt_, and
    // reloadData takes delimiter 5, the custom item, as the sign to enable the text field. The
    // names pop-up works alike, with index 3 enabling the row number. An item inserted in the
    // middle shifts these meanings.
    delimiter_ = combo(this, "delimiter",
                       {"IMPORT_DELIMITED_POPUP_DELIMITER_AUTOMATIC", "IMPORT_DELIMITED_POPUP_DELIMITER_COMMA",
                        "IMPORT_DELIMITED_POPUP_DELIMITER_TAB", "IMPORT_DELIMITED_POPUP_DELIMITER_SPACE",
                        "IMPORT_DELIMITED_POPUP_DELIMITER_WHITESPACE", "IMPORT_DELIMITED_POPUP_DELIMITER_CUSTOM"});
    delimiter_string_ = new QLineEdit(this);
    delimiter_string_->setObjectName("delimiterString");
    collapse_ = check(this, "treatSequentialDelimitersAsOne", "IMPORT_DELIMITED_CHK_SEQUENTIAL_DELIMITERS_AS_ONE");
    multi_ = check(this, "useMultiCharacterDelimiter", "IMPORT_DELIMITED_CHK_MULTI_CHARACTER_DELIMITER");
    names_ = combo(this, "useFirstRowForVariableNames",
                   {"IMPORT_DELIMITED_POPUP_VARNAMES_AUTOMATIC", "IMPORT_DELIMITED_POPUP_VARNAMES_ALWAYS",
                    "IMPORT_DELIMITED_POPUP_VARNAMES_NEVER", "IMPORT_DELIMITED_POPUP_VARNAMES_ROW"});
    first_row_value_ = spin(this, "firstRowValue", INT_MAX);
    binding_ = combo(this, "quoteBinding",
                     {"IMPORT_DELIMITED_POPUP_BINDQUOTE_LOOSE", "IMPORT_DELIMITED_POPUP_BINDQUOTE_STRICT",
                      "IMPORT_DELIMITED_POPUP_BINDQUOTE_NONE"});
    precision_ = combo(this, "precision",
                       {"IMPORT_DELIMITED_POPUP_PRECISION_DEFAULT", "IMPORT_DELIMITED_POPUP_PRECISION_FLOAT",
                        "IMPORT_DELIMITED_POPUP_PRECISION_DOUBLE"});
    case_ = combo(this, "variableCase",
                  {"IMPORT_DELIMITED_POPUP_CASE_LOWER", "IMPORT_DELIMITED_POPUP_CASE_UPPER",
                   "IMPORT_DELIMITED_POPUP_CASE_PRESERVE"});
    stripping_ = combo(this, "quoteStripping",
                       {"IMPORT_DELIMITED_POPUP_STRIPQUOTE_AUTOMATIC", "IMPORT_DELIMITED_POPUP_STRIPQUOTE_ALWAYS",
                        "IMPORT_DELIMITED_POPUP_STRIPQUOTE_NEVER"});
    encoding_ = new QComboBox(this);
    encoding_->setObjectName("textEncoding");
    // The item index is the encoding number itself, the same one that imd_sniff_encoding returns
    // when a file is chosen.
    for (int e = 0; e < 4; ++e) encoding_->addItem(QString::fromLatin1(imd_encoding_name(e)));
    range_button_ = new QPushButton(this);
    range_button_->setObjectName("setRangeAction");

    grid->addWidget(label("IMPORT_DELIMITED_LBL_DELIMITER"), 0, 0);
    grid->addWidget(delimiter_, 0, 1);
    grid->addWidget(delimiter_string_, 0, 2);
    grid->addWidget(collapse_, 1, 1);
    grid->addWidget(multi_, 1, 2);
    grid->addWidget(label("IMPORT_DELIMITED_LBL_VARNAMES"), 2, 0);
    grid->addWidget(names_, 2, 1);
    grid->addWidget(first_row_value_, 2, 2);
    grid->addWidget(label("IMPORT_DELIMITED_LBL_CASE"), 3, 0);
    grid->addWidget(case_, 3, 1);
    grid->addWidget(label("IMPORT_DELIMITED_LBL_BINDQUOTE"), 0, 3);
    grid->addWidget(binding_, 0, 4);
    grid->addWidget(label("IMPORT_DELIMITED_LBL_STRIPQUOTE"), 1, 3);
    grid->addWidget(stripping_, 1, 4);
    grid->addWidget(label("IMPORT_DELIMITED_LBL_PRECISION"), 2, 3);
    grid->addWidget(precision_, 2, 4);
    grid->addWidget(label("IMPORT_DELIMITED_LBL_ENCODING"), 3, 3);
    grid->addWidget(encoding_, 3, 4);
    grid->addWidget(range_button_, 3, 2);
    top->addLayout(grid);

    auto* pager = new QHBoxLayout;
    pager->addWidget(new QLabel(localizedUIEXStringForCKey("IMPORT_DELIMITED_LBL_PREVIEW"), this));
    pager->addStretch(1);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("progressIndicator");
    // An empty range makes QProgressBar a busy indicator, without a percentage.
    progress_->setRange(0, 0);
    progress_->setMaximumWidth(80);
    progress_->hide();
    pager->addWidget(progress_);
    range_label_ = new QLabel(this);
    range_label_->setObjectName("m_txtRange");
    pager->addWidget(range_label_);
    arrows_ = new QWidget(this);
    arrows_->setObjectName("arrowsButton");
    auto* arrows_row = new QHBoxLayout(arrows_);
    arrows_row->setContentsMargins(0, 0, 0, 0);
    prev_ = new QToolButton(arrows_);
    prev_->setObjectName("previous");
    prev_->setArrowType(Qt::LeftArrow);
    prev_->setToolTip(localizedUIEXStringForCKey("IMPORT_DELIMITED_BTN_SHOW_PREVIOUS_TIP"));
    next_ = new QToolButton(arrows_);
    next_->setObjectName("next");
    next_->setArrowType(Qt::RightArrow);
    next_->setToolTip(localizedUIEXStringForCKey("IMPORT_DELIMITED_BTN_SHOW_NEXT_TIP"));
    arrows_row->addWidget(prev_);
    arrows_row->addWidget(next_);
    pager->addWidget(arrows_);
    top->addLayout(pager);

    table_ = new OVImportDelimitedTableView(this);
    // The table is the model's parent, so the model lives as long as its view.
    model_ = new OVImportDelimitedModel(table_);
    table_->setModel(model_);
    top->addWidget(table_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(localizedUIEXStringForCKey("BTN_CANCEL"), this);
    cancel->setObjectName("cancel");
    auto* ok = new QPushButton(localizedUIEXStringForCKey("BTN_OK"), this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    top->addLayout(buttons);
    resize(760, 520);

    type_menu_ = new QMenu(this);
    type_menu_->setObjectName("typeMenu");
    auto item = [this](const char* name, const char* key, void (OVImportDelimitedViewController::*fn)()) {
        QAction* a = type_menu_->addAction(localizedMenuStringForCKey(key));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, fn] {
            type_menu_->hide();
            (this->*fn)();
        });
        return a;
    };
    item("forceNumeric", "IMPORT_DELIMITED_POPUP_SEL_FORCE_NUMERIC", &OVImportDelimitedViewController::forceNumeric);
    item("forceString", "IMPORT_DELIMITED_POPUP_SEL_FORCE_STRING", &OVImportDelimitedViewController::forceString);
    item("forceDefault", "IMPORT_DELIMITED_POPUP_SEL_RESET_TYPE", &OVImportDelimitedViewController::forceDefault);
    type_menu_->addSeparator();
    item("resetToDefaultTypes", "IMPORT_DELIMITED_POPUP_ALL_RESET_TYPE",
         &OVImportDelimitedViewController::resetToDefaultTypes);
    QAction* all = type_menu_->addAction(localizedMenuStringForCKey("POPUP_SELECT_ALL"));
    all->setObjectName("selectAll");
    connect(all, &QAction::triggered, table_, [this] {
        table_->selectAll();
        // selectAll takes in the row-number column as well, which has no type to force;
        // deselecting by column removes it again.
        table_->selectionModel()->select(model_->index(0, 0),
                                         QItemSelectionModel::Deselect | QItemSelectionModel::Columns);
    });
    // The items are set again whenever the menu is about to show, so their states follow the
    // selection and frame of that moment.
    connect(type_menu_, &QMenu::aboutToShow, this, &OVImportDelimitedViewController::validateMenu);

    buildRangeSheet();

    connect(filename_, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter and also when the field loses focus. Comparing with the
        // stored name keeps a mere visit to the field from running the preview again.
        if (filename_->text().toStdString() == opt_.filename) return;
        first_col_ = 0;
        // A file written as UTF-8 would be garbled by the default encoding:
        // the dialog starts at what the file's first bytes say.
        // (A FIFO or a device is not read here: the window thread would
        // wait on it; the preview's reader refuses it or waits where a
        // Break reaches.)
        if (QByteArray head; kit_read_regular(filename_->text(), &head, 1 << 20)) {
            const int e = imd_sniff_encoding(std::string(head.constData(), static_cast<size_t>(head.size())));
            if (e >= 0) {
                // Without the blocker, changing the encoding would call optionChanged, and the
                // file would be previewed once there and again below. A negative answer leaves the
                // user's encoding as it is.
                const QSignalBlocker quiet(encoding_);
                encoding_->setCurrentIndex(e);
            }
        }
        // reloadData looks at opt_ and not at the widgets, so the new name and encoding must be
        // copied first.
        readControls();
        // A new file is read even while the range sheet holds the rebuilds back.
        const bool was = suspend_;
        suspend_ = false;
        reloadData();
        suspend_ = was;
    });
    for (QComboBox* c : {delimiter_, names_, binding_, case_, stripping_, encoding_})
        connect(c, &QComboBox::currentIndexChanged, this, &OVImportDelimitedViewController::optionChanged);
    // Precision is stored for the command but does not rebuild the preview, unlike the six pop-ups
    // above.
    connect(precision_, &QComboBox::currentIndexChanged, this, [this] { readControls(); });
    for (QCheckBox* b : {collapse_, multi_})
        connect(b, &QCheckBox::toggled, this, &OVImportDelimitedViewController::optionChanged);
    // Both fields report when editing ends, not at each keystroke, so typing 120 as a row number
    // starts one preview and not three.
    connect(delimiter_string_, &QLineEdit::editingFinished, this, &OVImportDelimitedViewController::optionChanged);
    connect(first_row_value_, &QSpinBox::editingFinished, this, &OVImportDelimitedViewController::optionChanged);
    connect(browse, &QPushButton::clicked, this, &OVImportDelimitedViewController::browseAction);
    connect(range_button_, &QPushButton::clicked, this, &OVImportDelimitedViewController::setRangeAction);
    connect(ok, &QPushButton::clicked, this, &OVImportDelimitedViewController::okAction);
    connect(cancel, &QPushButton::clicked, this, [this] { QWidget::close(); });
    // Escape is the dialog's Cancel, as in every dialog.
    kit_window_action(this, this, "cancelOperation", QKeySequence(Qt::Key_Escape), [](QAction*) { return true; },
                      [this] { QWidget::close(); });
    connect(prev_, &QToolButton::clicked, this, [this] { arrowsClicked(0); });
    connect(next_, &QToolButton::clicked, this, [this] { arrowsClicked(1); });
    connect(table_, &OVImportDelimitedTableView::menuRequested, this, &OVImportDelimitedViewController::showTypeMenu);
}

void OVImportDelimitedViewController::buildRangeSheet()
{
    range_sheet_ = new QDialog(this);
    range_sheet_->setObjectName("rangeWindow");
    kit_set_modality(range_sheet_, Qt::WindowModal);
    auto* form = new QGridLayout(range_sheet_);
    // The row order here fixes the indexes of range_use_ and range_value_: 0 and 1 are the first
    // and last row, 2 and 3 the first and last column. rangeInOrder, setRangeAction and sheetEnded
    // all count on it.
    static const char* const names[4][3] = {
        {"useFirstRowRange", "firstRowRange", "IMPORT_DELIMITED_CHK_FIRST_ROW"},
        {"useLastRowRange", "lastRowRange", "IMPORT_DELIMITED_CHK_LAST_ROW"},
        {"useFirstColumnRange", "firstColumnRange", "IMPORT_DELIMITED_CHK_FIRST_COLUMN"},
        {"useLastColumnRange", "lastColumnRange", "IMPORT_DELIMITED_CHK_LAST_COLUMN"},
    };
    for (int i = 0; i < 4; ++i) {
        range_use_[i] = check(range_sheet_, names[i][0], names[i][2]);
        // These boxes are not connected to optionChanged: nothing typed in the sheet reaches opt_
        // or the preview until OK passes through sheetEnded.
        range_value_[i] = spin(range_sheet_, names[i][1], INT_MAX);
        form->addWidget(range_use_[i], i, 0);
        form->addWidget(range_value_[i], i, 1);
    }
    // The bounds are filled in any order (a first bound typed digit by
    // digit passes the last one on its way): OK checks each pair in use.
    auto* cancel = new QPushButton(localizedUIEXStringForCKey("BTN_CANCEL"), range_sheet_);
    cancel->setObjectName("rangeCancel");
    auto* ok = new QPushButton(localizedUIEXStringForCKey("BTN_OK"), range_sheet_);
    ok->setObjectName("rangeOk");
    form->addWidget(cancel, 4, 0);
    form->addWidget(ok, 4, 1);
    connect(cancel, &QPushButton::clicked, this, [this] { sheetEnded(0); });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (rangeInOrder()) sheetEnded(1);
    });
}

bool OVImportDelimitedViewController::rangeInOrder()
{
    // The rows, then the columns: a pair in use whose last bound comes
    // before its first is refused, and the sheet stays.
    static const char* const keys[2][2] = {{"IMPORT_DELIMITED_RANGE_MSGBOX_ROWS_REVERSED", "IMPORT_DELIMITED_RANGE_MSGBOX_ROWS_REVERSED_FMT"},
                                           {"IMPORT_DELIMITED_RANGE_MSGBOX_COLUMNS_REVERSED", "IMPORT_DELIMITED_RANGE_MSGBOX_COLUMNS_REVERSED_FMT"}};
    for (int pair = 0; pair < 2; ++pair) {
        QSpinBox* first = range_value_[2 * pair];
        QSpinBox* last = range_value_[2 * pair + 1];
        // A pair is compared only when both its boxes are checked, and equal bounds pass. Rows 5
        // to 5 mean a single row and are accepted; rows 5 to 3 are refused.
        if (!range_use_[2 * pair]->isChecked() || !range_use_[2 * pair + 1]->isChecked() || last->value() >= first->value())
            continue;
        char buf[1024];
        const char* info = loc_format(buf, sizeof buf, "ui_ex", keys[pair][1], "%d %d", first->value(), last->value());
        displayCriticalAlertSheet(range_sheet_, localizedUIEXStringForCKey(keys[pair][0]),
                                  info ? stringWithOrvelString(info) : QString());
        // The first bad pair ends the check, so with both reversed the user sees the alert about
        // rows first, and the one about columns at the next OK.
        return false;
    }
    return true;
}

void OVImportDelimitedViewController::readControls()
{
    // Copies the main window's controls only. The range comes in through sheetEnded and the forced
    // types through the menu's methods, so calling this at any time leaves both untouched.
    opt_.filename = filename_->text().toStdString();
    opt_.delimiter = delimiter_->currentIndex();
    opt_.delimiter_string = delimiter_string_->text().toStdString();
    opt_.collapse = collapse_->isChecked();
    opt_.multi_char = multi_->isChecked();
    opt_.names = names_->currentIndex();
    opt_.first_row_value = first_row_value_->value();
    opt_.quote_binding = binding_->currentIndex();
    opt_.precision = precision_->currentIndex();
    opt_.variable_case = case_->currentIndex();
    opt_.quote_stripping = stripping_->currentIndex();
    opt_.text_encoding = encoding_->currentIndex();
}

void OVImportDelimitedViewController::optionChanged()
{
    readControls();
    if (!suspend_) reloadData();
}

void OVImportDelimitedViewController::dsaFree()
{
    if (!dsa_) return;
    // The model holds the bare pointer, so it must let go before the frame is freed; in the other
    // order a repaint could read freed memory.
    model_->setFrame(nullptr, first_col_);
    // The frame is freed by name, the same name reloadData creates it under, so the old one has to
    // go before a new one is made.
    java_frame_free(IMD_FRAME_NAME);
    dsa_ = nullptr;
}

void OVImportDelimitedViewController::handleInvalid()
{
    progress_->hide();
    model_->setFrame(nullptr, first_col_);
    // Both callers have run dsaFree by now, so dsa_ is null, the variable count is taken as 0 and
    // the pager is hidden.
    checkPageState();
    valid_ = false;
}

void OVImportDelimitedViewController::reloadData()
{
    // Clearing the focus in sheetEnded, or a signal that arrives while Java fills the frame, can
    // lead back here; the lock makes such a call do nothing.
    if (locked_) return;
    delimiter_string_->setEnabled(opt_.delimiter == 5);
    first_row_value_->setEnabled(opt_.names == 3);
    range_button_->setText(localizedUIEXStringForCKey("IMPORT_DELIMITED_BTN_SET_RANGE") +
                           (imd_range_used(opt_) ? QStringLiteral(" *") : QString()));
    // The old frame goes before the file is looked at, so a name that is empty or wrong leaves an
    // empty table and not the previous file's data.
    dsaFree();
    // isFile is false for a missing path, a folder or a device. These end quietly with an empty
    // preview; the alert below is for a preview that ran and failed or a frame that could not be
    // created.
    if (opt_.filename.empty() || !QFileInfo(QString::fromStdString(opt_.filename)).isFile()) {
        handleInvalid();
        return;
    }
    const std::string args = imd_preview_args(opt_);
    progress_->show();
    dsa_ = java_frame_create(IMD_FRAME_NAME);
    // Starts as a failure code, so that a frame that could not be created takes the same path as a
    // preview that Java refused.
    int32_t rc = 909;
    if (dsa_) {
        // The lock covers the whole Java call and is lifted whatever it returns. The model's own
        // lock shows no rows meanwhile, though the model gets the new frame only afterwards, in
        // populateColumns.
        locked_ = true;
        model_->setLocked(true);
        // The preview runs at once on this thread; Java's polls must not
        // run the event loop meanwhile.
        java_poll_suspend(1);
        rc = java_call_main(IMD_PREVIEW_CLASS, "fillPreview", args.c_str(), 0);
        java_poll_suspend(0);
        locked_ = false;
        model_->setLocked(false);
    }
    if (rc == 0) {
        valid_ = true;
        populateColumns();
        progress_->hide();
        return;
    }
    // A failed run may have left a half-filled frame, so it is freed before the table is emptied
    // and the reason is asked for.
    dsaFree();
    handleInvalid();
    // The macro's name is passed as the argument and its text is read back right after the call.
    // That text is copied into a QString before the macro is emptied, and the emptying keeps an
    // old message from showing up at a later failure.
    java_call_main(IMD_PREVIEW_CLASS, "setErrorMsg", IMD_ERROR_MACRO, 0);
    const char* text = mac_find(IMD_ERROR_MACRO);
    const QString informative = text ? stringWithOrvelString(text) : QString();
    mac_set(IMD_ERROR_MACRO, "");
    gui_sheet_alert(localizedUIEXStringForCKey("IMPORT_DELIMITED_LBL_UNABLE_CREATE_PREVIEW"),
                    localizedUIEXStringForCKey("BTN_OK"), {}, {}, this, [](int) {}, informative);
}

void OVImportDelimitedViewController::populateColumns()
{
    // The reset brings in the new columns, so it must come before the widths are set.
    model_->setFrame(dsa_, first_col_);
    checkPageState();
    table_->setColumnWidth(0, 40);
    table_->resizeColumnToContents(0);
    // The row-number column fits its contents but takes no more than 200 pixels from the data.
    if (table_->columnWidth(0) > 200) table_->setColumnWidth(0, 200);
}

void OVImportDelimitedViewController::checkPageState()
{
    const int k = dsa_ ? java_frame_nvars(dsa_) : 0;
    // The count includes the row-number variable, so 251 variables are 250 data columns and still
    // fit one page without a pager.
    if (k <= IMD_PAGE_COLUMNS + 1) {
        arrows_->hide();
        range_label_->hide();
        return;
    }
    arrows_->show();
    range_label_->show();
    prev_->setEnabled(first_col_ > 0);
    // With 601 variables, offset 250 gives 250 + 250 + 1 = 501, below 601, so one more page
    // follows; at offset 500 the sum is 751 and the arrow is disabled.
    next_->setEnabled(first_col_ + IMD_PAGE_COLUMNS + 1 < k);
    char text[512];
    // For 601 variables the second page reads 251, 500 and 600: the first and last column shown,
    // then the total without the row numbers. On the third page min() cuts 750 down to 600.
    loc_format(text, sizeof text, "ui_ex", "IMPORT_DELIMITED_LBL_SHOWING_COLUMNS_RANGE_FMT", "%d %d %d", first_col_ + 1,
               std::min(first_col_ + IMD_PAGE_COLUMNS, k - 1), k - 1);
    range_label_->setText(stringWithOrvelString(text));
    layout()->activate();
}

void OVImportDelimitedViewController::arrowsClicked(int segment)
{
    const int k = dsa_ ? java_frame_nvars(dsa_) : 0;
    // The offset moves by whole pages, 0, 250, 500, and a step back never goes below 0.
    if (segment == 1 && first_col_ + IMD_PAGE_COLUMNS < k) first_col_ += IMD_PAGE_COLUMNS;
    else if (segment == 0 && first_col_ > 0) first_col_ = std::max(0, first_col_ - IMD_PAGE_COLUMNS);
    else return;
    // Turning a page runs the full preview again; populateColumns then hands the new offset to the
    // model.
    reloadData();
}

void OVImportDelimitedViewController::validateMenu()
{
    bool want[3] = {false, false, false};
    // The offset passed is 0 because kindOf takes table columns and adds the page offset itself;
    // passing first_col_ would count it twice.
    for (int c : table_->selectedPreviewColumns(0)) {
        const int k = model_->kindOf(c);
        // One fitting column is enough to enable an item: a plain string column can be forced
        // numeric, a plain numeric one forced to string, and a column forced either way can be
        // reset. A mixed selection may enable several items.
        if (k == 1) want[0] = true;
        if (k == -1) want[1] = true;
        if (k == 2 || k == -2) want[2] = true;
    }
    const bool frame = dsa_ != nullptr;
    const char* names[3] = {"forceNumeric", "forceString", "forceDefault"};
    for (int i = 0; i < 3; ++i)
        if (QAction* a = type_menu_->findChild<QAction*>(names[i])) a->setEnabled(frame && want[i]);
    for (const char* n : {"resetToDefaultTypes", "selectAll"})
        if (QAction* a = type_menu_->findChild<QAction*>(n)) a->setEnabled(frame);
}

void OVImportDelimitedViewController::showTypeMenu(const QPoint& global)
{
    validateMenu();
    type_menu_->popup(global);
}

void OVImportDelimitedViewController::forceNumeric()
{
    bool added = false;
    // The page offset is added here, so the set holds numbers valid across pages: table column 3
    // at offset 250 is stored as 253. insert().second is true only for a column not yet in the
    // set, and when none is new the preview is not run again.
    for (int c : table_->selectedPreviewColumns(first_col_)) added |= opt_.forced_numeric.insert(c).second;
    if (added) reloadData();
}

void OVImportDelimitedViewController::forceString()
{
    bool added = false;
    for (int c : table_->selectedPreviewColumns(first_col_)) added |= opt_.forced_string.insert(c).second;
    if (added) reloadData();
}

void OVImportDelimitedViewController::forceDefault()
{
    // The columns are taken as a copy up front, since reloadData resets the model and the
    // selection is lost with it.
    const QList<int> cols = table_->selectedPreviewColumns(first_col_);
    auto holds_all = [&cols](const std::set<int32_t>& s) {
        for (int c : cols)
            if (!s.count(c)) return false;
        // The loop alone would accept an empty selection, as no column is missing from the set;
        // this makes the answer false.
        return !cols.isEmpty();
    };
    // Goes on only when one of the two sets holds the whole selection. Columns 2 and 3 both forced
    // numeric pass; with 2 forced numeric and 3 not forced, nothing changes.
    if (!holds_all(opt_.forced_numeric) && !holds_all(opt_.forced_string)) return;
    for (int c : cols) {
        opt_.forced_numeric.erase(c);
        opt_.forced_string.erase(c);
    }
    reloadData();
}

void OVImportDelimitedViewController::resetToDefaultTypes()
{
    // Covers the forced columns of every page, not just the selected or visible ones, and skips
    // the preview when there is nothing to undo.
    if (opt_.forced_numeric.empty() && opt_.forced_string.empty()) return;
    opt_.forced_numeric.clear();
    opt_.forced_string.clear();
    reloadData();
}

void OVImportDelimitedViewController::okAction()
{
    // The data in memory go only once the user agrees, in the words every
    // window that replaces them uses.
    const int asked = gui_replace_data_alert();
    // Only 0 and 1000 go on; any other answer leaves the window open and the data alone. 1000 also
    // tells imd_command that there are variables to replace.
    if (asked != 0 && asked != 1000) return;
    const bool has_vars = asked == 1000;
    // Typed values reach the options.
    if (QWidget* f = focusWidget()) f->clearFocus();
    // Clearing the focus ends the editing in the current field, whose signal may already have
    // refreshed opt_ and the preview. Reading the controls once more makes the command match what
    // the window shows.
    readControls();
    QString path;
    // A path the command line could not read back is refused.
    if (!orvelQuotedCommandText(QString::fromStdString(opt_.filename), &path)) {
        gui_kit_beep();
        return;
    }
    // The command is built before the window closes, because closeEvent empties opt_.filename.
    const std::string cmd = imd_command(opt_, path.toStdString(), has_vars);
    execStringAndEcho(QString::fromStdString(cmd), true);
    QWidget::close();
}

void OVImportDelimitedViewController::browseAction()
{
    const QStringList filters{
        localizedUIEXStringForCKey("IMPORT_DELIMITED_FILE_FORMAT_POPUP_TEXT_FILES") + " (*.csv *.txt *.raw)",
        localizedUIEXStringForCKey("IMPORT_DELIMITED_FILE_FORMAT_POPUP_ALL_FILES") + " (*)"};
    const QString path = ov_panel_path(false, QString(), QString(), filters);
    if (path.isEmpty()) return;
    filename_->setText(path);
    // setText does not emit editingFinished, so it is sent by hand to run the same steps as a
    // typed name: back to the first page, encoding guess, preview.
    emit filename_->editingFinished();
    table_->setFocus();
}

void OVImportDelimitedViewController::setRangeAction()
{
    // The sheet is filled from opt_ at each showing, so values left behind by a cancelled visit
    // are replaced by those in force.
    const bool use[4] = {opt_.use_first_row, opt_.use_last_row, opt_.use_first_col, opt_.use_last_col};
    const int32_t val[4] = {opt_.first_row, opt_.last_row, opt_.first_col, opt_.last_col};
    for (int i = 0; i < 4; ++i) {
        range_use_[i]->setChecked(use[i]);
        QSignalBlocker block(range_value_[i]);
        range_value_[i]->setValue(val[i]);
    }
    // Kept from one showing to the next: raised over the dialog, which was
    // raised over it when the dialog came back.
    range_sheet_->show();
    kit_raise(range_sheet_);
}

void OVImportDelimitedViewController::sheetEnded(int code)
{
    // Clearing the focus makes a half-typed number count before the values are read. The lock
    // keeps any signal this sets off from starting a preview with the old range.
    locked_ = true;
    if (QWidget* f = range_sheet_->focusWidget()) f->clearFocus();
    locked_ = false;
    range_sheet_->hide();
    // Cancel leaves opt_ untouched, and the preview on screen still matches it.
    if (code == 0) return;
    opt_.use_first_row = range_use_[0]->isChecked();
    opt_.use_last_row = range_use_[1]->isChecked();
    opt_.use_first_col = range_use_[2]->isChecked();
    opt_.use_last_col = range_use_[3]->isChecked();
    opt_.first_row = range_value_[0]->value();
    opt_.last_row = range_value_[1]->value();
    opt_.first_col = range_value_[2]->value();
    opt_.last_col = range_value_[3]->value();
    reloadData();
}

void OVImportDelimitedViewController::closeEvent(QCloseEvent* e)
{
    // Closing keeps the options but not the file, nor its preview.
    filename_->setText(QString());
    // Emptying the field by code emits no editingFinished, so the stored name is cleared
    // separately; otherwise the reload below would read the file again.
    opt_.filename.clear();
    first_col_ = 0;
    // With no file name this frees the frame and empties the table, so a closed window holds no
    // preview data.
    reloadData();
    QWidget::closeEvent(e);
}
