#include "gui/kit/kit_scintilla.h"

#include <QListWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gui/kit/kit_beep.h"

namespace {

// The white space and punctuation a word needs no blank against.
bool is_space_or_punct(QChar c) { return c.isSpace() || c.isPunct(); }

}  // namespace

OVScintillaView::OVScintillaView(QWidget* parent) : QsciScintilla(parent)
{
    setUtf8(true);
    setMarginWidth(0, 0);
    setMarginWidth(1, 0);
    setBraceMatching(QsciScintilla::SloppyBraceMatch);
    SendScintilla(SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>(kCompletionSeparator));
    SendScintilla(SCI_AUTOCSETMAXHEIGHT, static_cast<unsigned long>(kCompletionRows));
    SendScintilla(SCI_AUTOCSETIGNORECASE, 1UL);
    SendScintilla(SCI_AUTOCSETAUTOHIDE, 0UL);
    SendScintilla(SCI_AUTOCSETCHOOSESINGLE, 0UL);
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, [this](int ch) {
        // A closing brace without its opening one beeps, unless the view says not.
        if (ch != ')' && ch != ']' && ch != '}') return;
        const long pos = SendScintilla(SCI_GETCURRENTPOS) - 1;
        if (pos >= 0 && SendScintilla(SCI_BRACEMATCH, static_cast<unsigned long>(pos), 0L) < 0 && shouldBeepForBadBrace(QChar(ch)))
            gui_kit_beep();
    });
    connect(this, qOverload<const char*, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), this,
            [this](const char* sel, int) {
                if (onAutoCSelected) onAutoCSelected(QString::fromUtf8(sel));
            });
}

char* OVScintillaView::cStringCopyWithMaxLength(long max) const
{
    QByteArray b = text().toUtf8();
    if (max > 0 && b.size() > max - 1) {
        qsizetype cut = max - 1;
        // Never end inside a character.
        while (cut > 0 && (static_cast<unsigned char>(b[cut]) & 0xC0) == 0x80) --cut;
        b.truncate(cut);
    }
    char* out = static_cast<char*>(malloc(static_cast<size_t>(b.size()) + 1));
    if (!out) return nullptr;
    memcpy(out, b.constData(), static_cast<size_t>(b.size()) + 1);
    return out;
}

long OVScintillaView::length() const { return SendScintilla(SCI_GETLENGTH); }

QString OVScintillaView::substringWithRange(OVByteRange r) const
{
    const QByteArray b = text().toUtf8();
    if (r.location < 0 || r.length < 0 || r.location + r.length > b.size()) return {};
    return QString::fromUtf8(b.constData() + r.location, static_cast<qsizetype>(r.length));
}

OVByteRange OVScintillaView::selectedRange() const
{
    const long a = SendScintilla(SCI_GETSELECTIONSTART), e = SendScintilla(SCI_GETSELECTIONEND);
    return {a, e - a};
}

QList<OVByteRange> OVScintillaView::selectedRanges() const
{
    QList<OVByteRange> out;
    const long n = SendScintilla(SCI_GETSELECTIONS);
    for (long i = 0; i < n; ++i) {
        const long a = SendScintilla(SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i));
        const long e = SendScintilla(SCI_GETSELECTIONNEND, static_cast<unsigned long>(i));
        out.push_back({a, e - a});
    }
    return out;
}

void OVScintillaView::setSelectedRange(OVByteRange r)
{
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(r.location), r.location + r.length);
}

void OVScintillaView::replaceCharactersInRange(OVByteRange r, const QString& s)
{
    SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(r.location));
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(r.location + r.length));
    const QByteArray b = s.toUtf8();
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(b.size()), b.constData());
}

void OVScintillaView::setCString(const char* s) { setText(QString::fromUtf8(s ? s : "")); }

void OVScintillaView::insertCText(const char* s) { insertText(QString::fromUtf8(s ? s : "")); }

void OVScintillaView::insertText(const QString& s)
{
    // Replaces the selection and leaves the cursor after the text.
    const QByteArray b = s.toUtf8();
    SendScintilla(SCI_REPLACESEL, b.constData());
}

void OVScintillaView::setHScrollBarVisible(bool on) { SendScintilla(SCI_SETHSCROLLBAR, on ? 1UL : 0UL); }

void OVScintillaView::setVScrollBarVisible(bool on) { SendScintilla(SCI_SETVSCROLLBAR, on ? 1UL : 0UL); }

void OVScintillaView::setLineWrapped(bool on) { setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone); }

void OVScintillaView::setViewFont(const QFont& f)
{
    setFont(f);
    SendScintilla(SCI_STYLESETFONT, static_cast<unsigned long>(STYLE_DEFAULT), f.family().toUtf8().constData());
    SendScintilla(SCI_STYLESETSIZE, static_cast<unsigned long>(STYLE_DEFAULT), static_cast<long>(f.pointSize() > 0 ? f.pointSize() : 10));
    SendScintilla(SCI_STYLECLEARALL);
}

void OVScintillaView::setupSyntaxColor()
{
    // Without colouring every byte keeps the default style.
    if (!showHiliting()) SendScintilla(SCI_CLEARDOCUMENTSTYLE);
    recolor();
}

bool OVScintillaView::autoCompleteVisible() const { return SendScintilla(SCI_AUTOCACTIVE) != 0; }

void OVScintillaView::showAutocomplete(long typed, const char* list)
{
    if (!list || !*list) return;
    QList<QByteArray> entries = QByteArray(list).split(kCompletionSeparator);
    entries.removeAll(QByteArray());
    std::sort(entries.begin(), entries.end(), [](const QByteArray& a, const QByteArray& b) {
        const int c = qstricmp(a.constData(), b.constData());
        return c != 0 ? c < 0 : a < b;
    });
    // The component measures every row of its list each time it shows;
    // a list past kCompletionMaxEntries (a folder of many files) shows its
    // first entries only, and a longer prefix narrows it.
    if (entries.size() > kCompletionMaxEntries) entries.resize(kCompletionMaxEntries);
    const QByteArray joined = entries.join(kCompletionSeparator);
    SendScintilla(SCI_AUTOCSHOW, static_cast<unsigned long>(std::max(0L, typed)), joined.constData());
    // Scripts and tests find the list by the view's name.
    if (QListWidget* l = completionList()) l->setObjectName(objectName() + "/completion");
}

QListWidget* OVScintillaView::completionList() const
{
    if (!autoCompleteVisible()) return nullptr;
    // The component makes a list for each show; an earlier one may linger.
    const QList<QListWidget*> lists = findChildren<QListWidget*>();
    for (auto it = lists.rbegin(); it != lists.rend(); ++it)
        if ((*it)->isVisible()) return *it;
    return nullptr;
}

void OVScintillaView::smartInsertForString(const QString&, OVByteRange r, QString* before, QString* after) const
{
    const QByteArray b = text().toUtf8();
    if (before) {
        before->clear();
        if (r.location > 0 && r.location <= b.size()) {
            long i = r.location - 1;
            while (i > 0 && (static_cast<unsigned char>(b[static_cast<qsizetype>(i)]) & 0xC0) == 0x80) --i;
            const QString c = QString::fromUtf8(b.constData() + i, static_cast<qsizetype>(r.location - i));
            if (!c.isEmpty() && !is_space_or_punct(c[0])) *before = QStringLiteral(" ");
        }
    }
    if (after) {
        after->clear();
        const long end = r.location + r.length;
        if (end >= 0 && end < b.size()) {
            const QString c = QString::fromUtf8(b.constData() + end, std::min<qsizetype>(4, b.size() - end));
            if (!c.isEmpty() && !is_space_or_punct(c[0])) *after = QStringLiteral(" ");
        }
    }
}

bool OVScintillaView::shouldBeepForBadBrace(QChar) const { return true; }
