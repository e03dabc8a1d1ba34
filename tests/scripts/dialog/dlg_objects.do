* The objects of a loaded dialog: the resource object, its buttons, tabs,
* controls and block arrays, and the loads that leave no object behind.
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
quietly putlines t.dlg "VERSION 14.2" "POSITION . . 400 200" "OK ok1" "SUBMIT sub1" "CANCEL can1" `"DIALOG main, title("Test")"' "BEGIN" `"  EDIT ed_y 10 10 100 ., label("Dependent:") default(y)"' "  EDIT ed_x 10 40 100 ., default(x)" `"  CHECKBOX ck_nc 10 70 200 ., label("No constant") option(noconstant) default(1)"' "END" "PROGRAM command" "BEGIN" `"  put "regress""' "  varlist main.ed_y main.ed_x" "  beginoptions" "  option main.ck_nc" "  endoptions" "END"
_dialog create t
display "`.t_dlg._dlg_version' `.t_dlg._dlg_btnok' `.t_dlg._dlg_rsrcfname' `.t_dlg.ok1.uaction' `.t_dlg.ok1.target'"
display "`.t_dlg._dlg_rsrcname' `.t_dlg._dlg_isChild' `.t_dlg._dlg_asynchronous' `.t_dlg._dlg_modal' `.t_dlg._dlg_dialog_cmd_call'"
display "`.t_dlg.main.label' | `.t_dlg.main.ed_y.label' | `.t_dlg.main.ed_y.default' | `.t_dlg.main.ck_nc.altvalue' | `.t_dlg.main._dlg_numcontrols'"
display "`.t_dlg.sub1.label' `.t_dlg.sub1.target' | `.t_dlg.can1.label' [`.t_dlg.can1.uaction'] | `.t_dlg._dlg_btncancel' [`.t_dlg._dlg_btnhelp']"
display `"`.t_dlg.command[1]' | `.t_dlg.command[5]' | `.t_dlg.__MESSAGE._parent' [`.t_dlg.__MESSAGE.value']"'
* A second load of a dialog never shown builds its object afresh
tryit _dialog create t
display "`.t_dlg._dlg_version' `.t_dlg.main._dlg_numcontrols'"

* The object name: an instance word as written, or __NAME with "_dlg"
_dialog create t myobj, __MESSAGE("hello there")
display "`.myobj._dlg_rsrcname' `.myobj._dlg_rsrcfname' | `.myobj.__MESSAGE.value'"
tryit _dialog create t myobj2, __NAME(x)
_dialog create t, __NAME(`=substr("a"*124,1,.)')
display "`.`=substr("a"*124,1,.)'_dlg._dlg_version'"
tryit _dialog create t, __NAME(`=substr("a"*125,1,.)')
tryit _dialog create t, __NAME(a.b)
tryit _dialog create t, __NAME(9a)
tryit _dialog create t, nosuch
tryit _dialog create 9t
tryit _dialog
tryit _dialog nosuch t

* Text arguments: resource texts and globals
global GG hello
quietly putlines g.dlg "VERSION 14" "POSITION 1 2 3 4" "OK ok, label(global GG)" "DIALOG main, title(resource BTN_SUBMIT)" "BEGIN" "TEXT tx 1 1 1 1, label(global GG)" "TEXT ty 1 1 1 1, label(global NOSUCHGLOBAL)" "END"
_dialog create g
display "`.g_dlg.ok.label' | `.g_dlg.main.label' | `.g_dlg.main.tx.label' | [`.g_dlg.main.ty.label']"

* Failed loads leave no object behind
quietly putlines f.dlg "VERSION 14" "POSITION 1 2 3 4" "DIALOG main" "BEGIN" "END" "SCRIPT main" "BEGIN" "END"
tryit _dialog create f
display "[`.f_dlg._dlg_version']"
quietly putlines f.dlg "VERSION 14" "POSITION 1 2 3 4" "DIALOG main" "BEGIN" "EDIT a 1 1 1 1" "CHECKBOX a 1 1 1 1" "END"
tryit _dialog create f
display "[`.f_dlg._dlg_version']"
quietly putlines f.dlg "VERSION 14" "POSITION 1 2 3 4" "LIST l" "BEGIN" "END" "PROGRAM l" "BEGIN" "END"
tryit _dialog create f
quietly putlines f.dlg "VERSION 14" "POSITION 1 2 3 4" "OK _dlg_version"
tryit _dialog create f
quietly putlines f.dlg "VERSION 14"
tryit _dialog create f
display "[`.f_dlg._dlg_version']"

* Built-in lists fill arrays of the resource object; a LIST block's name stays
matrix A = (1,2\3,4)
quietly putlines l.dlg "VERSION 14.2" "POSITION . . 400 200" "DIALOG main" "BEGIN" "  LISTBOX lb 10 10 100 ., contents(matrix)" "  LISTBOX lb2 10 40 100 ., contents(matrix)" "  COMBOBOX cb 10 70 100 ., dropdownlist contents(mylist)" "  LISTBOX s1 10 90 100 ., contents(symbols)" "  LISTBOX s2 10 110 100 ., contents(symbols)" "  COMBOBOX co 10 130 100 ., dropdownlist contents(_colors)" "END" "LIST mylist" "BEGIN" "  a" "END"
_dialog create l
display "`.l_dlg.main.lb.contents' `.l_dlg._dclst_0[1]' `.l_dlg._dvlst_0[1]' `.l_dlg.main.lb2.contents' | `.l_dlg.main.cb.contents'"
display "`.l_dlg.main.s1.contents' `.l_dlg.main.s2.contents' `.l_dlg.main.s1.values' | `.l_dlg.main.co.contents' `.l_dlg.`.l_dlg.main.co.contents'[1]' `.l_dlg.`.l_dlg.main.co.values'[1]'"
* before version 9 the style lists get generated names
quietly putlines l8.dlg "VERSION 8" "POSITION . . 400 200" "DIALOG main" "BEGIN" "  LISTBOX s1 10 90 100 ., contents(symbols)" "  LISTBOX s2 10 110 100 ., contents(symbols)" "END"
_dialog create l8
display "`.l8_dlg.main.s1.contents' `.l8_dlg.main.s2.contents'"
* a parenthesis after a first letter other than e is refused, and no object stays
quietly putlines lx.dlg "VERSION 14.2" "POSITION . . 400 200" "DIALOG main" "BEGIN" "  LISTBOX lb 10 10 100 ., contents(x(a))" "END"
tryit _dialog create lx
display "`.lx_dlg._dlg_version'|"

* predict, estat and mfx open the dialog of the current estimation results
discard
tryit _dialog create predict
tryit _dialog create estat
capture program drop fakeest
program fakeest, eclass
    ereturn clear
    ereturn local cmd `1'
    if "`2'" != "" ereturn local predict `2'
    if "`3'" != "" ereturn local estat_cmd `3'
    if "`4'" != "" ereturn local mfx_dlg `4'
end
quietly putlines cnsreg_p.dlg "VERSION 14" "POSITION 1 2 3 4"
quietly putlines mypred.dlg "VERSION 14" "POSITION 1 2 3 4"
quietly putlines myestat.dlg "VERSION 14" "POSITION 1 2 3 4"
quietly putlines estat.dlg "VERSION 14" "POSITION 1 2 3 4"
quietly putlines mfx.dlg "VERSION 14" "POSITION 1 2 3 4"
fakeest cnsreg mypred
_dialog create predict
display "`.cnsreg_p_dlg._dlg_rsrcfname' [`.mypred_dlg._dlg_rsrcfname']"
fakeest myreg mypred myestat
_dialog create predict
_dialog create estat
_dialog create mfx, __NAME(m2)
display "`.mypred_dlg._dlg_rsrcfname' `.myestat_dlg._dlg_rsrcfname' `.m2_dlg._dlg_rsrcfname'"
fakeest myreg2 "" "" mfx
_dialog create estat
tryit _dialog create predict
display "`.estat_dlg._dlg_rsrcfname'"
* what e() names passes the name check before it names a file
fakeest myreg ../t ../t
tryit _dialog create predict
tryit _dialog create estat

* set maxdb waits until no dialog is open; discard empties the table
tryit set maxdb 5
discard
set maxdb 5
display c(maxdb)
* an entry whose object is gone is free
_dialog create t
_cls free t_dlg
set maxdb 6
_dialog create t
_cls free _all
set maxdb 5
* five dialogs on screen fill the table; a sixth is refused and a
* dialog not on screen gives up its place
forvalues i = 1/5 {
    _dialog create t s`i'
    .s`i'.Declare double _dlg_hwnd = 1
}
tryit _dialog create t
display "[`.t_dlg._dlg_version']"
_cls free s5
_dialog create t
display "`.t_dlg._dlg_version'"
_dialog create t s6
display "[`.t_dlg._dlg_version'] `.s6._dlg_version'"
discard
set maxdb 50
