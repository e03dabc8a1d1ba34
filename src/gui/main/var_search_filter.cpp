/*
 * Narrows a variable table by the terms of a search field and keeps the count in the window title
 * in step. Typing restarts a single-shot timer; when it fires, or at once on Return or a changed
 * choice, setSearchPredicate gathers the terms, the stored choices and the visible columns into
 * one search and hands it to the filter. The filter then tests source rows in rowPasses, which
 * relies on the matching functions at the top. Until setSearchParts has supplied the filter and
 * field, setSearchPredicate does nothing.
 */
#include "gui/main/var_search_filter.h"

#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <cmath>
#include <cstdlib>

#include "gui/kit/kit_defaults.h"
#include "gui/main/vars_model.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "unicode/loc_tables.h"

namespace {

bool ch_equal(QChar a, QChar b, Qt::CaseSensitivity cs)
{
    return a == b || (cs == Qt::CaseInsensitive && a.toCaseFolded() == b.toCaseFolded());
}

}  // namespace

bool ov_wildcard_match(QStringView pat, QStringView s, Qt::CaseSensitivity cs)
{
    // Greedy with one backtrack point: the last star seen and where its run
    // would end next.
    qsizetype p = 0, i = 0, star = -1, resume = 0;
    // On a mismatch the last star takes one more character and matching resumes just after it.
    // Pattern "a*c" on "abcc": the star first takes nothing, then "b", so "c" fits the third
    // character; text is left over, so the star takes "bc" and the final "c" fits.
    while (i < s.size()) {
        if (p < pat.size() && pat[p] == QLatin1Char('*')) {
            star = p++;
            resume = i;
        } else if (p < pat.size() && (pat[p] == QLatin1Char('?') || ch_equal(pat[p], s[i], cs))) {
            ++p;
            ++i;
        } else if (star >= 0) {
            p = star + 1;
            i = ++resume;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == QLatin1Char('*')) ++p;
    // Trailing stars match an empty run, but any other pattern character left means the text was
    // too short, as with "ab?" on "ab".
    return p == pat.size();
}

bool ov_search_test(int type, QStringView value, QStringView term, Qt::CaseSensitivity cs)
{
    switch (type) {
    case OV_SEARCH_BEGINS: return value.startsWith(term, cs);
    case OV_SEARCH_PATTERN: return ov_wildcard_match(term, value, cs);
    case OV_SEARCH_ENDS: return value.endsWith(term, cs);
    default: return value.contains(term, cs);
    }
}

QStringList ov_search_terms(const QString& text)
{
    QStringList out;
    qsizetype start = -1;
    // The loop runs one step past the last character so that the end closes a term as a blank
    // does: "a  bc" yields "a" at 1 and "bc" at 5. The size test stands first, so text[i] is not
    // read there.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool gap = i == text.size() || text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t');
        if (!gap && start < 0) start = i;
        if (gap && start >= 0) {
            out.push_back(text.mid(start, i - start));
            start = -1;
        }
    }
    return out;
}

// ---- the filter -----------------------------------------------------------------------------

OVHideShowVariablesFilter::OVHideShowVariablesFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

void OVHideShowVariablesFilter::setSearch(const search& s)
{
    // Stored before invalidateFilter, which makes the proxy put its rows through filterAcceptsRow
    // again with this search.
    search_ = s;
    invalidateFilter();
}

QString OVHideShowVariablesFilter::columnValue(int source_row, int column) const
{
    const QAbstractItemModel* m = sourceModel();
    return m ? m->index(source_row, column).data().toString() : QString();
}

QStringList OVHideShowVariablesFilter::labelWords(int source_row) const
{
    const int c = labelColumn();
    return c < 0 ? QStringList() : columnValue(source_row, c).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool OVHideShowVariablesFilter::rowPasses(int source_row) const
{
    // Without this test an empty search under matchAny would reach the last line and hide every
    // row.
    if (search_.words.isEmpty()) return true;
    const Qt::CaseSensitivity cs = search_.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int label = labelColumn();
    auto term_passes = [&](const QString& term) {
        for (int c : search_.columns) {
            // For the types other than contains, "we" begins the word "weight" in the label "Car
            // weight" although the label as a whole begins otherwise. The continue below keeps the
            // whole label from being tested too.
            if (c == label && search_.type != OV_SEARCH_CONTAINS) {
                for (const QString& w : labelWords(source_row))
                    if (ov_search_test(search_.type, w, term, cs)) return true;
                continue;
            }
            if (ov_search_test(search_.type, columnValue(source_row, c), term, cs)) return true;
        }
        return false;
    };
    for (const QString& term : search_.words) {
        const bool m = term_passes(term);
        if (search_.matchAny && m) return true;
        if (!search_.matchAny && !m) return false;
    }
    // No term decided early: under matchAny none matched, so the row fails; otherwise none failed,
    // so it passes.
    return !search_.matchAny;
}

bool OVHideShowVariablesFilter::filterAcceptsRow(int source_row, const QModelIndex&) const { return rowPasses(source_row); }

// ---- the view controller --------------------------------------------------------------------

OVHideShowVariablesViewController::OVHideShowVariablesViewController(QWidget* parent) : QWidget(parent)
{
    search_timer_ = new QTimer(this);
    search_timer_->setSingleShot(true);
    connect(search_timer_, &QTimer::timeout, this, [this] { setSearchPredicate(); });
}

// The preference observers capture this object, so they must not outlive it.
OVHideShowVariablesViewController::~OVHideShowVariablesViewController() { kit_pref_unobserve(this); }

QString OVHideShowVariablesViewController::name() const { return QStringLiteral("Hide/Show Variables"); }

float OVHideShowVariablesViewController::searchDelay(int variables)
{
    return static_cast<float>(variables) * 0.2f / 120.0f;
}

void OVHideShowVariablesViewController::setSearchParts(QTableView* table, OVHideShowVariablesFilter* filter, QLineEdit* field)
{
    table_ = table;
    filter_ = filter;
    field_ = field;
    connect(field_, &QLineEdit::textChanged, this, [this] { handleControlTextDidChange(field_); });
    // Return searches at once instead of after the pause.
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        search_timer_->stop();
        setSearchPredicate();
    });
    // The search type is not observed here; searchTypeAction applies that choice itself.
    for (const char* key : {matchCaseKey(), matchAnyKey()}) kit_pref_observe(key, this, [this] { setSearchPredicate(); });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(filter_, signal, this, [this] { displayNumberOfVars(); });
    connect(filter_, &QAbstractItemModel::modelReset, this, [this] { displayNumberOfVars(); });
    connect(filter_, &QAbstractItemModel::layoutChanged, this, [this] { displayNumberOfVars(); });
}

std::vector<int> OVHideShowVariablesViewController::searchableColumns() const
{
    std::vector<int> out;
    for (int c = 0; filter_ && c < filter_->columnCount(); ++c) out.push_back(c);
    return out;
}

bool OVHideShowVariablesViewController::handleControlTextDidChange(QLineEdit* field)
{
    if (OVVariablesObject::numberOfVariables() <= 0) return true;
    if (!field || field != field_) return false;
    search_timer_->stop();
    // Restarting drops the pause in progress, so a burst of typing ends in one search. With 60
    // variables the pause is 100 ms, with 1200 it is 2 s.
    search_timer_->start(static_cast<int>(std::lround(searchDelay(OVVariablesObject::numberOfVariables()) * 1000.0f)));
    return true;
}

void OVHideShowVariablesViewController::searchTypeAction(int tag)
{
    kit_pref_set_int(searchTypeKey(), tag);
    setSearchPredicate();
}

void OVHideShowVariablesViewController::setSearchPredicate()
{
    if (!filter_ || !field_) return;
    OVHideShowVariablesFilter::search s;
    // Text that is not a number reads as 0, the contains search.
    s.type = atoi(kit_pref_value(searchTypeKey()).c_str());
    s.matchCase = kit_pref_bool(matchCaseKey());
    s.matchAny = kit_pref_bool(matchAnyKey());
    s.words = ov_search_terms(field_->text());
    for (int c : searchableColumns())
        if (!table_ || !table_->isColumnHidden(c)) s.columns.push_back(c);
    filter_->setSearch(s);
    displayNumberOfVars();
}

void OVHideShowVariablesViewController::displayNumberOfVars()
{
    QWidget* w = window();
    // A controller that is itself the top-level window keeps its title untouched.
    if (!w || w == this || !filter_) return;
    const long total = OVVariablesObject::numberOfVariables();
    const long shown = filter_->rowCount();
    const QByteArray n = name().toUtf8();
    QString title = name();
    if (total > 0) {
        char buf[256];
        // With 3 of 74 variables shown, the first text receives the name, 3 and 74, in that order.
        // A null result leaves the bare name as the title.
        const char* t = shown < total ? loc_format(buf, sizeof buf, "ui_core", "VARMANAGER_TITLE_NUMBER_OF_VARIABLES_FMT.MAC",
                                                   "%s %ld %ld", n.constData(), shown, total)
                                      : loc_format(buf, sizeof buf, "ui_core", "VARMANAGER_TITLE_VARIABLES_FMT.MAC", "%s %ld",
                                                   n.constData(), total);
        if (t) title = stringWithOrvelString(t);
    }
    // The window marks unapplied property edits ([*] shows as the mark).
    title += QStringLiteral("[*]");
    if (w->windowTitle() != title) w->setWindowTitle(title);
}
