* The delimited-text import dialog's preview: the program's class fills a
* data frame with the first rows of a file as the options split it; pv
* takes the file and the fourteen settings after it (delimiters, collapse,
* multi-character, names, case, binding, stripping, rows, columns, forced
* columns, encoding) and prints the frame: names with display formats
* (%1s string, %-1s numeric, %2s and %-2s forced), then each row's file row
* number and texts.
program pv
    javacall PreviewProbe fill, args(__MYIMPORTDELIMITEDDATAFRAME `0')
end
local f ../../fixtures/importdelim
* detected: the comma, the heading row as names, a quoted comma and a
* doubled quote; a column with a text in it is a string column, an empty
* cell of a numeric column is "."
pv "`f'/people.csv" `""' "false" "false" "auto" "lower" "loose" "auto" "-1" "-1" "-1" "-1" "" "" "ISO-8859-1"
* names never: the heading is a row of data and the columns are v1 ...;
* then upper-case names, column 1 forced numeric (no number in it, so
* every cell missing) and column 3 forced string
pv "`f'/people.csv" `","' "false" "false" "never" "lower" "loose" "auto" "-1" "-1" "-1" "-1" "" "" "ISO-8859-1"
pv "`f'/people.csv" `","' "false" "false" "always" "upper" "loose" "auto" "-1" "-1" "-1" "-1" "3 " "1 " "ISO-8859-1"
* rows 3 to 4 of the file and columns 2 to 3, the names still from row 1
pv "`f'/people.csv" `","' "false" "false" "1" "preserve" "loose" "auto" "3" "4" "2" "3" "" "" "ISO-8859-1"
* quotes kept (never stripped) or not binding at all
pv "`f'/people.csv" `","' "false" "false" "always" "lower" "loose" "never" "-1" "3" "-1" "-1" "" "" "ISO-8859-1"
pv "`f'/people.csv" `","' "false" "false" "always" "lower" "none" "auto" "-1" "3" "-1" "-1" "" "" "ISO-8859-1"
* runs of a delimiter as one, a multi-character delimiter, and the
* semicolon detected
pv "`f'/runs.txt" `";"' "false" "false" "always" "lower" "loose" "auto" "-1" "-1" "-1" "-1" "" "" "ISO-8859-1"
pv "`f'/runs.txt" `";"' "true" "false" "always" "lower" "loose" "auto" "-1" "-1" "-1" "-1" "" "" "ISO-8859-1"
pv "`f'/runs.txt" `";;"' "false" "true" "always" "lower" "loose" "auto" "-1" "-1" "-1" "-1" "" "" "ISO-8859-1"
pv "`f'/runs.txt" `""' "true" "false" "auto" "lower" "loose" "auto" "-1" "-1" "-1" "-1" "" "" "ISO-8859-1"
* a quoted line break stays in the cell as written, bound strictly or
* loosely (as the import does: the import's own reader splits the file)
pv "`f'/quoted.csv" `","' "false" "false" "never" "lower" "strict" "auto" "-1" "-1" "-1" "-1" "" "" "ISO-8859-1"
pv "`f'/quoted.csv" `","' "false" "false" "never" "lower" "loose" "auto" "-1" "-1" "-1" "-1" "" "" "ISO-8859-1"
* the encoding (the tab detected): UTF-8 reads the accented letter,
* ISO-8859-1 its two bytes
pv "`f'/utf8.tsv" `""' "false" "false" "always" "lower" "loose" "auto" "-1" "-1" "-1" "-1" "" "" "UTF-8"
pv "`f'/utf8.tsv" `""' "false" "false" "always" "lower" "loose" "auto" "-1" "-1" "-1" "-1" "" "" "ISO-8859-1"
* 251 columns: all of them in the frame, the dialog pages them
javacall PreviewProbe width, args(__MYIMPORTDELIMITEDDATAFRAME "`f'/wide.csv" `""' "false" "false" "auto" "lower" "loose" "auto" "-1" "-1" "-1" "-1" "" "" "ISO-8859-1")
* failures: no such file, rows past the end (the import's own refusal),
* too few settings; the text goes to the macro the dialog names
pv "`f'/none.csv" `""' "false" "false" "auto" "lower" "loose" "auto" "-1" "-1" "-1" "-1" "" "" "ISO-8859-1"
pv "`f'/people.csv" `""' "false" "false" "never" "lower" "loose" "auto" "90" "-1" "-1" "-1" "" "" "ISO-8859-1"
pv "`f'/people.csv" `""' "false"
javacall com.orvel.OvImportDelimitedPreview setErrorMsg, args(S_OvImportDelimitedPreviewMsg)
display "$S_OvImportDelimitedPreviewMsg"
* R's bare NA (write.csv): a missing number and, in a column of quoted
* texts, an empty text as the import stores it; a quoted "NA" stays text
pv "../../fixtures/delimited_r/na.csv" `""' "false" "false" "auto" "lower" "loose" "auto" "-1" "-1" "-1" "-1" "" "" "UTF-8"
pv "../../fixtures/delimited_r/na_text.csv" `""' "false" "false" "auto" "lower" "loose" "auto" "-1" "-1" "-1" "-1" "" "" "UTF-8"
