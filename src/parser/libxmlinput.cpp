// SPDX-License-Identifier: MIT
#include "libxmlinput.h"

#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vellora::parser::detail {

namespace {

// Feeds a text to libxml2 in pieces of at most 64 KiB.
struct TextReader
{
    std::string_view rest;

    static int read(void *context, char *buffer, int length)
    {
        auto *self = static_cast<TextReader *>(context);
        const std::size_t size =
            std::min({self->rest.size(), static_cast<std::size_t>(length), std::size_t{1} << 16});
        std::copy_n(self->rest.data(), size, buffer);
        self->rest.remove_prefix(size);
        return static_cast<int>(size);
    }
};

} // namespace

std::optional<xmlDoc *> parseText(xmlParserCtxt *context, std::string_view text, TextRoad road,
                                  int options)
{
    // No encoding is named: with IGNORE_ENC the declaration is not followed, so libxml2
    // reads the bytes as the UTF-8 they were checked to be, without converting them into a
    // buffer of their own first.
    if (road == TextRoad::inPlace) {
        // libxml2 reads the text where it stands, as xmlCtxtReadDoc would, but told its
        // length instead of measuring it again.
        xmlCtxtReset(context);
        xmlParserInput *stream = xmlNewInputStream(context);
        if (!stream) {
            return std::nullopt;
        }
        stream->base = reinterpret_cast<const xmlChar *>(text.data());
        stream->cur = stream->base;
        stream->length = static_cast<int>(text.size());
        stream->end = stream->base + text.size();
        inputPush(context, stream);
        xmlCtxtUseOptions(context, options);
        stream->filename = reinterpret_cast<char *>(xmlStrdup(BAD_CAST ""));
        xmlParseDocument(context);
        return std::exchange(context->myDoc, nullptr);
    }
    // Given the whole buffer at once, libxml2 copies it and then converts the copy into a
    // third buffer before it starts.
    TextReader reader{text};
    return xmlCtxtReadIO(context, &TextReader::read, nullptr, &reader, "", nullptr, options);
}

} // namespace vellora::parser::detail
