* The workbook writers take views onto the dataset as they take the views'
* copies: 5,000 rows of numbers with missing values, texts with empty
* ones and dates go through views into a book, and what the book holds once
* saved and loaded again is what the variables hold. The reporting forms
* write their status into a view as into a variable. Another program
* (openpyxl) reads the first rows of the same file. Each line of sums
* counts the cells of two columns that differ from their variables: none.
local rd "`c(pwd)'/../../fixtures/xl/read-openpyxl"
trelm: _chdir("")
_dsasys restart 1048576
_dsasys Nmax 5001
set obs 5000
generate x = cond(mod(_n, 7) == 0, ., _n / 4)
generate y = -_n
generate str6 s = "s" + string(_n)
generate str3 t = cond(mod(_n, 5) == 0, "", "t")
generate d = 21000 + _n
generate status = 7 in 1
trelm
V = .; ov_view(V, ., "x"); M = .; ov_view(M, ., "x y"); D = .; ov_view(D, ., "d")
S = .; ov_sview(S, ., "s"); T = .; ov_sview(T, ., "s t"); St = .; ov_view(St, 1, "status")
h = _xlbkcreate(1)
_xlbkaddsheet(h, "S")
_xlshwritenumcol(h, 0, 0, 0, V, -1, 0, "", 0)
_xlshwritenumcolex(h, 0, 0, 1, V, -1, 2, "", -99, St)
St
_xlshwritestrcol(h, 0, 0, 2, S)
_xlshwritestrcolex(h, 0, 0, 3, S, St)
_xlshwritedatecol(h, 0, 0, 4, D, 14, 0, "", 0, "", 0)
_xlshwritedatecolex(h, 0, 0, 5, D, 14, 0, "", 0, "", 0, St)
_xlshwritenummat(h, 0, 0, 6, M, -1, 0, "", 0)
_xlshwritestrmat(h, 0, 0, 8, T)
_xlbksave(h, "views.xlsx")
_xlbkrelease(h)
g = _xlbkload(1, "views.xlsx")
n = ov_nobs(); X = ov_data(., "x"); Y = ov_data(., "y"); Sd = ov_sdata(., "s t"); X99 = X; _editmissing(X99, -99)
sum(_xlshreadnumcol(g, 0, 0, 0, n) :!= X), sum(_xlshreadnumcol(g, 0, 0, 1, n) :!= X99)
sum(_xlshreadstringcolforce(g, 0, 0, 2, n, 10) :!= Sd[., 1]), sum(_xlshreadstringcolforce(g, 0, 0, 3, n, 10) :!= Sd[., 1])
sum(_xlshreadcolasdate(g, 0, 0, 4, n) :!= ov_data(., "d")), sum(_xlshreadcolasdate(g, 0, 0, 5, n) :!= ov_data(., "d"))
sum(_xlshreadnumcol(g, 0, 0, 6, n) :!= X), sum(_xlshreadnumcol(g, 0, 0, 7, n) :!= Y)
sum(_xlshreadstringcolforce(g, 0, 0, 8, n, 10) :!= Sd[., 1]), sum(_xlshreadstringcolforce(g, 0, 0, 9, n, 10) :!= Sd[., 2])
_xlbkrelease(g)
end
list status in 1
* the first rows as openpyxl reads them
shell /usr/bin/python3 -c "import openpyxl; ws = openpyxl.load_workbook('views.xlsx').worksheets[0]; [print([c.value for c in r]) for r in ws.iter_rows(max_row=8)]"
erase views.xlsx
