* The settings that belong to other subsystems (graphs, locales, the HTTP
* proxy, Java, Trelm, margins, the interface): set keeps their values and
* stores them where those subsystems will read them.
* A scheme is a file along the ado-path: scheme-NAME.scheme or NAME.scheme.
* The default one ships with the system; one that no file gives is refused
* and the scheme in force stays.
set scheme s2color
set scheme nosuch
di c(scheme)
shell mkdir -p ~/.config/orvel/ado/personal && touch ~/.config/orvel/ado/personal/scheme-s1mono.scheme ~/.config/orvel/ado/personal/plain.scheme
set scheme s1mono, perm
di c(scheme)
shell grep -F set_w.scheme ~/.config/orvel/preferences 2>/dev/null
set scheme plain
di c(scheme)
set scheme
set scheme 1x
set scheme s2color, perm
set maxdb 20
di c(maxdb)
set maxdb 50
* the locales
set locale_functions EN_US, perm
di c(locale_functions)
shell grep -F icu.locale_functions ~/.config/orvel/preferences 2>/dev/null
set locale_functions _x
set locale_ui fr_FR
di c(locale_ui)
shell grep -F localization.locale_ui ~/.config/orvel/preferences 2>/dev/null
set locale_ui de_DE, noperm
di c(locale_ui)
shell grep -F localization.locale_ui ~/.config/orvel/preferences 2>/dev/null
* the HTTP proxy is stored on every change, the password scrambled
set httpproxyhost
shell grep -F internet.httpproxyhost ~/.config/orvel/preferences 2>/dev/null
set httpproxyhost "proxy.example"
di c(httpproxyhost)
shell grep -F internet.httpproxyhost ~/.config/orvel/preferences 2>/dev/null
set httpproxyport 0
set httpproxyauth on
di c(httpproxyauth)
set httpproxy off and more
di c(httpproxy)
shell grep -F -e internet.httpproxyauth -e internet.httpproxy ~/.config/orvel/preferences 2>/dev/null
set httpproxypw "pass word"
query network
shell grep -F internet.httpproxy_pw ~/.config/orvel/preferences 2>/dev/null | cut -c1-22
shell grep -c pass ~/.config/orvel/preferences
* Java
set java_heapmax 10
set java_heapmax 1024
shell grep -F java.java_heapmax_64 ~/.config/orvel/preferences 2>/dev/null
set java_heapmax
shell grep -F java.java_heapmax_64 ~/.config/orvel/preferences 2>/dev/null
set java_heapinit 2000
set java_vmpath /no/such/place
* trace highlighting and Trelm's libraries
set tracehilite "foo", word
di "`c(tracehilite)'"
set tracehilite foo, wordy
di "`c(tracehilite)'"
set trelmlibs " lmylib;lother "
di "`c(trelmlibs)'"
set trelmlibs lmylib
* margins and prefixes take one name
set marginsmvars a#b
set marginsmvars e.x
set marginsrevars
set prefix
set prefix 1abc
* switches the interface keeps
set revkeyboard on
di c(revkeyboard)
shell grep -F ui.revkeyboard ~/.config/orvel/preferences 2>/dev/null
set revkeyboard maybe
set smoothfonts off, perm
set include_bitmap off
di c(smoothfonts) " " c(include_bitmap)
shell grep -F -e ui.antialias -e ui.includeBitmapInClipboard ~/.config/orvel/preferences 2>/dev/null
