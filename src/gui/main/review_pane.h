// The Review pane: the commands read from the keyboard since start, in
// order, numbered, with the return code of each that failed (drawn red).
// It is the Command pane's history, and the user re-runs, copies, deletes,
// saves or filters its rows. The engine reaches it through three entry
// points: a row for each line read, the code of the last one, and the
// longest the list may be ("reventries").
#pragma once
#include <QAbstractTableModel>
#include <QByteArray>
#include <QTableView>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;

struct review_row {
    int64_t index = 0;    // the running number, 1 for the first
    QByteArray command;   // in the program encoding
    bool comment = false;
    int32_t rc = 0;       // 0: none (success, a comment, not known yet)
};

// The rows in insertion order and the ones the filter lets through. An
// added row is tested alone, so a long list costs nothing more per row.
class OVReviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum { COL_INDEX = 0, COL_COMMAND = 1, COL_RC = 2 };
    struct filter {
        bool hide_errors = false;
        bool match_case = false;
        bool match_any = false;
        QStringList words;
        bool any() const { return hide_errors || !words.isEmpty(); }
    };

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    // Dragged rows: their commands joined by line feeds, with a last one.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    QStringList mimeTypes() const override;

    // The list.
    void appendRow(const QByteArray& command, bool expect_rc, int32_t last_rc);
    void appendRowWithRC(const QByteArray& command, int32_t rc);
    void recordRC(int32_t rc);
    void setMaxEntries(int32_t n);
    void clearAll();
    // Removes rows by their shown positions.
    void removeShown(std::vector<int> shown);
    size_t size() const { return rows_.size(); }
    int64_t lastIndex() const { return index_; }
    bool expectRC() const { return expect_rc_; }
    // The n-th newest row of the whole list (1 the newest); null outside.
    const review_row* rollout(int n) const;
    const review_row& shownRow(int r) const { return rows_[shown_[static_cast<size_t>(r)] - first_]; }

    void setFilter(const filter& f);
    const filter& currentFilter() const { return filter_; }
    // Rows shown by a column (-1: in the order they came), ascending or
    // descending; a row added while another column sorts them puts them
    // back in the order of their numbers.
    void sortBy(int column, bool descending);
    int sortColumn() const { return sort_col_; }
    bool sortDescending() const { return desc_; }

    static bool isComment(const QByteArray& command);

private:
    void add(const QByteArray& command, int32_t rc);
    void dropOldest(size_t n);
    bool passes(const review_row& r) const;
    void refilter();
    void order();
    // Rows shown in the order they came, either way round: an add or a
    // drop touches only one end.
    bool inIndexOrder() const { return sort_col_ == -1 || sort_col_ == COL_INDEX; }

    std::deque<review_row> rows_;
    uint64_t first_ = 0;           // serial of rows_.front()
    std::vector<uint64_t> shown_;  // serials of the rows let through, in display order
    int64_t index_ = 0;
    bool expect_rc_ = false;
    int sort_col_ = -1;
    bool desc_ = false;
    filter filter_;
};

class OVReviewView : public QTableView {
    Q_OBJECT
public:
    explicit OVReviewView(QWidget* parent);
    ~OVReviewView() override;
    // The header's menu (built on first use): a check item per column but
    // the command, which always shows, then the restore of the defaults.
    QMenu* headerMenu();
    void toggleColumn(int column);
    // No sorting, the columns in their first order, all shown and sized to fit.
    void restoreColumnDefaults();
    // The column order, widths and hidden columns, kept under
    // "OVReviewView Columns" as the user leaves them.
    void saveColumnLayout();
    bool restoreColumnLayout();
    // The selected rows' commands in display order, joined by line feeds.
    QByteArray selectedCommands(bool last_eol) const;
    std::vector<int> selectedShownRows() const;
    // Puts the selection into the Command pane (and submits it); false when
    // nothing is selected.
    bool typeSelectionThenEnter(bool submit);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QMenu* header_menu_ = nullptr;
};

class OVReviewPane : public QWidget {
    Q_OBJECT
public:
    explicit OVReviewPane(QWidget* parent);
    ~OVReviewPane() override;
    static OVReviewPane* sharedInstance();

    OVReviewModel* model() const { return model_; }
    OVReviewView* reviewView() const { return view_; }
    QLineEdit* filterField() const { return filter_; }

    // Re-applies the filter field's words and the three "reviewSearch"
    // switches; shows "NoFilterResults" when a filter hides every row.
    void setSearchPredicate();
    void showNoFilterResults(bool show);
    // Writes the commands shown (all) or selected, each ended by a line
    // feed, to a file chosen in a save panel: atomically, with an alert
    // when it cannot be written.
    void saveReview(bool all);
    // The same to a named file; 0, or 1 after the alert.
    int writeCommands(const QString& path, const QByteArray& text);

    void copySelected();
    void deleteSelected();
    void doSelected();
    void sendToDofileEditor();
    // After a row is added: the index column's width, the scroll to the
    // end when the end was in sight, the filter's empty notice.
    void rowAdded(bool was_at_end);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void addPaneAction(const char* name, std::function<void()> fn, bool checkable = false);

    OVReviewModel* model_ = nullptr;
    OVReviewView* view_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QLabel* no_results_ = nullptr;
};

// The engine's entry points (the line reader and "set reventries").
void mw_review_append(const char* text, int expect_rc);
void mw_review_record_rc(int32_t rc);
void mw_review_set_max(int32_t count);
// The Command pane's recall: the n-th newest command (1 the newest) in the
// program encoding; false outside the list.
bool mw_review_rollout(int n, QByteArray* out);
