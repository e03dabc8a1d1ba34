* Dialogs shown without a window: their buttons run the u-action programs
* and each built command is stored in S_GUICMD by a queued global line,
* which runs right after the comment line that follows its Submit or OK.
quietly cd ../../fixtures/dialog
_dialog show t
.t_dlg.GetSubmit
.t_dlg.main.ck_nc.value = 0
.t_dlg.GetSubmit
.t_dlg.create STRING built
.t_dlg.GetSubmit built
display "`.t_dlg.built.value'"
.t_dlg.Submit
* queued:
display `"$S_GUICMD"'
* the macro holds the command exactly, dollars and backquotes too
.t_dlg.main.ed_x.value = "x\$y \`z'"
.t_dlg.Submit
* queued:
macro list S_GUICMD
.t_dlg.main.ed_x.value = "x"

* Cancel returns to the values of the opening, or of SaveState
.t_dlg.main.ed_x.value = "x2"
.t_dlg.SaveState
.t_dlg.main.ed_x.value = "x3"
.t_dlg.Cancel
display "`.t_dlg.main.ed_x.value'"
* the next opening holds them; a Cancel waits for the command that asked
* for it to end
_dialog show t
display "`.t_dlg.main.ed_x.value'"
capture program drop cancelled
program cancelled
    .t_dlg.main.ed_x.value = "x9"
    .t_dlg.Cancel
    display "`.t_dlg.main.ed_x.value'"
end
cancelled
display "`.t_dlg.main.ed_x.value'"
* a Submit renews the Cancel state
_dialog show t
.t_dlg.main.ed_x.value = "x1"
.t_dlg.Submit
* queued:
.t_dlg.main.ed_x.value = "x2"
.t_dlg.Submit
* queued:
.t_dlg.main.ed_x.value = "x5"
.t_dlg.Cancel
display "`.t_dlg.main.ed_x.value'"
* OK closes and keeps what it submitted
_dialog show t
.t_dlg.main.ed_x.value = "x7"
.t_dlg.Ok
* queued:
display "`.t_dlg.main.ed_x.value'"
capture noisily .t_dlg.Ok
display _rc
_dialog run t_dlg
display "`.t_dlg.main.ed_x.value'"
* an OK whose program fails keeps the dialog open and settles nothing
.t_dlg.main.ed_y.value = ""
.t_dlg.Ok
display `"[`.t_dlg._dlg_CLSTODO'] `.t_dlg.main.ed_x.value'"'
.t_dlg.main.ed_y.value = "y"
.t_dlg.Ok
* queued:
* a target with a word too many runs nothing, not even its program
_dialog show hid
.hid_dlg.Ok
display "`.hid_dlg.main.ed.value'"
* target dialog runs the program, which reports, and delivers nothing
_dialog show hid
.hid_dlg.Submit
* nothing queued

* Showing, running, naming and discarding
_dialog show t
_dialog show t
display "`.t_dlg._dlg_CLSBCK'"
_dialog create t myt
_dialog run myt
display "`.myt.main.ed_x.value'"
capture noisily _dialog run never_dlg
display c(rc)
_dialog create t, __NAME(r2)
display "`.r2_dlg.main.ed_y.value'"
capture noisily _dialog create t, __NAME(nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn)
display _rc
_dialog create t, __NAME(nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn)
display "`.nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn_dlg.main.ed_y.value'"
capture noisily _dialog frob t
display c(rc)
capture noisily _dialog discard nosuch_dlg
display c(rc)
_dialog discard myt
capture noisily _dialog run myt
display c(rc)
capture noisily _dialog run t_dlg extra
display c(rc)
_dialog discard
capture noisily _dialog discard t_dlg
display c(rc)

* The limit on dialogs shown
set maxdb 5
forvalues i = 1/5 {
    _dialog show t, __NAME(m`i')
}
capture noisily _dialog show t, __NAME(m6)
display c(rc)
capture noisily set maxdb 10
display c(rc)
discard
set maxdb 10
display c(maxdb)
set maxdb 50

* Dialogs of the current estimation results
capture noisily _dialog create predict
display c(rc)
capture program drop fakefit
program fakefit, eclass
    ereturn post
    ereturn local cmd "`1'"
    ereturn local predict "`2'"
end
fakefit cnsreg
_dialog create predict
display "`.cnsreg_p_dlg.main.tx.label'"
fakefit other ../t
capture noisily _dialog create predict
display c(rc)

* ON_DOTPROMPT runs before each line read at the prompt
_dialog create ondot
.ondot_dlg.create STRING seen
_dialog run ondot_dlg
display "`.ondot_dlg.seen.value'"
display "`.ondot_dlg.seen.value'"
_ondot_block
display "`.ondot_dlg.seen.value'"
display "`.ondot_dlg.seen.value'"
_ondot_unblock
display "`.ondot_dlg.seen.value'"
* Execute sends a message; a program's close ends the dialog as Cancel does
.ondot_dlg.Execute "script bump"
display "`.ondot_dlg.seen.value'"
.ondot_dlg.Execute "program shut"
capture .ondot_dlg.Execute "script bump"
display _rc
_dialog discard

* The interface's own dialogs have no window here
capture noisily about_dlg
display _rc
capture noisily use_dlg x
display _rc

* Fields holding one factor-variable or time-series specification
set obs 6
generate grp = mod(_n, 3) + 1
generate t = _n
generate xval = _n * 2
sort t
char _dta[_TStvar] t
_dialog show spec
foreach s in i.gr c.xv#i.grp xval "i.grp c.xval" nosuch {
    .spec_dlg.main.ed_v.value = "`s'"
    .spec_dlg.GetSubmit
}
display "`.spec_dlg.main.ed_v.value'"
.spec_dlg.main.ed_v.value = "i.grp"
.spec_dlg.GetSubmit
display "`.spec_dlg.main.ed_v.value'"
.spec_dlg.main.ck_ts.value = 1
foreach s in L.xv L2D.xval xval i.grp "L.xval F.xval" nosuch {
    .spec_dlg.main.ed_v.value = "`s'"
    .spec_dlg.GetSubmit
}
_dialog discard

* A password field: its command is queued without echo, and no opening
* after this one, nor the Cancel state, holds what was typed
_dialog show pw
.pw_dlg.main.ed_pw.value = "s3cret"
.pw_dlg.Submit
* queued, not shown:
macro list S_GUICMD
display "[`.`.pw_dlg._dlg_CLSBCK'.main.ed_pw.value']"
.pw_dlg.Ok
* queued, not shown:
display "[`.pw_dlg.main.ed_user.value'] [`.pw_dlg.main.ed_pw.value']"

* Reset loads the dialog afresh: defaults again, persistent values kept
_dialog show t
.t_dlg.create PSTRING kept
.t_dlg.kept.setvalue "still here"
.t_dlg.main.ed_x.value = "x8"
.t_dlg.Reset
display "`.t_dlg.main.ed_x.value' / `.t_dlg.kept.value' / `.t_dlg._dlg_reset'"
.t_dlg.Cancel

* The members of a dialog that is not on screen refuse with 111; their
* diagnostics show only under debug, and a missing Reset button has none
_dialog create t
capture noisily .t_dlg.GetSubmit
display _rc
set debug on
foreach m in Ok Cancel Submit SaveState GetSubmit Execute {
    capture noisily .t_dlg.`m'
    display _rc
}
set debug off
_dialog show hid
_dialog show t
set debug on
capture noisily .hid_dlg.Reset
display _rc
capture noisily .t_dlg.GetSubmit nosuch
display _rc
capture noisily .t_dlg.create WIDGET w
display _rc
capture noisily .t_dlg.create LIST
display _rc
set debug off
.t_dlg.main.settitle "New title"
.t_dlg.settitle "Whole dialog"
.t_dlg.main.settabtitle "Tab"
display "`.t_dlg.main.label' / `.t_dlg.main.tabtitle'"
.t_dlg.setscale_hadj 1.5
.t_dlg.setscale_hadj wide
display `.t_dlg.scale_adj_x'
_dialog discard
