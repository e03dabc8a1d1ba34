// What the SEM builder's Qt-free half puts into the programs: the desktop
// program's signals and its question before exit and update, and the
// actions of the terminal program's stand-in window for tests.
#pragma once

// Whether the SEM builder's windows may close (asking about diagrams with
// unsaved changes): 1 they may, 0 the user refused. 1 until the windows
// give their question with sem_set_close_asker.
int sem_can_close();
void sem_set_close_asker(int (*ask)());

// orvel-gui: the graph engine's signals go through sem_signal, and exit and
// update ask sem_can_close. Both programs let a closed diagram's strip and
// window state go with its context (sem_forget_install, chained before the
// window's own graph_destroy).
void sem_gui_install();
void sem_forget_install();

// The stand-in window of the terminal program (after gw_stub_install): its
// input lines
//   @semact NAME [N]   the canvas's or window's action sem_act_NAME on the
//                      current SEM diagram (N the group index of "group")
//   @semsignal SIGNAL VALUE  a control's signal with the rest of the line
//                      as its value (blanks and all) and no description
//   @semsave PATH      the canvas's save: sem_save_diagram, its answer
//                      printed as "save N"
//   @semcanvas show|select N...|hit X Y|band X Y W H
//                      the stand-in canvas (sem_stub_canvas): its objects,
//                      selection and box; a selection; hit tests
// go to the builder's actions; every other line to the stand-in.
void sem_stub_install();
