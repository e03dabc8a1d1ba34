// What the text views offer assistive tools. The component's own interface
// works out the caret's character offset by converting all the text before
// the caret at every caret move: a frame lost per few megabytes of a long
// script. Qt asks for a view's interface as soon as it is shown, whether or
// not a tool listens; while none does, the views get the plain widget's
// interface, and the component's own once one listens.
#pragma once

// Installs that choice for every OVScintillaView; once is enough.
void kit_scintilla_access_install();
