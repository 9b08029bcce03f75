#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

#include <exception>
#include <memory>

namespace quillory {

// Runs followUp(future) on the thread of `context` once `future` has finished, through the event
// loop, and gives a future that finishes after the follow-up. The future is watched by a child of
// `context`: when `context` goes first, the follow-up never runs and the returned future ends as
// cancelled. (QFuture::then with a context object instead asserts that the context is still
// alive when the future ends.)
template<typename T, typename Function>
QFuture<void> whenFinished(const QFuture<T> &future, QObject *context, Function followUp)
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> finished = done->future();
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, done, followUp = std::move(followUp)]() mutable {
                         watcher->deleteLater();
                         try {
                             followUp(watcher->future());
                         } catch (...) {
                             done->setException(std::current_exception());
                         }
                         done->finish();
                     });
    watcher->setFuture(future);
    return finished;
}

} // namespace quillory
