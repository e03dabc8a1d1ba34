* The interface tools: a queued command is typed into the keyboard queue
* (without its echo) behind what the queue holds already, here the rest of
* this file; while javacall runs the engine is busy, so a command cannot
* run at once (-1) and nothing runs; an unknown dialog fails to open
* (true); no name opens nothing (false)
javacall Tools ui, args(`"display "ran""')
display "next"
* the same from a worker thread
javacall Tools ui, ui args(`"display "ran from the worker's queue""')
* a dialog that exists opens (false): its objects are made
quietly cd "`c(tmpdir)'"
file open h using jdlg.dlg, write replace
file write h "VERSION 14.2" _n "POSITION . . 200 100" _n "DIALOG main, title(Java)" _n "BEGIN" _n "END" _n
file close h
javacall Tools dialog, args(jdlg)
display "`.jdlg_dlg.main.label'"
erase jdlg.dlg
display "next"
