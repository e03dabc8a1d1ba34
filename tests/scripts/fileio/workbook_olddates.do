* dates before 1900 as a data-frame writer leaves them (make-olddates):
* serials of 0 and below count from 30 Dec 1899 and only serials 1 to 59
* step over the workbook's fictitious 29 Feb 1900; as ISO text cells, dates
* before 1900 and times of day are dates and times, not texts
local f ../../fixtures/xl
foreach book in olddates olddates_iso {
    import workbook "`f'/`book'.xlsx", firstrow clear
    describe
    format d %tcCCYY-NN-DD
    format t %tcHH:MM:SS.sss
    format dt %tcCCYY-NN-DD_HH:MM:SS
    list
}
