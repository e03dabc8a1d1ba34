/*
 * Runs a function on the application object's thread, directly or through its event queue.
 */
#include "gui/kit/kit_main_call.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

bool kit_is_main_thread() { return !qApp || QThread::currentThread() == qApp->thread(); }

void kit_main_call(const std::function<void()>& fn)
{
    // A blocking queued call from that same thread would deadlock.
    if (kit_is_main_thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(qApp, fn, Qt::BlockingQueuedConnection);
}
