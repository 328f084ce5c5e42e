/*
 * Builds one thread pool on the first call and returns that same object from then on.
 */
#include "WorkerPool.h"

#include <QThreadPool>

namespace veltrano::data {

QThreadPool& workerPool()
{
    static QThreadPool pool;
    return pool;
}

} // namespace veltrano::data
