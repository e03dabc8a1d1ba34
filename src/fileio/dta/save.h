// The save command: writes the dataset in memory to a .dta file.
//
//   save [filename] [, replace nolabel orphans dtaformat(#) all emptyok]
//
// The file is written under a temporary name beside the target and takes
// the target's name only when it is complete, so a failed or interrupted
// save leaves an existing file as it was and no partial file.
#pragma once
#include <cstdint>

int32_t cmd_save();

// Writes the dataset to the file named in the dispatcher's using buffer
// (made absolute, ".dta" added when it has no extension). release 0 is the
// default, 118. Without all, the hidden estimation-sample variable "(e)"
// is moved last and left out. On success prints "file ... saved", marks the
// data saved and sets S_FN and S_FNDATE.
int32_t dta_save_file(int replace, int label, int orphans, int release, int all);
