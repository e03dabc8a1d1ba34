// Fills what the engine's commands, the main window's refresh, the Window
// menu, the print and scripted sessions ask of the Data Editor.
#pragma once

void de_install();
