# The first items of the graph style lists in the dialogs: the style the
# graph would take anyway, and one the user gives.
DEFAULT = Default
CUSTOM = Custom
