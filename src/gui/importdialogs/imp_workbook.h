// The workbook import dialog: a workbook file (.xlsx or .xls), one of its
// worksheets with its used range, a cell range checked in a sheet of its
// own, a preview of the first 50 rows of that range (250 columns a page),
// the names row with the case of the names and all-strings; OK types one
// `import workbook` command. The dialog never changes the data itself.
//
// Script objects ImportWorkbook/...: m_edtFile, browseAction,
// m_cbWorksheet, m_edtCellRange, m_btnCellRange, m_btnCheckVNames,
// m_cbVariableCase, m_btnCheckString, m_txtPreview, tableView, m_txtRange,
// previousColumns, nextColumns, ok, cancel; the range sheet rangeDlg with
// m_wndC0, m_wndR0, m_wndC1, m_wndR1, rangeReset, rangeOk, rangeCancel.
#pragma once
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/importdialogs/imp_range.h"

class OVImportPreviewModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;
class xlk_book;
class xlk_sheet;
struct dsadf;

// Workbooks over this size are refused once the binary-format open fails.
constexpr int64_t IMP_WORKBOOK_MAX_BYTES = 41943040;
constexpr int IMP_PREVIEW_ROWS = 50;

class OVWorkbookImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit OVWorkbookImportDialog(QWidget* parent);
    ~OVWorkbookImportDialog() override;

    // Makes the preview dataset; false (after the alert) when it cannot be had.
    bool setupWithFilename(const char* path);

    // The used area of a listed sheet, zero-based and inclusive.
    struct SheetInfo {
        std::string name;
        int32_t sheet = 0;  // index in the book
        int32_t firstCol = 0, firstRow = 0, lastCol = 0, lastRow = 0;
    };

    // The dialog's steps, public for the script verbs.
    void listSheets();
    void chooseSheet();
    void loadData(bool first_page);
    void openRangeSheet();
    void okAction();
    OVImportPreviewModel* model() const { return model_; }

private:
    xlk_book* getBook(const std::string& path);
    void releaseBook();
    void reportOpenFailure();
    // The selected item's entry of the sheet list, or null.
    const SheetInfo* selectedSheet() const;
    imp_cell_area usedArea(const SheetInfo& s) const;
    void clearPreview();
    void checkPageState();
    void updateReportCtrl();
    void pageColumns(int step);
    void rangeButton(int tag);
    void resetRangeFields();

    QLineEdit* file_ = nullptr;
    QLineEdit* range_ = nullptr;
    QPushButton* range_button_ = nullptr;
    QLabel* txt_range_ = nullptr;
    QLabel* txt_preview_ = nullptr;
    QComboBox* worksheet_ = nullptr;
    QComboBox* case_ = nullptr;
    QCheckBox* names_ = nullptr;
    QCheckBox* strings_ = nullptr;
    QWidget* arrows_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTableView* table_ = nullptr;
    OVImportPreviewModel* model_ = nullptr;
    QDialog* range_dlg_ = nullptr;
    QLineEdit* c0_ = nullptr;
    QLineEdit* r0_ = nullptr;
    QLineEdit* c1_ = nullptr;
    QLineEdit* r1_ = nullptr;
    imp_cell_area bounds_;

    dsadf* dsa_ = nullptr;
    std::string filename_;
    std::vector<SheetInfo> sheets_;
    std::unique_ptr<xlk_book> book_;
    bool memory_error_ = false;
    bool too_large_ = false;
    std::string error_;

    // The preview holds one page of the range's columns at a time: the
    // range's data columns before it (0, 250, 500 ...) and how many the
    // range has.
    int32_t page_ = 0;
    int64_t range_columns_ = 0;
    // What the preview dataset holds; a load of the same is skipped.
    struct load_key {
        int32_t row1 = 0, col1 = 0, row2 = 0, col2 = 0;
        int32_t page = 0;
        bool names = false, strings = false;
        const xlk_book* book = nullptr;
        const xlk_sheet* sheet = nullptr;
        bool operator==(const load_key&) const = default;
    } key_;
};

// Opens the dialog: on parent, or else on the Data Editor when it is the
// key window, as a window-modal sheet; otherwise application-modal. path,
// when given, is kept as the dialog's workbook and title.
void de_import_workbook_dialog(QWidget* parent, const char* path);
