// SPDX-License-Identifier: MIT
// The memory libxml2 builds a parsed tree in.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace vellora::parser {

// The memory of one parsed tree. libxml2 makes a tree one node, name and text at a time;
// giving them back one by one costs about as much as parsing them did, and leaves the C
// library's heap in pieces that it tidies at the next large request. The arena hands out
// consecutive pieces of a few large blocks and gives the blocks back at once when it dies.
// A piece freed in the meantime is not reused. Large requests (a big text) get a block of
// their own, which can change owner and outlive the arena.
class TreeArena
{
public:
    TreeArena() = default;
    ~TreeArena();
    TreeArena(const TreeArena &) = delete;
    TreeArena &operator=(const TreeArena &) = delete;

    // While a Scope lives, libxml2's allocations on this thread come from the arena.
    class Scope
    {
    public:
        explicit Scope(TreeArena &arena);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        TreeArena *m_previous;
    };

    // The requests at least this large get a block of their own.
    static constexpr std::size_t separateSize = std::size_t{64} << 10;

    void *allocate(std::size_t size);
    // `bytes` must be an allocation of this arena, or null.
    void *reallocate(void *bytes, std::size_t size);
    // Whether `bytes` is an allocation of this arena; the arena then forgets it.
    bool deallocate(void *bytes);
    bool owns(const void *bytes) const;

    // The size of the block of its own that starts at `bytes`, which release can hand
    // over; nullopt for anything else.
    std::optional<std::size_t> blockSize(const void *bytes) const;
    // Hands the block of its own that starts at `bytes` over to the returned owner, which
    // frees it when the last copy of it is gone, arena or no arena.
    std::shared_ptr<const void> release(void *bytes);

    // The bytes the arena holds from the C library, for tests.
    std::size_t bytesHeld() const;

    // The arena of this thread's current Scope, or null. Asked at every allocation of
    // libxml2's, so it is read where it is asked.
    static TreeArena *current() { return s_current; }

private:
    struct FreeBytes
    {
        void operator()(void *bytes) const;
    };
    using Bytes = std::unique_ptr<void, FreeBytes>;

    struct Chunk
    {
        Bytes bytes;
        std::size_t size = 0;
    };
    struct Separate
    {
        Bytes bytes;
        std::size_t size = 0;
    };

    void *allocatePiece(std::size_t size);
    const Chunk *chunkOf(const void *bytes) const;
    std::vector<Separate>::iterator separateOf(const void *bytes);
    std::vector<Separate>::const_iterator separateOf(const void *bytes) const;

    std::vector<Chunk> m_chunks; // the last one is being filled
    std::size_t m_used = 0;      // bytes of the last chunk handed out
    void *m_lastPiece = nullptr; // the piece handed out last, which can grow in place
    std::vector<Separate> m_separate;
    std::size_t m_chunkBytes = 0;

    static inline thread_local TreeArena *s_current = nullptr;
};

} // namespace vellora::parser
