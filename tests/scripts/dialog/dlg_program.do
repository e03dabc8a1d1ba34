* Dialog programs build a command from the controls' values and queue it
* as typed input; each case runs a program through a program message
* (withvalue of a text holding nothing), and the line it queued is read
* right after the comment line that follows it.
capture program drop regress
program regress
end
capture program drop twoway
program twoway
end
capture program drop conds
program conds
end
capture program drop logic
program logic
end
capture program drop skipped
program skipped
end
capture program drop loop
program loop
end
capture program drop xi
program xi
end
capture program drop shown
program shown
    display `"shown: `0'"'
end
quietly cd ../../fixtures/dialog
_dialog create pgm
quietly cd ../../scripts/dialog
.pgm_dlg.create STRING s

* Words, a varlist and options from a check box
.pgm_dlg.s.withvalue program show@
* queued:
* a hidden box: option passes it over, hoption still reads it
.pgm_dlg.main.ck_nc.hidden = 1
.pgm_dlg.s.withvalue program show@
* queued:
.pgm_dlg.s.withvalue program hshow@
* queued:
* disabled, neither reads it
.pgm_dlg.main.ck_nc.hidden = 0
.pgm_dlg.main.ck_nc.disabled = 1
.pgm_dlg.s.withvalue program hshow@
* queued:
.pgm_dlg.main.ck_nc.disabled = 0

* Option arguments: quoted, quoted only when needed, left out at the default
.pgm_dlg.main.ed_t.value = "a b"
.pgm_dlg.s.withvalue program quoted@
* queued:
.pgm_dlg.main.ed_t.value = `"a"b"'
.pgm_dlg.s.withvalue program quoted@
* queued:
.pgm_dlg.main.ed_t.value = "ab"
.pgm_dlg.s.withvalue program oquoted@
* queued:
.pgm_dlg.main.ed_t.value = "dflt"
.pgm_dlg.s.withvalue program hidedef@
* queued:
.pgm_dlg.main.ed_t.value = "other"
.pgm_dlg.s.withvalue program hidedef@
* queued:

* in ranges of two spinners
.pgm_dlg.s.withvalue program range@
* queued:
.pgm_dlg.main.sp_a.hidden = 1
.pgm_dlg.main.sp_b.value = 7
.pgm_dlg.s.withvalue program range@
* queued:
.pgm_dlg.main.sp_a.hidden = 0
.pgm_dlg.main.sp_a.value = 3
.pgm_dlg.s.withvalue program range@
* queued:
* 1 and the number of observations are the whole range
set obs 12
.pgm_dlg.main.sp_a.value = 1
.pgm_dlg.main.sp_b.value = 12
.pgm_dlg.s.withvalue program range@
* queued (nothing follows "shown"):

* A factor variable in the varlist makes the command an xi: command
.pgm_dlg.s.withvalue program xi@
* queued:
* an empty optional field is passed over
.pgm_dlg.s.withvalue program optional@
* queued:
* a field that is required but hidden is passed over; "/hidden" reads the
* control anyway, a put of a hidden control appends nothing
.pgm_dlg.main.ed_e.hidden = 1
.pgm_dlg.main.ed_x.hidden = 1
.pgm_dlg.s.withvalue program require@
* queued:
* queued without echo, so that only what it shows is seen:
.pgm_dlg.s.withvalue program hidden@
.pgm_dlg.main.ed_e.hidden = 0
.pgm_dlg.main.ed_x.hidden = 0

* Conditions: text tests with and without case, number lists in a range
.pgm_dlg.s.withvalue program conds@
* queued:
.pgm_dlg.main.ed_n.value = "2 5"
.pgm_dlg.s.withvalue program conds@
* queued:
* ! binds to its operand, & before |, parentheses group; H() reads a button
.pgm_dlg.main.ck_nc.value = 0
.pgm_dlg.main.ck_off.value = 1
.pgm_dlg.s.withvalue program logic@
* queued:
.pgm_dlg.main.ck_nc.value = 1
.pgm_dlg.main.bu.hidden = 1
.pgm_dlg.s.withvalue program logic@
* queued:
.pgm_dlg.main.bu.hidden = 0
.pgm_dlg.main.ck_off.value = 0
* an unknown control is accepted in an if that is skipped
.pgm_dlg.s.withvalue program skipped@
* queued:
* a loop over a value object of the dialog
.pgm_dlg.create DOUBLE cnt
.pgm_dlg.cnt.setvalue 3
.pgm_dlg.s.withvalue program loop@
* queued:
display "`.pgm_dlg.cnt.value'"
* a loop that never ends is stopped at 10,000 passes and queues nothing
.pgm_dlg.s.withvalue program forever@
display "after the loop"

* blanks make a field true in a condition, empty in or()
.pgm_dlg.main.ed_o.value = "   "
.pgm_dlg.s.withvalue program blanks@
* queued:
.pgm_dlg.main.ed_o.value = ""

* Prefixes and weights, put into another program's command: by, if, the
* weight of the first radio button that is on (a name of the group that
* does not exist is passed over), and bysort
.pgm_dlg.s.withvalue program outer@
* queued:
.pgm_dlg.main.rb_fw.value = 0
.pgm_dlg.main.rb_aw.value = 1
.pgm_dlg.main.ed_y.hidden = 1
.pgm_dlg.s.withvalue program outer@
* queued:
.pgm_dlg.main.ed_y.hidden = 0
* the data in memory and a file that exists are confirmed by a box (the
* terminal answers OK)
.pgm_dlg.s.withvalue program replace@
* queued:

* Failures: the run stops and nothing is queued
* a required field left empty shows the box naming the field
.pgm_dlg.s.withvalue program require@
display "after require"
* these messages show whatever debug says
.pgm_dlg.s.withvalue program badput@
.pgm_dlg.s.withvalue program badmod@
* while the engine runs a command, an immediate submission is refused
.pgm_dlg.s.withvalue program immediate@
* a stop box: its texts resolved, the third after the second
.pgm_dlg.s.withvalue program stop@
display "after stop"

* Dialogs older than version 10 take any second word after orvel; hidden
* runs the command at once, which a busy engine refuses
quietly cd ../../fixtures/dialog
_dialog create old
quietly cd ../../scripts/dialog
.old_dlg.create STRING s
.old_dlg.s.withvalue program typed@
* queued:
.old_dlg.s.withvalue program hidden@

* With debug on, the lines as they run and the codes
set debug on
.pgm_dlg.s.withvalue program exit7@
.pgm_dlg.main.ed_t.value = "a b"
.pgm_dlg.s.withvalue program asisfmt@
.pgm_dlg.s.withvalue program asisquoted@
.pgm_dlg.s.withvalue program quotednum@
.pgm_dlg.s.withvalue program unknown@
.pgm_dlg.s.withvalue program badcmd@
.pgm_dlg.s.withvalue program noend@
.pgm_dlg.s.withvalue program nosuch@
.pgm_dlg.main.ck_noalt.value = 0
.pgm_dlg.s.withvalue program noalt@
set debug off
* the numeric literal in quotes says so even with debug off
.pgm_dlg.s.withvalue program quotednum@
set debug on
.old_dlg.s.withvalue program extra@
set debug off
