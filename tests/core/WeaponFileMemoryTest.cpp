// The memory the weapon table takes while it reads a line, per byte of the
// line: a hostile weapon file (megabytes of commas or of one-letter fields on
// one line) must not cost many times its own size. The heap is counted by this
// program's own operator new, so the figure is exact and does not depend on
// the machine.
#include "LineList.h"
#include "WeaponFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Each block carries its size in front of it, so that the delete without a
// size can count it off too.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t live = liveBytes += size;
    std::size_t peak = peakBytes;
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return block + kHeader;
}

void Release(void* pointer) noexcept {
    if (pointer == nullptr) {
        return;
    }
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    liveBytes -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

// The most bytes live at once while `work` runs, above what was live before.
template <typename Work> std::size_t PeakAbove(Work work) {
    const std::size_t before = liveBytes;
    peakBytes = before;
    work();
    return peakBytes - before;
}

constexpr std::size_t kLineBytes = 5 * 1024 * 1024;

std::string Repeated(std::string_view unit) {
    std::string line;
    line.reserve(kLineBytes);
    while (line.size() + unit.size() <= kLineBytes) {
        line += unit;
    }
    return line;
}

TEST(WeaponFileMemory, ALineCostsAtMostTwiceItsSize) {
    struct Case {
        const char* what;
        std::string line;
        std::size_t names;
    };
    const Case cases[] = {
        {"commas", Repeated(","), 0},
        {"one-letter fields", Repeated("a "), 0},
        {"quoted empty fields", Repeated("\"\","), 0},
        // A weapon line whose name is the whole line: the name is kept twice,
        // in the list of names and as the key of its base speed.
        {"one long name", Repeated("a") + ",30", 1},
    };
    for (const auto& c : cases) {
        const sovrell::LineList lines{c.line};
        std::size_t names = 0;
        const std::size_t peak = PeakAbove([&] {
            const sovrell::WeaponTable table(lines);
            names = table.Names().size();
        });
        EXPECT_EQ(names, c.names) << c.what;
        const double perByte = static_cast<double>(peak) / static_cast<double>(c.line.size());
        RecordProperty(c.what, std::to_string(peak));
        EXPECT_LE(perByte, 2.01) << c.what << ": " << peak << " bytes at the peak for a line of "
                                 << c.line.size() << " bytes";
    }
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* pointer) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    Release(pointer);
}
