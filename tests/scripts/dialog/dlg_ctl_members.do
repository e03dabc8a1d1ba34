* The control classes' own members before the dialog's window exists:
* values change alone, the widgets' parts wait for the window, and bad
* arguments give their codes without touching the value.
capture program drop putlines
program putlines
    gettoken f 0 : 0
    file open h using `"`f'"', write replace
    foreach l of local 0 {
        file write h `"`l'"' _n
    }
    file close h
end
capture program drop tryit
program tryit
    capture noisily `0'
    display "r(" _rc ")"
end
quietly cd "`c(tmpdir)'"
quietly putlines k.dlg "VERSION 14.2" "POSITION . . 400 200" `"DIALOG main, title("Controls")"' "BEGIN" "  SPINNER sp 10 10 60 ., min(1) max(10) default(7)" `"  EDIT ed 10 40 100 ., label("Name:") max(5) default(abcdefgh)"' `"  CHECKBOX ck 10 70 100 ., label("Check") onclickon("script nosuch")"' "  COLOR co 10 100 40 ., default(0 0 255)" `"  BUTTON bu 10 130 80 ., label("Push")"' `"  LISTBOX lb 200 10 100 80, contents(items)"' "  RADIO r1 200 100 80 ., first" "  RADIO r2 200 120 80 ., last" "END" "LIST items" "BEGIN" "  x" "  y" "END"
_dialog create k

* Spinners: a value outside the range, a range whose maximum is below its
* minimum, a quoted default
tryit .k_dlg.main.sp.setvalue 11
display "`.k_dlg.main.sp.value'"
tryit .k_dlg.main.sp.setvalue 3
tryit .k_dlg.main.sp.setrange 5 3
display "`.k_dlg.main.sp.min' `.k_dlg.main.sp.max' `.k_dlg.main.sp.value'"
tryit .k_dlg.main.sp.setdefault "5"
tryit .k_dlg.main.sp.setdefault 5
display "`.k_dlg.main.sp.defaultval'"
tryit .k_dlg.main.sp.setrange 1 2 3

* Edit fields: setvalue is cut to max; setlabel changes the label only
tryit .k_dlg.main.ed.setvalue abcdefgh
display "`.k_dlg.main.ed.value'"
tryit .k_dlg.main.ed.setlabel "Other:"
display "`.k_dlg.main.ed.label'"
* a member of another class is none of an edit field's
tryit .k_dlg.main.ed.additem x

* Check boxes: seton before the window changes the value and sends nothing
tryit .k_dlg.main.ck.seton
display "`.k_dlg.main.ck.value'"

* Colours: a triple, a quoted one, a component above 255 (kept), a short
* or non-numeric one (refused, the value as it was)
foreach a in `"255 0 0"' `""0 128 0""' `"300 0 0"' `"10 20"' `"1 2 x"' {
    tryit .k_dlg.main.co.setvalue `a'
    display "`.k_dlg.main.co.value'"
}

* Buttons: setposition keeps what a dot names and refuses a word
tryit .k_dlg.main.bu.setposition . . 150 .
tryit .k_dlg.main.bu.setposition 1 x
tryit .k_dlg.main.bu.setposition 1 2 3
tryit .k_dlg.main.bu.disable
display "`.k_dlg.main.bu.disabled'"

* Lists: without their widget the list members do nothing; the list names
* are stored for the next fill
tryit .k_dlg.main.lb.additem z
tryit .k_dlg.main.lb.setvalue y
tryit .k_dlg.main.lb.setcontentslist other
display "`.k_dlg.main.lb.contents' `.k_dlg.main.lb.contents_spec'"

* A member that needs what a control lacks: 111, its reason under debug
* (a radio's group is closed only when its window is built)
tryit .k_dlg.main.r1.seton
set debug on
tryit .k_dlg.main.r1.seton
tryit .k_dlg.main.co.setvalue 1 2 x
set debug off
