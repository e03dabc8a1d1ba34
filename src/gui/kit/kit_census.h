// The census of a scripted session: what windows opened and closed again
// left alive. A closed window must give back what it made; the verb
// `census` shows what it kept.
//   census          marks the moment (prints "census taken")
//   census          (again) prints "census: none", or "census: +N Class, ..."
//                   for each class with more live objects than at the mark
//   census CLASS    the live objects of that class made since the mark,
//                   each by its chain of parents (class:name < parent's ...)
//   census heap KB  "heap: within KB kB" when the bytes in use on the heap
//                   grew by no more than KB kB since the mark, else by how
//                   much it grew
// Deferred deletions are run first, as the event loop would run them. The
// objects of the thread pool's threads are the pool's, kept or let go as
// it pleases, and are not counted.
#pragma once

// Starts counting: every object made from now on is known until it is
// destroyed. Called once a script is loaded; adds the verb.
void kit_census_start();
