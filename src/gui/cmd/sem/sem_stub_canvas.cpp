#include "gui/cmd/sem/sem_stub_canvas.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "core/output.h"
#include "graph/devices/gdev_view.h"
#include "graph/devices/gdev_window.h"
#include "gui/cmd/sem/sem_canvas_base.h"

namespace {

void sem_stub_say(const std::string& text)
{
    out_text(("sem: " + text + "\n").c_str());
    out_flush();
}

std::string sem_stub_num(double v)
{
    char b[32];
    snprintf(b, sizeof b, "%g", v);
    return b;
}

std::string sem_stub_rect(const sem_rect& r)
{
    return sem_stub_num(r.x) + " " + sem_stub_num(r.y) + " " + sem_stub_num(r.w) + " " + sem_stub_num(r.h);
}

class sem_stub_canvas : public sem_canvas_base {
    struct seen_record {
        const gr_object_rec* at;
        int32_t position, serial;
        double x, y, w, h;
        bool operator==(const seen_record&) const = default;
    };

public:
    sem_stub_canvas(ginfodf* c, gw_recording_view* v) : sem_canvas_base(c), view_(v) {}

    // The view's records are the objects of its last rendering; the
    // canvas takes them up when they changed (a new rendering). A record
    // is known by its address and what it holds, as a new rendering may
    // reuse the memory of the last one.
    void sync()
    {
        std::vector<seen_record> now;
        for (const auto& r : view_->objects)
            now.push_back({r.get(), r->position, r->serial, r->geometry.x, r->geometry.y, r->geometry.w, r->geometry.h});
        if (now == seen_) return;
        seen_ = now;
        clear_objects();
        for (const auto& r : view_->objects) add_object(*r);
    }

    void set_cursor(int32_t cursor) override { sem_stub_say("cursor " + std::to_string(cursor)); }
    void start_timer(int32_t t) override
    {
        running_[t & 1] = true;
        sem_stub_say("timer start " + std::to_string(t));
    }
    void stop_timer(int32_t t) override
    {
        running_[t & 1] = false;
        sem_stub_say("timer stop " + std::to_string(t));
    }
    bool timer_running(int32_t t) const override { return running_[t & 1]; }
    void redraw_rect(const sem_rect& r) override { sem_stub_say("redraw " + sem_stub_rect(r)); }
    void redraw_all() override { sem_stub_say("redraw all"); }
    int32_t zoom() const override { return zoom_; }
    void show_zoom(int32_t percent) override
    {
        zoom_ = percent;
        sem_stub_say("zoom " + std::to_string(percent));
    }
    sem_rect visible_rect() const override
    {
        double w = 0, h = 0;
        view_->visible_size(&w, &h);
        return {0, 0, w, h};
    }

private:
    gw_recording_view* view_;
    std::vector<seen_record> seen_;
    bool running_[2] = {false, false};
    int32_t zoom_ = 100;
};

std::unique_ptr<sem_stub_canvas>& sem_stub_the_canvas()
{
    static std::unique_ptr<sem_stub_canvas> canvas;
    return canvas;
}

void sem_stub_show(const sem_stub_canvas& k)
{
    for (int32_t i = 0; i < k.object_count(); ++i) {
        const sem_object& o = *k.object_at(i);
        out_text(("object " + std::to_string(o.number) + " kind " + std::to_string(o.kind) + " from " +
                  std::to_string(o.from) + " to " + std::to_string(o.to) + " bounds " + sem_stub_rect(o.bounds) +
                  "\n")
                     .c_str());
    }
    std::string sel;
    for (int32_t i = 0; i < k.selection_count(); ++i) sel += " " + std::to_string(k.selection_at(i));
    out_text(("selection" + (sel.empty() ? std::string(" none") : sel) + "\n").c_str());
    out_text(("box " + sem_stub_rect(k.selected_rect()) + "\n").c_str());
    out_flush();
}

}  // namespace

bool sem_stub_canvas_attach(ginfodf* c)
{
    if (sem_stub_the_canvas()) return true;
    auto* v = dynamic_cast<gw_recording_view*>(gw_view_of(c));
    if (!v) return false;
    v->diagram = true;
    sem_stub_the_canvas() = std::make_unique<sem_stub_canvas>(c, v);
    return true;
}

bool sem_stub_canvas_action(ginfodf* c, const std::string& words)
{
    sem_stub_canvas* k = sem_stub_the_canvas().get();
    if (!k || k->ginfo() != c) return false;
    k->sync();
    std::istringstream in(words);
    std::string what;
    in >> what;
    if (what == "show") {
        sem_stub_show(*k);
    } else if (what == "select") {
        std::vector<int32_t> numbers;
        for (int32_t n; in >> n;) numbers.push_back(n);
        k->set_selection(numbers.data(), static_cast<int32_t>(numbers.size()));
    } else if (what == "hit") {
        double x = 0, y = 0;
        in >> x >> y;
        out_text(("hit " + std::to_string(k->hit_test(x, y)) + "\n").c_str());
        out_flush();
    } else if (what == "band") {
        sem_rect r;
        in >> r.x >> r.y >> r.w >> r.h;
        int32_t found[64];
        const int32_t n = k->hit_rect(r, found, 64);
        std::string s = "band";
        for (int32_t i = 0; i < n; ++i) s += " " + std::to_string(found[i]);
        out_text((s + "\n").c_str());
        out_flush();
    } else {
        return false;
    }
    return true;
}

void sem_stub_canvas_sync(ginfodf* c)
{
    sem_stub_canvas* k = sem_stub_the_canvas().get();
    if (k && k->ginfo() == c) k->sync();
}
