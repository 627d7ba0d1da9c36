#pragma once

namespace zp {

// Called first thing in main(). A layout of a few megabytes is read into
// buffers of tens of megabytes; by default the C library hands such memory
// back to the system once freed, and every later load (opening, undo
// snapshots, scratch saves) pays a page fault per 4 KB to get it back, which
// cost several times the load's own work. Freed memory up to a bound is kept
// for reuse instead.
void KeepFreedMemoryForReuse();

} // namespace zp
