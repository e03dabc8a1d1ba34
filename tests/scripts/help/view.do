* the console has no Viewer: a request is ignored, and succeeds
_view help regress
capture noisily _view help regress##syntax
display _rc
view help regress
capture noisily view search ols
display _rc
* whatever the request: a file, a link word, nothing at all
view regress.ovhlp
_view browse example.org
_view
view
* the names are not abbreviated
capture _vie help regress
display _rc
