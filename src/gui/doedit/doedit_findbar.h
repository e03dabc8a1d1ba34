// The find bar of a script's tab: a strip above the tab's split view with
// the search field (its menu of search options), the match count, the
// previous and next arrows, Done and the find / find-and-replace pop-up;
// the replace row under it holds the replace field, Replace, Replace and
// Find, and Replace All (a menu button offering Replace All in Selection
// while the selection is longer than the search text). The search text is
// shared by every bar of the program; the options are preferences.
#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class OVDoEditPage;
class OVDoEditView;
class OVDoEditWindowController;
class OVGradientBox;
class OVMenuButton;
class OVSearchFieldCell;

class OVDoEditFindViewController : public QWidget {
    Q_OBJECT
public:
    // View states: bits of shown parts.
    static constexpr int kFindBit = 1;
    static constexpr int kReplaceBit = 4;

    // The bar goes atop the page's content and slides open to the state.
    OVDoEditFindViewController(OVDoEditPage* owner, int viewState);
    OVDoEditFindViewController(OVDoEditPage* owner, bool replace)
        : OVDoEditFindViewController(owner, replace ? kFindBit | kReplaceBit : kFindBit)
    {
    }
    ~OVDoEditFindViewController() override;

    static QString searchText();
    static void setSearchText(const QString& text);
    // The page's bar, or null.
    static OVDoEditFindViewController* of(const OVDoEditPage* page);

    int viewState() const { return view_state_; }
    void setViewState(int state);

    // Searches with the bar's options; answers the match count.
    long findAndHighlightTextWithLiveSearch(bool live, bool backwards, bool select = true, bool scroll = true,
                                            bool status = true);
    void searchAction();
    void arrowsClickedAction(int segment);
    void reHighlight();
    // The status counted again once the text changed.
    void recountSoon();
    // The matches counted and marked again (the text or the selection
    // changed), the status kept after a Replace All.
    void recount();
    void searchMenuAction(QAction* item);
    bool validateMenuItem(QAction* item) const;
    void doneAction();
    void findReplacePopupAction(int item);
    void replaceAction();
    void replaceAndFindAction();
    void replaceAllAction();
    void replaceAllInSelectionAction();
    void selectionDidChange();

    int searchType() const { return search_type_; }
    int matchType() const { return match_type_; }

    OVSearchFieldCell* searchField() const { return search_field_; }
    QLineEdit* replaceField() const { return replace_field_; }
    QLabel* statusField() const { return status_field_; }
    QWidget* arrowsButton() const { return arrows_; }
    OVMenuButton* replaceAllButton() const { return replace_all_; }
    QMenu* searchMenu() const { return search_menu_; }
    QMenu* replaceAllMenu() const { return replace_all_menu_; }

    // What a session's `state` shows of the bar.
    QString stateText() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    OVDoEditView* view() const;
    void buildFindRow();
    void buildReplaceRow();
    void synchronizeView();
    void slideTo(int height);
    void setStatus(long n);
    void replaceAllText(bool useSelection);
    void showReplaceAllMenu(bool on);
    void watchView();

    QPointer<OVDoEditPage> owner_;
    QPointer<QWidget> old_first_responder_;
    QPointer<OVDoEditView> watched_;
    int view_state_ = 0;
    bool recount_pending_ = false;
    bool replaced_status_ = false;  // the status says how many a Replace All replaced
    bool replace_recount_ = false;  // the recount pending is the one that Replace All's edits asked for
    OVGradientBox* find_view_ = nullptr;
    OVGradientBox* replace_view_ = nullptr;
    QComboBox* find_popup_ = nullptr;
    QLabel* status_field_ = nullptr;
    QPushButton* done_button_ = nullptr;
    OVMenuButton* replace_all_ = nullptr;
    QMenu* replace_all_menu_ = nullptr;
    QWidget* arrows_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QMenu* search_menu_ = nullptr;
    int search_type_ = 0;
    int match_type_ = 0;
    bool match_case_ = false;
    bool wrap_search_ = true;
    bool highlight_all_ = true;
    OVSearchFieldCell* search_field_ = nullptr;
    QLineEdit* replace_field_ = nullptr;
};

// The Find menu commands of the window's selected script, by tag: 1 Find,
// 5 Find and Replace, 2 Find Next, 3 Find Previous, 7 Use Selection for
// Find; and whether a tag is enabled.
void doedit_find_action(OVDoEditWindowController* c, int tag);
bool doedit_find_action_enabled(OVDoEditWindowController* c, int tag);
// The window's actions "findAction" (tags as data) and the session's names
// "DoEdit/find/…" and `state DoEdit/find`.
void doedit_find_install(OVDoEditWindowController* c);
QObject* doedit_find_object(OVDoEditWindowController* c, const std::string& rest);
void doedit_find_install_session();
