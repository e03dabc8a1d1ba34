// The open and save panels of the shell that end in a command: Qt's own
// (non-native) file dialogs with an accessory under them, a file-type
// pop-up that filters the entries shown and sets the extension asked for,
// and an encodings pop-up shown for text files; the one-path open panel
// the engine asks for; and the panels of the window command's fopen and
// fsave. A panel never reads or writes the file: it hands back a path.
//
// In a scripted session a panel is built as the user would see it but
// answered from the script's queue (path and file-type index); the last
// one is kept, unshown, as the window "filePanel" for a screenshot.
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

class QComboBox;
class QFileDialog;

// One filter: a label and its patterns ("*.dta", or several joined by ";").
struct ov_file_filter {
    QString label;
    QString patterns;
};
using ov_filter_list = std::vector<ov_file_filter>;

// "label|patterns|label|patterns" (the window command's form) as a list;
// a label without patterns is dropped.
ov_filter_list ov_filters_from_bars(const QString& text);
// The extension a pattern stands for: "*.dta" gives "dta", "*.*" "*",
// "*.**" "**"; a pattern shorter than three characters gives none.
QString ov_pattern_extension(const QString& pattern);

// The file types the script editor knows (the "*.**" filter) and the ones
// it reads as text (where the encodings pop-up matters).
const QStringList& knownOrvelTypes();
const QStringList& readableTypes();

// The encodings offered for text files, in the pop-up's order: number 0 a
// separator, any other the encoding's number with its name. Only the
// encodings that ICU converts are listed.
struct ov_encoding_item {
    uint32_t number = 0;
    QString name;
    const char* converter = nullptr;  // ICU's name of it
};
// The number of the program's own encoding (UTF-8).
constexpr uint32_t OV_ENCODING_UTF8 = 4;

class OVAccessoryViewController : public QWidget {
public:
    // The accessory of a panel: its type pop-up empty, its encodings
    // pop-up filled and hidden (shown later by the selection).
    OVAccessoryViewController(QFileDialog* panel, bool allowEncoding = false, bool localize = true);
    ~OVAccessoryViewController() override;

    static const std::vector<ov_encoding_item>& encodings();

    // One pop-up item per filter and one extension per pattern; selects item 0.
    void addFilters(const ov_filter_list& filters);
    // Ignored for an index past the items.
    void setSelectedItem(int index);
    int selectedItem() const;
    QComboBox* button() const { return button_; }
    QComboBox* encodingsButton() const { return encodings_button_; }
    uint32_t selectedEncoding() const;
    void setSelectedEncoding(uint32_t number);
    const QStringList& extensions() const { return extensions_; }
    QString activeExtension() const;
    // The extensions the panel asks for now (empty: any).
    const QStringList& allowedFileTypes() const { return allowed_now_; }
    // Whether the panel lets the item be chosen.
    bool shouldShowFilename(const QString& path) const;
    // A save panel's name and format agree: a name typed with the extension
    // of another item chooses that item, and an item chosen puts its
    // extension on a name that has one of the list's (a name without one
    // gets it on saving; another extension stays, and the item chosen
    // decides the format).
    void followName(const QString& name);
    QString nameForItem(const QString& name, int index) const;
    // The encodings box follows the item under the selection.
    void panelSelectionDidChange(const QString& current);
    void enableEncodingsBox(bool on);
    bool encodingsBoxShown() const { return box_shown_; }
    void refreshOpenPanel();
    void populateEncodings();
    bool localize() const { return localize_; }
    void setLocalize(bool on) { localize_ = on; }

private:
    void setRequiredFileType(int index);

    QFileDialog* panel_;
    QComboBox* button_ = nullptr;
    QComboBox* encodings_button_ = nullptr;
    QWidget* encodings_box_ = nullptr;
    QStringList extensions_;
    QStringList allowed_at_start_;
    QStringList allowed_now_;
    QString current_;
    bool localize_ = true;
    bool box_shown_ = false;
};

// The accessory that holds only the encodings pop-up.
class OVEncodingAccessoryViewController : public QWidget {
public:
    OVEncodingAccessoryViewController();
    void populateEncodings();
    uint32_t selectedEncoding() const;
    void setSelectedEncoding(uint32_t number);
    QComboBox* encodingsButton() const { return encodings_button_; }

private:
    QComboBox* encodings_button_ = nullptr;
};

// A panel of the shell: Qt's own dialog, with an accessory placed under it.
QFileDialog* ov_file_panel(bool save, const QString& title);
void ov_panel_set_accessory(QFileDialog* panel, QWidget* accessory);
// Runs the panel modally, known as "filePanel" while it runs; true with the
// chosen paths (absolute), false when cancelled. The panel is released
// afterwards.
bool ov_run_panel(QFileDialog* panel, QStringList* paths);
// One file from a panel of the program's, for a window that asks for a
// path only: an open panel of an existing file or a save panel proposing
// name, with the name filters given ("Text (*.csv *.txt)", "*.do"). The
// path chosen (absolute), empty when cancelled; *filter (when given) picks
// the filter the panel opens with and receives the one chosen.
QString ov_panel_path(bool save, const QString& title, const QString& name, const QStringList& filters,
                      int* filter = nullptr);

// A save panel: the title, its folder (empty: the panel's own), the name
// proposed and a filter list (none: any type) whose pop-up starts at
// *selected (0 when none is given) and leaves the index chosen there.
// true with the path chosen.
bool runSavePanelWithTitle(const QString& title, const QString& directory, const QString& defaultName,
                           const ov_filter_list* filters, int* selected, QString* path);
// The same, asking for exactly one extension.
bool runSavePanelWithTitle(const QString& title, const QString& directory, const QString& defaultName,
                           const QString& defaultType, QString* path);

class OVFilePanel {
public:
    // A folder (directory) or a file, one path; empty when cancelled.
    static QString openPanelGetPath(bool directory);
};

// The engine's one-path open panel: the path in the program encoding into
// buf (ORVEL_PATH_BUFFER bytes); 1 stored, 0 cancelled or not convertible
// (buf empty then).
int gui_open_panel_path_qt(char* buf);

// The panels of the window command's fopen (save 0) and fsave (save 1):
// the title, the filter as "label|pattern|..." (labels shown as written)
// and, for fsave, the macro's current value, whose folder and last part
// the panel proposes. 1 with the chosen path in out (ORVEL_PATH_BUFFER
// bytes), 0 when cancelled or when the path does not convert (out empty).
// Checking the words (a pattern without an extension) is the caller's.
int gui_window_file_panel(int save, const char* title, const char* filter, const char* current, char* out);
