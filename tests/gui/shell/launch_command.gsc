#! args nosuch.do
# An argument that names no file is the command line's own first command:
# a do-file goes to the editor while the preference asks for it.
wait
show main/winInfoView
