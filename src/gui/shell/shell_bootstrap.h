// The application's start and its main window, titled "Orvel", with the
// menu bar of the delegate's actions. A builder from above fills the
// window with its panes; without one the window holds a text view
// "winInfoView" for the Results and a field "commandView" that hands its
// text and Enter to the engine (while the engine waits for one key, each
// key's first byte).
#pragma once
#include <cstdint>
#include <functional>

class QPlainTextEdit;
class QWidget;
class KBResponderNotifyingWindow;

// What a main window built above the shell hands back: the Results text
// the sink writes into (none when its own view draws the Results record),
// the command view, and how a command is put there
// and submitted.
struct shell_main_parts {
    QPlainTextEdit* results = nullptr;
    QWidget* command = nullptr;
    std::function<void(const char*)> set_text;
    std::function<void()> submit;
};
// Fills the main window in place of the bootstrap's text view and field.
void shell_set_main_builder(std::function<shell_main_parts(KBResponderNotifyingWindow*)> build);

// Makes the application, its delegate and the main window, and handles
// what is queued; the engine's gui_run_app.
void gui_run_app_qt(int argc, char** argv);
QWidget* shell_main_window();
QWidget* shell_command_view();
// Puts the text in the command field and submits it as Enter does.
void submitCStringCommand(const char* text);
// The Results window's receiver of rendered lines.
int32_t shell_results_sink(void* user, const uint8_t* data, int op);
void shell_set_command_text(const char* text);
void shell_submit_command();
