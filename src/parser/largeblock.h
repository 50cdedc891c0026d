// SPDX-License-Identifier: MIT
// Large blocks of fresh memory, readied for writing as a whole.
#pragma once

#include <cstddef>

namespace vellora::parser {

// Blocks of at least this size are made ready for writing as a whole.
constexpr std::size_t largeBlockSize = std::size_t{1} << 20;

// Readies a large block of fresh memory that is about to be written from end to end (a
// file's text, an attachment's text): asks the system for large pages and for all of its
// pages at once, instead of one page fault every four kilobytes, which for a big attachment
// costs as much as reading it. Does nothing to a block smaller than largeBlockSize.
void prepareForWriting(void *bytes, std::size_t size);

} // namespace vellora::parser
