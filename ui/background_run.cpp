/*
 * Runs the work on a std::thread under a local event loop, then joins the thread and rethrows any
 * failure on the caller's thread.
 */
#include "ui/background_run.h"

#include <QEventLoop>
#include <QMetaObject>

#include <exception>
#include <thread>

namespace tallyleaf {

void runInBackground(const std::function<void()>& work) {
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // The quit is queued to the loop's thread: if it is posted before exec starts, it waits in
        // the queue and ends the loop as soon as the loop runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace tallyleaf
