// The SEM window's panels that talk about the model rather than the
// drawing: the property sheet, the estimation controls and the text
// dialog, put into each window and behind the engine's window slots.
#pragma once

class OVSEMWindowController;
struct ginfodf;

// The SEM window showing the diagram, or none.
OVSEMWindowController* sem_window_showing(const ginfodf* c);

// Wires the panels of a new window (its controls built).
void sem_panels_attach(OVSEMWindowController* w);
// Fills the engine's window slots of the property sheet, the estimates,
// the estimation mode and the text dialog, and the session's states and
// the verb "semtext add X Y" (the text tool's click at the point on the
// key SEM window's diagram, opening the dialog for a new text).
void sem_panels_install();
