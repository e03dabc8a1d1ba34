* display prints ovtx markup line by line: two lines print two lines, a
* last line without a line end stays open until the next output
javacall Tools display, args(`"first line`=char(10)'second line`=char(10)'"')
javacall Tools display, args(`"{res}no line end"')
display " <- after"
javacall Tools display, args(`"{err}in the error style{txt}, then text`=char(10)'"')
* error prints error text; errorDebug prints only with debug on
javacall Tools errors, args(`"an error`=char(10)'"')
set debug on
javacall Tools errors, args(`"an error`=char(10)'"')
set debug off
* formatValue renders by a numeric display format; any other is null
javacall Tools format, args(3.14159 "%9.2f" "%-9.3g" "%9.2fc" "%s" "%20s" nonsense "%td")
javacall Tools format, args(1234567.5 "%12.1fc" "%10.0g" "%12.1fcxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx")
* isValidName: a name (at most 32 characters), not a reserved word
javacall Tools names, args(x1 1x if _n "a b" byte)
* the version of the caller, the working directory, temporary names and
* files, polling and the window background
javacall Tools misc
version 13
javacall Tools misc
version 14
* a download's progress goes to the status bar, which debug echoes: it
* starts at 0, the steps between are a window's, the end appends "...done"
* and clears the bar; a total of 0 clears it at once
set debug on
javacall Tools progress, args(0 100 50 100 100 100)
javacall Tools progress, args(0 100 0 0)
set debug off
* the same from a worker thread
javacall Tools display, ui args(`"from a worker`=char(10)'"')
javacall Tools format, ui args(2.5 "%9.1f")
