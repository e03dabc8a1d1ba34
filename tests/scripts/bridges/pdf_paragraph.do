* PDF paragraphs of styled runs through the _pdf_ built-ins, saved in the
* scratch folder and read back with pdftohtml and pdftotext.
quietly cd "`c(tmpdir)'"
* every run's string opens with a style tag; a string without one, or with
* one left unfinished, is refused
trelm: d = _pdf_new(); p = _pdf_paragraph_new(); p
trelm: _pdf_paragraph_add_string(p, "Hello"); _pdf_paragraph_add_string(p, "<%fsize:14"); _pdf_paragraph_add_string(p, "<%fcolor:255,%>x")
trelm: _pdf_paragraph_add_string(p, "<%%>Hello "); _pdf_paragraph_add_string(p, "<%fname:Times,fstyle:2,fsize:14,fcolor:255 0 0,%>Warning")
trelm: _pdf_add_paragraph(d, p); _pdf_save(d, "w.pdf")
shell pdftohtml -xml -stdout -i -zoom 1 w.pdf | grep -E "fontspec|<text"
shell pdffonts w.pdf | tail -n +3 | cut -c 1-20
* the paragraph's own style: font, size, colours, lines and indents
trelm: q = _pdf_paragraph_new(); _pdf_paragraph_set_font(q, "Courier"); _pdf_paragraph_set_font(q, "Courier", "Italic"); _pdf_paragraph_set_fontsize(q, 10)
trelm: _pdf_paragraph_set_color(q, 0, 128, 0); _pdf_paragraph_set_bgcolor(q, 240, 240, 240); _pdf_paragraph_set_underline(q); _pdf_paragraph_set_strikethru(q)
trelm: _pdf_paragraph_set_firstIndent(q, 20); _pdf_paragraph_set_leftIndent(q, 10); _pdf_paragraph_set_rightIndent(q, 10); _pdf_paragraph_set_linespace(q, 3)
trelm: _pdf_paragraph_set_halignment(q, "right"); _pdf_paragraph_set_topspacing(q, 6); _pdf_paragraph_set_bottomspacing(q, 6)
trelm: _pdf_paragraph_add_string(q, "<%%>in green"); _pdf_add_paragraph(d, q); _pdf_save(d, "w.pdf")
shell pdftohtml -xml -stdout -i -zoom 1 w.pdf | grep -E 'id="2"|green'
* a paragraph that names nothing, a bad font or alignment, a missing one
trelm: _pdf_paragraph_set_font(q, "no such family"); _pdf_paragraph_set_halignment(q, "sideways")
trelm: _pdf_paragraph_add_string(9999, "<%%>x"); _pdf_paragraph_set_color(9999, 1, 2, 3); _pdf_paragraph_set_bgcolor(9999, 1, 2, 3)
trelm: _pdf_paragraph_set_underline(9999); _pdf_paragraph_set_strikethru(9999); _pdf_paragraph_set_firstIndent(9999, 1)
trelm: _pdf_paragraph_set_leftIndent(9999, 1); _pdf_paragraph_set_rightIndent(9999, 1); _pdf_paragraph_set_linespace(9999, 1)
trelm: _pdf_paragraph_set_topspacing(9999, 1); _pdf_paragraph_set_bottomspacing(9999, 1); _pdf_add_paragraph(d, 9999); _pdf_add_paragraph(9, q)
* cleared and released paragraphs
trelm: _pdf_paragraph_clear_content(q); _pdf_paragraph_clear_content(9999); _pdf_paragraph_release(q); _pdf_paragraph_release(q); _pdf_paragraph_release(5000)
trelm: _pdf_paragraph_add_string(p, 1)
trelm: _pdf_paragraph_set_fontsize(p, "big")
trelm: _pdf_closeall(); _pdf_paragraph_release(-1)
* a justified paragraph flows over two pages: every word comes back in
* order; the first page starts at the cursor the new document had (36), the
* second at the top margin set since (60), the glyphs 3 points lower
trelm: d = _pdf_new(); _pdf_set_margins(d, 50, 60, 50, 60); p = _pdf_paragraph_new(); _pdf_paragraph_set_halignment(p, "justified")
trelm: s = ""; for (i = 1; i <= 1000; i++) s = s + " w" + strofreal(i); _pdf_paragraph_add_string(p, "<%%>" + s)
trelm: _pdf_add_paragraph(d, p); _pdf_save(d, "long.pdf")
shell pdfinfo long.pdf | grep "^Pages"
shell pdftotext long.pdf - | tr -s " \n\f" "\n\n\n" | grep -v "^$" | awk '$0 != "w" NR { print "out of order at " NR ": " $0; bad = 1 } END { if (!bad) print NR " words in order" }'
forvalues k = 1/2 {
    shell pdftohtml -xml -stdout -i -zoom 1 -f `k' -l `k' long.pdf | grep -m 1 "<text" | grep -o 'top="[0-9]*" left="[0-9]*"'
}
