#include "gui/shell/shell_string.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/output.h"
#include "gui/kit/kit_keys.h"
#include "interp/text/literal.h"
#include "interp/exec/prefix.h"
#include "core/tokenizer.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "unicode/utf8edit.h"

QString stringWithOrvelString(const char* s, bool bsub)
{
    if (!s) return QString();
    long n = 0;
    const char* fixed = u8_fix_invalid(s, -1, nullptr, &n, -1);
    if (!fixed) return QString();
    if (fixed == s) return QString::fromUtf8(s, static_cast<qsizetype>(n));
    QString out = bsub ? QString::fromUtf8(fixed, static_cast<qsizetype>(n)) : QString();
    u8_free(const_cast<char*>(fixed));
    return out;
}

QByteArray orvelString(const QString& s) { return s.toUtf8(); }

char* orvelStringCopy(const QString& s)
{
    const QByteArray b = s.toUtf8();
    char* out = static_cast<char*>(mem_alloc(static_cast<int64_t>(b.size()) + 1));
    if (!out) return nullptr;
    getOrvelString(s, out, static_cast<size_t>(b.size()) + 1);
    return out;
}

bool getOrvelString(const QString& s, char* buf, size_t size)
{
    if (!buf || size == 0) return false;
    const QByteArray b = s.toUtf8();
    if (static_cast<size_t>(b.size()) < size) {
        memcpy(buf, b.constData(), static_cast<size_t>(b.size()));
        buf[b.size()] = 0;
        return true;
    }
    // Cut before the character that does not fit whole: never inside one.
    size_t n = size - 1;
    while (n > 0 && (static_cast<unsigned char>(b[static_cast<qsizetype>(n)]) & 0xC0) == 0x80) --n;
    memcpy(buf, b.constData(), n);
    buf[n] = 0;
    return false;
}

bool getOrvelFileSystemRepresentation(const QString& path, char* buf)
{
    const QByteArray local = QFile::encodeName(path);
    if (local.size() < ORVEL_PATH_BUFFER) {
        memcpy(buf, local.constData(), static_cast<size_t>(local.size()));
        buf[local.size()] = 0;
        return true;
    }
    // A path cut short names another file: nothing rather than that.
    buf[0] = 0;
    return false;
}

bool execStringAndEcho(const QString& s, bool echo)
{
    char* copy = orvelStringCopy(s);
    if (!copy) return false;
    if (kit_push_command(copy, echo)) err_rc(1004);
    free(copy);
    return true;
}

bool execStringBlockingAndEcho(const QString& s, bool echo, int32_t* rc)
{
    const QByteArray b = s.toUtf8();
    return exec_from_gui(b.constData(), rc, echo ? 1 : 0);
}

QString orvelQuotedString(const QString& s)
{
    if (s.contains('"')) return QStringLiteral("`\"%1\"'").arg(s);
    return QStringLiteral("\"%1\"").arg(s);
}

bool orvelQuotedCommandText(const QString& s, QString* out)
{
    std::string quoted;
    if (!literal_quote(s.toStdString(), true, &quoted)) return false;
    *out = QString::fromStdString(quoted);
    return true;
}

bool scanInt(const QString& s, int* out)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (ok && out) *out = v;
    return ok;
}

bool scanDouble(const QString& s, double* out)
{
    bool ok = false;
    const double v = s.trimmed().toDouble(&ok);
    if (ok && out) *out = v;
    return ok;
}

bool isStrVarType(const QString& s) { return s.size() >= 4 && s.startsWith("str"); }

int compareVarType(const QString& a, const QString& b)
{
    if (isStrVarType(a) && isStrVarType(b)) {
        const int x = a.mid(3).toInt(), y = b.mid(3).toInt();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const int c = QString::compare(a, b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

unsigned long integerValueFromHex(const QString& s)
{
    unsigned long v = 0;
    if (sscanf(s.toUtf8().constData(), "%lx", &v) != 1) return 0;
    return v;
}

bool lastCharIsNewline(const QString& s) { return s.isEmpty() || s.endsWith('\n') || s.endsWith('\r'); }

long totalLines(const QString& s)
{
    if (s.isEmpty()) return 1;
    QString t = s;
    t.replace("\r\n", "\n").replace('\r', '\n');
    long n = t.count('\n');
    if (!t.endsWith('\n')) ++n;
    else ++n;
    return n;
}

long ovNumberOfCharacters(const QString& s)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
    long n = 0;
    while (f.toNextBoundary() != -1) ++n;
    return n;
}

bool validateIfIn(const QString& s, bool allow_if, bool allow_in)
{
    syn_local_block b;
    if (b.init_rc()) return false;
    char text[2088];
    getOrvelString(s, text, sizeof text);
    // Parse errors are the answer here, not messages for the Results.
    const uint8_t threshold = out_threshold;
    out_threshold = 5;
    tok_cursor cur;
    tok_init(&cur, text);
    const syn_cmd_spec spec{.range = allow_in ? SYN_OPTIONAL : SYN_REFUSED,
                            .cond = allow_if ? SYN_OPTIONAL : SYN_REFUSED,
                            .varlist = SYN_REFUSED,
                            .weights = SYN_REFUSED,
                            .using_file = SYN_REFUSED,
                            .exp = SYN_REFUSED,
                            .options = SYN_REFUSED};
    const int32_t rc = syn_parse_as(&cur, b.get(), spec);
    out_threshold = threshold;
    return rc == 0;
}

QString relativePathFromBaseDirPath(const QString& target, const QString& base)
{
    auto parts = [](QString p) {
        if (p.startsWith('~')) p = QDir::homePath() + p.mid(1);
        return p.split('/', Qt::SkipEmptyParts);
    };
    QStringList t = parts(target), b = parts(base);
    while (!t.isEmpty() && !b.isEmpty() && t.first() == b.first()) {
        t.removeFirst();
        b.removeFirst();
    }
    for (qsizetype i = 0; i < b.size(); ++i) t.prepend("..");
    return t.isEmpty() ? QStringLiteral(".") : t.join('/');
}

bool searchString(const QString& receiver, const QString& text, Qt::CaseSensitivity cs, bool whole_words, bool match_any)
{
    const QStringList words = match_any ? text.split(' ') : QStringList{text};
    const QStringList pieces = receiver.split(' ');
    for (const QString& w : words) {
        if (whole_words) {
            for (const QString& p : pieces)
                if (QString::compare(p, w, cs) == 0) return true;
        } else if (receiver.contains(w, cs)) {
            return true;
        }
    }
    return false;
}

QString stringByConditionallyResolvingSymlink(const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    char target[ORVEL_PATH_BUFFER];
    const ssize_t n = readlink(local.constData(), target, sizeof target - 1);
    if (n < 0) return QString();
    target[n] = 0;
    const QString t = QFile::decodeName(target);
    if (t.startsWith('/')) return t;
    return QDir::cleanPath(QFileInfo(path).path() + "/" + t);
}

QString stringByConditionallyResolvingAlias(const QString&) { return QString(); }

QString stringByResolvingSymlink(const QString& path)
{
    const QString r = stringByConditionallyResolvingSymlink(path);
    return r.isEmpty() ? path : r;
}

QString stringByResolvingAlias(const QString& path)
{
    const QString r = stringByConditionallyResolvingAlias(path);
    return r.isEmpty() ? path : r;
}

QString stringByIterativelyResolvingSymlinkOrAlias(const QString& start)
{
    QString path = start;
    struct stat st;
    if (lstat(QFile::encodeName(path).constData(), &st) != 0) return QString();
    // A chain of links that comes back to itself ends at the system's limit.
    for (int hops = 0; hops < 64; ++hops) {
        if (S_ISLNK(st.st_mode)) {
            path = stringByConditionallyResolvingSymlink(path);
            if (path.isEmpty()) return QString();
        } else if (S_ISDIR(st.st_mode)) {
            return path;
        } else {
            const QString alias = stringByConditionallyResolvingAlias(path);
            if (alias.isEmpty()) return path;
            path = alias;
        }
        if (lstat(QFile::encodeName(path).constData(), &st) != 0) return QString();
    }
    return QString();
}

QString stringByResolvingSymlinksAndAliases(const QString& start)
{
    const QString path = QDir::cleanPath(start);
    if (!path.startsWith('/')) return QString();
    QString sofar = "/";
    for (const QString& c : path.split('/', Qt::SkipEmptyParts)) {
        sofar = sofar.endsWith('/') ? sofar + c : sofar + "/" + c;
        sofar = stringByIterativelyResolvingSymlinkOrAlias(sofar);
        if (sofar.isEmpty()) return QString();
    }
    return sofar;
}

QImage gradientImageWithStartingColor(const QString& text, const QColor& start, const QColor& end, const QFont& font)
{
    const QSize size = QFontMetrics(font).size(Qt::TextSingleLine, text);
    if (size.isEmpty()) return QImage();
    // The glyphs in white on black make the mask: one grey byte a pixel.
    QImage mask(size, QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop, text);
    }
    QImage out(size, QImage::Format_ARGB32);
    {
        QPainter p(&out);
        QLinearGradient g(0, 0, 0, size.height());
        g.setColorAt(0, start);
        g.setColorAt(1, end);
        p.fillRect(out.rect(), g);
    }
    for (int y = 0; y < size.height(); ++y) {
        const uchar* m = mask.constScanLine(y);
        auto* px = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) px[x] = qRgba(qRed(px[x]), qGreen(px[x]), qBlue(px[x]), m[x] * qAlpha(px[x]) / 255);
    }
    return out;
}
