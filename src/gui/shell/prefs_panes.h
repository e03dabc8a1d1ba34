// The panes of the Preferences window with code of their own: the Windows
// pane, whose Results and Viewer tabs edit the colour scheme, line gap,
// font and scroll-back size of the engine's text-window records (the
// schemes change at once, so that the windows show them while the user
// edits, and Cancel puts them back); its graph tab (graph scheme, graph
// font, the clipboard's colour and sizes); and the Internet pane (the HTTP
// proxy and the update checks). Each fills its controls from the engine the
// first time it is shown and changes the engine when OK accepts.
#pragma once
#include <QWidget>
#include <memory>

#include "help/text_window.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class OVColorWell;
class OVPrefsFontChoice;

// The base of the panes: told before it is placed in the window.
class OVPrefsPane : public QWidget {
public:
    using QWidget::QWidget;
    virtual void paneWillShow() {}

protected:
    bool inited_ = false;
};

// The editor of one text-window record (a tab of the Windows pane).
class OVPrefsWinInfoDelegate : public QWidget {
public:
    // prefix names the controls ("" for the Results, "viewer" for the
    // Viewer); with_scrollback adds the scroll-back size field.
    OVPrefsWinInfoDelegate(const QString& prefix, bool with_scrollback, QWidget* parent = nullptr);
    ~OVPrefsWinInfoDelegate() override;
    // The record edited; the font key follows it.
    void setWinInfo(wininfodf* w);
    wininfodf* winInfo() const { return wi_; }

    void setup();
    void setupSchemeControls();
    void schemeAction(int index);
    void colorChanged(int pen, const QColor& c);
    void boldChanged(int pen, bool on);
    void underlineChanged(int pen, bool on);
    void linegapChanged();
    void refreshWinInfoView();
    // The scroll-back field while typing and when editing ends.
    void controlTextDidChange();
    void controlTextDidEndEditing();
    int scrollbufsizeNew() const { return scrollbufsize_new_; }
    void acceptPrefs();
    void cancelPrefs();

private:
    wininfodf* wi_ = nullptr;
    bool inited_ = false;
    QString prefix_;
    QComboBox* fontName_;
    QComboBox* fontSize_;
    std::unique_ptr<OVPrefsFontChoice> font_;
    QComboBox* schemePopUp_;
    QGroupBox* groupBox_;
    OVColorWell* wells_[WIN_PENS] = {};
    QCheckBox* bold_[WIN_PENS] = {};
    QCheckBox* underline_[WIN_PENS] = {};
    QLineEdit* lineGap_;
    QLineEdit* scrollbufsizeField_ = nullptr;
    QSpinBox* scrollbufsizeStepper_ = nullptr;
    int scrollbufsize_new_ = 0;
    int32_t oldschemetype_ = 0, oldlinegap_ = 0;
    winschemedf oldscheme_[WIN_SCHEMES][WIN_PENS];
};

// Posted when the graph pane's OK changed the screen's font face: the
// engine keeps no list of graphs to redraw, so every window that shows one
// observes this and draws it again.
constexpr const char* kGraphFontChangedNotification = "OVGraphFontChangedNotification";

class OVPrefsGraphView : public OVPrefsPane {
public:
    explicit OVPrefsGraphView(QWidget* parent = nullptr);
    void paneWillShow() override;
    // Fills the pop-up with the schemes found along the ado-path; false
    // when none are found.
    bool populateButtonWithScheme(QComboBox* box);
    void acceptPrefs();
    QComboBox* windowFont() const { return windowFont_; }

private:
    QComboBox* windowScheme_;
    QComboBox* windowFont_;
    QComboBox* clipboardColor_;
    QLineEdit *clipboardOverallMag_, *clipboardHorizontalMag_, *clipboardVerticalMag_;
    void writeNote();
    QTextEdit* descriptionView_;
    QStringList ack_;    // the scheme names listed
    QString shownFont_;  // the font the pop-up showed when it was filled
};

class OVPrefsWindowView : public OVPrefsPane {
public:
    explicit OVPrefsWindowView(QWidget* parent = nullptr);
    static int lastWindowIndex();
    static void setLastWindowIndex(int index);
    void paneWillShow() override;
    void acceptPrefs();
    OVPrefsWinInfoDelegate* resultsDelegate() const { return results_; }
    OVPrefsWinInfoDelegate* viewerDelegate() const { return viewer_; }
    OVPrefsGraphView* graphView() const { return graph_; }
    QTabWidget* mainTabView() const { return tabs_; }

private:
    void willSelectTab(int index);
    QTabWidget* tabs_;
    QListWidget* list_;
    OVPrefsWinInfoDelegate* results_;
    OVPrefsWinInfoDelegate* viewer_;
    OVPrefsGraphView* graph_;
    std::unique_ptr<OVPrefsFontChoice> commandFont_;
    std::unique_ptr<OVPrefsFontChoice> dataEditorFont_;
};

class OVPrefsInternetView : public OVPrefsPane {
public:
    explicit OVPrefsInternetView(QWidget* parent = nullptr);
    void paneWillShow() override;
    void acceptPrefs();

private:
    void enableProxyFields();
    QCheckBox* usehttpproxy_;
    QLineEdit* httpproxyhost_;
    QLineEdit* httpproxyport_;
    QCheckBox* usehttpproxyauth_;
    QLineEdit* httpproxyuser_;
    QLineEdit* httpproxypw_;
    QCheckBox* updateQuery_;
    QCheckBox* updatePrompt_;
    QLineEdit* updateInterval_;
};
