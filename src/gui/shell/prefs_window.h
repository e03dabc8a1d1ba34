// The Preferences window: one modal window with a toolbar of five panes
// (General, Syntax Highlighting, Windows, Internet, Saved Preferences),
// switched with a 0.25 s cross-fade while the window resizes to the pane.
// OK asks the panes with code of their own to accept; Cancel puts the text
// windows' schemes back and every interface preference the window may
// have changed (a snapshot of the factory keys taken when it opened).
//
// Also here: the font menus the panes share (every family, or the fixed
// pitch ones), the sizes offered, and OVPrefsFontChoice, the controller of
// a font stored under a key as "family,size".
#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QComboBox;
class QStackedWidget;
class QToolBar;
class QAction;
class QPropertyAnimation;
class QParallelAnimationGroup;
class OVPrefsWindowView;
class OVPrefsInternetView;
class OVPrefsGraphView;
class OVPrefsSetPane;
class OVPrefsWinInfoDelegate;

// The font families, sorted without regard to case: all of them, or only
// the fixed-pitch ones (built once).
const QStringList& prefs_font_list();
const QStringList& prefs_fixed_font_list();
// Fills the pop-up with a list and selects the name (none when absent).
void prefs_populate_fonts(QComboBox* box, const QStringList& names, const QString& selected);
// The sizes a size box offers: 9, 10, 11, 12, 13, 14, 18, 24.
void prefs_populate_sizes(QComboBox* box);

// A font choice: a name pop-up and a size box over the font stored under
// a key. A typed size is taken as an integer (12.7 is 12).
// The theme editor of the Syntax Highlighting pane, made by the script
// editor (which the shell does not include) under the pane's font rows.
extern std::function<QWidget*(QWidget* parent)> prefs_syntax_pane_maker;

class OVPrefsFontChoice {
public:
    OVPrefsFontChoice(const char* key, QComboBox* name, QComboBox* size, bool fixed);
    void setFontAction();
    void setSizeAction();

private:
    std::string key_;
    QComboBox* name_;
    QComboBox* size_;
};

class OVPrefsWindowController : public QDialog {
public:
    // The shared window, made on first use; null after it closed.
    static OVPrefsWindowController* sharedInstance(bool make = true);
    // Shows the pane (-1: the one shown last) and runs the window modally.
    static void runWithPreferenceIndex(int index);
    // The Windows pane at its tab index.
    static void runWindowPreferenceWithIndex(int tab);
    // The Saved Preferences pane with a new set added.
    static void saveNewSetting();
    // The pane shown last (0 at start).
    static int lastIndex();

    void displayWithPreferenceIndex(int index);
    void displayViewForIdentifier(const QString& id, bool animate);
    void toggleActivePreferenceView(const QString& id);
    void okAction();
    void cancelAction();
    QString currentIdentifier() const { return current_; }
    bool animating() const;

    OVPrefsWinInfoDelegate* resultsDelegate() const;
    OVPrefsWinInfoDelegate* viewerDelegate() const;
    OVPrefsSetPane* setPane() const { return setPane_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    OVPrefsWindowController();
    ~OVPrefsWindowController() override;
    void setupToolbar();
    void addView(QWidget* view, const QString& id, const char* label_key, const QString& image);
    void crossFadeView(QWidget* old_view, QWidget* new_view);
    // The window's frame at that size, moved where the screen holds it.
    QRect onScreen(QSize size) const;
    void fitTo(QWidget* view, bool animate);

    QToolBar* toolbar_ = nullptr;
    QWidget* contentSubview_ = nullptr;
    QStringList toolbarIdentifiers_;
    std::map<QString, QWidget*> toolbarViews_;
    std::map<QString, QAction*> toolbarItems_;
    QString current_;
    QPointer<QParallelAnimationGroup> viewAnimation_;
    OVPrefsWindowView* windowView_ = nullptr;
    OVPrefsInternetView* internetView_ = nullptr;
    OVPrefsGraphView* graphView_ = nullptr;
    OVPrefsSetPane* setPane_ = nullptr;
    std::vector<OVPrefsFontChoice*> fonts_;
    std::map<std::string, std::string> revert_;  // key -> value when the window opened
    bool closing_ = false;
};
