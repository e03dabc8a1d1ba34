* Dialog controls after a load: their values and resolved defaults, the
* text and number arguments of the dialog language, and the members every
* control has (setdefault, setoption, settooltip, withvalue).
capture program drop putlines
program putlines
    gettoken f 0 : 0
    file open h using `"`f'"', write replace
    foreach l of local 0 {
        file write h `"`l'"' _n
    }
    file close h
end
* appends to a file
capture program drop addlines
program addlines
    gettoken f 0 : 0
    file open h using `"`f'"', write append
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
quietly putlines t.dlg "VERSION 14.2" "POSITION . . 400 200" "OK ok1" "SUBMIT sub1" "CANCEL can1" `"DIALOG main, title("Test")"' "BEGIN" `"  EDIT ed_y 10 10 100 ., label("Dependent:") default(y)"' "  EDIT ed_x 10 40 100 ., default(x)" `"  CHECKBOX ck_nc 10 70 200 ., label("No constant") option(noconstant) default(1)"' "END" "PROGRAM command" "BEGIN" `"  put "regress""' "  varlist main.ed_y main.ed_x" "  beginoptions" "  option main.ck_nc" "  endoptions" "END"
_dialog create t
display "`.t_dlg.main.label' `.t_dlg.main.ed_y.value' `.t_dlg.main.ck_nc.value' `.t_dlg.main.ck_nc.defaultval' `.t_dlg.main.ck_nc.altvalue'"
display "`.t_dlg.main.ed_x.value' `.t_dlg.main.ed_x.defaultval' | `.t_dlg.main.ed_y.default'"

* Defaults resolved at load: globals, saved results, c() values, literals,
* characteristics, other controls' members and the dialog texts' table
global GG hello
global LO 3
global EMPTY
quietly putlines a.dlg "VERSION 14" "POSITION . . 400 200" "DIALOG main" "BEGIN"
quietly addlines a.dlg "  EDIT e1 1 1 1 1, default(global GG)" "  EDIT e2 1 1 1 1, default(r(N))" "  EDIT e3 1 1 1 1, default(literal word)"
quietly addlines a.dlg "  EDIT e4 1 1 1 1, default(char _dta[note])" "  EDIT e5 1 1 1 1, default(class main.e1.value)" "  EDIT e6 1 1 1 1, default(c(pi))"
quietly addlines a.dlg "  EDIT e7 1 1 1 1, label(resource BTN_SUBMIT) default(char nosuchvar[note])" "  TEXT t1 1 1 1 1, label(resource dlg BTN_SUBMIT)" "  TEXT t2 1 1 1 1, label(literal lit)"
quietly addlines a.dlg "  TEXT t3 1 1 1 1, label(global GG and more)" "  SPINNER sp 1 1 1 1, default(c(N)) min(global LO) max(c(N))" "  SPINNER sp2 1 1 1 1, min(5) max(2)"
quietly addlines a.dlg "  SPINNER sp3 1 1 1 1, default(global EMPTY) min(literal -4) max(class t_dlg.main.ck_nc.value)" "  CHECKBOX ck 1 1 1 1, default(global LO) nomemory" "  RADIO rb 1 1 1 1, default(r(N))"
quietly addlines a.dlg "  COLOR co 1 1 1 1, default(300 0 0)" "  COLOR co2 1 1 1 1, default(0 128 255)" "  COLOR co3 1 1 1 1, default(global EMPTY)"
quietly addlines a.dlg "  COMBOBOX cb 1 1 1 1, default(global GG) contents(items)" "END" "LIST items" "BEGIN" "  plain" "  global GG" `"  "resource BTN_SUBMIT""' "  r(N)" "END"
drop _all
set obs 74
char _dta[note] from the data
_dialog create a
display "`.a_dlg.main.e1.value' [`.a_dlg.main.e2.value'] `.a_dlg.main.e3.value' | `.a_dlg.main.e4.value' | `.a_dlg.main.e5.value' `.a_dlg.main.e6.value' [`.a_dlg.main.e7.value']"
display "`.a_dlg.main.e7.label' `.a_dlg.main.t1.label' `.a_dlg.main.t2.label' | `.a_dlg.main.t3.label'"
display "`.a_dlg.main.sp.value' `.a_dlg.main.sp.defaultval' `.a_dlg.main.sp.min' `.a_dlg.main.sp.max' | `.a_dlg.main.sp2.value' `.a_dlg.main.sp2.min' `.a_dlg.main.sp2.max' | `.a_dlg.main.sp3.value' [`.a_dlg.main.sp3.defaultval'] `.a_dlg.main.sp3.min' `.a_dlg.main.sp3.max'"
display "`.a_dlg.main.ck.value' `.a_dlg.main.rb.value' [`.a_dlg.main.rb.defaultval']"
display "`.a_dlg.main.co.value' | `.a_dlg.main.co.defaultval' | `.a_dlg.main.co2.value' | `.a_dlg.main.co3.value'"
display "`.a_dlg.main.cb.value' | `.a_dlg.items[1]' | `.a_dlg.items[2]' | `.a_dlg.items[3]' | [`.a_dlg.items[4]']"
* a resolved text is cut to 5,399 bytes on a character boundary
global LONG `=substr("a"*5398,1,.)'é
quietly putlines u.dlg "VERSION 14" "POSITION . . 400 200" "DIALOG main" "BEGIN" "  EDIT e 1 1 1 1, default(global LONG)" "END"
_dialog create u
display strlen("`.u_dlg.main.e.value'")
* so is a file control's filter set from a longer text: the é past the
* limit goes whole
global LONG2 `=substr("a"*5398,1,.)'é
quietly putlines uf.dlg "VERSION 14" "POSITION . . 400 200" "DIALOG main" "BEGIN" "  FILE f 1 1 100 ., label(x)" "END"
_dialog create uf
.uf_dlg.main.f.setfilter global LONG2
display strlen(`"`.uf_dlg.main.f.filter'"')
* a saved result present at load time
count
_dialog create a
display "`.a_dlg.main.e2.value' `.a_dlg.main.rb.value' `.a_dlg.items[4]'"

* e() and s() results as defaults
capture program drop eres
program eres, eclass
    ereturn clear
    ereturn local cmd myest
    ereturn scalar N = 12
end
capture program drop sres
program sres, sclass
    sreturn local pick third
end
eres
sres
quietly putlines r.dlg "VERSION 14" "POSITION . . 400 200" "DIALOG main" "BEGIN" "  EDIT e1 1 1 1 1, default(e(cmd))" "  EDIT e2 1 1 1 1, default(s(pick))" "  SPINNER sp 1 1 1 1, default(e(N)) max(e(N))" "  SPINNER sp2 1 1 1 1, default(e(cmd))" "END"
_dialog create r
display "`.r_dlg.main.e1.value' `.r_dlg.main.e2.value' `.r_dlg.main.sp.value' `.r_dlg.main.sp.max' `.r_dlg.main.sp2.value'"

* setdefault: a number for the controls with a numeric value, a text for
* the others; the value itself stays
tryit .t_dlg.main.ck_nc.setdefault "1"
.t_dlg.main.ck_nc.setdefault 0.5abc
display "`.t_dlg.main.ck_nc.defaultval' `.t_dlg.main.ck_nc.value'"
.t_dlg.main.ck_nc.setdefault abc
display "`.t_dlg.main.ck_nc.defaultval'"
.t_dlg.main.ck_nc.setdefault -2.5e1x
display "`.t_dlg.main.ck_nc.defaultval'"
.t_dlg.main.ck_nc.setdefault 0x10
display "`.t_dlg.main.ck_nc.defaultval'"
.t_dlg.main.ed_y.setdefault abc
display "`.t_dlg.main.ed_y.defaultval' `.t_dlg.main.ed_y.value'"
.t_dlg.main.ed_y.setdefault "two words"
display "`.t_dlg.main.ed_y.defaultval'"
.t_dlg.main.ed_y.setdefault global GG
display "`.t_dlg.main.ed_y.defaultval'"
* setoption and settooltip
.t_dlg.main.ed_y.setoption y
display "`.t_dlg.main.ed_y.altvalue'"
.t_dlg.main.ed_y.settooltip global GG
display "`.t_dlg.main.ed_y.tooltip'"
.t_dlg.main.ed_y.settooltip "resource BTN_SUBMIT"
display "`.t_dlg.main.ed_y.tooltip'"
* withvalue needs an @; without a window there is nothing to send it to
tryit .t_dlg.main.ed_y.withvalue x
tryit .t_dlg.main.ed_y.withvalue gaction main.ed_x.setvalue @
* a control without the member: 111, silent
tryit .a_dlg.main.t1.setdefault x
tryit .a_dlg.main.t1.setoption x
tryit .a_dlg.main.t1.settooltip x
tryit .a_dlg.main.t1.withvalue @
* with debug on each refusal says why
set debug on
tryit .t_dlg.main.ck_nc.setdefault "1"
tryit .t_dlg.main.ed_y.withvalue x
tryit .t_dlg.main.ed_y.withvalue gaction main.ed_x.setvalue @
tryit .a_dlg.main.t1.setdefault x
tryit .a_dlg.main.t1.setoption x
tryit .a_dlg.main.t1.settooltip x
set debug off
