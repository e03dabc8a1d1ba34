// Paste Special: how the clipboard's text is cut into cells (tab, comma,
// blank, tab or blank, or a character of the user's; runs of delimiters as
// one; binding and removed double quotes; the first row as names), with a
// live preview of the first 50 rows (250 columns a page) as the Data
// Editor's clipboard parser reads them. OK hands the options to the paste.
//
// Script objects PasteSpecial/...: radioMatrix with radioTab, radioComma,
// radioBlank, radioWhitespace, radioUser (tags 0 to 4), m_editUser,
// m_btnCheckVNames, m_btnCheckSeqDelimiter, m_btnCheckBindQuotes,
// m_btnCheckStripQuotes, m_txtPreview, tableView, m_txtRange,
// previousColumns, nextColumns, ok, cancel.
#pragma once
#include <QDialog>
#include <functional>

#include "dataeditor/de_paste.h"

class OVImportPreviewModel;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
struct dsadf;

constexpr int IMP_PASTE_PREVIEW_ROWS = 50;

class OVPasteSpecialDialog : public QDialog {
    Q_OBJECT
public:
    using paste_fn = std::function<void(const de_paste_opts&)>;
    OVPasteSpecialDialog(QWidget* parent, paste_fn paste);
    ~OVPasteSpecialDialog() override;

    // Makes the preview dataset, picks the delimiter the text suggests and
    // loads the preview; false (after the alert) without a dataset.
    bool setup();
    TC_Delimiter delimiter() const;
    void loadData();
    void okAction();

private:
    void setBestDelimiter();
    void setRecordCount(int64_t shown, int64_t total);
    void updateReportCtrl();
    void pageColumns(int step);
    void userTextChanged();

    paste_fn paste_;
    QButtonGroup* radios_ = nullptr;
    QLineEdit* user_ = nullptr;
    QCheckBox* names_ = nullptr;
    QCheckBox* seq_ = nullptr;
    QCheckBox* bind_ = nullptr;
    QCheckBox* strip_ = nullptr;
    QLabel* txt_preview_ = nullptr;
    QLabel* txt_range_ = nullptr;
    QWidget* arrows_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QTableView* table_ = nullptr;
    OVImportPreviewModel* model_ = nullptr;
    dsadf* dsa_ = nullptr;
};

// Opens Paste Special as a window-modal sheet on parent (the Data Editor);
// paste gets the options chosen when OK is pressed.
void imp_paste_special_run(QWidget* parent, OVPasteSpecialDialog::paste_fn paste);
