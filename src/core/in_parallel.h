#pragma once

#include <QThread>

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace quillory {

// How many threads a load shares its work among: every core the machine gives this program, but
// at least two (reading waits on the disk as much as on the processor) and at most four (beyond
// that a disk gains little, and the window needs a core of its own).
inline int loadThreads()
{
    return std::clamp(QThread::idealThreadCount(), 2, 4);
}

// How many parts a job over count items is cut into: one for every perPart items (fewer would
// not pay for a thread), at least one and at most `threads`.
inline std::size_t partsFor(std::size_t count, std::size_t perPart, int threads)
{
    return std::clamp<std::size_t>(count / perPart, 1, std::size_t(std::max(threads, 1)));
}

// Runs work(0) to work(count - 1) side by side, work(0) on the calling thread, and returns when
// all have ended.
template<typename Work>
void inParallel(std::size_t count, const Work &work)
{
    std::vector<std::thread> others;
    others.reserve(count > 0 ? count - 1 : 0);
    for (std::size_t i = 1; i < count; ++i)
        others.emplace_back([&work, i] {
            work(i);
        });
    if (count > 0)
        work(std::size_t(0));
    for (std::thread &thread : others)
        thread.join();
}

// Cuts count items into `parts` runs of about one size and runs work(part, first, end) for each,
// side by side.
template<typename Work>
void inRuns(std::size_t count, std::size_t parts, const Work &work)
{
    inParallel(parts, [&](std::size_t part) {
        work(part, count * part / parts, count * (part + 1) / parts);
    });
}

} // namespace quillory
