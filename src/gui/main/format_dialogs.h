// The display-format dialogs: the numeric one builds a format from a kind
// (general, fixed, exponential) with its digits, separators and padding,
// or from a date or time type and one of its samples; the string one from
// a width and a justification. Either can be customised by typing the
// format; the caller checks what it gets before it submits anything.
#pragma once
#include <QDialog>
#include <QString>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QStackedWidget;

struct mw_format_sample {
    const char* display;
    const char* internal;
};
// The samples of a type row (1 clock ... 8 business date); none for row 0.
const std::vector<mw_format_sample>& mw_format_samples(int row);

class OVNumericFormatDialogController : public QDialog {
public:
    explicit OVNumericFormatDialogController(const QString& format, QWidget* parent = nullptr);
    QLineEdit* formatField() const { return format_; }
    QListWidget* typeTableView() const { return types_; }
    QListWidget* samplesTableView() const { return samples_; }
    QSpinBox* totalDigitsField() const { return total_; }
    QSpinBox* digitsRightField() const { return right_; }
    QComboBox* justificationButton() const { return justify_; }
    QComboBox* calendarNameButton() const { return calendar_; }
    QCheckBox* leapSecondsCheckbox() const { return leap_; }
    QCheckBox* customizeCheckbox() const { return customize_; }
    // 0 general, 1 fixed, 2 exponential.
    void setNumericType(int kind);
    void populateFormatField();
    void selectType(int row);
    void selectSample(int row);

private:
    void numericTypeAction();
    void digitsChanged(bool total_changed);
    bool setupFormat(int row, bool left);
    void customMode();
    QByteArray m_fmt_;
    QListWidget* types_;
    QListWidget* samples_;
    QStackedWidget* top_;
    QStackedWidget* props_;
    QButtonGroup* radio_;
    QSpinBox* total_;
    QSpinBox* right_;
    QCheckBox* european_;
    QCheckBox* commas_;
    QCheckBox* pad_;
    QComboBox* justify_;
    QComboBox* calendar_;
    QCheckBox* leap_;
    QCheckBox* customize_;
    QLineEdit* format_;
    bool pairing_ = false;
};

class OVStringFormatDialogController : public QDialog {
public:
    explicit OVStringFormatDialogController(const QString& format, QWidget* parent = nullptr);
    QLineEdit* formatField() const { return format_; }
    QSpinBox* totalCharactersField() const { return width_; }
    QComboBox* justificationButton() const { return justify_; }
    void populateFormatField();

private:
    QComboBox* justify_;
    QSpinBox* width_;
    QCheckBox* customize_;
    QLineEdit* format_;
};

// Runs the dialog for the format (numeric or string) modally; its OK
// calls done with the dialog's format. true once it has run.
bool mw_run_format_dialog(bool numeric, const QString& format, QWidget* parent,
                          std::function<void(const QString&)> done);
