#pragma once
// Fills the core's hooks that the dataset store serves.
void data_install();
