/*
 * Turns two texts, an if-condition and an in-range, into the filter of the Data Editor's grid. The
 * fields feed getFilterExpression and getInQualifier; applyAction checks both results, hands them
 * to deg_set_qualifiers together and refreshes the grid view and status. A timer compares the
 * fields with the grid and sets the buttons accordingly, so changes made elsewhere show up without
 * signals. The grid is looked up again at each use, because applying a filter pumps events that
 * may close the Data Editor. A closing window leaves dfw_shared at once and deletes itself after
 * its fade.
 */
#include "gui/dataeditor/de_filter_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/dataset.h"
#include "dataeditor/de_grid.h"
#include "gui/dataeditor/de_controller.h"
#include "gui/dataeditor/de_grid_view.h"
#include "gui/dataeditor/de_window.h"
#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/shell_util.h"
#include "gui/shell/widgets/stepper_field.h"
#include "unicode/loc_tables.h"

// Null until the program fills it; until then the "..." button does nothing.
void (*de_filter_expr_builder)(QWidget* window, QLineEdit* field) = nullptr;

namespace {

constexpr int DFW_W = 336, DFW_H = 270;
constexpr int DFW_REFRESH_MS = 200;

// Goes null by itself when the window is destroyed, but closeEvent clears it earlier, so that a
// new window can be made while the old one is still fading.
QPointer<OVFilterObsWindowController> dfw_shared;

QString dfw_ex(const char* key) { return localizedUIEXStringForCKey(key); }

// A qualifier as the window hands it on: trimmed; empty stays empty; a
// text that begins with the word's two letters stands as typed (a variable
// named "iffy" alone included), any other gets the word in front.
QString dfw_qualifier(const QString& typed, const char* word)
{
    // With the word "if", " price > 5 " becomes "if price > 5" and "if price > 5" is only trimmed;
    // with "in", "1/10" becomes "in 1/10". populateTimer compares this result with the grid's
    // text, so the form must match what applyAction stores.
    const QString t = typed.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1String(word))) return t;
    return QLatin1String(word) + QLatin1Char(' ') + t;
}

// A grid text without its leading word, for the field.
QString dfw_field_text(const std::string& s, const char* word)
{
    QString t = QString::fromStdString(s).trimmed();
    // The cut of two characters fits "if" and "in", the words passed here; "in 1/10" gives "1/10".
    // A longer word would need its own length.
    if (t.startsWith(QLatin1String(word))) t = t.mid(2).trimmed();
    return t;
}

// At least 1 even when ds_N is 0, so that the range 1 to N of the steppers and number fields is
// never empty.
long dfw_n() { return std::max<long>(1, static_cast<long>(ds_N)); }

}  // namespace

deGrid* de_active_grid()
{
    OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance();
    return w ? w->gridView()->grid() : nullptr;
}

// ---- the view ---------------------------------------------------------------------------

OVFilterObsViewController::OVFilterObsViewController(QWidget* window) : QWidget(window)
{
    setObjectName("viewController");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);

    column->addWidget(new QLabel(dfw_ex("FILTER_LBL_EXPRESSION"), this));
    auto* exp_row = new QHBoxLayout;
    expression_ = new QLineEdit(this);
    expression_->setObjectName("expressionField");
    auto* builder = new QToolButton(this);
    builder->setObjectName("expressionBuilderButton");
    builder->setText(QStringLiteral("..."));
    connect(builder, &QToolButton::clicked, this, [this] { expressionBuilderAction(); });
    exp_row->addWidget(expression_, 1);
    exp_row->addWidget(builder);
    column->addLayout(exp_row);

    auto* grid = new QGridLayout;
    in_range_radio_ = new QRadioButton(dfw_ex("FILTER_RB_IN_RANGE"), this);
    in_range_radio_->setObjectName("inRangeRadio");
    // In an auto-exclusive group Qt refuses to uncheck the checked button, so radioAction could
    // not switch the pair itself.
    in_range_radio_->setAutoExclusive(false);
    in_range_ = new QLineEdit(this);
    in_range_->setObjectName("inRangeField");
    by_obs_radio_ = new QRadioButton(dfw_ex("FILTER_RB_BY_OBS"), this);
    by_obs_radio_->setObjectName("byObsRadio");
    by_obs_radio_->setAutoExclusive(false);
    grid->addWidget(in_range_radio_, 0, 0);
    grid->addWidget(in_range_, 0, 1, 1, 4);
    grid->addWidget(by_obs_radio_, 1, 0, 1, 5);
    // Builds one end of the from/to pair in grid row 2: the label at col, the field and its narrow
    // stepper at col + 1. The new widgets are written through f and s into the members, so both
    // are set only after the call.
    auto number = [this, grid](const char* field, const char* stepper, const char* label, int col,
                               OVStepperTextField** f, QSpinBox** s) {
        grid->addWidget(new QLabel(dfw_ex(label), this), 2, col);
        *f = new OVStepperTextField(this);
        (*f)->setObjectName(field);
        // Room for every digit of the largest number of observations.
        (*f)->setMinimumWidth((*f)->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
        *s = new QSpinBox(this);
        (*s)->setObjectName(stepper);
        (*s)->setRange(1, 1);
        (*s)->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        (*s)->setFixedWidth(18);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(*f, 1);
        row->addWidget(*s);
        grid->addLayout(row, 2, col + 1);
        // Copies for the connections below, which outlive this call and its parameters.
        OVStepperTextField* fp = *f;
        QSpinBox* sp = *s;
        // Stepper and field follow each other: a step is written into the field here, and a valid
        // typed number goes back to the stepper below.
        connect(sp, &QSpinBox::valueChanged, fp, [fp, sp] { fp->takeIntValueFrom(sp); });
        connect(fp, &QLineEdit::editingFinished, this, [this, fp, sp] {
            // Only text the user has typed is judged. Losing the focus with a number put there by
            // setText must not raise the invalid-range sheet.
            if (!fp->isModified()) return;
            fp->setModified(false);
            if (checkNumberField(fp)) sp->setValue(fp->text().trimmed().toInt());
        });
    };
    number("fromField", "fromStepper", "FILTER_LBL_FROM", 0, &from_, &from_stepper_);
    number("toField", "toStepper", "FILTER_LBL_TO", 2, &to_, &to_stepper_);
    column->addLayout(grid);
    for (QRadioButton* r : {in_range_radio_, by_obs_radio_})
        connect(r, &QRadioButton::clicked, this, [this, r] { radioAction(r); });

    auto_refilter_ = new QCheckBox(dfw_ex("FILTER_CB_AUTO_REFILTER"), this);
    auto_refilter_->setObjectName("autoRefilterBtn");
    connect(auto_refilter_, &QCheckBox::clicked, this, [this] { autoRefilterAction(); });
    column->addWidget(auto_refilter_);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    remove_ = new QPushButton(dfw_ex("FILTER_BTN_REMOVE"), this);
    remove_->setObjectName("removeButton");
    apply_ = new QPushButton(dfw_ex("FILTER_BTN_APPLY"), this);
    apply_->setObjectName("applyButton");
    connect(remove_, &QPushButton::clicked, this, [this] { removeAction(); });
    connect(apply_, &QPushButton::clicked, this, [this] { applyAction(); });
    buttons->addStretch(1);
    buttons->addWidget(remove_);
    buttons->addWidget(apply_);
    column->addLayout(buttons);

    // This is the class's own update(), not QWidget's repaint. It has to run before the steppers
    // get their values: they start with the range 1 to 1, so with 74 observations setValue(74)
    // would be clamped to 1 until the maximum is raised.
    update();
    for (QLineEdit* f : {expression_, in_range_, static_cast<QLineEdit*>(from_), static_cast<QLineEdit*>(to_)})
        f->installEventFilter(this);
    const long n = dfw_n();
    from_stepper_->setValue(1);
    // Set by hand, because a stepper already at 1 sends no valueChanged and the field would stay
    // empty.
    from_->setText(QStringLiteral("1"));
    to_stepper_->setValue(static_cast<int>(n));
    to_->setText(QString::number(n));
    timer_ = new QTimer(this);
    timer_->setInterval(DFW_REFRESH_MS);
    connect(timer_, &QTimer::timeout, this, [this] { populateTimer(); });
    timer_->start();
    // One refresh at once, so that the buttons are right before the first timeout.
    populateTimer();
}

// Loads the window from the grid and returns to the typed range, even if the filter came from the
// from/to pair: a stored "in 5/10" shows as "5/10" in the range field. Edits not yet applied to
// the two texts are overwritten; without a grid both go empty.
void OVFilterObsViewController::update()
{
    const deGrid* g = de_active_grid();
    expression_->setText(g ? dfw_field_text(g->if_text, "if") : QString());
    in_range_->setText(g ? dfw_field_text(g->in_text, "in") : QString());
    max_n_ = dfw_n();
    for (QSpinBox* s : {from_stepper_, to_stepper_}) {
        // Lowering the maximum clamps the value.
        s->setMaximum(static_cast<int>(max_n_));
    }
    in_range_radio_->setChecked(true);
    by_obs_radio_->setChecked(false);
    radioAction(in_range_radio_);
}

QString OVFilterObsViewController::getFilterExpression() const { return dfw_qualifier(expression_->text(), "if"); }

QString OVFilterObsViewController::getInQualifier() const
{
    if (in_range_radio_->isChecked()) return dfw_qualifier(in_range_->text(), "in");
    // "5" and "20" give "in 5/20". Text that is no number counts as 0; applyAction has both fields
    // checked before it uses this, while populateTimer only compares the result.
    return QStringLiteral("in %1/%2").arg(from_->text().trimmed().toLong()).arg(to_->text().trimmed().toLong());
}

// Does the work of an exclusive group: one button on, the other off, and only the inputs of the
// chosen way enabled.
void OVFilterObsViewController::radioAction(QRadioButton* sender)
{
    const bool typed = sender == in_range_radio_;
    (typed ? by_obs_radio_ : in_range_radio_)->setChecked(false);
    // A click on the button that is already on has just switched it off, so it is set again.
    sender->setChecked(true);
    in_range_->setEnabled(typed);
    for (QWidget* w : {static_cast<QWidget*>(from_), static_cast<QWidget*>(to_), static_cast<QWidget*>(from_stepper_),
                       static_cast<QWidget*>(to_stepper_)})
        w->setEnabled(!typed);
}

bool OVFilterObsViewController::checkNumberField(OVStepperTextField* f)
{
    bool ok = false;
    // The whole text must be a number: empty text and "12a" leave ok false. With max_n_ at 74, "1"
    // and "74" pass, "0" and "75" do not.
    const long v = f->text().trimmed().toLong(&ok);
    if (ok && v >= 1 && v <= max_n_) return true;
    // The number is judged: the field losing the focus to the sheet does
    // not ask again.
    f->setModified(false);
    char buf[512];
    const char* t = loc_format(buf, sizeof buf, "ui_ex", "FILTER_MSGBOX_INVALID_RANGE", "%ld", max_n_);
    displayCriticalAlertSheet(window(), t ? QString::fromUtf8(t) : dfw_ex("FILTER_MSGBOX_INVALID_RANGE"), QString());
    // The field keeps the focus and its text until it is corrected.
    f->setFocus(Qt::OtherFocusReason);
    return false;
}

// Nothing reaches the grid until the numbers, the condition and the range have all passed, so a
// refusal leaves the current filter in force. Reached from Apply, from Return in a field and from
// switching re-filtering on.
void OVFilterObsViewController::applyAction()
{
    // Taken before the evaluation, so that it can tell afterwards whether the Data Editor still
    // exists.
    const QPointer<OVDataEditorWindowController> de(OVDataEditorWindowController::sharedInstance());
    deGrid* g = de_active_grid();
    if (!g) return;
    if (by_obs_radio_->isChecked() && (!checkNumberField(from_) || !checkNumberField(to_))) return;
    const QString ifq = getFilterExpression();
    // The limit is compared with UTF-8 bytes, not characters: an accented letter can count as two.
    const QByteArray if_bytes = ifq.toUtf8();
    // The grid keeps conditions up to its limit: a longer one is refused
    // here, never cut and applied.
    if (if_bytes.size() > DE_IF_MAX || !validateIfIn(ifq, true, false)) {
        char buf[4096];
        const char* t = loc_format(buf, sizeof buf, "ui_ex", "FILTER_MSGBOX_EXPRESSION_ERROR_FMT", "%s", if_bytes.constData());
        displayCriticalAlertSheet(window(), dfw_ex("FILTER_MSGBOX_EXPRESSION_ERROR"),
                                  t ? QString::fromUtf8(t) : dfw_ex("FILTER_MSGBOX_EXPRESSION_ERROR_FMT"));
        return;
    }
    const QString inq = getInQualifier();
    const QByteArray in_bytes = inq.toUtf8();
    if (in_bytes.size() > DE_IN_MAX || !validateIfIn(inq, false, true)) {
        displayCriticalAlertSheet(window(), dfw_ex("FILTER_MSGBOX_EXPRESSION_ERROR"), dfw_ex("FILTER_MSGBOX_INRANGE_ERROR"));
        return;
    }
    if (deg_set_qualifiers(g, if_bytes.toStdString(), in_bytes.toStdString()) != 0) return;
    // The evaluation pumps events: the Data Editor may have gone meanwhile.
    if (!de || !de->gridView()->grid()) return;
    de->gridView()->refreshAfterParse();
    if (de->controller()) de->controller()->refreshStatus();
    // Brings the buttons up to date now instead of at the next timeout.
    populateTimer();
}

// Clears both qualifiers on the grid but leaves the fields alone, so Apply can put the same filter
// back.
void OVFilterObsViewController::removeAction()
{
    const QPointer<OVDataEditorWindowController> de(OVDataEditorWindowController::sharedInstance());
    deGrid* g = de_active_grid();
    if (!g) return;
    deg_set_qualifiers(g, std::string(), std::string());
    if (!de || !de->gridView()->grid()) return;
    de->gridView()->refreshAfterParse();
    if (de->controller()) de->controller()->refreshStatus();
    populateTimer();
}

// Switching on also applies what the fields hold now, edits included; if applyAction refuses them,
// the flag stays set. Switching off only clears the flag and leaves the filter as it is.
void OVFilterObsViewController::autoRefilterAction()
{
    deGrid* g = de_active_grid();
    if (!g) return;
    g->filter_allowed = auto_refilter_->isChecked() ? 1 : 0;
    if (g->filter_allowed) applyAction();
}

void OVFilterObsViewController::expressionBuilderAction()
{
    if (de_filter_expr_builder) de_filter_expr_builder(window(), expression_);
}

void OVFilterObsViewController::populateTimer()
{
    max_n_ = dfw_n();
    // A new maximum must not disturb the number fields during a refresh. With the signals blocked,
    // a field reading 74 keeps its text when N falls to 50, and checkNumberField judges it later.
    for (QSpinBox* s : {from_stepper_, to_stepper_})
        if (s->maximum() != max_n_) {
            // The stepper's value is clamped only when the fields are loaded.
            const QSignalBlocker quiet(s);
            s->setMaximum(static_cast<int>(max_n_));
        }
    const deGrid* g = de_active_grid();
    // Apply is on when the fields would give other texts than the grid holds, or when the grid has
    // a filter pending. With "if price > 5" stored, "price > 5" in the field counts as equal.
    apply_->setEnabled(g && (getFilterExpression().toStdString() != g->if_text ||
                             getInQualifier().toStdString() != g->in_text || g->filter_pending));
    remove_->setEnabled(g && !g->filter_title.empty());
    // setChecked raises toggled but not clicked, and the box is connected through clicked;
    // otherwise each refresh that changes it would run autoRefilterAction.
    auto_refilter_->setChecked(g && g->filter_allowed);
    auto_refilter_->setEnabled(g != nullptr);
}

bool OVFilterObsViewController::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Runs whether or not the Apply button is enabled. The key is then swallowed, so the
            // field does not also finish its editing and check the number a second time.
            applyAction();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---- the window -------------------------------------------------------------------------

OVFilterObsWindowController::OVFilterObsWindowController() : QWidget(nullptr, Qt::Window)
{
    setObjectName("FilterObservations");
    setWindowTitle(dfw_ex("FILTER_LBL_WINDOW_TITLE"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    view_ = new OVFilterObsViewController(this);
    l->addWidget(view_);
    de_tool_window_install(this);
    // The default size serves only when no saved frame could be restored; closeEvent saves under
    // the same name.
    if (!prefs_restore_window_frame(preferenceName(), this)) {
        kit_default_frame(this, QSize(DFW_W, DFW_H));
    }
}

// With make false this never creates a window, and gives null when none is open or the last one is
// already closing.
OVFilterObsWindowController* OVFilterObsWindowController::sharedInstance(bool make)
{
    if (!dfw_shared && make) dfw_shared = new OVFilterObsWindowController;
    return dfw_shared.data();
}

// Static, and hides QWidget's show(). An open window is reused and brought to the front with its
// fields as they are.
void OVFilterObsWindowController::show()
{
    OVFilterObsWindowController* w = sharedInstance(true);
    kit_window_register("FilterObservations", w);
    fadeIn(w);
    kit_bring_front(w);
}

void OVFilterObsWindowController::close()
{
    // The full name is needed: a plain close() would be this static function again, without end.
    // QWidget's close sends the closeEvent that starts the fade.
    if (dfw_shared) dfw_shared->QWidget::close();
}

void OVFilterObsWindowController::update()
{
    if (dfw_shared) dfw_shared->view_->update();
}

void OVFilterObsWindowController::closeEvent(QCloseEvent* e)
{
    // The fade does the closing: the window goes once it is hidden, and the
    // shared window is forgotten at once.
    e->ignore();
    // A second close during the fade is ignored too, but must not start another fade.
    if (closing_) return;
    closing_ = true;
    // The fading window must not go on refreshing itself from the grid.
    view_->timer()->stop();
    prefs_save_window_frame(preferenceName(), this);
    if (dfw_shared == this) dfw_shared = nullptr;
    fadeOut(this);
}

void OVFilterObsWindowController::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // Hiding for another reason keeps the window. Deletion is deferred because the window is still
    // handling this event.
    if (closing_) deleteLater();
}

void de_filter_window_install_actions(OVDataEditorWindowController* data_editor)
{
    auto* a = new QAction(localizedMacMenuStringForCKey("DATA_EDITOR_FILTER_OBS"), data_editor);
    a->setObjectName("filterObservations");
    a->setShortcutContext(Qt::WindowShortcut);
    // One rule for both the action and the toolbar item: a grid is there and ds_K is above 0.
    auto valid = [](QAction*) { return de_active_grid() != nullptr && ds_K > 0; };
    kit_action_set_validator(a, valid);
    QObject::connect(a, &QAction::triggered, data_editor, [] { OVFilterObsWindowController::show(); });
    data_editor->addAction(a);
    // The toolbar's item "Filter Observations" sends the same action.
    QAction* item = data_editor->toolbar()->addAction(localizedUIStringForCKey("DATA_EDITOR_TB_FILTER.MAC"));
    item->setObjectName("filterObservationsItem");
    item->setToolTip(localizedUIStringForCKey("DATA_EDITOR_TB_FILTER_OBS"));
    item->setData(QStringLiteral("Filter Observations"));
    kit_action_set_validator(item, valid);
    // The toolbar's item shows the window, or closes it when it is open.
    QObject::connect(item, &QAction::triggered, data_editor, [item] {
        // Closing skips the validator, so an open window can be closed from the toolbar even when
        // opening it would not be allowed.
        if (OVFilterObsWindowController::sharedInstance(false)) OVFilterObsWindowController::close();
        else if (kit_action_validate(item)) OVFilterObsWindowController::show();
    });
    // The window closes with the Data Editor.
    QObject::connect(data_editor, &QObject::destroyed, [] { OVFilterObsWindowController::close(); });
}

void de_filter_window_install()
{
    // defilter_tick: the window's 0.2 s refresh, run at once.
    kit_script_verb_add("defilter_tick", [](const std::vector<std::string>&) -> std::string {
        // Without an open window the verb does nothing and makes none.
        if (OVFilterObsWindowController* w = OVFilterObsWindowController::sharedInstance(false)) w->viewController()->populateTimer();
        return {};
    });
}
