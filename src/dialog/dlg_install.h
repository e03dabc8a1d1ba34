// Connects the dialog runtime to the class system: the member functions
// of the built-in dialog classes.
#pragma once

// Fills the interpreter's slot through which those classes find their
// member functions; called once at start-up.
void dialog_install();
