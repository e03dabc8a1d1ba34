// The delimited-text import dialog: one shared, non-modal window whose
// options rebuild the Java preview as they change and whose OK types one
// import delimited command. Its range sheet edits copies of the four
// bounds and commits them with one rebuild.
#pragma once
#include <QWidget>

#include "gui/importdialogs/imd_command.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;
class OVImportDelimitedModel;
class OVImportDelimitedTableView;
struct dsadf;

class OVImportDelimitedViewController : public QWidget {
    Q_OBJECT
public:
    // The dialog, made on first use and kept for the life of the program.
    static OVImportDelimitedViewController* sharedInstance();
    // Closes the shared window when there is one.
    static void close();
    // Shows the shared window in front (the built-in dialog's opening).
    static void open();

    void reloadData();
    void dsaFree();
    void handleInvalid();
    const imd_options& options() const { return opt_; }
    bool isValid() const { return valid_; }

    // The preview table's part.
    void populateColumns();
    void checkPageState();
    void arrowsClicked(int segment);
    void forceNumeric();
    void forceString();
    void forceDefault();
    void resetToDefaultTypes();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    OVImportDelimitedViewController();
    void build();
    void buildRangeSheet();
    void readControls();
    void optionChanged();
    void okAction();
    void browseAction();
    void setRangeAction();
    void sheetEnded(int code);
    // Whether each pair of bounds in use is in order; else says which is
    // not, over the range sheet.
    bool rangeInOrder();
    void showTypeMenu(const QPoint& global);
    void validateMenu();

    imd_options opt_;
    bool suspend_ = false;
    bool locked_ = false;
    bool valid_ = false;
    int first_col_ = 0;
    dsadf* dsa_ = nullptr;

    QLineEdit* filename_ = nullptr;
    QComboBox* delimiter_ = nullptr;
    QLineEdit* delimiter_string_ = nullptr;
    QCheckBox* collapse_ = nullptr;
    QCheckBox* multi_ = nullptr;
    QComboBox* names_ = nullptr;
    QSpinBox* first_row_value_ = nullptr;
    QComboBox* binding_ = nullptr;
    QComboBox* precision_ = nullptr;
    QComboBox* case_ = nullptr;
    QComboBox* stripping_ = nullptr;
    QComboBox* encoding_ = nullptr;
    QPushButton* range_button_ = nullptr;
    OVImportDelimitedTableView* table_ = nullptr;
    OVImportDelimitedModel* model_ = nullptr;
    QWidget* arrows_ = nullptr;
    QToolButton* prev_ = nullptr;
    QToolButton* next_ = nullptr;
    QLabel* range_label_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QMenu* type_menu_ = nullptr;
    QDialog* range_sheet_ = nullptr;
    QCheckBox* range_use_[4] = {};
    QSpinBox* range_value_[4] = {};
};
