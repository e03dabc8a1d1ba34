// A stand-in for the Java project store: the same 28 calls over one tree
// per project kept in memory, list indexes in pre-order (the project node
// 0), index paths from 0, new containers expanded. No files are touched.
// It counts its calls, so that a test can tell how often the model asks.
#pragma once
#include <cstdint>

#include "bridges/project/proj_store.h"

const proj_store_ops& proj_fake_store();
// Forgets every project.
void proj_fake_reset();
// Calls made since the last reset.
int64_t proj_fake_calls();
// A table whose every call fails as with no Java runtime (-5004).
const proj_store_ops& proj_failing_store();
