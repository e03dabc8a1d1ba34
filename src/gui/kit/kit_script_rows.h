// The verbs xrow and xdrow: a row of an item view clicked (double-clicked)
// through the X server, as a user's pointer does; rowpaint: whether the
// screen shows a row with its text.
#pragma once

void kit_script_rows_install();
