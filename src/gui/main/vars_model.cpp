/*
 * Reads the engine's variable tables into one shared list of rows, feeds it to a filtering and
 * sorting proxy for each table, and turns property edits into engine commands. List indexes leave
 * out "(e)", so a read by index first goes through a mapping that rests on the cached position of
 * that variable. Edits do not touch the rows: a change function checks its input and submits a
 * command, and the rows follow when the update notification triggers a reload. The cached "(e)"
 * position and value-label names last until their reset functions are called, so a reset has to
 * come before the read that should see new data.
 */
#include "gui/main/vars_model.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QEvent>
#include <QAbstractScrollArea>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "core/fmt.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/vlabels.h"
#include "core/object_store.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_notify.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "interp/syntax/names.h"
#include "unicode/loc_tables.h"

namespace {

// What has been looked up in the engine and is kept between calls. Each value has a flag of its
// own, because position 0 and an empty list are both valid answers and cannot stand for "not
// looked up yet".
struct model_state {
    bool e_known = false;
    uint32_t e_pos = 0;  // 0: none
    bool labels_known = false;
    QStringList labels;
} ms;

// Scans the name table once and remembers the answer, including "not found", until resetData
// clears the flag. Names lie in fixed slots of DS_NAME_SIZE bytes, and positions count from 1, so
// variable v starts at slot v - 1.
uint32_t e_position()
{
    if (!ms.e_known) {
        ms.e_pos = 0;
        for (uint32_t v = 1; v <= ds_K && ds_nam; ++v)
            if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, "(e)") == 0) {
                ms.e_pos = v;
                break;
            }
        ms.e_known = true;
    }
    return ms.e_pos;
}

// No range check here: v must be from 1 to ds_K, since 0 would wrap around and point far outside
// the table.
const char* var_name_at(uint32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// The dataset position of a list index, 0 outside the list.
uint32_t position_of(int index)
{
    // The bound is the length of the list, not ds_K. With 5 variables and "(e)" at position 3 the
    // list has 4 entries: index 2 gives 2, 3 gives 4, 4 gives 5, and index 5 gives 0.
    if (index < 1 || index > OVVariablesObject::numberOfVariables()) return 0;
    return static_cast<uint32_t>(OVVariablesObject::skipESVNfromIndex(index));
}

// Fills a value into a localised message; when the formatting yields nothing, the plain text of
// the key is shown instead, so the alert still has a message.
QString vmod_ex_fmt(const char* key, const char* fmt, const char* value)
{
    char buf[1024];
    const char* t = loc_format(buf, sizeof buf, "ui_ex", key, fmt, value);
    return t ? stringWithOrvelString(t) : localizedUIEXStringForCKey(key);
}

void vmod_critical_sheet(QWidget* window, const char* key, const QString& informative = {})
{
    displayCriticalAlertSheet(window, localizedUIEXStringForCKey(key), informative);
}

bool vmod_submit(const QString& command) { return execStringAndEcho(command, true); }

// The text of a table's column for a variable; false for a column without
// one (the check box).
bool vmod_column_text(const OVVariablesObject& o, int column, QString* out)
{
    switch (column) {
    case VC_NAME: *out = o.varName; return true;
    case VC_LABEL: *out = o.varLabel; return true;
    case VC_TYPE: *out = o.varType; return true;
    case VC_FORMAT: *out = o.varFormat; return true;
    case VC_VALUELABEL: *out = o.valueLabel; return true;
    case VC_NOTES: *out = o.varNotes(); return true;
    default: return false;
    }
}

}  // namespace

namespace {
// Gives the keyboard focus to a field on a mouse press, in addition to whatever the field does
// with the press itself.
class click_focus_filter : public QObject {
public:
    explicit click_focus_filter(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* w = qobject_cast<QWidget*>(o);
            // A view's clicks land on its viewport.
            if (auto* area = w ? qobject_cast<QAbstractScrollArea*>(w->parentWidget()) : nullptr;
                area && area->viewport() == w)
                w = area;
            // A disabled widget, or one whose policy does not accept focus by click, is left
            // alone.
            if (w && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) w->setFocus(Qt::MouseFocusReason);
        }
        // The event is passed on, so the click still places the cursor, opens the list or selects
        // the row.
        return false;
    }
};
}  // namespace

void mw_vars_click_focus(QWidget* w)
{
    // The property marks a window already handled. Bringing a window to the front calls this each
    // time, and without the mark every call would add another filter to the same fields.
    if (!w || w->property("ovClickFocus").toBool()) return;
    w->setProperty("ovClickFocus", true);
    // Owned by the window and deleted with it. The searches below find the children that exist
    // now, so the fields must be built before the first call.
    auto* f = new click_focus_filter(w);
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) e->installEventFilter(f);
    for (QComboBox* e : w->findChildren<QComboBox*>()) e->installEventFilter(f);
    for (QAbstractSpinBox* e : w->findChildren<QAbstractSpinBox*>()) e->installEventFilter(f);
    for (QAbstractScrollArea* e : w->findChildren<QAbstractScrollArea*>()) {
        // Both are watched: a press in the contents arrives at the viewport, one on the frame at
        // the area itself.
        e->installEventFilter(f);
        e->viewport()->installEventFilter(f);
    }
}

void mw_vars_window_front(QWidget* w)
{
    if (!w) return;
    // Installed before the window comes to the front, so that the first click in it is already
    // handled.
    mw_vars_click_focus(w);
    kit_bring_front(w);
}

// ---- texts for commands -------------------------------------------------------------------

bool mw_command_text(const QString& text, QString* out)
{
    if (text.contains('\n') || text.contains('\r')) return false;
    QString t;
    t.reserve(text.size());
    for (QChar c : text) {
        // For example, a text of cost $5 becomes cost \$5. On a refusal, out keeps its former
        // value.
        if (c == '$' || c == '`') t += '\\';
        t += c;
    }
    if (out) *out = t;
    return true;
}

void mw_type_note(const QString& owner, int note, const QString& typed)
{
    const QString text = typed.trimmed();
    QString safe;
    // A refused text ends the edit without a command or an alert, so the note stays as it was.
    if (!mw_command_text(text, &safe)) return;
    if (note == 0) {
        // Both values are put in by a single arg call, so a "%1" or "%2" inside the note is kept
        // as typed and not taken for a placeholder.
        if (!text.isEmpty()) execStringAndEcho(QStringLiteral("notes %1 : %2").arg(owner, safe), true);
    } else if (text.isEmpty()) {
        execStringAndEcho(QStringLiteral("notes drop %1 in %2").arg(owner).arg(note), true);
    } else {
        // The typed text goes in last for the same reason: no later arg call can replace something
        // inside it. Note 2 of price edited to "checked" gives: notes replace price in 2: checked.
        execStringAndEcho(QStringLiteral("notes replace %1 in %2: %3").arg(owner).arg(note).arg(safe), true);
    }
}

bool mw_command_quoted(const QString& text, QString* out)
{
    QString t;
    // The two characters "' together end a compound quote, so a text holding them would close its
    // own quoting early and leave the rest to be read as part of the command.
    if (!mw_command_text(text, &t) || text.contains(QLatin1String("\"'"))) return false;
    if (out) *out = orvelQuotedString(t);
    return true;
}

// ---- the row object -----------------------------------------------------------------------

QStringList OVVariablesObject::varLabelArray() const { return varLabel.split(' ', Qt::SkipEmptyParts); }

QString OVVariablesObject::varNotes() const
{
    return noteCount > 0 ? localizedUIStringForCKey("LBL_YES") : QString();
}

QString OVVariablesObject::description() const
{
    return QStringLiteral("<OVVariablesObject: %1> (index=%2, adjustedIndex=%3, checked=%4)")
        .arg(reinterpret_cast<quintptr>(this), 0, 16)
        .arg(realIndex)
        .arg(adjustedIndex)
        .arg(checked ? 1 : 0);
}

// Forgets the position without looking it up; the next call that needs it scans the names again.
// Call it when variables were added, dropped, renamed or reordered, before the rows are reloaded,
// or indexes are mapped with the old position.
void OVVariablesObject::resetData() { ms.e_known = false; }

int OVVariablesObject::esvn()
{
    const uint32_t e = e_position();
    // The large value lets skipESVNfromIndex do without a case of its own: no list index reaches
    // it, so nothing is shifted.
    return static_cast<int>(e ? e : ds_maxvar + 2);
}

bool OVVariablesObject::hasEsample() { return e_position() != 0; }

// Expects an index from 1 and does not check it against the list; position_of does that for the
// readers below.
int OVVariablesObject::skipESVNfromIndex(int index) { return index >= esvn() ? index + 1 : index; }

int OVVariablesObject::skipESVNfromRow(int row) { return skipESVNfromIndex(row + 1); }

// The pointer leads into the name table itself and not to a copy, so take a copy before running a
// command that can change the variables.
const char* OVVariablesObject::cVarNameWithIndex(int index)
{
    const uint32_t v = position_of(index);
    return v ? var_name_at(v) : nullptr;
}

QString OVVariablesObject::varNameWithIndex(int index)
{
    const char* n = cVarNameWithIndex(index);
    return n ? QString::fromUtf8(n) : QString();
}

QString OVVariablesObject::varNameWithRow(int row) { return varNameWithIndex(row + 1); }

QString OVVariablesObject::varLabelWithIndex(int index)
{
    const uint32_t v = position_of(index);
    if (!v) return {};
    char label[DS_VARLABEL_BYTES + 1];
    // The label is converted to a QString before the local buffer goes out of scope.
    return stringWithOrvelString(ds_get_varlabel_n(v, label, sizeof label));
}

QString OVVariablesObject::varTypeWithIndex(int index)
{
    const uint32_t v = position_of(index);
    return v ? QString::fromLatin1(dm_stype_name(ds_typ[v - 1])) : QString();
}

QString OVVariablesObject::varFormatWithIndex(int index)
{
    const uint32_t v = position_of(index);
    return v ? QString::fromUtf8(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE) : QString();
}

QString OVVariablesObject::valueLabelWithIndex(int index)
{
    const uint32_t v = position_of(index);
    return v ? QString::fromUtf8(ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE) : QString();
}

int OVVariablesObject::noteCountWithIndex(int index)
{
    const char* name = cVarNameWithIndex(index);
    if (!name) return 0;
    char note0[32];
    // atoi gives 0 for a text that does not begin with a number, which counts as having no notes.
    return atoi(dm_char_get_n(name, "note0", note0, sizeof note0));
}

void OVVariablesObject::resetValueLabelArray() { ms.labels_known = false; }

// Walks the object store on the first call after a reset and answers from the cache afterwards.
// The reference is to the cache itself, so a caller that keeps it sees the list change at the next
// refill.
const QStringList& OVVariablesObject::valueLabelArray()
{
    if (!ms.labels_known) {
        ms.labels.clear();
        char name[OBJ_NAME_MAX + 1];
        // A null first argument starts the walk, each result is the starting point of the next
        // step, and null ends it. The name buffer is overwritten at each step, so the name is
        // copied into the list at once.
        for (void* p = obj_next(nullptr, name, OBJ_VALUE_LABEL, nullptr); p;
             p = obj_next(p, name, OBJ_VALUE_LABEL, nullptr))
            ms.labels << stringWithOrvelString(name);
        ms.labels_known = true;
    }
    return ms.labels;
}

QStringList OVVariablesObject::typeListArray() { return {"float", "double", "long", "int", "byte"}; }

int OVVariablesObject::numberOfVariables()
{
    if (!ds_nam) return 0;
    // The subtraction is done in int and held at 0, because reload uses the result as a size.
    const int n = static_cast<int>(ds_K) - (e_position() ? 1 : 0);
    return n > 0 ? n : 0;
}

void OVVariablesObject::isSameFromArray(const std::vector<const OVVariablesObject*>& rows, bool* type, bool* format,
                                        bool* label, bool* allStr, bool* allNum)
{
    // All flags start true only when there are rows, and a row can only turn them off; the loop
    // stops once none is left. Rows of str5, str5 and byte end with type, allStr and allNum all
    // false, which is how changeVarFormat recognises a mixed selection.
    bool t = !rows.empty(), f = t, l = t, s = t, n = t;
    for (size_t i = 0; i < rows.size() && (t || f || l || s || n); ++i) {
        const OVVariablesObject* o = rows[i];
        t = t && o->varType == rows[0]->varType;
        f = f && o->varFormat == rows[0]->varFormat;
        l = l && o->valueLabel == rows[0]->valueLabel;
        s = s && o->isStr();
        n = n && !o->isStr();
    }
    if (type) *type = t;
    if (format) *format = f;
    if (label) *label = l;
    if (allStr) *allStr = s;
    if (allNum) *allNum = n;
}

bool OVVariablesObject::changeVarName(const QString& newName, const QString& oldName, QWidget* window)
{
    const QString name = newName.trimmed();
    // An empty or unchanged name is no edit: it answers false without an alert, so false does not
    // always mean that the user has seen a message.
    if (name.isEmpty() || name == oldName) return false;
    const QByteArray b = name.toUtf8();
    // The limit is in UTF-8 bytes and not in characters, so a name with accented letters reaches
    // it sooner.
    if (b.size() > 128 || b.contains(' ') || syn_check_name(b.constData(), 0) != 0) {
        vmod_critical_sheet(window, "VARIABLES_MSGBOX_INVALID_VARNAME");
        return false;
    }
    if (syn_is_reserved(b.constData())) {
        vmod_critical_sheet(window, "VARIABLES_MSGBOX_INVALID_VARNAME",
                            vmod_ex_fmt("VARIABLES_MSGBOX_VARNAME_RESERVED_WORD_MSGFMT", "%s", b.constData()));
        return false;
    }
    // Goes through dataset positions directly, so all names in the table count as taken. The
    // comparison is exact: Price and price are different names.
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (strcmp(var_name_at(v), b.constData()) == 0) {
            vmod_critical_sheet(window, "VARIABLES_MSGBOX_VARNAME_EXISTS");
            return false;
        }
    return vmod_submit(QStringLiteral("rename %1 %2").arg(oldName, name));
}

bool OVVariablesObject::changeVarLabel(const QString& label, const QStringList& names, QWidget* window)
{
    QString quoted;
    if (!mw_command_quoted(label.trimmed(), &quoted)) {
        // Without a window the refusal is silent; the caller then has only the result to go by.
        if (window) vmod_critical_sheet(window, "VARIABLES_MSGBOX_INVALID_LABEL");
        return false;
    }
    // Sends one command per variable and stops at the first failure. Labels submitted before it
    // stay changed, so false can mean a change that is partly done.
    for (const QString& n : names)
        if (!vmod_submit(QStringLiteral("label variable %1 %2").arg(n, quoted))) return false;
    return true;
}

// Checks the type against the kind of the variables, rehearses the recast, asks when values would
// be lost, and only then submits it. isString decides which types are accepted, so a string
// variable cannot be given a numeric type here, or the reverse.
bool OVVariablesObject::changeVarType(const QString& type, bool isString, const QStringList& names, QWidget* window)
{
    const QString t = type.trimmed();
    // Shorter than "str" is still being typed: nothing to say yet.
    if (isString && t.toUtf8().size() + 1 < 4) return false;
    if (isString) {
        bool ok = t == QLatin1String("strL");
        if (!ok && t.startsWith(QLatin1String("str")) && t.size() > 3) {
            bool digits = false;
            const int w = t.mid(3).toInt(&digits);
            // toInt also accepts a sign or leading spaces, so the first character must be a digit
            // as well. "str10" passes with width 10; "str+5", "str0" and "str2046" are refused.
            ok = digits && w >= 1 && w <= 2045 && t.mid(3).at(0).isDigit();
        }
        if (!ok) {
            vmod_critical_sheet(window, "VARIABLES_MSGBOX_INVALID_STRING_TYPE");
            return false;
        }
    } else if (!typeListArray().contains(t)) {
        vmod_critical_sheet(window, "VARIABLES_MSGBOX_INVALID_NUMERIC_TYPE");
        return false;
    }
    if (names.isEmpty()) return false;
    // One command covers all the names, so the rehearsal and a single question hold for the whole
    // selection.
    QString command = QStringLiteral("recast %1 %2").arg(t, names.join(' '));
    int32_t rc = 0;
    // The dry run must answer now; while the engine is busy the change fails.
    if (!execStringBlockingAndEcho(command + QStringLiteral(", dryrun"), false, &rc)) return false;
    // Return code 4 from the rehearsal is taken as a loss of data. Other codes go on to the real
    // command, which is echoed, unlike the rehearsal.
    if (rc == 4) {
        // Losing data must be chosen: Return and Escape are Cancel's, OK
        // has no key.
        kit_alert a;
        a.style = KIT_ALERT_CRITICAL;
        a.message = localizedUIEXStringForCKey("VARIABLES_MSGBOX_POSSIBLE_LOSS_OF_DATA");
        a.informative = localizedUIEXStringForCKey("VARIABLES_MSGBOX_CONFIRM_DATA_PRECISION_LOST");
        a.buttons = {{localizedUIEXStringForCKey("BTN_OK"), 1000, {}},
                     {localizedUIEXStringForCKey("BTN_CANCEL"), 1001, QStringLiteral("Return")}};
        a.escape_answer = 1001;
        if (kit_alert_run(a) != 1000) return false;
        command += QStringLiteral(", force");
    }
    return vmod_submit(command);
}

// Parsing comes first, and the kind is asked only of a format that parsed.
int OVVariablesObject::checkFormat(const QString& format, int type)
{
    const QByteArray b = format.toUtf8();
    if (syn_fmt_parse(b.constData(), type, nullptr) != 0) return -1;
    return syn_fmt_kind(b.constData()) == FMT_KIND_STRING ? 2 : 1;
}

bool OVVariablesObject::changeVarFormat(const QString& format, bool allStr, bool allNum, const QStringList& names,
                                        QWidget* window)
{
    // A mixed selection is refused before the format is looked at, since no single format suits
    // both kinds. An empty selection passed through isSameFromArray has both flags false and ends
    // here too.
    if (!allStr && !allNum) {
        vmod_critical_sheet(window, "VARIABLES_MSGBOX_VARS_MUST_BE_NUMERIC_OR_STRING");
        return false;
    }
    const QString f = format.trimmed();
    // Length and the leading "%" are tested first; a text failing either counts as invalid and is
    // not parsed.
    const int kind = f.toUtf8().size() <= 56 && f.startsWith('%') ? checkFormat(f, FMT_ALLOW_ANY) : -1;
    if (kind < 0) {
        vmod_critical_sheet(window, "VARIABLES_MSGBOX_INVALID_FORMAT_SPEC");
        return false;
    }
    // kind is 1 or 2 from here on, so these two tests cover both ways in which format and
    // variables can disagree.
    if (allStr && kind != 2) {
        vmod_critical_sheet(window, "VARIABLES_MSGBOX_STRING_FORMAT_REQ");
        return false;
    }
    if (allNum && kind == 2) {
        vmod_critical_sheet(window, "VARIABLES_MSGBOX_NUMERIC_FORMAT_REQ");
        return false;
    }
    if (names.isEmpty()) return false;
    return vmod_submit(QStringLiteral("format %1 %2").arg(names.join(' '), f));
}

// Checks the form of the name but not whether such a label set exists; that is left to the engine.
bool OVVariablesObject::changeValueLabel(const QString& name, const QStringList& names, QWidget* window)
{
    QString n = name.trimmed();
    if (!n.isEmpty()) {
        const QByteArray b = n.toUtf8();
        if (b.size() > 128 || b.contains(' ') || syn_check_name(b.constData(), 0) != 0) {
            vmod_critical_sheet(window, "VARIABLES_MSGBOX_INVALID_LABEL_NAME");
            return false;
        }
        if (syn_is_reserved(b.constData())) {
            displayCriticalAlertSheet(
                window, vmod_ex_fmt("VARIABLES_MSGBOX_INVALID_LABEL_NAME_RESERVED_MSGFMT", "%s", b.constData()), {});
            return false;
        }
    } else {
        // An emptied field is sent as ".", for example: label values foreign . The name checks are
        // skipped for it, as a lone period is not a name.
        n = QStringLiteral(".");
    }
    if (names.isEmpty()) return false;
    return vmod_submit(QStringLiteral("label values %1 %2").arg(names.join(' '), n));
}

// ---- the shared rows ----------------------------------------------------------------------

namespace {
// Indexed by OVVariablesColumn, like the titles below: a new column needs an entry at the same
// place in the enum and in both tables.
const char* const column_ids[VC_COUNT] = {"icon", "isChecked", "varName", "varLabel",
                                          "varType", "varFormat", "valueLabel", "varNotes"};
const char* const column_titles[VC_COUNT] = {"",
                                             "",
                                             "VARIABLES_COLUMN_NAME",
                                             "VARIABLES_COLUMN_LABEL",
                                             "VARIABLES_COLUMN_TYPE",
                                             "VARIABLES_COLUMN_FORMAT",
                                             "VARIABLES_COLUMN_VALUE_LABEL",
                                             "VARIABLES_COLUMN_NOTES"};
}  // namespace

const char* mw_vars_column_id(int column) { return column >= 0 && column < VC_COUNT ? column_ids[column] : ""; }

// Created on the first call and kept for the life of the program, which is why the observer may
// hold a plain pointer to it. The constructor has loaded the rows by then, so the first table does
// not depend on a notification.
OVVariablesRows* OVVariablesRows::shared()
{
    static OVVariablesRows* rows = [] {
        auto* r = new OVVariablesRows;
        kit_observe("OVVariablesViewUpdateNotification", r, [r] { r->reload(); });
        return r;
    }();
    return rows;
}

OVVariablesRows::OVVariablesRows() { reload(); }

void OVVariablesRows::reload()
{
    // The reset tells the proxies and views that all indexes are void. Pointers obtained from
    // object() or objectAt() are void as well, because the vector is refilled; keep names, not
    // pointers, across a reload.
    beginResetModel();
    const int n = OVVariablesObject::numberOfVariables();
    // Starts from fresh objects, so each check box returns to its default, checked.
    rows_.assign(static_cast<size_t>(n), OVVariablesObject{});
    char label[DS_VARLABEL_BYTES + 1];
    char note0[32];
    for (int i = 1; i <= n; ++i) {
        const auto v = static_cast<uint32_t>(OVVariablesObject::skipESVNfromIndex(i));
        // Row i - 1 holds list index i and dataset position v. With "(e)" at position 3, row 2 has
        // realIndex 3 and adjustedIndex 4.
        OVVariablesObject& o = rows_[static_cast<size_t>(i - 1)];
        o.cVarName = QByteArray(var_name_at(v));
        o.varName = QString::fromUtf8(o.cVarName);
        o.varLabel = stringWithOrvelString(ds_get_varlabel_n(v, label, sizeof label));
        o.varType = QString::fromLatin1(dm_stype_name(ds_typ[v - 1]));
        o.varFormat = QString::fromUtf8(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE);
        o.valueLabel = QString::fromUtf8(ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE);
        o.adjustedIndex = static_cast<int>(v);
        o.realIndex = i;
        o.noteCount = atoi(dm_char_get_n(o.cVarName.constData(), "note0", note0, sizeof note0));
    }
    endResetModel();
}

int OVVariablesRows::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int OVVariablesRows::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : VC_COUNT; }

// Takes a row of this model. A row number from a sorted or filtered table belongs to the proxy and
// must go through objectAt.
const OVVariablesObject* OVVariablesRows::object(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < rows_.size() ? &rows_[static_cast<size_t>(row)] : nullptr;
}

QVariant OVVariablesRows::data(const QModelIndex& index, int role) const
{
    const OVVariablesObject* o = object(index.row());
    if (!o) return {};
    if (role == Qt::CheckStateRole && index.column() == VC_CHECKED) return o->checked ? Qt::Checked : Qt::Unchecked;
    // The tooltip repeats the cell's text, so a value too long for its column can still be read.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    QString text;
    return vmod_column_text(*o, index.column(), &text) ? QVariant(text) : QVariant();
}

QVariant OVVariablesRows::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= VC_COUNT) return {};
    // Under UserRole the header hands out the column's identifier, the same text as
    // mw_vars_column_id, which does not change with the language as the title does.
    if (role == Qt::UserRole) return QString::fromLatin1(column_ids[section]);
    if (role == Qt::DisplayRole) return *column_titles[section] ? localizedUIStringForCKey(column_titles[section]) : QString();
    return {};
}

Qt::ItemFlags OVVariablesRows::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == VC_CHECKED) f |= Qt::ItemIsUserCheckable;
    return f;
}

// ---- a table's array controller -----------------------------------------------------------

OVVariablesArrayController::OVVariablesArrayController(QObject* parent) : OVHideShowVariablesFilter(parent)
{
    // All controllers share this one source, so a reload reaches each table while search and
    // sorting stay separate.
    setSourceModel(OVVariablesRows::shared());
    setDynamicSortFilter(true);
}

const OVVariablesObject* OVVariablesArrayController::objectAt(int row) const
{
    // A row outside the proxy gives an invalid index, which maps to an invalid source index and
    // ends as null.
    const QModelIndex src = mapToSource(index(row, 0));
    return src.isValid() ? OVVariablesRows::shared()->object(src.row()) : nullptr;
}

void OVVariablesArrayController::setSortDescriptor(int column, Qt::SortOrder order)
{
    // The column and order are stored before sorting, so code that runs in response to the sort
    // reads the new values.
    sort_col_ = column;
    sort_order_ = order;
    sort(column, order);
}

void OVVariablesArrayController::clearSortDescriptors()
{
    sort_col_ = -1;
    sort_order_ = Qt::AscendingOrder;
    // Sorting by column -1 puts the proxy back into the order of its source, which is the
    // dataset's order.
    sort(-1);
}

QString OVVariablesArrayController::columnValue(int source_row, int column) const
{
    const OVVariablesObject* o = OVVariablesRows::shared()->object(source_row);
    if (!o) return {};
    QString text;
    // For a column without text the result is ignored and the string stays empty, so a search
    // finds nothing there to match.
    vmod_column_text(*o, column, &text);
    return text;
}

int OVVariablesArrayController::labelColumn() const { return VC_LABEL; }

QStringList OVVariablesArrayController::labelWords(int source_row) const
{
    const OVVariablesObject* o = OVVariablesRows::shared()->object(source_row);
    return o ? o->varLabelArray() : QStringList();
}

// Receives indexes of the source model, so their rows can be looked up in the shared rows
// directly. Equal values answer false both ways, as the sort requires.
bool OVVariablesArrayController::lessThan(const QModelIndex& a, const QModelIndex& b) const
{
    const OVVariablesObject* x = OVVariablesRows::shared()->object(a.row());
    const OVVariablesObject* y = OVVariablesRows::shared()->object(b.row());
    if (!x || !y) return false;
    switch (a.column()) {
    case VC_CHECKED: return x->checked < y->checked;
    // Names and labels are compared by their UTF-8 bytes, which puts capitals before small
    // letters: Zip comes before age.
    case VC_NAME: return x->cVarName < y->cVarName;
    case VC_LABEL: return x->varLabel.toUtf8() < y->varLabel.toUtf8();
    // Types go through a comparison of their own instead of the alphabet, in which str10 would
    // come before str2.
    case VC_TYPE: return compareVarType(x->varType, y->varType) < 0;
    case VC_FORMAT: return x->varFormat < y->varFormat;
    case VC_VALUELABEL: return x->valueLabel < y->valueLabel;
    // Sorts by the number of notes, although the cells show the same word for one note as for ten.
    case VC_NOTES: return x->noteCount < y->noteCount;
    // The remaining columns have nothing to compare and fall back to the dataset position.
    default: return x->adjustedIndex < y->adjustedIndex;
    }
}
