* Every kind of text after every other kind into a Word and a PDF document,
* read back by unpacking the files (the document part of the Word package,
* pdftotext of the PDF): the texts of tests/fixtures/xl/every-value (of 0
* to 100,000 characters of 1-, 2- and 4-byte UTF-8, a NUL first, inside and
* last, CR LF and lone CRs, a control byte, a byte that is no UTF-8 ...).
* Neither document holds a NUL byte or a control character other than tab,
* line feed and carriage return: the texts are cut at the NUL and lose the
* control characters, each built-in saying so for its texts; a text that
* is no UTF-8 is read as windows-1252. Each line of counts is the texts
* that differ from the table as the documents hold it: none.
local ev "`c(pwd)'/../../fixtures/xl/every-value"
local kinds "`c(pwd)'/../../fixtures/xl/every_value_kinds.do"
quietly cd "`c(tmpdir)'"
quietly run "`kinds'"
trelm
void ev_pdf_paragraphs(real scalar p, string colvector y)
{
    real scalar i, q
    for (i = 1; i <= rows(y); i++) {
        q = _pdf_paragraph_new()
        (void) _pdf_paragraph_add_string(q, "<%%>" + y[i])
        (void) _pdf_add_paragraph(p, q)
    }
}
end
* a paragraph a text in the table's order, and each kind once as a run (in
* a paragraph of its own), a table's cell and a cell of a strL variable;
* each call that cuts says so (the notes of the paragraphs are left out
* here, those of the runs shown)
trelm
T = ev_texts(); K = ev_order(rows(T)); X = T[K]; n = rows(X)
d = _docx_new()
end
quietly trelm: for (i = 1; i <= n; i++) (void) _docx_paragraph_new(d, X[i])
trelm
for (i = 1; i <= rows(T); i++) {
    (void) _docx_paragraph_new(d, "")
    (void) _docx_text_add_text(d, T[i])
}
t = _docx_new_table(d, rows(T), 1)
end
quietly trelm: for (i = 1; i <= rows(T); i++) (void) _docx_table_mod_cell(d, t, i, 1, T[i])
trelm
ov_addobs(rows(T))
(void) ov_addvar("strL", "s"); ov_sstore(., "s", T)
_docx_add_data(d, 1, 0, ., "s")
_docx_save(d, "every.docx")
_docx_close(d)
end
shell /usr/bin/python3 "`ev'" docx every.docx
* paragraphs of the texts of up to 2,046 characters in a PDF; the one
* character the font has no glyph for, U+1F600, shows as ?
trelm
P = T[(1, 2, 3, 4, 8, 9, 10, 14, 15, 16, 20..29)']; Y = P[ev_order(rows(P))]
p = _pdf_new()
end
quietly trelm: ev_pdf_paragraphs(p, Y)
trelm
_pdf_save(p, "every.pdf")
_pdf_close(p)
end
shell /usr/bin/python3 "`ev'" pdf every.pdf
erase every.docx
erase every.pdf
