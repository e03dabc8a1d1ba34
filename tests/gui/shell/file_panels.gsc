# The File menu's panels hand a command to the Command pane, which submits
# it as typed; they never read or write the file themselves.
# Save of a dataset with a file asks first; OK saves over it. With no
# variable there is nothing to save.
state menu/fileMenu/saveDocument
type generate x = 1
key Return
wait
type global S_FN "/t/a.dta"
key Return
wait
typed
answer 1
menu saveDocument
typed
alerts
wait
# Ticking "do not ask again" is kept, and the next Save does not ask.
answer 1 check
menu saveDocument
alerts
prefs autoOverwrite
wait
menu saveDocument
alerts
typed
wait
# The toolbar's Save is the File menu's.
menu toolbar/Save
typed
wait
# Save As proposes the file's name; the older formats save with saveold,
# over an existing file (which the panel asks about first) with replace
# before the version.
menu saveDocumentAs
show filePanel/fileNameEdit
panel b.dta 1
typed
wait
answer Yes
panel dta/r117_lsf.dta 2
menu saveDocumentAs
alerts
typed
wait
panel new.dta
menu saveDocumentAs
typed
wait
panel cancel
menu saveDocumentAs
typed
# A file name relative to the working folder: only its name is proposed.
type global S_FN "sub/rel.dta"
key Return
wait
typed
menu saveDocumentAs
show filePanel/fileNameEdit
panel cancel
# Open: a dataset is used by its quoted path.
panel dta/empty118.dta
menu openDocument
typed
wait
# The toolbar's Open is the same panel.
panel dta/long118.dta
menu toolbar/Open
typed
wait
# A path with a dollar or a backquote keeps them out of macro expansion.
type global S_FN "/t/a\$X.dta"
key Return
wait
typed
menu saveDocument
typed
wait
# Do runs each do-file chosen; Filename puts the quoted path at the caret.
panel gui/save_in_dofile.do
menu doFile
typed
wait
type describe using
panel dta/r117_lsf.dta
menu filename
show main/commandView
key Escape
# The Open panel lists the Orvel file types first and comes back with the
# type chosen last; a dataset is no text file, so its encodings stay hidden.
menu openDocument
panel dta/empty118.dta 1
typed
wait
menu openDocument
show filePanel/fileTypeButton
show filePanel/encodingsButton
panel dta/empty118.dta
state filePanel/encodingsBox
typed
wait
menu openDocument
grab filePanel menus-open-panel
panel dta/r117_lsf.dta
typed
wait
# The source name DISKETTE asks for a file, whose path takes its place;
# with none chosen the command stops.
key Ctrl+L
wait
panel cancel
type net from DISKETTE
key Return
wait
panel gui/pathbar/analysis.do
type net from DISKETTE
key Return
wait
show main/winInfoView
typed
# Change Working Directory submits cd.
panel gui
menu changeWorkingDirectory
typed
