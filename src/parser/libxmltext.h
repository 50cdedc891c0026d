// SPDX-License-Identifier: MIT
// libxml2's strings as the units of this folder read them. Only for the units that hold
// libxml2 pointers; nothing here leaves the folder.
#pragma once

#include <libxml/xmlmemory.h>
#include <libxml/xmlstring.h>

#include <memory>
#include <string_view>

namespace vellora::parser::detail {

// A libxml2 string as a view; the empty view for null.
inline std::string_view view(const xmlChar *text)
{
    return text ? std::string_view(reinterpret_cast<const char *>(text)) : std::string_view();
}

struct XmlFree
{
    void operator()(xmlChar *text) const { xmlFree(text); }
};

// A string that libxml2 allocated for the caller.
using OwnedText = std::unique_ptr<xmlChar, XmlFree>;

} // namespace vellora::parser::detail
