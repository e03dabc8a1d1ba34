// Unloading what is loaded or cached, so that command files, classes and
// dialogs are read afresh at their next use: the work of the discard
// command, also run by the package commands after they install or remove
// files.
#pragma once
#include <cstdint>

// Unloads everything, in a fixed order: the open dialogs (their table
// emptied), class-system objects and class
// definitions, estimation results, the named objects of the lists,
// remembered command lines, business calendars and postings (a posting's
// buffered observations are written and its file closed first), the
// S_E_ globals, r(), programs loaded from files, the matrix language's
// autoloaded functions, the sersets and the translated-text cache; a
// running Java machine is asked to collect its garbage.
void discard_all();
