* Every kind of value after every other kind through the workbook writers
* and readers. The texts: 0, 1, 2,045, 2,046, 32,767, 32,768 and 100,000
* characters of 1-, 2- and 4-byte UTF-8, a NUL first, inside and last, CR
* LF and lone CRs, a control byte, a text that reads as a workbook escape,
* a byte that is not UTF-8, blanks at both ends and XML's specials. The
* numbers: 0, -0, the smallest subnormal, +-maxdouble, integers at 2^53,
* the ends of the integer types and each missing value. Each kind follows
* each kind (a de Bruijn order); tests/fixtures/xl/every-value makes the
* same table in Python, writes it with openpyxl and checks with openpyxl
* what Orvel wrote. Each line of counts is the cells of a column that
* differ from the table: none.
local ev "`c(pwd)'/../../fixtures/xl/every-value"
local kinds "`c(pwd)'/../../fixtures/xl/every_value_kinds.do"
quietly cd "`c(tmpdir)'"
_dsasys restart 1048576
_dsasys Nmax 2000
* the kinds and their order (every_value_kinds.do); ev_text_differ counts
* the cells of a column that differ from the texts wanted, as _xlshreadstr
* reads them
quietly run "`kinds'"
trelm
real scalar ev_text_differ(real scalar h, real scalar s, real scalar j, string colvector want)
{
    real scalar i, d
    d = 0
    for (i = 1; i <= rows(want); i++) d = d + (_xlshreadstr(h, s, i - 1, j) != want[i])
    return(d)
}
real colvector ev_nomissing(real colvector x, real scalar v)
{
    real colvector y
    y = x
    _editmissing(y, v)
    return(y)
}
end
* the texts: every writer of text cells, and a strL and a str2045 variable
* (kinds 20 to 22 hold a NUL, which a str# cell cannot)
trelm
T = ev_texts(); K = ev_order(rows(T)); X = T[K]; n = rows(X)
W = ev_written()[K]
S = X
for (i = 1; i <= n; i++) if (bstrlen(S[i]) > 2045 | (K[i] >= 20 & K[i] <= 22)) S[i] = ""
rows(T), n
ov_addobs(n)
(void) ov_addvar("strL", "s"); ov_sstore(., "s", X)
(void) ov_addvar("str2045", "t"); ov_sstore(., "t", S)
h = _xlbkcreate(1)
_xlbkaddsheet(h, "text")
_xlshwritestrcol(h, 0, 0, 0, X)
st = 7; _xlshwritestrcolex(h, 0, 0, 1, X, st); st
_xlshwritestrmat(h, 0, 0, 2, (X, X))
for (i = 1; i <= n; i++) {
    _xlshwritestr(h, 0, i - 1, 4, X[i])
    _xlshwritenumcol(h, 0, i - 1, 5, ., -1, 1, X[i], 0)
    _xlshwritenummat(h, 0, i - 1, 6, ., -1, 1, X[i], 0)
    _xlshwritedatecol(h, 0, i - 1, 7, ., 14, 0, "%td", 1, X[i], 0)
    _xlshwritedatecolex(h, 0, i - 1, 8, ., 14, 0, "%td", 1, X[i], 0, st)
    _xlshwritenumcolex(h, 0, i - 1, 9, ., -1, 1, X[i], 0, st)
}
st
_xlshwritestrcol(h, 0, 0, 10, ov_sdata(., "s"))
V = .; ov_sview(V, ., "t"); _xlshwritestrcol(h, 0, 0, 11, V)
end
* the numbers: every writer of number cells, and variables of every
* storage type holding what each type can
drop _all
trelm
N = ev_numbers()[ev_order(rows(ev_numbers()))]; m = rows(N)
rows(ev_numbers()), m
ov_addobs(m)
(void) ov_addvar("double", "d"); ov_store(., "d", N)
end
generate byte b = d if d == round(d) & d >= -127 & d <= 100
generate int i = d if d == round(d) & d >= -32767 & d <= 32740
generate long l = d if d == round(d) & d >= -2147483647 & d <= 2147483620
generate float f = d
trelm
_xlbkaddsheet(h, "num")
_xlshwritenumcol(h, 1, 0, 0, N, -1, 0, "", 0)
_xlshwritenumcol(h, 1, 0, 1, N, -1, 1, "NA", 0)
_xlshwritenumcol(h, 1, 0, 2, N, -1, 2, "", -99)
st = 7; _xlshwritenumcolex(h, 1, 0, 3, N, -1, 0, "", 0, st); st
_xlshwritenummat(h, 1, 0, 4, N, -1, 0, "", 0)
for (i = 1; i <= m; i++) _xlshwritenum(h, 1, i - 1, 5, N[i])
vars = ("b", "i", "l", "f", "d")
for (j = 1; j <= 5; j++) {
    V = .; ov_view(V, ., vars[j]); _xlshwritenumcol(h, 1, 0, 5 + j, V, -1, 0, "", 0)
}
_xlbksave(h, "ev.xlsx")
_xlbkrelease(h)
end
* a cell cut at a NUL counts once for every column it is in: ten columns of
* texts and the strL variable, which keeps no NUL at the end of a text
* (kind 22); each column holds the text that is no UTF-8
trelm: 10 * sum(K :>= 20 :& K :<= 22) + sum(K :== 20 :| K :== 21), 12 * sum(K :== 27)
* what Orvel reads back: the texts, the strL and the str2045 column, ...
trelm
g = _xlbkload(1, "ev.xlsx")
d = J(1, 12, .)
for (j = 0; j <= 10; j++) d[j + 1] = ev_text_differ(g, 0, j, W)
W2 = W
for (i = 1; i <= n; i++) if (S[i] == "") W2[i] = ""
d[12] = ev_text_differ(g, 0, 11, W2)
d
end
* ... and the numbers (the text NA of missing values in column 2 reads as
* a missing number)
trelm
R = J(m, 11, .)
for (j = 1; j <= 11; j++) R[., j] = _xlshreadnumcol(g, 1, 0, j - 1, m)
N0 = ev_nomissing(N, .)
sum(R[., 1] :!= N0), sum(R[., 2] :!= N0), sum(R[., 3] :!= ev_nomissing(N, -99)), sum(R[., 4] :!= N0), sum(R[., 5] :!= N0), sum(R[., 6] :!= N)
D = ov_data(., ("b", "i", "l", "f", "d"))
for (j = 1; j <= 5; j++) printf("%s: %g\n", vars[j], sum(R[., 6 + j] :!= ev_nomissing(D[., j], .)))
na = 0
for (i = 1; i <= m; i++) na = na + (_xlshreadstr(g, 1, i - 1, 1) == "NA")
na, sum(N :>= .)
_xlbkrelease(g)
end
* ... and what openpyxl reads of the same book
shell /usr/bin/python3 "`ev'" check ev.xlsx
* The readers, from a book openpyxl writes with the same table: the texts
* it can put in a file (none with a NUL, another control byte or a byte
* that is not UTF-8), the numbers, and the largest double of either sign,
* which lies beyond Orvel's numbers; and two sheets that differ by letter
* case only. Each cell arrives whole, whatever its length in bytes or
* characters; the column reader cuts at its width, 32,766 bytes, as it
* says; a text that reads as a workbook escape is the character it names,
* as workbook programs read it.
shell /usr/bin/python3 "`ev'" write peer.xlsx
trelm
P = ev_texts()[(1..19, 23, 24, 26, 28, 29)']; Kp = ev_order(rows(P))
P[22] = "A"; E = P[Kp]; p = rows(E)
g = _xlbkload(1, "peer.xlsx")
_xlbksheetlist(g)
p, ev_text_differ(g, 0, 0, E)
C = _xlshreadstringcolforce(g, 0, 0, 0, p, 32766)
sum(C :!= bsubstr(E, 1, 32766)), minmax(bstrlen(C))[2], minmax(bstrlen(E))[2], minmax(ustrlen(E))[2]
_xlshreadstr(g, 2, 0, 0), _xlshreadstr(g, 3, 0, 0)
Q = (ev_numbers()[1..15] \ . \ .)[ev_order(17)]
sum(_xlshreadnumcol(g, 1, 0, 0, rows(Q)) :!= Q)
_xlbkrelease(g)
end
import workbook peer.xlsx, sheet("text") clear
describe, short
trelm: sum(ov_sdata(., "A") :!= E), minmax(ustrlen(ov_sdata(., "A")))[2], minmax(bstrlen(ov_sdata(., "A")))[2]
import workbook peer.xlsx, sheet("num") clear
trelm: rows(ov_data(., "A")), sum(ov_data(., "A") :!= Q)
import workbook peer.xlsx, sheet("DATA") clear
list
import workbook peer.xlsx, sheet("data") clear
list
erase ev.xlsx
erase peer.xlsx
