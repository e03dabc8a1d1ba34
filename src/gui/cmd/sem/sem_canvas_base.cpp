/*
 * Keeps the drawn objects in a list whose index is the object number, and the selection as sorted,
 * distinct indexes into that list. A rendering calls clear_objects, then add_object for each
 * record in drawing order; the selection and the hit tests read the result. Repainting goes out
 * through redraw_rect, which the derived canvas supplies.
 */
#include "gui/cmd/sem/sem_canvas_base.h"

#include <algorithm>

#include "graph/devices/gdev_object.h"

namespace {

// A rubber band dragged up or to the left has a negative width or height.
sem_rect sem_rect_normal(const sem_rect& r)
{
    sem_rect n = r;
    // The origin moves before the sign flips: x 100 with w -30 becomes x 70 with w 30.
    if (n.w < 0) n.x += n.w, n.w = -n.w;
    if (n.h < 0) n.y += n.h, n.h = -n.h;
    return n;
}

bool sem_rect_meets(const sem_rect& a, const sem_rect& b)
{
    // Shared edges count as meeting, so an object of zero width or height, such as a level line,
    // can still be hit.
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

}  // namespace

sem_object sem_object_from_record(const gr_object_rec& r)
{
    sem_object o;
    o.number = r.serial;
    o.kind = r.ids[0];
    o.from = r.ids[1];
    o.to = r.ids[2];
    o.bounds = {r.geometry.x, r.geometry.y, r.geometry.w, r.geometry.h};
    o.hit_bounds = {r.paint.x, r.paint.y, r.paint.w, r.paint.h};
    for (int i = 0; i < 4; ++i) o.points[i] = {r.first[2 * i], r.first[2 * i + 1]};
    o.points_set = r.has_first != 0;
    o.position = r.position;
    return o;
}

// A zero-size rectangle away from the origin is not empty: {5, 5, 0, 0} still widens a union.
bool sem_rect_empty(const sem_rect& r) { return r.w == 0 && r.h == 0 && r.x == 0 && r.y == 0; }

sem_rect sem_rect_union(const sem_rect& a, const sem_rect& b)
{
    if (sem_rect_empty(a)) return b;
    if (sem_rect_empty(b)) return a;
    const double l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    const double r = std::max(a.x + a.w, b.x + b.w), btm = std::max(a.y + a.h, b.y + b.h);
    return {l, t, r - l, btm - t};
}

sem_canvas_base::sem_canvas_base(ginfodf* c) : c_(c) { sem_canvas_register(this); }

sem_canvas_base::~sem_canvas_base() { sem_canvas_unregister(this); }

void sem_canvas_base::clear_objects()
{
    objects_.clear();
    // Must go together with the objects: selection_area and selected_rect index the list without a
    // range check.
    selection_.clear();
}

void sem_canvas_base::add_object(const gr_object_rec& r)
{
    sem_object o = sem_object_from_record(r);
    // The number is the object's place in this rendering, whatever the
    // device counted.
    o.number = object_count();
    objects_.push_back(o);
}

const sem_object* sem_canvas_base::object_at(int32_t number) const
{
    return number >= 0 && number < object_count() ? &objects_[static_cast<size_t>(number)] : nullptr;
}

int32_t sem_canvas_base::selection_at(int32_t i) const
{
    return i >= 0 && i < selection_count() ? selection_[static_cast<size_t>(i)] : -1;
}

bool sem_canvas_base::is_selected(int32_t number) const
{
    return std::binary_search(selection_.begin(), selection_.end(), number);
}

sem_rect sem_canvas_base::selection_area() const
{
    sem_rect area;
    for (int32_t n : selection_) area = sem_rect_union(area, objects_[static_cast<size_t>(n)].hit_bounds);
    return area;
}

void sem_canvas_base::set_selection(const int32_t* numbers, int32_t n)
{
    // With 10 objects, {7, 2, 2, 99} becomes {2, 7}. The order matters to is_selected, which
    // searches by halves.
    std::vector<int32_t> next;
    for (int32_t i = 0; i < n; ++i)
        if (object_at(numbers[i])) next.push_back(numbers[i]);
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    if (next == selection_) return;
    // The old area is measured before the selection is replaced, so that the former box is
    // repainted too.
    sem_rect dirty = selection_area();
    selection_ = std::move(next);
    dirty = sem_rect_union(dirty, selection_area());
    // The box and its handles stand a little outside the objects.
    if (!sem_rect_empty(dirty)) redraw_rect({dirty.x - 4, dirty.y - 4, dirty.w + 8, dirty.h + 8});
}

sem_rect sem_canvas_base::selected_rect() const
{
    sem_rect r;
    for (int32_t n : selection_) {
        const sem_object& o = objects_[static_cast<size_t>(n)];
        if (!sem_is_connection(o)) r = sem_rect_union(r, o.bounds);
    }
    return r;
}

int32_t sem_canvas_base::hit_test(double x, double y) const
{
    // Runs backwards because later objects are drawn over earlier ones; testing before the
    // decrement ends the unsigned count without wrapping.
    for (size_t i = objects_.size(); i-- > 0;) {
        const sem_rect& h = objects_[i].hit_bounds;
        if (x >= h.x && x <= h.x + h.w && y >= h.y && y <= h.y + h.h) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t sem_canvas_base::hit_rect(const sem_rect& r, int32_t* out, int32_t cap) const
{
    const sem_rect band = sem_rect_normal(r);
    int32_t n = 0;
    for (const sem_object& o : objects_)
        if (sem_rect_meets(band, o.bounds)) {
            // Counting goes on past cap and the return is cut to it, so a result equal to cap can
            // mean that more objects met the band.
            if (n < cap && out) out[n] = o.number;
            ++n;
        }
    return std::min(n, cap);
}
