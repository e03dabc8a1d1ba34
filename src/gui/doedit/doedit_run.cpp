// Running a script document: Do, Run and Do-to-end write the script or its
// selected lines to the editor's temporary file (or take the saved file)
// and submit do or run for it through the Command pane; Preview shows the
// saved file in a Viewer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "core/temp_names.h"
#include "gui/doedit/doedit_document.h"
#include "gui/doedit/doedit_encoding.h"
#include "gui/doedit/doedit_view.h"
#include "gui/kit/kit_defaults.h"
#include "gui/shell/file_menu.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "help/viewer/view_links.h"
#include "help/viewer/view_windows.h"

std::function<int(const QString&, const char*)> OVDoEditDocument::submitCommand =
    [](const QString& path, const char* word) { return shell_output_filename(path, word, nullptr); };

std::function<bool()> OVDoEditDocument::inputBlocked;

std::function<void(const QByteArray&)> OVDoEditDocument::showInViewer = [](const QByteArray& link) {
    wininfodf* w = view_first();
    if (w) view_open(&w, link.constData(), VK_VIEW);
    else view_open_new(link.constData(), VK_VIEW);
};

namespace {

// The file this run of the program made for the editor's executions. Its
// descriptor stays open, so that its inode cannot be given to another file
// while the name is checked against it.
struct exec_file_state {
    char path[4300] = {0};
    int fd = -1;
} exec_file;

// The candidates a taken name moves past before the editor gives up.
constexpr int64_t kExecNameTries = 1000;

bool dr_write_all(int fd, const char* p, size_t n)
{
    off_t at = 0;
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, p, n, at);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        at += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The file made before, when its name still leads to it (not through a
// link, the same inode): its descriptor, emptied; otherwise -1.
int reuse_exec_file()
{
    if (exec_file.fd < 0) return -1;
    struct stat by_name {};
    struct stat held {};
    if (lstat(exec_file.path, &by_name) == 0 && fstat(exec_file.fd, &held) == 0 && S_ISREG(by_name.st_mode) &&
        by_name.st_dev == held.st_dev && by_name.st_ino == held.st_ino && ftruncate(exec_file.fd, 0) == 0)
        return exec_file.fd;
    ::close(exec_file.fd);
    exec_file.fd = -1;
    exec_file.path[0] = 0;
    return -1;
}

// A new file under the first free name from counter 0 on, made exclusively.
int create_exec_file()
{
    char name[4300];
    for (int64_t counter = 0; counter < kExecNameTries; ++counter) {
        util_tmpfile_name(name, 'D', counter);
        const int fd = util_tmpfile_create(name);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        memcpy(exec_file.path, name, sizeof name);
        exec_file.fd = fd;
        return fd;
    }
    return -1;
}

}  // namespace

QString doedit_write_exec_file(const QByteArray& bytes)
{
    int fd = reuse_exec_file();
    if (fd < 0) fd = create_exec_file();
    if (fd < 0) return {};
    // The engine reads the file by its name: what it holds must be whole.
    if (!dr_write_all(fd, bytes.constData(), static_cast<size_t>(bytes.size()))) {
        (void)ftruncate(fd, 0);
        return {};
    }
    return QString::fromLocal8Bit(exec_file.path);
}

QString OVDoEditDocument::makeTempFile(OVByteRange r)
{
    OVDoEditView* v = textView();
    auto problem = [] {
        gui_alert_critical(localizedUIEXStringForCKey("MSGBOX_PROBLEM_SAVING_TO_DISK"), QString());
        return QString();
    };
    if (r.length <= 0) {
        if (!filePath().isEmpty() && !isDocumentEdited()) return filePath();
        r = {0, v ? v->length() : 0};
    }
    QByteArray text;
    if (v) {
        // The component's own bytes, copied once.
        const auto* p = reinterpret_cast<const char*>(
            v->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(r.location), r.length));
        if (r.length > 0 && !p) return {};
        text.reserve(static_cast<qsizetype>(r.length) + 2);
        text.append(p, static_cast<qsizetype>(r.length));
    } else {
        text = sourceCode().mid(static_cast<qsizetype>(r.location), static_cast<qsizetype>(r.length));
    }
    // An empty text counts as ending with a line break.
    if (!text.isEmpty() && !text.endsWith('\n') && !text.endsWith('\r')) text += v ? v->EOLString() : QByteArrayLiteral("\n");
    QByteArray bytes;
    if (!doedit_encode_from_utf8(text, encoding(), &bytes)) return problem();
    const QString path = doedit_write_exec_file(bytes);
    if (path.isEmpty()) return problem();
    return path;
}

void OVDoEditDocument::doOrRun(int tag)
{
    OVDoEditView* v = textView();
    if (!v) return;
    if (kit_pref_bool("saveBeforeDoRun") && isDocumentEdited()) {
        // Nothing runs unless the save went through (after the question
        // about a file changed on disk, when there is one).
        std::weak_ptr<int> alive = life_;
        saveDocumentChecked([this, alive, tag](bool saved) {
            if (alive.expired() || !saved) return;
            updateChangeCount(ChangeCleared);
            doOrRunNow(tag);
        });
        return;
    }
    doOrRunNow(tag);
}

void OVDoEditDocument::doOrRunNow(int tag)
{
    OVDoEditView* v = textView();
    if (!v) return;
    OVByteRange r = v->selectedRange();
    if (r.length != 0) r = v->lineRangeForRange(r, false);
    const char* word = tag == DoOrRunRun ? "run" : "do";
    if (tag == DoOrRunToEnd) {
        const long line = v->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(r.location));
        const long start = v->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        r = {start, v->length() - start};
    }
    const QString path = makeTempFile(r);
    if (path.isEmpty()) return;
    setProcessing(true);
    if (!submitCommand || submitCommand(path, word) != 1) setProcessing(false);
}

void OVDoEditDocument::preview()
{
    if (isDocumentEdited() || filePath().isEmpty()) {
        gui_sheet_alert(localizedUIEXStringForCKey("DOEDIT_MSGBOX_UNABLE_TO_PREVIEW_DOCUMENT_1"), QString(), QString(),
                        QString(), window ? window() : nullptr, nullptr,
                        localizedUIEXStringForCKey("DOEDIT_MSGBOX_UNABLE_TO_PREVIEW_DOCUMENT_2"));
        return;
    }
    char fs[ORVEL_PATH_BUFFER];
    // The Viewer keeps at most 254 bytes of what it shows: a longer link
    // would be cut into another file's name, so it is refused.
    if (!getOrvelFileSystemRepresentation(filePath(), fs) || strlen(fs) + 2 > 254) {
        gui_sheet_alert(localizedUIEXStringForCKey("DOEDIT_MSGBOX_UNABLE_TO_PREVIEW_DOCUMENT_1"), QString(), QString(),
                        QString(), window ? window() : nullptr, nullptr,
                        localizedUIEXStringForCKey("DOEDIT_MSGBOX_PATH_TOO_LONG_TO_PREVIEW"));
        return;
    }
    QByteArray link;
    link.reserve(static_cast<qsizetype>(strlen(fs)) + 2);
    link.append('"').append(fs).append('"');
    if (showInViewer) showInViewer(link);
}

bool OVDoEditDocument::validateDoOrRun(int tag, QString* titleKey) const
{
    const OVDoEditView* v = textView();
    const bool sel = v && v->hasSelection();
    if (titleKey) {
        if (tag == DoOrRunDo) *titleKey = sel ? QStringLiteral("TOOLS_EXECUTE_SEL_DO") : QStringLiteral("TOOLS_EXECUTE_DO");
        else if (tag == DoOrRunRun)
            *titleKey = sel ? QStringLiteral("TOOLS_EXECUTE_SEL_QUIETLY_RUN") : QStringLiteral("TOOLS_EXECUTE_QUIETLY_RUN");
    }
    return v && v->length() > 0 && !(inputBlocked && inputBlocked());
}

bool OVDoEditDocument::validatePreview() const
{
    const OVDoEditView* v = textView();
    return v && v->length() > 0;
}
