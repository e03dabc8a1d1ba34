// The Data Editor's side-pane actions (the variables pane and the
// properties pane shown and hidden, the Variables Manager) and its toolbar
// with every item in the default order.
#pragma once

class OVDataEditorWindowController;

// Adds the pane actions and the toolbar items "Variables" and
// "Properties" to the window, then lays the toolbar out in its default
// order; called once the other parts have added their items.
void de_toolbar_install(OVDataEditorWindowController* w);

// Session state of the side pane ("pane shown|collapsed, properties
// shown|hidden") and of the toolbar (its item identifiers in order, "-"
// for a flexible space).
void de_toolbar_install_script();
