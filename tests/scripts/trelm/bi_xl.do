* a workbook written through the spreadsheet built-ins reads back
trelm: _chdir("")
trelm
h = _xlbkcreate(1)
_xlbkaddsheet(h, "Data")
_xlshwritestr(h, 0, 0, 0, "name")
_xlshwritenum(h, 0, 1, 0, 2.5)
_xlbksave(h, "b.xlsx")
_xlbkrelease(h)
g = _xlbkload(1, "b.xlsx")
_xlbksheetcount(g)
_xlbksheetlist(g)
_xlshreadstr(g, 0, 0, 0)
_xlshreadnum(g, 0, 1, 0)
_xlbkrelease(g)
end
* the reporting forms put the failure into their status argument
trelm: st = 0
trelm: _xlbkloadex(1, "missing.xlsx", st)
trelm: st
trelm: _xlbkrelease(51)
trelm: _xlbkcreate("x")
trelm: _xlbkcreate()
* the utilities
trelm: numtobase26(28), _xlformcolrowlbl(2, 3)
* a sheet name longer than a workbook holds (31 characters) is refused,
* saying so, and the book keeps the sheets it had
trelm: h = _xlbkcreate(1)
trelm: _xlbkaddsheet(h, "Quarterly results by region 2026")
trelm: _xlbkaddsheet(h, "Quarterly results by region 202")
trelm: _xlbkaddsheetex(h, "Quarterly results by region 2026", st), st
trelm: _xlbksheetlist(h)
trelm: _xlbkrelease(h)
* so is a name holding a character no workbook program takes in one, in
* both forms; the book keeps the sheets it had
trelm: h = _xlbkcreate(1)
trelm: _xlbkaddsheet(h, "Q1:Q2")
trelm
r = J(7, 3, "")
for (i = 1; i <= 7; i++) {
    c = substr(":\/?*[]", i, 1)
    st = 0
    r[i, .] = (c, strofreal(_xlbkaddsheetex(h, "a" + c + "b", st)), strofreal(st))
}
r
_xlbkaddsheet(h, "a-b (2026)")
_xlbksheetlist(h)
_xlbkrelease(h)
end
* so is a name that is not UTF-8, or one that a sheet of the book has but
* for letter case, which workbook programs take for the same sheet
trelm: h = _xlbkcreate(1)
trelm: _xlbkaddsheet(h, "Data")
trelm: _xlbkaddsheet(h, "DATA")
trelm: st = 0
trelm: _xlbkaddsheetex(h, "data", st), st
trelm: _xlbkaddsheet(h, "Caf" + char(233))
trelm: _xlbkaddsheet(h, "x" + char(255))
trelm: _xlbkaddsheetex(h, "x" + char(192) + "y", st), st
trelm: _xlbkaddsheet(h, "Café")
trelm: _xlbkaddsheet(h, "CAFÉ")
trelm: _xlbksheetlist(h)
trelm: _xlbkrelease(h)
