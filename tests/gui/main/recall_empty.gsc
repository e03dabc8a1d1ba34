# With nothing in Review, Page Up beeps and leaves the text as it was.
type abc
key PageUp
beeps
show main/commandView
key PageUp
key PageUp
key PageDown
key PageDown
show main/commandView
typed
