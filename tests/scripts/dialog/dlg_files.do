* Dialog definition files: what _dialog create reads from NAME.dlg and the
* .idlg files it includes, shown by the debug dump, and each refusal.
capture program drop putlines
program putlines
    gettoken f 0 : 0
    file open h using `"`f'"', write replace
    foreach l of local 0 {
        file write h `"`l'"' _n
    }
    file close h
end
* A refusal's code, shown after its message (if any)
capture program drop tryit
program tryit
    capture noisily `0'
    display "r(" _rc ")"
end
quietly cd "`c(tmpdir)'"
quietly putlines t.dlg "VERSION 14.2" "POSITION . . 400 200" "OK ok1" "SUBMIT sub1" "CANCEL can1" `"DIALOG main, title("Test")"' "BEGIN" `"  EDIT ed_y 10 10 100 ., label("Dependent:") default(y)"' "  EDIT ed_x 10 40 100 ., default(x)" `"  CHECKBOX ck_nc 10 70 200 ., label("No constant") option(noconstant) default(1)"' "END" "PROGRAM command" "BEGIN" `"  put "regress""' "  varlist main.ed_y main.ed_x" "  beginoptions" "  option main.ck_nc" "  endoptions" "END"
_dialog create t, debug
* With debug on every line read is echoed
set debug on
_dialog create t, __NAME(t2)
set debug off
* The object name must be made of name characters
_dialog create t, __NAME(a.b)
_dialog create nosuch

* VERSION: the number and the operating-system guards
quietly putlines v.dlg "VERSION 9.1" "POSITION 1 2 3 4"
_dialog create v, debug
foreach v in 14.3 15 1.234 0.5 x 99999999999 {
    quietly putlines v.dlg "VERSION `v'" "POSITION 1 2 3 4"
    tryit _dialog create v
}
quietly putlines v.dlg "VERSION 12 UNIX WINDOWS" "POSITION 1 2 3 4"
_dialog create v
quietly putlines v.dlg "VERSION 12 WINDOWS" "POSITION 1 2 3 4"
tryit _dialog create v
quietly putlines v.dlg "VERSION 12 MACINTOSH WINDOWS" "POSITION 1 2 3 4"
tryit _dialog create v
quietly putlines v.dlg "VERSION 12 LINUX" "POSITION 1 2 3 4"
tryit _dialog create v
quietly putlines v.dlg "POSITION 1 2 3 4" "VERSION 12"
tryit _dialog create v
quietly putlines v.dlg "VERSION" "POSITION 1 2 3 4"
tryit _dialog create v
* The messages of a refused VERSION show under debug
set debug on
tryit _dialog create v
quietly putlines v.dlg "POSITION 1 2 3 4" "VERSION 12"
tryit _dialog create v
quietly putlines v.dlg "VERSION 14.3" "POSITION 1 2 3 4"
tryit _dialog create v
set debug off

* POSITION is required, once; a standard button once
quietly putlines v.dlg "VERSION 12"
tryit _dialog create v
quietly putlines v.dlg "VERSION 12" "POSITION 1 2 3 4" "POSITION 1 2 3 4"
tryit _dialog create v
quietly putlines v.dlg "VERSION 12" "POSITION 1 2 3 4" "OK a" "CANCEL b" "OK c"
tryit _dialog create v
quietly putlines v.dlg "VERSION 12" "POSITION 1 2 x 4"
tryit _dialog create v
quietly putlines v.dlg "VERSION 12" "POSITION 1 2 3"
tryit _dialog create v
quietly putlines v.dlg "VERSION 12" "POSITION 1 2 3 4" "VERSION 12"
tryit _dialog create v
quietly putlines v.dlg "VERSION 12" "POSITION 1 2 3 4" "NOSUCH x"
tryit _dialog create v

* The standard buttons take their own options only
quietly putlines b.dlg "VERSION 12" "POSITION 1 2 3 4" "OK o" "SUBMIT s" "CANCEL c" "RESET r" "HELP h, view(help regress)" `"COPY y, label("Copy it") uaction(cmd) target(there)"'
_dialog create b
quietly putlines b.dlg "VERSION 12" "POSITION 1 2 3 4" "OK o, view(x)"
tryit _dialog create b
quietly putlines b.dlg "VERSION 12" "POSITION 1 2 3 4" "HELP h, target(x)"
tryit _dialog create b
quietly putlines b.dlg "VERSION 12" "POSITION 1 2 3 4" "OK 1o"
tryit _dialog create b

* Positions: DEFINE, "@", offsets and "." (40000, which offsets build on)
quietly putlines p.dlg "VERSION 12" "POSITION 0 0 10 10" "DEFINE w 200" "DIALOG main" "BEGIN" "EDIT a 10 10 w ." "EDIT b @ +20 @ @" "EDIT c . . . ." "EDIT d +10 @ @ @" "DEFINE h @cy" "DEFINE x2 @xs" "EDIT e -5 h x2 -1" "END"
_dialog create p, debug

* Blocks: SCRIPT, LIST and PROGRAM bodies; an unclosed DIALOG is dropped
quietly putlines k.dlg "VERSION 12" "POSITION 1 2 3 4" "SCRIPT s" "BEGIN" "  main.ed.disable  " "INCLUDE notread" "END trailing words" "LIST l" "BEGIN" `"  "quoted item"  "' `"`"compound item"'"' "plain item" "END" "PROGRAM p" "BEGIN" "* a comment" "// another" "put x" "END" "DIALOG d" "BEGIN" "TEXT t 1 1 1 1, label(x)"
_dialog create k, debug
quietly putlines k.dlg "VERSION 12" "POSITION 1 2 3 4" "SCRIPT s x" "BEGIN" "END"
tryit _dialog create k
quietly putlines k.dlg "VERSION 12" "POSITION 1 2 3 4" "SCRIPT s" "NOTBEGIN" "END"
tryit _dialog create k
quietly putlines k.dlg "VERSION 12" "POSITION 1 2 3 4" "SCRIPT s" "BEGIN x" "END"
tryit _dialog create k

* INCLUDE: nested files read in the including place; ten files at most
quietly putlines i.dlg "VERSION 12" "INCLUDE i1" "DIALOG main" "BEGIN" "INCLUDE ctl" "END" "PROGRAM command" "BEGIN" "INCLUDE pg" "END"
forvalues k = 1/8 {
    local next = `k' + 1
    quietly putlines i`k'.idlg "INCLUDE i`next'"
}
quietly putlines i9.idlg "POSITION 1 2 3 4"
quietly putlines ctl.idlg "TEXT t 1 1 1 1, label(included)"
quietly putlines pg.idlg "put included"
_dialog create i, debug
quietly putlines i9.idlg "POSITION 1 2 3 4" "INCLUDE i10"
quietly putlines i10.idlg "* too deep"
tryit _dialog create i
quietly putlines j.dlg "VERSION 12" "POSITION 1 2 3 4" "INCLUDE nosuch"
tryit _dialog create j
quietly putlines j.dlg "VERSION 12" "POSITION 1 2 3 4" "INCLUDE i1 x"
tryit _dialog create j
quietly putlines i9.idlg "INCLUDE 9x"
tryit _dialog create i

* Control options: switches, alternatives, and the options a control refuses
quietly putlines c.dlg "VERSION 12" "POSITION 1 2 3 4" "DIALOG main" "BEGIN" "RADIO r1 1 1 1 1, first onclickon(a)" "RADIO r2 1 1 1 1, last clickoff(b)" "RADIO r3 1 1 1 1" "LISTBOX lb 1 1 1 1, contents(mylist) nomem" "LISTBOX lb2 1 1 1 1, nomultiselect values(v)" "COMBOBOX cb 1 1 1 1, dropdownlist" "SPINNER sp 1 1 1 1, min(5) max(2)" "VARNAME vn 1 1 1 1, numeric" "HLINK hl 1 1 1 1, right onpush(x)" "END"
_dialog create c, debug
foreach ctl in "VARLIST v 10 10 100 ., string numeric" "COMBOBOX c 10 10 100 ., dropdownlist append" "COMBOBOX c 10 10 100 ., dropdown regular" "BUTTON b 1 1 1 1, onpush(a) push(b)" "TEXT t 1 1 1 1, left right" "VARNAME v 1 1 1 1, allowcat" "EDIT e 1 1 1 1, max(x)" "EDIT e 1 1 1 1, nosuch" "NOSUCH n 1 1 1 1" "EDIT 9e 1 1 1 1" {
    quietly putlines c.dlg "VERSION 12" "POSITION 1 2 3 4" "DIALOG main" "BEGIN" `"`ctl'"' "END"
    tryit _dialog create c
}

* Limits: 25 dialogs, 500 controls, 400 script lines, 150 list items, 500
* program lines; lines and items of their longest lengths
capture program drop mkdialogs
program mkdialogs
    args n
    file open h using m.dlg, write replace
    file write h "VERSION 12" _n "POSITION 1 2 3 4" _n
    forvalues i = 1/`n' {
        file write h "DIALOG d`i'" _n "BEGIN" _n "END" _n
    }
    file close h
end
foreach n in 25 26 {
    quietly mkdialogs `n'
    tryit _dialog create m
}
foreach block in "DIALOG d|TEXT t 1 1 1 1 //|500" "SCRIPT s|line |400" "LIST l|item |150" "PROGRAM p|put |500" {
    gettoken head rest : block, parse("|")
    gettoken bar rest : rest, parse("|")
    gettoken body rest : rest, parse("|")
    gettoken bar n : rest, parse("|")
    foreach k in `n' `=`n'+1' {
        quietly file open h using m.dlg, write replace
        quietly file write h "VERSION 12" _n "POSITION 1 2 3 4" _n `"`head'"' _n "BEGIN" _n
        forvalues i = 1/`k' {
            quietly file write h `"`body'`i'"' _n
        }
        quietly file write h "END" _n
        quietly file close h
        display `"`head': `k' lines"'
        tryit _dialog create m
    }
}
foreach block in "SCRIPT s|1023" "LIST l|511" "PROGRAM p|5000" {
    gettoken head rest : block, parse("|")
    gettoken bar n : rest, parse("|")
    foreach k in `n' `=`n'+1' {
        quietly file open h using m.dlg, write replace
        quietly file write h "VERSION 12" _n "POSITION 1 2 3 4" _n `"`head'"' _n "BEGIN" _n
        quietly file write h "`=substr("x"*`k', 1, .)'" _n "END" _n
        quietly file close h
        display `"`head': a line of `k' characters"'
        tryit _dialog create m
    }
}
* A line longer than any line the reader holds fails the load
quietly file open h using m.dlg, write replace
quietly file write h "VERSION 12" _n "POSITION 1 2 3 4" _n "DIALOG main" _n "BEGIN" _n
quietly file write h `"  EDIT a 10 10 100 ., label(""'
forvalues i = 1/100 {
    quietly file write h "`=substr("y"*1000, 1, .)'"
}
quietly file write h `"")"' _n "END" _n
quietly file close h
tryit _dialog create m
