// The Filter Observations window: one at most, non-modal, fading in and
// out, over the shared Data Editor's grid. It sets the grid's filter from
// an if-condition and an in-range (typed, or a from/to pair), validated by
// the command parser first; Remove clears it; a check box switches the
// re-filtering after data changes. A 0.2 s refresh keeps the buttons and
// the largest observation number current.
#pragma once
#include <QPointer>
#include <QWidget>

class OVDataEditorWindowController;
class OVStepperTextField;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
struct deGrid;

class OVFilterObsViewController : public QWidget {
    Q_OBJECT
public:
    explicit OVFilterObsViewController(QWidget* window);

    // The grid's filter read into the fields.
    void update();
    // "if ..." from the expression field (empty for none), and "in ..."
    // from the typed range or the from/to pair.
    QString getFilterExpression() const;
    QString getInQualifier() const;
    void populateTimer();
    void radioAction(QRadioButton* sender);
    void applyAction();
    void removeAction();
    void autoRefilterAction();
    void expressionBuilderAction();
    QTimer* timer() const { return timer_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // False, after the invalid-range sheet, when a from/to field holds
    // anything but a number from 1 to N.
    bool checkNumberField(OVStepperTextField* f);

    QLineEdit* expression_ = nullptr;
    QRadioButton* in_range_radio_ = nullptr;
    QLineEdit* in_range_ = nullptr;
    QRadioButton* by_obs_radio_ = nullptr;
    OVStepperTextField* from_ = nullptr;
    OVStepperTextField* to_ = nullptr;
    QSpinBox* from_stepper_ = nullptr;
    QSpinBox* to_stepper_ = nullptr;
    QCheckBox* auto_refilter_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* remove_ = nullptr;
    QTimer* timer_ = nullptr;
    long max_n_ = 1;
};

class OVFilterObsWindowController : public QWidget {
    Q_OBJECT
public:
    static const char* preferenceName() { return "Filter Observations"; }
    // The open window, made on first use when make is set.
    static OVFilterObsWindowController* sharedInstance(bool make);
    static void show();
    static void close();
    static void update();
    OVFilterObsViewController* viewController() const { return view_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    OVFilterObsWindowController();
    OVFilterObsViewController* view_ = nullptr;
    bool closing_ = false;
};

// The grid of the shared Data Editor, or null.
deGrid* de_active_grid();

// Opens the expression builder for a field of a window (filled by the
// program, which links the dialog windows).
extern void (*de_filter_expr_builder)(QWidget* window, QLineEdit* field);

// The Data Editor's filterObservations item and the session verb
// defilter_tick (one refresh at once).
void de_filter_window_install_actions(OVDataEditorWindowController* data_editor);
void de_filter_window_install();
