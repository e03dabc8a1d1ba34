// The main window's pane area: three columns side by side (Review or the
// Variables in the left and right ones, or both stacked in the left one),
// Results and Command stacked in the centre above the status bar. Split
// sizes, the layout and the order of the panes persist in the "ui" group.
#pragma once
#include <QList>
#include <QRect>
#include <QSize>
#include <QSplitter>
#include <string>
#include <QString>

class QVBoxLayout;

// A split view whose sizes are kept under a key formed from its autosave
// name and orientation.
class OVSplitView : public QSplitter {
public:
    OVSplitView(Qt::Orientation o, const QString& autosave, QWidget* parent);
    QString defaultsKey() const;
    bool hasStoredState() const;
    void saveState_();
    // false when nothing fitting was stored (the sizes stay).
    bool restoreState_();
    // The stored form: "N s1 … sN". Applying refuses a text of another
    // number of subviews and changes nothing then.
    QString stateText() const;
    bool applyStateText(const std::string& text);
    void setAutosaveName(const QString& n) { autosave_ = n; }
    const QString& autosaveName() const { return autosave_; }
    // The Properties pane's divider is drawn in its own style.
    bool isPropertySplitter() const { return property_splitter_; }
    void setPropertySplitter(bool on);
    // The dividers' rectangles as drawn (without the wider grab area of a
    // hairline divider), in the split view's coordinates.
    QList<QRect> dividers() const;
    // Whether subview i shows no room at all.
    bool isCollapsed(int i) const;

protected:
    QSplitterHandle* createHandle() override;

private:
    QString autosave_;
    bool property_splitter_ = false;
};

class OVCenterSplitViewController {
public:
    OVCenterSplitViewController(QWidget* results, QWidget* command, QWidget* parent);
    ~OVCenterSplitViewController();
    static OVCenterSplitViewController* sharedInstance();
    OVSplitView* view() const { return split_; }
    void populateView(bool animate);
    void resetToDefaults();
    void finalizeSettings();
    // The pane heights, Results first.
    int resultsHeight() const;
    int commandHeight() const;

private:
    OVSplitView* split_;
    QWidget* results_;
    QWidget* command_;
    bool has_prefs_ = false;
};

class OVMainInterfaceSplitViewController {
public:
    OVMainInterfaceSplitViewController(QWidget* review, QWidget* variables, QWidget* centre, QWidget* parent);
    ~OVMainInterfaceSplitViewController();
    static OVMainInterfaceSplitViewController* sharedInstance();
    OVSplitView* view() const { return main_; }
    OVSplitView* leftSplitView() const { return left_split_; }
    void populateView(bool animate);
    void resetToDefaults();
    void finalizeSettings();
    // The column that holds the widget (0 left, 1 centre, 2 right; -1 none).
    int columnOf(const QWidget* w) const;
    int oldLayoutSetting() const { return old_layout_; }
    QWidget* review() const { return review_; }
    QWidget* variables() const { return variables_; }
    // Nothing is stored while the window fills the screen; leaving full
    // screen keeps the sizes from before.
    void willEnterFullScreen();
    void willExitFullScreen();

private:
    void place(QWidget* pane, QWidget* container);
    OVSplitView* main_;
    OVSplitView* left_split_;
    QWidget* columns_[3];
    QWidget* left_top_;
    QWidget* left_bottom_;
    QWidget* review_;
    QWidget* variables_;
    QWidget* centre_;
    bool has_prefs_ = false;
    int old_layout_ = 0;
    QString autosave_name_;
};

// The layout setting and the actions of the Window menu.
struct OVInterfaceLayoutController {
    // 1 (combined) below 1,280 points of width or without a screen, else 0.
    static int getLayoutDefault();
    static int layoutDefaultForWidth(int width);  // width < 0: no screen
    static int interfaceLayout();
    static void saveWindowSettings();
    static void applyWindowSettings(bool useDefaults);
    static void setInterfaceLayout(int layout);
    static void swapResultsAndCommand();
    static void swapReviewAndVariables();
    // Gives a view lying in a collapsed subview its room back, taken from
    // the other subviews rather than from the neighbour. False when the view
    // was not in a collapsed subview.
    static bool expandIfNecessary(QWidget* view);
    static void showReview();
    static void showVariables();
    static void showVariablesProperties();
    // Whether the main window's pane of that name shows: neither it nor
    // the column holding it collapsed.
    static bool paneShows(const char* name);
    // Collapses the Review or Variables pane (its room goes to the pane
    // beside it, the column's to the next column when the column is left
    // empty) or closes the Properties pane by its button.
    static void hidePane(const char* table);
};

// Default sizes of the panes in points.
QSize mw_results_default_size();
int mw_command_default_height();
constexpr int MW_PANE_DEFAULT_WIDTH = 250;
