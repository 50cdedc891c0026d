// SPDX-License-Identifier: MIT
#include "xmldocument.h"

#include "textcheck.h"
#include "treearena.h"

#include "model/bytescan.h"
#include "model/text.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

namespace vellora::parser {

namespace {

struct XmlFree
{
    void operator()(xmlChar *text) const { xmlFree(text); }
};
struct ParserContextFree
{
    void operator()(xmlParserCtxt *context) const { xmlFreeParserCtxt(context); }
};

using OwnedText = std::unique_ptr<xmlChar, XmlFree>;

std::string_view view(const xmlChar *text)
{
    return text ? std::string_view(reinterpret_cast<const char *>(text)) : std::string_view();
}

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

std::string describe(const xmlError *error)
{
    if (!error || !error->message) {
        return {};
    }
    std::string message(error->message);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    if (error->line > 0) {
        message += " (line " + std::to_string(error->line) + ")";
    }
    return message;
}


// The most text the entity references of one document may stand for, all counted. The
// parse keeps references as nodes and reading a value expands them, so without a limit a
// small file whose entities refer to each other (the quadratic blow-up, a hundred thousand
// references to a hundred-thousand-character entity) would ask for gigabytes.
constexpr std::size_t maxEntityExpansion = std::size_t{16} << 20;

// Measures what the entity references of a tree expand to, stopping at maxEntityExpansion.
class EntityMeter
{
public:
    explicit EntityMeter(xmlDoc *document) : m_document(document) {}

    // The characters reading the nodes of `list` and their subtrees yields; saturates at
    // more than maxEntityExpansion. `depth` counts the entities being expanded around it.
    std::size_t measure(xmlNode *list, int depth)
    {
        std::size_t total = 0;
        forEachNode(list, [&](xmlNode *node) {
            if (total > maxEntityExpansion) {
                return;
            }
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                total += view(node->content).size();
            } else if (node->type == XML_ENTITY_REF_NODE) {
                total += entitySize(node, depth);
            }
        });
        return std::min(total, maxEntityExpansion + 1);
    }

    // Calls visit for every node of `list`, their attributes' values and their subtrees,
    // without recursion; entity references are visited, not entered.
    template <typename Visit>
    static void forEachNode(xmlNode *list, Visit visit)
    {
        std::vector<xmlNode *> pending;
        for (xmlNode *node = list; node; node = node->next) {
            pending.push_back(node);
        }
        while (!pending.empty()) {
            xmlNode *node = pending.back();
            pending.pop_back();
            visit(node);
            if (node->type == XML_ENTITY_REF_NODE) {
                continue;
            }
            if (node->type == XML_ELEMENT_NODE) {
                for (xmlAttr *attribute = node->properties; attribute; attribute = attribute->next) {
                    for (xmlNode *value = attribute->children; value; value = value->next) {
                        pending.push_back(value);
                    }
                }
            }
            for (xmlNode *child = node->children; child; child = child->next) {
                pending.push_back(child);
            }
        }
    }

private:
    std::size_t entitySize(xmlNode *reference, int depth)
    {
        xmlEntity *entity = xmlGetDocEntity(m_document, reference->name);
        if (!entity || !entity->children) {
            return 0;
        }
        // Entities nested this deep are a construction, not a document.
        if (depth > 32) {
            return maxEntityExpansion + 1;
        }
        const auto known = m_sizes.find(entity);
        if (known != m_sizes.end()) {
            return known->second;
        }
        m_sizes[entity] = maxEntityExpansion + 1; // a loop counts as too much
        const std::size_t size = measure(entity->children, depth + 1);
        m_sizes[entity] = size;
        return size;
    }

    xmlDoc *m_document;
    std::unordered_map<const xmlEntity *, std::size_t> m_sizes;
};

// When the entity references of `document` stand for more than maxEntityExpansion
// characters, removes every one of them, so that no value expands them, and says why.
std::optional<std::string> limitEntityExpansion(xmlDoc *document)
{
    EntityMeter meter(document);
    if (meter.measure(document->children, 0) <= maxEntityExpansion) {
        return std::nullopt;
    }
    std::vector<xmlNode *> references;
    EntityMeter::forEachNode(document->children, [&](xmlNode *node) {
        if (node->type == XML_ENTITY_REF_NODE) {
            references.push_back(node);
        }
    });
    for (xmlNode *reference : references) {
        xmlUnlinkNode(reference);
        xmlFreeNode(reference);
    }
    return "entity references stand for more than " +
           std::to_string(maxEntityExpansion >> 20) + " MiB of text; they were left out";
}

} // namespace

namespace detail {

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

// Numbers the elements of a tree in document order as they are met (opened, then closed
// after their last descendant): each with the end of its subtree and the id of its local
// name, and the elements of each name. XmlTree keeps what it made.
class IndexBuilder
{
public:
    void open(xmlNode *element)
    {
        std::optional<std::uint32_t> id = m_byPointer.find(element->name);
        if (!id) {
            id = m_nameIds.add(view(element->name));
            if (*id == m_perName.size()) {
                m_perName.push_back(0);
            }
            m_byPointer.add(element->name, *id);
        }
        ++m_perName[*id];
        m_open.push_back(static_cast<std::uint32_t>(m_elements.size()));
        m_ids.push_back(*id);
        m_elements.push_back(element);
        m_ends.push_back(0);
    }

    void close()
    {
        m_ends[m_open.back()] = static_cast<std::uint32_t>(m_elements.size());
        m_open.pop_back();
    }

    // The element opened last and not closed yet, or null.
    const xmlNode *innermost() const
    {
        return m_open.empty() ? nullptr : m_elements[m_open.back()];
    }

    // Forgets everything: the tree will be walked instead.
    void drop() { m_dropped = true; }
    bool dropped() const { return m_dropped; }

    // Ends what is still open (a text cut short), then groups the elements by name, into
    // the tree.
    void finish(XmlTree &tree);

private:
    std::vector<xmlNode *> m_elements;
    std::vector<std::uint32_t> m_ends;
    std::vector<std::uint32_t> m_ids; // the full name ids, by position
    std::vector<std::uint32_t> m_perName;
    std::vector<std::uint32_t> m_open;
    NameTable m_nameIds;
    // Most names are found by their pointer; the table of texts is the fallback that makes
    // it exact.
    NamePointers m_byPointer;
    bool m_dropped = false;
};

// The tree and its element index. Positions are the elements' places in document order;
// the elements an XPath "*" step can reach are exactly the ones numbered: element children
// of the document and of elements. Elements inside an entity's replacement text are not
// numbered, as XPath does not reach them either (their text still counts for textContent).
struct XmlTree
{
    // The tree lives in the arena and goes with it: no node is freed one by one.
    std::unique_ptr<TreeArena> arena;
    xmlDoc *document;
    std::vector<xmlNode *> elements; // by position
    std::vector<std::uint32_t> ends; // one past the position of the last descendant
    // The low 16 bits of the name id, by position: all of it unless the document has more
    // than 65,536 local names (namesAliased), when a match is confirmed by the name itself.
    std::vector<std::uint16_t> names;
    bool namesAliased = false;
    std::vector<std::uint32_t> nameStart; // per name id: where its positions begin in byName
    std::vector<std::uint32_t> byName;    // positions grouped by name, each group ascending
    NameTable nameIds;                    // local name → name id

    // The tree `parsed` in `memory`, with the index `built` while it was parsed, or, when
    // none was, one made by walking it.
    XmlTree(std::unique_ptr<TreeArena> memory, xmlDoc *parsed, IndexBuilder *built)
        : arena(std::move(memory)), document(parsed)
    {
        if (built && !built->dropped()) {
            built->finish(*this);
            return;
        }
        IndexBuilder walked;
        walk([&](xmlNode *node) { walked.open(node); }, [&](std::uint32_t) { walked.close(); });
        walked.finish(*this);
    }

    std::uint32_t size() const { return static_cast<std::uint32_t>(elements.size()); }

    // The name id of `name`, whose nameHash is `hash`; nullopt when no element has that name.
    std::optional<std::uint32_t> nameId(std::string_view name, std::uint64_t hash) const
    {
        return nameIds.find(name, hash);
    }

    // Whether the element at `position` has the name `id`.
    bool isNamed(std::uint32_t position, std::uint32_t id) const
    {
        if (names[position] != static_cast<std::uint16_t>(id)) {
            return false;
        }
        if (!namesAliased) {
            return true;
        }
        const std::string_view name = view(elements[position]->name);
        return nameIds.find(name, nameHash(name)) == id;
    }

    // The first position in [from, to) of an element named `id`, or `to`.
    std::uint32_t firstNamed(std::uint32_t id, std::uint32_t from, std::uint32_t to) const
    {
        // A small subtree (a line, an item, a party) is looked through in order: a few
        // neighbouring numbers, where a search among all the elements of that name would
        // jump across the document.
        if (to - from <= 48 && !namesAliased) {
            const auto wanted = static_cast<std::uint16_t>(id);
            const std::uint16_t *position = names.data() + from;
            const std::uint16_t *end = names.data() + to;
            while (position != end && *position != wanted) {
                ++position;
            }
            return static_cast<std::uint32_t>(position - names.data());
        }
        const std::uint32_t *begin = byName.data() + nameStart[id];
        const std::uint32_t *end = byName.data() + nameStart[id + 1];
        const std::uint32_t *found = std::lower_bound(begin, end, from);
        return found == end || *found >= to ? to : *found;
    }

    // The positions of the elements named `id` in [from, to), ascending.
    std::pair<const std::uint32_t *, const std::uint32_t *>
    named(std::uint32_t id, std::uint32_t from, std::uint32_t to) const
    {
        const std::uint32_t *begin = byName.data() + nameStart[id];
        const std::uint32_t *end = byName.data() + nameStart[id + 1];
        begin = std::lower_bound(begin, end, from);
        end = std::lower_bound(begin, end, to);
        return {begin, end};
    }

private:
    // Calls visit(node) for every element in document order, and leave(position) after its
    // last descendant.
    template <typename Visit, typename Leave>
    void walk(Visit visit, Leave leave)
    {
        std::vector<std::uint32_t> open;
        std::uint32_t next = 0;
        xmlNode *node = document->children;
        while (node) {
            if (node->type == XML_ELEMENT_NODE) {
                const std::uint32_t position = next++;
                visit(node);
                if (node->children) {
                    open.push_back(position);
                    node = node->children;
                    continue;
                }
                leave(position);
            }
            while (!node->next) {
                node = node->parent;
                if (!node || node->type != XML_ELEMENT_NODE) {
                    return;
                }
                leave(open.back());
                open.pop_back();
            }
            node = node->next;
        }
    }
};

void IndexBuilder::finish(XmlTree &tree)
{
    while (!m_open.empty()) {
        close();
    }
    const auto count = static_cast<std::uint32_t>(m_elements.size());
    tree.nameStart.resize(m_perName.size() + 1);
    for (std::size_t id = 0; id < m_perName.size(); ++id) {
        tree.nameStart[id + 1] = tree.nameStart[id] + m_perName[id];
    }
    tree.byName.resize(count);
    std::vector<std::uint32_t> fill(tree.nameStart.begin(), tree.nameStart.end() - 1);
    for (std::uint32_t position = 0; position < count; ++position) {
        tree.byName[fill[m_ids[position]]++] = position;
    }
    tree.namesAliased = m_perName.size() > 0x10000;
    tree.names.resize(count);
    for (std::uint32_t position = 0; position < count; ++position) {
        tree.names[position] = static_cast<std::uint16_t>(m_ids[position]);
    }
    tree.elements = std::move(m_elements);
    tree.ends = std::move(m_ends);
    tree.nameIds = std::move(m_nameIds);
}

} // namespace detail

namespace {

// Watches a parse: keeps its first error, as "line L, column C: reason", and stops it at an
// element nested deeper than XmlDocument::maxDepth. libxml2 applies that limit itself only
// without XML_PARSE_HUGE, which large attachments need.
struct ParseWatch
{
    std::optional<std::string> firstError;
    int depth = 0;
    // Numbers the elements as libxml2 makes them, when it is given one; what it made is
    // thrown away (and the tree walked instead) when the parse did anything unforeseen.
    detail::IndexBuilder *index = nullptr;
    startElementNsSAX2Func startElement = nullptr;
    endElementNsSAX2Func endElement = nullptr;

    // The watch of the parse running on this thread: libxml2 hands the callbacks its own
    // context, and resets the context's fields for private use when a read starts.
    static thread_local ParseWatch *current;

    static ParseWatch *of(void *) { return current; }

    ParseWatch(xmlParserCtxt *context, detail::IndexBuilder *builder) : index(builder)
    {
        current = this;
        install(context);
    }
    ~ParseWatch() { current = nullptr; }
    ParseWatch(const ParseWatch &) = delete;
    ParseWatch &operator=(const ParseWatch &) = delete;

    void install(xmlParserCtxt *context)
    {
        context->sax->serror = &ParseWatch::onError;
        startElement = context->sax->startElementNs;
        endElement = context->sax->endElementNs;
        context->sax->startElementNs = &ParseWatch::onStart;
        context->sax->endElementNs = &ParseWatch::onEnd;
    }

    void record(int line, int column, std::string reason)
    {
        if (!firstError) {
            firstError = "line " + std::to_string(line) + ", column " + std::to_string(column) +
                         ": " + reason;
        }
    }

    static void onError(void *userData, xmlErrorPtr error)
    {
        ParseWatch *self = of(userData);
        // Namespace errors (an undeclared prefix) come at level ERROR as well; warnings,
        // such as a namespace name that is not an absolute URI, are no damage.
        if (!self || !error || error->level < XML_ERR_ERROR) {
            return;
        }
        std::string reason = error->message ? std::string(error->message) : std::string("error");
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) {
            reason.pop_back();
        }
        // libxml2 names the option that would lift its depth limit; say what happened.
        if (reason.starts_with("Excessive depth in document")) {
            reason = depthReason();
        }
        self->record(error->line, error->int2, std::move(reason));
    }

    static std::string depthReason()
    {
        return "elements nested deeper than " + std::to_string(XmlDocument::maxDepth) +
               " levels";
    }

    static void onStart(void *userData, const xmlChar *localName, const xmlChar *prefix,
                        const xmlChar *uri, int namespaceCount, const xmlChar **namespaces,
                        int attributeCount, int defaultedCount, const xmlChar **attributes)
    {
        ParseWatch *self = of(userData);
        auto *context = static_cast<xmlParserCtxt *>(userData);
        if (++self->depth > XmlDocument::maxDepth) {
            self->record(xmlSAX2GetLineNumber(context), xmlSAX2GetColumnNumber(context),
                         depthReason());
            xmlStopParser(context);
            self->dropIndex();
            return;
        }
        const xmlNode *parent = context->node;
        self->startElement(userData, localName, prefix, uri, namespaceCount, namespaces,
                           attributeCount, defaultedCount, attributes);
        if (self->index) {
            const xmlNode *made = context->node;
            if (made && made != parent && made->type == XML_ELEMENT_NODE) {
                self->index->open(const_cast<xmlNode *>(made));
            } else {
                self->dropIndex();
            }
        }
    }

    void dropIndex()
    {
        if (index) {
            index->drop();
            index = nullptr;
        }
    }

    static void onEnd(void *userData, const xmlChar *localName, const xmlChar *prefix,
                      const xmlChar *uri)
    {
        ParseWatch *self = of(userData);
        --self->depth;
        if (self->index) {
            // libxml2 ends the element it made last and has not ended yet.
            const xmlNode *ending = static_cast<xmlParserCtxt *>(userData)->node;
            if (ending && ending == self->index->innermost()) {
                self->index->close();
            } else {
                self->dropIndex();
            }
        }
        self->endElement(userData, localName, prefix, uri);
    }
};

thread_local ParseWatch *ParseWatch::current = nullptr;

} // namespace

std::string XmlNode::textContent() const
{
    const xmlNode *node = isDocument() ? reinterpret_cast<xmlNode *>(m_tree->document)
                                       : m_tree->elements[m_index];
    // Most elements hold nothing or one piece of text: copy it straight out of the tree.
    if (!isDocument()) {
        const xmlNode *child = node->children;
        if (!child) {
            return {};
        }
        if (!child->next &&
            (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)) {
            return std::string(view(child->content));
        }
    }
    OwnedText content(xmlNodeGetContent(node));
    return std::string(view(content.get()));
}

std::optional<std::string_view> XmlNode::textView() const
{
    if (isDocument()) {
        return std::nullopt;
    }
    const xmlNode *child = m_tree->elements[m_index]->children;
    if (!child) {
        return std::string_view();
    }
    if (!child->next && (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)) {
        return view(child->content);
    }
    return std::nullopt;
}

std::optional<std::string> XmlNode::attribute(std::string_view name) const
{
    if (isDocument()) {
        return std::nullopt;
    }
    const xmlNode *node = m_tree->elements[m_index];
    // The attributes the element carries, by local name; defaults a DTD would add are not
    // part of what the file says.
    for (const xmlAttr *attribute = node->properties; attribute; attribute = attribute->next) {
        if (view(attribute->name) == name) {
            const xmlNode *value = attribute->children;
            if (value && !value->next && value->type == XML_TEXT_NODE) {
                return std::string(view(value->content));
            }
            OwnedText text(xmlNodeListGetString(node->doc, attribute->children, 1));
            return std::string(view(text.get()));
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> XmlNode::line() const
{
    if (isDocument()) {
        return std::nullopt;
    }
    // Without XML_PARSE_BIG_LINES libxml2 counts up to 65,535 and gives that for every
    // later line too: such a line is not known.
    const long line = xmlGetLineNo(m_tree->elements[m_index]);
    return line > 0 && line < 65535 ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(line))
                                    : std::nullopt;
}

std::string_view XmlNode::localName() const
{
    return isDocument() ? std::string_view() : view(m_tree->elements[m_index]->name);
}

std::optional<std::size_t> XmlNode::position() const
{
    return isDocument() ? std::nullopt : std::optional<std::size_t>(m_index);
}

std::vector<XmlNode> XmlNode::select(const Query &query) const
{
    std::vector<XmlNode> nodes;
    const detail::XmlTree &tree = *m_tree;
    const std::optional<std::uint32_t> firstName = tree.nameId(query.step(0), query.stepHash(0));
    if (!firstName) {
        return nodes;
    }
    // "//" searches the whole document whatever the context; ".//" what lies below it.
    const bool everything = query.axis() == Query::Axis::wholeDocument || isDocument();
    const std::uint32_t from = everything ? 0 : m_index + 1;
    const std::uint32_t to = everything ? tree.size() : tree.ends[m_index];
    auto [begin, end] = tree.named(*firstName, from, to);
    if (query.stepCount() == 1) {
        nodes.reserve(static_cast<std::size_t>(end - begin));
        for (const std::uint32_t *position = begin; position != end; ++position) {
            nodes.push_back(XmlNode(m_tree, *position));
        }
        return nodes;
    }
    std::vector<std::uint32_t> current(begin, end);

    // Each further step: the children of that name of every element selected so far. The
    // parents may nest, so the union is sorted back into document order.
    for (std::size_t step = 1; step < query.stepCount() && !current.empty(); ++step) {
        const std::optional<std::uint32_t> name =
            tree.nameId(query.step(step), query.stepHash(step));
        if (!name) {
            return nodes;
        }
        std::vector<std::uint32_t> children;
        for (const std::uint32_t parent : current) {
            // The first child follows its parent; each next sibling the subtree before it.
            for (std::uint32_t child = parent + 1; child < tree.ends[parent];
                 child = tree.ends[child]) {
                if (tree.isNamed(child, *name)) {
                    children.push_back(child);
                }
            }
        }
        if (!std::is_sorted(children.begin(), children.end())) {
            std::sort(children.begin(), children.end());
        }
        current = std::move(children);
    }

    nodes.reserve(current.size());
    for (const std::uint32_t position : current) {
        nodes.push_back(XmlNode(m_tree, position));
    }
    return nodes;
}

std::optional<XmlNode> XmlNode::first(const Query &query) const
{
    if (query.stepCount() > 1) {
        std::vector<XmlNode> all = select(query);
        return all.empty() ? std::nullopt : std::optional(all.front());
    }
    const detail::XmlTree &tree = *m_tree;
    const std::optional<std::uint32_t> name = tree.nameId(query.step(0), query.stepHash(0));
    if (!name) {
        return std::nullopt;
    }
    const bool everything = query.axis() == Query::Axis::wholeDocument || isDocument();
    const std::uint32_t from = everything ? 0 : m_index + 1;
    const std::uint32_t to = everything ? tree.size() : tree.ends[m_index];
    const std::uint32_t found = tree.firstNamed(*name, from, to);
    if (found == to) {
        return std::nullopt;
    }
    return XmlNode(m_tree, found);
}

std::string_view XmlNode::namespaceUri() const
{
    if (isDocument()) {
        return {};
    }
    const xmlNs *ns = m_tree->elements[m_index]->ns;
    return ns ? view(ns->href) : std::string_view();
}

std::vector<XmlNode> XmlNode::children(std::string_view name) const
{
    std::vector<XmlNode> nodes;
    const detail::XmlTree &tree = *m_tree;
    const std::optional<std::uint32_t> id = tree.nameId(name, nameHash(name));
    if (!id) {
        return nodes;
    }
    // The first child follows its parent; each next sibling follows the subtree before it.
    const std::uint32_t from = isDocument() ? 0 : m_index + 1;
    const std::uint32_t to = isDocument() ? tree.size() : tree.ends[m_index];
    for (std::uint32_t position = from; position < to; position = tree.ends[position]) {
        if (tree.isNamed(position, *id)) {
            nodes.push_back(XmlNode(m_tree, position));
        }
    }
    return nodes;
}

XmlNode::ChildWalk XmlNode::childWalk(std::string_view name) const
{
    const detail::XmlTree &tree = *m_tree;
    const std::uint32_t from = isDocument() ? 0 : m_index + 1;
    const std::uint32_t to = isDocument() ? tree.size() : tree.ends[m_index];
    return ChildWalk(m_tree, from, to, tree.nameId(name, nameHash(name)));
}

std::optional<XmlNode> XmlNode::ChildWalk::next()
{
    if (!m_name) {
        return std::nullopt;
    }
    // The first child follows its parent; each next sibling follows the subtree before it.
    while (m_position < m_end) {
        const std::uint32_t position = m_position;
        m_position = m_tree->ends[position];
        if (m_tree->isNamed(position, *m_name)) {
            return XmlNode(m_tree, position);
        }
    }
    return std::nullopt;
}

std::variant<XmlDocument, std::string> XmlDocument::parse(std::string_view text)
{
    return std::move(parseChecked(text).result);
}

CheckedParse XmlDocument::parseChecked(std::string_view text)
{
    return parseText(text, false, TextCheck::markupOf(text));
}

CheckedParse XmlDocument::parseChecked(const std::string &text)
{
    return parseText(text, true, TextCheck::markupOf(text));
}

CheckedParse XmlDocument::parseChecked(const std::string &text, const TextCheck &check)
{
    return parseText(text, true, check.complete() ? check : TextCheck::markupOf(text));
}

CheckedParse XmlDocument::parseText(std::string_view text, bool terminated,
                                    const TextCheck &check)
{
    if (text.empty()) {
        return {std::string("Document is empty"), std::string("Document is empty")};
    }
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {std::string("the text is larger than 2 GB"),
                std::string("the text is larger than 2 GB")};
    }
    setUpLibxml();
    // Everything libxml2 allocates for this parse, the tree included, comes from the arena,
    // which the tree keeps; what the parse frees on the way is given back with it.
    auto arena = std::make_unique<TreeArena>();
    const TreeArena::Scope scope(*arena);
    // The last error libxml2 keeps for the thread points into the arena: forgotten before
    // the scope ends, since the arena may end long before the thread's next parse.
    struct ForgetLastError
    {
        ~ForgetLastError() { xmlResetLastError(); }
    } forgetLastError;
    std::unique_ptr<xmlParserCtxt, ParserContextFree> context(xmlNewParserCtxt());
    if (!context) {
        return {std::string("out of memory"), std::string("out of memory")};
    }
    // RECOVER | NOERROR | NOWARNING, and no network access for anything the text refers to.
    // COMPACT stores short texts inside their nodes: less memory, the same tree to read.
    // IGNORE_ENC: the text is UTF-8 whatever its declaration names; without it libxml2
    // would switch to the declared encoding for the pieces that follow the declaration.
    int options = XML_PARSE_RECOVER | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET |
                  XML_PARSE_COMPACT | XML_PARSE_IGNORE_ENC;
    // By default libxml2 stops at a text node of more than 10 MB and drops the rest of the
    // document: an invoice embedding a large PDF would lose its parties, totals and lines,
    // which follow the attachment. XML_PARSE_HUGE lifts that limit but also switches off
    // the guard against entity expansion bombs, so it is only used for texts that declare
    // no entities; without a declaration nothing can expand beyond the text itself.
    const bool declaresEntities = check.declaresEntities();
    if (!declaresEntities) {
        options |= XML_PARSE_HUGE;
    }
    // A UTF-8 byte-order mark is not part of the text; libxml2 skips it only when it sees
    // the whole buffer before it starts, so it is left out here.
    const std::string_view body = text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
    // No encoding is named: with IGNORE_ENC the declaration is not followed, so libxml2
    // reads the bytes as the UTF-8 they were checked to be, without converting them into a
    // buffer of their own first.
    // NOERROR only silences the printed messages: errors still reach the structured
    // handler, which keeps the first one.
    // Without entities the elements are numbered as libxml2 makes them, while they are at
    // hand; an entity's replacement text makes elements that are not part of the tree, so
    // then the tree is walked once it stands.
    detail::IndexBuilder builder;
    detail::IndexBuilder *const building = declaresEntities ? nullptr : &builder;
    ParseWatch watch(context.get(), building);
    xmlDoc *parsed = nullptr;
    if (terminated && !check.holdsNul()) {
        // libxml2 reads the text where it stands, as xmlCtxtReadDoc would, but told its
        // length instead of measuring it again.
        xmlCtxtReset(context.get());
        xmlParserInput *stream = xmlNewInputStream(context.get());
        if (!stream) {
            return {std::string("out of memory"), std::string("out of memory")};
        }
        stream->base = reinterpret_cast<const xmlChar *>(body.data());
        stream->cur = stream->base;
        stream->length = static_cast<int>(body.size());
        stream->end = stream->base + body.size();
        inputPush(context.get(), stream);
        xmlCtxtUseOptions(context.get(), options);
        stream->filename = reinterpret_cast<char *>(xmlStrdup(BAD_CAST ""));
        xmlParseDocument(context.get());
        parsed = std::exchange(context->myDoc, nullptr);
    } else {
        // Handed over in pieces, as a file would be: given the whole buffer at once, libxml2
        // copies it and then converts the copy into a third buffer before it starts.
        TextReader reader{body};
        parsed = xmlCtxtReadIO(context.get(), &TextReader::read, nullptr, &reader, "", nullptr,
                               options);
    }
    // A parse that failed without a word still left a damaged text.
    auto damage = [&](const std::string &fallback) {
        return watch.firstError ? watch.firstError : std::optional<std::string>(fallback);
    };
    if (!parsed) {
        std::string reason = describe(xmlCtxtGetLastError(context.get()));
        if (reason.empty()) {
            reason = "no document could be built from the text";
        }
        return {reason, damage(reason)};
    }
    if (!xmlDocGetRootElement(parsed)) {
        std::string reason = describe(xmlCtxtGetLastError(context.get()));
        if (reason.empty()) {
            reason = "the document has no root element";
        }
        return {reason, damage(reason)};
    }
    std::optional<std::string> damaged = watch.firstError;
    if (!damaged && (!context->wellFormed || !context->nsWellFormed)) {
        damaged = "the text is not well-formed XML";
    }
    if (declaresEntities) {
        if (std::optional<std::string> tooMuch = limitEntityExpansion(parsed); tooMuch && !damaged) {
            damaged = std::move(tooMuch);
        }
    }
    return {XmlDocument(std::make_unique<detail::XmlTree>(std::move(arena), parsed, building)),
            std::move(damaged)};
}

XmlDocument::XmlDocument(std::unique_ptr<detail::XmlTree> tree) : m_tree(std::move(tree)) {}
XmlDocument::XmlDocument(XmlDocument &&) noexcept = default;
XmlDocument &XmlDocument::operator=(XmlDocument &&) noexcept = default;
XmlDocument::~XmlDocument() = default;

XmlNode XmlDocument::node() const
{
    assert(m_tree && "node() of a moved-from XmlDocument");
    return XmlNode(m_tree.get(), XmlNode::documentIndex);
}

std::size_t XmlDocument::elementCount() const
{
    return m_tree ? m_tree->elements.size() : 0;
}

bool XmlDocument::canTakeText(const XmlNode &element) const
{
    if (element.m_tree != m_tree.get() || element.isDocument()) {
        return false;
    }
    const xmlNode *child = m_tree->elements[element.m_index]->children;
    if (!child || child->next || child->type != XML_TEXT_NODE || !child->content) {
        return false;
    }
    // Short texts live inside the node (COMPACT) or in the document's dictionary; only a
    // text with an allocation of its own can change owner.
    const xmlDict *dict = m_tree->document->dict;
    return child->content != reinterpret_cast<const xmlChar *>(&child->properties) &&
           !(dict && xmlDictOwns(const_cast<xmlDict *>(dict), child->content));
}

std::optional<model::SharedText> XmlDocument::takeTrimmedText(const XmlNode &element)
{
    if (!canTakeText(element)) {
        return std::nullopt;
    }
    xmlNode *child = m_tree->elements[element.m_index]->children;
    xmlChar *content = child->content;
    child->content = nullptr; // the node reads as empty from now on
    const char *const text = reinterpret_cast<const char *>(content);
    const std::optional<std::size_t> block = m_tree->arena->blockSize(content);
    if (!block) {
        // A piece of the arena goes with the tree: a short text is copied out.
        return model::SharedText(std::string(model::trimmed(view(content))));
    }
    // A large text has a block of its own, which changes owner. One look at it gives its
    // length and, for the usual Base64, the characters the attachment's size is estimated
    // from.
    const model::bytescan::Measure measure =
        model::bytescan::measureUpToNul(std::string_view(text, *block));
    const std::string_view whole(text, measure.length);
    const std::string_view kept = model::trimmed(whole);
    std::optional<std::size_t> characters;
    if (measure.asciiCharacters) {
        // Trimming takes white space off the ends, never half of a CR LF pair.
        const auto start = static_cast<std::size_t>(kept.data() - whole.data());
        characters = *measure.asciiCharacters - model::characterCount(whole.substr(0, start)) -
                     model::characterCount(whole.substr(start + kept.size()));
    }
    std::shared_ptr<const void> owner = m_tree->arena->release(content);
    return model::SharedText(std::move(owner), kept, characters);
}

} // namespace vellora::parser
