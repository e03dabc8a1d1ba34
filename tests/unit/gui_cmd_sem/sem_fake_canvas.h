// A SEM canvas for the gesture, end and zoom tests: the shared object list
// and selection, with the cursor, timers, repaints and zoom kept where a
// test can read them, and the signals the model would get.
#pragma once
#include <string>
#include <vector>

#include "graph/devices/gdev_object.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_canvas_base.h"

class sem_fake_canvas : public sem_canvas_base {
public:
    explicit sem_fake_canvas(ginfodf* c) : sem_canvas_base(c)
    {
        saved_ = gw_window.sem_signal;
        gw_window.sem_signal = record;
        sent().clear();
    }
    ~sem_fake_canvas() override { gw_window.sem_signal = saved_; }

    void set_cursor(int32_t c) override { cursor = c; }
    void start_timer(int32_t t) override { timers |= 1 << t; }
    void stop_timer(int32_t t) override { timers &= ~(1 << t); }
    bool timer_running(int32_t t) const override { return (timers >> t) & 1; }
    void redraw_rect(const sem_rect&) override { ++repaints; }
    void redraw_all() override { ++repaints; }
    int32_t zoom() const override { return zoom_; }
    void show_zoom(int32_t percent) override { zoom_ = percent; }
    sem_rect visible_rect() const override { return view; }

    // An object of the next number; a box or ellipse by its corners, a
    // line by its two ends.
    void add(int32_t kind, double x1, double y1, double x2, double y2, int32_t from = -1, int32_t to = -1)
    {
        gr_object_rec r;
        r.serial = object_count();
        r.ids[0] = kind, r.ids[1] = from, r.ids[2] = to;
        r.geometry = {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
        r.paint = {r.geometry.x - 1, r.geometry.y - 1, r.geometry.w + 2, r.geometry.h + 2};
        r.first[0] = x1, r.first[1] = y1, r.first[2] = x2, r.first[3] = y2;
        r.has_first = 1;
        add_object(r);
    }
    void select(int32_t n) { set_selection(&n, 1); }

    // The signals sent so far, each "Name value".
    static std::vector<std::string>& sent()
    {
        static std::vector<std::string> s;
        return s;
    }

    int32_t cursor = -1, timers = 0, repaints = 0, zoom_ = 100;
    sem_rect view{0, 0, 400, 300};

private:
    static void record(const char*, const char* property, const char* value, const char*)
    {
        sent().push_back(std::string(property) + " " + value);
    }
    void (*saved_)(const char*, const char*, const char*, const char*) = nullptr;
};
