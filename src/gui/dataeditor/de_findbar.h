// The Data Editor's find bar: a strip that slides in above the grid with
// the search field (its menu of options: contains or whole cell, match
// case, ignore diacritics, kept as preferences), the previous and next
// arrows, a status text, a busy indicator and Done, which reads Cancel
// while a long search runs. Each search is the grid's own (de_find).
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class OVDataEditorWindowController;
class OVGradientBox;
class OVSearchFieldCell;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

class OVDataEditorFindViewController : public QObject {
    Q_OBJECT
public:
    // Made hidden; showWindow(true) slides it in.
    explicit OVDataEditorFindViewController(OVDataEditorWindowController* owner);
    ~OVDataEditorFindViewController() override;

    // The window's bar, made on first use when make is set.
    static OVDataEditorFindViewController* of(OVDataEditorWindowController* w, bool make);

    // Slides the bar in or out in 0.1 s; returns once it has.
    void showWindow(bool show);
    bool shown() const { return shown_; }
    // One search with the bar's text and options: true when found.
    bool findTextForwards(bool forward);
    void doneAction();
    void searchMenuAction(QAction* item);
    bool validateMenuItem(QAction* item) const;
    void clearStatus();

    OVGradientBox* findView() const { return find_view_; }
    OVSearchFieldCell* searchField() const { return search_field_; }
    // What a session's state shows of the bar.
    std::string stateText() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setBusy(bool busy);
    void startBusy();
    void slideTo(int height);

    QPointer<OVDataEditorWindowController> owner_;
    OVGradientBox* find_view_ = nullptr;
    OVSearchFieldCell* search_field_ = nullptr;
    QMenu* search_menu_ = nullptr;
    QLabel* status_field_ = nullptr;
    QPushButton* done_button_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTimer* busy_timer_ = nullptr;
    bool matches_ = false;
    bool match_case_ = false;
    bool ignore_diacritics_ = false;
    bool shown_ = false;
};

// The outcome of the last search the bar ran, for a session.
struct de_find_outcome {
    bool ran = false, found = false, released = false;
    int hit = -1;
    bool wrapped = false, cancelled = false;
};
de_find_outcome de_find_last();

// The Find items of the Data Editor (tags 1 Find, 2 Find Next, 3 Find
// Previous) and the session verbs defind and delater.
void de_findbar_install_actions(OVDataEditorWindowController* w);
void de_findbar_install();
