// Printing a text window (the Results or a Viewer page) on paper or into a
// PDF file: OVWinInfoPrintView lays the record's lines out in pages of the
// fixed-pitch print font, draws each page on demand (so that a preview or
// a page range costs only the pages asked for) with the back end's print
// line renderer, and adds the header, the "Page N of M" footer and the line
// numbers of command lines. The same view prints a text stream read from
// a file descriptor, without a panel, for the engine's print command.
//
// A PDF is written into a fresh file beside its destination and renamed
// over it only when complete, so that a failed print never touches a file
// the user already had there.
#pragma once
#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/shell/print_target.h"
#include "help/win_scheme.h"

class QDialog;
class QPainter;
class QPrinter;
class QWidget;
struct out_stream;

// Errors of a print (PRINT_ERR_BAD_PATH, PRINT_ERR_NO_STREAM), kept in the
// printer record.

// The settings of a print the view makes itself: the defaults, the saved
// print schemes and the preferences of the record's group ("ovtxprn").
void print_settings_defaults(wiprinterdf* p);
void print_settings_read(wiprinterdf* p);
// Stores the margins and the font size in the record's group.
void print_settings_save_page(const wiprinterdf* p);
// Stores the header texts and the three switches.
void print_settings_save_header(const wiprinterdf* p);

// Makes the output stream of a stream print; tests put a failing maker
// here.
extern out_stream* (*print_stream_maker)();

class OVWinInfoPrintView {
public:
    // Settings passed in stay with the caller; without, the view makes
    // them from the preferences and frees them when it goes.
    OVWinInfoPrintView(wininfodf* wi, wiprinterdf* wip);
    ~OVWinInfoPrintView();
    OVWinInfoPrintView(const OVWinInfoPrintView&) = delete;
    OVWinInfoPrintView& operator=(const OVWinInfoPrintView&) = delete;

    // Prints the record through the print panel (none with bypass, nor
    // when the record names its PDF already): 0 printed,
    // 1 cancelled, or the print's error, which is reported in the Results
    // or, for a print the user started from a menu (alert), in an alert.
    static int printWork(wininfodf* wi, bool bypass, wiprinterdf* wip, QWidget* parent, bool alert = false);
    // Prints what the descriptor holds (raw: as plain text, else as ovtx
    // markup) to the settings' PDF destination or the printer, without a
    // panel; an error is reported as "Unable to print; system error=N".
    static int printWork2(wininfodf* wi, wiprinterdf* wip, int fd, bool raw);
    // The print preview window of the record's print (made from the
    // preferences), not yet shown; the caller owns it.
    static QDialog* previewWork(wininfodf* wi, QWidget* parent);

    wiprinterdf* wip() const { return wip_; }
    wininfodf* winInfo() const { return wi_; }

    // Lays the lines out for the page of the printer (or, without one, a
    // letter page): the faces, the line height and advance, lines and
    // characters per page and the range of lines.
    void calculateSize(QPrinter* printer);
    void setFontWithName(const QString& family, int size);
    int pageCount() const;
    int linesPerPage() const { return linespp_; }
    int charsPerPage() const { return charspp_; }
    int32_t firstLine() const { return fline_; }
    int32_t lastLine() const { return lline_; }
    double lineHeight() const { return wip_->lineheight; }

    // Draws page index (from 0) of count pages; the painter's unit is the
    // point and its origin the paper's top left corner.
    void drawPage(QPainter& painter, int index, int count);
    // Draws the printer's page range (every page when none is set); false
    // when the printer cannot be painted on.
    bool printTo(QPrinter* printer);

    // The texts of the header and footer bands.
    QString pageHeader() const;
    QString pageFooter(int page, int count) const;
    QString printJobTitle() const;

    // The lines of a stream print, in place of the record's.
    void setStreamLines(std::vector<std::vector<uint8_t>> lines);

private:
    const uint8_t* line(int32_t n);
    void countCommands();

    wininfodf* wi_;
    wiprinterdf* wip_;
    std::unique_ptr<wiprinterdf> own_;
    QFont faces_[4];
    int linespp_ = 0, charspp_ = 0;
    int32_t fline_ = 1, lline_ = 0;
    double yadjust_ = 0, ascent_ = 0;
    double top_ = 72, bottom_ = 72, paper_w_ = 612, paper_h_ = 792;
    // The first command number of every page, so that a page drawn again
    // numbers its lines as the first time.
    std::vector<int32_t> page_cmd_;
    bool stream_ = false;
    std::vector<std::vector<uint8_t>> stream_lines_;
};
