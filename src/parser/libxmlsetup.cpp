// SPDX-License-Identifier: MIT
#include "libxmlsetup.h"

#include "treearena.h"

#include <libxml/parser.h>
#include <libxml/xmlmemory.h>

#include <cstdlib>
#include <cstring>

namespace vellora::parser {

namespace {

// libxml2's allocator: the current arena's while a scope is open on this thread, else the
// C library's. A pointer is given back to whoever handed it out.
void *libxmlMalloc(std::size_t size)
{
    if (TreeArena *arena = TreeArena::current()) {
        return arena->allocate(size);
    }
    return std::malloc(size);
}

void *libxmlRealloc(void *bytes, std::size_t size)
{
    if (TreeArena *arena = TreeArena::current(); arena && (!bytes || arena->owns(bytes))) {
        return arena->reallocate(bytes, size);
    }
    return std::realloc(bytes, size);
}

void libxmlFree(void *bytes)
{
    if (!bytes) {
        return;
    }
    if (TreeArena *arena = TreeArena::current(); arena && arena->deallocate(bytes)) {
        return;
    }
    std::free(bytes);
}

char *libxmlStrdup(const char *text)
{
    const std::size_t size = std::strlen(text) + 1;
    void *copy = libxmlMalloc(size);
    if (copy) {
        std::memcpy(copy, text, size);
    }
    return static_cast<char *>(copy);
}

} // namespace

void setUpLibxml()
{
    // libxml2 sets up its global state on first use, which is not safe when two threads
    // get there at once; the allocator is set before anything is allocated.
    static const bool ready = [] {
        xmlMemSetup(&libxmlFree, &libxmlMalloc, &libxmlRealloc, &libxmlStrdup);
        xmlInitParser();
        return true;
    }();
    (void)ready;
}

} // namespace vellora::parser
