// The application's delegate: launch, the quit protocol that turns a quit
// request into the engine's exit command, the menu actions that belong to
// no window and their validation, and the busy state that every window
// follows (the busy and not-busy notifications, the turning window icon,
// the badge and the user's attention).
#pragma once
#include <functional>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QMenuBar;
class QWidget;

class OVAppDelegate {
public:
    static OVAppDelegate* sharedInstance();
    OVAppDelegate();
    ~OVAppDelegate();
    OVAppDelegate(const OVAppDelegate&) = delete;
    OVAppDelegate& operator=(const OVAppDelegate&) = delete;

    bool terminating() const { return terminating_; }
    void setTerminating(bool on) { terminating_ = on; }
    bool moreState() const { return more_state_; }
    void setMoreState(bool on) { more_state_ = on; }
    bool breakState() const { return break_state_; }
    void setBreakState(bool on) { break_state_ = on; }

    void applicationWillFinishLaunching();
    // Files handed over at launch: ignored while a command line's command
    // starts the session, held until the engine is ready, then each opened
    // by its kind.
    void applicationOpenFiles(const QStringList& files);
    void openStartupFile();
    // Submits the command that opens the file by its kind; when one was,
    // the working directory becomes the file's folder. Always true.
    bool applicationOpenFile(const QString& path);
    // Locks (true) or unlocks the rest of the interface around a long task:
    // the command field is read-only while locked, and takes the keys (its
    // window brought forward with front) when unlocked.
    void makeModal(bool modal, bool front = true);
    // The greyed text that list views show when a filter leaves nothing.
    static const QImage& noFilterResultsImage();
    void applicationDidBecomeActive() { inactive_ = false; }
    void applicationDidResignActive() { inactive_ = true; }
    bool applicationInactive() const { return inactive_; }
    // The menu bar's actions, each validated by validateMenuItem.
    void buildMenus(QMenuBar* bar);
    bool validateMenuItem(QAction* a);
    // Whether the dataset can be saved now (File > Save and the main
    // window's Save button share it).
    static bool canSaveData();
    void quitOrvel();
    void aboutOrvel();
    void handleURL(int tag);
    void newDofile();
    // The Copy Table options: how tables copied from the Results treat their rules.
    void copyTableOptions();

    // Busy state.
    void setBusy(bool busy);
    void startBusy();
    void showAppBusyIcon(bool on);
    void fadeInAppBusyIcon();
    void updateAppBusyIcon();
    void fadeOutAppBusyIcon();
    static QImage progressImageForIndex(int index, double fraction);
    int64_t appBusyIconIndex() const { return busy_index_; }
    int64_t fadeIconIndex() const { return fade_index_; }
    bool isAnimating() const { return animating_; }
    void setBadge(const QString& text);

private:
    void setAppIcon(const QIcon& icon);
    void antialiasChanged();
    bool terminating_ = false;
    bool more_state_ = false;
    bool break_state_ = false;
    bool inactive_ = false;
    int64_t busy_index_ = 0;
    int64_t fade_index_ = 0;
    bool animating_ = false;
    std::vector<QIcon> frames_;
    QPointer<QWidget> app_;     // holds the badge
    QPointer<QLabel> badge_;
};

// Questions asked before the program quits, from windows above the shell.
struct shell_quit_hooks_t {
    // True when nothing needs asking; false when the questions run and
    // reply(true) later lets the quit go on. Filled by: the project pane
    // (src/gui/project).
    std::function<bool(std::function<void(bool)> reply)> projects_should_terminate;
    // True when every SEM diagram has closed (each asked about in turn);
    // false at the first the user keeps. Filled by: the SEM windows
    // (src/gui/sem).
    std::function<bool()> sem_destroy_all_graphs;
};
extern shell_quit_hooks_t shell_quit_hooks;

// The engine's entry points.
void gui_set_busy_qt(int busy);
void gui_notify_user_qt();
void gui_terminate_qt();
void gui_request_quit();
void gui_save_prefs_close_qt();
// The reminder to check for updates: the row chosen (0 now, 1 at the next
// launch, 2 in that many days, 3 never); *always_prompt is the prompt
// switch shown and, afterwards, as left. With no check stored the message
// says that none has been made rather than counting days since one.
int gui_update_check_prompt(int days, bool* always_prompt, bool checked_before = true);
// The engine's question: asked with the update interval and the prompt
// switch, which is stored as left.
int gui_update_check_prompt_engine();
void gui_close_dialogs_terminate();
int gui_interface_locked();
// The login user's full name (the account's comment field up to its first
// comma, else the login name) into a buffer of 256 bytes.
void gui_full_user_name(char* buf);
// The maker's address of a tag of the installation's gui/urls (the home
// page for a tag without one): 6 is the advice on reading the PDF
// documentation.
QString shell_maker_url(int tag);
void gui_badge_percent(int percent);
void gui_badge_remote();
// The proxy of the http_proxy variable: 1 with host and port, else 0 with
// the host empty and port 0.
int gui_http_proxy(char* buf, int size, int* port);
int gui_pref_open_not_do();
// The file arguments of a launch (after the options, all of them existing
// files, outside batch mode) are taken out of args and handed over as the
// system hands files to the program; answers how many.
int shell_take_launch_files(std::vector<char*>& args);
// The engine asks for the held files once start-up is done.
void gui_open_startup_file();
int gui_is_main_thread();
const char* gui_locale_id();
int gui_set_window_lang(const char* text);
const char* gui_get_window_lang();
