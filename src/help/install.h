#pragma once

// Fills the engine hooks the log and help layer answers (the Results
// stream's log sinks, the ring of output lines); called before the command
// layers install.
void help_install();
