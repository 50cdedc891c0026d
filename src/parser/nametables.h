// SPDX-License-Identifier: MIT
// The two hash tables of the element index: local names by their text, and by the address
// of libxml2's copy of them.
#pragma once

#include "query.h"

#include <libxml/xmlstring.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vellora::parser::detail {

// The local names of a document's elements and their ids, by open addressing: a document has
// a few dozen distinct names, looked up hundreds of thousands of times.
class NameTable
{
public:
    // The id of `name`, whose nameHash is `hash`; nullopt when no element has that name.
    std::optional<std::uint32_t> find(std::string_view name, std::uint64_t hash) const
    {
        if (m_slots.empty()) {
            return std::nullopt;
        }
        for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            const Slot &slot = m_slots[i];
            if (!slot.name) {
                return std::nullopt;
            }
            if (slot.hash == hash && slot.size == name.size() &&
                std::memcmp(slot.name, name.data(), name.size()) == 0) {
                return slot.id;
            }
        }
    }

    // The id of `name`, which is given the next id when it is new; `name` must outlive the
    // table.
    std::uint32_t add(std::string_view name)
    {
        const std::uint64_t hash = nameHash(name);
        if (const std::optional<std::uint32_t> known = find(name, hash)) {
            return *known;
        }
        if ((m_count + 1) * 2 > m_slots.size()) {
            rehash(std::max<std::size_t>(64, m_slots.size() * 2));
        }
        const auto id = static_cast<std::uint32_t>(m_count++);
        place(Slot{name.data(), static_cast<std::uint32_t>(name.size()), id, hash});
        return id;
    }

    std::size_t size() const { return m_count; }

private:
    struct Slot
    {
        const char *name = nullptr; // nullptr: a free slot
        std::uint32_t size = 0;
        std::uint32_t id = 0;
        std::uint64_t hash = 0;
    };

    void place(const Slot &slot)
    {
        std::size_t i = slot.hash & m_mask;
        while (m_slots[i].name) {
            i = (i + 1) & m_mask;
        }
        m_slots[i] = slot;
    }

    void rehash(std::size_t capacity)
    {
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(capacity));
        m_mask = capacity - 1;
        for (const Slot &slot : old) {
            if (slot.name) {
                place(slot);
            }
        }
    }

    std::vector<Slot> m_slots; // a power of two of them, at most half taken
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};

// Element names by their pointer: libxml2 keeps one copy of each name in the document's
// dictionary, so while the index is built nearly every name is found by its address alone.
class NamePointers
{
public:
    NamePointers() : m_slots(256), m_mask(255) {}

    // The id stored for `name`, or nullopt.
    std::optional<std::uint32_t> find(const xmlChar *name) const
    {
        for (std::size_t i = slotOf(name);; i = (i + 1) & m_mask) {
            if (m_slots[i].name == name) {
                return m_slots[i].id;
            }
            if (!m_slots[i].name) {
                return std::nullopt;
            }
        }
    }

    void add(const xmlChar *name, std::uint32_t id)
    {
        if ((m_count + 1) * 2 > m_slots.size()) {
            std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(m_slots.size() * 2));
            m_mask = m_slots.size() - 1;
            for (const Slot &slot : old) {
                if (slot.name) {
                    place(slot);
                }
            }
        }
        place(Slot{name, id});
        ++m_count;
    }

private:
    struct Slot
    {
        const xmlChar *name = nullptr;
        std::uint32_t id = 0;
    };

    std::size_t slotOf(const xmlChar *name) const
    {
        const auto address = reinterpret_cast<std::uintptr_t>(name);
        return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ULL) >> 40) & m_mask;
    }

    void place(const Slot &slot)
    {
        std::size_t i = slotOf(slot.name);
        while (m_slots[i].name) {
            i = (i + 1) & m_mask;
        }
        m_slots[i] = slot;
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask;
    std::size_t m_count = 0;
};

} // namespace vellora::parser::detail
