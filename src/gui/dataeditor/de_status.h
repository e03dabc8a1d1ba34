// The strip above the Data Editor's grid: the entry field with the current
// cell's text, the date-mask box for date and time formats, the location
// field (which also takes a cell to go to) and the counters of variables,
// observations, the filter and the current string's length.
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>

class OVDataEditorGridView;
class QComboBox;
class QLabel;
class QLineEdit;
class QFrame;
struct deGrid;

// The entry field as the status bar drives it: the line editor shows the
// current cell's text, edits for the grid record it is attached to and
// hands back what is typed into it.
class de_entry_editor {
public:
    virtual ~de_entry_editor() = default;
    virtual QWidget* widget() = 0;
    virtual void showText(const QString& text) = 0;
    virtual QString text() const = 0;
    virtual void attach(deGrid* g) = 0;
};

// The date masks offered for a format kind (empty below the date kinds and
// for %tc and %tb), and the mask in force for it: the first offered until
// the user chooses or types another, which is kept for the process.
QStringList de_date_masks(int32_t kind);
QString de_date_mask(int32_t kind);
void de_set_date_mask(int32_t kind, const QString& mask);

class OVDataEditorStatusBar : public QWidget {
    Q_OBJECT
public:
    OVDataEditorStatusBar(OVDataEditorGridView* grid, QWidget* parent);
    ~OVDataEditorStatusBar() override;

    // The entry field, the mask box and the location from the current
    // cell, and every counter.
    void refresh();
    void updateStatusBar();
    void updateStatusLen();
    void setLocationText(const QString& text);
    // The location field's action: goes to the typed variable and
    // observation.
    void goToTypedLocation();

    QLineEdit* locationField() const { return location_; }
    QComboBox* maskBox() const { return mask_; }

private:
    void setFormatKind(int32_t kind);
    static void setLabel(QLabel* l, const QString& text);

    OVDataEditorGridView* grid_;
    de_entry_editor* entry_ = nullptr;
    QComboBox* mask_ = nullptr;
    QLineEdit* location_ = nullptr;
    QLabel* var_label_ = nullptr;
    QLabel* obs_label_ = nullptr;
    QLabel* length_label_ = nullptr;
    QLabel* filter_label_ = nullptr;
    QFrame* filter_separator_ = nullptr;
    int32_t fmt_type_ = -1;
};
