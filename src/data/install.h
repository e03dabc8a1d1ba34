// The dataset store's start-up: the layer below (the engine core) reaches
// the store through the hooks this fills.
#pragma once

// Fills the core's hooks that the dataset store serves.
void data_install();
