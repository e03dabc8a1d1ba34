#include "core/system_sound.h"

#include <canberra.h>
#include <dlfcn.h>

#include "core/sandbox.h"

namespace {

// The session's player: made on the first call that can open one, then
// kept for every later sound (libcanberra caches the theme's file in it).
ca_context* sound_player = nullptr;

void drop_alsa_report(const char*, int, const char*, int, const char*, ...) {}

// The sound library's ALSA backend reports a missing card on standard
// error from its own threads; the command's 691 already says it. The
// report goes to a handler that drops it when the ALSA library is there.
void silence_alsa_reports()
{
    static bool done = false;
    if (done) return;
    done = true;
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return;
    using report_fn = void (*)(const char*, int, const char*, int, const char*, ...);
    using set_fn = int (*)(report_fn);
    if (auto set = reinterpret_cast<set_fn>(dlsym(lib, "snd_lib_error_set_handler")))
        set(drop_alsa_report);
    // The library stays loaded: the handler lives in it for the session.
}

bool player_ready()
{
    if (sound_player) return true;
    silence_alsa_reports();
    ca_context* c = nullptr;
    if (ca_context_create(&c) != CA_SUCCESS) return false;
    if (ca_context_change_props(c, CA_PROP_APPLICATION_NAME, "Orvel", CA_PROP_APPLICATION_ID, "org.orvel.Orvel",
                                nullptr) != CA_SUCCESS ||
        ca_context_open(c) != CA_SUCCESS) {
        ca_context_destroy(c);
        return false;
    }
    sound_player = c;
    return true;
}

}  // namespace

int32_t sys_sound_play()
{
    // A harness feeding untrusted input starts no audio threads.
    if (sandbox_on() || !player_ready()) return 691;
    // The theme's file is looked up before the call returns; the playing
    // itself goes on without us.
    if (ca_context_play(sound_player, 0, CA_PROP_EVENT_ID, "complete", CA_PROP_EVENT_DESCRIPTION, "Command completed",
                        nullptr) != CA_SUCCESS)
        return 691;
    return 0;
}
