#include "gui/kit/kit_census.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/kit/kit_script.h"

// Qt's table of object hooks (exported by QtCore for debugging tools): the
// constructor of every QObject calls slot 3 and its destructor slot 4.
extern Q_CORE_EXPORT quintptr qtHookData[];
// The address sanitizer's count of the bytes in use, where it is linked in.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

constexpr int census_add_slot = 3;
constexpr int census_remove_slot = 4;
using census_hook = void (*)(QObject*);

struct census_state {
    std::mutex lock;
    std::unordered_map<QObject*, unsigned long long> born;  // object -> serial
    unsigned long long serial = 0;
    unsigned long long mark = 0;  // objects born after it are counted
    bool marked = false;
    std::map<std::string, int> at_mark;  // the live objects of each class at the mark
    size_t heap_at_mark = 0;
    census_hook next_add = nullptr;
    census_hook next_remove = nullptr;
} g_census;

void census_add(QObject* o)
{
    {
        std::lock_guard<std::mutex> hold(g_census.lock);
        g_census.born[o] = ++g_census.serial;
    }
    if (g_census.next_add) g_census.next_add(o);
}

void census_remove(QObject* o)
{
    {
        std::lock_guard<std::mutex> hold(g_census.lock);
        g_census.born.erase(o);
    }
    if (g_census.next_remove) g_census.next_remove(o);
}

size_t census_heap_bytes()
{
    if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    return mallinfo2().uordblks;
}

// Whether the object is the interface's: made on the main thread and not
// a thread of the pool.
bool census_counts(QObject* o)
{
    return o->thread() == qApp->thread() && !qobject_cast<QThread*>(o);
}

// Each counted live object's class, or (for CLASS) its chain of parents.
std::map<std::string, int> census_alive(const std::string& only)
{
    std::map<std::string, int> alive;
    for (const auto& [o, serial] : g_census.born) {
        if (!census_counts(o)) continue;
        if (only.empty()) {
            ++alive[o->metaObject()->className()];
        } else if (serial > g_census.mark && only == o->metaObject()->className()) {
            std::string where;
            for (const QObject* p = o; p; p = p->parent())
                where += std::string(where.empty() ? "" : " < ") + p->metaObject()->className() + ":" +
                         p->objectName().toStdString();
            ++alive[where];
        }
    }
    return alive;
}

void census_verb(const std::vector<std::string>& words)
{
    const bool heap = !words.empty() && words[0] == "heap";
    if (heap ? words.size() != 2 : words.size() > 1) kit_script_fail("census takes a class name or heap KB");
    // What was handed to deleteLater is gone once the loop comes round.
    for (int pass = 0; pass < 4; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::lock_guard<std::mutex> hold(g_census.lock);
    if (!g_census.marked) {
        if (!words.empty()) kit_script_fail("census: no mark taken yet");
        g_census.marked = true;
        g_census.mark = g_census.serial;
        g_census.at_mark = census_alive("");
        g_census.heap_at_mark = census_heap_bytes();
        return kit_script_say("census taken\n");
    }
    if (heap) {
        const long limit = atol(words[1].c_str());
        const long grew = (static_cast<long>(census_heap_bytes()) - static_cast<long>(g_census.heap_at_mark)) / 1024;
        return kit_script_say(grew <= limit ? "heap: within " + words[1] + " kB\n"
                                            : "heap: grew by " + std::to_string(grew) + " kB\n");
    }
    std::map<std::string, int> alive = census_alive(words.empty() ? std::string() : words[0]);
    // Objects given back and made again (a bar's buttons rebuilt) are no
    // more than there were: only a class that grew is shown.
    if (words.empty())
        for (auto it = alive.begin(); it != alive.end();) {
            const auto was = g_census.at_mark.find(it->first);
            it->second -= was == g_census.at_mark.end() ? 0 : was->second;
            it = it->second > 0 ? std::next(it) : alive.erase(it);
        }
    if (alive.empty()) return kit_script_say("census: none\n");
    std::vector<std::pair<std::string, int>> rows(alive.begin(), alive.end());
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text = "census:";
    for (size_t i = 0; i < rows.size(); ++i)
        text += (i ? ", " : " ") + std::string(words.empty() ? "+" : "") + std::to_string(rows[i].second) + " " +
                rows[i].first;
    kit_script_say(text + "\n");
}

}  // namespace

void kit_census_start()
{
    static bool started = false;
    if (started) return;
    started = true;
    g_census.next_add = reinterpret_cast<census_hook>(qtHookData[census_add_slot]);
    g_census.next_remove = reinterpret_cast<census_hook>(qtHookData[census_remove_slot]);
    qtHookData[census_add_slot] = reinterpret_cast<quintptr>(&census_add);
    qtHookData[census_remove_slot] = reinterpret_cast<quintptr>(&census_remove);
    kit_script_add_verb("census", census_verb);
}
