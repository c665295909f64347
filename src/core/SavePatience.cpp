/*
 * Keeps the process-wide patience as one atomic count of milliseconds; a SaveDeadline reads it
 * once, when constructed, so a later change leaves running deadlines alone.
 */
#include "SavePatience.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace sovrell {

namespace {

std::atomic<std::chrono::milliseconds::rep> patience{kDefaultSavePatience.count()};

} // namespace

std::chrono::milliseconds SavePatience() {
    return std::chrono::milliseconds(patience.load());
}

std::chrono::milliseconds SetSavePatience(std::chrono::milliseconds newPatience) {
    return std::chrono::milliseconds(patience.exchange(newPatience.count()));
}

void SaveDeadline::PauseBeforeRetry() const {
    const auto left = end_ - std::chrono::steady_clock::now();
    // With 5 ms left the sleep asks for 5 ms, not 20.
    if (left > decltype(left)::zero()) {
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, kSaveRetryInterval));
    }
}

} // namespace sovrell
