* Word documents through the program's own document class, written in the
* scratch folder and read back.
quietly cd "`c(tmpdir)'"
capture erase r.docx
* a paragraph of text beyond Latin 1 comes back whole from the saved file
trelm: d = _docx_new(); d
trelm: _docx_paragraph_new(d, "Grüße 😀"); _docx_save(d, "r.docx")
trelm: d2 = _docx_load("r.docx"); d2; _docx_getmainbodyparts_num(d2)
trelm: s = ""; _docx_getmainbodypart(d2, 0, s); s
trelm: strpos(s, "Grüße 😀") > 0
* ids are the lowest free ones; the open ones are listed in order
trelm: _docx_close(d); d3 = _docx_new(); d3; ids = .; _docx_query(ids); ids
trelm: _docx_closeall(); _docx_query(ids)
* runs, formatting and pages
trelm: d = _docx_new(); _docx_set_font(d, "Arial"); _docx_set_size(d, 10); _docx_set_papersize(d, "A4")
trelm: _docx_query_writablewidth(d); _docx_set_landscape(d); _docx_query_writablewidth(d)
trelm: _docx_paragraph_new(d, "a < b & c"); _docx_paragraph_set_halign(d, "center"); _docx_paragraph_set_bold(d, 1)
trelm: _docx_paragraph_apply_property(d); _docx_text_add_text(d, " more"); _docx_text_set_italic(d, 1)
trelm: _docx_text_add_unicodechar(d, "1F600", 0); _docx_text_set_highlight(d, "yellow")
trelm: s = ""; _docx_getmainbodypart(d, 0, s); s
* values the class does not know, and ids and parts it does not have
trelm: _docx_paragraph_set_halign(d, "sideways"); _docx_set_papersize(d, "Z9"); _docx_text_set_highlight(d, "plaid")
trelm: _docx_paragraph_new(99, "x"); _docx_getmainbodypart(d, 7, s); s == ""
trelm: _docx_load("nosuch.docx"); _docx_new_table(d, 1, 1, 0) ; _docx_query_table(d, 99)
* tables: cells written, merged, counted
trelm: t = _docx_new_table(d, 2, 3); t; _docx_table_mod_cell(d, t, 1, 1, "x"); _docx_cell_set_colspan(d, t, 1, 2, 2)
trelm: _docx_query_table(d, t); _docx_table_query_row(d, t, 1); _docx_table_query_row(d, t, 2)
trelm: _docx_table_add_row(d, t, 2, 1); _docx_query_table(d, t); _docx_table_mod_cell(d, t, 9, 1, "x")
trelm: _docx_cell_set_width(d, t, 1, 1, "dxa", 1440); _docxgetcellwidth(d, t, 1, 1)
trelm: u = _docx_new_table(d, 1, 1); _docx_table_mod_cell_table(d, t, 2, 2, 0, u); _docx_table_mod_cell_table(d, t, 2, 2, 0, t)
matrix A = (1,2,3\4,5,6)
trelm: m = _docx_add_matrix(d, "A", "%9.2f", 1, 1); _docx_query_table(d, m); _docx_table_query_row(d, m, 1)
trelm: _docx_getmainbodyparts_num(d); _docx_getmainbodypart(d, 3, s); substr(s, 1, 7)
* an image read relative to the working directory
drop _all
set obs 2
generate x = _n
quietly gr7 x x
quietly translate @Graph p.png
trelm: _docx_image_add(d, "p.png", 0, 120); _docx_image_add(d, "nosuch.png")
* a PNG or JPEG image that does not decode is refused as a missing file is
shell head -c 400 p.png > cut.png
quietly translate @Graph p.jpg
shell head -c 300 p.jpg > cut.jpg
trelm: _docx_image_add(d, "cut.png"); _docx_image_add(d, "cut.jpg")
* a file that is no document is refused and leaves no document open
trelm: _docx_load("p.png"); ids = .; _docx_query(ids); ids
trelm: _docx_table_mod_cell_image(d, t, 1, 1, "p.png", 0, 0, 60, 40)
trelm: _docx_save(d, "r.docx"); d4 = _docx_load("r.docx"); _docx_getmainbodyparts_num(d4)
* a loaded document takes more parts and images and is written again whole
trelm: _docx_image_add(d4, "p.png"); _docx_paragraph_new(d4, "end"); _docx_save(d4, "r.docx"); _docx_closeall()
trelm: d = _docx_load("r.docx"); _docx_getmainbodyparts_num(d); _docx_getmainbodypart(d, 6, s); s
trelm: _docx_closeall()
erase r.docx
erase p.png
erase p.jpg
erase cut.png
erase cut.jpg
