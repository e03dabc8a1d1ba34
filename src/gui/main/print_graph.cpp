/*
 * Prints one graph record on a single page. printWithGInfo sets the printer to 72 dots an inch, so
 * that every coordinate is a point, runs the print panel if asked, and only then measures the
 * paper, since the panel can change it. refresh turns the record's size and margins into an origin
 * and a scale, and must run before drawPage, which replays the graph with them. The option tab
 * writes into the same record while the panel is open, so the drawing afterwards finds the choices
 * there.
 */
#include "gui/shell/print_target.h"
#include "gui/main/print_graph.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <string>

#include "core/settings.h"
#include "graph/gr_ctx.h"
#include "graph/gr_settings.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_script.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_graph_painter.h"
#include "gui/shell/shell_string.h"

// Null until it is filled; gui_print_view tests for that and then prints nothing.
ginfodf* (*print_graph_of)(QWidget* view) = nullptr;

namespace {
constexpr double GRAPH_FIT_MARGIN = 72;
}  // namespace

// On portrait Letter paper W is 468 and H is 648; a graph of 396 by 288 is wider than high, so its
// scale is 468 / 396, about 1.18. On the same paper turned to landscape (648 by 468) height
// decides: 468 / 288 is 1.625.
double print_graph_fit_scale(double W, double H, double gw, double gh)
{
    // A graph without a size would divide by zero below.
    if (gw <= 0 || gh <= 0) return 1;
    if (W >= H) return H / gh;
    return gw >= gh ? W / gw : H / gh;
}

OVGraphPrintView::OVGraphPrintView(ginfodf* c) : c_(c) {}

void OVGraphPrintView::refresh(double pw, double ph)
{
    gw_ = c_->regs.xsize * 72;
    gh_ = c_->regs.ysize * 72;
    if (c_->out.fittopage) {
        // Centred within margins of an inch.
        const double W = pw - 2 * GRAPH_FIT_MARGIN, H = ph - 2 * GRAPH_FIT_MARGIN;
        // With the portrait figures above the graph becomes 468 by about 340, so x_ is 72 and y_
        // is 72 + (648 - 340) / 2, about 226.
        scale_ = print_graph_fit_scale(W, H, gw_, gh_);
        x_ = GRAPH_FIT_MARGIN + (W - gw_ * scale_) / 2;
        y_ = GRAPH_FIT_MARGIN + (H - gh_ * scale_) / 2;
    } else {
        scale_ = 1;
        x_ = c_->out.lmargin * 72;
        y_ = c_->out.tmargin * 72;
    }
}

int32_t OVGraphPrintView::drawPage(QPainter& p)
{
    // The origin and scale hold for the replay alone; the header after restore is placed in points
    // from the paper's corner, whatever the graph's scale.
    p.save();
    p.translate(x_, y_);
    p.scale(scale_, scale_);
    const int32_t rc = kit_graph_replay(c_, &p, gw_, gh_);
    p.restore();
    // Any value but "0" draws the header, the same test that sets the tab's check box.
    if (kit_pref_value("gphPrintHeaderAndFooter") != "0") {
        QFont f;
        f.setPixelSize(9);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRectF(36, 18, 400, 18), Qt::AlignLeft | Qt::AlignVCenter, stringWithOrvelString(c_->name, false));
    }
    return rc;
}

int OVGraphPrintView::printWithGInfo(ginfodf* c, bool show_dialog, QWidget* parent)
{
    if (!c) return 1;
    // Full-page mode puts the origin at the paper's corner, which the margins in refresh count
    // from; without it they would start at the printable area.
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(72);
    shell_page_layout_apply(&printer);
    printer.setFullPage(true);
    printer.setDocName(stringWithOrvelString(c->name, false));
    // A failed print says so (in an alert for a print the user asked for
    // through its panel) and leaves any file already at the PDF's place as
    // it was.
    std::string pdf;
    if (show_dialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setObjectName("printPanel");
        // Made without a parent: setOptionTabs hands the tab to the dialog, which destroys it.
        auto* options = new OVGraphPrintOptions(c);
        options->setWindowTitle(QStringLiteral("Orvel"));
        dialog.setOptionTabs({options});
        if (kit_modal_run(&dialog) != QDialog::Accepted) return 1;
        // The name stays empty for a real printer and for a print without the panel.
        if (printer.outputFormat() == QPrinter::PdfFormat) pdf = printer.outputFileName().toStdString();
    }
    // Opened once the panel has settled the output name and before the painter begins, which
    // starts the output. A failure to begin returns before commit.
    shell_pdf_target target;
    if (const int32_t e = target.open_or_report(pdf, &printer, show_dialog)) return e;
    OVGraphPrintView view(c);
    const QRectF paper = printer.paperRect(QPrinter::Point);
    view.refresh(paper.width(), paper.height());
    QPainter p;
    if (!p.begin(&printer)) {
        shell_print_report_error(PRINT_ERR_NO_STREAM, show_dialog);
        return PRINT_ERR_NO_STREAM;
    }
    const int32_t rc = view.drawPage(p);
    // The painter must end first, as that finishes the output that commit then puts in place; when
    // end fails, commit isn't called.
    if (!p.end() || !target.commit()) {
        shell_print_report_error(PRINT_ERR_NO_STREAM, show_dialog);
        return PRINT_ERR_NO_STREAM;
    }
    return rc;
}

// The widgets take their values before any signal is connected, so building the tab writes nothing
// back. The tab keeps the bare record pointer, so the record must outlive it.
OVGraphPrintOptions::OVGraphPrintOptions(ginfodf* c, QWidget* parent) : QWidget(parent), c_(c)
{
    setObjectName("graphPrintOptions");
    auto* form = new QFormLayout(this);
    prlogo_ = new QCheckBox(QStringLiteral("Print logo"), this);
    prlogo_->setObjectName("prlogo");
    prlogo_->setChecked(c->out.prlogo != 0);
    header_ = new QCheckBox(QStringLiteral("Print header"), this);
    header_->setObjectName("graphPrintHeaderAndFooter");
    header_->setChecked(kit_pref_value("gphPrintHeaderAndFooter") != "0");
    fit_ = new QCheckBox(QStringLiteral("Fit to page"), this);
    fit_->setObjectName("fitToPage");
    fit_->setChecked(c->out.fittopage != 0);
    color_ = new QComboBox(this);
    color_->setObjectName("outputColorButton");
    for (const char* t : {"Automatic", "As is", "Grayscale 1", "Grayscale 2", "Grayscale 3"}) color_->addItem(t);
    // A setting outside 0 to 4 shows as the first entry; the setting itself stays until the user
    // picks another.
    color_->setCurrentIndex(set_printcolor >= 0 && set_printcolor < 5 ? set_printcolor : 0);
    // The validators also guard the writes below: a line edit sends editingFinished only for
    // acceptable text, so an empty field or a scale of 0 leaves the record as it was.
    auto field = [this](const char* name, const QString& text, bool real) {
        auto* f = new QLineEdit(text, this);
        f->setObjectName(name);
        if (real) f->setValidator(new QDoubleValidator(0, 100, 3, f));
        else f->setValidator(new QIntValidator(1, 10000, f));
        return f;
    };
    scale_ = field("scale", QString::number(c->out.mag), false);
    xscale_ = field("xscale", QString::number(c->out.xmag), false);
    yscale_ = field("yscale", QString::number(c->out.ymag), false);
    lmargin_ = field("lmargin", QString::number(c->out.lmargin), true);
    tmargin_ = field("tmargin", QString::number(c->out.tmargin), true);
    form->addRow(prlogo_);
    form->addRow(header_);
    form->addRow(fit_);
    form->addRow(QStringLiteral("Output color:"), color_);
    form->addRow(QStringLiteral("Overall scale (%):"), scale_);
    form->addRow(QStringLiteral("Horizontal scale (%):"), xscale_);
    form->addRow(QStringLiteral("Vertical scale (%):"), yscale_);
    form->addRow(QStringLiteral("Left margin (in):"), lmargin_);
    form->addRow(QStringLiteral("Top margin (in):"), tmargin_);
    // Each choice goes into the graph and the settings of later prints.
    connect(prlogo_, &QCheckBox::toggled, this, [this](bool on) { c_->out.prlogo = gr_printer.prlogo = on ? 1 : 0; });
    connect(fit_, &QCheckBox::toggled, this, [this](bool on) { c_->out.fittopage = gr_printer.fittopage = on ? 1 : 0; });
    // The header choice has no place in the record: it goes to the preference that drawPage reads.
    connect(header_, &QCheckBox::toggled, this, [](bool on) { kit_pref_set_bool("gphPrintHeaderAndFooter", on); });
    // The colour is one setting shared by all graphs; an index of -1, no entry chosen, becomes 0.
    connect(color_, &QComboBox::currentIndexChanged, this, [](int i) { set_printcolor = i < 0 ? 0 : i; });
    connect(scale_, &QLineEdit::editingFinished, this, [this] { c_->out.mag = gr_printer.mag = scale_->text().toInt(); });
    connect(xscale_, &QLineEdit::editingFinished, this, [this] { c_->out.xmag = gr_printer.xmag = xscale_->text().toInt(); });
    connect(yscale_, &QLineEdit::editingFinished, this, [this] { c_->out.ymag = gr_printer.ymag = yscale_->text().toInt(); });
    connect(lmargin_, &QLineEdit::editingFinished, this,
            [this] { c_->out.lmargin = gr_printer.lmargin = lmargin_->text().toDouble(); });
    connect(tmargin_, &QLineEdit::editingFinished, this,
            [this] { c_->out.tmargin = gr_printer.tmargin = tmargin_->text().toDouble(); });
}

bool OVGraphPrintOptions::headerAndFooter() const { return header_->isChecked(); }
