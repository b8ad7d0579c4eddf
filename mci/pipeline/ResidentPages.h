// Puts in place at once the pages of a buffer a run is about to write, with one request to the
// kernel, instead of a page fault each as the run first touches them: on a virtual machine every
// fault is a trip through the hypervisor (measured here: 16 us a page faulted, 7 us populated), and
// the buffers of a play's first second (the ring, the worker's scratch, a disc's held sectors) take
// some seventy pages. Only the whole pages inside the range; on a kernel without
// MADV_POPULATE_WRITE (before Linux 5.14) they are faulted in as before.
#pragma once

#include <cstddef>

namespace mci {

void populatePages(void* data, std::size_t size);

} // namespace mci
