* The switches, integers and keywords of set: what each accepts, what it
* refuses, and what it stores in the preference file.
* a plain switch takes on or off and nothing after it
set beep on
set beep
set beep maybe
set beep On
set beep on off
set beep on, permanently
set graphics off
di c(graphics)
set graphics on
* with permanently the option is the only thing allowed after the value
set rmsg off
shell grep -F set_w.rmsg ~/.config/orvel/preferences 2>/dev/null || echo not stored
set rmsg off, permanently
set rmsg off, perm
shell grep -F set_w.rmsg ~/.config/orvel/preferences 2>/dev/null || echo not stored
set rmsg off, per
set rmsg off on
di c(rmsg)
set varabbrev off, perm
set tracenumber on, perm
set trelmlnum on, permanently
set checksum on, perm
set buildfvinfo off, perm
di c(varabbrev) " " c(tracenumber) " " c(trelmlnum) " " c(checksum) " " c(buildfvinfo)
shell grep -F -e set_w.varabbrev -e set_w.tracenumber -e set_w.trelmlnum -e set_w.checksum -e set_w.buildfvinfo ~/.config/orvel/preferences 2>/dev/null
set varabbrev on
* some switches are stored on every change
set update_query off
set update_prompt off
di c(update_query) " " c(update_prompt)
shell grep -F -e set_w.update_query -e set_w.update_prompt ~/.config/orvel/preferences 2>/dev/null
set update_query on
set update_prompt on
* dlgcert does not look past its value
set dlgcert on whatever
set virtual on
* integers: a whole number in range, then nothing or permanently
set adosize 5
set adosize 10001
set adosize x
set adosize 1.5
set adosize
set adosize 5, foo
set adosize 500
shell grep -F set_w.adosize ~/.config/orvel/preferences 2>/dev/null || echo not stored
set adosize 500, perm
shell grep -F set_w.adosize ~/.config/orvel/preferences 2>/dev/null || echo not stored
set a 10
di c(adosize)
set adosize 1000
set timeout1 0
set timeout2 0
set timeout2 60, perm
di c(timeout1) " " c(timeout2)
set maxiter 100
set maxiter 16001
di c(maxiter)
set maxiter 16000
set trelmcache 9
set update_interval 200
set update_interval 30
set update_interval 30, perm
di c(update_interval)
shell grep -F set_w.update_interval ~/.config/orvel/preferences 2>/dev/null
set reventries 3
set reventries 300, perm
set maxdb 20, perm
set maxdb 2
di c(reventries) " " c(maxdb)
shell grep -F -e set_w.reventries -e set_w.maxdb ~/.config/orvel/preferences 2>/dev/null
set textsize 0
set textsize 150
di c(textsize)
set tracedepth 0
set tracedepth 5
di c(tracedepth)
set tracedepth 32000
set linegap 4
set linegap 11
di c(linegap)
shell grep -F ui.linegap ~/.config/orvel/preferences 2>/dev/null
set scrollbufsize 300000
set scrollbufsize 9999
di c(scrollbufsize)
shell grep -F global.scrollbufsize ~/.config/orvel/preferences 2>/dev/null
set fvwrap 0
di c(fvwrap)
set fvwrap 3, perm
di c(fvwrap)
shell grep -F set_w.fvwrap ~/.config/orvel/preferences 2>/dev/null
set fvwrap 1
set pollrate 0
set polltime 20
di c(polltime)
set polltime 10
* keywords: whole words or their abbreviations, then permanently
set dp comma, permanently
di c(dp)
shell grep -F set_w.dp ~/.config/orvel/preferences 2>/dev/null
set dp period
set dp com
di c(dp)
set dp period
set dp co
set logtype t, perm
di c(logtype)
set logtype html
set logtype ovtx
set eolchar mac, perm
di c(eolchar)
set eolchar
set eolchar dos
set eolchar unix
set emptycells drop, perm
di c(emptycells)
set emptycells
set emptycells keep
set trelmfavor speed, perm
di c(trelmfavor)
set trelmfavor spe
set trelmfavor space
set searchdefault net, perm
set odbcmgr unixodbc, perm
set odbcdriver ansi
set importcase upper, perm
di c(searchdefault) " " c(odbcmgr) " " c(odbcdriver) " " c(importcase)
set importcase mixed
set printcolor gs
set printcolor gs2, perm
set copycolor asis
di c(printcolor) " " c(copycolor)
shell grep -F -e set_w.logtype -e set_w.eolchar -e set_w.emptycells -e set_w.trelmfavor -e set_w.searchdefault -e set_w.odbcmgr -e set_w.importcase -e set_w.printcolor ~/.config/orvel/preferences 2>/dev/null
set rng kiss32
di c(rng)
set rng mt
set rng mt64, perm
set rng default
set type double, perm
di c(type)
shell grep -F set_w.type ~/.config/orvel/preferences 2>/dev/null
set type int
set type doubl
set type float
set charset latin1, perm
di c(charset)
set charset
set charset ebcdic
set charset mac
set output error
di "hidden"
set output proc
di "shown"
* a setting made under a prefix lasts, even when it is the very value the
* prefix had set for its one command
quietly set output error
di "hidden"
set output proc
quietly set output inform
di "hidden"
set output proc
noisily set output error
di "hidden"
set output proc
quietly noisily set output error
di "hidden"
set output proc
quietly capture set output error
di "hidden"
set output proc
* the prefix's own setting ends with its command
quietly di "hidden"
di "shown"
quietly set output proc
di "shown"
set output quiet
* a keyword stored by permanently survives a bad value later
set dp comma, perm
set dp x
di c(dp)
set dp period, perm
