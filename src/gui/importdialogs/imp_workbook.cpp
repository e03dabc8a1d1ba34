/*
 * Runs the workbook import dialog, from choosing a file to executing the import command. A path
 * typed or browsed to goes through listSheets, which opens the book and fills the sheet list;
 * chooseSheet then writes the sheet's used area into the range field, and loadData reads one page
 * of columns into the preview dataset. The open book is cached by path, and key_ describes the
 * preview now loaded, so a request for the same cells is not read again. Fields set by code are
 * changed with their signals blocked, and the load is then called once by hand. Sheet positions
 * are held from 0, while range texts and imp_cell_area count from 1. OK builds the command from
 * the widgets, not from the preview.
 */
#include "gui/importdialogs/imp_workbook.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <new>

#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_column.h"
#include "fileio/xl/xl_kit.h"
#include "gui/importdialogs/imp_preview_model.h"
#include "gui/importdialogs/imp_workbook_cmd.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/main/latency_probe.h"
#include "gui/main/vars_model.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "unicode/loc_tables.h"

// The first two names in each list are spelled like the object names the constructor gives the OK
// and Cancel buttons; keep them the same when renaming one.
const kit_modal_window iwb_modal{"ImportWorkbook", {"ok", "cancel", "Escape", "manager-close"}};
const kit_modal_window iwb_range_modal{"rangeDlg", {"rangeOk", "rangeCancel", "Escape", "manager-close"}};

namespace {

// The cap counts the book's sheets, including those skipped as empty, so a used sheet after the
// first 500 is not listed.
constexpr int IWB_MAX_SHEETS = 500;
constexpr size_t IWB_SHEET_TITLE_MAX = 31;  // bytes of a sheet's name in its item
const char* const IWB_NO_PREVIEW_MEMORY = "Unable to allocate memory for preview.";

QString iwb_ex(const char* key) { return localizedUIEXStringForCKey(key); }

// The "ui_ex" template of key filled as loc_format fills it.
template <typename... A>
QString iwb_fmt(const char* key, const char* fmt, A... args)
{
    char buf[1024];
    // A null result falls back to the key itself, so the caller still gets a text to show. The
    // result is turned into a QString before buf goes out of scope.
    const char* s = loc_format(buf, sizeof buf, "ui_ex", key, fmt, args...);
    return s ? stringWithOrvelString(s) : QString::fromLatin1(key);
}

std::string iwb_cell(int32_t col, int32_t row)
{
    char buf[32];
    return xls_cell_label(col, row, buf);
}

// The path field as a file-system path, trimmed; false when it cannot be had.
bool iwb_path(const QLineEdit* field, std::string* out)
{
    // On failure *out keeps its old value, so callers test the result before using the path.
    // Blanks around the typed path are dropped and do not make it a different file for the cache.
    char buf[ORVEL_PATH_BUFFER];
    if (!getOrvelFileSystemRepresentation(field->text().trimmed(), buf)) return false;
    *out = buf;
    return true;
}

void iwb_no_memory_alert()
{
    gui_alert_critical(QString::fromLatin1(IWB_NO_PREVIEW_MEMORY), QString(), iwb_ex("BTN_OK"));
}

}  // namespace

// Builds the widgets and connects them last, so setting initial values starts no load. The preview
// dataset does not exist yet: setupWithFilename has to succeed before the dialog is shown.
OVWorkbookImportDialog::OVWorkbookImportDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("ImportWorkbook");
    setWindowTitle(iwb_ex("IMPORT_WORKBOOK_TITLE"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    grid->addWidget(new QLabel(iwb_ex("IMPORT_WORKBOOK_LBL_FILE"), this), 0, 0);
    file_ = new QLineEdit(this);
    file_->setObjectName("m_edtFile");
    grid->addWidget(file_, 0, 1);
    auto* browse = new QPushButton(iwb_ex("BTN_BROWSE"), this);
    browse->setObjectName("browseAction");
    grid->addWidget(browse, 0, 2);

    grid->addWidget(new QLabel(iwb_ex("IMPORT_WORKBOOK_LBL_WORKSHEET"), this), 1, 0);
    worksheet_ = new QComboBox(this);
    worksheet_->setObjectName("m_cbWorksheet");
    grid->addWidget(worksheet_, 1, 1, 1, 2);

    grid->addWidget(new QLabel(iwb_ex("IMPORT_WORKBOOK_LBL_CELL_RANGE"), this), 2, 0);
    range_ = new QLineEdit(this);
    range_->setObjectName("m_edtCellRange");
    grid->addWidget(range_, 2, 1);
    range_button_ = new QPushButton(QStringLiteral("..."), this);
    range_button_->setObjectName("m_btnCellRange");
    range_button_->setEnabled(false);
    grid->addWidget(range_button_, 2, 2);

    auto* options = new QHBoxLayout;
    layout->addLayout(options);
    names_ = new QCheckBox(iwb_ex("IMPORT_WORKBOOK_CHK_FIRST_ROW_AS_VARNAMES"), this);
    names_->setObjectName("m_btnCheckVNames");
    options->addWidget(names_);
    options->addWidget(new QLabel(iwb_ex("IMPORT_WORKBOOK_LBL_VARNAME_CASE"), this));
    case_ = new QComboBox(this);
    case_->setObjectName("m_cbVariableCase");
    for (const char* k : {"IMPORT_WORKBOOK_CASE_PRESERVE", "IMPORT_WORKBOOK_CASE_LOWER", "IMPORT_WORKBOOK_CASE_UPPER"})
        case_->addItem(iwb_ex(k));
    // The pop-up shows the case the setting gives (preserve for the
    // command's default).
    case_->setCurrentIndex(set_importcase >= 0 && set_importcase <= 2 ? set_importcase : 0);
    // Letter case matters only for names taken from the first row; loadData makes this follow the
    // names check box.
    case_->setEnabled(false);
    options->addWidget(case_);
    strings_ = new QCheckBox(iwb_ex("IMPORT_WORKBOOK_CHK_IMPORT_ALL_AS_STRINGS"), this);
    strings_->setObjectName("m_btnCheckString");
    options->addWidget(strings_);
    options->addStretch();

    auto* status = new QHBoxLayout;
    layout->addLayout(status);
    txt_preview_ = new QLabel(iwb_ex("IMPORT_WORKBOOK_LBL_PREVIEW"), this);
    txt_preview_->setObjectName("m_txtPreview");
    txt_preview_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    status->addWidget(txt_preview_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("progressIndicator");
    // An empty span from 0 to 0 makes Qt draw a busy bar without a percentage, as the length of a
    // load is not known beforehand.
    progress_->setRange(0, 0);
    progress_->setMaximumWidth(80);
    progress_->hide();
    status->addWidget(progress_);
    txt_range_ = new QLabel(this);
    txt_range_->setObjectName("m_txtRange");
    status->addWidget(txt_range_);
    arrows_ = new QWidget(this);
    arrows_->setObjectName("arrowsButton");
    auto* arrows = new QHBoxLayout(arrows_);
    arrows->setContentsMargins(0, 0, 0, 0);
    previous_ = new QToolButton(arrows_);
    previous_->setObjectName("previousColumns");
    previous_->setArrowType(Qt::LeftArrow);
    previous_->setToolTip(iwb_ex("IMPORT_WORKBOOK_BTN_PREVIOUS_COL_TIP"));
    next_ = new QToolButton(arrows_);
    next_->setObjectName("nextColumns");
    next_->setArrowType(Qt::RightArrow);
    next_->setToolTip(iwb_ex("IMPORT_WORKBOOK_BTN_NEXT_COL_TIP"));
    arrows->addWidget(previous_);
    arrows->addWidget(next_);
    status->addWidget(arrows_);

    table_ = new QTableView(this);
    table_->setObjectName("tableView");
    model_ = new OVImportPreviewModel(table_, true);
    table_->setModel(model_);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setMinimumSize(560, 260);
    layout->addWidget(table_, 1);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    auto* cancel = new QPushButton(iwb_ex("BTN_CANCEL"), this);
    cancel->setObjectName("cancel");
    auto* ok = new QPushButton(iwb_ex("BTN_OK"), this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    // The cell-range sheet.
    range_dlg_ = new QDialog(this);
    range_dlg_->setObjectName("rangeDlg");
    range_dlg_->setWindowTitle(iwb_ex("IMPORT_WORKBOOK_CELL_RANGE_TITLE"));
    // Window modality holds back the import dialog while its cell-range sheet is open, not the
    // program's other windows.
    kit_set_modality(range_dlg_, Qt::WindowModal);
    auto* rl = new QGridLayout(range_dlg_);
    rl->addWidget(new QLabel(iwb_ex("IMPORT_WORKBOOK_CELL_RANGE_LBL_UPPER_LEFT"), range_dlg_), 0, 0);
    rl->addWidget(new QLabel(iwb_ex("IMPORT_WORKBOOK_CELL_RANGE_LBL_LOWER_RIGHT"), range_dlg_), 1, 0);
    c0_ = new QLineEdit(range_dlg_);
    c0_->setObjectName("m_wndC0");
    r0_ = new QLineEdit(range_dlg_);
    r0_->setObjectName("m_wndR0");
    c1_ = new QLineEdit(range_dlg_);
    c1_->setObjectName("m_wndC1");
    r1_ = new QLineEdit(range_dlg_);
    r1_->setObjectName("m_wndR1");
    rl->addWidget(c0_, 0, 1);
    rl->addWidget(r0_, 0, 2);
    rl->addWidget(c1_, 1, 1);
    rl->addWidget(r1_, 1, 2);
    auto* reset = new QPushButton(iwb_ex("BTN_RESET"), range_dlg_);
    reset->setObjectName("rangeReset");
    auto* rcancel = new QPushButton(iwb_ex("BTN_CANCEL"), range_dlg_);
    rcancel->setObjectName("rangeCancel");
    auto* rok = new QPushButton(iwb_ex("BTN_OK"), range_dlg_);
    rok->setObjectName("rangeOk");
    rl->addWidget(reset, 2, 0);
    rl->addWidget(rcancel, 2, 1);
    rl->addWidget(rok, 2, 2);

    // textChanged is also sent when code sets the text, which is why such changes are made under a
    // QSignalBlocker. The signals activated and clicked, used for the sheet list and the check
    // boxes, are not sent by setCurrentIndex or setChecked.
    connect(file_, &QLineEdit::textChanged, this, [this] { listSheets(); });
    connect(range_, &QLineEdit::textChanged, this, [this] { loadData(true); });
    connect(worksheet_, &QComboBox::activated, this, [this] { chooseSheet(); });
    connect(names_, &QCheckBox::clicked, this, [this] { loadData(false); });
    connect(strings_, &QCheckBox::clicked, this, [this] { loadData(false); });
    connect(previous_, &QToolButton::clicked, this, [this] { pageColumns(-1); });
    connect(next_, &QToolButton::clicked, this, [this] { pageColumns(1); });
    connect(range_button_, &QPushButton::clicked, this, [this] { openRangeSheet(); });
    connect(reset, &QPushButton::clicked, this, [this] { resetRangeFields(); });
    connect(rok, &QPushButton::clicked, this, [this] { rangeButton(1); });
    connect(rcancel, &QPushButton::clicked, this, [this] { rangeButton(0); });
    connect(ok, &QPushButton::clicked, this, [this] { okAction(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    connect(browse, &QPushButton::clicked, this, [this] {
        QFileDialog* panel = ov_file_panel(false, iwb_ex("DLG_TITLE_OPEN"));
        panel->setFileMode(QFileDialog::ExistingFile);
        panel->setNameFilter(QStringLiteral("(*.xlsx *.xls)"));
        QStringList paths;
        if (!ov_run_panel(panel, &paths) || paths.isEmpty()) return;
        {
            // With the signal blocked, the call below lists the sheets once. It also does so when
            // the same path is picked again, where textChanged would not be sent.
            const QSignalBlocker quiet(file_);
            file_->setText(paths.front());
        }
        listSheets();
    });
}

OVWorkbookImportDialog::~OVWorkbookImportDialog()
{
    // The view lets go of the model before the dataset is freed. The child widgets are destroyed
    // only after this body ends and must not read freed data through the model.
    table_->setModel(nullptr);
    if (dsa_) ds_free(dsa_);
}

// Call once, right after construction, as it allocates the dataset that loadData fills and the
// destructor frees. On false the memory alert has already been shown and the caller has only to
// delete the dialog.
bool OVWorkbookImportDialog::setupWithFilename(const char* path)
{
    filename_ = path ? std::string(path).substr(0, ORVEL_PATH_BUFFER - 1) : std::string();
    dsa_ = imp_preview_dataset_new();
    if (!dsa_) {
        iwb_no_memory_alert();
        return false;
    }
    model_->setDataset(dsa_);
    key_ = {};
    if (path) setWindowTitle(stringWithOrvelString(path).trimmed());
    // With no variables and no sheets yet, this hides the pager and disables the sheet list.
    checkPageState();
    return true;
}

// The key goes with the book because it holds plain pointers to the book and its sheet. A later
// book could be allocated at the same address and would then pass for the one already shown.
void OVWorkbookImportDialog::releaseBook()
{
    book_.reset();
    key_ = {};
}

// Returns the open book for path, loading it only when another path or none is held. The pointer
// belongs to book_ and is valid until the next releaseBook. On null, error_, memory_error_ and
// too_large_ tell why, and they last only until the next call, which clears them even when the
// cached book is returned.
xlk_book* OVWorkbookImportDialog::getBook(const std::string& path)
{
    error_.clear();
    memory_error_ = too_large_ = false;
    if (book_ && filename_ == path) return book_.get();
    releaseBook();
    txt_preview_->setText(iwb_ex("IMPORT_WORKBOOK_LBL_PREVIEW_LOADING"));
    // Loading blocks the event loop, so the label is painted at once; an ordinary update would
    // wait until the load was over.
    txt_preview_->repaint();
    progress_->show();
    // The binary format first, then the XML one; a file too large for the
    // first is not tried as the second.
    QElapsedTimer clock;
    clock.start();
    for (const bool xlsx : {false, true}) {
        std::unique_ptr<xlk_book> b;
        try {
            b = std::make_unique<xlk_book>(xlsx);
            if (b->load(path.c_str())) {
                b->set_locale("UTF-8");
                if (mw_probe_on()) mw_probe_note("workbook_open", static_cast<double>(clock.nsecsElapsed()) / 1e6);
                progress_->hide();
                // The path and the book are stored together, on success only. After a failed load
                // book_ stays null, so the next call tries again whatever filename_ holds.
                filename_ = path.substr(0, ORVEL_PATH_BUFFER - 1);
                book_ = std::move(b);
                return book_.get();
            }
            // The second attempt overwrites the first one's text, so when both formats fail the
            // XML reader's message is the one reported.
            error_ = b->error_message().substr(0, 1023);
        } catch (const std::bad_alloc&) {
            // Running out of memory ends both attempts. The text left by an earlier attempt is
            // dropped, since it would not be the reason for the failure.
            error_.clear();
            memory_error_ = true;
            break;
        }
        if (!xlsx && xls_file_size(path.c_str()) > IMP_WORKBOOK_MAX_BYTES) {
            too_large_ = true;
            break;
        }
    }
    progress_->hide();
    return nullptr;
}

// Explains the last getBook failure and must run before another getBook clears the reasons. The
// size limit is tested first, because the failed binary attempt may have left a text in error_ as
// well.
void OVWorkbookImportDialog::reportOpenFailure()
{
    QString message = iwb_ex("Unable to load workbook file.");
    QString info;
    if (too_large_) {
        message = iwb_ex("IMPORT_WORKBOOK_MSGBOX_FILE_TOO_LARGE");
        info = iwb_fmt("IMPORT_WORKBOOK_MSGBOX_FILE_TOO_LARGE_FMT", "%d", 40);
    } else if (memory_error_) {
        info = iwb_ex("Insufficient memory is available for reading the workbook file.");
    } else if (!error_.empty()) {
        info = iwb_fmt("MSGBOX_ERROR_FMT", "%s", error_.c_str());
    } else {
        info = iwb_ex("An unknown error occurred while reading the workbook file.");
    }
    displayCriticalAlertSheet(this, message, info);
}

// Rebuilds everything that depends on the path. The old sheets and range go first, so an early
// return leaves no sheet of the previous file to choose.
void OVWorkbookImportDialog::listSheets()
{
    sheets_.clear();
    worksheet_->clear();
    {
        // Without the blocker, clearing the field would start loadData while the sheet list is
        // being rebuilt.
        const QSignalBlocker quiet(range_);
        range_->clear();
    }
    range_button_->setEnabled(false);
    std::string path;
    if (!iwb_path(file_, &path)) {
        gui_sheet_alert_critical(iwb_ex("IMPORT_WORKBOOK_MSGBOX_UNABLE_TO_CONVERT_FILENAME_1"), {}, {}, {}, this, nullptr,
                                 iwb_ex("IMPORT_WORKBOOK_MSGBOX_UNABLE_TO_CONVERT_FILENAME_2"));
        return;
    }
    xlk_book* book = getBook(path);
    if (!book) {
        progress_->hide();
        // Half-typed paths of missing files pass without a word.
        if (QFileInfo(QString::fromStdString(path)).isFile()) {
            reportOpenFailure();
            // Emptying the field with its signal on would call listSheets again from within
            // itself.
            const QSignalBlocker quiet(file_);
            file_->clear();
        }
        loadData(true);
        return;
    }
    const int32_t n = std::min(book->sheet_count(), IWB_MAX_SHEETS);
    for (int32_t i = 0; i < n; ++i) {
        // The loop index is stored in the entry because skipped sheets make list positions and
        // book positions differ: if sheet 1 of 0 to 2 is empty, item 1 stands for book sheet 2.
        const xlk_sheet* s = book->sheet(i);
        if (!s || s->name().empty()) continue;
        // The kit's last row and column are one past the last used ones.
        if (s->last_row() - 1 < s->first_row()) continue;
        // From here on both ends are inclusive and count from 0: a last_row of 120 is stored as
        // 119, and a first_row of 0 stays 0.
        SheetInfo info{s->name(), i, s->first_col(), s->first_row(), s->last_col() - 1, s->last_row() - 1};
        sheets_.push_back(info);
        // Only the title shown is cut; the entry keeps the whole name. Adding 1 turns the stored
        // positions into cell names, so column 5, row 119 appears as F120.
        const std::string title = info.name.substr(0, IWB_SHEET_TITLE_MAX) + " " +
                                  iwb_cell(info.firstCol + 1, info.firstRow + 1) + ":" +
                                  iwb_cell(info.lastCol + 1, info.lastRow + 1);
        worksheet_->addItem(stringWithOrvelString(title.c_str()), i);
    }
    // Setting the index from code does not send activated, so chooseSheet has to be called
    // directly.
    if (worksheet_->count() > 0) worksheet_->setCurrentIndex(0);
    chooseSheet();
}

// List items and sheets_ are filled in step, so the item's position is the index. Null means that
// nothing is selected. The pointer is into sheets_ and is invalid once listSheets clears it.
const OVWorkbookImportDialog::SheetInfo* OVWorkbookImportDialog::selectedSheet() const
{
    const int item = worksheet_->currentIndex();
    return item >= 0 && item < static_cast<int>(sheets_.size()) ? &sheets_[static_cast<size_t>(item)] : nullptr;
}

// Converts positions from 0 to the form counted from 1, both ends inclusive: columns 0 to 5 and
// rows 0 to 119 become {1, 1, 6, 120}.
imp_cell_area OVWorkbookImportDialog::usedArea(const SheetInfo& s) const
{
    return {s.firstCol + 1, s.firstRow + 1, s.lastCol + 1, s.lastRow + 1};
}

void OVWorkbookImportDialog::chooseSheet()
{
    // With no sheet listed the range stays empty and the preview is cleared.
    if (const SheetInfo* s = selectedSheet()) {
        // The text is set quietly so that the load below is the only one; a range typed for the
        // former sheet is replaced.
        const QSignalBlocker quiet(range_);
        range_->setText(QString::fromStdString(imp_range_text(usedArea(*s))));
    }
    loadData(true);
}

// Clearing key_ matters as much as emptying the data: otherwise the next request for the same
// cells would count as already loaded and the table would stay empty.
void OVWorkbookImportDialog::clearPreview()
{
    imp_preview_dataset_empty(dsa_);
    key_ = {};
    range_columns_ = 0;
    model_->reset(0);
    checkPageState();
    txt_preview_->setText(iwb_ex("IMPORT_WORKBOOK_LBL_PREVIEW"));
}

// Brings the preview in line with the widgets. With first_page the view returns to the first
// columns, as for a new file, sheet or range; without it the page is kept, as for paging and the
// check boxes.
void OVWorkbookImportDialog::loadData(bool first_page)
{
    QElapsedTimer clock;
    clock.start();
    if (first_page) page_ = 0;
    case_->setEnabled(names_->isChecked());
    std::string path;
    if (!iwb_path(file_, &path)) {
        txt_preview_->setText(iwb_ex("IMPORT_WORKBOOK_LBL_PREVIEW"));
        return;
    }
    xlk_book* book = getBook(path);
    if (!book) {
        progress_->hide();
        return clearPreview();
    }
    const SheetInfo* info = selectedSheet();
    if (!info) {
        txt_preview_->setText(iwb_ex("IMPORT_WORKBOOK_LBL_PREVIEW"));
        return;
    }
    const xlk_sheet* sheet = book->sheet(info->sheet);
    if (!sheet) return clearPreview();
    range_button_->setEnabled(true);
    // The range text is read anew on each load. While it is half typed, a corner that does not
    // parse stands for the used area's corner.
    const imp_cell_area r = imp_range_read(range_->text().toUtf8().constData(), usedArea(*info));
    load_key k;
    // Each corner is moved to counting from 0 and limited to the used area. With a used area of
    // A1:F120, "B2:Z500" gives rows 1 to 119 and columns 1 to 5.
    k.row1 = std::max(r.row1 - 1, info->firstRow);
    k.col1 = std::max(r.col1 - 1, info->firstCol);
    k.row2 = std::min(info->lastRow, r.row2 - 1);
    k.col2 = std::min(info->lastCol, r.col2 - 1);
    // A range that misses the used area is reduced to an exact count of zero: for "A200:A300" over
    // rows 0 to 119, row1 is 199 and row2 is 119, so row1 becomes 120 and row2 - row1 + 1 is 0.
    if (k.row2 < k.row1) k.row1 = k.row2 + 1;
    if (k.col2 < k.col1) k.col1 = k.col2 + 1;
    k.names = names_->isChecked();
    k.strings = strings_->isChecked();
    k.book = book;
    k.sheet = sheet;
    const int64_t columns = std::max<int64_t>(int64_t{k.col2} - k.col1 + 1, 0);
    // page_ is a column offset, not a page number. A kept offset may lie past the end of a
    // narrower range, and it then starts again at 0.
    if (page_ >= columns) page_ = 0;
    k.page = page_;
    // Edits that name the same cells, such as going from "A1" to "A1:F" when both stand for the
    // used area, end here without reading the sheet.
    if (k == key_) {
        updateReportCtrl();
        return;
    }
    imp_preview_dataset_empty(dsa_);
    // The key is stored before the read, so a failed read has to clear it again, or a retry would
    // be taken for a finished load.
    key_ = k;
    range_columns_ = columns;
    // The box can be checked and disabled at once, because disabling keeps the check mark. That is
    // why the read below and okAction test both states.
    names_->setEnabled(xls_row_names_ok_obj(book, sheet, k.row1, k.col1, k.col2) != 0);
    txt_preview_->setText(iwb_ex("IMPORT_WORKBOOK_LBL_PREVIEW_LOADING"));
    txt_preview_->repaint();
    progress_->show();
    // The model is detached while the dataset is being filled, so the table cannot draw from
    // half-written data.
    model_->setDataset(nullptr);
    model_->reset(0);
    // Only the page shown is read and typed: a range as wide as a sheet
    // (16,384 columns) costs what 250 of them cost, and every page fits
    // the preview dataset whatever its columns hold.
    const int32_t page_col1 = columns > 0 ? k.col1 + page_ : k.col1;
    // With pages of 250 columns, k.col1 = 1, k.col2 = 599 and page_ = 250 give columns 251 to 500.
    // The last page ends at k.col2, and an empty range keeps its end one before its start.
    const int32_t page_col2 =
        columns > 0 ? static_cast<int32_t>(std::min<int64_t>(int64_t{page_col1} + IMP_PAGE_COLUMNS - 1, k.col2))
                    : k.col2;
    const int32_t rc = xls_sheet_preview(book, sheet, k.row1, k.row2, IMP_PREVIEW_ROWS, page_col1, page_col2, dsa_,
                                         strings_->isChecked(), 0, names_->isEnabled() && names_->isChecked());
    progress_->hide();
    model_->setDataset(dsa_);
    if (rc != 0) {
        iwb_no_memory_alert();
        imp_preview_dataset_empty(dsa_);
        key_ = {};
        range_columns_ = 0;
        model_->reset(0);
        checkPageState();
        return;
    }
    if (k.row2 >= k.row1) {
        // Variable 1 of the preview dataset holds the sheet's row numbers, so the label takes its
        // ends from the first and last observation. The total counts the range's rows, including a
        // names row.
        const int64_t n = model_->observations();
        // Without a data row (a names row alone) both ends are the range's first row.
        const int first_row = n > 0 ? static_cast<int>(ds_get_num(dsa_, 1, 1)) : k.row1 + 1;
        const int last_row = n > 0 ? static_cast<int>(ds_get_num(dsa_, 1, static_cast<uint32_t>(n))) : first_row;
        txt_preview_->setText(iwb_fmt("IMPORT_WORKBOOK_LBL_PREVIEW_SHOWING_ROWS_FMT", "%d %d %d", first_row, last_row,
                                      k.row2 - k.row1 + 1));
    } else {
        txt_preview_->setText(iwb_ex("IMPORT_WORKBOOK_LBL_PREVIEW"));
    }
    model_->reset(0);
    updateReportCtrl();
    // From the request to the laid-out table, for the benchmarks.
    if (mw_probe_on()) mw_probe_note("workbook_preview", static_cast<double>(clock.nsecsElapsed()) / 1e6);
}

// Updates the pager from page_ and the range's width. For 600 columns in pages of 250, an offset
// of 500 gives the label 501, 600, 600, with next disabled and previous enabled. A range that fits
// one page shows no pager.
void OVWorkbookImportDialog::checkPageState()
{
    // The pager counts the range's columns; the preview holds the page.
    const int64_t total = model_->variables() > 0 ? range_columns_ : 0;
    const int32_t first = page_;
    if (total <= IMP_PAGE_COLUMNS) {
        arrows_->hide();
        txt_range_->hide();
    } else {
        arrows_->show();
        txt_range_->show();
        next_->setEnabled(first + IMP_PAGE_COLUMNS < total);
        previous_->setEnabled(first > 0);
        txt_range_->setText(iwb_fmt("IMPORT_WORKBOOK_LBL_PREVIEW_SHOWING_COLS_FMT", "%d %d %d", first + 1,
                                    static_cast<int>(std::min<int64_t>(first + IMP_PAGE_COLUMNS, total)),
                                    static_cast<int>(total)));
    }
    worksheet_->setEnabled(worksheet_->count() > 0);
}

void OVWorkbookImportDialog::updateReportCtrl()
{
    checkPageState();
    imp_fit_columns(table_, 40, 200);
    if (model_->columnCount() > 0) table_->setColumnWidth(0, std::clamp(table_->columnWidth(0), 25, 200));
}

// Moves by one whole page and does nothing at either end, so page_ stays a multiple of the page
// size within the range.
void OVWorkbookImportDialog::pageColumns(int step)
{
    const int64_t total = model_->variables() > 0 ? range_columns_ : 0;
    if (step > 0 && page_ + IMP_PAGE_COLUMNS < total) page_ += IMP_PAGE_COLUMNS;
    else if (step < 0 && page_ > 0) page_ = std::max(page_ - IMP_PAGE_COLUMNS, 0);
    else return;
    // Another page is read as it is shown.
    loadData(false);
}

void OVWorkbookImportDialog::openRangeSheet()
{
    const SheetInfo* info = selectedSheet();
    if (!info) return;
    // The fields start from the range as typed, while bounds_ keeps the whole used area for Reset
    // and for the check on OK.
    const imp_cell_area r = imp_range_read(range_->text().toUtf8().constData(), usedArea(*info));
    bounds_ = usedArea(*info);
    char letters[16];
    c0_->setText(QString::fromLatin1(xls_col_letters(r.col1, letters, sizeof letters)));
    c1_->setText(QString::fromLatin1(xls_col_letters(r.col2, letters, sizeof letters)));
    r0_->setText(QString::number(r.row1));
    r1_->setText(QString::number(r.row2));
    c0_->setFocus();
    range_dlg_->open();
    c0_->setFocus();
}

// Changes only the sheet's fields; the dialog's range stays as it was until the sheet is accepted.
void OVWorkbookImportDialog::resetRangeFields()
{
    char letters[16];
    c0_->setText(QString::fromLatin1(xls_col_letters(bounds_.col1, letters, sizeof letters)));
    c1_->setText(QString::fromLatin1(xls_col_letters(bounds_.col2, letters, sizeof letters)));
    r0_->setText(QString::number(bounds_.row1));
    r1_->setText(QString::number(bounds_.row2));
}

// Any tag but 1 closes the sheet and leaves the range alone. With tag 1 a fault shows its alert
// and returns with the sheet still open, so the typed values can be corrected.
void OVWorkbookImportDialog::rangeButton(int tag)
{
    if (tag != 1) {
        range_dlg_->done(tag);
        return;
    }
    // All four members are strings, so a wrong order would compile: column then row, the
    // upper-left corner before the lower-right.
    const imp_range_fields f{c0_->text().toStdString(), r0_->text().toStdString(), c1_->text().toStdString(),
                             r1_->text().toStdString()};
    const imp_range_fault fault = imp_range_check(f, bounds_, nullptr);
    if (fault.key) {
        if (fault.info_key)
            gui_sheet_alert_critical(iwb_ex(fault.key), {}, {}, {}, range_dlg_, nullptr,
                                     iwb_fmt(fault.info_key, "%s %s", fault.arg1.c_str(), fault.arg2.c_str()));
        else
            gui_sheet_alert_critical(iwb_fmt(fault.key, "%s", fault.arg1.c_str()), {}, {}, {}, range_dlg_, nullptr);
        return;
    }
    range_dlg_->done(1);
    {
        // The field gets the joined parts, so C, 5, D and 10 become "C5:D10", and loadData parses
        // that text again. The blocker leaves the explicit load as the only one.
        const QSignalBlocker quiet(range_);
        range_->setText(c0_->text() + r0_->text() + QStringLiteral(":") + c1_->text() + r1_->text());
    }
    loadData(true);
}

void OVWorkbookImportDialog::okAction()
{
    std::string path;
    if (!iwb_path(file_, &path)) {
        displayCriticalAlertSheet(this, iwb_ex("IMPORT_WORKBOOK_MSGBOX_UNABLE_TO_CONVERT_FILENAME_1"),
                                  iwb_ex("IMPORT_WORKBOOK_MSGBOX_UNABLE_TO_CONVERT_FILENAME_2"));
        return;
    }
    if (path.empty()) {
        displayCriticalAlertSheet(this, iwb_ex("IMPORT_WORKBOOK_MSGBOX_FILE_NOT_SELECTED"), QString());
        return;
    }
    const SheetInfo* info = selectedSheet();
    if (!info) return;
    // The book held must be the one the field names, since the sheet name and used area below come
    // from it.
    if (!book_ || filename_ != path) {
        displayCriticalAlertSheet(this, iwb_ex("IMPORT_WORKBOOK_MSGBOX_VALID_FILE_NOT_SELECTED"), QString());
        return;
    }
    imp_workbook_choice c;
    c.path = stringWithOrvelString(path.c_str());
    if (const xlk_sheet* s = book_->sheet(info->sheet)) c.sheet = stringWithOrvelString(s->name().c_str());
    c.used = usedArea(*info);
    // Unlike the preview, the command gets the range as read, not limited to the used area, with
    // that area beside it.
    c.range = imp_range_read(range_->text().toUtf8().constData(), c.used);
    c.firstrow = names_->isEnabled() && names_->isChecked();
    c.case_index = case_->currentIndex();
    c.importcase = set_importcase;
    c.allstring = strings_->isEnabled() && strings_->isChecked();
    // The command is built once before the question about replacing data, so a refused choice
    // disturbs nothing, and again afterwards if the clear option has to be added.
    QString command;
    // A name the command line cannot read back is refused before any question.
    if (!imp_workbook_command(c, &command)) {
        gui_kit_beep();
        return;
    }
    // Zero goes on without clearing, 1000 goes on with clear set, and any other answer returns
    // with the dialog still open.
    if (const int a = gui_replace_data_alert()) {
        if (a != 1000) return;
        c.clear = true;
        imp_workbook_command(c, &command);
    }
    execStringAndEcho(command, true);
    done(1);
}

// Without a parent given, the Data Editor is used if it is visible and has the keys. With a parent
// the dialog opens as a sheet and this call returns at once; otherwise it runs as a modal window
// of its own.
void de_import_workbook_dialog(QWidget* parent, const char* path)
{
    if (!parent) {
        QWidget* de = kit_window_front("DataEditor");
        if (de && de->isVisible() && kit_key_window() == de) parent = de;
    }
    auto* d = new OVWorkbookImportDialog(parent);
    if (!d->setupWithFilename(path)) {
        // Deleted directly, as the dialog was never shown and will send no finished signal.
        delete d;
        return;
    }
    // The dialog frees itself once it is finished, because open returns while it is still in use.
    // deleteLater waits for the event loop, so the handler that called done can still return into
    // a live object.
    QObject::connect(d, &QDialog::finished, d, [d] { d->deleteLater(); });
    kit_window_register("ImportWorkbook", d);
    if (parent) {
        // A sheet on the Data Editor: only that window waits for it.
        kit_set_modality(d, Qt::WindowModal);
        d->open();
        // The sheet takes the keys from the window it serves.
        mw_vars_window_front(d);
    } else {
        kit_modal_run(d);
    }
}

