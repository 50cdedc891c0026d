// SPDX-License-Identifier: MIT
#include "treearena.h"

#include "largeblock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLORA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELLORA_ASAN 1
#endif

#ifdef VELLORA_ASAN
#include <sanitizer/asan_interface.h>
// Pieces not handed out, and pieces freed, stay poisoned: AddressSanitizer then reports a
// read past a piece or after its free as it would for the C library's own allocations.
#define VELLORA_POISON(bytes, size) ASAN_POISON_MEMORY_REGION(bytes, size)
#define VELLORA_UNPOISON(bytes, size) ASAN_UNPOISON_MEMORY_REGION(bytes, size)
#else
#define VELLORA_POISON(bytes, size) ((void)(bytes), (void)(size))
#define VELLORA_UNPOISON(bytes, size) ((void)(bytes), (void)(size))
#endif

namespace vellora::parser {

namespace {

// Under AddressSanitizer each piece is preceded by its size, so that a freed piece can be
// poisoned whole; otherwise pieces lie side by side, nothing in between: most of them are
// nodes of 120 bytes, and a size beside each would cost a fifteenth of the tree. Pieces start
// on 8 bytes, all that libxml2's structures need (pointers, integers; no long double).
#ifdef VELLORA_ASAN
constexpr bool sizesKept = true;
#else
constexpr bool sizesKept = false;
#endif
constexpr std::size_t headerSize = sizesKept ? sizeof(std::size_t) : 0;
constexpr std::size_t alignment = 8;
// Chunks stay below the size from which the C library maps memory of its own for a request
// (128 KiB unless a program asks otherwise; it only ever rises). They come from the heap
// then, and when the tree goes its memory stays there: the records made after it (the typed
// model of the terms, the output) are made in pages already at hand. Mapped chunks went back
// to the system and the records after them touched fresh pages, each first touch a fault.
constexpr std::size_t chunkSize = std::size_t{120} << 10;
static_assert(chunkSize >= TreeArena::separateSize + 2 * alignment,
              "a chunk holds at least one piece of every size below separateSize");

std::size_t alignUp(std::size_t offset)
{
    return (offset + alignment - 1) & ~(alignment - 1);
}

std::uintptr_t address(const void *bytes)
{
    return reinterpret_cast<std::uintptr_t>(bytes);
}

// The size of a piece, when sizes are kept.
std::size_t pieceSize(const void *piece)
{
    auto *header = static_cast<const unsigned char *>(piece) - headerSize;
    VELLORA_UNPOISON(header, headerSize);
    std::size_t size = 0;
    std::memcpy(&size, header, headerSize);
    VELLORA_POISON(header, headerSize);
    return size;
}

void setPieceSize(void *piece, std::size_t size)
{
    if constexpr (!sizesKept) {
        return;
    }
    auto *header = static_cast<unsigned char *>(piece) - headerSize;
    VELLORA_UNPOISON(header, headerSize);
    std::memcpy(header, &size, headerSize);
    VELLORA_POISON(header, headerSize);
}

} // namespace

void TreeArena::FreeBytes::operator()(void *bytes) const
{
    std::free(bytes);
}

TreeArena::~TreeArena()
{
    for (Chunk &chunk : m_chunks) {
        VELLORA_UNPOISON(chunk.bytes.get(), chunk.size);
    }
}

TreeArena::Scope::Scope(TreeArena &arena) : m_previous(s_current)
{
    s_current = &arena;
}

TreeArena::Scope::~Scope()
{
    s_current = m_previous;
}

void *TreeArena::allocate(std::size_t size)
{
    if (size >= separateSize) {
        Bytes bytes(std::malloc(size));
        if (!bytes) {
            return nullptr;
        }
        prepareForWriting(bytes.get(), size);
        m_separate.push_back(Separate{std::move(bytes), size});
        return m_separate.back().bytes.get();
    }
    return allocatePiece(size);
}

void *TreeArena::allocatePiece(std::size_t size)
{
    std::size_t offset = alignUp(m_used + headerSize);
    if (m_chunks.empty() || offset + size > m_chunks.back().size) {
        Bytes bytes(std::malloc(chunkSize));
        if (!bytes) {
            return nullptr;
        }
        // A chunk is filled from end to end by the pieces that follow.
        preparePagesForWriting(bytes.get(), chunkSize);
        VELLORA_POISON(bytes.get(), chunkSize);
        m_chunks.push_back(Chunk{std::move(bytes), chunkSize});
        m_chunkBytes += chunkSize;
        offset = alignUp(headerSize);
    }
    auto *piece = static_cast<unsigned char *>(m_chunks.back().bytes.get()) + offset;
    m_used = offset + size;
    m_lastPiece = piece;
    VELLORA_UNPOISON(piece, size);
    setPieceSize(piece, size);
    return piece;
}

void *TreeArena::reallocate(void *bytes, std::size_t size)
{
    if (!bytes) {
        return allocate(size);
    }
    if (const auto separate = separateOf(bytes); separate != m_separate.end()) {
        void *grown = std::realloc(bytes, size == 0 ? 1 : size);
        if (!grown) {
            return nullptr;
        }
        (void)separate->bytes.release(); // realloc took it
        separate->bytes.reset(grown);
        separate->size = size;
        return grown;
    }
    auto *piece = static_cast<unsigned char *>(bytes);
    const Chunk *chunk = chunkOf(piece);
    auto *const chunkStart = static_cast<unsigned char *>(chunk->bytes.get());
    // The bytes from the piece to its chunk's end: the piece and whatever follows it.
    const auto room = static_cast<std::size_t>(chunkStart + chunk->size - piece);
    // The last piece grows (or shrinks) where it stands while its chunk has room.
    if (piece == m_lastPiece && size < separateSize && size <= room) {
        if constexpr (sizesKept) {
            const std::size_t old = pieceSize(piece);
            if (size > old) {
                VELLORA_UNPOISON(piece + old, size - old);
            } else {
                VELLORA_POISON(piece + size, old - size);
            }
            setPieceSize(piece, size);
        }
        m_used = static_cast<std::size_t>(piece + size - chunkStart);
        return piece;
    }
    void *moved = allocate(size);
    if (!moved) {
        return nullptr;
    }
    // Without its size, a piece is copied with what follows it as far as the new size
    // asks: more bytes than it holds, never fewer, never beyond its chunk.
    const std::size_t old = sizesKept ? pieceSize(piece) : room;
    std::memcpy(moved, piece, std::min(old, size));
    if constexpr (sizesKept) {
        VELLORA_POISON(piece, old);
    }
    return moved;
}

bool TreeArena::deallocate(void *bytes)
{
    if (const auto separate = separateOf(bytes); separate != m_separate.end()) {
        m_separate.erase(separate);
        return true;
    }
    if (chunkOf(bytes)) {
        if constexpr (sizesKept) {
            VELLORA_POISON(bytes, pieceSize(bytes));
        }
        return true;
    }
    return false;
}

bool TreeArena::owns(const void *bytes) const
{
    return chunkOf(bytes) || separateOf(bytes) != m_separate.end();
}

std::optional<std::size_t> TreeArena::blockSize(const void *bytes) const
{
    const auto separate = separateOf(bytes);
    if (separate == m_separate.end()) {
        return std::nullopt;
    }
    return separate->size;
}

std::shared_ptr<const void> TreeArena::release(void *bytes)
{
    const auto separate = separateOf(bytes);
    if (separate == m_separate.end()) {
        return nullptr;
    }
    std::shared_ptr<const void> owner(
        separate->bytes.release(), [](const void *held) { FreeBytes()(const_cast<void *>(held)); });
    m_separate.erase(separate);
    return owner;
}

std::size_t TreeArena::bytesHeld() const
{
    std::size_t total = m_chunkBytes;
    for (const Separate &separate : m_separate) {
        total += separate.size;
    }
    return total;
}

const TreeArena::Chunk *TreeArena::chunkOf(const void *bytes) const
{
    // Most pieces freed are recent ones: the newest chunk first.
    for (auto chunk = m_chunks.rbegin(); chunk != m_chunks.rend(); ++chunk) {
        const std::uintptr_t start = address(chunk->bytes.get());
        if (address(bytes) >= start && address(bytes) < start + chunk->size) {
            return &*chunk;
        }
    }
    return nullptr;
}

std::vector<TreeArena::Separate>::iterator TreeArena::separateOf(const void *bytes)
{
    return std::find_if(m_separate.begin(), m_separate.end(),
                        [&](const Separate &separate) { return separate.bytes.get() == bytes; });
}

std::vector<TreeArena::Separate>::const_iterator TreeArena::separateOf(const void *bytes) const
{
    return std::find_if(m_separate.begin(), m_separate.end(),
                        [&](const Separate &separate) { return separate.bytes.get() == bytes; });
}

} // namespace vellora::parser
