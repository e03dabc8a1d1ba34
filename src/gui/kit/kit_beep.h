// The one beep of the desktop program: a refused key or edit beeps through
// here, so that the window layer can count the beeps a scripted session
// asks for (its `beeps` verb) as well as sound them.
#pragma once

void gui_kit_beep();
