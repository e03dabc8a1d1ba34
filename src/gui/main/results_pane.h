// The Results pane: the one Results record drawn by a text-window view in
// its scroll view, a title bar lit while the pane has focus, a find panel
// under the title bar (field, previous/next, status) and three status
// fields the back end writes link texts into. One per process.
#pragma once
#include <QMargins>
#include <QWidget>

#include "gui/main/text_window_view.h"

class QLabel;
class QLineEdit;
class QToolButton;
class OVSearchFieldCell;

// The find bar of the Results and of a Viewer: the find field, Previous and
// Next (off until there is a find text), the caller's status label and
// Done, in one row; made hidden.
struct ov_find_bar {
    QWidget* panel;
    OVSearchFieldCell* field;
    QToolButton* previous;
    QToolButton* next;
    QToolButton* done;
};
ov_find_bar ov_make_find_bar(QWidget* parent, QLabel* status, const QMargins& margins);
class OVTitleBarView;

class OVResultsPane : public QWidget, public OVTextWindowOwner {
    Q_OBJECT
public:
    explicit OVResultsPane(QWidget* parent);
    ~OVResultsPane() override;
    static OVResultsPane* sharedInstance();
    // Every Results view draws again (what labels and notes look like changed).
    static void queueRefresh();

    OVTextWindowView* winInfoView() const { return view_; }
    OVTextScrollView* scrollView() const { return scroll_; }
    QLineEdit* findField() const { return find_field_; }
    QLabel* findStatus() const { return find_status_; }
    OVTitleBarView* titleBar() const { return title_; }

    // The find panel: shown, hidden, or focused when already shown.
    void showFindPanel(bool show);
    void findNext();
    void findPrevious();
    // tag 3 previous, 2 next, 1 show the panel; other tags nothing.
    void findAction(int tag);
    void findTextChanged(const QString& text);

    void setStatusText(int pos, const QString& text) override;
    void setFindStatus(const QString& text) override;
    void setFindFieldRed(bool red) override;
    bool findPanelShown() const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setup();
    QAction* addPaneAction(const char* name, const QKeySequence& keys, std::function<void()> fn);

    OVTitleBarView* title_ = nullptr;
    QWidget* find_panel_ = nullptr;
    QLineEdit* find_field_ = nullptr;
    QLabel* find_status_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    OVTextScrollView* scroll_ = nullptr;
    OVTextWindowView* view_ = nullptr;
    QLabel* status_[3] = {nullptr, nullptr, nullptr};
};

// The engine's entry points of the Results window: the line gap of the
// Results and the main window's title from the dataset's path.
void mw_set_linegap(int32_t gap);
int32_t mw_get_linegap();
void mw_set_window_title(const char* path);
// The title for a dataset path in the program encoding (none: the
// application's name alone).
QString mw_window_title_for(const char* path);
