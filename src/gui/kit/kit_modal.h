// Modal windows: the one way the desktop sets a window's modality, and the
// list of the modal windows it has.
//
// Qt decides which windows a modal window blocks when a window is shown or
// hidden. A window whose modality changes while it is shown is never taken
// off Qt's list of blocking windows when it goes, and leaves every other
// window deaf to the pointer and the keys for the rest of the session. So
// a modality is only ever changed here: a shown window that stops being
// modal is hidden for the change and shown again.
//
// Every window the desktop makes modal (an application-modal panel, a sheet
// on one window, a dialog run modally) is named in the list by its object
// name, with each way a user dismisses it: the object names of the buttons
// that end it (the titles of those of Qt's own dialogs, which have no
// names), "Escape", and "manager-close" (the window manager's close). A
// definition of a kit_modal_window beside the window's code enters it. A
// scripted session fails when it makes a window modal that the list does
// not name, and reads the list through the verb `modals`:
//   modals          each window of the list and its ways of dismissal
//   modals left     each window and way the session has not yet dismissed
//                   it by ("modals left: none" when it has used all)
//   modals left N   each window and way it has dismissed it by fewer than
//                   N times, with how many ("left W way (1 of 2)")
// A window counts as dismissed a way when it hides just after that input
// reached it (a click on that button, Escape pressed in it, the close the
// window manager sends through the X server). The kit's alerts are
// answered by the script and are not listed, nor are the windows that
// carry the property KIT_SCRIPT_ANSWERS set true (small panels a script
// answers from its queue, or hands to the user's real keys).
#pragma once
#include <Qt>
#include <initializer_list>
#include <string>
#include <vector>

class QWidget;

inline constexpr const char KIT_SCRIPT_ANSWERS[] = "kitScriptAnswers";

struct kit_modal_window {
    kit_modal_window(const char* name, std::initializer_list<const char*> ways);
    std::string name;
    std::vector<std::string> ways;
};

// Sets the window's modality (nothing when it has it already); a shown
// window that stops being modal is hidden for the change and shown again
// (one made modal while shown blocks the others once it is shown again,
// as Qt has it: callers make a window modal before they show it). listed_as names the
// window's entry in the list where its object name does not (the dialogs
// of the dialog language are named by their programs).
void kit_set_modality(QWidget* w, Qt::WindowModality modality, const char* listed_as = nullptr);

// What a window manager sends when the user closes the window from its
// frame, sent through the X server (the verb xclose); returns once the
// program has taken it.
void kit_script_x_close(QWidget* w);

// Starts following dismissals and adds the verb; called once a script is
// loaded.
void kit_modal_census_start();
