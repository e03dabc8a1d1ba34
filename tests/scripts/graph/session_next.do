* Runs after session_end.do: its graph name and its last line are gone.
display "`gdi(topwindow)'"
