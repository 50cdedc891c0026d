// SPDX-License-Identifier: MIT
// The memory trees are parsed into: pieces and blocks of their own, handing a block over,
// and libxml2's allocations going to the arena of the scope open on their thread.
#include "parser/largeblock.h"
#include "parser/libxmlsetup.h"
#include "parser/treearena.h"
#include "parser/xmldocument.h"
#include "xmlview/xmltreeparser.h"

#include <gtest/gtest.h>
#include <libxml/xmlmemory.h>
#include <sys/mman.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

using vellora::parser::TreeArena;
using vellora::parser::XmlDocument;

namespace {

constexpr std::size_t separateSize = TreeArena::separateSize;

void fill(void *bytes, std::size_t size, char value)
{
    std::memset(bytes, value, size);
}

bool holds(const void *bytes, std::size_t size, char value)
{
    const auto *chars = static_cast<const char *>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        if (chars[i] != value) {
            return false;
        }
    }
    return true;
}

TEST(TreeArena, PiecesAreAlignedApartAndOwned)
{
    TreeArena arena;
    std::vector<std::pair<void *, std::size_t>> pieces;
    // Sizes of names, nodes and texts, and enough of them for several chunks.
    for (std::size_t i = 0; i < 20'000; ++i) {
        const std::size_t size = (i * 37) % 300;
        void *piece = arena.allocate(size);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece) % alignof(void *), 0U) << size;
        fill(piece, size, static_cast<char>('a' + i % 26));
        pieces.emplace_back(piece, size);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(arena.owns(pieces[i].first));
        EXPECT_EQ(arena.blockSize(pieces[i].first), std::nullopt);
        ASSERT_TRUE(holds(pieces[i].first, pieces[i].second, static_cast<char>('a' + i % 26)))
            << "piece " << i << " was overwritten by another";
    }
    int onTheStack = 0;
    EXPECT_FALSE(arena.owns(&onTheStack));
    EXPECT_GT(arena.bytesHeld(), 20'000U * 150);
}

TEST(TreeArena, ReallocationKeepsTheContent)
{
    TreeArena arena;
    // The last piece grows in place; a piece with a neighbour moves; a piece that grows past
    // the limit gets a block of its own; a block of its own grows as one.
    char *last = static_cast<char *>(arena.allocate(10));
    fill(last, 10, 'x');
    char *grown = static_cast<char *>(arena.reallocate(last, 1000));
    EXPECT_EQ(grown, last);
    EXPECT_TRUE(holds(grown, 10, 'x'));

    char *neighbour = static_cast<char *>(arena.allocate(16));
    fill(neighbour, 16, 'n');
    fill(grown, 1000, 'y');
    char *moved = static_cast<char *>(arena.reallocate(grown, 4000));
    EXPECT_NE(moved, grown);
    EXPECT_TRUE(holds(moved, 1000, 'y'));
    EXPECT_TRUE(holds(neighbour, 16, 'n'));

    // A piece that is not the last may move when it shrinks; its bytes come along.
    char *shrunk = static_cast<char *>(arena.reallocate(neighbour, 4));
    EXPECT_TRUE(holds(shrunk, 4, 'n'));
    EXPECT_TRUE(holds(moved, 1000, 'y')) << "a piece changed when its neighbour moved";

    char *separate = static_cast<char *>(arena.reallocate(moved, separateSize * 2));
    EXPECT_EQ(arena.blockSize(separate), separateSize * 2);
    EXPECT_TRUE(holds(separate, 1000, 'y'));
    fill(separate, separateSize * 2, 'z');
    char *larger = static_cast<char *>(arena.reallocate(separate, separateSize * 64));
    EXPECT_EQ(arena.blockSize(larger), separateSize * 64);
    EXPECT_TRUE(holds(larger, separateSize * 2, 'z'));

    char *fresh = static_cast<char *>(arena.reallocate(nullptr, 24));
    EXPECT_TRUE(arena.owns(fresh));
}

// The last piece of a chunk that is full grows elsewhere, with its bytes and never with
// more than its chunk holds.
TEST(TreeArena, APieceAtTheEndOfAFullChunkMoves)
{
    TreeArena arena;
    char *previous = nullptr;
    std::size_t held = 0;
    char *lastOfFirstChunk = nullptr;
    for (int i = 0; i < 10'000 && !lastOfFirstChunk; ++i) {
        char *piece = static_cast<char *>(arena.allocate(1000));
        fill(piece, 1000, static_cast<char>('a' + i % 26));
        if (held != 0 && arena.bytesHeld() != held) {
            lastOfFirstChunk = previous;
        }
        held = arena.bytesHeld();
        previous = piece;
    }
    ASSERT_NE(lastOfFirstChunk, nullptr) << "no second chunk was made";
    const char value = lastOfFirstChunk[0];
    char *grown = static_cast<char *>(arena.reallocate(lastOfFirstChunk, 50'000));
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, lastOfFirstChunk);
    EXPECT_TRUE(holds(grown, 1000, value));
}

// A large tree's chunks come from the C library's heap, not from memory mapped for each of
// them: once the tree is gone, the records made next (the typed model, the output) are made
// where it was. Mapped chunks go back to the system, and the records after them go
// elsewhere and touch fresh pages, each first touch a page fault.
TEST(TreeArena, AFreedTreesMemoryServesTheRecordsMadeAfterIt)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer has an allocator of its own";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer has an allocator of its own";
#endif
#endif
    constexpr std::size_t pieces = 100'000;
    constexpr std::size_t pieceSize = 120; // a node
    const struct mallinfo2 before = mallinfo2();
    std::uintptr_t low = UINTPTR_MAX;
    std::uintptr_t high = 0;
    {
        TreeArena arena;
        for (std::size_t i = 0; i < pieces; ++i) {
            void *piece = arena.allocate(pieceSize);
            fill(piece, pieceSize, 'n');
            low = std::min(low, reinterpret_cast<std::uintptr_t>(piece));
            high = std::max(high, reinterpret_cast<std::uintptr_t>(piece) + pieceSize);
        }
        const struct mallinfo2 parsed = mallinfo2();
        EXPECT_LT(parsed.hblkhd - before.hblkhd, std::size_t{1} << 20)
            << "the tree's chunks were mapped on their own";
        EXPECT_GE(parsed.uordblks - before.uordblks, pieces * pieceSize);
    }
    std::vector<std::unique_ptr<char[]>> records;
    records.reserve(pieces);
    std::size_t whereTheTreeWas = 0;
    for (std::size_t i = 0; i < pieces; ++i) {
        records.push_back(std::make_unique<char[]>(pieceSize - 24));
        const auto at = reinterpret_cast<std::uintptr_t>(records.back().get());
        whereTheTreeWas += at >= low && at < high ? 1 : 0;
    }
    EXPECT_GT(whereTheTreeWas, pieces * 9 / 10) << "the records were made in fresh memory";
}

// How many of the pages wholly inside [bytes, bytes + size) are in memory.
std::size_t residentPages(const void *bytes, std::size_t size, std::size_t &pages)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto address = reinterpret_cast<std::uintptr_t>(bytes);
    const std::uintptr_t first = (address + page - 1) & ~(page - 1);
    const std::uintptr_t end = (address + size) & ~(page - 1);
    pages = end > first ? (end - first) / page : 0;
    std::vector<unsigned char> resident(pages);
    if (pages == 0 || mincore(reinterpret_cast<void *>(first), end - first, resident.data()) != 0) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(resident.begin(), resident.end(), [](unsigned char in) { return in & 1; }));
}

// A fresh chunk is filled from end to end by the pieces that follow: its pages are asked for
// at once, not faulted in one by one as the pieces reach them.
TEST(TreeArena, AFreshChunksPagesAreAskedForAtOnce)
{
    const std::size_t probeSize = std::size_t{1} << 20;
    void *probe =
        mmap(nullptr, probeSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(probe, MAP_FAILED);
    std::size_t pages = 0;
    vellora::parser::preparePagesForWriting(probe, probeSize);
    const bool supported = residentPages(probe, probeSize, pages) == pages;
    munmap(probe, probeSize);
    if (!supported) {
        GTEST_SKIP() << "the system does not populate pages on request (Linux before 5.14)";
    }
    TreeArena arena;
    // Pieces up to the first chunk's end, each chunk asked for when its first piece is.
    void *first = arena.allocate(64);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(residentPages(first, 100'000, pages), pages)
        << "the chunk's pages are faulted in one by one";
    EXPECT_GT(pages, 20U);
}

TEST(TreeArena, FreeingForgetsOnlyWhatItOwns)
{
    TreeArena arena;
    void *piece = arena.allocate(40);
    void *block = arena.allocate(separateSize);
    EXPECT_TRUE(arena.deallocate(block));
    EXPECT_FALSE(arena.owns(block)) << "a freed block of its own is given back at once";
    EXPECT_TRUE(arena.deallocate(piece));
    int elsewhere = 0;
    EXPECT_FALSE(arena.deallocate(&elsewhere));
}

TEST(TreeArena, ABlockHandedOverOutlivesTheArena)
{
    std::shared_ptr<const void> owner;
    const char *bytes = nullptr;
    {
        TreeArena arena;
        void *block = arena.allocate(separateSize + 1);
        fill(block, separateSize + 1, 'k');
        EXPECT_EQ(arena.release(arena.allocate(100)), nullptr) << "a piece cannot be handed over";
        owner = arena.release(block);
        ASSERT_NE(owner, nullptr);
        EXPECT_FALSE(arena.owns(block));
        bytes = static_cast<const char *>(owner.get());
    }
    EXPECT_TRUE(holds(bytes, separateSize + 1, 'k'));
}

TEST(TreeArena, LibxmlAllocatesFromTheScopeOfItsThread)
{
    vellora::parser::setUpLibxml();
    TreeArena outer;
    TreeArena inner;
    void *before = xmlMalloc(32);
    EXPECT_FALSE(outer.owns(before));
    {
        const TreeArena::Scope outerScope(outer);
        void *inOuter = xmlMalloc(32);
        EXPECT_TRUE(outer.owns(inOuter));
        {
            const TreeArena::Scope innerScope(inner);
            EXPECT_EQ(TreeArena::current(), &inner);
            char *copy = xmlMemStrdup("Rechnung");
            EXPECT_TRUE(inner.owns(copy));
            EXPECT_STREQ(copy, "Rechnung");
            // A pointer from before the scope goes back to the C library.
            xmlFree(before);
        }
        EXPECT_EQ(TreeArena::current(), &outer);
        // Another thread has no scope: its allocations are the C library's.
        std::thread([&] {
            void *other = xmlMalloc(32);
            EXPECT_FALSE(outer.owns(other));
            xmlFree(other);
        }).join();
        xmlFree(inOuter);
    }
    EXPECT_EQ(TreeArena::current(), nullptr);
}

// libxml2 keeps the last error of each thread until the next one replaces it. A damaged
// file's error must not point into the memory of a tree that is gone when the next damaged
// file is read.
TEST(TreeArena, NoErrorOutlivesItsTree)
{
    for (int i = 0; i < 3; ++i) {
        const std::string text = "<Invoice><ID>cut short" + std::to_string(i);
        EXPECT_TRUE(XmlDocument::parseChecked(text).damage);
        EXPECT_TRUE(XmlDocument::parseCheckedInPlace(text).damage);
    }
    EXPECT_EQ(xmlGetLastError(), nullptr);
}

std::size_t elementsIn(const vellora::xmlview::XMLNode &root)
{
    std::size_t count = 0;
    std::vector<const vellora::xmlview::XMLNode *> pending{&root};
    while (!pending.empty()) {
        const vellora::xmlview::XMLNode *node = pending.back();
        pending.pop_back();
        count += node->nodeType == vellora::xmlview::XMLNodeType::element ? 1 : 0;
        for (const auto &child : node->children) {
            pending.push_back(&child);
        }
    }
    return count;
}

// Documents read on several threads at once, beside the source view's own parser, which
// allocates without an arena.
TEST(TreeArena, ThreadsParseSideBySide)
{
    std::string text = "<Invoice>";
    for (int i = 0; i < 2000; ++i) {
        text += "<InvoiceLine><ID>" + std::to_string(i) + "</ID><Note>" + std::string(i % 50, 'n') +
                "</Note></InvoiceLine>";
    }
    text += "</Invoice>";
    std::vector<std::thread> threads;
    std::vector<std::size_t> counts(4);
    for (std::size_t t = 0; t < counts.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) {
                if (t == 0) {
                    vellora::xmlview::XMLTreeParser parser;
                    const auto result = parser.parse(text);
                    const auto *root = std::get_if<vellora::xmlview::XMLNode>(&result);
                    counts[t] = root ? elementsIn(*root) : 0;
                } else {
                    auto parsed = XmlDocument::parse(text);
                    auto *document = std::get_if<XmlDocument>(&parsed);
                    counts[t] = document ? document->elementCount() : 0;
                }
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    for (const std::size_t count : counts) {
        EXPECT_EQ(count, 6001U);
    }
}

} // namespace
