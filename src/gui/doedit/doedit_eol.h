// Line endings of a script's text: converting and normalising them, and
// the question before a save when they are mixed.
#pragma once

class OVDoEditView;
class QWidget;

// Every line break to the mode (DOEDIT_EOL_CRLF, _CR or _LF) as one undo
// step; the component's own mode is left as it is.
void doedit_normalize_line_endings(OVDoEditView& v, int mode);
// The component's mode set to LF (or CR LF) and every line break converted.
void doedit_convert_eol_to_unix(OVDoEditView& v);
void doedit_convert_eol_to_windows(OVDoEditView& v);
// Before a save: mixed line endings are normalised, to LF unasked once the
// user said always, else to the ending chosen in a warning (Cancel keeps
// them mixed); the component then takes the text's mode. The save goes on
// in every case.
void doedit_normalize_line_endings_with_warning(OVDoEditView& v);

// Told with the warning's accessory before it runs (a screenshot's hook).
extern void (*doedit_on_eol_alert)(QWidget* accessory);
