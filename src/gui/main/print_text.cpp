/*
 * Prints a text window, or text read from a descriptor, through QPrinter, and moves the print
 * settings between the preferences and a wiprinterdf record. A view measures its font, turns paper
 * and margins into lines per page, and draws each page by handing line records to prn_draw_line(),
 * with painter_context turning the renderer's calls into QPainter calls. The panel, stream and
 * preview entry points all end in printTo(), which calls calculateSize() first because page
 * counts, line ranges and command numbers depend on it. Coordinates are in points from the corner
 * of the paper, while margins are stored in inches.
 */
#include "gui/main/print_text.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/events.h"
#include "core/file_door.h"
#include "core/out_record.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/prefs.h"
#include "core/strutil.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_script.h"
#include "gui/main/print_panes.h"
#include "gui/shell/print_target.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_string.h"
#include "help/text_window.h"
#include "help/win_print.h"

// Replaceable maker of the stream that printWork2() formats its text with. A null result is
// reported as PRINT_ERR_NO_STREAM.
out_stream* (*print_stream_maker)() = [] { return out_stream_new(0); };

namespace {

constexpr double POINTS_PER_INCH = 72;
constexpr double BAND = 18;  // header and footer bands, points
constexpr int BAND_FONT = 9;

// ---- the preferences of the settings ----

double pref_inches(const char* group, const char* key)
{
    char buf[64] = "";
    set_pref_get_str(group, key, "1.0", buf, sizeof buf);
    char* end = nullptr;
    const double v = strtod(buf, &end);
    // Text without a leading number, a negative value, infinity or NaN gives 1 inch. Zero is
    // accepted, and trailing text is ignored, so "0.5in" reads as 0.5.
    return end == buf || !std::isfinite(v) || v < 0 ? 1.0 : v;
}

// An empty value means on; a number means on when positive.
uint8_t pref_switch(const char* group, const char* key)
{
    char buf[64] = "";
    set_pref_get_str(group, key, "", buf, sizeof buf);
    if (!buf[0]) return 1;
    // Text that is not a number counts as 0 here and so means off.
    return atoi(buf) > 0 ? 1 : 0;
}

void pref_text(const char* group, const char* key, char* dst, int size)
{
    char buf[PRN_HEADER_TEXT] = "";
    // A missing preference leaves dst as the caller had it, instead of clearing it.
    if (!pref_has(group, key)) return;
    set_pref_get_str(group, key, "", buf, sizeof buf);
    str_lcopy(dst, buf, static_cast<size_t>(size));
}

// ---- drawing on a painter for the back end's line renderer ----

class painter_context final : public prn_context {
public:
    // Borrows the painter and the array of four faces, so it must not outlive the drawPage() call
    // that creates it.
    painter_context(QPainter* p, const QFont* faces, double ascent, double yadjust)
        : p_(p), faces_(faces), ascent_(ascent), yadjust_(yadjust)
    {
    }
    // Document and page steps do nothing here, because printTo() begins the painter and starts the
    // pages itself.
    int32_t begin_document() override { return 0; }
    int32_t begin_page() override { return 0; }
    int32_t page_graphics() override { return 0; }
    int32_t end_page() override { return 0; }
    int32_t end_document() override { return 0; }
    prn_rect printable() override { return {}; }
    void scale(double sx, double sy) override { p_->scale(sx, sy); }
    void translate(double dx, double dy) override { p_->translate(dx, dy); }
    void set_color(uint32_t r, uint32_t g, uint32_t b) override
    {
        color_ = QColor(static_cast<int>(r & 255), static_cast<int>(g & 255), static_cast<int>(b & 255));
    }
    // Returns the previous face so that a caller can put it back. Bit 0 is bold, bit 1 italic and
    // bit 2 underline, so 5 is bold underlined.
    int set_face(int face) override
    {
        const int old = face_;
        face_ = face;
        return old;
    }
    void draw_text(double x, double y, const char* bytes, int32_t len) override
    {
        // Invalid UTF-8 prints as U+FFFD rather than losing the line.
        const QString s = len < 0 ? QString::fromUtf8(bytes) : QString::fromUtf8(bytes, len);
        QFont f = faces_[face_ & 3];
        if (face_ & 4) f.setUnderline(true);
        p_->setFont(f);
        p_->setPen(color_);
        // y is the top of the line's cell, but Qt places text by its baseline, hence the added
        // ascent and centring offset.
        p_->drawText(QPointF(x, y + yadjust_ + ascent_), s);
    }
    void stroke(double x0, double y0, double x1, double y1) override
    {
        // The square cap carries the line half a unit past each end, so strokes that share an end
        // point join without a notch.
        p_->setPen(QPen(color_, 1, Qt::SolidLine, Qt::SquareCap));
        p_->drawLine(QPointF(x0, y0), QPointF(x1, y1));
    }
    void draw_label(const std::string&, prn_rect, double, bool) override {}
    std::string date_time_text() override { return {}; }
    bool logo_size(double*, double*) override { return false; }
    void draw_logo(prn_rect) override {}

private:
    QPainter* p_;
    const QFont* faces_;
    double ascent_, yadjust_;
    QColor color_{Qt::black};
    int face_ = 0;
};

// A command line starts with a dot and a space and has something after them; a bare prompt of two
// characters is not counted. countCommands() and drawPage() must share this test, or the printed
// numbers would drift from page to page.
bool is_command_line(const uint8_t* rec)
{
    const out_line_view v = out_record_view(rec);
    return v.len > 2 && v.text[0] == '.' && v.text[1] == ' ';
}

void setup_printer(QPrinter& printer, const wiprinterdf* p)
{
    // At 72 dots per inch one painter unit is one point, which all the measures of the view rely
    // on.
    printer.setResolution(static_cast<int>(POINTS_PER_INCH));
    printer.setFullPage(true);
    if (p->paper_in_width > 0 && p->paper_in_height > 0)
        printer.setPageSize(QPageSize(QSizeF(p->paper_in_width * POINTS_PER_INCH, p->paper_in_height * POINTS_PER_INCH),
                                      QPageSize::Point));
    // What Page Setup chose last takes the place of the defaults.
    shell_page_layout_apply(&printer);
    // Set again so that full-page mode holds whatever the applied layout did. The view adds its
    // own margins, and a printable-area origin would shift everything by the printer's margins.
    printer.setFullPage(true);
}

// The sink of a stream print: the finished lines, kept as records.
struct stream_lines {
    std::vector<std::vector<uint8_t>> lines;
};

int32_t stream_sink(void* user, const uint8_t* data, int op)
{
    if ((op == 1 || op == 2) && data) {
        // The record carries its own total length, and all of it is copied because the lines are
        // drawn only after the stream has been freed.
        const unsigned n = out_get16(data + OUT_REC_TOTAL);
        static_cast<stream_lines*>(user)->lines.emplace_back(data, data + n);
    }
    return 0;
}

}  // namespace

// ---- settings ----

void print_settings_defaults(wiprinterdf* p)
{
    prn_scheme_init(p);
    p->schemetype = 0;
    prn_scheme_apply(p);
    prn_load_scheme(p);
    // A caller that wants the stored size runs print_settings_read() afterwards, as the
    // constructor of the view does.
    p->fontsize = 10;
}

void print_settings_read(wiprinterdf* p)
{
    const char* g = p->prefgroup;
    // page_settings holds left, top, right and bottom in inches; print_settings_save_page() writes
    // its keys in the same order.
    p->page_settings[0] = pref_inches(g, "dleft");
    p->page_settings[1] = pref_inches(g, "dtop");
    p->page_settings[2] = pref_inches(g, "dright");
    p->page_settings[3] = pref_inches(g, "dbottom");
    char buf[64] = "";
    set_pref_get_str(g, "fontsize", "10", buf, sizeof buf);
    // Trailing text is ignored, so "12pt" gives 12, while 0, 250 or plain words give 10.
    const long size = strtol(buf, nullptr, 10);
    // A size of 0 points prints nothing legible: it falls back too.
    p->fontsize = size > 0 && size <= 200 ? static_cast<int32_t>(size) : 10;
    pref_text(g, "header", p->title, sizeof p->title);
    pref_text(g, "name", p->user, sizeof p->user);
    pref_text(g, "project", p->project, sizeof p->project);
    p->header_footer = pref_switch(g, "doheader");
    p->line_numbers = pref_switch(g, "dolines");
    p->logo = pref_switch(g, "dologo");
}

void print_settings_save_page(const wiprinterdf* p)
{
    static const char* const keys[4] = {"dleft", "dtop", "dright", "dbottom"};
    char buf[64];
    for (int i = 0; i < 4; ++i) {
        // Margins are kept to a thousandth of an inch, so a finer value comes back rounded.
        snprintf(buf, sizeof buf, "%.3f", p->page_settings[i]);
        set_pref_put_str(p->prefgroup, keys[i], buf);
    }
    snprintf(buf, sizeof buf, "%d", p->fontsize);
    set_pref_put_str(p->prefgroup, "fontsize", buf);
    prn_save_scheme(const_cast<wiprinterdf*>(p));
}

void print_settings_save_header(const wiprinterdf* p)
{
    // The key names differ from the field names and must match those in print_settings_read():
    // title is "header" and user is "name".
    set_pref_put_str(p->prefgroup, "header", p->title);
    set_pref_put_str(p->prefgroup, "name", p->user);
    set_pref_put_str(p->prefgroup, "project", p->project);
    set_pref_put_int(p->prefgroup, "doheader", p->header_footer);
    set_pref_put_int(p->prefgroup, "dolines", p->line_numbers);
    set_pref_put_int(p->prefgroup, "dologo", p->logo);
}

// ---- the view ----

OVWinInfoPrintView::OVWinInfoPrintView(wininfodf* wi, wiprinterdf* wip) : wi_(wi), wip_(wip)
{
    // Without a record the view makes its own, with defaults first and stored preferences over
    // them. A record passed in is used as it stands and must outlive the view.
    if (!wip_) {
        own_ = std::make_unique<wiprinterdf>();
        wip_ = own_.get();
        print_settings_defaults(wip_);
        print_settings_read(wip_);
    }
    wip_->view = this;
    wip_->print_info = nullptr;
}

OVWinInfoPrintView::~OVWinInfoPrintView()
{
    // Another view may have taken over a shared record since, and its pointer must stay. A record
    // of the view's own is still alive here, as members are destroyed after this body.
    if (wip_->view == this) wip_->view = nullptr;
    wip_->print_info = nullptr;
}

// From here on the view prints these records and ignores its window. The sizes must be calculated
// again afterwards, since the line range comes from the number of records.
void OVWinInfoPrintView::setStreamLines(std::vector<std::vector<uint8_t>> lines)
{
    stream_ = true;
    stream_lines_ = std::move(lines);
}

// Lines count from 1 in both sources. A number outside the stream's records gives null, which
// callers skip.
const uint8_t* OVWinInfoPrintView::line(int32_t n)
{
    if (stream_) return n >= 1 && n <= static_cast<int32_t>(stream_lines_.size()) ? stream_lines_[n - 1].data() : nullptr;
    int32_t len = 0;
    return wi_ ? win_line(wi_, n, &len) : nullptr;
}

void OVWinInfoPrintView::setFontWithName(const QString& family, int size)
{
    QFont regular(family);
    regular.setStyleHint(QFont::TypeWriter);
    // The painter's unit is the point, so the size is given in units.
    regular.setPixelSize(std::max(1, size));
    faces_[0] = regular;
    faces_[1] = regular;
    faces_[1].setBold(true);
    faces_[2] = regular;
    faces_[2].setItalic(true);
    faces_[3] = faces_[1];
    faces_[3].setItalic(true);
    double half = 0;
    // The widest face sets the advance, as half the width of two letters, so that no face has to
    // be squeezed much to fit the grid.
    for (const QFont& f : faces_) half = std::max(half, QFontMetricsF(f).horizontalAdvance(QStringLiteral("Wg")) / 2);
    // A whole number of points keeps column positions exact: 6.02 becomes 6, and the spacing below
    // then takes 0.02 off each character.
    const double advance = std::max(1.0, std::round(half));
    // Every face on the one advance, so that columns line up across faces.
    for (QFont& f : faces_) {
        const double natural = QFontMetricsF(f).horizontalAdvance(QLatin1Char('W'));
        f.setLetterSpacing(QFont::AbsoluteSpacing, advance - natural);
    }
    const QFontMetricsF fm(faces_[0]);
    wip_->lineheight = std::max(1.0, std::ceil(fm.height()));
    wip_->charwidth = advance;
    ascent_ = fm.ascent();
    // The line height is rounded up, and this puts half of the spare space above the text: with
    // ascent 9.3 and descent 2.4 the line is 12 and the offset 0.15.
    yadjust_ = (wip_->lineheight - (fm.ascent() + fm.descent())) * 0.5;
    // The left margin becomes whole character columns, rounded down: 1 inch at an advance of 6 is
    // 12 columns.
    wip_->col_offset = static_cast<int32_t>(wip_->page_settings[0] * POINTS_PER_INCH / advance);
}

void OVWinInfoPrintView::calculateSize(QPrinter* printer)
{
    // Must come first, because the line height and character width it sets are used in everything
    // below.
    setFontWithName(QStringLiteral("monospace"), wip_->fontsize);
    if (printer) {
        const QRectF paper = printer->paperRect(QPrinter::Point);
        paper_w_ = paper.width();
        paper_h_ = paper.height();
    } else if (wip_->paper_in_width > 0 && wip_->paper_in_height > 0) {
        paper_w_ = wip_->paper_in_width * POINTS_PER_INCH;
        paper_h_ = wip_->paper_in_height * POINTS_PER_INCH;
    }
    top_ = wip_->page_settings[1] * POINTS_PER_INCH;
    bottom_ = wip_->page_settings[3] * POINTS_PER_INCH;
    double h = paper_h_ - top_ - bottom_;
    // Margins that leave less than one line of room still count as one line, so a page is never
    // without lines.
    if (h < wip_->lineheight) h = wip_->lineheight;
    // Pages hold whole lines.
    const int lh = std::max(1, static_cast<int>(wip_->lineheight));
    // The remainder goes to the bottom margin. On 792 points with 1-inch margins and 13-point
    // lines, 648 leaves 11 over, so the bottom becomes 83 and the page holds 49 lines.
    bottom_ += static_cast<int>(h) % lh;
    h = paper_h_ - top_ - bottom_;
    wip_->paper_height = paper_h_;
    linespp_ = std::max(1, static_cast<int>(h / wip_->lineheight));
    const int right_chars = static_cast<int>(wip_->page_settings[2] * POINTS_PER_INCH / wip_->charwidth);
    // Columns left between the margins: 612 points at an advance of 6 is 102, less 12 on each side
    // gives 78. Very wide margins can make this zero or negative, so printWork2() clamps it.
    charspp_ = static_cast<int>(paper_w_ / wip_->charwidth) - wip_->col_offset - right_chars;

    if (stream_) {
        fline_ = 1;
        lline_ = static_cast<int32_t>(stream_lines_.size());
    } else if (wi_ && wip_->selection && wi_->selline0 >= 0 && wi_->selline1 >= 0) {
        fline_ = std::min(wi_->selline0, wi_->selline1) + 1;
        lline_ = std::max(wi_->selline0, wi_->selline1) + 1;
    } else if (wi_) {
        // Line numbers up to win_dropped() are left out, so printing starts at the one after them.
        fline_ = win_dropped(wi_) + 1;
        lline_ = wi_->nlines;
    } else {
        // With no source the range is empty, which pageCount() still counts as one page.
        fline_ = 1;
        lline_ = 0;
    }
    // A short text gets a page only as tall as its last line number. With the range starting at 1
    // or later, all of it still fits on that page.
    if (linespp_ > lline_ && lline_ > 0) linespp_ = lline_;
    // Needs the final line range and lines per page, so it comes last.
    countCommands();
}

void OVWinInfoPrintView::countCommands()
{
    page_cmd_.clear();
    const int pages = pageCount();
    page_cmd_.reserve(static_cast<size_t>(pages));
    // Each entry is the number of the first command on that page, so a page can be drawn alone or
    // out of order. With 3 commands on the first page, the second starts at 4. Numbering begins at
    // 1 with the first printed line, even in a selection.
    int32_t cmd = 1;
    for (int pg = 0; pg < pages; ++pg) {
        page_cmd_.push_back(cmd);
        // With line numbers off the pages are not scanned and every entry is 1. Turning them on
        // therefore needs another calculateSize().
        if (!wip_->line_numbers) continue;
        const int32_t from = fline_ + linespp_ * pg, to = std::min(lline_, from + linespp_ - 1);
        for (int32_t n = from; n <= to; ++n)
            if (const uint8_t* r = line(n); r && is_command_line(r)) ++cmd;
    }
}

int OVWinInfoPrintView::pageCount() const
{
    const int32_t n = lline_ - fline_ + 1;
    if (n <= 0 || linespp_ <= 0) return 1;
    // Rounds up: 100 lines at 49 to a page make 3 pages.
    return static_cast<int>((n + linespp_ - 1) / linespp_);
}

QString OVWinInfoPrintView::printJobTitle() const
{
    if (!wi_) return QString();
    return stringWithOrvelString(wi_->winname, false);
}

QString OVWinInfoPrintView::pageHeader() const
{
    if (!wip_->header_footer) return QString();
    QString s;
    if (wip_->title[0]) s += stringWithOrvelString(wip_->title, false) + "   ";
    if (wip_->user[0]) s += "User: " + stringWithOrvelString(wip_->user, false) + "   ";
    if (wip_->project[0]) s += "Project: " + stringWithOrvelString(wip_->project, false);
    return s;
}

QString OVWinInfoPrintView::pageFooter(int page, int count) const
{
    if (!wip_->header_footer) return QString();
    const QLocale loc;
    const QDateTime now = QDateTime::currentDateTime();
    // The tab separates the date and time from the page number; drawPage() splits the text there
    // to place the halves apart.
    return loc.toString(now.date(), QLocale::ShortFormat) + " " + loc.toString(now.time(), QLocale::ShortFormat) +
           QStringLiteral("\tPage %1 of %2").arg(page).arg(count);
}

// index counts from 0, and count is used only in the footer. The save and restore pair keeps the
// shift and clip of one page from adding to those of the next.
void OVWinInfoPrintView::drawPage(QPainter& painter, int index, int count)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double left = wip_->page_settings[0] * POINTS_PER_INCH;
    const double right = paper_w_ - wip_->page_settings[2] * POINTS_PER_INCH;
    if (wip_->header_footer) {
        QFont band = QApplication::font();
        band.setPixelSize(BAND_FONT);
        painter.setFont(band);
        painter.setPen(Qt::black);
        // The band sits right above the text, or at the paper's edge when the top margin is under
        // 18 points.
        const QRectF head(left, std::max(0.0, top_ - BAND), right - left, BAND);
        painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, pageHeader());
        const QString footer = pageFooter(index + 1, count);
        const qsizetype tab = footer.indexOf('\t');
        const QRectF foot(left, paper_h_ - bottom_, right - left, BAND);
        painter.drawText(foot, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, footer.left(tab));
        painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, footer.mid(tab + 1));
    }
    painter.translate(0, top_);
    // Set only after the header and footer are drawn, since both lie outside this area. Only the
    // vertical origin has moved; the left margin comes from col_offset.
    painter.setClipRect(QRectF(0, 0, paper_w_, linespp_ * wip_->lineheight + 1));
    painter_context ctx(&painter, faces_, ascent_, yadjust_);
    // Points at a local object, so it must be cleared again before returning.
    wip_->print_info = &ctx;
    wip_->line_offset = 0;
    int32_t cmd = index < static_cast<int>(page_cmd_.size()) ? page_cmd_[static_cast<size_t>(index)] : 1;
    const int32_t first = fline_ + linespp_ * index;
    for (int k = 0; k < linespp_; ++k) {
        const int32_t n = first + k;
        if (n > lline_) break;
        const uint8_t* rec = line(n);
        // A missing record leaves its row blank, as the row position comes from k.
        if (!rec) continue;
        if (wip_->line_numbers && is_command_line(rec)) {
            const QString num = QString::number(cmd++);
            // Right-aligns the number with one blank column before the text: with text at column
            // 12, "7" goes at column 10 and "42" at column 9.
            const double x = (wip_->col_offset - 1 - num.size()) * wip_->charwidth;
            // The renderer may have left another colour or face from the line before, so both are
            // set for each number.
            ctx.set_color(0, 0, 0);
            ctx.set_face(0);
            const QByteArray b = num.toLatin1();
            ctx.draw_text(x, k * wip_->lineheight, b.constData(), static_cast<int32_t>(b.size()));
        }
        prn_draw_line(wip_, wip_->col_offset, k, rec, 0);
    }
    wip_->print_info = nullptr;
    painter.restore();
}

bool OVWinInfoPrintView::printTo(QPrinter* printer)
{
    // Measured here, after any panel has closed, so that the paper, font size and switches chosen
    // there take effect.
    calculateSize(printer);
    const int count = pageCount();
    int from = 1, to = count;
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        from = std::max(1, printer->fromPage());
        // The range is cut to the pages that exist, and an end page of 0 means the last one: 3 to
        // 10 of 5 pages prints 3 to 5.
        to = std::min(count, printer->toPage() > 0 ? printer->toPage() : count);
    }
    QPainter painter;
    if (!painter.begin(printer)) return false;
    for (int pg = from; pg <= to; ++pg) {
        if (break_flag) break;
        // begin() already opened the first sheet, so a new one is needed only between pages.
        if (pg > from) printer->newPage();
        drawPage(painter, pg - 1, count);
    }
    return painter.end();
}

// Returns 0 when printed, 1 when the panel is cancelled, or an error that is also kept in the
// record. The panel is skipped when bypass is set or the record already names a PDF file.
int OVWinInfoPrintView::printWork(wininfodf* wi, bool bypass, wiprinterdf* wip, QWidget* parent, bool alert)
{
    OVWinInfoPrintView view(wi, wip);
    wiprinterdf* p = view.wip();
    p->selection = wi && wi->selecting ? 1 : 0;
    QPrinter printer(QPrinter::HighResolution);
    setup_printer(printer, p);
    printer.setDocName(view.printJobTitle());
    std::string pdf = p->pdfpath;
    if (!bypass && pdf.empty()) {
        QPrintDialog dialog(&printer, parent);
        dialog.setObjectName("printPanel");
        OVPrintTextOptionTabs tabs(p);
        dialog.setOptionTabs(tabs.tabs());
        if (p->selection) dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
        if (kit_modal_run(&dialog) != QDialog::Accepted) return 1;
        tabs.commitEditing();
        // A PDF chosen in the panel takes the same path through the target below as one named in
        // the record.
        if (printer.outputFormat() == QPrinter::PdfFormat) pdf = printer.outputFileName().toStdString();
    }
    shell_pdf_target target;
    if (const int32_t e = target.open_or_report(pdf, &printer, alert)) return p->error = e;
    // The target is committed only after every step of the drawing has succeeded.
    if (!view.printTo(&printer) || !target.commit()) {
        p->error = PRINT_ERR_NO_STREAM;
        shell_print_report_error(p->error, alert);
        return p->error;
    }
    return 0;
}

// Prints what can be read from fd without showing a panel. All input is first formatted into
// records and only then paged, because the footer needs the page count. The descriptor is not
// closed here.
int OVWinInfoPrintView::printWork2(wininfodf* wi, wiprinterdf* wip, int fd, bool raw)
{
    OVWinInfoPrintView view(wi, wip);
    wiprinterdf* p = view.wip();
    p->error = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPrinter printer(QPrinter::HighResolution);
    setup_printer(printer, p);
    printer.setDocName(view.printJobTitle());
    shell_pdf_target target;
    bool stopped = false;
    if (p->pdfpath[0]) p->error = target.open(p->pdfpath, &printer);
    if (!p->error) {
        out_stream* s = print_stream_maker();
        if (!s) {
            p->error = PRINT_ERR_NO_STREAM;
        } else {
            // The stream breaks its lines at the page's width, so the measures are needed before
            // any text is read.
            view.calculateSize(&printer);
            stream_lines sink;
            out_stream_set_sink(s, stream_sink, &sink);
            out_stream_set_width(s, std::clamp(view.charsPerPage(), 20, 255));
            out_stream_set_more(s, 0);
            uint8_t pending_cr = 0;
            // This state lives outside the loop so that it carries over from one 512-byte block to
            // the next.
            out_stream_crlf_reset(&pending_cr);
            char block[512];
            for (;;) {
                const ssize_t n = read(fd, block, sizeof block);
                // A read interrupted by a signal is tried again instead of being taken for the end
                // of the input.
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                if (break_flag) {
                    // A break while reading drops the lines gathered so far: nothing is drawn and
                    // the target is not committed.
                    stopped = true;
                    break;
                }
                // Raw text prints literally, braces and all.
                if (raw) out_stream_plain_text(&pending_cr, s, block, n);
                else out_stream_text(&pending_cr, s, block, n);
            }
            // Flushed while the sink is still attached, so that what the stream still holds can
            // reach it; the sink is then detached before the stream is freed.
            out_stream_flush(s);
            out_stream_set_sink(s, nullptr, nullptr);
            out_stream_free(s);
            if (!stopped) {
                view.setStreamLines(std::move(sink.lines));
                if (!view.printTo(&printer) || !target.commit()) p->error = PRINT_ERR_NO_STREAM;
            }
        }
    }
    if (p->error) shell_print_report_error(p->error, false);
    p->print_info = nullptr;
    QApplication::restoreOverrideCursor();
    return p->error;
}

// Returns the dialog without running it. The handler's shared pointer keeps the view alive as long
// as the dialog's connection, but the window itself is only borrowed and must outlive the dialog.
QDialog* OVWinInfoPrintView::previewWork(wininfodf* wi, QWidget* parent)
{
    auto* dialog = new QPrintPreviewDialog(parent);
    dialog->setObjectName("printPreview");
    auto view = std::make_shared<OVWinInfoPrintView>(wi, nullptr);
    view->wip()->selection = wi && wi->selecting ? 1 : 0;
    setup_printer(*dialog->printer(), view->wip());
    dialog->printer()->setDocName(view->printJobTitle());
    // Each page the preview shows is drawn when it asks for it.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [view](QPrinter* printer) { view->printTo(printer); });
    return dialog;
}
