// The variable names a variable list pops up: one model shared by every
// variable-list widget, read from the dataset when a list opens, and one
// filter over it (all, numeric or string variables) set by the list that
// opens. No item per variable is made.
#pragma once
#include <QString>

class QAbstractItemModel;

class QComboBox;
#include "interp/class/class_node.h"

QAbstractItemModel* dw_varnames_model();
// Gives the names to the combo box of a variable list (control: its
// control object, whose vtype filters them), taking them from the list
// that had them; the texts of both stay as they were.
void dw_varnames_attach(QComboBox* combo, cls_key control);
// Reads the names again when the dataset's variables changed.
void dw_varnames_refresh();
// 0 all variables, 1 numeric ones, 2 string ones.
void dw_varnames_filter(int vtype);
int dw_varnames_shown_count();
QString dw_varnames_shown(int row);
