// Connects the statistics engine to the layers below that call up into it.
#pragma once

void stats_install();
