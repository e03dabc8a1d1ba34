// The refused-key beep of every widget, counted so that a scripted session
// can tell that a key was refused.
#pragma once

// Sounds the system beep and counts it.
void gui_kit_beep();
// The beeps sounded since the last call.
int kit_beeps_take();
