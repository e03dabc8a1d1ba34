/*
 * Shows a dialog that cuts the clipboard's text into cells and previews the result, then hands the
 * chosen options to a callback. The opener calls setup, which makes a private dataset, picks a
 * likely delimiter and fills the preview. Changing a radio button, a box or the user's character
 * runs loadData, which starts a new parser, empties that dataset and refills it. The table model
 * reads the same dataset, so it is detached while the data change and reset afterwards. Paging
 * only moves the model's page over columns already loaded. OK runs the callback before the dialog
 * ends.
 */
#include "gui/importdialogs/imp_paste_special.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/fmt.h"
#include "core/strutil.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "dataeditor/de_cliptext.h"
#include "fileio/text/varname.h"
#include "gui/importdialogs/imp_preview_model.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/main/vars_model.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "unicode/loc_tables.h"

const kit_modal_window ips_modal{"PasteSpecial", {"ok", "cancel", "Escape", "manager-close"}};

namespace {

constexpr uint64_t IPS_ROW_LIMIT = IMP_PASTE_PREVIEW_ROWS + 1;  // a names row and 50 rows
constexpr int IPS_WIDTH_MAX = 100;                             // bytes of a preview variable
constexpr size_t IPS_SHOWN_MAX = 99;                           // bytes of a text cell shown
const char* const IPS_NO_PREVIEW_MEMORY = "Unable to allocate memory for preview.";

QString ips_ex(const char* key) { return localizedUIEXStringForCKey(key); }

// fmt lists the types of args, so the two have to agree in number and type. When loc_format
// returns null, the key itself becomes the text.
template <typename... A>
QString ips_fmt(const char* key, const char* fmt, A... args)
{
    char buf[1024];
    const char* s = loc_format(buf, sizeof buf, "ui_ex", key, fmt, args...);
    return s ? stringWithOrvelString(s) : QString::fromLatin1(key);
}

// The clipboard's text in UTF-8; lossy when some of it (a lone surrogate)
// has no UTF-8 form.
bool ips_read_text(void*, std::string* text, bool* lossy)
{
    const QMimeData* m = QApplication::clipboard()->mimeData();
    if (!m || !m->hasText()) return false;
    QStringEncoder enc(QStringEncoder::Utf8);
    // The encoder does its work when its result becomes the byte array, so hasError can be asked
    // only after this line.
    const QByteArray b = enc(m->text());
    *lossy = enc.hasError();
    text->assign(b.constData(), static_cast<size_t>(b.size()));
    return true;
}

bool ips_ask_lossy(void*)
{
    kit_alert a;
    a.style = KIT_ALERT_INFORMATIONAL;
    a.message = ips_ex("DATA_EDITOR_MSGBOX_LOSSY_UTF8_CONVERSION_WARNING_1");
    a.informative = ips_ex("DATA_EDITOR_MSGBOX_LOSSY_UTF8_CONVERSION_WARNING_2");
    a.buttons = {{ips_ex("BTN_ALLOW_LOSSY_CONVERSION"), 1000, QStringLiteral("Return")},
                 {ips_ex("BTN_CANCEL"), 1001, QStringLiteral("Escape")}};
    return kit_alert_run(a) == 1000;
}

struct ips_parser_free {
    void operator()(TC_Parser* p) const { tc_free(p); }
};
using ips_parser = std::unique_ptr<TC_Parser, ips_parser_free>;

// A parser that reads the clipboard through the two callbacks above. It is null when tc_new fails,
// so callers test it first; the smart pointer frees it on every return path.
ips_parser ips_new_parser()
{
    ips_parser p(tc_new());
    if (!p) return p;
    tc_source src;
    src.read = ips_read_text;
    src.ask_lossy = ips_ask_lossy;
    tc_set_source(p.get(), src);
    return p;
}

void ips_no_memory_alert()
{
    gui_alert_critical(QString::fromLatin1(IPS_NO_PREVIEW_MEMORY), QString(), ips_ex("BTN_OK"));
}

}  // namespace

OVPasteSpecialDialog::OVPasteSpecialDialog(QWidget* parent, paste_fn paste) : QDialog(parent), paste_(std::move(paste))
{
    setObjectName("PasteSpecial");
    setWindowTitle(ips_ex("PASTE_SPECIAL_TITLE"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* matrix = new QWidget(this);
    matrix->setObjectName("radioMatrix");
    auto* ml = new QGridLayout(matrix);
    ml->setContentsMargins(0, 0, 0, 0);
    radios_ = new QButtonGroup(this);
    const struct {
        const char* name;
        const char* key;
    } choices[] = {{"radioTab", "PASTE_SPECIAL_RAD_TAB"},
                   {"radioComma", "PASTE_SPECIAL_RAD_COMMA"},
                   {"radioBlank", "PASTE_SPECIAL_RAD_SPACE"},
                   {"radioWhitespace", "PASTE_SPECIAL_RAD_WHITESPACE"},
                   {"radioUser", "PASTE_SPECIAL_RAD_CUSTOM"}};
    // The tag is three things at once: the button's id, its grid row and the case that delimiter()
    // switches on. Reordering choices therefore changes which delimiter a button means.
    for (int tag = 0; tag < 5; ++tag) {
        auto* r = new QRadioButton(ips_ex(choices[tag].key), matrix);
        r->setObjectName(QString::fromLatin1(choices[tag].name));
        radios_->addButton(r, tag);
        ml->addWidget(r, tag, 0);
    }
    radios_->button(0)->setChecked(true);
    user_ = new QLineEdit(matrix);
    user_->setObjectName("m_editUser");
    user_->setMaximumWidth(40);
    ml->addWidget(user_, 4, 1);
    top->addWidget(matrix);

    auto* boxes = new QVBoxLayout;
    top->addLayout(boxes);
    const struct {
        QCheckBox** box;
        const char* name;
        const char* key;
    } checks[] = {{&names_, "m_btnCheckVNames", "PASTE_SPECIAL_CHK_FIRST_ROW_AS_VARNAMES"},
                  {&seq_, "m_btnCheckSeqDelimiter", "PASTE_SPECIAL_CHK_TREAT_SEQ_AS_ONE"},
                  {&bind_, "m_btnCheckBindQuotes", "PASTE_SPECIAL_CHK_BIND_QUOTES"},
                  {&strip_, "m_btnCheckStripQuotes", "PASTE_SPECIAL_CHK_STRIP_QUOTES"}};
    for (const auto& c : checks) {
        *c.box = new QCheckBox(ips_ex(c.key), this);
        (*c.box)->setObjectName(QString::fromLatin1(c.name));
        boxes->addWidget(*c.box);
        connect(*c.box, &QCheckBox::clicked, this, [this] { loadData(); });
    }
    boxes->addStretch();

    auto* status = new QHBoxLayout;
    layout->addLayout(status);
    txt_preview_ = new QLabel(ips_ex("PASTE_SPECIAL_LBL_PREVIEW"), this);
    txt_preview_->setObjectName("m_txtPreview");
    txt_preview_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    status->addWidget(txt_preview_);
    txt_range_ = new QLabel(this);
    txt_range_->setObjectName("m_txtRange");
    status->addWidget(txt_range_);
    arrows_ = new QWidget(this);
    arrows_->setObjectName("arrowsButton");
    auto* al = new QHBoxLayout(arrows_);
    al->setContentsMargins(0, 0, 0, 0);
    previous_ = new QToolButton(arrows_);
    previous_->setObjectName("previousColumns");
    previous_->setArrowType(Qt::LeftArrow);
    next_ = new QToolButton(arrows_);
    next_->setObjectName("nextColumns");
    next_->setArrowType(Qt::RightArrow);
    al->addWidget(previous_);
    al->addWidget(next_);
    status->addWidget(arrows_);

    table_ = new QTableView(this);
    table_->setObjectName("tableView");
    model_ = new OVImportPreviewModel(table_, false);
    table_->setModel(model_);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font().pointSizeF());
    table_->setFont(fixed);
    table_->setMinimumSize(520, 240);
    layout->addWidget(table_, 1);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    auto* cancel = new QPushButton(ips_ex("BTN_CANCEL"), this);
    cancel->setObjectName("cancel");
    auto* ok = new QPushButton(ips_ex("BTN_OK"), this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    // idClicked does not fire on setChecked, so code that checks a radio button itself has to call
    // loadData afterwards, as setup and userTextChanged do.
    connect(radios_, &QButtonGroup::idClicked, this, [this] { loadData(); });
    connect(user_, &QLineEdit::textChanged, this, [this] { userTextChanged(); });
    connect(previous_, &QToolButton::clicked, this, [this] { pageColumns(-1); });
    connect(next_, &QToolButton::clicked, this, [this] { pageColumns(1); });
    connect(ok, &QPushButton::clicked, this, [this] { okAction(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
}

OVPasteSpecialDialog::~OVPasteSpecialDialog()
{
    // The table and its model are child objects and outlive this body, so the model is taken off
    // the view before the dataset it reads is freed.
    table_->setModel(nullptr);
    if (dsa_) ds_free(dsa_);
}

// The delimiter is chosen before loadData, which reads it back from the radio buttons. After false
// the dialog has no dataset and is not to be shown; imp_paste_special_run deletes it.
bool OVPasteSpecialDialog::setup()
{
    dsa_ = imp_preview_dataset_new();
    if (!dsa_) {
        ips_no_memory_alert();
        return false;
    }
    model_->setDataset(dsa_);
    setBestDelimiter();
    loadData();
    return true;
}

void OVPasteSpecialDialog::setBestDelimiter()
{
    ips_parser p = ips_new_parser();
    if (!p || tc_analyse(p.get()) != TC_OK) return;
    const TC_Delimiter d = tc_get_delimiter(p.get());
    // Whitespace wins over a single character, and anything other than a comma or a blank falls to
    // tab. The user's character is not chosen here.
    const int tag = d.whitespace ? 3 : d.delim == ',' ? 1 : d.delim == ' ' ? 2 : 0;
    radios_->button(tag)->setChecked(true);
}

TC_Delimiter OVPasteSpecialDialog::delimiter() const
{
    TC_Delimiter d{0, 0, 1, 0};
    switch (radios_->checkedId()) {
    case 0: d.delim = '\t'; break;
    case 1: d.delim = ','; break;
    case 2: d.delim = ' '; break;
    case 3: d.whitespace = 1; break;
    case 4: {
        const QByteArray b = user_->text().toUtf8();
        // guess stands for no character given: loadData then shows an empty preview, and okAction
        // raises an alert and keeps the dialog open.
        if (b.isEmpty()) d.guess = 1;
        else d.delim = b[0];
        break;
    }
    default: break;
    }
    d.no_merge = seq_->isChecked() ? 0 : 1;
    return d;
}

void OVPasteSpecialDialog::userTextChanged()
{
    // One character: what follows the first is dropped.
    if (user_->text().size() > 1) {
        // Without the blocker setText would emit textChanged and enter this method again.
        const QSignalBlocker quiet(user_);
        user_->setText(user_->text().left(1));
    }
    radios_->button(4)->setChecked(true);
    loadData();
}

// Rebuilds the whole preview in a fixed order: the delimiter and quote settings go to the parser,
// tc_analyse runs, the names option is applied, then tc_scan runs and the columns, rows and cells
// are read. Without a parser the preview stays as it was.
void OVPasteSpecialDialog::loadData()
{
    ips_parser p = ips_new_parser();
    if (!p) return;
    tc_set_row_limit(p.get(), IPS_ROW_LIMIT);
    const TC_Delimiter d = delimiter();
    if (d.guess) {
        // No character given: no preview.
        imp_preview_dataset_empty(dsa_);
        model_->reset(0);
        setRecordCount(0, 0);
        updateReportCtrl();
        return;
    }
    tc_set_delimiter(p.get(), d);
    tc_set_bind_quotes(p.get(), bind_->isChecked());
    tc_set_strip_quotes(p.get(), strip_->isChecked());
    tc_analyse(p.get());
    const bool names_row = tc_first_row_is_names(p.get());
    // The box is usable only when the parser takes the first row for names. Disabling it leaves
    // its tick in place, which is why names below tests both conditions.
    names_->setEnabled(names_row);
    if (names_row) tc_set_use_names(p.get(), names_->isChecked());
    // Without a dataset, reset sets the model's column count to 0, so the view asks for no cells
    // while the variables are removed and rebuilt.
    model_->setDataset(nullptr);
    model_->reset(0);
    imp_preview_dataset_empty(dsa_);
    tc_scan(p.get());
    txt_preview_->setText(ips_ex("PASTE_SPECIAL_LBL_PREVIEW_LOADING"));
    const bool names = names_row && names_->isChecked();
    const int64_t ncols = tc_column_count(p.get());
    for (int64_t i = 0; i < ncols; ++i) {
        std::string name;
        if (names) {
            char cand[TC_NAME_MAX + 1];
            str_lcopy(cand, tc_column_name(p.get(), i), sizeof cand);
            io_make_varname(cand, false);
            // A name that is still not valid after io_make_varname is dropped; the third column,
            // say, is then called <var 3>.
            if (tc_is_valid_name(cand)) name = cand;
        }
        if (name.empty()) name = "<var " + std::to_string(i + 1) + ">";
        // The width is passed as the variable's type, so every preview variable is a string, those
        // of numeric columns included. A width of 0 becomes 1, and 250 becomes 100.
        const int width = std::clamp(tc_column_width(p.get(), i), 1, IPS_WIDTH_MAX);
        if (ds_add_var(dsa_, static_cast<uint16_t>(width), name.c_str(), "") != 0) {
            // The dataset goes back without a reset, so the model still reports no columns and the
            // half-built preview is not shown.
            model_->setDataset(dsa_);
            ips_no_memory_alert();
            return;
        }
    }
    const int64_t total = tc_row_count(p.get());
    const int64_t rows = std::min<int64_t>(total, IMP_PASTE_PREVIEW_ROWS);
    if (ncols > 0 && rows > 0 && ds_add_obs(dsa_, rows, 1) != 0) {
        model_->setDataset(dsa_);
        ips_no_memory_alert();
        return;
    }
    std::string cell;
    char num[64];
    for (int64_t r = 1; ncols > 0 && r <= rows; ++r) {
        for (int64_t c = 0; c < ncols; ++c) {
            // The parser hands out cells in sequence, row by row, so the loops must ask for each
            // one in this order. A failed read counts as an empty cell.
            if (tc_next_cell(p.get(), &cell) != TC_OK) cell.clear();
            double value = 0;
            int32_t length = 0;
            tc_classify_cell(p.get(), &cell, &value, &length);
            std::string shown;
            // The column decides, not the cell: a number-like cell in a text column is shown from
            // its characters, while a numeric column shows the value formatted with %15.0g, its
            // padding trimmed below.
            if (tc_column_is_text(p.get(), c)) {
                shown = cell.substr(0, IPS_SHOWN_MAX);
                if (cell.size() > IPS_SHOWN_MAX + 1) shown += "...";
            } else {
                fmt_to_str_n(num, sizeof num, "%15.0g", value);
                shown = num;
            }
            ds_put_str(dsa_, static_cast<uint32_t>(c + 1), static_cast<uint32_t>(r),
                       QString::fromUtf8(shown.c_str()).trimmed().toUtf8().constData());
        }
    }
    model_->setDataset(dsa_);
    model_->reset(0);
    setRecordCount(ncols > 0 ? rows : 0, total);
    updateReportCtrl();
}

// With 12 rows in total the range text gets 1, 12 and 12; from 50 rows on, the other text gets
// just 50.
void OVPasteSpecialDialog::setRecordCount(int64_t shown, int64_t total)
{
    if (shown == 0) txt_preview_->setText(ips_ex("PASTE_SPECIAL_LBL_PREVIEW"));
    else if (total < IMP_PASTE_PREVIEW_ROWS)
        txt_preview_->setText(ips_fmt("PASTE_SPECIAL_LBL_PREVIEW_SHOWING_ROWS_FMT", "%d %d %d", 1,
                                      static_cast<int>(total), static_cast<int>(total)));
    else txt_preview_->setText(ips_fmt("PASTE_SPECIAL_LBL_PREVIEW_SHOWING_FIRST_ROWS_FMT", "%d", IMP_PASTE_PREVIEW_ROWS));
}

// With 600 variables and a first column of 500, the label gets 501, 600 and 600; next is off
// because 750 is not below 600, and previous is on.
void OVPasteSpecialDialog::updateReportCtrl()
{
    const int64_t K = model_->variables();
    const int32_t first = model_->firstColumn();
    if (K <= IMP_PAGE_COLUMNS) {
        arrows_->hide();
        txt_range_->hide();
    } else {
        arrows_->show();
        txt_range_->show();
        next_->setEnabled(first + IMP_PAGE_COLUMNS < K);
        previous_->setEnabled(first > 0);
        txt_range_->setText(ips_fmt("PASTE_SPECIAL_LBL_PREVIEW_SHOWING_COLS_FMT", "%d %d %d", first + 1,
                                    static_cast<int>(std::min<int64_t>(first + IMP_PAGE_COLUMNS, K)), static_cast<int>(K)));
    }
    imp_fit_columns(table_, 40, 100000);
}

// Steps are whole pages: with 600 variables the first column goes 0, 250, 500 and stops there. At
// either end the model is left alone.
void OVPasteSpecialDialog::pageColumns(int step)
{
    const int64_t K = model_->variables();
    int32_t first = model_->firstColumn();
    if (step > 0 && first + IMP_PAGE_COLUMNS < K) first += IMP_PAGE_COLUMNS;
    else if (step < 0 && first > 0) first = std::max(first - IMP_PAGE_COLUMNS, 0);
    else return;
    model_->reset(first);
    updateReportCtrl();
}

void OVPasteSpecialDialog::okAction()
{
    const TC_Delimiter d = delimiter();
    if (d.guess) {
        gui_alert_critical(ips_ex("PASTE_SPECIAL_MSGBOX_DELIMITER_MUST_BE_SPECIFIED_1"),
                           ips_ex("PASTE_SPECIAL_MSGBOX_DELIMITER_MUST_BE_SPECIFIED_2"), ips_ex("BTN_OK"));
        return;
    }
    de_paste_opts o;
    // A tick in a disabled box does not count, so the paste takes names under the same condition
    // as the preview.
    o.names = names_->isEnabled() && names_->isChecked();
    o.bind_quotes = bind_->isEnabled() && bind_->isChecked();
    o.strip_quotes = strip_->isEnabled() && strip_->isChecked();
    o.delimiter = d;
    // The sheet ends once the data are in: the paste's own questions show
    // over it.
    if (paste_) paste_(o);
    done(1);
}

// Returns once the sheet is open, since open() does not block; paste runs later, from okAction.
// The dialog is deleted here if setup fails, otherwise after finished is emitted.
void imp_paste_special_run(QWidget* parent, OVPasteSpecialDialog::paste_fn paste)
{
    auto* d = new OVPasteSpecialDialog(parent, std::move(paste));
    if (!d->setup()) {
        delete d;
        return;
    }
    QObject::connect(d, &QDialog::finished, d, [d] { d->deleteLater(); });
    kit_window_register("PasteSpecial", d);
    // Set while the dialog is still hidden, because Qt ignores a modality change on a visible
    // window.
    kit_set_modality(d, Qt::WindowModal);
    d->open();
    // The sheet takes the keys from the window it serves.
    mw_vars_window_front(d);
}
