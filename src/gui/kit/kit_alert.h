// Alerts and file panels, shown to the user or, in a scripted session,
// answered from the answers the script queued.
//
// An alert has a style, a message, an informative text and buttons; each
// button carries the answer its caller returns for it and a key (Return,
// Escape, Ctrl+D or none). Every question answers Escape and the window
// manager's close: its button keyed Escape, its only button, or the
// escape answer, the one that changes nothing, given where every button
// changes something. A scripted answer names the button by that
// answer, by its key or by its title; each alert answered is logged as
// "style|message|informative|titles -> answer".
#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;
class QMessageBox;

enum kit_alert_style : int { KIT_ALERT_WARNING = 0, KIT_ALERT_INFORMATIONAL = 1, KIT_ALERT_CRITICAL = 2 };

struct kit_alert_button {
    QString title;
    int answer = 0;
    QString key;  // "Return", "Escape", "Ctrl+D" or empty
};

struct kit_alert {
    int style = KIT_ALERT_WARNING;
    QString message;
    QString informative;
    std::vector<kit_alert_button> buttons;
    bool suppression = false;  // shows the "do not ask again" box
    QWidget* accessory = nullptr;  // controls shown under the texts (the caller's)
    // A question that may come while the user types in another window (at
    // start-up): it shows neither modal nor activated and its controls take
    // no keyboard focus, so every key typed meanwhile reaches the window it
    // was typed in; a click answers it. A scripted session answers it with
    // the first answer it queues, running its verbs until it does.
    bool keys_elsewhere = false;
    // The answer of Escape where no button is keyed Escape: a button's
    // answer (that button then answers Return and Escape both), or one no
    // button shows. A scripted session fails on a question of two buttons
    // or more that answers Escape with nothing.
    std::optional<int> escape_answer;
};

// Runs the alert modally: the answer of the button chosen; *ticked (when
// given) whether the suppression box was ticked.
int kit_alert_run(const kit_alert& a, bool* ticked = nullptr);
// Whether a question that leaves the keys elsewhere waits for its answer
// (a session's verbs may then run before the engine's first prompt).
bool kit_alert_beside_waiting();
// Shows the alert as a sheet on the window and returns at once; done
// (when given) later receives the button's answer.
void kit_alert_sheet(const kit_alert& a, QWidget* window, std::function<void(int)> done);

// The last alert built, kept for a screenshot; none before the first.
QMessageBox* kit_alert_last();
// Puts an alert's accessory (a pop-up, a check box) above its buttons.
void kit_alert_place_accessory(QMessageBox* box, QWidget* accessory);

// Scripted answers. A session is scripted once kit_script_answers_on is
// called; an alert or panel that then finds no queued answer fails the
// script through the failure handler.
void kit_script_answers_on(void (*fail)(const std::string& why));
bool kit_scripted();
void kit_answer_queue(const std::string& token, bool tick);
// The same with the item K of the accessory's first pop-up picked (and
// with tick, the accessory's first check box ticked where the alert has
// no box of its own) before the answer is given.
// The next alert shown as a sheet waits for the user's own answer (a real
// X session's keys and clicks), logged with "(by the user)".
void kit_answer_queue_user();
// The next alert, modal or a sheet, is shown and answered by the user's
// own input, which act gives once the alert is on the screen (a real X
// session's key or click); logged as above.
void kit_answer_queue_user_input(std::function<void(QWidget* alert)> act);
void kit_answer_queue_item(const std::string& token, bool tick, int item);
void kit_panel_queue(const std::string& path, int filter, bool cancel);
// The next panel's queued answer: false when the panel is cancelled
// (path empty then), filter -1 when the script named no file type; a
// scripted session with none queued fails.
bool kit_panel_answer(std::string* path, int* filter);
// The next small panel of a window (a field to fill) is shown and answered
// by the user's own input, which act gives once the panel is on the screen
// (a real X session's keys).
void kit_panel_queue_user_input(std::function<void(QWidget* panel)> act);
// true, with the input to give, when the next panel is the user's to answer.
bool kit_panel_user_answers(std::function<void(QWidget* panel)>* act);
// The alerts answered since the last call, one line each (the latest few
// thousand: a session that never asks keeps no more).
std::vector<std::string> kit_alerts_take();
// Adds the line of another window answered from the script's queue (a
// panel that says what it showed and how it was answered).
void kit_alerts_note(const std::string& line);
