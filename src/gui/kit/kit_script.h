// The script runner of a headless session (orvel-gui -script FILE).
//
// From the engine's first prompt the verbs of the file run back to back
// inside the event pump, while the engine waits; only `wait` (until the
// engine waits for a command line again, or for a key at a -more- pause,
// with its queue empty and what the verbs before queued for the windows
// run) and
// `sleep MS` hand control back to the engine, and the verbs after them
// run in a later pump, also inside a running command's pumps. What the
// verbs print goes to standard output; a verb that fails prints
// "script: line N: ..." and ends the process with code 3. After the last
// verb "exit, clear" is typed. `serve [FILE]` (whose first prints
// "serving") leaves the engine to another program, which ends the session
// or, with FILE, makes FILE (in the working folder) for the verbs after it
// to go on.
#pragma once
#include <functional>
#include <string>

class QAbstractAnimation;
class QDialog;
class QWidget;

// The longest a verb waits for what the X server, the window manager, a
// helper (xdotool) or the program must answer after the input before it: a
// window shown, a menu opened, the keys handed over, a question answered.
// An idle machine answers in moments, one loaded by other work in seconds;
// only a wait that runs out fails the session (or says where the keys went
// instead).
constexpr int KIT_SCRIPT_ANSWER_MS = 60000;

// Reads the script; 0, or 1 with the reason in why.
int kit_script_load(const char* path, std::string* why);
bool kit_script_loaded();
// Called by the busy state: the engine waits for a command line (idle) or
// has been handed one.
void kit_script_engine_idle(bool idle);
// An Enter was queued: while the engine waits at its prompt, the line it
// ends keeps a `wait` waiting until the engine has taken it up (its
// echo may pump events before the engine reports itself busy).
void kit_script_enter_queued();
// One step of the runner: runs from each event pump.
void kit_script_pump();
// Whether the runner still has lines to run or waits for something (a
// prompt, a time, a file): it must then be stepped again soon, whether
// an event comes or not.
bool kit_script_stepping();
// Runs verb lines at once, as a script runs them between two waits, and
// answers what they printed instead of printing it: the units' way to
// drive windows as a session does.
std::string kit_script_run_now(const std::string& lines);
// Prints "script: line N: why" and ends the process with code 3.
[[noreturn]] void kit_script_fail(const std::string& why);

// A modal run: the window's own loop (exec), for a script as for a user;
// its result. A script's verbs after the one that opened the window run
// inside that loop, while the window is shown (so does a step posted on the
// loop of any modal window that shows), and those after the verb that
// closed it once the run has returned.
int kit_modal_run(QDialog* d);
// An answer given inside a modal window's run (a queued answer, the user's
// input), posted on its loop: the verbs wait while it runs, and go on
// inside the run when the window is still shown after it.
void kit_script_answer_in_run(QWidget* window, std::function<void()> answer);
// A window's animation that has started (a pane sliding in or out): a
// script's next verb waits until it has ended, as a user's next input
// comes once the pane is still.
void kit_script_animation_started(QAbstractAnimation* a);
// Waits until the windows' animations started so far have ended, as the
// verb after the one that started them does.
void kit_script_animations_end();

// Extensions from the window folders: verbs of their own, and the state
// text of their own objects (answered true when the object is theirs).
// What the verbs print goes through kit_script_say.
#include <vector>
class QObject;
using kit_script_verb_fn = void (*)(const std::vector<std::string>& words);
using kit_script_state_fn = bool (*)(QObject* o, std::string* text);
void kit_script_add_verb(const char* verb, kit_script_verb_fn fn);
void kit_script_add_state(kit_script_state_fn fn);
void kit_script_say(const std::string& text);
// A real click (clicks 2: a double click) at a place of a widget through
// the X server, as the verb xclick gives one; returns once the program
// has taken it.
class QWidget;
class QPoint;
void kit_script_x_click(QWidget* w, QPoint at, int clicks);
// The pointer moved to a place of a widget, a key (the kit's name of it:
// Escape, Ctrl+W) pressed, an alert answered by a user's key or click
// (how "key" or "click", what the key or the button's title), each through
// the X server as the verbs xmove, xkey and `answer user` give them.
void kit_script_x_move(QWidget* w, QPoint at);
void kit_script_x_key(const std::string& key);
void kit_script_x_answer(QWidget* box, const std::string& how, const std::string& what);
