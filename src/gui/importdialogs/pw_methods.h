// The power and sample-size methods and the four trees of categories that
// lead to them, as plain tables: each method once, numbered from 1, with
// the keys of its label, the dialog that runs it and its search words; each
// category with its title key and either child categories or methods.
#pragma once
#include <string>
#include <vector>

constexpr int PW_METHOD_COUNT = 35;

struct pw_method {
    const char* description;  // a POWER_LBL key
    const char* command[3];   // the dialog's name, then the instance name and a message, or null
    const char* keywords[5];  // null-terminated
};

struct pw_node {
    std::string title;            // a POWER_NODE key
    std::vector<pw_node> children;
    std::vector<int> methods;     // numbers from 1; a category has children or methods
};

// Method n (1 to PW_METHOD_COUNT).
const pw_method& pw_method_at(int n);
// The four roots in display order, made once.
const std::vector<pw_node>& pw_tree();
// The category's methods and those of every category below it, each once,
// at its first place in a depth-first walk.
std::vector<int> pw_collect(const pw_node& node);
// The category whose title key is key, searched depth-first; null when none.
const pw_node* pw_find(const std::string& key);
