// The recording port of the text windows as the Viewer tests install it
// in place of the desktop: each Viewer gets a view to measure, and its
// alerts are at hand.
#pragma once
#include <string>
#include <vector>

#include "help/text_port_record.h"

class viewer_port : public textwin_recording_port {
public:
    viewer_port() { measuring_views = true; }
    std::vector<std::string> alerts() const { return with_prefix("msgbox"); }
};
