// The bytes as a menu definition file (orvel.mnu), and also as the file it
// may include (inc.mnu, which may include itself down to the depth
// limit), read into a sink that hands out menus and checks what it gets:
// every title and action within its limit, a title for every item.
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialog/dlg_mnu.h"
#include "harness.h"

namespace {

class checking_sink : public gui_menu_sink {
public:
    void* gui_menu_add_submenu(const char* title, const char* tag, void* parent) override
    {
        if (!title || strlen(title) > 1024) abort();
        if (tag && strlen(tag) > DLG_MNU_DESC_MAX) abort();
        if (parent) return &menus_[++next_ % 4];
        return tag && strcmp(tag, "ovData") == 0 ? &menus_[0] : nullptr;
    }
    int gui_menu_add_item(const char* title, const char* action, void* menu) override
    {
        if (!menu || (!title && action) || (title && !action)) abort();
        if (action && strlen(action) > DLG_MNU_ACTION_MAX) abort();
        return title && strcmp(title, "refuse") == 0;
    }

private:
    int menus_[4] = {};
    int next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    fuzz_write_file("orvel.mnu", data, size);
    fuzz_write_file("inc.mnu", data, size);
    fuzz_run("global S_ADO \".\"");
    checking_sink sink;
    dlg_mnu_load(sink);
    return 0;
}
