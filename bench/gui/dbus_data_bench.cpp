// VariableDataNumeric over the session bus against a plain loop over the
// same column: a client of a running orvel-gui (bench/scripts/dbus_data.sh
// starts it on a bus of its own). It makes a double variable of N
// observations through DoCommand, reads it whole RUNS times (the best
// counts: until the reply is in, and with the client's conversion of it),
// sums a local copy of the column as many times in a plain loop, and
// prints them with their ratios; then ends the session.
//   orvel_dbus_bench N RUNS
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusArgument>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QDBusMessage method(const char* name)
{
    return QDBusMessage::createMethodCall("org.orvel.Orvel", "/org/orvel/Orvel", "org.orvel.Orvel1", name);
}

double seconds_since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The column the session makes: mod(_n * 7919, 10007) / 3.
double value_of(long n) { return static_cast<double>((n * 7919) % 10007) / 3; }

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long n = argc > 1 ? atol(argv[1]) : 1000000;
    const int runs = argc > 2 ? atoi(argv[2]) : 5;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        fprintf(stderr, "dbus_data: no session bus\n");
        return 1;
    }
    QDBusMessage setup = method("DoCommand");
    setup << QStringLiteral("set obs %1\ngenerate double x = mod(_n * 7919, 10007) / 3").arg(n) << true << false;
    const QDBusMessage made = bus.call(setup, QDBus::Block, 600000);
    if (made.type() != QDBusMessage::ReplyMessage) {
        fprintf(stderr, "dbus_data: %s\n", qPrintable(made.errorMessage()));
        return 1;
    }
    // The call until its reply is in, and then the client's conversion of
    // the reply into a list of doubles.
    double best_call = 1e300, best_read = 1e300, sum_call = 0;
    for (int r = 0; r < runs; ++r) {
        QDBusMessage read = method("VariableDataNumeric");
        read << 1;
        const auto t = std::chrono::steady_clock::now();
        const QDBusMessage reply = bus.call(read, QDBus::Block, 600000);
        const double call = seconds_since(t);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
            fprintf(stderr, "dbus_data: %s\n", qPrintable(reply.errorMessage()));
            return 1;
        }
        const QList<double> values = qdbus_cast<QList<double>>(reply.arguments().at(0));
        double s = 0;
        for (double x : values) s += x;
        best_call = std::min(best_call, call);
        best_read = std::min(best_read, seconds_since(t));
        if (values.size() != n) {
            fprintf(stderr, "dbus_data: %lld values for %ld observations\n", static_cast<long long>(values.size()), n);
            return 1;
        }
        sum_call = s;
    }
    std::vector<double> column(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) column[static_cast<size_t>(i)] = value_of(i + 1);
    double best_loop = 1e300, sum_loop = 0;
    for (int r = 0; r < runs; ++r) {
        const auto t = std::chrono::steady_clock::now();
        volatile double s = 0;
        double acc = 0;
        for (double x : column) acc += x;
        s = acc;
        best_loop = std::min(best_loop, seconds_since(t));
        sum_loop = s;
    }
    bus.call(method("DoCommandAsync") << QStringLiteral("exit, clear"));
    if (sum_call != sum_loop) {
        fprintf(stderr, "dbus_data: the sums differ (%.17g against %.17g)\n", sum_call, sum_loop);
        return 1;
    }
    printf("dbus_data: VariableDataNumeric of %ld observations: the reply in %.1f ms, converted to a list and summed "
           "%.1f ms (best of %d); a plain loop over the column %.3f ms; ratios %.0f and %.0f\n",
           n, best_call * 1000, best_read * 1000, runs, best_loop * 1000, best_call / best_loop, best_read / best_loop);
    return 0;
}
