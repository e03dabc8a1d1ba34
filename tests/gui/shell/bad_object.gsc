# An object the windows do not have ends the session with code 3.
show main/winInfoView
show main/noSuchView
