#pragma once

// Fills the interpreter's hooks that the bridges serve; called once at
// start-up, before any command runs.
void bridges_install();
