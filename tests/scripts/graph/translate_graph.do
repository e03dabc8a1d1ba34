* translate of the drawn graph to SVG and to GIF, TIFF and JPEG images
local d "`c(tmpdir)'"
gdi init 6 4 255 255 255
gdi line 0 0 23063 32000
gdi end
program show_svg_size
    args f
    tempname h
    file open `h' using "`f'", read text
    file read `h' line
    while r(eof) == 0 {
        if strpos(`"`macval(line)'"', "viewBox") display `"`macval(line)'"'
        file read `h' line
    }
    file close `h'
end
translate @Graph "`d'/g.svg", replace
show_svg_size "`d'/g.svg"
translate @Graph "`d'/g.svg", replace width(600px)
show_svg_size "`d'/g.svg"
translate @Graph "`d'/g.svg", replace height(2 inches)
show_svg_size "`d'/g.svg"
* refused options leave the old file as it was
translate @Graph "`d'/g.svg", replace width(4cm)
translate @Graph "`d'/g.svg", replace pen3_color(255 0)
translate @Graph "`d'/g.svg", replace pen3_color(255 0 256)
translate @Graph "`d'/g.svg", replace pen3_thick(10)
translate @Graph "`d'/g.svg", replace nbsp(maybe)
translate @Graph "`d'/g.svg", replace bogus
show_svg_size "`d'/g.svg"
* images: the other side keeps the graph's proportions
program show_gif_size
    args f
    tempname h
    file open `h' using "`f'", read binary
    file seek `h' 6
    file read `h' %2bu w
    file read `h' %2bu ht
    file close `h'
    display w " x " ht
end
translate @Graph "`d'/g.gif", replace width(300)
show_gif_size "`d'/g.gif"
translate @Graph "`d'/g.gif", replace height(100)
show_gif_size "`d'/g.gif"
translate @Graph "`d'/g.tif", replace width(300)
translate @Graph "`d'/g.jpg", replace width(300)
translate @Graph "`d'/g.jpg", width(300)
erase "`d'/g.svg"
erase "`d'/g.gif"
erase "`d'/g.tif"
erase "`d'/g.jpg"
