* openpyxl's workbook of long texts, formulas in a text column and ISO
* dates where the serials meet their day 0 (make-peertext)
local f "`c(pwd)'/../../fixtures/xl"
quietly cd "`c(tmpdir)'"
import workbook "`f'/peertext.xlsx", firstrow clear
describe
* every byte of a text longer than 32,766 bytes arrives, none cut inside a
* character; a formula without a cached value is an empty text, as it is
* missing in a number column
generate bytes = strlen(note)
generate chars = ustrlen(note)
list bytes chars calc
assert note[1] == 32767*"x" & note[2] == "a" + 16383*"é" & note[3] == 10923*"€"
* an ISO text is the date it names, also where its serial is another day's
format when %tcCCYY-NN-DD_HH:MM:SS
list when
trelm
h = _xlbkload(1, "`f'/peertext.xlsx")
_xlshreaddtcol(h, 0, 1, 2, 5)
_xlbksave(h, "peertext_again.xlsx")
_xlbkrelease(h)
end
* the book saved again keeps those dates
import workbook peertext_again.xlsx, firstrow clear
format when %tcCCYY-NN-DD_HH:MM:SS
list when
* the date parts of serials before 1900 (make-olddates) count from 30
* December 1899, as the serials do: 1850-06-01, 1899-12-30, 1900-01-01 ...
trelm
h = _xlbkload(1, "`f'/olddates.xlsx")
_xlshreaddtcol(h, 0, 1, 0, 6)
_xlshreaddtcol(h, 0, 1, 2, 6)
_xlbkrelease(h)
end
* Trelm's own writer puts a text of 100,000 bytes into a cell: it reads
* back whole
trelm
h = _xlbkcreate(1)
_xlbkaddsheet(h, "long")
_xlshwritestr(h, 0, 0, 0, "text")
_xlshwritestr(h, 0, 1, 0, 50000*"ab")
_xlshwritestr(h, 0, 2, 0, "b")
bstrlen(_xlshreadstr(h, 0, 1, 0))
_xlbksave(h, "long.xlsx")
_xlbkrelease(h)
end
import workbook long.xlsx, firstrow clear
describe
display strlen(text[1]) "  " (text[1] == 50000*"ab") "  " text[2]
erase long.xlsx
erase peertext_again.xlsx
