// A script laid out for paper: a never-shown editor view on the document's
// text buffer cut into pages by the component's own range formatting, the
// margins chosen so that a page holds a whole number of lines, and the
// page header of the job.
#pragma once
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class OVDoEditView;
class QPainter;
class QWidget;

// The page geometry in points: the margins (the bottom one takes up the
// remainder of the lines), and the printable width and height, divided by
// the scaling factor.
struct doedit_print_geometry {
    double left = 36, right = 36, top = 54, bottom = 54;
    double width = 0, height = 0;
};
doedit_print_geometry doedit_print_geometry_for(QSizeF paper, double line_height, double scale);

class OVDoEditPrintView {
public:
    // The editor view's text and selection; the job title is the document's
    // display name.
    OVDoEditPrintView(OVDoEditView* editor, const QString& job_title);
    ~OVDoEditPrintView();
    OVDoEditPrintView(const OVDoEditPrintView&) = delete;
    OVDoEditPrintView& operator=(const OVDoEditPrintView&) = delete;

    // The paper in points, its scaling and whether only the selection prints.
    void setPrintInfo(QSizeF paper, double scale, bool selection_only);
    bool hasPrintInfo() const { return has_info_; }
    // One measuring pass: the colour mode, the margins, the pages.
    void calculateSize();
    int pageCount() const { return static_cast<int>(page_starts_.size()); }
    // The view's size: the page width, and the pages' heights one under the other.
    QSizeF size() const { return {geometry_.width, geometry_.height * pageCount()}; }
    const doedit_print_geometry& geometry() const { return geometry_; }
    // The first text position of the page.
    long pageStart(int page) const;
    // Draws the page at the painter's origin, one page high.
    void drawPage(QPainter* painter, int page) const;

    QString printJobTitle() const;
    // "name.ext", two tabs, the short date and time.
    QString pageHeader() const;
    OVDoEditView* textView() const { return text_view_.get(); }

private:
    long rangeEnd() const;

    std::unique_ptr<OVDoEditView> text_view_;
    QString job_title_;
    QSizeF paper_;
    double scale_ = 1;
    bool selection_only_ = false;
    bool has_info_ = false;
    doedit_print_geometry geometry_;
    std::vector<long> page_starts_;
};

// Prints the editor view's script (only its selection when it has one)
// through the print panel with the script options tab, to its printer or
// the PDF file it names: the pages of the print view, with the page header
// and "Page N of M" when headers and footers are on.
// 0 printed, 1 cancelled, else the print's error, told in an alert.
int doedit_print_document(OVDoEditView* editor, const QString& display_name, QWidget* parent);
