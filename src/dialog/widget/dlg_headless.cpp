// The headless window layer: widgets as plain records.
#include "dialog/widget/dlg_headless.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct radio_group;

// One record serves every widget kind, and kind_ decides which rules apply. A parent owns the
// widgets in kids_ and deletes them, so a tree of widgets is taken down from its root.
class hl_widget final : public dlg_widget {
public:
    hl_widget(dlg_wkind k, hl_widget* parent, const dlg_frame& f) : kind_(k), parent_(parent), frame_(f)
    {
        // Joining the parent's kids_ here hands over ownership: from now on the parent's
        // destructor deletes this widget.
        if (parent_) parent_->kids_.push_back(this);
    }
    // Leaves the radio group first, because the group holds plain pointers and may outlive this
    // button. The parent's kids_ is not touched, so deleting a child on its own would leave a
    // dangling entry that the parent deletes again.
    ~hl_widget() override
    {
        leave_group();
        for (dlg_widget* c : kids_) delete static_cast<hl_widget*>(c);
    }

    dlg_wkind kind() const override { return kind_; }
    dlg_widget* parent() const override { return parent_; }
    const std::vector<dlg_widget*>& children() const override { return kids_; }
    void set_reference(cls_key key) override { ref_ = key; }
    cls_key reference() const override { return ref_; }

    void set_text(const std::string& t) override { text_ = t; }
    std::string text() const override { return text_; }
    void set_tooltip(const std::string& t) override
    {
        // A compound widget hands its tool tip to its parts.
        tip_ = t;
    }
    std::string tooltip() const override { return tip_; }

    void set_enabled(bool on) override;
    // Group boxes and text boxes answer false whatever was set, which also keeps a disabling
    // container from remembering them. For containers and tab views the presence of remembered_
    // decides, since set_enabled does not change enabled_ for those kinds.
    bool is_enabled() const override
    {
        if (kind_ == DLG_W_GROUPBOX || kind_ == DLG_W_TEXTBOX) return false;
        if (kind_ == DLG_W_CONTAINER || kind_ == DLG_W_TABVIEW) return enabled_ && !remembered_;
        return enabled_;
    }
    void set_hidden(bool h) override { hidden_ = h; }
    bool is_hidden() const override { return hidden_; }
    void set_state(int32_t s) override { state_ = s; }
    int32_t state() const override { return state_; }
    void set_frame(const dlg_frame& f) override
    {
        frame_ = f;
        // A drop-down list has a fixed height: a frame asked for with h = 120 is stored with h =
        // 22.
        if (kind_ == DLG_W_DROPDOWNLIST) frame_.h = 22;
    }
    dlg_frame frame() const override { return frame_; }
    // Codes 1 and 2 are kept; every other code, negative ones included, is stored as 0.
    void set_alignment(int32_t code) override { align_ = code == 1 || code == 2 ? code : 0; }
    int32_t alignment() const override { return align_; }
    // The focus is recorded on the enclosing window, not on this widget. A widget without a window
    // above it changes nothing.
    void focus() override
    {
        if (hl_widget* w = window()) w->focused_ = this;
    }

    void add_item(const std::string& t) override
    {
        if (kind_ == DLG_W_DROPDOWNLIST) {
            // A title already there moves to the end instead of doubling.
            auto it = std::find(items_.begin(), items_.end(), t);
            if (it != items_.end()) {
                const int32_t at = static_cast<int32_t>(it - items_.begin());
                items_.erase(it);
                // Keeps the selection on the same title. With A, B, C and row 2 selected, adding A
                // again erases row 0, moves the selection to 1, which is still C, and then appends
                // A as row 2.
                shift_after_removal(at);
            }
            items_.push_back(t);
            // The first entry of an empty drop-down becomes its selection at once, so the list
            // shows something as soon as it has rows.
            if (sel_.empty()) sel_.push_back(0);
            return;
        }
        items_.push_back(t);
    }
    void remove_item(const std::string& t) override
    {
        auto first = std::find(items_.begin(), items_.end(), t);
        if (first == items_.end()) return;
        // Removes every equal title, not just the first. Going from the end keeps the rows still
        // to be checked at their positions while later ones are erased.
        for (int32_t i = static_cast<int32_t>(items_.size()) - 1; i >= 0; --i)
            if (items_[static_cast<size_t>(i)] == t) {
                items_.erase(items_.begin() + i);
                shift_after_removal(i);
            }
    }
    // sel_ holds positions in items_ or, for a tree, in tree_, so it has to go together with both.
    void clear_items() override
    {
        items_.clear();
        tree_.clear();
        sel_.clear();
    }
    const std::vector<std::string>& items() const override { return items_; }
    // Replaces the whole selection with one row; a row out of range leaves the old selection as it
    // was.
    void select_row(int32_t row) override
    {
        if (row < 0 || row >= static_cast<int32_t>(items_.size())) return;
        sel_.assign(1, row);
    }
    // Every check comes before sel_ is written, so a refused call keeps the previous selection.
    // The count is checked before duplicates are dropped: {2, 2} is refused without multiple
    // selection, while with it {3, 1, 3} is stored as {1, 3}.
    bool select_rows(const std::vector<int32_t>& rows) override
    {
        for (int32_t r : rows)
            if (r < 0 || r >= static_cast<int32_t>(items_.size())) return false;
        if (rows.empty() && never_empty()) return false;
        if (rows.size() > 1 && !multiple_) return false;
        sel_ = rows;
        std::sort(sel_.begin(), sel_.end());
        sel_.erase(std::unique(sel_.begin(), sel_.end()), sel_.end());
        return true;
    }
    std::vector<int32_t> selected_rows() const override { return sel_; }
    void set_multiple(bool on) override { multiple_ = on; }
    void set_populating(bool on) override { populating_ = on; }
    bool populating() const override { return populating_; }

    void set_range(double lo, double hi) override
    {
        min_ = lo;
        max_ = hi;
    }
    double minimum() const override { return min_; }
    double maximum() const override { return max_; }

    // Despite its name, depth is the parent's index plus one, and 0 means the top level: depth 4
    // hangs the item under the one with index 3. A parent must be added before its children,
    // otherwise the call returns -1 and adds nothing.
    int32_t add_tree_item(const std::string& t, int32_t depth, int32_t index) override
    {
        int32_t parent = -1;
        if (depth != 0) {
            parent = find_tree(depth - 1);
            if (parent < 0) return -1;
        }
        tree_.push_back({t, index, parent});
        return index;
    }
    int32_t tree_parent_of(int32_t index) const override
    {
        const int32_t at = find_tree(index);
        if (at < 0 || tree_[static_cast<size_t>(at)].parent < 0) return -1;
        // The stored parent is a position in tree_, so it is turned back into the caller's index.
        // The answer -1 stands for a top-level item as well as for an unknown one.
        return tree_[static_cast<size_t>(tree_[static_cast<size_t>(at)].parent)].index;
    }
    std::string tree_text_of(int32_t index) const override
    {
        const int32_t at = find_tree(index);
        return at < 0 ? "" : tree_[static_cast<size_t>(at)].text;
    }
    std::vector<int32_t> tree_children_of(int32_t index) const override
    {
        // A negative index asks for the top-level items, whose stored parent is also -1.
        const int32_t at = index < 0 ? -1 : find_tree(index);
        std::vector<int32_t> out;
        // Without this test an unknown index would leave at as -1 and be answered with the
        // top-level items.
        if (index >= 0 && at < 0) return out;
        for (const tree_node& n : tree_)
            if (n.parent == at) out.push_back(n.index);
        return out;
    }
    bool tree_select_index(int32_t index) override
    {
        if (tree_.empty()) return false;
        if (index < 0) return true;  // an empty selection is refused: nothing changes
        const int32_t at = find_tree(index);
        if (at < 0) return false;
        // The selection keeps the position in tree_, not the index the caller gave;
        // tree_selected_index turns it back.
        sel_.assign(1, at);
        return true;
    }
    bool tree_selected_index(int32_t* index) const override
    {
        if (tree_.empty() || sel_.empty()) return false;
        if (index) *index = tree_[static_cast<size_t>(sel_[0])].index;
        return true;
    }

    dlg_widget* radio_first() const override;
    dlg_widget* selected_object() const override;
    void set_selected_object(dlg_widget* button) override;
    void leave_group() override;

    void add_tab(dlg_widget* page, const std::string& label, int32_t id) override
    {
        tabs_.push_back({static_cast<hl_widget*>(page), label, id});
        // A page made under another parent moves to this tab view, which then owns it. A null page
        // still takes a tab, so code that walks tabs_ has to expect null.
        if (page && page->parent() != this) reparent(static_cast<hl_widget*>(page));
    }
    int32_t tab_count() const override { return static_cast<int32_t>(tabs_.size()); }
    std::string tab_label(int32_t i) const override { return ok_tab(i) ? tabs_[static_cast<size_t>(i)].label : ""; }
    int32_t tab_id(int32_t i) const override { return ok_tab(i) ? tabs_[static_cast<size_t>(i)].id : -1; }
    dlg_widget* tab_page(int32_t i) const override { return ok_tab(i) ? tabs_[static_cast<size_t>(i)].page : nullptr; }
    // An invalid tab number is ignored and the current tab stays selected.
    void select_tab(int32_t i) override
    {
        if (ok_tab(i)) tab_ = i;
    }
    void set_tab_label(int32_t i, const std::string& label) override
    {
        if (ok_tab(i)) tabs_[static_cast<size_t>(i)].label = label;
    }
    int32_t selected_tab() const override { return tab_; }

    void set_color(int32_t r, int32_t g, int32_t b) override
    {
        rgb_[0] = r;
        rgb_[1] = g;
        rgb_[2] = b;
    }
    void color(int32_t* r, int32_t* g, int32_t* b) const override
    {
        *r = rgb_[0];
        *g = rgb_[1];
        *b = rgb_[2];
    }

    dlg_widget* focused() const override { return focused_; }
    void set_shown(bool s) override { shown_ = s; }
    bool shown() const override { return shown_; }

    // Starts with the widget itself, so a window finds itself; null when no window stands above.
    hl_widget* window()
    {
        hl_widget* w = this;
        while (w && w->kind_ != DLG_W_WINDOW) w = w->parent_;
        return w;
    }
    // The child leaves its old parent's list before it joins this one, because two lists holding
    // it would delete it twice.
    void reparent(hl_widget* child)
    {
        if (child->parent_) {
            auto& v = child->parent_->kids_;
            v.erase(std::remove(v.begin(), v.end(), child), v.end());
        }
        child->parent_ = this;
        kids_.push_back(child);
    }
    void forget_focus(const hl_widget* gone)
    {
        if (focused_ == gone) focused_ = nullptr;
    }

    bool multiple_ = false;
    // Shared by all buttons of one group and null for a widget in none. The group is freed when
    // its last button lets go.
    std::shared_ptr<radio_group> group_;

private:
    // index is the number the caller gave the item and may repeat, so links between items use the
    // position in tree_, which is unique.
    struct tree_node {
        std::string text;
        int32_t index;
        int32_t parent;  // position in tree_, -1 for the top level
    };
    struct tab_item {
        hl_widget* page;
        std::string label;
        int32_t id;
    };

    bool never_empty() const
    {
        // List boxes and trees forbid an empty selection once they hold
        // rows; a drop-down always shows one of its entries.
        return (kind_ == DLG_W_LISTBOX || kind_ == DLG_W_TREEVIEW || kind_ == DLG_W_DROPDOWNLIST) && !items_.empty();
    }
    // Call it after the row has left items_. Rows above the removed one move down by one: with {0,
    // 2, 5} selected, removing row 2 leaves {0, 4}. A drop-down that lost its selection falls back
    // to its first remaining row.
    void shift_after_removal(int32_t at)
    {
        std::vector<int32_t> kept;
        for (int32_t r : sel_)
            if (r != at) kept.push_back(r > at ? r - 1 : r);
        sel_ = kept;
        if (kind_ == DLG_W_DROPDOWNLIST && sel_.empty() && !items_.empty()) sel_.push_back(0);
    }
    // Depth-first, the first item of that index wins; items are kept in
    // the order added, where parents precede their children, so the
    // earliest match in that order is the one a depth-first walk meets
    // first among items of the same index only when they share a branch;
    // the walk below follows the tree itself.
    int32_t find_tree(int32_t index) const { return find_under(-1, index); }
    // Returns a position in tree_, or -1. Suppose position 0 has index 1, position 1 has index 2,
    // and position 2 has index 2 under position 0. A search for 2 descends into position 0 first
    // and returns 2, not 1. The recursion ends because a parent always stands before its children.
    int32_t find_under(int32_t parent, int32_t index) const
    {
        for (size_t i = 0; i < tree_.size(); ++i) {
            if (tree_[i].parent != parent) continue;
            if (tree_[i].index == index) return static_cast<int32_t>(i);
            const int32_t d = find_under(static_cast<int32_t>(i), index);
            if (d >= 0) return d;
        }
        return -1;
    }
    bool ok_tab(int32_t i) const { return i >= 0 && i < static_cast<int32_t>(tabs_.size()); }

    dlg_wkind kind_;
    hl_widget* parent_;
    std::vector<dlg_widget*> kids_;
    cls_key ref_ = CLS_NULL;
    std::string text_, tip_;
    bool enabled_ = true, hidden_ = false, populating_ = false, shown_ = false;
    // Null while a container or tab view is enabled. Once it is disabled, this lists the children
    // that were enabled at that moment, and may be an empty list.
    std::unique_ptr<std::vector<hl_widget*>> remembered_;
    int32_t state_ = 0, align_ = 0;
    dlg_frame frame_;
    std::vector<std::string> items_;
    std::vector<int32_t> sel_;
    double min_ = 0, max_ = 0;
    std::vector<tree_node> tree_;
    std::vector<tab_item> tabs_;
    int32_t tab_ = 0;
    int32_t rgb_[3] = {0, 0, 0};
    dlg_widget* focused_ = nullptr;
};

// The members are plain pointers in the order they joined, and the first is what radio_first
// returns. Each button removes itself through leave_group, which its destructor also calls.
struct radio_group {
    std::vector<hl_widget*> members;
    hl_widget* selected = nullptr;
};

void hl_widget::set_enabled(bool on)
{
    if (kind_ == DLG_W_GROUPBOX || kind_ == DLG_W_TEXTBOX) return;
    if (kind_ == DLG_W_CONTAINER || kind_ == DLG_W_TABVIEW) {
        // Re-enabling gives back exactly what disabling took, so a control
        // that was disabled on its own stays so.
        if (!on && !remembered_) {
            // Exists even when no child gets listed, since its presence marks the container as
            // disabled. A second disabling therefore does nothing; it would otherwise replace the
            // list with an empty one.
            remembered_ = std::make_unique<std::vector<hl_widget*>>();
            std::vector<dlg_widget*> views = kids_;
            if (kind_ == DLG_W_TABVIEW) {
                views.clear();
                // A tab view passes the change on to the pages of its tabs rather than to its
                // child list.
                for (const tab_item& t : tabs_) views.push_back(t.page);
            }
            for (dlg_widget* c : views)
                if (c && c->is_enabled()) {
                    remembered_->push_back(static_cast<hl_widget*>(c));
                    c->set_enabled(false);
                }
        } else if (on && remembered_) {
            // A nested container restores its own list in turn, so each level gives back just what
            // it took.
            for (hl_widget* c : *remembered_) c->set_enabled(true);
            remembered_.reset();
        }
        return;
    }
    enabled_ = on;
}

dlg_widget* hl_widget::radio_first() const { return group_ && !group_->members.empty() ? group_->members[0] : nullptr; }
dlg_widget* hl_widget::selected_object() const { return group_ ? group_->selected : nullptr; }

// Clears the old button before judging the new one, so null or a button of another group leaves
// the group with nothing selected. No event is reported here; dlg_hl_click does that for a user's
// click.
void hl_widget::set_selected_object(dlg_widget* button)
{
    if (!group_) return;
    if (group_->selected) group_->selected->state_ = 0;
    group_->selected = nullptr;
    auto* b = static_cast<hl_widget*>(button);
    if (!b || b->group_ != group_) return;
    group_->selected = b;
    b->state_ = 1;
    focus();
}

void hl_widget::leave_group()
{
    if (!group_) return;
    auto& m = group_->members;
    m.erase(std::remove(m.begin(), m.end(), this), m.end());
    if (group_->selected == this) group_->selected = nullptr;
    // Comes last because it may free the group, and m refers into it.
    group_.reset();
}

// Casts the widgets it is given to hl_widget without a check, so they must have been made by this
// layer.
class hl_layer final : public dlg_window_layer {
public:
    dlg_widget* new_window(const std::string& title, const dlg_frame& content, bool) override
    {
        auto* w = new hl_widget(DLG_W_WINDOW, nullptr, content);
        w->set_text(title);
        // The content container must be the window's first child: content_of and grow_window find
        // it as children()[0].
        new hl_widget(DLG_W_CONTAINER, w, {0, 0, content.w, content.h});
        return w;
    }
    void release_window(dlg_widget* window) override
    {
        if (!window) return;
        auto& l = list_;
        // The list does not own its windows, so the entry is removed before the window is deleted.
        // A window that was never listed is released just the same.
        l.erase(std::remove(l.begin(), l.end(), window), l.end());
        delete static_cast<hl_widget*>(window);
    }
    dlg_widget* new_container(dlg_widget* parent, const dlg_frame& f) override { return make(DLG_W_CONTAINER, parent, f); }
    dlg_widget* new_tabview(dlg_widget* parent, const dlg_frame& f) override { return make(DLG_W_TABVIEW, parent, f); }
    // Takes differences, not a new size: a 300 by 200 window grown by 0 and 40 becomes 300 by 240,
    // and its content container follows. Other widgets keep their frames.
    void grow_window(dlg_widget* window, double dw, double dh) override
    {
        dlg_frame f = window->frame();
        f.w += dw;
        f.h += dh;
        window->set_frame(f);
        if (!window->children().empty()) {
            dlg_widget* content = window->children()[0];
            content->set_frame({0, 0, f.w, f.h});
        }
    }
    dlg_widget* new_push_button(dlg_widget* window, const std::string& title, const dlg_frame& f, cls_key control) override
    {
        dlg_widget* b = make(DLG_W_PUSH_BUTTON, content_of(window), f);
        b->set_text(title);
        b->set_reference(control);
        return b;
    }
    dlg_widget* new_icon_button(dlg_widget* window, const std::string& image, const dlg_frame& f, cls_key control,
                                const std::string& tooltip) override
    {
        dlg_widget* b = make(DLG_W_ICON_BUTTON, content_of(window), f);
        b->set_text(image);
        b->set_tooltip(tooltip);
        b->set_reference(control);
        return b;
    }
    // A title of n bytes needs 7 points a character and 12 of margin on
    // each side, near enough to a small system font for the rows to fit.
    double fitted_width(const std::string& title) override { return 7.0 * static_cast<double>(title.size()) + 24; }
    dlg_widget* new_widget(dlg_wkind kind, dlg_widget* parent, const dlg_frame& f) override
    {
        return make(kind, parent, f);
    }
    // A first button that belongs to a group decides both the group and the pane, and parent is
    // then ignored. With first null or no longer in a group, a new pane and a new group are
    // started. The new button is not selected in either case.
    dlg_widget* new_radio(dlg_widget* parent, dlg_widget* first, const dlg_frame& f) override
    {
        auto* firstw = static_cast<hl_widget*>(first);
        hl_widget* b;
        if (firstw && firstw->group_) {
            b = new hl_widget(DLG_W_RADIO, static_cast<hl_widget*>(firstw->parent()), f);
            b->group_ = firstw->group_;
        } else {
            // Each group has a transparent pane of its own over the parent.
            const dlg_frame pf = parent ? dlg_frame{0, 0, parent->frame().w, parent->frame().h} : dlg_frame{};
            // The pane starts at 0, 0 with the parent's size, so the button's frame means the same
            // on the pane as on the parent.
            auto* pane = new hl_widget(DLG_W_RADIO_PANE, static_cast<hl_widget*>(parent), pf);
            b = new hl_widget(DLG_W_RADIO, pane, f);
            b->group_ = std::make_shared<radio_group>();
        }
        b->group_->members.push_back(b);
        return b;
    }
    // Shows nothing and ignores its arguments; the answer is the path left by
    // dlg_hl_set_panel_answer, which is used up by this call.
    std::string run_file_panel(bool, const std::string&, const std::string&, bool, bool) override
    {
        return dlg_hl_take_panel_answer();
    }
    std::vector<dlg_widget*>& dialog_list() override { return list_; }

private:
    // Falls back to the widget itself when it has no children, and passes null through.
    static dlg_widget* content_of(dlg_widget* window)
    {
        return window && !window->children().empty() ? window->children()[0] : window;
    }
    static dlg_widget* make(dlg_wkind k, dlg_widget* parent, const dlg_frame& f)
    {
        auto* w = new hl_widget(k, static_cast<hl_widget*>(parent), f);
        // The constructor stores the frame as given, so it is set once more to apply the fixed
        // height of a drop-down list.
        if (k == DLG_W_DROPDOWNLIST) w->set_frame(f);
        return w;
    }
    std::vector<dlg_widget*> list_;
};

dlg_event_sink g_sink = nullptr;
dlg_window_layer* g_layer = nullptr;
std::string g_panel;

// False for the window itself, which has no parent, and for a widget not yet attached to a window.
bool in_window(dlg_widget* w) { return w && w->parent() && dlg_hl_window_of(w); }

}  // namespace

// There is one sink at a time: a new one replaces the old, and with null events are dropped.
void dlg_set_event_sink(dlg_event_sink sink) { g_sink = sink; }
void dlg_report_event(dlg_widget* widget, dlg_wevent event)
{
    if (g_sink) g_sink(widget, event);
}

// The layer is made on the first call and shared by all later ones, so its dialog list is common
// to the whole program.
dlg_window_layer* dlg_headless_layer()
{
    static hl_layer layer;
    return &layer;
}
dlg_window_layer* dlg_layer() { return g_layer ? g_layer : dlg_headless_layer(); }
// Null goes back to the headless layer. Widgets already made are not converted, so change layers
// while none are in use.
void dlg_set_layer(dlg_window_layer* layer) { g_layer = layer; }

dlg_widget* dlg_hl_window_of(dlg_widget* w)
{
    while (w && w->kind() != DLG_W_WINDOW) w = w->parent();
    return w;
}

// Acts as a user's click would: a disabled or hidden widget ignores it, and kinds without a case
// below report nothing.
void dlg_hl_click(dlg_widget* w)
{
    if (!w || !w->is_enabled() || w->is_hidden()) return;
    switch (w->kind()) {
    case DLG_W_BUTTON:
    case DLG_W_HYPERLINK:
    case DLG_W_BROWSER:     // its Browse button
    case DLG_W_EDITBUTTON: dlg_report_event(w, DLG_EV_PUSH); break;
    case DLG_W_CHECKBOX:
    case DLG_W_CHECKBOX_GROUPBOX:
        // The state flips before the event goes out, so the sink already reads the new one: 0
        // becomes 1 and reports DLG_EV_CLICK_ON.
        w->set_state(w->state() ? 0 : 1);
        dlg_report_event(w, w->state() == 1 ? DLG_EV_CLICK_ON : DLG_EV_CLICK_OFF);
        break;
    case DLG_W_RADIO: {
        dlg_widget* old = w->selected_object();
        if (old == w) return;
        // The old button is reported off while it is still the group's selection; the new one is
        // reported after the selection has moved. Clicking the selected button again reports
        // nothing.
        if (old) dlg_report_event(old, DLG_EV_CLICK_OFF);
        w->set_selected_object(w);
        dlg_report_event(w, DLG_EV_CLICK_ON);
        break;
    }
    case DLG_W_COLORPICKER: dlg_report_event(w, DLG_EV_COLOR); break;
    case DLG_W_PUSH_BUTTON:
    case DLG_W_ICON_BUTTON: dlg_report_event(w, DLG_EV_BUTTON_PRESS); break;
    default: break;
    }
}

// The text is stored in any case, but the event needs a window around the widget, so filling a
// field that stands outside one stays silent.
void dlg_hl_type(dlg_widget* w, const std::string& text)
{
    if (!w) return;
    w->set_text(text);
    const dlg_wevent ev = w->kind() == DLG_W_SPINNER ? DLG_EV_VALUE : DLG_EV_TEXT;
    if (in_window(w)) dlg_report_event(w, ev);
}

bool dlg_hl_pick(dlg_widget* w, const std::vector<int32_t>& rows)
{
    if (!w) return false;
    if (w->kind() == DLG_W_TREEVIEW) {
        // For a tree, the row is an item's index, not its position. The negative case needs its
        // own test because tree_select_index answers true to it without selecting anything.
        if (rows.size() != 1 || !w->tree_select_index(rows[0]) || rows[0] < 0) return false;
        dlg_report_event(w, DLG_EV_SELCHANGE);
        return true;
    }
    if (w->kind() == DLG_W_COMBOBOX || w->kind() == DLG_W_VARLIST || w->kind() == DLG_W_COMBOLISTBOX) {
        // A pick from a combo's list goes into its field.
        if (rows.size() != 1 || rows[0] < 0 || rows[0] >= static_cast<int32_t>(w->items().size())) return false;
        w->select_row(rows[0]);
        // Goes through dlg_hl_type, so a pick from a combo is reported as a text change and not as
        // DLG_EV_SELCHANGE.
        dlg_hl_type(w, w->items()[static_cast<size_t>(rows[0])]);
        return true;
    }
    if (!w->select_rows(rows)) return false;
    // While the list is being populated the selection changes silently; the call still returns
    // true.
    if (!w->populating() && !w->items().empty()) dlg_report_event(w, DLG_EV_SELCHANGE);
    return true;
}

// Selects the row first and reports the double click alone, without a DLG_EV_SELCHANGE. A refused
// selection reports nothing.
void dlg_hl_double_click(dlg_widget* w, int32_t row)
{
    if (!w) return;
    if (w->kind() == DLG_W_TREEVIEW ? !w->tree_select_index(row) : !w->select_rows({row})) return;
    dlg_report_event(w, DLG_EV_DBLCLICK);
}

// Only reports the request; the window stays until release_window is called.
void dlg_hl_close(dlg_widget* window)
{
    if (window && window->kind() == DLG_W_WINDOW) dlg_report_event(window, DLG_EV_CLOSE);
}

void dlg_hl_set_panel_answer(const std::string& path) { g_panel = path; }
// The swap empties the stored answer, so a second call without a new one returns an empty string.
std::string dlg_hl_take_panel_answer()
{
    std::string s;
    s.swap(g_panel);
    return s;
}

// ---- Constructors ---------------------------------------------------------------

namespace {
// A null text or an empty tool tip leaves the widget's own value untouched, while an empty text is
// set.
void common(dlg_widget* w, const char* text, const char* tooltip)
{
    if (text) w->set_text(text);
    if (tooltip && *tooltip) w->set_tooltip(tooltip);
}
}  // namespace

dlg_widget* dlg_new_button(dlg_widget* parent, const dlg_frame& f, const char* title, const char* tooltip)
{
    dlg_widget* w = dlg_layer()->new_widget(DLG_W_BUTTON, parent, f);
    if (w) common(w, title, tooltip);
    return w;
}

dlg_widget* dlg_new_checkbox(dlg_widget* parent, const dlg_frame& f, const char* title, const char* tooltip, bool state,
                             bool groupbox)
{
    dlg_widget* w = dlg_layer()->new_widget(groupbox ? DLG_W_CHECKBOX_GROUPBOX : DLG_W_CHECKBOX, parent, f);
    if (!w) return nullptr;
    common(w, title, tooltip);
    // Set directly on the widget, so the initial state raises no click event.
    w->set_state(state ? 1 : 0);
    return w;
}

dlg_widget* dlg_new_radio(dlg_widget* parent, dlg_widget* first, const dlg_frame& f, const char* title,
                          const char* tooltip, bool state)
{
    dlg_widget* w = dlg_layer()->new_radio(parent, first, f);
    if (!w) return nullptr;
    common(w, title, tooltip);
    // The state shows on the button only; the group's selection is the
    // control class's to make.
    w->set_state(state ? 1 : 0);
    return w;
}

dlg_widget* dlg_new_text(dlg_wkind kind, dlg_widget* parent, const dlg_frame& f, const char* text, int32_t align)
{
    dlg_widget* w = dlg_layer()->new_widget(kind, parent, f);
    if (!w) return nullptr;
    w->set_alignment(align);
    if (text) w->set_text(text);
    return w;
}

dlg_widget* dlg_new_edit(dlg_widget* parent, const dlg_frame& f, const char* text, const char* tooltip, bool password)
{
    dlg_widget* w = dlg_layer()->new_widget(password ? DLG_W_PASSWORD : DLG_W_EDIT, parent, f);
    if (w) common(w, text, tooltip);
    return w;
}

// Heights below 22 are raised to 22, so 18 becomes 22 and 30 stays. The value is not checked
// against min and max.
dlg_widget* dlg_new_spinner(dlg_widget* parent, const dlg_frame& f, const char* tooltip, double value, double min,
                            double max)
{
    dlg_frame g = f;
    if (g.h < 22) g.h = 22;
    dlg_widget* w = dlg_layer()->new_widget(DLG_W_SPINNER, parent, g);
    if (!w) return nullptr;
    common(w, nullptr, tooltip);
    w->set_range(min, max);
    char buf[64];
    // The value is shown as a whole number: 2.7 becomes "3".
    snprintf(buf, sizeof buf, "%.0f", value);
    w->set_text(buf);
    return w;
}

dlg_widget* dlg_new_list(dlg_wkind kind, dlg_widget* parent, const dlg_frame& f, const char* text, const char* tooltip,
                         bool multiple)
{
    dlg_frame g = f;
    // Only these two kinds get the minimum height here; other kinds pass their frame on unchanged.
    if ((kind == DLG_W_COMBOBOX || kind == DLG_W_VARLIST) && g.h < 22) g.h = 22;
    dlg_widget* w = dlg_layer()->new_widget(kind, parent, g);
    if (!w) return nullptr;
    common(w, text && *text ? text : nullptr, tooltip);
    // Other kinds drop the multiple argument and keep the widget's default.
    if (kind == DLG_W_LISTBOX) w->set_multiple(multiple);
    return w;
}
