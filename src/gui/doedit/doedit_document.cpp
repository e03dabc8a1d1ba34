#include "gui/doedit/doedit_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "core/file_stage.h"
#include "core/settings.h"
#include "gui/doedit/doedit_encoding.h"
#include "gui/doedit/doedit_eol.h"
#include "gui/doedit/doedit_view.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_notify.h"
#include "gui/shell/file_menu.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "unicode/loc_tables.h"

std::function<void(OVDoEditDocument*)> OVDoEditDocument::displayDocument;
std::function<void(QWidget*)> OVDoEditDocument::onEncodingAlert;

namespace {

// Opens a file to read: -1 with the file error code in *rc when it cannot
// be opened, else its descriptor (the caller closes it) with *rc 0, or the
// error code of a file that is not regular or too large for the editor.
int dd_open_regular(const QString& path, struct stat* st, int* rc)
{
    const QByteArray fs = QFile::encodeName(path);
    // Not blocking: a FIFO's open would wait for a writer on the window
    // thread for good; it opens at once and is refused below as a file
    // that is not regular.
    const int fd = ::open(fs.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) *rc = OVDoEditDocument::FileReadNoSuchFileError;
        else if (errno == EACCES || errno == EPERM) *rc = OVDoEditDocument::FileReadNoPermissionError;
        else *rc = OVDoEditDocument::FileReadUnknownError;
        return -1;
    }
    *rc = 0;
    if (fstat(fd, st) != 0) *rc = OVDoEditDocument::FileReadUnknownError;
    else if (!S_ISREG(st->st_mode)) *rc = OVDoEditDocument::FileReadNotRegularError;
    else if (static_cast<unsigned long long>(st->st_size) > static_cast<unsigned long long>(INT32_MAX))
        *rc = OVDoEditDocument::FileReadTooLargeError;
    return fd;
}

// A file's bytes whole: 0, or the file error code an open reports; *seen
// (when given) the file as it was opened.
int dd_read_file(const QString& path, QByteArray* out, file_disk_stamp* seen = nullptr)
{
    struct stat st {};
    int rc = 0;
    const int fd = dd_open_regular(path, &st, &rc);
    if (fd < 0) return rc;
    if (seen) *seen = file_disk_stamp_of_stat(st);
    if (rc == 0) {
        // The size is a hint: a file that grows or shrinks meanwhile is read as it ends.
        out->resize(static_cast<qsizetype>(st.st_size));
        qsizetype got = 0;
        for (;;) {
            if (got == out->size()) out->resize(got + 65536);
            const ssize_t n = ::read(fd, out->data() + got, static_cast<size_t>(out->size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                rc = OVDoEditDocument::FileReadUnknownError;
                break;
            }
            if (n == 0) break;
            got += n;
            if (got > INT32_MAX) {
                rc = OVDoEditDocument::FileReadTooLargeError;
                break;
            }
        }
        out->resize(rc == 0 ? got : 0);
    }
    ::close(fd);
    return rc;
}


// The size and change time that tell whether a file is still the one checked.
long long dd_mtime_ns(const struct stat& st)
{
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// The pieces a file is read in; each ends before a byte that starts a
// character, so that a character never straddles two pieces.
constexpr qsizetype kPiece = qsizetype{4} << 20;

qsizetype dd_piece_end(const char* p, qsizetype n, bool last)
{
    if (last || n == 0) return n;
    qsizetype i = n - 1;
    // A character is a lead byte and at most three more: at most four carried.
    for (int k = 0; i > 0 && k < 3 && (static_cast<unsigned char>(p[i]) & 0xC0) == 0x80; ++k) --i;
    return i;
}

// Reads an open file in pieces, each whole character checked as UTF-8 and
// handed to take: 0 when the whole file went (*size its bytes), 1 when a
// piece is not UTF-8, else the read error.
int dd_read_utf8_pieces(int fd, const std::function<void(const char*, qsizetype)>& take, long long* size)
{
    QByteArray buf(kPiece + 4, Qt::Uninitialized);
    qsizetype held = 0;  // bytes of a character carried over
    long long total = 0;
    for (;;) {
        ssize_t n;
        do n = ::read(fd, buf.data() + held, static_cast<size_t>(kPiece));
        while (n < 0 && errno == EINTR);
        if (n < 0) return OVDoEditDocument::FileReadUnknownError;
        total += n;
        if (total > INT32_MAX) return OVDoEditDocument::FileReadTooLargeError;
        const qsizetype have = held + n;
        const qsizetype end = dd_piece_end(buf.constData(), have, n == 0);
        if (!doedit_valid_utf8(buf.constData(), static_cast<size_t>(end))) return 1;
        if (take && end > 0) take(buf.constData(), end);
        held = have - end;
        if (held > 0) memmove(buf.data(), buf.constData() + end, static_cast<size_t>(held));
        if (n == 0) break;
    }
    *size = total;
    return 0;
}

// Whether the file is whole UTF-8, read in pieces and kept nowhere: 0
// with its size and change time, 1 when it is not UTF-8, else the error
// code of dd_read_file.
int dd_check_utf8_file(const QString& path, long long* size, long long* mtime_ns)
{
    struct stat st {};
    int rc = 0;
    const int fd = dd_open_regular(path, &st, &rc);
    if (fd < 0) return rc;
    if (rc == 0) rc = dd_read_utf8_pieces(fd, nullptr, size);
    // A file that changed while it was read is not the one checked.
    if (rc == 0 && *size != static_cast<long long>(st.st_size)) rc = 1;
    *mtime_ns = dd_mtime_ns(st);
    ::close(fd);
    return rc;
}

// The encodings pop-up under its label, nothing preselected so that the
// first item (Mac OS Roman) is taken unless the user picks another.
QWidget* encoding_accessory(QComboBox** popup)
{
    auto* box = new QWidget;
    box->setObjectName("doeditEncodingAccessory");
    box->setFixedSize(300, 56);
    auto* label = new QLabel(localizedUIEXStringForCKey("OPEN_LBL_ENCODING"), box);
    label->setGeometry(0, 0, 300, 17);
    auto* combo = new QComboBox(box);
    combo->setObjectName("doeditEncodingPopUp");
    combo->setGeometry(0, 22, 300, 26);
    for (int i = 0; i < DOEDIT_ENCODING_POSITIONS; ++i) {
        const doedit_encoding_item& e = doedit_encoding_at_position(i);
        if (e.number == 0) combo->insertSeparator(i);
        else combo->addItem(QString::fromUtf8(e.name), QVariant::fromValue<qulonglong>(e.number));
    }
    combo->setCurrentIndex(0);
    *popup = combo;
    return box;
}

// The lines of a text, without their line breaks.
std::vector<QByteArray> dd_lines(const QByteArray& text)
{
    std::vector<QByteArray> out;
    qsizetype at = 0;
    while (at <= text.size()) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0) end = text.size();
        QByteArray line = text.mid(at, end - at);
        if (line.endsWith('\r')) line.chop(1);
        out.push_back(std::move(line));
        at = end + 1;
    }
    return out;
}

// Where each line of the old text went in the new one (-1: it is gone),
// for the lines both texts keep: the common first and last lines, then the
// lines found once in each of the rest, in the order of both (the longest
// such run), and so again between them.
void dd_kept_lines(const std::vector<QByteArray>& old_lines, size_t a, size_t b, const std::vector<QByteArray>& new_lines,
                   size_t c, size_t d, std::vector<long>* to)
{
    while (a < b && c < d && old_lines[a] == new_lines[c]) (*to)[a++] = static_cast<long>(c++);
    while (a < b && c < d && old_lines[b - 1] == new_lines[d - 1]) (*to)[--b] = static_cast<long>(--d);
    if (a == b || c == d) return;
    // The lines found once in each.
    std::map<QByteArray, std::pair<long, long>> seen;  // line -> (old place or -2 twice, new place or -2 twice)
    for (size_t i = a; i < b; ++i) {
        auto [it, fresh] = seen.try_emplace(old_lines[i], static_cast<long>(i), -1L);
        if (!fresh) it->second.first = -2;
    }
    for (size_t j = c; j < d; ++j)
        if (auto it = seen.find(new_lines[j]); it != seen.end()) it->second.second = it->second.second == -1 ? static_cast<long>(j) : -2;
    std::vector<std::pair<long, long>> pairs;
    for (const auto& [line, at] : seen)
        if (at.first >= 0 && at.second >= 0) pairs.push_back(at);
    if (pairs.empty()) return;
    std::sort(pairs.begin(), pairs.end());
    // The longest run of them in the new text's order too.
    std::vector<size_t> tails, back(pairs.size(), SIZE_MAX);
    for (size_t k = 0; k < pairs.size(); ++k) {
        const auto pos = std::lower_bound(tails.begin(), tails.end(), pairs[k].second,
                                          [&pairs](size_t t, long v) { return pairs[t].second < v; });
        if (pos != tails.begin()) back[k] = *(pos - 1);
        if (pos == tails.end()) tails.push_back(k);
        else *pos = k;
    }
    std::vector<std::pair<long, long>> run;
    for (size_t k = tails.back(); k != SIZE_MAX; k = back[k]) run.push_back(pairs[k]);
    std::reverse(run.begin(), run.end());
    size_t from_old = a, from_new = c;
    for (const auto& [i, j] : run) {
        dd_kept_lines(old_lines, from_old, static_cast<size_t>(i), new_lines, from_new, static_cast<size_t>(j), to);
        (*to)[static_cast<size_t>(i)] = j;
        from_old = static_cast<size_t>(i) + 1;
        from_new = static_cast<size_t>(j) + 1;
    }
    dd_kept_lines(old_lines, from_old, b, new_lines, from_new, d, to);
}

}  // namespace

const QStringList& OVDoEditDocument::readableTypes()
{
    static const QStringList t = {"do",  "ado", "ovhlp", "hlp", "ihlp", "dlg", "idlg",  "trelm",
                                  "dct", "txt", "log",   "ovtx", "ovbcal", "class", "scheme"};
    return t;
}

const QStringList& OVDoEditDocument::unreadableTypes()
{
    static const QStringList t = {"dta", "ovpr", "gph", "ovsem"};
    return t;
}

QStringList OVDoEditDocument::knownOrvelTypes()
{
    static const QStringList known = [] {
        QStringList k = readableTypes() + unreadableTypes();
        k.removeAll(QStringLiteral("txt"));
        return k;
    }();
    QStringList copy = known;
    copy.detach();
    return copy;
}

const QStringList& OVDoEditDocument::openFileTypes()
{
    static const QStringList t = {"dta", "gph", "ovsem", "do", "ovpr", "log", "ovtx", "ovhlp", "hlp", "ihlp"};
    return t;
}

bool OVDoEditDocument::isNativeType(const QString& extension) { return readableTypes().contains(extension); }

uint64_t OVDoEditDocument::defaultEncoding() { return DOEDIT_ENC_UTF8; }

namespace {
// The live script documents, for the numbers of the untitled ones.
std::vector<const OVDoEditDocument*> live_documents;
}  // namespace

OVDoEditDocument::OVDoEditDocument()
{
    live_documents.push_back(this);
    encoding_ = defaultEncoding();
    kit_observe("OVOrvelNotBusyNotification", this, [this] { orvelNotBusy(); });
}

OVDoEditDocument::~OVDoEditDocument()
{
    std::erase(live_documents, this);
    kit_unobserve(this);
    if (OVDocumentController* dc = OVDocumentController::sharedDocumentController()) dc->removeDocument(this);
}

void OVDoEditDocument::addTextView(OVDoEditView* v)
{
    if (!v || views_.contains(v)) return;
    views_.append(v);
    if (views_.size() == 1 && pending_.pending) {
        if (!streamFileToView() && !loadPendingFile()) {
            // What could not be read must not be overwritten by a first Save.
            path_.clear();
        }
        source_.clear();
        return;
    }
    if (views_.size() == 1 && !source_.isEmpty()) {
        giveTextToView(source_);
        source_.clear();
    }
}

bool OVDoEditDocument::streamFileToView()
{
    OVDoEditView* v = textView();
    if (!v || !pending_.pending) return false;
    const QByteArray fs = QFile::encodeName(path_);
    const int fd = ::open(fs.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<long long>(st.st_size) == pending_.size &&
                dd_mtime_ns(st) == pending_.mtime_ns;
    long long size = 0;
    if (same) {
        v->beginTextData(static_cast<qsizetype>(pending_.size));
        same = dd_read_utf8_pieces(fd, [v](const char* p, qsizetype n) { v->appendTextData(p, n); }, &size) == 0 &&
               size == pending_.size;
        v->endTextData();
    }
    ::close(fd);
    if (!same) return false;
    pending_ = {};
    noteDisk(file_disk_stamp_of_stat(st));
    v->didLoad();
    v->setSelectedRange({0, 0});
    return true;
}

bool OVDoEditDocument::loadPendingFile()
{
    // The file changed since it was checked: read it whole, as any file.
    pending_ = {};
    QByteArray bytes;
    file_disk_stamp seen;
    if (dd_read_file(path_, &bytes, &seen) != 0) {
        if (OVDoEditView* v = textView()) v->setTextData({});
        return false;
    }
    readFromData(bytes);
    noteDisk(seen);
    return true;
}

void OVDoEditDocument::noteDisk(const file_disk_stamp& s)
{
    disk_ = s;
    if (s.exists) disk_was_there_ = true;
}

void OVDoEditDocument::checkDisk(bool before_save, std::function<void(bool go_on)> then)
{
    // One question at a time; a check asked meanwhile goes on as if nothing changed.
    if (disk_asking_ || path_.isEmpty() || pending_.pending) {
        if (then) then(!disk_asking_);
        return;
    }
    file_disk_check c;
    c.path = path_;
    c.stamp = disk_;
    c.was_there = disk_was_there_;
    c.before_save = before_save;
    c.keep_key = "BTN_KEEP_MY_TEXT";
    c.window = window ? window() : nullptr;
    c.aside = disk_aside_;
    disk_asking_ = true;
    std::weak_ptr<int> alive = life_;
    file_disk_check_run(c, [this, alive, then](file_disk_outcome o, const file_disk_stamp& now) {
        if (alive.expired()) return;
        disk_asking_ = false;
        if (o == FILE_DISK_RELOAD) {
            if (!reloadFromDisk()) disk_ = now;
            if (then) then(false);
            return;
        }
        if (o == FILE_DISK_ASIDE) {
            disk_aside_ = now;
            if (then) then(false);
            return;
        }
        // Kept (or removed and not created again): the file as it is now is
        // what the next check compares with.
        if (o != FILE_DISK_UNCHANGED) disk_ = now;
        if (then) then(o != FILE_DISK_CANCEL);
    });
}

void OVDoEditDocument::checkDiskOnActivation() { checkDisk(false, {}); }

bool OVDoEditDocument::reloadFromDisk()
{
    QByteArray bytes;
    file_disk_stamp seen;
    if (path_.isEmpty() || dd_read_file(path_, &bytes, &seen) != 0) return false;
    OVDoEditView* v = textView();
    const long line = v ? v->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(v->currentPos())) : 0;
    // The bookmarks of the lines the file still has stay on them.
    const std::vector<long> marked = v ? v->bookmarkLines() : std::vector<long>();
    const std::vector<QByteArray> before = marked.empty() ? std::vector<QByteArray>() : dd_lines(v->textData());
    readFromData(bytes);
    noteDisk(seen);
    if (v && !marked.empty()) {
        const std::vector<QByteArray> after = dd_lines(v->textData());
        std::vector<long> to(before.size(), -1);
        dd_kept_lines(before, 0, before.size(), after, 0, after.size(), &to);
        for (long m : marked)
            if (m >= 0 && static_cast<size_t>(m) < to.size() && to[static_cast<size_t>(m)] >= 0) v->bookmarkAdd(to[static_cast<size_t>(m)]);
    }
    if (v) {
        const long at = v->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        if (at >= 0) v->setSelectedRange({at, 0});
        v->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
    }
    return true;
}

const QByteArray& OVDoEditDocument::sourceCode() const
{
    if (pending_.pending && views_.isEmpty()) const_cast<OVDoEditDocument*>(this)->loadPendingFile();
    return source_;
}

void OVDoEditDocument::removeTextView(OVDoEditView* v) { views_.removeAll(v); }

void OVDoEditDocument::setPrimaryView(OVDoEditView* v)
{
    if (views_.removeAll(v)) views_.prepend(v);
}

void OVDoEditDocument::giveTextToView(const QByteArray& utf8)
{
    OVDoEditView* v = textView();
    if (!v) return;
    v->setTextData(utf8);
    v->didLoad();
    v->setSelectedRange({0, 0});
}

void OVDoEditDocument::setWasConverted(bool on)
{
    converted_ = on;
    if (!on) return;
    const QString name = displayName();
    QString base = QFileInfo(name).completeBaseName();
    if (base.isEmpty()) base = name;
    const QString joined = base + (name.contains(' ') ? QStringLiteral(" ") : QStringLiteral("_"));
    path_.clear();
    display_name_ = QStringLiteral("%1[%2]").arg(joined, localizedUIEXStringForCKey("DOEDIT_LBL_CONVERTED"));
    if (onDisplayNameChanged) onDisplayNameChanged();
}

void OVDoEditDocument::setProcessing(bool on)
{
    if (processing_ == on) return;
    processing_ = on;
    if (onProcessingChanged) onProcessingChanged(on);
}

void OVDoEditDocument::setFilePath(const QString& path)
{
    path_ = path;
    display_name_.clear();
    if (onDisplayNameChanged) onDisplayNameChanged();
}

QString OVDoEditDocument::displayName() const
{
    if (!display_name_.isEmpty()) return display_name_;
    if (!path_.isEmpty()) return QFileInfo(path_).fileName();
    // Untitled scripts are told apart by a number, kept for the script's
    // life without a file: the lowest that no other untitled one shows.
    if (untitled_number_ == 0) {
        auto taken = [this](int n) {
            return std::any_of(live_documents.begin(), live_documents.end(), [this, n](const OVDoEditDocument* d) {
                return d != this && d->untitled_number_ == n && d->path_.isEmpty() && d->display_name_.isEmpty();
            });
        };
        int n = 1;
        while (taken(n)) ++n;
        untitled_number_ = n;
    }
    char buf[256];
    const char* t = loc_format(buf, sizeof buf, "ui_core", "FN_UNTITLED_NUMBERED_FMT", "%d", untitled_number_);
    return t ? QString::fromUtf8(t) : localizedUIStringForCKey("FN_UNTITLED");
}

void OVDoEditDocument::setDisplayName(const QString& name)
{
    display_name_ = name;
    if (onDisplayNameChanged) onDisplayNameChanged();
}

void OVDoEditDocument::showFront()
{
    if (onShowFront) onShowFront();
}

void OVDoEditDocument::canCloseDocument(std::function<void(bool)> answer)
{
    if (onCanClose) onCanClose(std::move(answer));
    else answer(true);
}

bool OVDoEditDocument::isDocumentEdited() const
{
    const OVDoEditView* v = textView();
    return converted_ || (v && v->isTextModified());
}

void OVDoEditDocument::updateChangeCount(ChangeKind kind)
{
    if (kind != ChangeCleared) return;
    if (OVDoEditView* v = textView()) v->setSavePoint();
    const bool was_converted = converted_;
    converted_ = false;
    // A converted text saved as it is reaches no new save point: its tab
    // loses the mark here.
    if (was_converted && onDisplayNameChanged) onDisplayNameChanged();
}

bool OVDoEditDocument::decodeInto(const QByteArray& bytes, QByteArray* utf8)
{
    if (doedit_decode_to_utf8(bytes, encoding(), utf8)) return true;
    uint64_t chosen = doedit_fallback_encoding(set_charset == 1);
    if (kit_pref_bool("doeditPromptNotUTF8")) {
        QComboBox* popup = nullptr;
        kit_alert a;
        a.style = KIT_ALERT_WARNING;
        a.message = localizedUIEXStringForCKey("DOEDIT_MSGBOX_NOT_UTF8_ENCODING_1");
        a.informative = localizedUIEXStringForCKey("DOEDIT_MSGBOX_NOT_UTF8_ENCODING_2.MAC");
        a.buttons.push_back({localizedUIEXStringForCKey("BTN_OK"), 1000, "Return"});
        a.suppression = true;
        a.accessory = encoding_accessory(&popup);
        if (onEncodingAlert) onEncodingAlert(a.accessory);
        bool ticked = false;
        kit_alert_run(a, &ticked);
        if (ticked) kit_pref_set_bool("doeditPromptNotUTF8", false);
        const int pos = popup->currentIndex();
        if (pos >= 0 && pos < DOEDIT_ENCODING_POSITIONS && pos != 2) chosen = doedit_encoding_at_position(pos).number;
        delete a.accessory;
    }
    // The chosen encoding only decodes: the text is written back in the
    // document's own (or the one asked for at the save).
    if (!doedit_decode_to_utf8(bytes, chosen, utf8)) utf8->clear();
    setWasConverted(true);
    return true;
}

bool OVDoEditDocument::readFromData(const QByteArray& bytes)
{
    pending_ = {};
    source_.clear();
    QByteArray utf8;
    decodeInto(bytes, &utf8);
    if (textView()) giveTextToView(utf8);
    else source_ = utf8;
    return true;
}

OVDoEditDocument* OVDoEditDocument::documentWithContentsOfFile(const QString& path, uint64_t encoding, int* error)
{
    const uint64_t reading = defaultEncoding();
    // A new document reads in the default encoding (the one asked for is
    // only set afterwards). A UTF-8 file is only checked here; its view reads it (see streamFileToView).
    if (reading == DOEDIT_ENC_UTF8 || reading == DOEDIT_ENC_DEFAULT) {
        long long size = 0, mtime_ns = 0;
        const int rc = dd_check_utf8_file(path, &size, &mtime_ns);
        if (rc != 0 && rc != 1) {
            if (error) *error = rc;
            return nullptr;
        }
        if (rc == 0) {
            auto* d = new OVDoEditDocument;
            d->path_ = QFileInfo(path).absoluteFilePath();
            d->pending_ = {true, size, mtime_ns};
            if (encoding) d->setEncoding(encoding);
            if (error) *error = 0;
            return d;
        }
    }
    QByteArray bytes;
    file_disk_stamp seen;
    const int rc = dd_read_file(path, &bytes, &seen);
    if (rc != 0) {
        if (error) *error = rc;
        return nullptr;
    }
    auto* d = new OVDoEditDocument;
    d->path_ = QFileInfo(path).absoluteFilePath();
    d->readFromData(bytes);
    if (!d->path_.isEmpty()) d->noteDisk(seen);
    if (encoding) d->setEncoding(encoding);
    if (error) *error = 0;
    return d;
}

bool OVDoEditDocument::openAndShowDocumentWithFilename(const QString& path, uint64_t encoding)
{
    if (unreadableTypes().contains(QFileInfo(path).suffix().toLower())) return false;
    createNewDocumentWithPath(path, encoding);
    return true;
}

OVDoEditDocument* OVDoEditDocument::createNewDocumentWithPath(const QString& path, uint64_t encoding)
{
    OVDocumentController* dc = OVDocumentController::sharedDocumentController();
    auto show = [dc](OVDoEditDocument* d) {
        if (dc) dc->addDocument(d);
        if (displayDocument) displayDocument(d);
        return d;
    };
    if (path.isEmpty()) return show(new OVDoEditDocument);
    const QString abs = QFileInfo(path).absoluteFilePath();
    if (dc)
        for (OVEditorDocument* open : dc->documents()) {
            auto* d = dynamic_cast<OVDoEditDocument*>(open);
            if (d && !d->filePath().isEmpty() && d->filePath() == abs) {
                if (encoding) d->setEncoding(encoding);
                d->showFront();
                return d;
            }
        }
    int error = 0;
    OVDoEditDocument* d = documentWithContentsOfFile(abs, encoding, &error);
    if (d) {
        show(d);
        if (dc) dc->ov_noteNewRecentDocument(d);
        return d;
    }
    // Only a file that is not there starts a new one under its name: a
    // file that could not be read must not be overwritten by a first Save.
    if (error == FileNoSuchFileError || error == FileReadNoSuchFileError) {
        d = new OVDoEditDocument;
        if (encoding) d->setEncoding(encoding);
        d->path_ = abs;
        // Not there yet: a file that appears meanwhile is another program's.
        d->noteDisk(file_disk_stamp_of(abs));
        return show(d);
    }
    char message[1024];
    char informative[256];
    loc_format(message, sizeof message, "ui_ex", "MSGBOX_DOCUMENT_COULD_NOT_BE_OPENED_FMT", "%s",
               QFileInfo(abs).fileName().toUtf8().constData());
    loc_format(informative, sizeof informative, "ui_ex", "MSGBOX_ERROR_FMT", "%ld", static_cast<long>(error));
    gui_alert_critical(QString::fromUtf8(message), error == FileReadNotRegularError
                                                       ? localizedUIEXStringForCKey("DOEDIT_MSGBOX_NOT_A_REGULAR_FILE")
                                                       : QString::fromUtf8(informative));
    return nullptr;
}

bool OVDoEditDocument::dataRepresentation(QByteArray* out) const
{
    out->clear();
    const OVDoEditView* v = textView();
    QByteArray text = v ? v->textData() : sourceCode();
    if (!text.isEmpty() && !text.endsWith('\n') && !text.endsWith('\r'))
        text += v ? v->EOLString() : QByteArrayLiteral("\n");
    return doedit_encode_from_utf8(text, encoding(), out);
}

bool OVDoEditDocument::saveToPath(const QString& path, SaveOperationType op)
{
    const uint64_t before = encoding_;
    if (op == SaveOperation || op == SaveAsOperation) setEncoding(save_encoding_);
    if (op == SaveOperation || op == SaveAsOperation)
        if (OVDoEditView* v = textView()) doedit_normalize_line_endings_with_warning(*v);
    auto fail = [&](const char* message_key, const QString& informative) {
        encoding_ = before;
        gui_alert_critical(localizedUIEXStringForCKey(message_key), informative);
        return false;
    };
    QByteArray bytes;
    if (!dataRepresentation(&bytes))
        return fail("MSGBOX_PROBLEM_SAVING_TO_DISK", localizedUIEXStringForCKey("DOEDIT_MSGBOX_ENCODING_CANNOT_HOLD_TEXT"));
    const QByteArray fs = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    file_dest dest;
    file_stage stage;
    if (file_dest_find(fs.constData(), &dest) != 0 || dest.is_dir || stage.open(dest) != 0)
        return fail("MSGBOX_PROBLEM_SAVING_TO_DISK", QString::fromLocal8Bit(strerror(errno)));
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(stage.fd(), p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("MSGBOX_PROBLEM_SAVING_TO_DISK", QString::fromLocal8Bit(strerror(errno)));
        p += n;
        left -= n;
    }
    struct stat st {};
    const mode_t mode = dest.exists && ::stat(dest.path.c_str(), &st) == 0 ? (st.st_mode & 07777) : file_user_mode(0);
    if (stage.commit(mode) != 0) return fail("MSGBOX_PROBLEM_SAVING_TO_DISK", QString::fromLocal8Bit(strerror(errno)));
    if (op == SaveOperation || op == SaveAsOperation) {
        setFilePath(QFileInfo(path).absoluteFilePath());
        noteDisk(file_disk_stamp_of(path_));
        updateChangeCount(ChangeCleared);
        if (OVDocumentController* dc = OVDocumentController::sharedDocumentController()) dc->ov_noteNewRecentDocument(this);
    }
    return true;
}

bool OVDoEditDocument::saveDocument()
{
    if (path_.isEmpty()) return saveDocumentAs();
    return saveToPath(path_, SaveOperation);
}

void OVDoEditDocument::saveDocumentChecked(std::function<void(bool saved)> done)
{
    if (path_.isEmpty()) {
        const bool saved = saveDocumentAs();
        if (done) done(saved);
        return;
    }
    std::weak_ptr<int> alive = life_;
    checkDisk(true, [this, alive, done](bool go_on) {
        if (alive.expired()) return;
        const bool saved = go_on && saveToPath(path_, SaveOperation);
        if (done) done(saved);
    });
}

bool OVDoEditDocument::saveDocumentAs()
{
    QString name = displayName();
    if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".do");
    const QString dir = path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
    ov_filter_list filters;
    for (const QString& t : writableTypes()) filters.push_back({t, QStringLiteral("*.") + t});
    filters.push_back({localizedUIEXStringForCKey("FILE_TYPE_ALL_FILES"), QStringLiteral("*.*")});
    int selected = 0;
    QString chosen;
    if (!runSavePanelWithTitle(QString(), dir, name, &filters, &selected, &chosen)) return false;
    return saveToPath(chosen, SaveAsOperation);
}

void doed_open_path(const char* path)
{
    OVDoEditDocument::createNewDocumentWithPath(path ? QString::fromUtf8(path) : QString(),
                                                OVDoEditDocument::defaultEncoding());
}
