// What every SEM canvas does alike: the object list of the current
// rendering made from the screen device's records, the selection kept as
// ascending object numbers, and hit tests by the objects' hit boxes. A
// canvas builds on it and adds its cursor, timers, repainting and zoom.
#pragma once
#include <vector>

#include "gui/cmd/sem/sem_canvas_iface.h"

struct gr_object_rec;

// The canvas's view of one record the screen device made.
sem_object sem_object_from_record(const gr_object_rec& r);

// The smallest rectangle holding both (an empty one, all zero, adds nothing).
sem_rect sem_rect_union(const sem_rect& a, const sem_rect& b);
bool sem_rect_empty(const sem_rect& r);

class sem_canvas_base : public sem_canvas {
public:
    // Registers the canvas as its context's; it leaves when destroyed.
    explicit sem_canvas_base(ginfodf* c);
    ~sem_canvas_base() override;
    sem_canvas_base(const sem_canvas_base&) = delete;
    sem_canvas_base& operator=(const sem_canvas_base&) = delete;

    ginfodf* ginfo() const override { return c_; }

    // A rendering begins: no objects, and so nothing selected.
    void clear_objects();
    // The next object of the rendering; its number is its place.
    void add_object(const gr_object_rec& r);

    int32_t object_count() const override { return static_cast<int32_t>(objects_.size()); }
    const sem_object* object_at(int32_t number) const override;

    int32_t selection_count() const override { return static_cast<int32_t>(selection_.size()); }
    int32_t selection_at(int32_t i) const override;
    bool is_selected(int32_t number) const override;
    // Repaints the union of the old and the new selection's hit boxes.
    void set_selection(const int32_t* numbers, int32_t n) override;
    sem_rect selected_rect() const override;

    // The last drawn object whose hit box holds the point: the one on top.
    int32_t hit_test(double x, double y) const override;
    int32_t hit_rect(const sem_rect& r, int32_t* out, int32_t cap) const override;

private:
    sem_rect selection_area() const;

    ginfodf* c_;
    std::vector<sem_object> objects_;
    std::vector<int32_t> selection_;
};
