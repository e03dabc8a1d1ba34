// Unloading what is loaded or cached, so that command files, classes and
// dialogs are read afresh at their next use: the work of the discard
// command, also run by the package commands after they install or remove
// files.
#pragma once
#include <cstdint>

// True when discard must be refused (an SEM builder window is open).
bool discard_refused();
// Unloads everything, in a fixed order: dialogs, class-system objects,
// graph data sets, estimation results, the named objects of the lists,
// remembered command lines, business calendars and postings (a posting's
// buffered observations are written and its file closed first), the
// S_E_ globals, r(), programs loaded from files, graphs, the matrix
// language's functions, the Java bridge and the translated-text cache.
void discard_all();
