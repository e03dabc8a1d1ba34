* PDF tables through the _pdf_ built-ins, saved in the scratch folder and
* read back with pdftotext and pdfimages.
quietly cd "`c(tmpdir)'"
* sizes: 1 to 65535 rows, 1 to 50 columns
trelm: _pdf_table_new(0, 1); _pdf_table_new(65536, 1); _pdf_table_new(1, 0); _pdf_table_new(1, 51)
trelm: t = _pdf_table_new(65535, 1); t; u = _pdf_table_new(1, 50); u; _pdf_table_release(t); _pdf_table_release(u)
* column widths are fractions of the width, one per column, summing to 1
trelm: t = _pdf_table_new(2, 3); t
trelm: _pdf_table_set_columnwidths(t, (.3, .3, .3)); _pdf_table_set_columnwidths(t, (.3, .3, .4)); _pdf_table_set_columnwidths(t, (.5, .5))
trelm: _pdf_table_set_columnwidths(t, (.5\.5))
trelm: _pdf_table_set_columnwidths(t, ("a", "b", "c"))
trelm: w = (.3, .3, .4); _pdf_table_set_columnwidths(t, w[1, .])
* the table's attributes, and a table that is not there
trelm: _pdf_table_set_totalwidth(t, 400); _pdf_table_set_widthpercent(t, .8); _pdf_table_set_indentation(t, 20)
trelm: _pdf_table_set_halignment(t, "center"); _pdf_table_set_halignment(t, "justified"); _pdf_table_set_borderwidth(t, 0.7)
trelm: _pdf_table_set_bordercolor(t, 0, 0, 255); _pdf_table_set_topspacing(t, 4); _pdf_table_set_bottomspacing(t, 4)
trelm: _pdf_table_set_totalwidth(99, 1); _pdf_table_set_widthpercent(99, 1); _pdf_table_set_columnwidths(99, 1)
trelm: _pdf_table_set_indentation(99, 1); _pdf_table_set_halignment(99, "left"); _pdf_table_set_borderwidth(99, 1)
trelm: _pdf_table_set_bordercolor(99, 1, 1, 1); _pdf_table_set_topspacing(99, 1); _pdf_table_set_bottomspacing(99, 1)
trelm: _pdf_add_table(0, t); _pdf_table_release(500)
* cells: texts, spans, alignments, colours, fonts, borders and margins
trelm: t = _pdf_table_new(3, 3); _pdf_table_set_cell_string(t, 1, 1, "north"); _pdf_table_set_cell_string(t, 3, 1, "south"); _pdf_table_set_cell_string(t, 9, 1, "x")
trelm: _pdf_table_set_cell_colspan(t, 1, 1, 2); _pdf_table_set_cell_rowspan(t, 1, 3, 2); _pdf_table_set_cell_span(t, 3, 1, 1, 3)
trelm: _pdf_table_set_cell_span(t, 2, 2, 5, 5); _pdf_table_set_cell_rowspan(t, 2, 1, 0); _pdf_table_set_cell_colspan(t, 9, 9, 1)
trelm: _pdf_table_set_cell_halignment(t, 1, 1, "center"); _pdf_table_set_cell_valignment(t, 1, 1, "bottom"); _pdf_table_set_cell_valignment(t, 1, 1, "center")
trelm: _pdf_table_set_cell_bgcolor(t, 1, 1, 200, 200, 200); _pdf_table_set_cell_color(t, 1, 1, 255, 0, 0); _pdf_table_set_cell_bgcolor(t, 0, 1, 1, 1, 1)
trelm: _pdf_table_set_cell_font(t, 3, 1, "Times", "bold"); _pdf_table_set_cell_font(t, 3, 1, "Courier"); _pdf_table_set_cell_font(t, 3, 1, "nosuch")
trelm: _pdf_table_set_cell_fontsize(t, 3, 1, 10.5); _pdf_table_set_cell_fontsize(t, 9, 3, 10); _pdf_table_set_cell_color(t, 9, 3, 0, 0, 0)
trelm: _pdf_table_set_cell_borderwidths(t, 3, 1, 2); _pdf_table_set_cell_lborderwidth(t, 3, 1, 1.5); _pdf_table_set_cell_rborderwidth(t, 3, 1, 1)
trelm: _pdf_table_set_cell_tborderwidth(t, 3, 1, 1); _pdf_table_set_cell_bborderwidth(t, 3, 1, 1); _pdf_table_set_cell_lborderwidth(t, 9, 3, 1)
trelm: _pdf_table_set_cell_margins(t, 3, 1, 4); _pdf_table_set_cell_leftmargin(t, 3, 1, 3); _pdf_table_set_cell_rightmargin(t, 3, 1, 3)
trelm: _pdf_table_set_cell_topmargin(t, 3, 1, 3); _pdf_table_set_cell_bottommargin(t, 3, 1, 3); _pdf_table_set_cell_margins(t, 0, 0, 3)
trelm: _pdf_table_set_cell_rborderwidth(t, 9, 1, 1); _pdf_table_set_cell_tborderwidth(t, 9, 1, 1); _pdf_table_set_cell_bborderwidth(t, 9, 1, 1)
trelm: _pdf_table_set_cell_leftmargin(t, 9, 1, 1); _pdf_table_set_cell_rightmargin(t, 9, 1, 1); _pdf_table_set_cell_topmargin(t, 9, 1, 1)
trelm: _pdf_table_set_cell_bottommargin(t, 9, 1, 1); _pdf_table_set_cell_halignment(t, 9, 1, "left"); _pdf_table_set_cell_halignment(t, 1, 1, "up")
trelm: _pdf_table_set_cell_fontsize(t, 9, 1, 10)
trelm: _pdf_table_set_cell_string(t, 1, 1, 5)
trelm: _pdf_table_set_cell_font(t, 1, 1, "Times", 1)
* nested tables, images and paragraphs in cells; a table cannot hold itself,
* and an image is PNG or JPEG by its name
trelm: u = _pdf_table_new(1, 2); _pdf_table_set_cell_string(u, 1, 1, "inner"); _pdf_table_set_cell_table(t, 2, 2, u)
trelm: _pdf_table_set_cell_table(t, 2, 2, t); _pdf_table_set_cell_table(u, 1, 2, t); _pdf_table_set_cell_table(t, 2, 2, 77)
drop _all
set obs 2
generate x = _n
quietly gr7 x x
quietly translate @Graph p.png
copy p.png p.gif
trelm: _pdf_table_set_cell_image(t, 2, 1, "p.gif"); _pdf_table_set_cell_image(t, 2, 1, "p.png"); _pdf_table_set_cell_image(t, 9, 1, "p.png")
trelm: p = _pdf_paragraph_new(); _pdf_paragraph_add_string(p, "<%%>said in a paragraph"); _pdf_table_set_cell_paragraph(t, 1, 3, p)
trelm: d = _pdf_new(); _pdf_add_table(d, t); _pdf_add_table(d, 99); _pdf_add_table(9, t); _pdf_save(d, "t.pdf")
shell pdftotext -layout t.pdf - | grep -v "^ *$"
shell pdfimages -list t.pdf | tail -n +3 | wc -l
trelm: _pdf_closeall(); _pdf_table_release(-1); _pdf_table_set_cell_string(t, 1, 1, "gone"); _pdf_paragraph_release(-1)
* a damaged image is refused as a missing one: when the cell is given it,
* and when the table is drawn after the file was damaged
shell head -c 400 p.png > cut.png
copy p.png later.png
trelm: t = _pdf_table_new(1, 2); _pdf_table_set_cell_image(t, 1, 1, "cut.png"); _pdf_table_set_cell_image(t, 1, 2, "later.png")
copy cut.png later.png, replace
trelm: d = _pdf_new(); _pdf_add_table(d, t); _pdf_save(d, "cut.pdf")
shell pdfimages -list cut.pdf | tail -n +3 | wc -l
trelm: _pdf_closeall(); _pdf_table_release(-1)
* a border is shared: the top of (2,1) is the bottom of (1,1), so either
* setting writes the same file, and one unlike the file without it
trelm: for (k = 1; k <= 2; k++) { d = _pdf_new(); t = _pdf_table_new(2, 1); if (k == 1) _pdf_table_set_cell_tborderwidth(t, 2, 1, 3); else _pdf_table_set_cell_bborderwidth(t, 1, 1, 3); _pdf_add_table(d, t); _pdf_save(d, "b" + strofreal(k) + ".pdf"); _pdf_close(d); }
trelm: d = _pdf_new(); t = _pdf_table_new(2, 1); _pdf_add_table(d, t); _pdf_save(d, "b0.pdf"); _pdf_closeall(); _pdf_table_release(-1)
shell cmp -s b1.pdf b2.pdf && echo same file || echo files differ
shell cmp -s b0.pdf b1.pdf && echo same file || echo files differ
* a row taller than a page is drawn in pieces over pages; its image only
* in the first
trelm: d = _pdf_new(); t = _pdf_table_new(1, 2); s = ""; for (i = 1; i <= 400; i++) s = s + " line" + strofreal(i)
trelm: _pdf_table_set_columnwidths(t, (.1, .9)); _pdf_table_set_cell_string(t, 1, 1, s); _pdf_table_set_cell_image(t, 1, 2, "p.png")
trelm: _pdf_add_table(d, t); _pdf_save(d, "tall.pdf"); _pdf_closeall(); _pdf_table_release(-1)
shell pdfinfo tall.pdf | grep "^Pages"
shell pdfimages -list tall.pdf | tail -n +3 | cut -c 1-10
shell pdftotext tall.pdf - | tr -s " \n\f" "\n\n\n" | grep -v "^$" | awk '$0 != "line" NR { print "out of order at " NR ": " $0; bad = 1 } END { if (!bad) print NR " words in order" }'
