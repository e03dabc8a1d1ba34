#include "gui/shell/shell_dbus.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>

#include "core/missing.h"
#include "gui/shell/shell_script.h"

namespace {

// One method of the interface: its parameters (the direct one first, then
// the named arguments), how many must be given, and its answer's type.
struct method_row {
    const char* name;
    const char* in;     // one D-Bus type letter per parameter
    const char* names;  // their names, blank-separated
    int required;
    const char* out;
};

const method_row METHODS[] = {
    {"DoCommand", "sbb", "command stopOnError addToReview", 1, "i"},
    {"DoCommandAsync", "s", "command", 1, "i"},
    {"UtilIsOrvelFree", "", "", 0, "i"},
    {"UtilIsOrvelFreeEvent", "", "", 0, "i"},
    {"UtilShowOrvel", "i", "hide", 1, "i"},
    {"MacroValue", "s", "name", 1, "s"},
    {"ScalarType", "s", "name", 1, "i"},
    {"ScalarNumeric", "s", "name", 1, "d"},
    {"ScalarString", "s", "name", 1, "s"},
    {"OvReturnType", "s", "name", 1, "i"},
    {"OvReturnNumeric", "s", "name", 1, "d"},
    {"OvReturnString", "s", "name", 1, "s"},
    {"MatrixData", "s", "name", 1, "ad"},
    {"MatrixRowNames", "s", "name", 1, "as"},
    {"MatrixColNames", "s", "name", 1, "as"},
    {"MatrixRowDim", "s", "name", 1, "i"},
    {"MatrixColDim", "s", "name", 1, "i"},
    {"OvVariableIndex", "s", "name", 1, "i"},
    {"VariableLabel", "s", "name", 1, "s"},
    {"VariableLabelArray", "", "", 0, "as"},
    {"OvVariableName", "i", "index", 1, "s"},
    {"VariableNameArray", "", "", 0, "as"},
    {"VariableType", "s", "name", 1, "i"},
    {"VariableTypeArray", "", "", 0, "ai"},
    {"VariableValLabel", "i", "index", 1, "s"},
    {"VariableValLabelArray", "", "", 0, "as"},
    {"VariableValLabelCount", "s", "name", 1, "i"},
    {"VariableValLabelForValue", "si", "name value", 2, "v"},
    {"VariableValLabelValueArray", "s", "name", 1, "ad"},
    {"VariableValLabelLabelArray", "s", "name", 1, "as"},
    {"VariableDataNumeric", "ixx", "index obsStart obsEnd", 1, "ad"},
    {"VariableDataString", "ixx", "index obsStart obsEnd", 1, "as"},
    {"VariableDataStrL", "ixx", "index obsStart obsEnd", 1, "av"},
    {"VariableDataNumericFromName", "sxx", "name obsStart obsEnd", 1, "ad"},
    {"VariableDataStringFromName", "sxx", "name obsStart obsEnd", 1, "as"},
    {"VariableDataStrLFromName", "sxx", "name obsStart obsEnd", 1, "av"},
    {"VariableIsStrLFromName", "s", "name", 1, "b"},
    {"UtilIsOvMissingValue", "d", "value", 1, "b"},
    {"UtilGetOvMissingValue", "", "", 0, "d"},
    {"UtilSetOrvelBreak", "", "", 0, "av"},
    {"UtilOrvelErrorCode", "", "", 0, "i"},
};

const method_row* method_named(const QString& name)
{
    for (const method_row& m : METHODS)
        if (name == QLatin1String(m.name)) return &m;
    return nullptr;
}

// The answer in the form of the method's type.
QVariant reply_value(const QVariant& v, const QByteArray& out)
{
    if (out == "i") return v.toInt();
    if (out == "d") return v.toDouble();
    if (out == "b") return v.toBool();
    if (out == "s") return v.toString();
    if (out == "as") return v.toStringList();
    if (out == "ad") return QVariant::fromValue(v.value<QList<double>>());
    if (out == "ai") return QVariant::fromValue(v.value<QList<int>>());
    if (out == "av") return v.isValid() ? v.toList() : QVariantList();
    // A variant: the value itself, or none.
    return QVariant::fromValue(QDBusVariant(v.isValid() ? v : QVariant(QVariantList())));
}

QString introspection()
{
    QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(QLatin1String(SHELL_DBUS_INTERFACE));
    for (const method_row& m : METHODS) {
        xml += QStringLiteral("    <method name=\"%1\">\n").arg(QLatin1String(m.name));
        const QStringList names = QString::fromLatin1(m.names).split(' ', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < names.size(); ++i)
            xml += QStringLiteral("      <arg name=\"%1\" type=\"%2\" direction=\"in\"/>\n").arg(names[i], QChar(m.in[i]));
        xml += QStringLiteral("      <arg name=\"answer\" type=\"%1\" direction=\"out\"/>\n").arg(QLatin1String(m.out));
        xml += QStringLiteral("    </method>\n");
    }
    return xml + QStringLiteral("  </interface>\n");
}

class script_object : public QDBusVirtualObject {
public:
    script_object()
    {
        limit_.setSingleShot(true);
        QObject::connect(&limit_, &QTimer::timeout, [this] { run_held(); });
    }

    QString introspect(const QString&) const override { return introspection(); }

    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override
    {
        if (m.type() != QDBusMessage::MethodCallMessage) return false;
        if (!m.interface().isEmpty() && m.interface() != QLatin1String(SHELL_DBUS_INTERFACE)) return false;
        const method_row* row = method_named(m.member());
        if (!row) {
            c.send(m.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("no method %1").arg(m.member())));
            return true;
        }
        if (!caller_is_this_user(m, c)) {
            c.send(m.createErrorReply(QDBusError::AccessDenied, QStringLiteral("callers of another user are refused")));
            return true;
        }
        // The parameters given must be the first ones of the method, the
        // required ones at least.
        const QByteArray sig = m.signature().toLatin1(), in = row->in;
        if (sig.size() < row->required || !in.startsWith(sig)) {
            c.send(m.createErrorReply(QDBusError::InvalidArgs,
                                      QStringLiteral("%1 takes (%2)").arg(QLatin1String(row->name), QLatin1String(row->in))));
            return true;
        }
        // A command line never cuts into a line being typed, and one to run
        // at once waits for the command running too (a busy engine would
        // run nothing): it waits, as do those that came after it, until the
        // engine is back at its prompt.
        if (must_wait(row)) {
            m.setDelayedReply(true);
            QElapsedTimer since;
            since.start();
            held_.push_back({m, c, row, since});
            arm_limit();
            return true;
        }
        reply(m, c, row);
        return true;
    }

private:
    struct held_call {
        QDBusMessage m;
        QDBusConnection c;
        const method_row* row;
        QElapsedTimer since;
    };
    // A held command line whose turn does not come soon (a long command
    // running, or the engine left between lines with nothing typed after)
    // is answered busy, running nothing, rather than keeping its caller
    // waiting: well before a caller's own reply timeout (25 seconds by
    // default), long enough for a short command to end.
    static constexpr qint64 HOLD_LIMIT_MS = 10000;

    static bool runs_at_once(const method_row* row) { return QByteArrayView(row->name) == "DoCommand"; }
    static bool queues(const method_row* row) { return QByteArrayView(row->name) == "DoCommandAsync"; }

    // A queued line only needs the line being typed to be done: it goes
    // behind a running command in the keyboard queue as typed keys do.
    bool must_wait(const method_row* row) const
    {
        if (!runs_at_once(row) && !queues(row)) return false;
        if (!held_.empty()) return true;
        return runs_at_once(row) ? !script_engine_free() : script_typed_line_pending();
    }

    static void reply(const QDBusMessage& m, const QDBusConnection& c, const method_row* row)
    {
        script_answer answer;
        script_perform(QString::fromLatin1(row->name), m.arguments(), &answer);
        send_answer(m, c, row, answer);
    }

    static void send_answer(const QDBusMessage& m, const QDBusConnection& c, const method_row* row,
                            const script_answer& answer)
    {
        if (answer.error) {
            const QString text = QStringLiteral("%1 %2 %3").arg(answer.error).arg(shell_dbus_answer_text(answer.value), answer.text);
            c.send(m.createErrorReply(QLatin1String(SHELL_DBUS_ERROR), text.trimmed()));
        } else {
            c.send(m.createReply(reply_value(answer.value, row->out)));
        }
    }

public:
    // The held calls in the order they came, each once the engine is free;
    // those past the hold limit are answered as busy. Looked at before
    // every pump of the engine's, which is where the engine comes to be
    // free (at its prompt), and when the first held call's limit is up.
    // Never by a timer that fires while the engine goes on: a pump that
    // waits for events goes on while each pass handles one, and a timer
    // due every few milliseconds would keep the engine in the pump it
    // makes on its way to the prompt, between lines, for good.
    void run_held()
    {
        if (running_) return;
        running_ = true;
        const size_t before = held_.size();
        while (!held_.empty() && script_engine_free()) {
            const held_call h = held_.front();
            held_.pop_front();
            reply(h.m, h.c, h.row);
        }
        // A queued line past the limit is queued still: its answer says it
        // was, and nothing it was sent to do may be dropped. A line to run
        // at once is answered busy and dropped: run later, it would act
        // when its caller no longer waits for it.
        while (!held_.empty() && held_.front().since.elapsed() >= HOLD_LIMIT_MS) {
            const held_call h = held_.front();
            held_.pop_front();
            if (queues(h.row)) {
                reply(h.m, h.c, h.row);
            } else {
                script_answer busy;
                script_busy_answer(&busy);
                send_answer(h.m, h.c, h.row, busy);
            }
        }
        running_ = false;
        if (held_.size() != before || !limit_.isActive()) arm_limit();
    }

private:
    // The one timer goes off when the first held call's limit is up.
    void arm_limit()
    {
        if (held_.empty()) return limit_.stop();
        const qint64 left = HOLD_LIMIT_MS - held_.front().since.elapsed();
        limit_.start(static_cast<int>(std::max<qint64>(left, 0)));
    }

    std::deque<held_call> held_;
    QTimer limit_;
    bool running_ = false;  // a held call's command pumps the events too

    // Whether the bus says the sender runs as this process's user; asked
    // once per connection (a unique name is never given again on a bus).
    bool caller_is_this_user(const QDBusMessage& m, const QDBusConnection& c)
    {
        const QString sender = m.service();
        const auto known = uid_of_.constFind(sender);
        if (known != uid_of_.constEnd()) return *known;
        const QDBusReply<uint> uid = c.interface()->serviceUid(sender);
        const bool same = uid.isValid() && uid.value() == static_cast<uint>(getuid());
        if (uid_of_.size() > 1024) uid_of_.clear();
        uid_of_.insert(sender, same);
        return same;
    }

    QHash<QString, bool> uid_of_;
};

script_object* the_object = nullptr;

}  // namespace

bool shell_dbus_start()
{
    if (the_object) return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    auto* object = new script_object;
    if (!bus.registerVirtualObject(QLatin1String(SHELL_DBUS_PATH), object, QDBusConnection::SingleNode)) {
        delete object;
        return false;
    }
    if (!bus.registerService(QLatin1String(SHELL_DBUS_SERVICE))) {
        bus.unregisterObject(QLatin1String(SHELL_DBUS_PATH));
        delete object;
        return false;
    }
    the_object = object;
    return true;
}

void shell_dbus_run_held()
{
    if (the_object) the_object->run_held();
}

QString shell_dbus_answer_text(const QVariant& v)
{
    if (!v.isValid()) return QStringLiteral("{}");
    switch (v.metaType().id()) {
    case QMetaType::Double: {
        const double x = v.toDouble();
        if (const int k = mv_letter(x); k >= 0) return k == 0 ? QStringLiteral(".") : QStringLiteral(".%1").arg(QChar('a' + k - 1));
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, x);
        return QString::fromLatin1(buf, r.ptr - buf);
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QString: return QStringLiteral("\"%1\"").arg(v.toString());
    case QMetaType::QByteArray: return QStringLiteral("\"%1\"").arg(QString::fromUtf8(v.toByteArray()));
    default: break;
    }
    if (v.canConvert<QVariantList>()) {
        QStringList parts;
        for (const QVariant& e : v.toList()) parts << shell_dbus_answer_text(e);
        return QStringLiteral("{%1}").arg(parts.join(QStringLiteral(", ")));
    }
    return v.toString();
}
