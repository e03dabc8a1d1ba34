* PDF documents through the _pdf_ built-ins, saved in the scratch folder and
* read back with pdfinfo and pdftotext.
quietly cd "`c(tmpdir)'"
* a new document has one A4 page; only a .pdf name (any case) in a folder
* that exists is written, and nothing else is left behind
trelm: d = _pdf_new(); d
trelm: _pdf_save(d, "o.txt"); _pdf_save(d, "o.Pdf"); _pdf_save(d, "nodir/o.pdf")
shell pdfinfo o.Pdf | grep -E "^Pages|^Page size"
shell ls o.*
* page sizes: the current page is resized, later pages take the size
trelm: _pdf_set_pagesize(d, "a3"); _pdf_add_newpage(d); _pdf_set_pagesize(d, "A6"); _pdf_save(d, "o.pdf")
shell pdfinfo -f 1 -l 2 o.pdf | grep -E "^Pages|^Page .*size:"
* fifty slots, the lowest free one reused; handles are truncated toward zero
trelm: for (i = 1; i <= 49; i++) h = _pdf_new(); h; _pdf_new()
trelm: _pdf_close(7); _pdf_new(); _pdf_close(2.9); _pdf_new(); _pdf_close(50); _pdf_close(-0.5); _pdf_new()
trelm: _pdf_save(60, "x.pdf"); _pdf_add_newpage(.); _pdf_closeall(); _pdf_closeall(); _pdf_save(0, "x.pdf")
* a document belongs to the nesting level that made it: each level's
* closeall closes its own
trelm: d = _pdf_new(); d
trelm: orvel(`"trelm: k = _pdf_new(); k; _pdf_closeall(); k = _pdf_new(); k"')
trelm: _pdf_closeall(); _pdf_save(0, "x.pdf"); _pdf_save(1, "x.pdf"); _pdf_close(1)
* trelm clear closes the documents of the level it runs at: typed at the
* prompt it leaves those the statements made, run from one it closes them
trelm: d = _pdf_new(); d
trelm clear
trelm: _pdf_save(0, "x.pdf")
trelm: orvel("trelm clear")
trelm: _pdf_save(0, "x.pdf")
* margins, colours, alignment and spacing of an open document, and of none
trelm: d = _pdf_new()
trelm: _pdf_set_margins(d, 72, 72, 72, 72); _pdf_set_bgcolor(d, 255, 255, 240); _pdf_set_color(d, 0, 0, 128)
trelm: _pdf_set_halignment(d, "Center"); _pdf_set_halignment(d, "middle"); _pdf_set_linespace(d, 4)
trelm: _pdf_moveto(d, 100, 200); _pdf_add_linebreak(d)
trelm: _pdf_set_margins(9, 1, 1, 1, 1); _pdf_set_bgcolor(9, 0, 0, 0); _pdf_set_color(9, 0, 0, 0); _pdf_set_linespace(9, 1)
trelm: _pdf_moveto(9, 1, 1); _pdf_add_linebreak(9); _pdf_add_newpage(9); _pdf_set_pagesize(9, "A4")
* fonts: the style is optional and read in any case; a size is held to 1..600
trelm: _pdf_set_font(d, "helvetica", "bolditalic"); _pdf_set_font(d, "Times"); _pdf_set_font(d, "Courier", "BOLD ITALIC")
trelm: _pdf_set_font(d, "no such family"); _pdf_set_font(d, "Times", "oblique"); _pdf_set_font(9, "Times")
trelm: _pdf_set_fontsize(d, -1); _pdf_set_fontsize(d, 0.5); _pdf_set_fontsize(d, 1000); _pdf_set_fontsize(d, 10.5)
trelm: e = _pdf_new(); _pdf_set_fontsize(e, 0.5); p = _pdf_paragraph_new(); _pdf_paragraph_add_string(p, "<%%>tiny"); _pdf_add_paragraph(e, p)
trelm: _pdf_set_fontsize(e, 1000); p = _pdf_paragraph_new(); _pdf_paragraph_add_string(p, "<%%>x"); _pdf_add_paragraph(e, p); _pdf_save(e, "sizes.pdf"); _pdf_close(e)
shell pdftohtml -xml -stdout -i -zoom 1 sizes.pdf | grep fontspec
* a TrueType family is embedded, and its text reads back
trelm: _pdf_set_font(d, "DejaVu Sans"); _pdf_set_fontsize(d, 12); p = _pdf_paragraph_new()
trelm: _pdf_paragraph_add_string(p, "<%%>café au lait"); _pdf_add_paragraph(d, p); _pdf_save(d, "cafe.pdf")
shell pdftotext cafe.pdf -
shell pdffonts cafe.pdf | grep -c "DejaVuSans.*yes"
* images: PNG at its own size or as asked; other files are refused
drop _all
set obs 2
generate x = _n
quietly gr7 x x
quietly translate @Graph p.png
trelm: _pdf_add_image(d, "p.png", 100); _pdf_add_image(d, "p.png"); _pdf_add_image(d, "p.png", 50, 50)
trelm: _pdf_add_image(d, "nosuch.png"); _pdf_add_image(d, "cafe.pdf"); _pdf_save(d, "img.pdf")
shell pdfimages -list img.pdf | tail -n +3 | wc -l
trelm: _pdf_closeall()
* a damaged image is refused as a missing one, and the document goes on:
* a PNG cut short or with a damaged row, a JPEG cut short
shell head -c 400 p.png > cut.png
shell python3 -c "import zlib,struct; r=b'\x07\x00'*4; d=zlib.compress(r); c=lambda t,b: struct.pack('>I',len(b))+t+b+struct.pack('>I',zlib.crc32(t+b)); open('row.png','wb').write(b'\x89PNG\r\n\x1a\n'+c(b'IHDR',struct.pack('>IIBBBBB',1,4,8,0,0,0,0))+c(b'IDAT',d)+c(b'IEND',b''))"
quietly translate @Graph p.jpg
shell head -c 300 p.jpg > cut.jpg
trelm: d = _pdf_new(); _pdf_add_image(d, "cut.png"); _pdf_add_image(d, "row.png"); _pdf_add_image(d, "cut.jpg")
trelm: _pdf_add_image(d, "p.png"); _pdf_add_image(d, "p.jpg"); _pdf_save(d, "img.pdf"); _pdf_closeall()
shell pdfimages -list img.pdf | tail -n +3 | wc -l
* text in a standard font is drawn in ISO 8859-1, a character beyond it as
* "?"; the embedded TrueType text above keeps every character
trelm: d = _pdf_new(); p = _pdf_paragraph_new(); _pdf_paragraph_add_string(p, "<%%>café ½ € ☃ end"); _pdf_add_paragraph(d, p)
trelm: _pdf_set_font(d, "Times"); p = _pdf_paragraph_new(); _pdf_paragraph_add_string(p, "<%%>Ærø Ω"); _pdf_add_paragraph(d, p)
trelm: _pdf_save(d, "latin.pdf"); _pdf_closeall()
shell pdftotext latin.pdf - | grep -v "^$"
shell pdffonts latin.pdf | tail -n +3 | cut -c 1-37
* such text broken over lines, in a paragraph and in a table cell, keeps
* every character in its place (the count of lines that hold text last)
trelm: d = _pdf_new(); s = ""; for (i = 1; i <= 80; i++) s = s + "café" + strofreal(i) + " ☃ "
trelm: p = _pdf_paragraph_new(); _pdf_paragraph_add_string(p, "<%%>" + s); _pdf_add_paragraph(d, p)
trelm: t = _pdf_table_new(1, 2); _pdf_table_set_cell_string(t, 1, 2, s); _pdf_add_table(d, t); _pdf_save(d, "wrap.pdf"); _pdf_closeall(); _pdf_table_release(-1)
shell pdftotext wrap.pdf - | tr -s " \n\f" "\n\n\n" | grep -v "^$" | awk '{ i = int((NR - 1) / 2) % 80 + 1; w = NR % 2 ? "café" i : "?" } $0 != w { print "out of place at " NR ": " $0; bad = 1 } END { if (!bad) print NR " words in place" }'
shell pdftotext wrap.pdf - | grep -c "café"
* arguments of the wrong kind are run-time errors, not results
trelm: d = _pdf_new()
trelm: _pdf_set_font(d, 1)
trelm: _pdf_close((1,2))
trelm: _pdf_close("a")
trelm: _pdf_close(("a","b"))
trelm: _pdf_save(d, I(2))
trelm: _pdf_save(d, ("a.pdf","b.pdf"))
trelm: _pdf_set_font(d, "Times", 2)
trelm: _pdf_add_image(d, "p.png", "wide")
trelm: _pdf_set_margins(d, 1, 2, 3)
trelm: _pdf_close(&d)
trelm: _pdf_close(1i)
* a view onto a string variable passes its text
drop _all
set obs 2
generate str10 name = "r" + string(_n) + ".pdf"
trelm: ov_sview(v = ., 1, "name"); _pdf_save(d, v); _pdf_closeall()
shell ls r*.pdf
