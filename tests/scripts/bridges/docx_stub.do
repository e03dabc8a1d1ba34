* The _docx_ built-ins against a stand-in of the document class that logs
* every call it gets; calls shows the calls made since it was last typed.
program calls
    local h : env HOME
    capture confirm file "`h'/docx-calls.txt"
    if _rc {
        display "(no calls)"
        exit
    }
    type "`h'/docx-calls.txt"
    erase "`h'/docx-calls.txt"
end
* arguments reach the class in its methods' order, optional ones with
* their defaults; reals are truncated toward zero
trelm: d = _docx_new()
trelm: _docx_new_table(d,3,4); _docx_new_table(d,3,4,1); _docx_new_table(d,3,4,0.5)
trelm: _docx_table_mod_cell_table(d,5,2,3,0,5); _docx_table_mod_cell_table(d,5,2,3,1,5); _docx_table_mod_cell_table(d,5,2,3,0.5,5)
trelm: _docx_table_set_border(d,5,"a","b"); _docx_table_set_border(d,5,"a","b","c",1,2,3)
trelm: _docx_table_mod_cell(d,5,1,1,"x"); _docx_table_mod_cell(d,5,1,1,"x",1)
trelm: _docx_table_add_cell(d,5,1,1); _docx_table_del_row(d,5,2.9)
trelm: _docx_table_set_cellmargin(d,5,"top","dxa",120.7); _docx_cell_set_width(d,5,2,3,"pct",50)
trelm: _docx_cell_set_shading(d,5,1,2,"clear","auto","FF0000"); _docx_text_add_unicodechar(d,"2211",-1.5)
trelm: _docx_close(2.9); _docx_close(-0.5)
trelm: _docx_save(d,"r.docx"); _docx_save(d,"r.docx",1)
trelm: _docx_paragraph_add_text(d,"t"); _docx_paragraph_add_text(d,"t",0); _docx_text_add_text(d,"t")
trelm: _docx_set_landscape(d); _docx_set_landscape(d,0)
trelm: _docx_paragraph_new(d, "Grüße 😀"); _docx_paragraph_new(d, "")
calls
* a text argument may be a view onto a string variable
set obs 2
generate str8 s = "cell" + string(_n)
trelm: V = .; ov_sview(V, 2, "s"); _docx_text_set_font(d, V)
calls
* argument errors stop the code with the run-time error; missing and
* out-of-range integers are refused
trelm: _docx_set_font(d, 1)
trelm: _docx_set_size(d, "a")
trelm: _docx_close((1,2))
trelm: _docx_table_add_row(d, 5, 1, .)
trelm: _docx_close(2^31)
trelm: _docx_cell_set_textbold(d, 5, (1\2), 1, 1)
* the lenient built-ins give -1 instead, without a message
trelm: _docx_load(1); _docx_text_set_highlight(d, 1); _docx_paragraph_new_styledtext(d, "a", .)
trelm: _docx_getmainbodyparts_num("x"); _docx_getmainbodyparts_num(.); _docx_getmainbodypart(d, 0, 5)
calls
* a method that throws gives -5100, a missing method -5101, each with
* Java's trace
trelm: _docx_set_font(d, "throw")
trelm: _docxgetcellwidth(d, 5, 1, 1)
calls
* the open documents' ids; with none open the argument stays as it was
trelm: _docx_closeall()
trelm: ids = (7,8,9); _docx_query(ids); ids
trelm: d0 = _docx_new(); d1 = _docx_new(); d2 = _docx_new(); _docx_close(d1)
trelm: ids = J(3,3,1); _docx_query(ids); ids
* a count the class cannot back with ids gives only the ids it confirms
trelm: _docx_set_font(d0, "overcount"); _docx_query(ids); ids
trelm: _docx_query(V)
trelm: _docx_query("a")
calls
* a body part comes back cut at 2,047 bytes at a character start; a part
* the class answers with null gives -1 and the empty text
trelm: t = "old"; _docx_getmainbodypart(d0, 0, t); t
trelm: _docx_getmainbodypart(d0, 1, t); strlen(t); substr(t, 2040, .)
trelm: _docx_getmainbodypart(d0, 2, t); t == ""
calls
* images are read and placed off the main thread; a refused read ends
* the call with its code
trelm: _docx_image_add(d0, "p.png"); _docx_image_add(d0, "p.png", 3, 40, 50)
trelm: _docx_image_add(d0, "bad.png")
trelm: _docx_table_mod_cell_image(d0, 5, 2, 3, "p.png"); _docx_table_mod_cell_image(d0, 5, 2, 3, "p.png", 1, 2, 30, 40)
trelm: _docx_table_mod_cell_image(d0, 5, 2, 3, "bad.png", 1)
calls
* a classic matrix as a table: column names in row 1 from column 2, row
* names in column 1 from row 2, the values in the format given
matrix A = (1,2,3\4,5,6)
trelm: _docx_add_matrix(d0, "A", "%9.2f", 1, 1)
calls
trelm: _docx_add_matrix(d0, "B", "%9.2f", 1, 1)
trelm: _docx_add_matrix(d0, "A", "%" + 56*"9", 0, 0, 1)
calls
* a Trelm matrix as a table; an empty one makes an empty table
trelm: _docx_add_trelm(d0, J(0,3,1), "")
trelm: _docx_add_trelm(d0, ("a","b"\"c",""), "%5.2f"); _docx_add_trelm(d0, (1.5,.), "%5.2f", 1)
trelm: _docx_add_trelm(d0, "a", 1)
calls
* the dataset as a table: names in row 1, observation numbers in column
* 1; a value label shows where the value has one
drop _all
set obs 5
generate x = _n
generate str3 s = "s" + string(_n)
label define few 2 "two"
label values x few
trelm: _docx_add_data(d0, 1, 1, ., .)
calls
trelm: _docx_add_data(d0, 0, 0, (2,3\5,.), "s")
calls
* a long string goes whole; an empty one leaves its cell unwritten
generate strL t = cond(_n == 2, "", "long" + string(_n))
trelm: _docx_add_data(d0, 0, 0, (1\2), "t")
calls
* select 0 drops every observation with a numeric variable; a name that
* is no variable gives -3001, a number beyond the last -3300
trelm: _docx_add_data(d0, 0, 0, ., "x", 0, 0); _docx_add_data(d0, 0, 0, ., ("s","x"), 0, "x")
* a selection variable keeps observations where it is not 0; a string one
* reads as missing and keeps them all
replace x = 0 in 2
trelm: _docx_add_data(d0, 0, 0, (1,3), "x", 0, "x"); _docx_add_data(d0, 0, 0, (1,3), "x", 0, "s")
trelm: _docx_add_data(d0, 0, 0, ., "nosuch"); _docx_add_data(d0, 0, 0, ., 99); _docx_add_data(d0, 0, 0, 7, .)
calls
* a prepared description in one call: a name array only when its flag is
* set and it holds something
trelm: _docx_table_fillmatrix(d0, 5, "s1", 0, ("r1","r2"), 1, ("c1","c2"), "s2", "s3", 1, "s4")
trelm: _docx_table_fillmatrix(d0, 5, "", 1, J(1,0,""), 0, "c", "", "", 0, "")
trelm: _docx_table_fillmatrix(d0, 5, "", 1, (1,2), 0, "c", "", "", 0, "")
calls
