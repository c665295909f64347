// How long a save waits, in all, for a file that another program holds for a
// moment: on Windows a virus scanner, a search indexer or a sync client that
// opens the file after every write, on both systems another copy of the
// program that is saving too. Past it, the file is reported as in use.
#pragma once

#include <chrono>

namespace sovrell {

// Two seconds: long enough for the programs that open a file just written to
// look at it and let it go, short enough that a close never seems to hang.
inline constexpr std::chrono::milliseconds kDefaultSavePatience{2000};

// How often a held file is tried again while the save waits.
inline constexpr std::chrono::milliseconds kSaveRetryInterval{20};

std::chrono::milliseconds SavePatience();

// Sets the patience of the saves that start afterwards; tests shorten it so
// that a file held for longer is reported sooner. Returns the previous one.
std::chrono::milliseconds SetSavePatience(std::chrono::milliseconds patience);

// The moment a save that starts now stops waiting: one for the whole save,
// however many files it waits for.
class SaveDeadline {
  public:
    SaveDeadline() : end_(std::chrono::steady_clock::now() + SavePatience()) {}
    bool Passed() const { return std::chrono::steady_clock::now() >= end_; }
    // Sleeps until the next try: kSaveRetryInterval, or less when the
    // deadline comes sooner.
    void PauseBeforeRetry() const;

  private:
    std::chrono::steady_clock::time_point end_;
};

} // namespace sovrell
