#pragma once

// The one pool of worker threads of the console: the slices of a long list's
// conversion and the letting go of what a load replaced run on it, through
// Qt Concurrent. Its threads are as many as the machine runs at once; a
// caller that waits for work the pool has not begun yet runs it itself.

class QThreadPool;

namespace veltrano::data {

QThreadPool& workerPool();

} // namespace veltrano::data
