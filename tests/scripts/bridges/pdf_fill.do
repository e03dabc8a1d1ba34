* PDF tables filled in one call from a classic matrix, a Trelm matrix and
* the dataset; the cells are read back from the saved file.
quietly cd "`c(tmpdir)'"
set linesize 120
* from a classic matrix: names along row 1 from column 2, down column 1
* from row 2, the corner left empty; numbers in %12.0g, trimmed
matrix A = (1, 2.5, -3 \ 1e10, ., 1/3)
matrix rownames A = first second
matrix colnames A = a b c
trelm: r = _pdf_table_set_matrix(-1, "A", 1, 1); r
trelm: d = _pdf_new(); _pdf_add_table(d, r[1]); _pdf_save(d, "m.pdf"); _pdf_close(d)
shell pdftotext -layout m.pdf - | grep -v "^ *$"
* without the names, flags truncated toward zero; into an existing larger
* table, which keeps its size and its other cells
trelm: r = _pdf_table_set_matrix(-1, "A", 0.5, -0.9); r
trelm: t = _pdf_table_new(4, 5); _pdf_table_set_cell_string(t, 4, 5, "kept"); _pdf_table_set_matrix(t, "A", 0, 0)
trelm: d = _pdf_new(); _pdf_add_table(d, t); _pdf_save(d, "m2.pdf"); _pdf_close(d)
shell pdftotext -layout m2.pdf - | grep -v "^ *$"
* failures are results
trelm: _pdf_table_set_matrix(-1, "nosuch", 1, 1); _pdf_table_set_matrix(499, "A", 0, 0)
matrix W = J(1, 50, 1)
trelm: _pdf_table_set_matrix(-1, "W", 0, 0)[3]; _pdf_table_set_matrix(-1, "W", 0, 1)
trelm: _pdf_table_set_matrix(-1, 1, 1, 1)
trelm: _pdf_table_set_matrix(-1, "A", 1, "yes")
* from a Trelm matrix placed at a cell: numbers in %-12.0g, texts as they
* are, both trimmed
trelm: r = _pdf_table_set_trelm(-1, J(3, 2, 1), 2, 3); r
trelm: r = _pdf_table_set_trelm(-1, (" left", "right  " \ "", "x"), 1, 1); r; s = _pdf_table_set_trelm(r[1], (0.25, -1e-7), 3); s
trelm: d = _pdf_new(); _pdf_add_table(d, r[1]); _pdf_save(d, "tr.pdf"); _pdf_close(d)
shell pdftotext -layout tr.pdf - | grep -v "^ *$"
trelm: _pdf_table_set_trelm(-1, J(0, 0, 1)); _pdf_table_set_trelm(-1, J(3, 0, 1)); _pdf_table_set_trelm(-1, J(1, 51, 1))
trelm: _pdf_table_set_trelm(-1, J(1, 1, 1), 65536); _pdf_table_set_trelm(777, J(1, 1, 1))
* a long text is cut to 2047 bytes
trelm: r = _pdf_table_set_trelm(-1, 3000 * "a"); d = _pdf_new(); _pdf_add_table(d, r[1]); _pdf_save(d, "long.pdf"); _pdf_close(d)
shell pdftotext long.pdf - | tr -d " \n\f" | wc -c
* elements that have no text of their own are refused
trelm: _pdf_table_set_trelm(-1, (1i, 2))
trelm: _pdf_table_set_trelm(-1, &r)
trelm
struct pt {
    real scalar x
}
s = pt()
_pdf_table_set_trelm(-1, s)
end
trelm: _pdf_table_set_trelm(-1, 1, "2")
trelm: _pdf_table_release(-1)
* from the dataset: value labels, display formats, strings trimmed, strLs
* whole
drop _all
input byte grp double val str8 name
1 1.5 " ann"
2 . "bob  "
1 0 ""
3 1234.5678 "dee"
end
label define g 1 "one" 2 "two"
label values grp g
format val %9.2f
generate strL note = "long " * 600 + "end" in 1
replace note = "n2" in 2
trelm: r = _pdf_table_set_data(-1, 1, 1, ., (1, 2, 3)); r
trelm: d = _pdf_new(); _pdf_add_table(d, r[1]); _pdf_save(d, "data.pdf"); _pdf_close(d)
shell pdftotext -layout data.pdf - | grep -v "^ *$"
* every variable, the strL's 3,003 bytes in one cell
trelm: r = _pdf_table_set_data(-1, 0, 0, ., .); r
trelm: d = _pdf_new(); _pdf_add_table(d, r[1]); _pdf_save(d, "note.pdf"); _pdf_close(d)
shell pdftotext note.pdf - | tr -s " \n\f" "\n\n\n" | sort | uniq -c | sort -rn | head -3
* observations by number and by range, variables by number and by name;
* a selection keeps what it does not drop, packed without gaps: a variable
* drops its zeros, 0 drops a missing value or an empty text among the
* variables, a missing value or "" drops nothing
trelm: r5 = _pdf_table_set_data(-1, 0, 1, (4 \ 1), (3, 1)); r5
trelm: r2 = _pdf_table_set_data(-1, 1, 1, (1, 3), ("name", "val"), "val"); r2
trelm: r3 = _pdf_table_set_data(-1, 0, 1, ., ("grp", "val"), 0); r3
trelm: r4 = _pdf_table_set_data(-1, 0, 1, ., ("name"), 0); r4
trelm: _pdf_table_set_data(-1, 0, 1, ., ("name"), ""); _pdf_table_set_data(-1, 0, 1, ., ("name"), .a)
trelm: d = _pdf_new(); for (k = 1; k <= 4; k++) _pdf_add_table(d, (r2, r3, r4, r5)[3 * k - 2]); _pdf_save(d, "sel.pdf"); _pdf_close(d)
shell pdftotext -layout sel.pdf - | grep -v "^ *$"
* names are exact: another case, an abbreviation or a blank is no variable
trelm: _pdf_table_set_data(-1, 0, 0, ., ("Name")); _pdf_table_set_data(-1, 0, 0, ., ("nam")); _pdf_table_set_data(-1, 0, 0, ., (" name"))
trelm: _pdf_table_set_data(-1, 0, 0, ., (9)); _pdf_table_set_data(-1, 0, 0, 9, .); _pdf_table_set_data(-1, 0, 0, ., ., "nosuch")
trelm: _pdf_table_set_data(-1, 0, 0, ., ., 2.5); _pdf_table_set_data(-1, 0, 0, (1, 0), .)
trelm: _pdf_table_set_data(-1, 0, 0, (1, 2, 3), .)
trelm: _pdf_table_set_data(-1, 0, 0, ., (1 \ 2))
trelm: _pdf_table_set_data(-1, 0, 0, ., (1i))
trelm: _pdf_table_set_data(-1, 0, 0, ("1"), .)
trelm: _pdf_table_set_data(-1, 0, 0, ., ., (1, 2))
trelm: _pdf_table_release(-1)
