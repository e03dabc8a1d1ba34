* doedit without a desktop: the line is checked as the editor would take
* it, then the request is answered as in a batch run.
capture noisily doedit myfile, replace
display _rc
capture noisily doedit http://example.com/a
display _rc
capture noisily doe using http://example.com/a.do
display _rc
capture noisily doed myfile
display _rc
capture noisily doedit
display _rc
capture noisily doedit using "my file"
display _rc
capture noisily doedit a if 1
display _rc
capture noisily doedit a b
display _rc
