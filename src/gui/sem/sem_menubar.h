// The program's menu items that a SEM window takes over while it is the
// key window: the File menu's New makes a new diagram, the View menu's two
// text-size items zoom the canvas a step, and the Edit menu's rename item
// reads as the diagram's. In front of any other window they are the
// program's own again, with their own titles and validation.
#pragma once

class QMenuBar;
class OVSEMWindowController;

// Wires the items once the menu bar exists.
void sem_menubar_fill(QMenuBar* bar);
// The key SEM window, or null when the key window is not one.
OVSEMWindowController* sem_menubar_key_controller();
// Gives the items the SEM window's titles (key) or the program's again.
void sem_menubar_retitle(bool sem_key);
