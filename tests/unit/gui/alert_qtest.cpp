/*
 * Drives the alert functions by queuing an answer with kit_answer_queue, opening a box, then
 * checking both the returned code and the log line the box left. A log line reads
 * style|message|informative text|button titles -> answer, with titles shown as text keys such as
 * BTN_OK. An answer may be a key, a button title or the numeric code itself. Because answers and
 * log live outside the test object, the answer has to be queued before the call that consumes it,
 * and the log is emptied between checks. The panel tests follow the same pattern with
 * kit_panel_queue for file choices.
 */
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_pump.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_panels.h"
#include "gui_units.h"

namespace {
// Draining comes first so that a sheet's handler has run before the log is read. Taking also
// empties the log: translateNeedsBothNames relies on that when its second call must find nothing
// new.
std::vector<std::string> alerts_now()
{
    kit_drain(false, false);  // sheet completions run from the queue
    return kit_alerts_take();
}
}  // namespace

// Q_OBJECT in a .cpp file needs the moc output included at the end of that file, after the class
// is complete.
class AlertTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function, so lines left behind by a test that stopped
    // early are not counted in the next one.
    void init() { kit_alerts_take(); }

    // Type 1 without buttons: OK and Cancel, modal even with a parent.
    void informationalWithoutButtonsAsksOkCancel()
    {
        QWidget parent;
        kit_answer_queue("Escape", false);
        // The result is the button's index: Escape gives 1 for BTN_CANCEL, Return gives 0 for
        // BTN_OK.
        QCOMPARE(gui_msgbox(1, nullptr, "m", "i"), 1);
        kit_answer_queue("Return", false);
        QCOMPARE(gui_msgbox(1, &parent, "m", "", {}), 0);
        const std::vector<std::string> want = {"informational|m|i|BTN_OK BTN_CANCEL -> 1",
                                               "informational|m||BTN_OK BTN_CANCEL -> 0"};
        QCOMPARE(alerts_now(), want);
    }

    void criticalOnAViewIsASheetOfItsWindow()
    {
        QWidget window;
        // The label is only a child widget, so the box must climb to the window that holds it;
        // parenting it to the label would fail the check below.
        auto* view = new QLabel(&window);
        kit_answer_queue("0", false);
        QCOMPARE(gui_msgbox(3, view, "gone", nullptr), 0);
        QCOMPARE(kit_alert_last()->parentWidget(), &window);
        QCOMPARE(alerts_now().size(), size_t{1});
    }

    void buttonsTakeTheirKeys()
    {
        kit_answer_queue("Ctrl+D", false);
        // Keys are matched to the buttons' meaning and not to their position: Ctrl+D finds
        // BTN_DONT_SAVE at index 2, Escape finds BTN_NO at index 1.
        QCOMPARE(gui_msgbox(2, nullptr, "m", nullptr, {"Keep", "BTN_NO", "BTN_DONT_SAVE"}), 2);
        kit_answer_queue("Escape", false);
        QCOMPARE(gui_msgbox(2, nullptr, "m", nullptr, {"Keep", "BTN_NO", "BTN_DONT_SAVE"}), 1);
        QCOMPARE(alerts_now().size(), size_t{2});
    }

    void anEmptyTitleShowsNothing()
    {
        // One empty title among valid ones is enough to refuse the whole box with -1, so no answer
        // is queued here.
        QCOMPARE(gui_msgbox(2, nullptr, "m", nullptr, {"Keep", ""}), -1);
        QVERIFY(alerts_now().empty());
    }

    void stopBoxKinds()
    {
        const struct {
            int kind;
            const char* answer;  // none: nothing shown
            // Return does not give the same code for every kind: it yields 1 for kind 0 but 0 for
            // kinds 1 and 3. Kind 9 opens no box and still yields 0.
            int rc;
        } cases[] = {{0, "Return", 1}, {1, "Return", 0}, {3, "Return", 0}, {3, "Escape", 1}, {5, "Escape", 1}, {9, nullptr, 0}};
        for (const auto& c : cases) {
            if (c.answer) kit_answer_queue(c.answer, false);
            QCOMPARE(gui_stopbox_alert(c.kind, "Sure?", "Really", "", ""), c.rc);
            QCOMPARE(alerts_now().size(), size_t{c.answer ? 1u : 0u});
        }
    }

    void stopBoxTextIsBuiltFromItsLines()
    {
        kit_answer_queue("Return", false);
        // The first line becomes the message. The others are joined by newlines into the
        // informative text, and the blank one is dropped, so "Second", " ", "Fourth" gives
        // "Second\nFourth".
        gui_stopbox_alert(1, "First line.", "Second", " ", "Fourth");
        const std::vector<std::string> want = {"informational|First line.|Second\nFourth|OK -> 0"};
        QCOMPARE(alerts_now(), want);
    }

    void saveChangesAnswers()
    {
        // The first answer goes in by code and the second by title. BTN_DONT_SAVE answers 1002 and
        // BTN_SAVE answers 1; front() below is the earlier of the two logged boxes.
        kit_answer_queue("1002", false);
        QCOMPARE(gui_save_changes_alert("m", "i"), 1002);
        kit_answer_queue("BTN_SAVE", false);
        QCOMPARE(gui_save_changes_alert("m", "i"), 1);
        QCOMPARE(alerts_now().front(), std::string("warning|m|i|BTN_SAVE BTN_CANCEL BTN_DONT_SAVE -> 1002"));
    }

    void dontAskAgain()
    {
        // The flag is read and written. Set on entry, it gives true without a box; clear on entry,
        // it comes back set when the answer is queued with true, even though Escape makes the call
        // itself return false.
        bool flag = true;
        QVERIFY(dontAskAgainWithMessage("m", "i", &flag));
        QVERIFY(alerts_now().empty());
        flag = false;
        kit_answer_queue("Escape", true);
        QVERIFY(!dontAskAgainWithMessage("m", "i", &flag));
        QVERIFY(flag);
    }

    // The Translate window's OK needs both file names; without one it
    // stays open and a critical sheet says so.
    void translateNeedsBothNames()
    {
        OVAlertPanels panels;
        QDialog* t = panels.translateDialog();
        // -7 is a value neither outcome produces, so finding it again after the refused OK proves
        // the dialog was not finished. The accepted OK sets 1, which is QDialog::Accepted.
        t->setResult(-7);
        t->findChild<QLineEdit*>("inputField")->setText("in.ovtx");
        kit_answer_queue("Return", false);
        panels.translateOKButtonAction();
        const std::vector<std::string> want = {"critical|ALERT_INPUT_OUTPUT_FILENAMES_MUST_NOT_BE_BLANK||BTN_OK -> 1000"};
        QCOMPARE(alerts_now(), want);
        QCOMPARE(t->result(), -7);
        t->findChild<QLineEdit*>("outputField")->setText("out.log");
        panels.translateOKButtonAction();
        QCOMPARE(t->result(), 1);
        QVERIFY(alerts_now().empty());
    }

    void browseFillsTheFieldAndOk()
    {
        OVAlertPanels panels;
        QDialog* lookup = panels.lookupDialog();
        auto* field = lookup->findChild<QLineEdit*>("textField");
        auto* ok = lookup->findChild<QPushButton*>("okButton");
        QVERIFY(!ok->isEnabled());
        // A cancelled panel must leave the field as it was, here empty, and OK therefore stays
        // disabled.
        kit_panel_queue("", 0, true);
        panels.modalDialogBrowseButtonAction(field, lookup, {});
        QCOMPARE(field->text(), QString());
        // The panel opens only a file that is there.
        QTemporaryDir dir;
        const QString chosen = dir.filePath("auto.dta");
        // An empty file is enough. The temporary QFile closes it at the end of the statement, and
        // QTemporaryDir deletes it with the directory.
        QFile(chosen).open(QIODevice::WriteOnly);
        kit_panel_queue(chosen.toStdString(), 0, false);
        panels.modalDialogBrowseButtonAction(field, lookup, {});
        QCOMPARE(field->text(), chosen);
        QVERIFY(ok->isEnabled());
        field->clear();
        QVERIFY(!ok->isEnabled());
    }

    // The update reminder answers the row chosen, the first unless another
    // was, and gives back its prompt switch as left.
    void updateReminderAnswersItsRow()
    {
        bool prompt = true;
        kit_answer_queue("Return", false);
        // The returned 0 is the chosen row, while the 1000 in the log line is the answer of
        // BTN_OK; the two are separate numbers. The 7 appears after the format key in the message.
        QCOMPARE(gui_update_check_prompt(7, &prompt), 0);
        QVERIFY(prompt);
        const std::vector<std::string> want = {
            "informational|UPDATE_MSGBOX_DAYS_SINCE_LAST_CHECKED_UPDATES_FMT 7|UPDATE_MSGBOX_WOULD_YOU_LIKE_TO_CHECK_NOW|BTN_OK -> 1000"};
        QCOMPARE(alerts_now(), want);
    }

    // With no check stored (a first start) the reminder claims no earlier one.
    void updateReminderWithoutAnEarlierCheck()
    {
        bool prompt = true;
        kit_answer_queue("Return", false);
        // The 7 is still passed, but with false as the last argument the expected message carries
        // no number.
        QCOMPARE(gui_update_check_prompt(7, &prompt, false), 0);
        const std::vector<std::string> want = {
            "informational|UPDATE_MSGBOX_NOT_CHECKED_YET|UPDATE_MSGBOX_WOULD_YOU_LIKE_TO_CHECK_NOW|BTN_OK -> 1000"};
        QCOMPARE(alerts_now(), want);
    }

    // Escape answers every question: its button keyed Escape, the escape
    // answer (on a button that also answers Return, or on none, kept out
    // of the titles), or its only button. The box's Escape button gives
    // the same answer as the script's Escape.
    void escapeAnswersEveryQuestion()
    {
        // escape is the answer given explicitly for Escape, or nullopt when the buttons alone must
        // decide; want is the expected result and titles the names expected in the log.
        struct row {
            const char* what;
            std::vector<kit_alert_button> buttons;
            std::optional<int> escape;
            int want;
            const char* titles;
        };
        const std::vector<row> rows = {
            {"a button keyed Escape", {{"Go", 1000, "Return"}, {"Stop", 1001, "Escape"}}, std::nullopt, 1001, "Go Stop"},
            {"an answer no button shows", {{"Reload", 1000, ""}, {"Keep", 1001, "Return"}}, 1002, 1002, "Reload Keep"},
            {"the answer of a button keyed Return", {{"OK", 1000, ""}, {"Cancel", 1001, "Return"}}, 1001, 1001, "OK Cancel"},
            {"the only button", {{"OK", 7, "Return"}}, std::nullopt, 7, "OK"},
        };
        for (const row& r : rows) {
            kit_alert a;
            // The style is left at its default, which is why the expected lines begin with
            // "warning".
            a.message = "m";
            a.buttons = r.buttons;
            a.escape_answer = r.escape;
            kit_answer_queue("Escape", false);
            QVERIFY2(kit_alert_run(a) == r.want, r.what);
            const std::vector<std::string> want = {std::string("warning|m||") + r.titles + " -> " + std::to_string(r.want)};
            QVERIFY2(alerts_now() == want, r.what);
            // The box is examined after it was answered, so kit_alert_last() must still give a
            // live box once kit_alert_run has returned.
            QMessageBox* box = kit_alert_last();
            QVERIFY2(box->escapeButton() != nullptr, r.what);
            // The unseen button is no title of the box's.
            int shown = 0;
            // isHidden() is used because the box is already closed: isVisible() would be false for
            // its shown buttons too. In the 1002 row just Reload and Keep count, giving 2.
            for (QAbstractButton* b : box->buttons()) shown += !b->isHidden();
            QVERIFY2(shown == static_cast<int>(r.buttons.size()), r.what);
        }
    }

    void sheetHandlerGetsTheAnswer()
    {
        QWidget window;
        int got = -1;
        kit_answer_queue("1001", false);
        // The handler writes to got by reference and runs later, so got and window must outlive
        // the drain in alerts_now(), whose result is not needed here.
        gui_sheet_alert("m", "A", "BTN_CANCEL", {}, &window, [&](int a) { got = a; });
        QCOMPARE(got, -1);  // the call returns first
        alerts_now();
        QCOMPARE(got, 1001);
    }
};

// Returns what QTest::qExec gives, which is 0 when no test failed.
int run_alert_units(int argc, char** argv)
{
    AlertTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "alert_qtest.moc"
