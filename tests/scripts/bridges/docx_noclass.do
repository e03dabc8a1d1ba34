* Without the document class on the class path every _docx_ built-in that
* reaches it gives -5101, and _docx_query() says that Java is unreachable
* without touching its argument.
trelm: _docx_new()
trelm: _docx_paragraph_new(0, "text"); _docx_new_table(0, 2, 2); _docx_image_add(0, "p.png")
trelm: ids = (4,5); _docx_query(ids); ids
trelm: t = "old"; _docx_getmainbodypart(0, 0, t); t
matrix A = (1,2)
trelm: _docx_add_matrix(0, "A", "", 0, 0); _docx_add_trelm(0, (1,2), "")
* argument errors come first all the same
trelm: _docx_set_size(0, "a")
