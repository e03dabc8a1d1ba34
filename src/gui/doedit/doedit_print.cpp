#include "gui/doedit/doedit_print.h"

#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QDateTime>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "gui/doedit/doedit_view.h"
#include "gui/kit/kit_defaults.h"

namespace {

using PRSB = QsciScintillaBase;

constexpr double kSideMargin = 36;
constexpr double kTopBottomMargin = 54;

}  // namespace

doedit_print_geometry doedit_print_geometry_for(QSizeF paper, double line_height, double scale)
{
    doedit_print_geometry g;
    g.left = g.right = kSideMargin;
    g.top = kTopBottomMargin;
    // The remainder of the lines goes to the bottom margin, so that a page
    // (at a scaling of 1) ends between two lines.
    const long h0 = static_cast<long>(paper.height() - 2 * kTopBottomMargin);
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
        v.SendScintilla(PRSB::SCI_SETSEL,
                        static_cast<unsigned long>(editor->SendScintilla(PRSB::SCI_GETSELECTIONNSTART, 0UL)),
                        editor->SendScintilla(PRSB::SCI_GETSELECTIONEND));
    }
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
    has_info_ = paper.width() > 0 && paper.height() > 0;
}

long OVDoEditPrintView::rangeEnd() const
{
    return selection_only_ ? text_view_->SendScintilla(PRSB::SCI_GETSELECTIONEND)
                           : text_view_->SendScintilla(PRSB::SCI_GETTEXTLENGTH);
}

long OVDoEditPrintView::pageStart(int page) const
{
    return page >= 0 && page < pageCount() ? page_starts_[static_cast<size_t>(page)] : -1;
}

void OVDoEditPrintView::calculateSize()
{
    OVDoEditView& v = *text_view_;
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
    page_starts_.push_back(start);
    while (start < end) {
        const long next = v.SendScintilla(PRSB::SCI_FORMATRANGE, 0UL, &painter, page, start, end);
        if (next <= start || next >= end) break;
        page_starts_.push_back(next);
        start = next;
    }
}

void OVDoEditPrintView::drawPage(QPainter* painter, int page) const
{
    if (!has_info_ || !painter || page < 0 || page >= pageCount()) return;
    const QRect rect(0, 0, static_cast<int>(geometry_.width), static_cast<int>(geometry_.height));
    text_view_->SendScintilla(PRSB::SCI_FORMATRANGE, 1UL, painter, rect, pageStart(page), rangeEnd());
}

QString OVDoEditPrintView::printJobTitle() const { return QFileInfo(job_title_).completeBaseName(); }

QString OVDoEditPrintView::pageHeader() const
{
    return QStringLiteral("%1\t\t%2").arg(job_title_, QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}
