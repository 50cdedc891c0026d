// SPDX-License-Identifier: MIT
// Large blocks of fresh memory, readied for writing as a whole.
#pragma once

#include <cstddef>

namespace vellora::parser {

// Blocks of at least this size are made ready for writing as a whole.
constexpr std::size_t largeBlockSize = std::size_t{1} << 20;

// Readies a large block of fresh memory that is about to be written from end to end (a
// file's text, an attachment's text): asks the system for all of its pages at once, instead
// of one page fault every four kilobytes, which for a big attachment costs as much as
// reading it. Does nothing to a block smaller than largeBlockSize.
//
// It does not ask for large (2 MB) pages. They come from the large free blocks of the
// system's memory, and on a virtual machine that hands free memory back to its host
// (free page reporting) those are the blocks the host has taken back: writing to them
// first waits for the host to provide the memory again. The same run then took 0.03 s of
// system time or 0.4 s, depending on how long the machine had been idle; small pages cost a
// steady 0.05 to 0.07 s (bench/README.md).
void prepareForWriting(void *bytes, std::size_t size);

// The same for a block of any size whose every page is about to be written: asking for
// the pages of one block at once costs a third less per page than a fault on each (1.1
// against 1.7 microseconds on the development machine), pages already at hand next to
// nothing.
void preparePagesForWriting(void *bytes, std::size_t size);

} // namespace vellora::parser
