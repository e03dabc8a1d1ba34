#include "font/t1_writer.h"

int t1_write_font(t1_conv&, const t1_font_header&, std::string*)
{
    return -1;  // not built yet
}
