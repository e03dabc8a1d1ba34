// The Data Editor's grid: a view painted from the grid record's page (row
// stubs, column headers, formatted cells and labels, selection and the
// current cell) with two scroll bars beside it, whose page, line and knob
// moves go through the record's own scrolling arithmetic. A paint reads only
// the cells it shows.
#pragma once
#include <QFont>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dataeditor/de_cells.h"
#include "gui/kit/kit_keys.h"

struct deGrid;
class QLineEdit;
class OVDataEditorTextViewInline;
class QScrollBar;

// What the paints have cost since the counters were last cleared: the
// benchmark reads them.
struct de_paint_stats {
    int64_t paints = 0;
    int64_t last_cells_read = 0;   // cells whose text the last paint built
    int64_t last_visible = 0;      // cells inside the data that it showed
    std::vector<double> paint_ms;  // each paint's time
};

class OVDataEditorGridView : public QWidget {
    Q_OBJECT
public:
    explicit OVDataEditorGridView(QWidget* parent = nullptr);
    ~OVDataEditorGridView() override;
    uint16_t owner() const { return owner_; }

    deGrid* grid() const { return g_; }
    // The scroll bars the view drives (children of its parent's layout).
    QScrollBar* verticalBar() const { return vbar_; }
    QScrollBar* horizontalBar() const { return hbar_; }
    QWidget* frame() const { return frame_; }

    // Builds the record for the dataset in memory and reads an edit or
    // browse line into it: 0, or the parser's code (the record is left as
    // it was set up, and the caller closes the window).
    int32_t createGrid(bool editable, const char* line);
    // The dataset was replaced: every variable tracked again, no filter,
    // the mode and the labels choice kept.
    void resetData();
    // After a command: the filter evaluated again (or marked pending) and
    // the columns and rows laid out anew, the current cell kept on its
    // observation. False when the record went away meanwhile.
    bool updateDataInfo(bool data, bool vars);

    // After an edit or browse line was read in: the columns, rows and
    // scroll bars laid out anew, without evaluating the filter again.
    void refreshAfterParse();
    // The font's metrics into the record, then the layout.
    void resetFont();
    // The scroll bars from the record's scrollers.
    void updateScrollBars();
    // A wheel turn in steps (negative dy scrolls down).
    void wheelBy(double dx, double dy);
    // The knob dragged to a fraction of the bar.
    void dragKnob(Qt::Orientation o, double fraction);

    // What a scripted session reads: the page as drawn, and the record's
    // state (mode, current cell, selection, origin, rows, columns, labels,
    // filter, hidden variables).
    Q_INVOKABLE QStringList scriptLines();
    std::string scriptState() const;

    de_paint_stats& paintStats() { return stats_; }
    // Called once after the first paint that follows (the benchmark's
    // "opened to first paint").
    void onNextPaint(std::function<void()> fn) { next_paint_ = std::move(fn); }

    // The in-cell editor: opens over the current cell with the text, or
    // commits what it holds and moves in the direction.
    void beginEdit(const QString& text);
    // False when the edit was refused: its editor is open again over the
    // same cell with the text selected.
    bool commitEdit(int32_t direction);
    void selectRefusedEdit();
    void cancelEdit();
    QLineEdit* cellEditor() const;
    OVDataEditorTextViewInline* inlineEditor() const { return editor_; }

    // Colours the cells of a column are drawn in (as the print wants it).
    QRgb columnColor(int64_t col) const;

signals:
    void currentCellChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool event(QEvent* e) override;
    // Tab moves the current cell, not the focus.
    bool focusNextPrevChild(bool) override { return false; }

private:
    // Keys, mouse and menus are mapped onto the record there.
    friend class OVDataEditorGridInput;
    friend class OVDataEditorGridMenu;
    void fillUi();
    void dropQueuedCommands();
    void placeEditor();
    void vbarAction(int action);
    void hbarAction(int action);
    void afterScroll();
    QColor inkColor(int32_t ink, bool selected) const;
    bool isSelected(int64_t col, int64_t row) const;

    deGrid* g_ = nullptr;
    // The commands this grid queues are its own until the engine runs them.
    const uint16_t owner_ = kit_owner_new();
    QWidget* frame_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    OVDataEditorTextViewInline* editor_ = nullptr;
    QFont font_;
    double ascent_ = 11;
    bool syncing_ = false;
    std::vector<deg_cell_out> page_;  // reused from paint to paint
    de_paint_stats stats_;
    std::function<void()> next_paint_;
};
