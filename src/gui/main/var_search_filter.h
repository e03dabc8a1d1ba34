// The variable search filter: a table of the dataset's variables narrowed
// to those matching the terms of a search field, with three kept choices
// (how a term is matched, whether case matters, whether any term or every
// term must match), and the view controller that schedules the search
// after typing and keeps the window title counting the shown variables.
// The Variables Manager's controller is built on it.
#pragma once
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QWidget>
#include <vector>

class QLineEdit;
class QTableView;
class QTimer;

// Search types: 0 contains (and any type outside 1 to 3), 1 begins with,
// 2 a pattern in which "*" stands for any run of characters and "?" for
// one, 3 ends with.
enum : int { OV_SEARCH_CONTAINS = 0, OV_SEARCH_BEGINS = 1, OV_SEARCH_PATTERN = 2, OV_SEARCH_ENDS = 3 };

// The whole text against the pattern; every character other than "*" and
// "?" stands for itself. Linear in the text for each star, never
// exponential.
bool ov_wildcard_match(QStringView pattern, QStringView text, Qt::CaseSensitivity cs);
// One value against one term, by search type.
bool ov_search_test(int type, QStringView value, QStringView term, Qt::CaseSensitivity cs);
// The terms of a search text: its pieces between blanks and tabs.
QStringList ov_search_terms(const QString& text);

class OVHideShowVariablesFilter : public QSortFilterProxyModel {
public:
    explicit OVHideShowVariablesFilter(QObject* parent);
    struct search {
        QStringList words;         // the terms; none: every variable shows
        std::vector<int> columns;  // the shown, searchable columns
        int type = OV_SEARCH_CONTAINS;
        bool matchCase = false;
        bool matchAny = true;
    };
    void setSearch(const search& s);
    const search& currentSearch() const { return search_; }
    // Whether a source row passes: each term passes when any column's value
    // does (a label by its words, for any type but contains); the terms
    // combined by OR when matchAny, else by AND. A term with no column to
    // search is false.
    bool rowPasses(int source_row) const;

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& parent) const override;
    // The value of a source row under a column: the source model's text by
    // default.
    virtual QString columnValue(int source_row, int column) const;
    // The column compared word by word (-1 none), and its words.
    virtual int labelColumn() const { return -1; }
    virtual QStringList labelWords(int source_row) const;

private:
    search search_;
};

// The pane or window of a filtered variable table: the search after the
// user pauses typing, the search-type menu's choice and the title.
class OVHideShowVariablesViewController : public QWidget {
public:
    explicit OVHideShowVariablesViewController(QWidget* parent);
    ~OVHideShowVariablesViewController() override;
    // The title's base and the keys of the three kept choices; a subclass
    // names its own.
    virtual QString name() const;
    virtual const char* searchTypeKey() const { return "hideShowVariablesSearchType"; }
    virtual const char* matchCaseKey() const { return "hideShowVariablesMatchCase"; }
    virtual const char* matchAnyKey() const { return "hideShowVariablesMatchAny"; }
    // Seconds of the pause after typing before the search: 0.2 for 120
    // variables, in proportion (single precision).
    static float searchDelay(int variables);
    QTimer* searchTimer() const { return search_timer_; }

    // The search field changed: the search is scheduled anew. False when the
    // field is not this controller's (nothing is scheduled then).
    bool handleControlTextDidChange(QLineEdit* field);
    // The search type chosen from the menu: kept, and applied at once.
    void searchTypeAction(int tag);
    // Builds the search from the field and the kept choices and applies it.
    virtual void setSearchPredicate();
    // "VARMANAGER_TITLE_NUMBER_OF_VARIABLES_FMT.MAC" with the name, the
    // shown and all variables while some are hidden, else
    // "VARMANAGER_TITLE_VARIABLES_FMT.MAC" with the name and their count.
    virtual void displayNumberOfVars();

protected:
    // The columns a search may look in (those hidden are left out then).
    virtual std::vector<int> searchableColumns() const;
    // Set by the subclass once its table and field exist; the table's model
    // must be a filter.
    void setSearchParts(QTableView* table, OVHideShowVariablesFilter* filter, QLineEdit* field);
    QLineEdit* searchField_() const { return field_; }

private:
    QTableView* table_ = nullptr;
    OVHideShowVariablesFilter* filter_ = nullptr;
    QLineEdit* field_ = nullptr;
    QTimer* search_timer_ = nullptr;
};
