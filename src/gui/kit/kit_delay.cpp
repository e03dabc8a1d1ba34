/*
 * Each pending call is a list entry with a single-shot timer; firing and cancelling both take the
 * entry out, so the list holds just the calls yet to run.
 */
#include "gui/kit/kit_delay.h"

#include <QCoreApplication>
#include <QTimer>
#include <list>
#include <string>

namespace {
struct delayed_call {
    const void* owner;
    std::string what;
    QTimer* timer;
};
std::list<delayed_call> delayed_calls;
}  // namespace

void kit_delay(const void* owner, const char* what, int ms, std::function<void()> fn)
{
    auto* t = new QTimer(qApp);  // a call pending at the end goes with the application
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    auto it = delayed_calls.insert(delayed_calls.end(), {owner, what, t});
    // List iterators survive changes to other entries, so the callback keeps its own. The entry
    // goes before fn runs, so fn can schedule the same name again.
    QObject::connect(t, &QTimer::timeout, [it, fn = std::move(fn)]() {
        QTimer* timer = it->timer;
        delayed_calls.erase(it);
        timer->deleteLater();
        fn();
    });
    t->start(ms < 0 ? 0 : ms);
}

void kit_delay_cancel(const void* owner, const char* what)
{
    for (auto it = delayed_calls.begin(); it != delayed_calls.end();) {
        if (it->owner == owner && (!what || it->what == what)) {
            // Stopped first, since a later timeout would use the erased iterator.
            it->timer->stop();
            it->timer->deleteLater();
            it = delayed_calls.erase(it);
        } else {
            ++it;
        }
    }
}

bool kit_delay_pending(const void* owner, const char* what)
{
    for (const delayed_call& c : delayed_calls)
        if (c.owner == owner && c.what == what) return true;
    return false;
}
