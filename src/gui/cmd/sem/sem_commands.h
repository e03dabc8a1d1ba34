// The SEM canvas's menu and toolbar commands without Qt: which action
// command a tagged menu item stands for, and whether an item is enabled,
// with the title or check mark it takes, for the selected diagram's
// canvas. The desktop's menus and toolbar ask these as they validate.
#pragma once
#include <cstdint>
#include <string>

#include "gui/cmd/sem/sem_canvas_iface.h"

// The action command (by its name for sem_act_by_name) of a menu item
// whose method picks by tag: "alignAction" (tags 0 to 5),
// "selectVariablesAction", "selectConnectionsAction", "settingsAction",
// "settingsVariablesAction", "settingsConnectionsAction"; null for a tag
// the method does not know.
const char* sem_tagged_action(const std::string& method, int32_t tag);

// Whether the canvas's command of that method (a menu item's, a toolbar
// button's, a window action's: "undo", "cloneAction", "estimateAction",
// "alignAction", "newDocument" ...) does nothing but send the builder's
// model a signal, so that it can never work while the model is not loaded.
bool sem_method_needs_model(const std::string& method);

// What a menu or toolbar item shows for a diagram's canvas (null: no
// diagram, and every item is disabled). The title is a menu-text key
// with, for Undo and Redo, the model's step after " - "; a toolbar item
// takes it as its tool tip.
struct sem_item_state {
    bool enabled = false;
    const char* title_key = nullptr;  // null: the item keeps its title
    std::string title_tail;           // the step after the key, or empty
    bool checkable = false, checked = false;
};
// The grid is the canvas's own setting: grid_shown says whether it shows.
sem_item_state sem_menu_item_state(const sem_canvas* canvas, const std::string& action, bool grid_shown);
sem_item_state sem_toolbar_item_state(const sem_canvas* canvas, const std::string& action);
