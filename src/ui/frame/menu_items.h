#pragma once
// The menu items of the main window: names, design captions, message numbers, shortcuts
// and design states. The captions are replaced by the message texts at load.

#include <string>
#include <vector>

namespace pelor {

struct menu_item_def {
    const char* name;          // objectName, as the program names the item
    const char* parent;        // objectName of the menu holding it; "" for the menu bar
    const char* caption;       // design caption
    int message;               // message replacing the caption at load; 0 = keep the design caption
    const char* shortcut = ""; // key sequences, several separated by ';'

    bool is_menu = false; // a sub-menu
    bool checkable = false;
    bool checked = false;
    bool visible = true;
    bool enabled = true;
    bool separator_before = false;
    const char* group = ""; // exclusive group name, if any
};

// In menu order.
const std::vector<menu_item_def>& commande_menu_items();

} // namespace pelor
