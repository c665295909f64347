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
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Each block has a header just in front of it: where malloc's block begins
// and the size asked for, so that any form of delete, with or without a size
// or an alignment, can count the block off and free it. The block is as
// aligned as asked, and at least as malloc's are.
struct Header {
    void* start;
    std::size_t size;
};
constexpr std::size_t kDefaultAlignment = alignof(std::max_align_t);
static_assert(sizeof(Header) % alignof(Header) == 0 && kDefaultAlignment % alignof(Header) == 0);

void* Allocate(std::size_t size, std::size_t alignment = kDefaultAlignment) {
    alignment = alignment > kDefaultAlignment ? alignment : kDefaultAlignment;
    std::size_t space = size + alignment - 1;
    auto* start = static_cast<unsigned char*>(std::malloc(sizeof(Header) + space));
    if (start == nullptr) {
        throw std::bad_alloc();
    }
    void* block = start + sizeof(Header);
    std::align(alignment, size, block, space);
    new (static_cast<unsigned char*>(block) - sizeof(Header)) Header{start, size};
    const std::size_t live = liveBytes += size;
    std::size_t peak = peakBytes;
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return block;
}

void* AllocateOrNull(std::size_t size, std::size_t alignment = kDefaultAlignment) noexcept {
    try {
        return Allocate(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Release(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    const Header header =
        *reinterpret_cast<const Header*>(static_cast<unsigned char*>(block) - sizeof(Header));
    liveBytes -= header.size;
    std::free(header.start);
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

// The figures below are exact only if every block is counted on and off,
// whichever form of new made it and whichever form of delete returns it.
TEST(WeaponFileMemory, EveryFormOfNewAndDeleteIsCounted) {
    constexpr std::size_t kBytes = 1000;
    constexpr auto kAlignment = std::align_val_t{64};
    struct Form {
        const char* what;
        void* (*allocate)(std::size_t);
        void (*release)(void*, std::size_t);
        std::size_t alignment;
    };
    const Form forms[] = {
        {"new, delete", [](std::size_t n) { return ::operator new(n); },
         [](void* p, std::size_t) { ::operator delete(p); }, kDefaultAlignment},
        {"new[], delete[]", [](std::size_t n) { return ::operator new[](n); },
         [](void* p, std::size_t) { ::operator delete[](p); }, kDefaultAlignment},
        {"new, sized delete", [](std::size_t n) { return ::operator new(n); },
         [](void* p, std::size_t n) { ::operator delete(p, n); }, kDefaultAlignment},
        {"new[], sized delete[]", [](std::size_t n) { return ::operator new[](n); },
         [](void* p, std::size_t n) { ::operator delete[](p, n); }, kDefaultAlignment},
        // As a sort takes its buffer and gives it back.
        {"nothrow new, delete", [](std::size_t n) { return ::operator new(n, std::nothrow); },
         [](void* p, std::size_t) { ::operator delete(p); }, kDefaultAlignment},
        {"nothrow new, nothrow delete",
         [](std::size_t n) { return ::operator new(n, std::nothrow); },
         [](void* p, std::size_t) { ::operator delete(p, std::nothrow); }, kDefaultAlignment},
        {"nothrow new[], nothrow delete[]",
         [](std::size_t n) { return ::operator new[](n, std::nothrow); },
         [](void* p, std::size_t) { ::operator delete[](p, std::nothrow); }, kDefaultAlignment},
        {"aligned new, aligned delete", [](std::size_t n) { return ::operator new(n, kAlignment); },
         [](void* p, std::size_t) { ::operator delete(p, kAlignment); }, 64},
        {"aligned new[], aligned delete[]",
         [](std::size_t n) { return ::operator new[](n, kAlignment); },
         [](void* p, std::size_t) { ::operator delete[](p, kAlignment); }, 64},
        {"aligned new, sized aligned delete",
         [](std::size_t n) { return ::operator new(n, kAlignment); },
         [](void* p, std::size_t n) { ::operator delete(p, n, kAlignment); }, 64},
        {"aligned new[], sized aligned delete[]",
         [](std::size_t n) { return ::operator new[](n, kAlignment); },
         [](void* p, std::size_t n) { ::operator delete[](p, n, kAlignment); }, 64},
        {"aligned nothrow new, aligned nothrow delete",
         [](std::size_t n) { return ::operator new(n, kAlignment, std::nothrow); },
         [](void* p, std::size_t) { ::operator delete(p, kAlignment, std::nothrow); }, 64},
        {"aligned nothrow new[], aligned nothrow delete[]",
         [](std::size_t n) { return ::operator new[](n, kAlignment, std::nothrow); },
         [](void* p, std::size_t) { ::operator delete[](p, kAlignment, std::nothrow); }, 64},
    };
    for (const auto& form : forms) {
        const std::size_t before = liveBytes;
        void* block = form.allocate(kBytes);
        ASSERT_NE(block, nullptr) << form.what;
        EXPECT_EQ(liveBytes - before, kBytes) << form.what << ": the block was not counted";
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % form.alignment, 0U) << form.what;
        form.release(block, kBytes);
        EXPECT_EQ(liveBytes, before) << form.what << ": the block was not counted off";
    }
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

// Every replaceable form of new and delete: the library may take any of them
// (a sort's buffer from the nothrow new, an over-aligned object from the
// aligned one).
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, static_cast<std::size_t>(alignment));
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
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(pointer);
}
