// Window titles: no window of the program reaches the screen without one.
// A window shown with an empty title would be named by the window manager
// ("Untitled" under many), which only an unnamed document may be called;
// such a window takes the program's name, as the alerts do.
//
// A scripted session reads the titles of the windows it has shown through
// the verb `titles`:
//   titles      each window shown since the last `titles`, by its object
//               name, and the title its frame showed ("name: title"),
//               once per window and title
#pragma once

// Watches every window shown from now on; called once at start-up.
void kit_titles_watch();
