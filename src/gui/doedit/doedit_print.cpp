/*
 * Lays a script out in pages and sends them to a printer or PDF file. The job function runs the
 * print panel first, then builds a hidden view on the editor's text, gives it the paper size and
 * has it measured, which stores the margins and each page's first text position. Drawing depends
 * on those stored results, so measuring must come first. Measuring and drawing use the same page
 * rectangle and end position, which makes a page stop where the next one was measured to begin.
 */
#include "gui/doedit/doedit_print.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QLocale>
#include <QDateTime>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "gui/doedit/doedit_view.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_script.h"
#include "gui/kit/kit_defaults.h"
#include "gui/shell/print_doedit_options.h"
#include "gui/shell/print_target.h"

namespace {

using PRSB = QsciScintillaBase;

constexpr double kSideMargin = 36;
constexpr double kTopBottomMargin = 54;
constexpr double kBand = 18;  // the header's and page number's bands
constexpr int kBandFont = 9;

// The header in the top margin ("name.ext" left, the date and time right)
// and the page number in the bottom one.
void dep_draw_bands(QPainter& p, const OVDoEditPrintView& view, QSizeF paper, int page, int count)
{
    const doedit_print_geometry& g = view.geometry();
    QFont band = QApplication::font();
    band.setPixelSize(kBandFont);
    p.save();
    p.setFont(band);
    p.setPen(Qt::black);
    const double w = paper.width() - g.left - g.right;
    const QString header = view.pageHeader();
    // pageHeader() joins the title and the date with two tabs; the part before them goes left, and
    // skipping 2 characters leaves the date for the right.
    const qsizetype tabs = header.indexOf(QLatin1String("\t\t"));
    // The band ends where the text begins: with a top margin of 54 it runs from 36 to 54. The
    // lower bound of 0 keeps it on the paper if the margin is smaller than the band.
    const QRectF head(g.left, std::max(0.0, g.top - kBand), w, kBand);
    p.drawText(head, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, header.left(tabs));
    p.drawText(head, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, header.mid(tabs + 2));
    const QRectF foot(g.left, paper.height() - g.bottom, w, kBand);
    p.drawText(foot, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
               QStringLiteral("Page %1 of %2").arg(page).arg(count));
    p.restore();
}

}  // namespace

doedit_print_geometry doedit_print_geometry_for(QSizeF paper, double line_height, double scale)
{
    doedit_print_geometry g;
    g.left = g.right = kSideMargin;
    g.top = kTopBottomMargin;
    // The remainder of the lines goes to the bottom margin, so that a page
    // (at a scaling of 1) ends between two lines.
    const long h0 = static_cast<long>(paper.height() - 2 * kTopBottomMargin);
    // Whole units only, for the remainder. With paper 792 high and lines of 15, h0 is 684 and 684
    // % 15 is 9, so the bottom margin becomes 63 and the page holds 675, exactly 45 lines. A line
    // height below 1 skips the division by zero, and paper too low for the margins adds no
    // remainder.
    const long l = static_cast<long>(line_height);
    g.bottom = kTopBottomMargin + (l > 0 && h0 > 0 ? h0 % l : 0);
    if (scale <= 0) scale = 1;
    g.width = (paper.width() - g.left - g.right) / scale;
    g.height = (paper.height() - g.top - g.bottom) / scale;
    return g;
}

OVDoEditPrintView::OVDoEditPrintView(OVDoEditView* editor, const QString& job_title)
    : text_view_(std::make_unique<OVDoEditView>()), job_title_(job_title)
{
    OVDoEditView& v = *text_view_;
    // A page, not a screen: no folds, marks, guides or scroll bars.
    v.setShowCodeFolding(false);
    v.setLineWrapped(kit_pref_bool("printLineWrapped"));
    v.setHilightCurrentLine(false);
    v.setPageGuide(false);
    v.setHScrollBarVisible(false);
    v.setVScrollBarVisible(false);
    v.setShowWhiteSpaceCharacters(false);
    v.setShowNonPrintingLineBreak(false);
    if (editor) {
        v.setDocPointerFromView(editor);
        // In Scintilla the selection belongs to the view and not to the document, so it is copied,
        // after the document is attached. calculateSize() and rangeEnd() read it from this view.
        v.SendScintilla(PRSB::SCI_SETSEL,
                        static_cast<unsigned long>(editor->SendScintilla(PRSB::SCI_GETSELECTIONNSTART, 0UL)),
                        editor->SendScintilla(PRSB::SCI_GETSELECTIONEND));
    }
    // Margin 0 carries the line numbers, and a width of 0 hides it.
    if (kit_pref_bool("printLineNumbers")) v.layoutLineNumberWidth();
    else v.SendScintilla(PRSB::SCI_SETMARGINWIDTHN, 0UL, 0L);
    v.SendScintilla(PRSB::SCI_SETMARGINWIDTHN, 1UL, 0L);
    v.setupSyntaxColor();
}

OVDoEditPrintView::~OVDoEditPrintView()
{
    // The text buffer stays with the document's view.
    if (text_view_) text_view_->removeDocPointer();
}

void OVDoEditPrintView::setPrintInfo(QSizeF paper, double scale, bool selection_only)
{
    paper_ = paper;
    scale_ = scale > 0 ? scale : 1;
    selection_only_ = selection_only;
    // Without a real paper size calculateSize() stops after the colour mode and drawPage() draws
    // nothing.
    has_info_ = paper.width() > 0 && paper.height() > 0;
}

long OVDoEditPrintView::rangeEnd() const
{
    OVDoEditView& v = *text_view_;
    if (!selection_only_) return v.SendScintilla(PRSB::SCI_GETTEXTLENGTH);
    const long start = v.SendScintilla(PRSB::SCI_GETSELECTIONNSTART, 0UL);
    long end = v.SendScintilla(PRSB::SCI_GETSELECTIONEND);
    // The component prints whole lines: a selection that ends where a line
    // begins holds nothing of that line, which therefore does not print.
    const long line = v.SendScintilla(PRSB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
    // With "ab", a line break and "cd", a selection from 0 to 3 ends at the start of the second
    // line, so the end moves back to 2. POSITIONBEFORE steps over a CR LF pair as one. An empty
    // selection is left alone.
    if (end > start && v.SendScintilla(PRSB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) == end)
        end = v.SendScintilla(PRSB::SCI_POSITIONBEFORE, static_cast<unsigned long>(end));
    return end;
}

long OVDoEditPrintView::pageStart(int page) const
{
    // Pages count from 0 here, while the printed numbers count from 1.
    return page >= 0 && page < pageCount() ? page_starts_[static_cast<size_t>(page)] : -1;
}

void OVDoEditPrintView::calculateSize()
{
    OVDoEditView& v = *text_view_;
    // Scintilla's print modes: 0 keeps the colours, 2 prints black on white.
    v.SendScintilla(PRSB::SCI_SETPRINTCOLOURMODE, kit_pref_bool("dofileEditorPrintSyntaxHilite") ? 0UL : 2UL);
    if (!has_info_) return;
    geometry_ = doedit_print_geometry_for(paper_, v.lineHeight(), scale_);
    page_starts_.clear();
    // One measuring pass on a surface of the printable area.
    QImage surface(std::max(1, static_cast<int>(paper_.width() - geometry_.left - geometry_.right)),
                   std::max(1, static_cast<int>(paper_.height() - geometry_.top - geometry_.bottom)),
                   QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::white);
    QPainter painter(&surface);
    const QRect page(0, 0, static_cast<int>(geometry_.width), static_cast<int>(geometry_.height));
    long start = selection_only_ ? v.SendScintilla(PRSB::SCI_GETSELECTIONNSTART, 0UL) : 0;
    const long end = rangeEnd();
    // Stored before the loop, so an empty script still has one page.
    page_starts_.push_back(start);
    while (start < end) {
        // The 0 asks for measuring without drawing; the result is the position where the next page
        // starts.
        const long next = v.SendScintilla(PRSB::SCI_FORMATRANGE, 0UL, &painter, page, start, end);
        // No progress would loop forever, and reaching the end starts no further page. With an end
        // of 5000 and results 1800, 3600 and 5000, the starts are 0, 1800 and 3600: three pages.
        if (next <= start || next >= end) break;
        page_starts_.push_back(next);
        start = next;
    }
}

void OVDoEditPrintView::drawPage(QPainter* painter, int page) const
{
    if (!has_info_ || !painter || page < 0 || page >= pageCount()) return;
    const QRect rect(0, 0, static_cast<int>(geometry_.width), static_cast<int>(geometry_.height));
    // The 1 draws instead of measuring. The caller has already moved the painter to the text
    // area's corner.
    text_view_->SendScintilla(PRSB::SCI_FORMATRANGE, 1UL, painter, rect, pageStart(page), rangeEnd());
}

QString OVDoEditPrintView::printJobTitle() const { return QFileInfo(job_title_).completeBaseName(); }

QString OVDoEditPrintView::pageHeader() const
{
    // Both values go in with one arg() call, so a "%2" within the title is not replaced.
    return QStringLiteral("%1\t\t%2").arg(job_title_, QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

int doedit_print_document(OVDoEditView* editor, const QString& display_name, QWidget* parent)
{
    if (!editor) return 1;
    const bool has_selection = editor->hasSelection();
    // The pages are measured on an image of the default resolution; the
    // printer draws at the same one, so that they break where measured.
    const int dpi = QImage(1, 1, QImage::Format_ARGB32_Premultiplied).logicalDpiY();
    QPrinter printer(QPrinter::HighResolution);
    // Puts the origin at the paper's corner, so the margins computed here are measured from the
    // paper's edge.
    printer.setFullPage(true);
    printer.setResolution(dpi);
    printer.setDocName(QFileInfo(display_name).completeBaseName());
    bool header = kit_pref_bool("dofileEditorPrintHeaderAndFooter");
    bool selection_only = has_selection;
    std::string pdf;
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setObjectName("printPanel");
        auto* options = new OVDoEditPrintAccessoryViewController(&dialog);
        dialog.setOptionTabs({options});
        if (has_selection) {
            dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
            printer.setPrintRange(QPrinter::Selection);
        }
        if (kit_modal_run(&dialog) != QDialog::Accepted) return 1;
        header = options->dofileEditorPrintHeaderAndFooter();
        // The panel may have switched from the preset selection to all or to a page range, so the
        // choice is read back.
        selection_only = has_selection && printer.printRange() == QPrinter::Selection;
        if (printer.outputFormat() == QPrinter::PdfFormat) pdf = printer.outputFileName().toStdString();
    }
    shell_pdf_target target;
    if (const int32_t e = target.open_or_report(pdf, &printer, true)) return e;
    // Made after the panel, whose options tab sets what it shows.
    OVDoEditPrintView view(editor, display_name);
    // Device pixels per layout unit. If the printer ends up at 600 dpi and the image has 96, this
    // is 6.25, and paper 5100 pixels wide is laid out as 816.
    const double unit = printer.logicalDpiY() / static_cast<double>(dpi);
    const QRectF device = printer.paperRect(QPrinter::DevicePixel);
    const QSizeF paper(device.width() / unit, device.height() / unit);
    view.setPrintInfo(paper, 1, selection_only);
    view.calculateSize();
    const int count = view.pageCount();
    int from = 1, to = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        // Pages 2 to 9 of a 3-page script become 2 to 3; a last page of 0 means up to the end.
        to = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    QPainter painter;
    bool ok = painter.begin(&printer);
    if (ok) {
        painter.scale(unit, unit);
        const doedit_print_geometry& g = view.geometry();
        for (int page = from; page <= to; ++page) {
            // begin() has already opened the first page, so a new one is needed only between
            // pages.
            if (page > from) printer.newPage();
            painter.save();
            painter.translate(g.left, g.top);
            painter.setClipRect(QRectF(0, 0, g.width, g.height));
            view.drawPage(&painter, page - 1);
            // Drops the shift and the clip; the bands lie in the margins and are placed in paper
            // coordinates.
            painter.restore();
            if (header) dep_draw_bands(painter, view, paper, page, count);
        }
        ok = painter.end();
    }
    // The target is committed only after the painter has finished without failure.
    if (!ok || !target.commit()) {
        shell_print_report_error(PRINT_ERR_NO_STREAM, true);
        return PRINT_ERR_NO_STREAM;
    }
    return 0;
}
