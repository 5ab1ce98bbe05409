// Work over a long list of a diagram's items shared among a few threads kept for it. A move of
// every item of a large diagram waits on memory item after item; threads that each take parts
// of the list wait side by side and end it sooner. A short list runs on the caller's thread.
#pragma once

#include <cstddef>
#include <functional>

namespace vpx::editor {

// Lists shorter than this run whole on the calling thread: the threads' start would cost more
// than they save.
inline constexpr std::size_t MinimumItemsToShare = 2048;

// Runs work(begin, end) over parts of [0, count) that together cover it once, and returns when
// every part has ended. Parts may run at once on other threads, so work must touch nothing
// that another part touches, and must not throw.
void RunInParts(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work);

}  // namespace vpx::editor
