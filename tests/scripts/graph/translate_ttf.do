* markup text in a TrueType face found through fontdir: a face whose file
* the converter refuses is drawn in the fallback font, and nothing of a
* font program reaches the file
local d "`c(tmpdir)'"
set graphexttext on
gdi init 6 4 255 255 255
gdi exttext 100 100 Hello
gdi end
program show_fonts
    args f
    tempname h
    file open `h' using "`f'", read text
    file read `h' line
    while r(eof) == 0 {
        if strpos(`"`macval(line)'"', "findfont") | strpos(`"`macval(line)'"', "AdobeFont") | strpos(`"`macval(line)'"', "eexec") display `"`macval(line)'"'
        file read `h' line
    }
    file close `h'
end
translate @Graph "`d'/g.ps", replace fontface("Broken Sans") fontdir("../../fixtures/fonts/broken")
show_fonts "`d'/g.ps"
* a face that no file of fontdir holds falls back the same way
translate @Graph "`d'/g.ps", replace fontface("No Such Sans") fontdir("../../fixtures/fonts/broken")
show_fonts "`d'/g.ps"
* a FIFO among the fonts is passed over, not waited on: the regular file
* after it still gives its face
mkdir "`d'/fonts"
copy ../../fixtures/fonts/post3.ttf "`d'/fonts/z.ttf"
shell mkfifo "`d'/fonts/a.ttf"
translate @Graph "`d'/g.ps", replace fontface("Plain") fontdir("`d'/fonts")
show_fonts "`d'/g.ps"
erase "`d'/g.ps"
