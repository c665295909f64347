#include "SavePatience.h"

#include <atomic>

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

} // namespace sovrell
