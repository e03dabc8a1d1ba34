# Links hand what they name to the desktop's opener (a session records it
# instead of starting a browser): a {browse} link clicked in a page, and
# the browse command with a web address (opened at once) or with another
# scheme (opened once the user agrees).
type view viewer/weblinks.ovhlp
key Return
wait
click Viewer/winInfoView
wait
opened
click main/commandView
type view browse "https://example.org/a?b=1"
key Return
wait
opened
answer Return
type view browse "file:///home/me/notes.txt"
key Return
wait
alerts
opened
# A text that names no host is no URL: the alert says so and nothing opens.
answer Return
type _view browse ::::
key Return
wait
alerts
opened
