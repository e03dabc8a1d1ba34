// The sessions' census of the ways a user brings a kind of window in front
// (kit_front_route, listed beside the code that answers each), so that they
// walk every one of them with the window minimised first: whatever brings a
// window in front shows it again when the user had minimised it
// (kit_bring_front), and a way that forgets to shows up here.
//
// The routes are kit_front_route's (kit_keywin.h). The verbs:
//   xminimize KIND  the window of that kind minimised as its window
//                   manager's button does (the ICCCM's iconic state asked
//                   of the manager through the X server); returns once the
//                   program sees it minimised
//   xminimize every every shown window of those kinds minimised so
//   xunminimize KIND the kind's minimised window mapped again through its
//                   window manager, as a click on its icon does
//   xminimised      "all N still minimised" while no window of those kinds
//                   shows, else the kinds shown again
//   xshown KIND     once a window of the kind shows on the X server (5 s at
//                   most): "KIND shown" and whether it is the active one
//                   (as the program and the X server both have it: the keys
//                   typed next reach it), or "KIND not shown" and why; a
//                   route given since the kind was minimised counts as
//                   walked once its window shows
//   fronts          each kind and its routes
//   fronts left     each kind and route no session row has walked, and
//                   each route walked that the list does not name
//                   ("fronts left: none" when every one was)
// The script runner tells the census each route as its verbs give it
// (kit_fronts_input).
#pragma once
#include <string>
#include <vector>

#include "gui/kit/kit_keywin.h"

// A click on an object by its path (a tag ":N" is dropped), keys pressed,
// text typed (a Return after typed text names the command's first word).
void kit_fronts_click(const std::string& path);
void kit_fronts_keys(const std::vector<std::string>& keys);
void kit_fronts_typed(const std::string& text);

// Adds the verbs; called once a script is loaded.
void kit_fronts_start();
