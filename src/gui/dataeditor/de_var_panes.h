// The Data Editor's side pane beside the grid: the variables list with its
// search field above, the properties pane below, in one split view whose
// divider moves only by the handle image in the properties pane's header.
#pragma once
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

class OVDEVariablesView;
class OVSplitView;
class QLabel;
class QLineEdit;
class QTimer;

// The variables list's pane: the search field filters the list once the
// user pauses typing, the pause growing with the variables the grid tracks.
class OVDEVariablesViewController : public QWidget {
    Q_OBJECT
public:
    explicit OVDEVariablesViewController(QWidget* parent);
    ~OVDEVariablesViewController() override;
    OVDEVariablesView* variablesView() const { return view_; }
    QLineEdit* searchField() const { return search_; }
    QLabel* noFilterResultsView() const { return no_results_; }
    QTimer* searchTimer() const { return search_timer_; }
    static const char* searchTypeKey() { return "dataEditorSearchType"; }
    // Seconds of the pause before a search: 0.2 for 120 tracked variables,
    // in proportion (single precision, as the typing delay is computed).
    static float searchDelay(int tracked);
    // Hands the search text and options to the list's store and reloads it.
    void setSearchPredicate();
    // The search field changed: the search is scheduled anew.
    void controlTextDidChange();
    // After the list reloaded: the notice shows when a search lists nothing.
    void variablesUpdated();
    void showNoFilterResults(bool show);

private:
    OVDEVariablesView* view_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* no_results_ = nullptr;
    QTimer* search_timer_ = nullptr;
};

class OVDEVariablesContainerViewController : public QWidget {
    Q_OBJECT
public:
    explicit OVDEVariablesContainerViewController(QWidget* parent);
    ~OVDEVariablesContainerViewController() override;
    static constexpr const char* splitAutosaveName() { return "Data Editor Variables Split View"; }

    OVDEVariablesViewController* variablesViewController() const { return vars_; }
    // The lower half: the properties pane once it is set, else a pane
    // holding only its header and handle.
    QWidget* propertySheetController() const { return props_; }
    OVSplitView* splitView() const { return split_; }
    // Puts the properties pane into the lower half in place of the one
    // there; thumb is the handle image in its header, the only place the
    // divider can be grabbed.
    void setPropertySheet(QWidget* pane, QWidget* thumb);
    QWidget* splitViewThumb() const { return thumb_; }

    // Removes the stored divider state.
    static void deleteSplitviewSettings();
    // Both halves about equal.
    void resetToDefaults();
    // True: the defaults; false: the stored state read again.
    void applyWindowSettings(bool useDefaults);
    void restoreState();
    // Shows or hides the properties half.
    void toggleAction();
    bool propertiesCollapsed() const;
    // After every command, from the window's refresh.
    void afterCommand(bool data_changed, bool vars_changed);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    OVDEVariablesViewController* vars_ = nullptr;
    QWidget* props_ = nullptr;
    QPointer<QWidget> thumb_;
    OVSplitView* split_ = nullptr;
    bool has_prefs_ = false;
    int grab_offset_ = -1;  // while the handle is dragged: the press's distance from the divider
};

// The session's parts of the side pane: the list's state, the `drag` of
// its rows (de_var_panes_drag) and `force LIST ACTION`, which runs an item
// of the list however it is validated.
void de_var_panes_install();
// drag DataEditor/variablesView FROM TO: the selected rows (FROM among
// them) dropped above listed row TO; prints "refused" when the list
// refuses the drop.
std::string de_var_panes_drag(const std::vector<std::string>& words);
// The handle image of the properties pane's header.
class QPixmap;
QPixmap de_var_panes_thumb_image();
