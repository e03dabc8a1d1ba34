// The items that show a key, for a scripted session to press each key and
// see that it runs the item it stands beside: the verb `keyed` lists them
// (the bar's menus, the toolbars' pop-ups and every context menu of a
// window), counts what a key runs, and names those a session has not
// pressed.
#pragma once

// Adds the verb to the session language (once).
void kit_keyed_start();
