// The Qt widgets of a dialog window behind the engine's widget interface.
// Every widget the engine makes is one dw_node: the interface's record of
// the Qt widget (or widgets: a field with its button, a spinner's field and
// stepper) that shows it, with the parts a compound keeps. Nodes form the
// same tree the engine sees (window, content, pages, controls); the window
// node owns the others and the Qt window owns every Qt widget.
#pragma once
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "dialog/widget/dlg_widget.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;

struct dw_radio_group;

class dw_node final : public dlg_widget {
public:
    // qw is the widget that shows the node (null for a radio group's pane,
    // which Qt does not need: the group keeps its buttons together).
    dw_node(dlg_wkind k, dw_node* parent, QWidget* qw);
    ~dw_node() override;

    dlg_wkind kind() const override { return kind_; }
    dlg_widget* parent() const override { return parent_; }
    const std::vector<dlg_widget*>& children() const override { return kids_; }
    void set_reference(cls_key key) override;
    cls_key reference() const override { return ref_; }

    void set_text(const std::string& text) override;
    std::string text() const override;
    void set_tooltip(const std::string& text) override;
    std::string tooltip() const override { return tip_; }
    void set_enabled(bool on) override;
    bool is_enabled() const override;
    void set_hidden(bool hidden) override;
    bool is_hidden() const override { return hidden_; }
    void set_state(int32_t state) override;
    int32_t state() const override;
    void set_frame(const dlg_frame& frame) override;
    dlg_frame frame() const override;
    void set_alignment(int32_t code) override;
    int32_t alignment() const override { return align_; }
    void focus() override;

    void add_item(const std::string& text) override;
    void remove_item(const std::string& text) override;
    void clear_items() override;
    const std::vector<std::string>& items() const override { return items_; }
    void select_row(int32_t row) override;
    bool select_rows(const std::vector<int32_t>& rows) override;
    std::vector<int32_t> selected_rows() const override;
    void set_multiple(bool on) override;
    void set_populating(bool on) override { populating_ = on; }
    bool populating() const override { return populating_; }

    void set_range(double min, double max) override;
    double minimum() const override { return min_; }
    double maximum() const override { return max_; }

    int32_t add_tree_item(const std::string& text, int32_t depth, int32_t index) override;
    int32_t tree_parent_of(int32_t index) const override;
    std::string tree_text_of(int32_t index) const override;
    std::vector<int32_t> tree_children_of(int32_t index) const override;
    bool tree_select_index(int32_t index) override;
    bool tree_selected_index(int32_t* index) const override;

    dlg_widget* radio_first() const override;
    dlg_widget* selected_object() const override;
    void set_selected_object(dlg_widget* button) override;
    void leave_group() override;

    void add_tab(dlg_widget* page, const std::string& label, int32_t id) override;
    int32_t tab_count() const override;
    std::string tab_label(int32_t i) const override;
    int32_t tab_id(int32_t i) const override;
    dlg_widget* tab_page(int32_t i) const override;
    void select_tab(int32_t i) override;
    void set_tab_label(int32_t i, const std::string& label) override;
    int32_t selected_tab() const override;

    void set_color(int32_t r, int32_t g, int32_t b) override;
    void color(int32_t* r, int32_t* g, int32_t* b) const override;

    dlg_widget* focused() const override;
    void set_shown(bool shown) override;
    bool shown() const override { return shown_; }

    // ---- For the window layer and the script verbs ----
    QWidget* qw() const { return qw_; }
    // Where child widgets go: the content of a window, the page itself.
    QWidget* host() const;
    dw_node* window_node();
    // The Qt part a script names: "field", "button", "list" (null: none).
    QWidget* part(const std::string& name) const;
    // A user's pick of row n (list, drop-down, combo's list, tree index).
    bool user_pick(int32_t n);
    // Reports an event unless the node is outside a window.
    void report(dlg_wevent ev);
    // The combo and variable-list pick: into the field, smart or whole.
    void combo_pick(int32_t row);
    // Presses the dialog's OK (submit false) or Submit button; false when
    // the dialog has no such button with a widget.
    bool press_default(bool submit);
    // The node a Qt widget shows (its outer widget or one of its parts).
    static dw_node* of(const QObject* o);
    // Whether n is a node not yet deleted (n itself is not read).
    static bool live(const dw_node* n);
    // Names picked in the Variables pane, into this field (variable list
    // or expression field): the whole text of a one-name list, else at
    // the caret with the blanks they need.
    void take_names(const char* names);

    QLineEdit* field_ = nullptr;         // edit, password, edit button, spinner, combo list box
    QAbstractButton* button_ = nullptr;  // check box, radio, push, edit button's button
    QComboBox* combo_ = nullptr;         // combo, variable list, drop-down
    QListWidget* list_ = nullptr;        // list box, combo list box's list
    QTreeWidget* tree_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::shared_ptr<dw_radio_group> group_;
    bool popup_visible_ = false;
    bool modal_ = false;  // windows: shown modally
    bool simple_ = true;  // a pick replaces the text (false: inserted at the caret)
    int sel_start_ = -1, sel_len_ = 0;  // the field's remembered selection (-1: unset)

private:
    struct tree_node {
        std::string text;
        int32_t index;
        QTreeWidgetItem* item;
    };
    struct tab_item {
        dw_node* page;
        std::string label;
        int32_t id;
    };
    const tree_node* find_tree(int32_t index) const;
    void apply_geometry();
    void name_objects();

    dlg_wkind kind_;
    dw_node* parent_;
    std::vector<dlg_widget*> kids_;
    QPointer<QWidget> qw_;
    cls_key ref_ = CLS_NULL;
    std::string tip_;
    std::string text_;  // the text of a widget that shows none
    bool enabled_ = true, hidden_ = false, populating_ = false, shown_ = false;
    std::unique_ptr<std::vector<dw_node*>> remembered_;
    int32_t align_ = 0;
    dlg_frame frame_;
    std::vector<std::string> items_;
    double min_ = 0, max_ = 0;
    std::vector<tree_node> tnodes_;
    std::vector<tab_item> tabs_list_;
    int32_t rgb_[3] = {0, 0, 0};
};

// Builds the Qt widget of a kind inside parent (see dw_node.cpp).
dw_node* dw_make(dlg_wkind kind, dw_node* parent, const dlg_frame& f);
// A radio button of first's group, or of a new group.
dw_node* dw_make_radio(dw_node* parent, dw_node* first, const dlg_frame& f);
// The small size of dialog controls: the application font less 2 points.
QFont dw_small_font();
// The engine's name of a node's kind in the script's state lines.
const char* dw_kind_name(dlg_wkind k);
