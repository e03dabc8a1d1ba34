// The SEM window's estimation controls: the estimation-mode button
// (standard linear SEM off, generalized SEM on), the estimates status with
// its warning sign, and the enabling of the program's estimation menu. They
// show the selected diagram's state and forward to its model; the model
// changes the mode and the estimates and then calls the window back.
#pragma once

class OVSEMWindowController;
struct ginfodf;

// Puts the button, the status and the sign into the window's toolbar and
// refreshes them whenever a tab is selected.
void sem_estimation_attach(OVSEMWindowController* w);

// The button clicked: asks the model for the other mode (the button shows
// the mode only once the model answers).
void sem_estmode_action(OVSEMWindowController* w);
// The button's state and tip from the diagram's mode, the status and the
// sign from its estimates, in its window when it is the selected tab.
void sem_update_estmode(ginfodf* c);
void sem_update_status_estimates(ginfodf* c);
// The same for the window's selected diagram (none: the button off, the
// status hidden).
void sem_estimation_show(OVSEMWindowController* w);

// Whether the estimation menu's item of the tag is offered for the key SEM
// window's selected diagram.
bool sem_estimation_item_enabled(int tag);
