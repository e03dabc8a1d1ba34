// The main window until its panes come: a window titled "Orvel" whose text
// view "winInfoView" shows the Results and whose field "commandView" hands
// its text and Enter to the engine (while the engine waits for one key,
// each key's first byte), with the menu bar of the delegate's actions.
#pragma once
#include <cstdint>

class QWidget;

// Makes the application, its delegate and the main window, and handles
// what is queued; the engine's gui_run_app.
void gui_run_app_qt(int argc, char** argv);
// The panes of the main window, made by the program above the shell before
// the window opens; without them the window shows a plain Results text.
struct shell_pane_makers {
    QWidget* (*results)(QWidget* parent) = nullptr;
    QWidget* (*review)(QWidget* parent) = nullptr;
};
void shell_set_pane_makers(const shell_pane_makers& m);
QWidget* shell_main_window();
QWidget* shell_command_view();
// Puts the text in the command field and submits it as Enter does.
void submitCStringCommand(const char* text);
// The Results window's receiver of rendered lines.
int32_t shell_results_sink(void* user, const uint8_t* data, int op);
void shell_set_command_text(const char* text);
void shell_submit_command();
