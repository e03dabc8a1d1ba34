* html: entities for < & >, <p> for an empty line, <pre> around it all;
* the target gets .html and the source .ovtx when neither has a suffix
quietly log html convert
type convert.html
* the target exists: refused without replace (its path is in the message)
capture log html convert
display _rc
* texman: TeX escapes, \HLI for a run of rule characters, \DASH for one
quietly log texman convert, replace
type convert.log
* book form: constructs in back-quotes, text unescaped; links underlined
quietly log texman convert convert.tex, book links
type convert.tex
* result and command text in bold on request
quietly log html convert, replace yebf whbf
type convert.html
* webhtml: links to the two scripts, targets escaped for the attribute
quietly log webhtml convert, replace
type convert.html
quietly log webhtml convert, replace helpcgi("/cgi/h?x&y") searchcgi(/s.cgi)
type convert.html
* translate: the text as it shows
quietly log translate convert, replace ll(40)
type convert.log
* what is refused before anything is written
log html convert.ovtx
log html
capture log html nosuch
display _rc
log html convert, replace ll(39)
log html convert, replace ll(256)
log html convert, replace links
log html convert, replace helpcgi(/x)
log translate convert, replace yebf
log html convert /nonexistent/folder/x.html
log frobnicate convert
erase convert.html
erase convert.log
erase convert.tex
