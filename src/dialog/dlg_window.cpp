// The dialog window builder.
#include "dialog/dlg_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "dialog/ctl/dlg_ctl.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_control.h"
#include "dialog/dlg_message.h"
#include "dialog/dlg_open.h"
#include "dialog/dlg_rsrc.h"
#include "dialog/widget/dlg_widget.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "unicode/loc_tables.h"

namespace {

constexpr int32_t kMaxKind = 22;
dlg_control_creator g_creators[kMaxKind] = {};

// Where the window goes: the first dialog is centred, dialogs opened while
// others are open cascade, and one opened when none is open comes back
// where the last one stood.
struct placement {
    double cascade_x = 0, cascade_y = 0, last_x = 0, last_y = 0;
} g_place;
constexpr double kCascade = 22;

void send(const dlg_ctrlinfo* info, const std::string& text) { dlg_send_message(info, text.c_str()); }

int32_t put_handle(cls_key obj, const char* name, const void* bytes, int32_t n)
{
    cls_key k = cls_member(obj, name, nullptr);
    if (k && cls_deref(&k) && cls_type_of(k) == CLS_BLOB) {
        cls_get(k)->s.assign(static_cast<const char*>(bytes), static_cast<size_t>(n));
        return 0;
    }
    return cls_add_blob(obj, name, bytes, n);
}
int32_t put_ptr(cls_key obj, const char* name, const void* p) { return put_handle(obj, name, &p, sizeof p); }
int32_t put_vwtarget(cls_key obj)
{
    // The variables window's pending target: nothing pending without one.
    static const char zeros[344] = {};
    return put_handle(obj, "_dlg_vwtarget", zeros, sizeof zeros);
}

cls_key fresh_array(cls_key obj, const char* name)
{
    cls_key k = cls_member(obj, name, nullptr);
    if (k && cls_deref(&k) && cls_type_of(k) == CLS_ARRAY) {
        while (cls_array_last(k) >= 0) cls_array_pop(k);
        return k;
    }
    if (cls_add_array(obj, name) != 0) return CLS_NULL;
    k = cls_member(obj, name, nullptr);
    return k && cls_deref(&k) ? k : CLS_NULL;
}

bool read_pos(cls_key obj, int32_t v[4])
{
    cls_key k = cls_member(obj, "pos", nullptr);
    if (!k || !cls_deref(&k) || cls_type_of(k) != CLS_BLOB) return false;
    const std::string& s = cls_get(k)->s;
    if (s.size() < 4 * sizeof(int32_t)) return false;
    memcpy(v, s.data(), 4 * sizeof(int32_t));
    return true;
}

bool flag_on(cls_key res, const char* name) { return dlg_member_double(res, name) == 1; }

void place(dlg_widget* window, bool centre)
{
    dlg_frame f = window->frame();
    dlg_window_layer* layer = dlg_layer();
    if (centre || (g_place.cascade_x == 0 && g_place.cascade_y == 0)) {
        const dlg_frame screen = layer->screen();
        f.x = screen.x + std::floor((screen.w - f.w) / 2);
        f.y = screen.y + std::floor((screen.h - f.h) / 2);
        g_place.last_x = f.x;
        g_place.last_y = f.y;
        g_place.cascade_x = f.x + kCascade;
        g_place.cascade_y = f.y + kCascade;
    } else if (!layer->dialog_list().empty()) {
        f.x = g_place.cascade_x;
        f.y = g_place.cascade_y;
        g_place.last_x = f.x;
        g_place.last_y = f.y;
        g_place.cascade_x += kCascade;
        g_place.cascade_y += kCascade;
    } else {
        f.x = g_place.last_x;
        f.y = g_place.last_y;
    }
    window->set_frame(f);
}

struct build {
    cls_key res;
    dlg_window_layer* layer;
    dlg_widget* window = nullptr;
    dlg_widget* content = nullptr;
    dlg_widget* tabs = nullptr;
    std::vector<std::pair<std::string, cls_key>> pages;
    int32_t pos[4] = {};
};

bool add_buttons(build& b)
{
    static const char* const push[3] = {"_dlg_btnok", "_dlg_btncancel", "_dlg_btnsubmit"};
    static const char* const icon[3] = {"_dlg_btnhelp", "_dlg_btnreset", "_dlg_btncopy"};
    static const char* const image[3] = {"small_help", "small_reset", "small_copy"};
    static const char* const tip[3] = {"PDIALOG_BTN_HELP_TIP", "PDIALOG_BTN_RESET_TIP", "PDIALOG_BTN_COPY_TIP"};
    auto control_of = [&](const char* member) -> cls_key {
        const char* name = cls_member_string(b.res, member);
        if (!name) return CLS_NULL;
        cls_key k = cls_member(b.res, name, nullptr);
        return k && cls_deref(&k) ? k : CLS_NULL;
    };
    // The class declares every button member empty; a dialog's own button names it.
    auto has = [&](const char* member) {
        const char* name = cls_member_string(b.res, member);
        return name && *name;
    };
    bool any = false;
    for (int i = 0; i < 3; ++i) any = any || has(push[i]) || has(icon[i]);
    if (!any) return true;
    const double sx = dlg_scale_x, sy = dlg_scale_y;
    b.layer->grow_window(b.window, 0, b.tabs ? 10 + 25 * sy : 35 * sy);
    const dlg_frame c = b.content->frame();
    double x0 = c.x + c.w - 4 - 84 * sx;
    const double y0 = c.y + c.h - 12 - 22 * sy;
    for (const char* member : push) {
        if (!has(member)) continue;
        const cls_key ctl = control_of(member);
        const char* label = ctl ? cls_member_string(ctl, "label") : nullptr;
        const std::string title = label ? label : "";
        dlg_widget* w = b.layer->new_push_button(b.window, title, {x0, y0, 84 * sx, 32 * sy}, ctl);
        if (!w || (ctl && put_ptr(ctl, "cwnd", w) != 0)) return false;
        const double fit = b.layer->fitted_width(title);
        if (fit >= 84 * sx) w->set_frame({x0, y0, fit, 32 * sy});
        x0 -= w->frame().w;
    }
    double x1 = c.x + 10;
    const double y1 = c.y + c.h - 10 - 22 * sy;
    for (int i = 0; i < 3; ++i) {
        if (has(icon[i])) {
            const cls_key ctl = control_of(icon[i]);
            dlg_widget* w = b.layer->new_icon_button(b.window, image[i], {x1, y1, 22 * sy, 22 * sy}, ctl,
                                                     loc_ui_ex(0, tip[i]));
            if (!w || (ctl && put_ptr(ctl, "cwnd", w) != 0)) return false;
        }
        if (i < 2) x1 += 25 * sx;
    }
    return true;
}

void add_controls(cls_key page, dlg_widget* view)
{
    const cls_key members = cls_dynamics_of(page);
    int32_t counter = 100;
    for (int32_t i = 0, last = cls_array_last(members); i <= last; ++i) {
        cls_key m = cls_array_get(members, i);
        if (!m || !cls_deref(&m) || cls_type_of(m) != CLS_OBJECT) continue;
        const int32_t kind = dlg_control_kind(m);
        if (set_debug) {
            char line[64];
            snprintf(line, sizeof line, "Creating class %x of type %d\n", static_cast<unsigned>(m), kind);
            out_text(line);
        }
        // Anything but a control (a value object, an unknown class) ends the page.
        const dlg_control_creator make = kind > 0 && kind < kMaxKind ? g_creators[kind] : nullptr;
        if (!make || !make(view, m, counter)) break;
        ++counter;
    }
}

bool add_pages(build& b)
{
    int32_t tab = 0;
    for (const auto& [name, page] : b.pages) {
        int32_t x = 0, y = 0, w = b.pos[2], h = b.pos[3];
        dlg_scale_rect(&x, &y, &w, &h);
        double ox = 0, oy = 0;
        if (b.tabs) {
            const dlg_frame t = b.tabs->frame();
            ox = 12;
            oy = t.y + t.h - 28;
        }
        dlg_widget* view = b.layer->new_container(b.tabs ? b.tabs : b.content, {ox, oy, double(w), double(h)});
        if (!view) return false;
        view->set_reference(page);
        if (put_ptr(page, "_dlg_dwnd", view) == 0 && put_vwtarget(page) == 0) add_controls(page, view);
        if (b.tabs) {
            const char* title = cls_member_string(page, "tabtitle");
            dlg_frame f = view->frame();
            f.y += 9;
            view->set_frame(f);
            b.tabs->add_tab(view, title ? title : "", tab);
            dlg_set_member_double(page, "tabindex", tab);
            ++tab;
        }
    }
    return true;
}

dlg_widget* fail(build& b)
{
    b.layer->release_window(b.window);
    gui_msgbox(3, loc_ui_ex(0, "PDIALOG_MSGBOX_INSUFFICIENT_RESOURCES"), nullptr);
    return nullptr;
}

dlg_widget* build_window(build& b, void* opener, bool centre)
{
    cls_key res = b.res;
    dlg_ctrlinfo info;
    dlg_ctrlinfo_init(&info);
    info.resource = res;
    for (const char* m : {"script PREINIT", "script PREINIT_SCRIPT", "program PREINIT_PROGRAM"}) send(&info, m);
    const double ax = dlg_member_double(res, "scale_adj_x"), ay = dlg_member_double(res, "scale_adj_y");
    if (!mv_is_missing(ax)) dlg_scale_x = 1 * ax;
    if (!mv_is_missing(ay)) dlg_scale_y = 1 * ay;

    const cls_key list = fresh_array(res, "_dlg_tablist");
    if (!list) return nullptr;
    const cls_key members = cls_dynamics_of(res);
    for (int32_t i = 0, last = cls_array_last(members); i <= last; ++i) {
        cls_key m = cls_array_get(members, i);
        if (!m || !cls_deref(&m) || !dlg_is_dialog_page(m)) continue;
        const char* name = cls_member_name_at(members, i);
        b.pages.emplace_back(name ? name : "", m);
        cls_array_push_string(list, name ? name : "");
    }
    if (dlg_set_member_double(res, "_dlg_tabcount", static_cast<double>(b.pages.size())) != 0 ||
        dlg_set_member_double(res, "_dlg_activetab", 0) != 0 || b.pages.empty())
        return nullptr;
    for (const auto& p : b.pages) {
        send(&info, "script " + p.first + "_PREINIT");
        send(&info, "script " + p.first + "_PREINIT_SCRIPT");
        send(&info, "program " + p.first + "_PREINIT_PROGRAM");
    }
    if (!read_pos(res, b.pos)) return nullptr;
    if (!cls_member(res, "_dlg_POSITION", nullptr)) dlg_position_set(res, -1, -1);

    const char* title = cls_member_string(b.pages[0].second, "label");
    const bool modal = flag_on(res, "_dlg_modal");
    b.window = b.layer->new_window(title ? title : "", {0, 0, b.pos[2] * dlg_scale_x, b.pos[3] * dlg_scale_y}, modal);
    if (!b.window) return nullptr;
    b.content = b.window->children().empty() ? nullptr : b.window->children()[0];
    if (!b.content) return fail(b);
    place(b.window, centre);
    b.window->set_reference(res);
    if (put_ptr(res, "_dlg_hwnd", b.window) != 0 || put_vwtarget(res) != 0) return fail(b);

    if (b.pages.size() > 1) {
        b.layer->grow_window(b.window, 24, 50);
        dlg_frame t = b.content->frame();
        t.x += 3;
        t.w -= 6;
        t.y += 10 * dlg_scale_y;
        t.h -= 10 * dlg_scale_y;
        b.tabs = b.layer->new_tabview(b.content, t);
        if (!b.tabs || put_ptr(res, "_dlg_thwnd", b.tabs) != 0) return fail(b);
    }
    if (!add_buttons(b) || !add_pages(b)) return fail(b);
    if (put_ptr(res, "_dlg_parenthwnd", opener) != 0) {
        b.layer->release_window(b.window);
        return nullptr;
    }
    if (!set_dlgcert) {
        // Shown, the window becomes the key one: first in the dialog list.
        b.window->set_shown(true);
        auto& open = b.layer->dialog_list();
        open.erase(std::remove(open.begin(), open.end(), b.window), open.end());
        open.insert(open.begin(), b.window);
    }

    info.controller = b.window;
    for (const auto& p : b.pages) {
        send(&info, "script " + p.first + "_POSTINIT");
        send(&info, "script " + p.first + "_POSTINIT_SCRIPT");
        send(&info, "program " + p.first + "_POSTINIT_PROGRAM");
    }
    for (const char* m : {"script POSTINIT", "script POSTINIT_SCRIPT", "program POSTINIT_PROGRAM"}) send(&info, m);
    if (dlg_set_member_double(res, "_dlg_dialog_cmd_call", 0) != 0 && set_debug) {
        out_level_scope lv(OUT_ERROR);
        out_text("create_resource unable to set dialog_cmd_call\n");
    }
    return b.window;
}

}  // namespace

void dlg_set_control_creator(int32_t kind, dlg_control_creator creator)
{
    if (kind > 0 && kind < kMaxKind) g_creators[kind] = creator;
}

void* dlg_window_make(cls_key resource, void* opener, bool centre)
{
    dlg_scale_x = dlg_scale_y = 1;
    // A radio group the last build left open must not refuse this one's.
    dlg_radio_build_reset();
    // Messages and links name the object itself, not a slot that holds it.
    if (!resource || !cls_deref(&resource)) return nullptr;
    build b;
    b.res = resource;
    b.layer = dlg_layer();
    return build_window(b, opener, centre);
}

namespace {
// Every handle a widget of the window left in an object reads null
// afterwards, so nothing reaches a released widget.
void forget_handles(dlg_widget* w)
{
    static const char zeros[sizeof(void*)] = {};
    if (const cls_key k = w->reference()) {
        for (const char* name : {"cwnd", "cwnd2", "cwnd3", "_dlg_dwnd", "_dlg_hwnd", "_dlg_thwnd"})
            if (dlg_member_widget(k, name) == w) put_handle(k, name, zeros, sizeof zeros);
    }
    for (dlg_widget* c : w->children()) forget_handles(c);
}
}  // namespace

void dlg_window_release(void* controller)
{
    if (!controller) return;
    auto* window = static_cast<dlg_widget*>(controller);
    forget_handles(window);
    // The tab view belongs to no object of its own.
    static const char zeros[sizeof(void*)] = {};
    if (const cls_key res = window->reference(); res && dlg_member_widget(res, "_dlg_thwnd"))
        put_handle(res, "_dlg_thwnd", zeros, sizeof zeros);
    dlg_layer()->release_window(window);
}

namespace {

bool is_button_or_page(cls_key k) { return cls_isa(k, "d_rsrcbtn") || cls_isa(k, "d_dialog"); }

}  // namespace

int32_t dlg_window_build(cls_key resource, void* opener, bool centre, bool* made)
{
    // A window that cannot be built has shown its alert; the dialog then
    // stays unshown, which is not an error of the command.
    *made = dlg_window_make(resource, opener, centre) != nullptr;
    return 0;
}

void dlg_window_empty_radio_groups(cls_key resource)
{
    if (!resource || !cls_deref(&resource)) return;
    const cls_key pages = cls_dynamics_of(resource);
    for (int32_t i = 0, last = cls_array_last(pages); i <= last; ++i) {
        cls_key p = cls_array_get(pages, i);
        if (!p || !cls_deref(&p) || cls_type_of(p) != CLS_OBJECT || !cls_isa(p, "d_dialog")) continue;
        const cls_key members = cls_dynamics_of(p);
        for (int32_t j = 0, end = cls_array_last(members); j <= end; ++j) {
            cls_key m = cls_array_get(members, j);
            if (!m || !cls_deref(&m) || cls_type_of(m) != CLS_OBJECT || dlg_control_kind(m) != 5) continue;
            auto* w = static_cast<dlg_widget*>(dlg_member_widget(m, "cwnd"));
            if (!w) continue;
            w->set_selected_object(nullptr);
            w->leave_group();
        }
    }
}

void dlg_window_close(cls_key resource)
{
    if (!resource || !cls_deref(&resource)) return;
    dlg_window_empty_radio_groups(resource);
    dlg_window_release(dlg_member_widget(resource, "_dlg_hwnd"));
    // The handles go with the window: scripts and the button code ask
    // whether a member exists, not what it holds.
    const cls_key members = cls_dynamics_of(resource);
    for (int32_t i = 0, last = cls_array_last(members); i <= last; ++i) {
        cls_key k = cls_array_get(members, i);
        if (!k || !cls_deref(&k) || cls_type_of(k) != CLS_OBJECT || !is_button_or_page(k)) continue;
        dlg_drop_member(k, cls_isa(k, "d_dialog") ? "_dlg_dwnd" : "cwnd");
    }
    dlg_drop_member(resource, "_dlg_thwnd");
    dlg_drop_member(resource, "_dlg_hwnd");
}
