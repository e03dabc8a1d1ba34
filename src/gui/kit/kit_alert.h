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

// Qt's own questions (a file panel's "replace it?", a print panel's
// "overwrite it?"), answered from the same queue when one shows in a
// scripted session: the answer names the button by its title (or Return,
// Escape: the button that key presses), and the question is logged as "qt|text|informative|titles -> title". true when
// it was the script's to answer; a question with no answer queued fails
// the script.
bool kit_answer_qt_question(QMessageBox* box);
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
// From now every alert that finds no answer queued is shown and answered
// by the user's own input, which act gives as above (a session that walks
// the menus dismisses each question as a user would); an empty act ends it.
void kit_answer_fallback_user_input(std::function<void(QWidget*)> act);
// Panels run modally as under a user's hand, and a script answers each
// from inside its run: once the panel shows, the answer queued next is
// given to it there, as a user would give it. The kit answers Qt's file,
// colour and print panels; a window folder adds the answerer of a panel of
// its own under the panel's object name.
struct kit_panel_reply {
    std::string text;  // the path (several joined by ";"), the colour, the text
    int item = -1;     // the file type pop-up's item (from 0), a window's own choice; -1 none
    bool cancel = false;
    std::function<void(QWidget* panel)> act;  // set: the user's own input answers it
};
using kit_panel_answerer = void (*)(QWidget* panel, const kit_panel_reply& reply);
// The property that marks a window's own file type pop-up in a file panel
// (in place of the panel's), where a reply's item is picked.
inline constexpr const char KIT_PANEL_TYPES[] = "kitPanelTypes";
void kit_panel_answerer_add(const char* name, kit_panel_answerer fn);
void kit_panel_queue(const std::string& path, int filter, bool cancel);
// The next panel is shown and answered by the user's own input, which act
// gives once the panel is on the screen (a real X session's keys).
void kit_panel_queue_user_input(std::function<void(QWidget* panel)> act);
// Called as a modal window shows: when it is a panel the kit answers and an
// answer is queued, the answer is taken and given inside the panel's run
// (true then).
bool kit_panel_respond(QWidget* window);
// The panel in front that the kit answers and that waits for its answer,
// or null.
QWidget* kit_panel_shown();
// The alerts answered since the last call, one line each (the latest few
// thousand: a session that never asks keeps no more).
std::vector<std::string> kit_alerts_take();
// Adds the line of another window answered from the script's queue (a
// panel that says what it showed and how it was answered).
void kit_alerts_note(const std::string& line);
