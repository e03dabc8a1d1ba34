// Printing a graph: the graph's records replayed through the QPainter
// device onto the page, placed at the graph's margins or fitted to the page,
// with the option tab "Orvel" of the print panel (logo, header and footer,
// fit to page, output colour, scales, margins), whose settings go into the
// graph record and the current graph-printer settings.
#pragma once
#include <QWidget>

struct ginfodf;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The scale of a graph fitted to a printable area W by H (points) for a
// graph gw by gh: a landscape area by height alone; a portrait one by
// width when the graph is at least as wide as high, else by height.
double print_graph_fit_scale(double W, double H, double gw, double gh);

// The graph record of a graph view (gui_print_view's kind 3); the graph
// window fills it.
extern ginfodf* (*print_graph_of)(QWidget* view);

class OVGraphPrintView {
public:
    explicit OVGraphPrintView(ginfodf* c);
    // Prints through the print panel (none without show_dialog): 0 printed,
    // 1 cancelled, or an error.
    static int printWithGInfo(ginfodf* c, bool show_dialog, QWidget* parent);
    // The graph's size in points and where it goes on a paper of pw by ph.
    void refresh(double pw, double ph);
    double scale() const { return scale_; }
    double originX() const { return x_; }
    double originY() const { return y_; }
    double graphWidth() const { return gw_; }
    double graphHeight() const { return gh_; }
    int32_t drawPage(class QPainter& p);

private:
    ginfodf* c_;
    double gw_ = 0, gh_ = 0, scale_ = 1, x_ = 0, y_ = 0;
};

// The graph's option tab; its setters write the record and the current
// graph-printer settings.
class OVGraphPrintOptions : public QWidget {
public:
    explicit OVGraphPrintOptions(ginfodf* c, QWidget* parent = nullptr);
    bool headerAndFooter() const;

private:
    ginfodf* c_;
    QCheckBox *prlogo_, *header_, *fit_;
    QComboBox* color_;
    QLineEdit *scale_, *xscale_, *yscale_, *lmargin_, *tmargin_;
};
