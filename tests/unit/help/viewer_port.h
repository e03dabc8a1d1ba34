// The recording port of the text windows with the Viewer shell's requests
// written into the same notebook: what the Viewer tests install in place
// of the desktop.
#pragma once
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "help/text_port_record.h"
#include "help/viewer/view_port.h"

// Scripted answers for the lookup panels.
class viewer_port : public textwin_recording_port, public viewer_shell_port {
public:
    std::deque<std::pair<bool, std::string>> panel_answers;  // OK?, text
    intptr_t view_serial = 0;

    void set_label(wininfodf*, const char* label) override { calls.push_back(std::string("label ") + label); }
    void set_command_field(wininfodf*, const char* text) override
    {
        calls.push_back(std::string("command-field ") + text);
    }
    bool attach_measuring_view(wininfodf* w) override
    {
        w->view = reinterpret_cast<textwin_view*>(static_cast<intptr_t>(++view_serial));
        return true;
    }
    bool lookup_panel(const char* title, const char*, bool, char* buf, int cap) override
    {
        calls.push_back(std::string("lookup ") + title + " [" + buf + "]");
        return answer(buf, cap);
    }
    bool search_panel(const char* title, const char*, int* scope, char* buf, int cap) override
    {
        calls.push_back(std::string("search-panel ") + title + " " + std::to_string(*scope));
        return answer(buf, cap);
    }
    void submit_command(const char* text) override { calls.push_back(std::string("submit ") + text); }
    void open_preferences(int index) override { calls.push_back("preferences " + std::to_string(index)); }

    std::vector<std::string> alerts() const { return with_prefix("msgbox"); }

private:
    bool answer(char* buf, int cap)
    {
        if (panel_answers.empty()) return false;
        auto [ok, text] = panel_answers.front();
        panel_answers.pop_front();
        if (ok) snprintf(buf, static_cast<size_t>(cap), "%s", text.c_str());
        return ok;
    }
};
