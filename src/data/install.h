// The dataset store's start-up: the layer below (the engine core) reaches
// the store through the hooks this fills.
#pragma once

// Fills the core's hooks that the dataset store serves.
void data_install();

// Releases the current dataset store and starts a new one with the start-up
// settings (a session reset after memory settings changed). 0, or 1 when
// the new store could not be started.
int data_store_renew();
