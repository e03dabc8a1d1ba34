# The notes dialog lists the notes there are and types the notes commands.
type notes_dlg
key Return
wait
type set obs 1
key Return
type generate x = 1
key Return
type char _dta[note1] collected in March
key Return
type char _dta[note3] prices in euros
key Return
type char _dta[note0] 3
key Return
type notes_dlg
key Return
wait
show main/winInfoView
# Note 2 is empty: rows 1 and 3, and Renumber closes the gap.
show NotesDialog
show NotesDialog/view
state NotesDialog/renumber
state NotesDialog/remove
state NotesDialog/apply
# Adding: the extra row, then the text with Return.
click NotesDialog/add
show NotesDialog/view
state NotesDialog/add
type ok $HOME `x' done
state NotesDialog/apply
key Return
typed
wait
show NotesDialog/view
# Selecting a note shows its text; Apply replaces it.
click NotesDialog/view 0
show NotesDialog/edit
click NotesDialog/edit
key End
type , again
click NotesDialog/apply
typed
wait
# Removing asks first.
click NotesDialog/view 1
answer 1000
click NotesDialog/remove
wait
alerts
typed
wait
show NotesDialog/view
state NotesDialog/renumber
grab NotesDialog vars-notes
# An add abandoned by Remove asks nothing and types nothing.
click NotesDialog/add
click NotesDialog/remove
show NotesDialog/view
typed
click NotesDialog/renumber
typed
wait
show NotesDialog/view
click NotesDialog/close
# A highest number of 10000 or more counts as no notes.
type char _dta[note0] 10000
key Return
type notes_dlg
key Return
wait
show NotesDialog/view
state NotesDialog/renumber
click NotesDialog/close
