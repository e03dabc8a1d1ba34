* columns, matrices and dates written through the spreadsheet built-ins
* and read back by another program (openpyxl): numbers with missing values
* as a text, a blank and a number; a matrix row by row; days, days as texts
* (a date before 1900 as other programs count it) and a date-time
local rd "`c(pwd)'/../../fixtures/xl/read-openpyxl"
trelm: _chdir("")
trelm
h = _xlbkcreate(1)
_xlbkaddsheet(h, "S")
_xlshwritenumcol(h, 0, 0, 0, (1\.\3), 2, 1, "NA", 0)
_xlshwritenumcol(h, 0, 0, 1, (1\.\3), 2, 0, "", 0)
_xlshwritenumcol(h, 0, 0, 2, (1\.\3), 2, 2, "", -99)
st = 7
_xlshwritenumcolex(h, 0, 0, 3, (4\5), -1, 0, "", 0, st)
st
_xlshwritenummat(h, 0, 4, 0, (1,2\.,4), -1, 0, "", 0)
_xlshwritedatecol(h, 0, 0, 5, (0\-21856\23084\-40025), 14, 0, "", 0, "", 0)
_xlshwritedatecol(h, 0, 0, 6, (0\.), 14, 1, "%td", 1, "none", 0)
st = 7
_xlshwritedatecolex(h, 0, 0, 7, (1994500800000), 22, 0, "", 0, "", 0, st)
st
_xlbksave(h, "w.xlsx")
end
shell /usr/bin/python3 "`rd'" w.xlsx
* one argument short is refused when the line is compiled, and the book is
* as it was
trelm: _xlshwritenumcol(h, 0, 9, 0, (1\2\3), -1, 0, "")
trelm: _xlshwritenummat(h, 0, 9, 0, (1,2), -1, 0, "")
trelm: _xlshwritedatecol(h, 0, 9, 0, (1\2), 14, 0, "", 0, "")
trelm: _xlshlastrow(h, 0)
trelm: _xlbkrelease(h)
