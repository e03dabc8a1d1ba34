// The Syntax Highlighting pane's theme editor: the saved themes (a name is
// changed by editing it in the list), the eleven syntax styles drawn as the
// editor draws them, a colour well and bold and italics boxes for the
// selected styles, a menu to duplicate the selected or a built-in theme,
// and Delete. Edits go to the preferences at once (every open editor
// follows); a theme's file is written when another theme is chosen.
#pragma once
#include <QColor>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QTableWidget;
class QToolButton;
class OVColorWell;

class OVPrefsSyntaxDelegate : public QWidget {
public:
    explicit OVPrefsSyntaxDelegate(QWidget* parent = nullptr);
    ~OVPrefsSyntaxDelegate() override;

    QTableWidget* tableView() const { return table_; }
    QTableWidget* colorsTableView() const { return colors_; }
    OVColorWell* fontColorWell() const { return well_; }
    QCheckBox* boldCheckbox() const { return bold_; }
    QCheckBox* italicsCheckbox() const { return italics_; }
    QToolButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }

    // The colour a style row is drawn in: its text colour, pure black
    // drawn as red 0.0001 (so that it is told from "no colour").
    static QColor listedColor(const QColor& fore);

    void reloadThemes();
    void reloadStyles();
    void colorTableViewSelectionDidChange();
    void themeSelectionDidChange();
    void fontColorAction(const QColor& c);
    void boldAction();
    void italicsAction();
    void duplicateAction();
    void duplicateDefaultAction(const QString& name);
    void deleteAction();
    void renameAction(int row, const QString& typed);

    // What a session's `state` shows of the pane's lists and controls.
    QString stateText(const QObject* part) const;

private:
    QStringList selectedThemes() const;
    void selectTheme(const QString& name, bool edit);
    void setStyleEntry(int which, bool on, const QColor& c);

    QTableWidget* table_;
    QTableWidget* colors_;
    OVColorWell* well_;
    QCheckBox* bold_;
    QCheckBox* italics_;
    QToolButton* add_;
    QPushButton* delete_;
    QStringList names_;
    bool deleting_ = false;
    bool filling_ = false;
};

// Fills the Preferences window's hook for its syntax pane, and the
// session's names "Preferences/syntax/…".
void doedit_syntax_prefs_install();
