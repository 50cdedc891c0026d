// SPDX-License-Identifier: MIT
// A vector that holds its first element in place (internal to the rule engine): most values
// an expression yields are a single item (a boolean, a number, one node), and a sequence of
// one should not cost a trip to the heap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

namespace vellora::rules {

// Elements live in m_inline until a second one is added, then in a heap block of at least four;
// m_data points at whichever holds them, and m_capacity is 1 exactly while that is the inline
// slot.
template <typename T>
class InlineVector
{
public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T &;
    using const_reference = const T &;
    using iterator = T *;
    using const_iterator = const T *;

    InlineVector() noexcept = default;
    // One element, made in place: `return {item}` costs no copy through a list.
    InlineVector(const T &item)
    {
        ::new (static_cast<void *>(m_data)) T(item);
        m_size = 1;
    }
    InlineVector(T &&item)
    {
        ::new (static_cast<void *>(m_data)) T(std::move(item));
        m_size = 1;
    }
    // The default member initializers run first, so this starts empty on the inline slot and
    // append reserves room for every element of a forward range in one step.
    InlineVector(const InlineVector &other) { append(other.begin(), other.end()); }
    // A heap block is handed over as it is; a single inline element has to be moved, since its
    // storage belongs to the other vector.
    InlineVector(InlineVector &&other) noexcept { take(std::move(other)); }
    ~InlineVector() { release(); }

    InlineVector &operator=(const InlineVector &other)
    {
        if (this != &other) {
            // clear keeps any heap block, so a copy of no more elements than it holds allocates
            // nothing.
            clear();
            append(other.begin(), other.end());
        }
        return *this;
    }
    InlineVector &operator=(InlineVector &&other) noexcept
    {
        if (this != &other) {
            // take overwrites m_data without freeing it, so this vector's heap block is returned
            // first.
            release();
            take(std::move(other));
        }
        return *this;
    }

    T *begin() noexcept { return m_data; }
    T *end() noexcept { return m_data + m_size; }
    const T *begin() const noexcept { return m_data; }
    const T *end() const noexcept { return m_data + m_size; }
    std::reverse_iterator<T *> rbegin() noexcept { return std::reverse_iterator<T *>(end()); }
    std::reverse_iterator<T *> rend() noexcept { return std::reverse_iterator<T *>(begin()); }

    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    T &operator[](std::size_t i) noexcept { return m_data[i]; }
    const T &operator[](std::size_t i) const noexcept { return m_data[i]; }
    T &front() noexcept { return m_data[0]; }
    const T &front() const noexcept { return m_data[0]; }
    T &back() noexcept { return m_data[m_size - 1]; }
    const T &back() const noexcept { return m_data[m_size - 1]; }

    void reserve(std::size_t capacity)
    {
        if (capacity > m_capacity) {
            grow(capacity);
        }
    }

    template <typename... Args>
    T &emplace_back(Args &&...args)
    {
        if (m_size == m_capacity) {
            // The argument may live in this vector: make the new element before moving.
            T made(std::forward<Args>(args)...);
            // Capacities run 1 (inline), then max(2, 4) = 4, then 8, 16 and so on.
            grow(m_capacity * 2);
            return *::new (static_cast<void *>(m_data + m_size++)) T(std::move(made));
        }
        return *::new (static_cast<void *>(m_data + m_size++)) T(std::forward<Args>(args)...);
    }
    void push_back(const T &item) { emplace_back(item); }
    void push_back(T &&item) { emplace_back(std::move(item)); }
    // The vector must not be empty.
    void pop_back() noexcept { m_data[--m_size].~T(); }

    // Inserts [first, last) before `at`; the range must not be this vector's.
    template <typename Iterator>
    T *insert(const T *at, Iterator first, Iterator last)
    {
        const std::size_t offset = static_cast<std::size_t>(at - m_data);
        const std::size_t before = m_size;
        append(first, last);
        // For [a, b, c] with x, y inserted at 1: append gives a b c x y, and rotating positions 1
        // to 5 around 3 gives a x y b c; the pointer returned is at x.
        std::rotate(m_data + offset, m_data + before, m_data + m_size);
        return m_data + offset;
    }

    T *erase(const T *first, const T *last)
    {
        // The const pointers are turned back into pointers into m_data through their offsets.
        T *from = m_data + (first - m_data);
        T *to = m_data + (last - m_data);
        // Erasing [1, 3) of five elements moves elements 3 and 4 down to 1 and 2, destroys the two
        // left at the end, and leaves three.
        T *kept = std::move(to, end(), from);
        std::destroy(kept, end());
        m_size = static_cast<std::size_t>(kept - m_data);
        return from;
    }

    void clear() noexcept
    {
        std::destroy(begin(), end());
        m_size = 0;
    }

private:
    // std::launder gives a usable pointer to a T made by placement new in the raw bytes.
    T *inlineSlot() noexcept { return std::launder(reinterpret_cast<T *>(m_inline)); }

    template <typename Iterator>
    void append(Iterator first, Iterator last)
    {
        // Only a forward range can be measured without using it up; other iterators grow the
        // vector as they are read.
        if constexpr (std::is_base_of_v<
                          std::forward_iterator_tag,
                          typename std::iterator_traits<Iterator>::iterator_category>) {
            reserve(m_size + static_cast<std::size_t>(std::distance(first, last)));
        }
        for (; first != last; ++first) {
            emplace_back(*first);
        }
    }

    void grow(std::size_t capacity)
    {
        capacity = std::max<std::size_t>(capacity, 4);
        T *data =
            static_cast<T *>(::operator new (capacity * sizeof(T), std::align_val_t{alignof(T)}));
        // The elements are moved into the new block before the old ones are destroyed and their
        // block freed, and m_data changes only after that.
        std::uninitialized_move(begin(), end(), data);
        std::destroy(begin(), end());
        freeHeap();
        m_data = data;
        m_capacity = capacity;
    }

    void freeHeap() noexcept
    {
        // The inline slot is part of the object and is never handed to operator delete.
        if (m_data != inlineSlot()) {
            ::operator delete (m_data, std::align_val_t{alignof(T)});
        }
    }

    void release() noexcept
    {
        clear();
        freeHeap();
        // The vector is back in its empty inline state, so it can be filled again or destroyed
        // without freeing twice.
        m_data = inlineSlot();
        m_capacity = 1;
    }

    // Takes the other's elements, leaving it empty; this one holds none and no heap.
    void take(InlineVector &&other) noexcept
    {
        if (other.m_data == other.inlineSlot()) {
            m_data = inlineSlot();
            m_capacity = 1;
            if (other.m_size == 1) {
                ::new (static_cast<void *>(m_data)) T(std::move(*other.m_data));
                other.m_data->~T();
            }
            m_size = other.m_size;
        } else {
            m_data = other.m_data;
            m_size = other.m_size;
            m_capacity = other.m_capacity;
        }
        // The other vector is left empty on its own slot, so its destructor frees nothing.
        other.m_data = other.inlineSlot();
        other.m_size = 0;
        other.m_capacity = 1;
    }

    alignas(T) unsigned char m_inline[sizeof(T)];
    T *m_data = inlineSlot();
    std::size_t m_size = 0;
    std::size_t m_capacity = 1;
};

} // namespace vellora::rules
