#pragma once

#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace quillory {

// Dropping the last references to a large library frees hundreds of thousands of strings, which
// would stall the window for a noticeable moment. This hands the value to a worker thread, where
// it is destroyed. Only for values that no other code uses any more; the shared songs inside are
// reference-counted atomically, so songs still in use elsewhere simply survive.
template<typename T>
void releaseInBackground(T &&value)
{
    (void)QtConcurrent::run([held = std::move(value)]() mutable {
        auto last = std::move(held);
        (void)last;
    });
}

} // namespace quillory
