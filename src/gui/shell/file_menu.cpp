/*
 * Turns File menu choices into commands for the Command pane, or into calls to the script editor
 * and the project hook. The delegate wires up the menu once; its actions then run a panel from
 * file_panels, build a command word and suffix, and pass them with the path to
 * shell_output_filename. The pane and the editor opener are callbacks installed from outside, so
 * the code checks that they are set before calling them. The type chosen in the Open panel is
 * shared state that lasts between panels.
 */
#include "gui/shell/file_menu.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <cstring>

#include "core/events.h"
#include "gui/cmd/hooks.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_fronts.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/recent_files.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "interp/macro/macro.h"
#include "interp/sys/searchpath.h"
#include "unicode/loc_tables.h"

namespace {

// The delegate constructed last. It is not owned here, and the destructor clears it only when it
// still points to the object being destroyed.
OVFileMenuDelegate* fm_shared = nullptr;
shell_command_pane fm_pane;
shell_editor_opener fm_editor;
// Kept from one Open panel to the next until the program quits.
int fm_open_type_index = 0;

// The position in this list is what fm_open_type_index remembers, and addFilters keeps the same
// order in the pop-up.
const ov_filter_list& fm_open_filters()
{
    static const ov_filter_list f = {
        {"FILE_TYPE_ALL_ORVEL_FILES", "*.**"}, {"FILE_TYPE_DTA_FILES", "*.dta"},   {"FILE_TYPE_GPH_FILES", "*.gph"},
        {"FILE_TYPE_OVSEM_FILES", "*.ovsem"},  {"FILE_TYPE_DO_FILES", "*.do"},     {"FILE_TYPE_OVPR_FILES", "*.ovpr"},
        {"FILE_TYPE_ADO_FILES", "*.ado"},      {"FILE_TYPE_TRELM_FILES", "*.trelm"}, {"FILE_TYPE_ALL_FILES", "*.*"},
    };
    return f;
}

// The order carries meaning: saveAndOutputFilename computes the version from the index as 14 - k,
// so row 1 gives 13 and row 2 gives 12. Row 0 is the plain save. Adding or moving a row changes
// the commands that are submitted.
const ov_filter_list& fm_save_filters()
{
    static const ov_filter_list f = {
        {"FILE_TYPE_DTA", "*.dta"}, {"FILE_TYPE_DTA_13", "*.dta"}, {"FILE_TYPE_DTA_12", "*.dta"}};
    return f;
}

// The global macro's value, "" when it is not defined.
QString fm_global(const char* name)
{
    // The value comes as a pointer and a length; the std::string copy supplies the terminating
    // null that the conversion from a C string needs.
    int32_t len = 0;
    const char* v = mac_find_len(name, &len);
    return v ? stringWithOrvelString(std::string(v, static_cast<size_t>(len)).c_str()) : QString();
}

QString fm_untitled(const char* ext) { return localizedUIStringForCKey("FN_UNTITLED") + "." + ext; }

// The File menu's items that bring a script editor in front: a new project
// into it, a script opened again.
const kit_front_route fm_fronts[] = {{"DoEdit", {"menu/fileMenu/newProject", "menu/fileMenu/openDocument"}}};

}  // namespace

void shell_set_command_pane(shell_command_pane pane) { fm_pane = std::move(pane); }

// Without a pane the answer is 0, the same as a refusal, so loops over several files stop at the
// first one.
int shell_output_filename(const QString& path, const char* prefix, const char* suffix)
{
    return fm_pane.output_filename ? fm_pane.output_filename(path, prefix, suffix) : 0;
}

void shell_show_command_pane()
{
    if (fm_pane.show) fm_pane.show();
}

void shell_set_editor_opener(shell_editor_opener open) { fm_editor = std::move(open); }

OVFileMenuDelegate* OVFileMenuDelegate::sharedInstance() { return fm_shared; }

OVFileMenuDelegate::OVFileMenuDelegate() { fm_shared = this; }

OVFileMenuDelegate::~OVFileMenuDelegate()
{
    if (fm_shared == this) fm_shared = nullptr;
}

int OVFileMenuDelegate::openPanelTypeIndex() { return fm_open_type_index; }

// Call it once for a menu, because a second call would connect the items and insert the added ones
// again. The added items capture this, so the delegate must outlive those actions.
void OVFileMenuDelegate::awakeFromNib(QMenu* m)
{
    // Connects the first action with that object name; a menu without it is left alone. The action
    // is also the connection's context, so the connection ends with it.
    const auto connect_named = [m](const char* name, std::function<void()> run) {
        for (QAction* a : m->actions())
            if (a->objectName() == QLatin1String(name)) {
                // A key window that took the item over runs its own command.
                QObject::connect(a, &QAction::triggered, a, [a, run] {
                    if (!kit_action_taken(a)) run();
                });
                return a;
            }
        return static_cast<QAction*>(nullptr);
    };
    file_new_ = nullptr;
    for (QAction* a : m->actions())
        if (a->objectName() == QLatin1String("newDofile")) file_new_ = a;
    connect_named("openDocument", [] { openAndOutputFilename(QString(), QString(), nullptr); });
    connect_named("saveDocument", [] { saveAndOutputFilename(false); });
    connect_named("saveDocumentAs", [] { saveAndOutputFilename(true); });

    // After Open: the recent files; after Save As: the File menu's own commands.
    QAction* after_open = nullptr;
    // Both markers are the item that follows the named one, because Qt inserts before an action.
    // When the named item is the last, the marker stays null and Qt appends, which is again the
    // place right after it.
    QAction* after_save_as = nullptr;
    const QList<QAction*> items = m->actions();
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        if (items[i]->objectName() == QLatin1String("openDocument")) after_open = items[i + 1];
        if (items[i]->objectName() == QLatin1String("saveDocumentAs")) after_save_as = items[i + 1];
    }
    open_recent_ = gui_recent_files_make_menu(m);
    m->insertMenu(after_open, open_recent_);
    gui_init_recent_files();
    const struct {
        const char* name;
        const char* key;
        void (OVFileMenuDelegate::*run)();
    } own[] = {
        {"doFile", "FILE_DO", &OVFileMenuDelegate::doFile},
        {"filename", "FILE_FILENAME", &OVFileMenuDelegate::filename},
        {"changeWorkingDirectory", "FILE_CHANGE_WORKING_DIRECTORY", &OVFileMenuDelegate::changeWorkingDirectory},
        {"newProject", "FILE_NEW_PROJECT", &OVFileMenuDelegate::newProject},
    };
    // Everything goes before the same marker, so the result reads Save As, separator, then the
    // entries of own in table order.
    m->insertSeparator(after_save_as);
    for (const auto& o : own) {
        auto* a = new QAction(actionTitle(localizedMacMenuStringForCKey(o.key)), m);
        a->setObjectName(o.name);
        m->insertAction(after_save_as, a);
        kit_action_set_validator(a, [this](QAction* x) { return validateMenuItem(x); });
        const auto run = o.run;
        QObject::connect(a, &QAction::triggered, a, [this, run] { (this->*run)(); });
    }
}

bool OVFileMenuDelegate::validateMenuItem(QAction*) const { return !gui_interface_locked(); }

void OVFileMenuDelegate::openAndOutputFilename(const QString& title, const QString& prompt, const char* prefix)
{
    QFileDialog* d = ov_file_panel(false, title);
    d->setFileMode(QFileDialog::ExistingFiles);
    if (!prompt.isEmpty()) d->setLabelText(QFileDialog::Accept, prompt);
    auto* acc = new OVAccessoryViewController(d, true);
    acc->addFilters(fm_open_filters());
    acc->setSelectedItem(fm_open_type_index);
    ov_panel_set_accessory(d, acc);
    QStringList files;
    // Cancelling returns before the remembered type is updated, so a type merely tried out in a
    // cancelled panel is not kept.
    if (!ov_run_panel(d, &files)) return;
    // The accessory is a child of the panel, and ov_run_panel only schedules the panel's deletion,
    // so both can still be read here.
    const uint32_t encoding = acc->selectedEncoding();
    fm_open_type_index = acc->selectedItem();
    outputFilesFromPanel(files, prefix, encoding);
}

void OVFileMenuDelegate::openAndOutputFilename(const QString& title, const QString& prompt, const QStringList& types,
                                               const char* prefix)
{
    QFileDialog* d = ov_file_panel(false, title);
    d->setFileMode(QFileDialog::ExistingFiles);
    if (!prompt.isEmpty()) d->setLabelText(QFileDialog::Accept, prompt);
    QStringList patterns;
    // The types come without a dot: "do" and "ado" become the single filter "*.do *.ado".
    for (const QString& t : types) patterns << "*." + t;
    if (!patterns.isEmpty()) d->setNameFilter(patterns.join(' '));
    QStringList files;
    if (!ov_run_panel(d, &files)) return;
    outputFilesFromPanel(files, prefix, OV_ENCODING_UTF8);
}

void OVFileMenuDelegate::outputFilesFromPanel(const QStringList& files, const char* prefix, uint32_t encoding)
{
    // Files with these extensions skip the editor and go straight to the Command pane. The
    // comparison uses the lowered suffix, so the entries must be lower case.
    static const QStringList not_editor = {"dta", "ovpr", "gph", "ovsem"};
    for (const QString& f : files) {
        const QString ext = QFileInfo(f).suffix().toLower();
        // A file the editor declines, or one chosen before an opener is installed, falls through
        // to the pane.
        if (!not_editor.contains(ext) && fm_editor && fm_editor(f, encoding)) continue;
        if (shell_output_filename(f, prefix, nullptr) == 0) return;
    }
}

bool OVFileMenuDelegate::saveAndOutputFilename(bool saveAs)
{
    QString name = fm_untitled("dta");
    // S_FN holds the current dataset's file name. When it is empty, plain Save also goes through
    // the panel, as there is no file to replace.
    const QString fn = fm_global("S_FN");
    if (!fn.isEmpty()) {
        if (!saveAs) {
            if (!kit_pref_bool("autoOverwrite")) {
                char msg[1024];
                loc_format(msg, sizeof msg, "ui_ex", "SAVE_MSGBOX_OVERWRITE_EXISTING_FILE_MSGFMT", "%s",
                           orvelString(fn).constData());
                bool flag = false;
                const bool go = dontAskAgainWithMessage(stringWithOrvelString(msg), QString(), &flag);
                if (flag) kit_pref_set_bool("autoOverwrite", true);
                if (!go) return false;
            }
            shell_output_filename(fn, "save", ", replace");
            return true;
        }
        // Save As proposes only the last part of the current path. If the path cannot be made
        // absolute, the untitled name stays.
        char abs[ORVEL_PATH_BUFFER];
        if (prog_path_absolute(orvelString(fn).constData(), nullptr, abs, sizeof abs, 1))
            name = QFileInfo(stringWithOrvelString(abs)).fileName();
    }
    int k = 0;
    QString path;
    if (!runSavePanelWithTitle(localizedUIEXStringForCKey("SAVE_TITLE_SAVE_DATA"), QString(), name, &fm_save_filters(),
                               &k, &path))
        return false;
    QString suffix = QFileInfo::exists(path) ? QStringLiteral(", replace") : QString();
    // The comma opens the options and may appear only once. An existing file with k = 1 gives ",
    // replace version(13)"; a new file with k = 2 gives ", version(12)"; a new file with k = 0 has
    // no suffix at all.
    if (k > 0) suffix += QStringLiteral("%1 version(%2)").arg(suffix.isEmpty() ? QStringLiteral(",") : QString()).arg(14 - k);
    shell_output_filename(path, k > 0 ? "saveold" : "save", suffix.isEmpty() ? nullptr : orvelString(suffix).constData());
    return true;
}

void OVFileMenuDelegate::doFile()
{
    QFileDialog* d = ov_file_panel(false, localizedUIEXStringForCKey("OPEN_TITLE_CHOOSE_A_DO_FILE"));
    d->setFileMode(QFileDialog::ExistingFiles);
    d->setLabelText(QFileDialog::Accept, QStringLiteral("Do"));
    d->setNameFilter(QStringLiteral("*.do"));
    QStringList files;
    if (!ov_run_panel(d, &files)) return;
    // An answer of 0 from the pane drops the remaining scripts; any other answer goes on to the
    // next file.
    for (const QString& f : files)
        if (shell_output_filename(f, "do", nullptr) == 0) return;
}

void OVFileMenuDelegate::newProject()
{
    QString path;
    // The panel asks for the name; the project manager makes the project
    // there (or, when it is open already, says so).
    if (!runSavePanelWithTitle(localizedUIEXStringForCKey("SAVE_TITLE_SAVE_PROJECT_AS"), QString(), fm_untitled("ovpr"),
                               QStringLiteral("ovpr"), &path))
        return;
    if (gui_cmd_hooks.project_open && !path.isEmpty()) gui_cmd_hooks.project_open(path.toUtf8().constData(), 1);
}

void OVFileMenuDelegate::filename()
{
    const QString path = OVFilePanel::openPanelGetPath(false);
    if (path.isEmpty()) return;
    char buf[ORVEL_PATH_BUFFER];
    if (!getOrvelString(path, buf, sizeof buf)) return;  // a path cut short names another file
    // The path is inserted within double quotes, so that a name with blanks stays one word in the
    // command.
    if (fm_pane.smart_insert) fm_pane.smart_insert("\"" + stringWithOrvelString(buf) + "\"");
}

void OVFileMenuDelegate::changeWorkingDirectory()
{
    QFileDialog* d = ov_file_panel(false, localizedUIEXStringForCKey("OPEN_TITLE_CHOOSE_A_DIRECTORY"));
    d->setLabelText(QFileDialog::Accept, localizedUIEXStringForCKey("BTN_CHOOSE"));
    d->setFileMode(QFileDialog::Directory);
    d->setOption(QFileDialog::ShowDirsOnly, true);
    QStringList dirs;
    if (!ov_run_panel(d, &dirs)) return;
    // ov_run_panel answers true only with at least one path in the list, so value(0) is a real
    // folder here.
    shell_output_filename(dirs.value(0), "cd", nullptr);
}
