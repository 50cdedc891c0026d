// SPDX-License-Identifier: MIT
// libxml2's set-up for the whole process.
#pragma once

namespace vellora::parser {

// Sets libxml2 up once for the whole process, safely from any thread: its global state, and
// an allocator that hands the allocations of a parse running in a TreeArena::Scope to that
// arena (everything else goes to the C library as before). Every reader calls it before its
// first use of libxml2.
void setUpLibxml();

} // namespace vellora::parser
