/*
 * Builds and runs the Open and Save panels, with an optional accessory that offers file formats
 * and text encodings. A caller makes a panel with ov_file_panel, may add an accessory with
 * ov_panel_set_accessory, and hands it to ov_run_panel, which runs it modally and schedules its
 * deletion. The chosen format drives which files are enabled, the default suffix and whether the
 * encodings box shows. In a save panel, the typed name and the format also follow each other. The
 * functions at the end wrap these steps for callers with C strings.
 */
#include "gui/shell/file_panels.h"

#include <unicode/ucnv.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"

namespace {

// Sets the top bit on a small code, which keeps these numbers apart from the short ones in the
// table: ext_enc(0x0203) is 0x80000203.
constexpr uint32_t ext_enc(uint32_t c) { return 0x80000000u + c; }

// The encodings in the pop-up's order, 0 between the groups; the ICU name
// decides whether an entry is offered (ICU lacks several of the old Mac
// and Chinese code pages, and the escaped 7-bit form).
struct enc_row {
    // This number is the value stored with the pop-up's entry and returned by selectedEncoding.
    // Zero is reserved for a gap between groups and cannot name an encoding.
    uint32_t number;
    const char* name;
    // Null means that no converter is tried, so the row is never offered.
    const char* icu;
};
const enc_row fp_encoding_rows[] = {
    {4, "Unicode (UTF-8)", "UTF-8"},
    {10, "Unicode (UTF-16)", "UTF-16"},
    {0x90000100u, "Unicode (UTF-16BE)", "UTF-16BE"},
    {0x94000100u, "Unicode (UTF-16LE)", "UTF-16LE"},
    {0, nullptr, nullptr},
    {30, "Western (Mac OS Roman)", "macintosh"},
    {ext_enc(0x0001), "Japanese (Mac OS)", "x-mac-japanese"},
    {ext_enc(0x0002), "Traditional Chinese (Mac OS)", "x-mac-trad-chinese"},
    {ext_enc(0x0003), "Korean (Mac OS)", "x-mac-korean"},
    {ext_enc(0x0004), "Arabic (Mac OS)", "x-mac-arabic"},
    {ext_enc(0x0005), "Hebrew (Mac OS)", "x-mac-hebrew"},
    {ext_enc(0x0006), "Greek (Mac OS)", "x-mac-greek"},
    {ext_enc(0x0007), "Cyrillic (Mac OS)", "x-mac-cyrillic"},
    {ext_enc(0x0019), "Simplified Chinese (Mac OS)", "x-mac-simp-chinese"},
    {ext_enc(0x001D), "Central European (Mac OS)", "x-mac-centraleurroman"},
    {ext_enc(0x0023), "Turkish (Mac OS)", "x-mac-turkish"},
    {ext_enc(0x0025), "Icelandic (Mac OS)", "x-mac-icelandic"},
    {0, nullptr, nullptr},
    {5, "Western (ISO Latin 1)", "ISO-8859-1"},
    {9, "Central European (ISO Latin 2)", "ISO-8859-2"},
    {ext_enc(0x0203), "Western (ISO Latin 3)", "ISO-8859-3"},
    {ext_enc(0x0204), "Central European (ISO Latin 4)", "ISO-8859-4"},
    {ext_enc(0x0205), "Cyrillic (ISO 8859-5)", "ISO-8859-5"},
    {ext_enc(0x0206), "Arabic (ISO 8859-6)", "ISO-8859-6"},
    {ext_enc(0x0207), "Greek (ISO 8859-7)", "ISO-8859-7"},
    {ext_enc(0x0208), "Hebrew (ISO 8859-8)", "ISO-8859-8"},
    {ext_enc(0x0209), "Turkish (ISO Latin 5)", "ISO-8859-9"},
    {ext_enc(0x020A), "Nordic (ISO Latin 6)", "ISO-8859-10"},
    {ext_enc(0x020B), "Thai (ISO 8859-11)", "ISO-8859-11"},
    {ext_enc(0x020D), "Baltic (ISO Latin 7)", "ISO-8859-13"},
    {ext_enc(0x020E), "Celtic (ISO Latin 8)", "ISO-8859-14"},
    {ext_enc(0x020F), "Western (ISO Latin 9)", "ISO-8859-15"},
    {ext_enc(0x0210), "Romanian (ISO Latin 10)", "ISO-8859-16"},
    {0, nullptr, nullptr},
    {12, "Western (Windows Latin 1)", "windows-1252"},
    {15, "Central European (Windows Latin 2)", "windows-1250"},
    {11, "Cyrillic (Windows)", "windows-1251"},
    {13, "Greek (Windows)", "windows-1253"},
    {14, "Turkish (Windows Latin 5)", "windows-1254"},
    {ext_enc(0x0505), "Hebrew (Windows)", "windows-1255"},
    {ext_enc(0x0506), "Arabic (Windows)", "windows-1256"},
    {ext_enc(0x0507), "Baltic (Windows)", "windows-1257"},
    {ext_enc(0x0508), "Vietnamese (Windows)", "windows-1258"},
    {0, nullptr, nullptr},
    {ext_enc(0x0400), "Latin-US (DOS)", "IBM437"},
    {8, "Japanese (Shift JIS)", "Shift_JIS"},
    {ext_enc(0x0421), "Simplified Chinese (Windows, DOS)", "windows-936"},
    {ext_enc(0x0422), "Korean (Windows, DOS)", "windows-949"},
    {ext_enc(0x0423), "Traditional Chinese (Windows, DOS)", "windows-950"},
    {0, nullptr, nullptr},
    {3, "Japanese (EUC)", "EUC-JP"},
    {ext_enc(0x0930), "Simplified Chinese (EUC)", "EUC-CN"},
    {ext_enc(0x0931), "Traditional Chinese (EUC)", "EUC-TW"},
    {ext_enc(0x0940), "Korean (EUC)", "EUC-KR"},
    {0, nullptr, nullptr},
    {21, "Japanese (ISO 2022-JP)", "ISO-2022-JP"},
    {ext_enc(0x0A01), "Japanese (Shift JIS X0213)", "ibm-942_P12A-1999"},
    {7, "Non-lossy ASCII", nullptr},
};

// Opens a converter for the name and closes it again, just to learn whether ICU has one. The null
// test matters because ucnv_open takes a null name as a request for the default converter and
// would succeed.
bool icu_converts(const char* name)
{
    if (!name) return false;
    UErrorCode e = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name, &e);
    if (U_FAILURE(e) || !c) return false;
    ucnv_close(c);
    return true;
}

// The encoding's number travels as the item's data, which select_encoding and encoding_of rely on.
// Positions cannot serve instead, as they shift with the converters that ICU has and with the
// separators.
void fill_encodings(QComboBox* box)
{
    box->clear();
    for (const ov_encoding_item& e : OVAccessoryViewController::encodings()) {
        if (e.number == 0) box->insertSeparator(box->count());
        else box->addItem(e.name, QVariant::fromValue(e.number));
    }
}

// A number that is not offered leaves the current choice as it was.
void select_encoding(QComboBox* box, uint32_t number)
{
    const int i = box->findData(QVariant::fromValue(number));
    if (i >= 0) box->setCurrentIndex(i);
}

// Answers 0 when the current item carries no data, as in an empty box.
uint32_t encoding_of(const QComboBox* box)
{
    const QVariant v = box->currentData();
    return v.isValid() ? v.value<uint32_t>() : 0;
}

// Disables the entries the accessory does not let through; folders stay
// open so that the user can walk into them.
class fp_enable_filter : public QSortFilterProxyModel {
public:
    explicit fp_enable_filter(const OVAccessoryViewController* acc, QObject* parent)
        : QSortFilterProxyModel(parent), acc_(acc)
    {
    }
    // The view asks for these flags as it draws and selects. Rows are not filtered out, so a file
    // that does not fit stays visible but cannot be chosen. The index belongs to the proxy and
    // must be mapped before the file system model can give its path.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
        const auto* fs = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!fs || !acc_) return f;
        if (!acc_->shouldShowFilename(fs->filePath(mapToSource(index)))) f &= ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return f;
    }
    void refresh() { invalidate(); }

private:
    // A QPointer, since the accessory and this model are separate children of the panel and either
    // may be destroyed first; a null one lets the ordinary flags through.
    QPointer<const OVAccessoryViewController> acc_;
};

QString fp_text(const QString& key, bool localize) { return localize ? localizedUIEXStringForKey(key) : key; }

}  // namespace

// Reads label and pattern in turn: "Data|*.dta|All|*.*" gives two filters. A last part without a
// partner is dropped, and so is a pair with both halves empty, so an empty text gives an empty
// list.
ov_filter_list ov_filters_from_bars(const QString& text)
{
    ov_filter_list out;
    const QStringList parts = text.split('|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty() || !parts[i + 1].isEmpty()) out.push_back({parts[i], parts[i + 1]});
    return out;
}

// Drops the first two characters without checking that they are "*.". So "*.dta" gives "dta",
// while "*.*" gives "*" and "*.**" gives "**", the two markers that the accessory treats
// specially.
QString ov_pattern_extension(const QString& pattern)
{
    if (pattern.size() < 3) return QString();
    return pattern.mid(2);
}

// What the "**" marker stands for. Lookups use lowered suffixes, so entries must be in lower case
// and without a dot.
const QStringList& knownOrvelTypes()
{
    static const QStringList types = {"ado", "class", "dlg", "do", "dta", "gph", "hlp", "idlg", "ihlp", "log",
                                      "mnu", "ovhlp", "ovpr", "ovsem", "ovtx", "scheme", "style", "trelm"};
    return types;
}

// The known types without dta, gph, ovpr and ovsem. Being listed here can bring up the encodings
// box, so a format that is not text does not belong in it.
const QStringList& readableTypes()
{
    static const QStringList types = {"ado", "class", "dlg", "do", "hlp", "idlg", "ihlp", "log",
                                      "mnu", "ovhlp", "ovtx", "scheme", "style", "trelm"};
    return types;
}

const std::vector<ov_encoding_item>& OVAccessoryViewController::encodings()
{
    // Built once: which converters ICU has does not change in a run.
    static const std::vector<ov_encoding_item> list = [] {
        std::vector<ov_encoding_item> v;
        for (const enc_row& r : fp_encoding_rows) {
            if (r.number == 0) {
                // A gap is added only after a real entry, so a group for which ICU has no
                // converter does not leave two separators in a row or one at the top. The loop
                // after this one removes gaps left at the end.
                if (!v.empty() && v.back().number != 0) v.push_back({});
                continue;
            }
            if (icu_converts(r.icu)) v.push_back({r.number, QString::fromUtf8(r.name), r.icu});
        }
        while (!v.empty() && v.back().number == 0) v.pop_back();
        return v;
    }();
    return list;
}

// The panel is only remembered here, not made the parent; ownership passes when
// ov_panel_set_accessory adds the widget to the panel's layout. Until then the accessory can
// already be filled and given a selection.
OVAccessoryViewController::OVAccessoryViewController(QFileDialog* panel, bool, bool localize)
    : QWidget(nullptr), panel_(panel), localize_(localize)
{
    // The encodings flag changes nothing here: the selection alone shows the box.
    setObjectName("accessoryView");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* type_label = new QLabel(fp_text("LBL_FILE_FORMAT", true), this);
    button_ = new QComboBox(this);
    button_->setObjectName("fileTypeButton");
    button_->setProperty(KIT_PANEL_TYPES, true);
    row->addWidget(type_label);
    row->addWidget(button_, 1);
    l->addLayout(row);
    encodings_box_ = new QWidget(this);
    encodings_box_->setObjectName("encodingsBox");
    auto* er = new QHBoxLayout(encodings_box_);
    er->setContentsMargins(0, 0, 0, 0);
    er->addWidget(new QLabel(fp_text("LBL_ENCODING", true), encodings_box_));
    encodings_button_ = new QComboBox(encodings_box_);
    encodings_button_->setObjectName("encodingsButton");
    er->addWidget(encodings_button_, 1);
    l->addWidget(encodings_box_);
    populateEncodings();
    encodings_box_->hide();
    // The activated signal comes only from the user's choice, not from setCurrentIndex. That is
    // why setSelectedItem has to call setRequiredFileType itself.
    QObject::connect(button_, &QComboBox::activated, this, [this](int i) { setRequiredFileType(i); });
}

OVAccessoryViewController::~OVAccessoryViewController() = default;

void OVAccessoryViewController::populateEncodings() { fill_encodings(encodings_button_); }

// Replaces the earlier filters and selects the first one. The patterns are kept as bare
// extensions, in the order in which they were given.
void OVAccessoryViewController::addFilters(const ov_filter_list& filters)
{
    button_->clear();
    extensions_.clear();
    for (const ov_file_filter& f : filters) {
        for (const QString& p : f.patterns.split(';', Qt::SkipEmptyParts))
            if (f.patterns.size() >= 3) extensions_ << ov_pattern_extension(p.trimmed());
        QString shown = f.label;
        if (localize_) {
            shown = localizedUIEXStringForKey(f.label);
            // A localized label gets its pattern added, as in "Label (*.dta)", except for "*.**",
            // which is a marker of this program and means nothing to a user. Passing both values
            // in one arg call keeps a percent sign in the label from being taken for a
            // placeholder.
            if (f.patterns != QLatin1String("*.**")) shown = QStringLiteral("%1 (%2)").arg(shown, f.patterns);
        }
        button_->addItem(shown);
    }
    setSelectedItem(0);
}

// An index out of range is ignored, so a remembered index that no longer fits leaves the first
// format selected after addFilters.
void OVAccessoryViewController::setSelectedItem(int index)
{
    if (index < 0 || index >= button_->count()) return;
    button_->setCurrentIndex(index);
    setRequiredFileType(index);
}

int OVAccessoryViewController::selectedItem() const { return button_->currentIndex(); }

uint32_t OVAccessoryViewController::selectedEncoding() const { return encoding_of(encodings_button_); }

void OVAccessoryViewController::setSelectedEncoding(uint32_t number) { select_encoding(encodings_button_, number); }

// Looks the extension up by the pop-up's position; without filters the answer is an empty string.
QString OVAccessoryViewController::activeExtension() const
{
    const int i = button_->currentIndex();
    return i >= 0 && i < extensions_.size() ? extensions_[i] : QString();
}

bool OVAccessoryViewController::shouldShowFilename(const QString& path) const
{
    const QFileInfo fi(path);
    // A dangling link does not exist but is still a link, so it gets past this test. It is refused
    // one step later, when its target is tested and found missing.
    if (!fi.exists() && !fi.isSymLink()) return false;
    if (fi.isSymLink()) {
        const QString target = fi.symLinkTarget();
        if (target.isEmpty() || target == fi.absoluteFilePath()) return false;
        // The target decides: a link named "latest" that points to "auto.dta" is enabled when dta
        // files are, whatever its own name looks like.
        return shouldShowFilename(target);
    }
    // A folder stays open to browsing under any format, except a macOS bundle, which is a folder
    // presented as a single item.
    if (fi.isDir()) return !fi.isBundle();
    if (extensions_.isEmpty()) return true;
    const QString active = activeExtension();
    // Only the part after the last dot counts, in lower case. The active extension is compared as
    // given, so filter patterns have to be written in lower case.
    const QString ext = fi.suffix().toLower();
    if (active == QLatin1String("*")) return true;
    if (active == QLatin1String("**")) return knownOrvelTypes().contains(ext);
    return ext == active;
}

// Applies a format to the panel: first the allowed extensions, then the default suffix, then the
// enabled files and the encodings box. With "*.dta" the list is just "dta", and the name "auto" is
// saved as "auto.dta". With "*.**" it holds 18 types, so no suffix is added.
void OVAccessoryViewController::setRequiredFileType(int index)
{
    const QString active = index >= 0 && index < extensions_.size() ? extensions_[index] : QString();
    if (active == QLatin1String("*")) allowed_now_.clear();
    else if (active == QLatin1String("**")) allowed_now_ = knownOrvelTypes();
    else if (!allowed_at_start_.isEmpty()) allowed_now_ = allowed_at_start_;
    else allowed_now_ = active.isEmpty() ? QStringList() : QStringList{active};
    // A save panel puts the one extension asked for on a name without one.
    if (panel_) panel_->setDefaultSuffix(allowed_now_.size() == 1 ? allowed_now_[0] : QString());
    // The panel does not notice a change of format on its own, so the enabled state and the
    // encodings box are worked out again, the latter for the file that is already current.
    refreshOpenPanel();
    panelSelectionDidChange(current_);
}

namespace {

// A name's extension as the list names it ("jpeg" is a "jpg", "tiff" a "tif").
QString fp_listed_extension(const QString& name)
{
    const QString ext = QFileInfo(name).suffix().toLower();
    if (ext == QLatin1String("jpeg")) return QStringLiteral("jpg");
    if (ext == QLatin1String("tiff")) return QStringLiteral("tif");
    return ext;
}

}  // namespace

void OVAccessoryViewController::followName(const QString& name)
{
    const QString ext = fp_listed_extension(name);
    // Of two items with the extension (two JPEG qualities) the one chosen stays.
    if (ext.isEmpty() || ext == activeExtension()) return;
    // An extension that no format has leaves the choice alone. Going through setSelectedItem sends
    // no activated signal, so the name being typed is not rewritten in return.
    const qsizetype i = extensions_.indexOf(ext);
    if (i >= 0) setSelectedItem(static_cast<int>(i));
}

QString OVAccessoryViewController::nameForItem(const QString& name, int index) const
{
    const QString ext = index >= 0 && index < extensions_.size() ? extensions_[index] : QString();
    if (ext.isEmpty() || ext == QLatin1String("*") || ext == QLatin1String("**")) return name;
    const QString has = fp_listed_extension(name);
    // Only an extension that is itself one of the formats gets replaced. With png chosen,
    // "graph.jpeg" becomes "graph.png", while "results.v2" stays whole because "v2" is no format.
    // With jpg chosen, "graph.jpeg" is left as it is.
    if (has.isEmpty() || has == ext || !extensions_.contains(has)) return name;
    // Cuts by the suffix as typed, not by the listed form: "jpeg" is four characters long although
    // it is listed as "jpg".
    return name.left(name.size() - QFileInfo(name).suffix().size()) + ext;
}

void OVAccessoryViewController::refreshOpenPanel()
{
    if (!panel_) return;
    // The filter is absent until ov_panel_set_accessory installs it, while addFilters may already
    // have led here. The class has no Q_OBJECT macro, so dynamic_cast is used to recognize it.
    if (auto* f = dynamic_cast<fp_enable_filter*>(panel_->proxyModel())) f->refresh();
}

// Decides whether an encoding can matter for the current file. A MIME type known for the extension
// settles it, by whether the type inherits text/plain; otherwise the chosen format and
// readableTypes decide. Folders and names without an extension skip the MIME step.
void OVAccessoryViewController::panelSelectionDidChange(const QString& current)
{
    current_ = current;
    const QString ext = QFileInfo(current).suffix().toLower();
    static const QMimeDatabase mimes;
    if (!ext.isEmpty()) {
        // Matches a made-up name by extension alone, so the file's content is not read as the user
        // moves through the list.
        const QMimeType t = mimes.mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension);
        if (t.isValid() && !t.isDefault()) return enableEncodingsBox(t.inherits(QStringLiteral("text/plain")));
    }
    if (extensions_.isEmpty()) return enableEncodingsBox(false);
    const QString active = activeExtension();
    bool show = false;
    // Under "all files" an extension that the MIME database does not know still gets the box,
    // since such a file may well be text.
    if (active == QLatin1String("*")) show = !ext.isEmpty();
    else if (active == QLatin1String("**")) show = readableTypes().contains(ext);
    if (readableTypes().contains(ext)) show = true;
    enableEncodingsBox(show);
}

void OVAccessoryViewController::enableEncodingsBox(bool on)
{
    // Kept apart from the widget, whose isVisible is also false as long as the panel around it is
    // not on screen.
    box_shown_ = on;
    encodings_box_->setVisible(on);
}

// The encodings pop-up alone, without formats. It shares its helpers with the larger accessory, so
// the list and the numbers are the same in both.
OVEncodingAccessoryViewController::OVEncodingAccessoryViewController() : QWidget(nullptr)
{
    setObjectName("encodingAccessoryView");
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(localizedUIEXStringForCKey("LBL_ENCODING"), this));
    encodings_button_ = new QComboBox(this);
    encodings_button_->setObjectName("encodingsButton");
    l->addWidget(encodings_button_, 1);
    populateEncodings();
}

void OVEncodingAccessoryViewController::populateEncodings() { fill_encodings(encodings_button_); }
uint32_t OVEncodingAccessoryViewController::selectedEncoding() const { return encoding_of(encodings_button_); }
void OVEncodingAccessoryViewController::setSelectedEncoding(uint32_t number) { select_encoding(encodings_button_, number); }

// Qt's own file panel, which every Open and Save opens: its buttons have no
// names of ours, so they go by their titles.
const kit_modal_window fp_modal{"filePanel", {"Cancel", "Escape", "manager-close"}};

// The caller owns the result until ov_run_panel, which schedules its deletion.
QFileDialog* ov_file_panel(bool save, const QString& title)
{
    // A panel belongs to the window it serves: it stays over that window,
    // which is in front again once the panel is answered.
    // Never another panel.
    QWidget* served = kit_key_window();
    if (served) served = served->window();
    // If a file panel is itself the key window, the search climbs to the window that panel belongs
    // to. When there is none, the new panel has no parent.
    while (served && qobject_cast<QFileDialog*>(served))
        served = served->parentWidget() ? served->parentWidget()->window() : nullptr;
    auto* d = new QFileDialog(served);
    d->setObjectName("filePanel");
    // Needed by the accessory code, which hides child widgets, adds to the layout and sets a proxy
    // model; a native panel offers none of these.
    d->setOption(QFileDialog::DontUseNativeDialog, true);
    d->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!title.isEmpty()) d->setWindowTitle(title);
    return d;
}

// Call it after setAcceptMode has been decided, because the link between name and format is made
// only for a save panel. Adding the accessory to the layout makes it a child of the panel.
void ov_panel_set_accessory(QFileDialog* panel, QWidget* accessory)
{
    // The dialog's own type pop-up gives way to the accessory's.
    for (const char* name : {"fileTypeCombo", "fileTypeLabel"})
        if (auto* w = panel->findChild<QWidget*>(name)) w->hide();
    auto* grid = qobject_cast<QGridLayout*>(panel->layout());
    // A new last row across all columns, so the dialog's own rows keep their places.
    if (grid) grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
    else panel->layout()->addWidget(accessory);
    if (auto* acc = dynamic_cast<OVAccessoryViewController*>(accessory)) {
        panel->setProxyModel(new fp_enable_filter(acc, panel));
        QObject::connect(panel, &QFileDialog::currentChanged, acc,
                         [acc](const QString& p) { acc->panelSelectionDidChange(p); });
        // The name typed and the format chosen agree.
        auto* field = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (field && panel->acceptMode() == QFileDialog::AcceptSave) {
            // The textEdited signal comes from typing only. The setText call below does not raise
            // it, so the two connections cannot set each other off.
            QObject::connect(field, &QLineEdit::textEdited, acc, [acc](const QString& t) { acc->followName(t); });
            QObject::connect(acc->button(), &QComboBox::activated, field, [acc, field](int i) {
                const QString name = acc->nameForItem(field->text(), i);
                if (name != field->text()) field->setText(name);
            });
        }
    }
}

// Runs the panel once and fills paths with absolute names. The list is emptied first, so it is
// also empty after a cancel, and true means that it holds at least one path.
bool ov_run_panel(QFileDialog* panel, QStringList* paths)
{
    paths->clear();
    kit_window_register("filePanel", panel);
    const bool ok = kit_modal_run(panel) == QDialog::Accepted;
    if (ok)
        for (const QString& p : panel->selectedFiles()) *paths << QFileInfo(p).absoluteFilePath();
    // Deferred deletion lets callers read the accessory or the selected filter right after this
    // returns. They must not keep the panel beyond that or run it again.
    panel->deleteLater();
    return ok && !paths->isEmpty();
}

QString ov_panel_path(bool save, const QString& title, const QString& name, const QStringList& filters, int* filter)
{
    QFileDialog* d = ov_file_panel(save, title);
    if (!save) d->setFileMode(QFileDialog::ExistingFile);
    if (!filters.isEmpty()) {
        d->setNameFilters(filters);
        // On entry *filter is the index to preselect; null, zero and negative values all mean the
        // first filter.
        d->selectNameFilter(filters.value(filter && *filter > 0 ? *filter : 0));
    }
    if (!name.isEmpty()) d->selectFile(name);
    QStringList chosen;
    if (!ov_run_panel(d, &chosen)) return QString();
    // On success *filter becomes the index of the filter in use, or -1 when that filter is not in
    // the list. A cancel leaves it untouched.
    if (filter) *filter = static_cast<int>(filters.indexOf(d->selectedNameFilter()));
    return chosen.value(0);
}

bool runSavePanelWithTitle(const QString& title, const QString& directory, const QString& defaultName,
                           const ov_filter_list* filters, int* selected, QString* path)
{
    QFileDialog* d = ov_file_panel(true, title);
    OVAccessoryViewController* acc = nullptr;
    if (filters && !filters->empty()) {
        acc = new OVAccessoryViewController(d);
        acc->addFilters(*filters);
        acc->setSelectedItem(selected ? *selected : 0);
        ov_panel_set_accessory(d, acc);
    }
    if (!directory.isEmpty()) d->setDirectory(directory);
    // Comes after setDirectory, since a bare name is taken relative to the panel's current folder.
    d->selectFile(defaultName);
    QStringList chosen;
    const bool ok = ov_run_panel(d, &chosen);
    // The chosen format is written back even after a cancel, whereas path is set only on success.
    if (selected && acc) *selected = acc->selectedItem();
    if (ok) *path = chosen.value(0);
    return ok;
}

bool runSavePanelWithTitle(const QString& title, const QString& directory, const QString& defaultName,
                           const QString& defaultType, QString* path)
{
    QFileDialog* d = ov_file_panel(true, title);
    // This variant has one fixed type and no accessory: with "ovpr", the name "study" comes back
    // as "study.ovpr".
    d->setDefaultSuffix(defaultType);
    d->setNameFilter(QStringLiteral("*.") + defaultType);
    if (!directory.isEmpty()) d->setDirectory(directory);
    d->selectFile(defaultName);
    QStringList chosen;
    const bool ok = ov_run_panel(d, &chosen);
    if (ok) *path = chosen.value(0);
    return ok;
}

QString OVFilePanel::openPanelGetPath(bool directory)
{
    QFileDialog* d = ov_file_panel(false, localizedUIEXStringForCKey(directory ? "OPEN_TITLE_CHOOSE_A_DIRECTORY"
                                                                               : "OPEN_TITLE_CHOOSE_A_FILE"));
    d->setLabelText(QFileDialog::Accept, localizedUIEXStringForCKey("BTN_CHOOSE"));
    if (directory) {
        d->setFileMode(QFileDialog::Directory);
        d->setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        d->setFileMode(QFileDialog::ExistingFiles);
    }
    QStringList chosen;
    if (!ov_run_panel(d, &chosen)) return QString();
    return chosen.value(0);  // of several files, the first
}

int gui_open_panel_path_qt(char* buf)
{
    // The buffer starts as an empty string, so a cancel leaves the caller with a valid one along
    // with the answer 0. A path that cannot be converted also answers 0.
    buf[0] = 0;
    const QString path = OVFilePanel::openPanelGetPath(false);
    if (path.isEmpty()) return 0;
    return getOrvelFileSystemRepresentation(path, buf) ? 1 : 0;
}

// A null title, filter or current is read as an empty string. The current name is used only when
// saving; an open panel ignores it.
int gui_window_file_panel(int save, const char* title, const char* filter, const char* current, char* out)
{
    out[0] = 0;
    const QString t = stringWithOrvelString(title ? title : "");
    const ov_filter_list filters = ov_filters_from_bars(stringWithOrvelString(filter ? filter : ""));
    QString path;
    bool ok = false;
    if (save) {
        const QFileInfo cur(stringWithOrvelString(current ? current : ""));
        const QString dir = current && *current ? cur.path() : QString();
        // QFileInfo gives "." as the folder of a bare name such as "auto.dta". That is turned into
        // no folder at all, so the panel keeps its own starting place, while "results/auto.dta"
        // starts it in "results".
        ok = runSavePanelWithTitle(t, dir == QLatin1String(".") ? QString() : dir, cur.fileName(),
                                   filters.empty() ? nullptr : &filters, nullptr, &path);
    } else {
        QFileDialog* d = ov_file_panel(false, t);
        d->setFileMode(QFileDialog::ExistingFile);
        OVAccessoryViewController* acc = nullptr;
        if (!filters.empty()) {
            // The labels are the program's words, shown as written.
            acc = new OVAccessoryViewController(d, false, false);
            acc->addFilters(filters);
            acc->setSelectedItem(0);
            ov_panel_set_accessory(d, acc);
        }
        QStringList chosen;
        ok = ov_run_panel(d, &chosen);
        path = chosen.value(0);
    }
    if (!ok || path.isEmpty()) return 0;
    return getOrvelFileSystemRepresentation(path, out) ? 1 : 0;
}
