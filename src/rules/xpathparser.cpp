// SPDX-License-Identifier: MIT
// Reads XPath 2.0 text into Expr trees: a tokenizer and a recursive descent over the
// grammar's precedence levels (or, and, comparison, range, additive, multiplicative,
// union, cast, unary, path, step).
#include "expr.h"
#include "exprfacts.h"
#include "functiontable.h"
#include "xpathlexer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <limits>
#include <mutex>
#include <set>
#include <span>
#include <unordered_map>

namespace vellora::rules {

namespace {

// Shared by all threads; every new step node takes the next value as its stepIndex, so no two step
// nodes in the process get the same one.
std::atomic<std::uint32_t> steps{0};

// is_transparent together with std::equal_to<> allows heterogeneous lookup in the map.
struct TextHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const
    {
        return std::hash<std::string_view>{}(text);
    }
};

// Texts kept for the rest of the process, each with a number from 1 on, in blocks of
// their own: a table node and a copy of the text were two allocations per text. Rule sets
// may be read on several threads.
class TextTable
{
public:
    // Reserving for the expected count keeps the map from rehashing while it fills to that size.
    explicit TextTable(std::size_t expected) { m_numbers.reserve(expected); }

    // The kept copy of `text` and its number; the text is copied the first time it is seen.
    std::pair<std::string_view, std::uint32_t> intern(std::string_view text)
    {
        // One lock covers both the lookup and the insertion, so two threads interning the same new
        // text end up with the same copy and number.
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_numbers.find(text); found != m_numbers.end()) {
            return *found;
        }
        // Copies go into the arena and are never freed one by one; an empty text still asks for
        // one byte, so the allocation size is never zero.
        char *copy =
            static_cast<char *>(m_arena.allocate(std::max<std::size_t>(text.size(), 1), 1));
        std::copy(text.begin(), text.end(), copy);
        // The number is computed from the size before the insertion, so the first text gets 1 and
        // the second 2; the returned view points into the arena, not into the caller's text.
        return *m_numbers
                    .emplace(std::string_view(copy, text.size()),
                             static_cast<std::uint32_t>(m_numbers.size() + 1))
                    .first;
    }

private:
    std::mutex m_mutex;
    std::pmr::monotonic_buffer_resource m_arena{64 * 1024}; // declared first: freed last
    // The map's own nodes are also taken from the arena, so a text costs no separate heap
    // allocations.
    std::pmr::unordered_map<std::string_view, std::uint32_t, TextHash, std::equal_to<>> m_numbers{
        &m_arena};
};

// The number of a path's text, from 1 on: the same text, the same number.
std::uint32_t internPrefix(std::string_view text)
{
    // A function-local static is built on first use with thread-safe initialization and lasts
    // until the process exits, so the views it hands out remain valid while rules run.
    static TextTable numbers(8192); // about what both rule sets have
    return numbers.intern(text).second;
}

// The number of `text` between `open` and `close` ("[" and "]" for a predicate).
std::uint32_t internEnclosed(char open, std::string_view text, char close)
{
    // One buffer per thread is reused across calls; internPrefix copies what it keeps, so
    // overwriting the buffer on the next call loses nothing.
    thread_local std::string key;
    // The brackets keep the kinds of key apart within the one shared table: the path a, the
    // predicate [a], the value {a} and the bound path <a> receive four different numbers.
    key.assign(1, open);
    key += text;
    key += close;
    return internPrefix(key);
}

class Parser
{
public:
    Parser(std::string_view text, const Namespaces &namespaces, std::pmr::memory_resource &arena)
        : m_text(text), m_tokenizer(text), m_namespaces(namespaces), m_arena(arena)
    {
        // All tokens are read up front, so a lexing error is thrown before any node is made and
        // lookahead never has to read more text.
        m_tokenizer.all(m_tokens);
        // The thread's stacks are emptied because a parse that threw leaves entries behind:
        // parsePath trims them only when it returns normally.
        m_ends.clear();
        m_referencesAfter.clear();
    }

    ExprPtr parseAll()
    {
        // Anything left after the whole expression is an error; for "a b" the parse stops after a
        // and throws on b.
        ExprPtr expr = parseExpr();
        if (peek().type != Token::Type::end) {
            throw "unexpected '" + std::string(peek().text) + "'";
        }
        return expr;
    }

private:
    ExprPtr make(Expr::Kind kind)
    {
        // The node is built in place in the arena; ExprPtr's deleter only runs the destructor, and
        // the memory is released together with the arena.
        return ExprPtr(new (m_arena.allocate(sizeof(Expr), alignof(Expr))) Expr(kind, &m_arena));
    }

    ExprPtr binary(Op op, ExprPtr left, ExprPtr right)
    {
        ExprPtr expr = make(Expr::Kind::binary);
        expr->op = op;
        expr->children.reserve(2);
        expr->children.push_back(std::move(left));
        expr->children.push_back(std::move(right));
        return expr;
    }

    const Token &peek(std::size_t ahead = 0) const
    {
        // The index is clamped to the last token, which all() always makes the end token, so
        // looking past the end reads end instead of running off the vector.
        return m_tokens[std::min(m_at + ahead, m_tokens.size() - 1)];
    }
    // The tags of the symbols and words the parser looks for, worked out by the compiler.
    static consteval std::uint64_t symbol(std::string_view text)
    {
        // consteval makes every tag the grammar tests for a compile-time constant; word() tags
        // carry the name type, so a string literal 'or' never matches the operator or.
        return Token::tagOf(Token::Type::symbol, text);
    }
    static consteval std::uint64_t word(std::string_view text)
    {
        return Token::tagOf(Token::Type::name, text);
    }
    // A tag is 0 for any text over seven bytes, so this test is used only with short words and
    // symbols.
    bool is(std::uint64_t tag, std::size_t ahead = 0) const { return peek(ahead).tag == tag; }
    bool isSymbol(std::string_view text, std::size_t ahead = 0) const
    {
        // Symbols are one or two characters long.
        return peek(ahead).tag == Token::tagOf(Token::Type::symbol, text);
    }
    // This compares text rather than tags: "satisfies" has nine bytes, so its tag would be 0, the
    // same as every other long name.
    bool isKeyword(std::string_view text, std::size_t ahead = 0) const
    {
        return peek(ahead).type == Token::Type::name && peek(ahead).text == text;
    }
    void expectSymbol(std::string_view symbol)
    {
        // The message quotes the token that was found; at the end of the text that is the end
        // token's empty text.
        if (!isSymbol(symbol)) {
            throw "'" + std::string(symbol) + "' expected before '" + std::string(peek().text) +
                "'";
        }
        ++m_at;
    }

    ExprPtr parseExpr()
    {
        ExprPtr first = parseSingle();
        // A single expression is returned as it is; only a comma creates a sequence node, so "a,
        // b, c" gives one node with three children.
        if (!is(symbol(","))) {
            return first;
        }
        ExprPtr sequence = make(Expr::Kind::sequence);
        sequence->children.push_back(std::move(first));
        while (is(symbol(","))) {
            ++m_at;
            sequence->children.push_back(parseSingle());
        }
        return sequence;
    }

    // Nesting deeper than any rule needs ends the reading, before it ends the stack.
    static constexpr int maxDepth = 128;

    struct Nesting
    {
        // The guard counts depth for its lifetime. parseSingle and parseUnary each hold one, so
        // every level of parentheses, predicates or function arguments adds two.
        explicit Nesting(int &depth) : m_depth(depth)
        {
            if (++m_depth > maxDepth) {
                // The count is restored before throwing because a constructor that throws never
                // has its destructor run.
                --m_depth;
                throw std::string("expression nested too deeply");
            }
        }
        ~Nesting() { --m_depth; }
        int &m_depth;
    };

    ExprPtr parseSingle()
    {
        const Nesting nesting(m_depth);
        // for, some and every are keywords only when a variable follows, so a child element named
        // for is still read as a step.
        if ((is(word("some")) || is(word("every")) || is(word("for"))) &&
            peek(1).type == Token::Type::variable) {
            const bool isFor = is(word("for"));
            // The children are the binding sequences in order, followed by the return or satisfies
            // expression. For "for $a in x, $b in y return z", variables holds a and b, and
            // children holds x, y and z.
            ExprPtr expr = make(isFor ? Expr::Kind::forReturn : Expr::Kind::quantified);
            expr->every = is(word("every"));
            ++m_at;
            for (;;) {
                if (peek().type != Token::Type::variable) {
                    throw std::string("a variable was expected");
                }
                expr->variables.emplace_back(peek().text);
                ++m_at;
                if (!is(word("in"))) {
                    throw std::string("'in' expected");
                }
                ++m_at;
                // Each binding sequence is a single expression, so the comma that follows it
                // starts the next binding instead of extending the sequence.
                expr->children.push_back(parseSingle());
                if (!is(symbol(","))) {
                    break;
                }
                ++m_at;
            }
            if (!isKeyword(isFor ? "return" : "satisfies")) {
                throw std::string(isFor ? "'return' expected" : "'satisfies' expected");
            }
            ++m_at;
            expr->children.push_back(parseSingle());
            return expr;
        }
        // if must be followed directly by "(", so an element named if is still read as a step.
        if (is(word("if")) && is(symbol("("), 1)) {
            m_at += 2;
            ExprPtr expr = make(Expr::Kind::ifThenElse);
            // The condition is read with parseExpr, so it may be a comma sequence; branches are
            // single expressions.
            expr->children.push_back(parseExpr());
            expectSymbol(")");
            if (!is(word("then"))) {
                throw std::string("'then' expected");
            }
            ++m_at;
            expr->children.push_back(parseSingle());
            if (!is(word("else"))) {
                throw std::string("'else' expected");
            }
            ++m_at;
            expr->children.push_back(parseSingle());
            return expr;
        }
        return parseOr();
    }

    ExprPtr parseOr()
    {
        ExprPtr left = parseAnd();
        while (is(word("or"))) {
            ++m_at;
            left = binary(Op::orOp, std::move(left), parseAnd());
        }
        return left;
    }

    ExprPtr parseAnd()
    {
        ExprPtr left = parseComparison();
        while (is(word("and"))) {
            ++m_at;
            left = binary(Op::andOp, std::move(left), parseComparison());
        }
        return left;
    }

    // An operand of a general comparison that names no variable and no position, and
    // computes something (not a literal, a variable or "." alone), gets its text as the
    // key under which an Evaluator may keep its value per node: rules compare the same
    // value of each line with different codes ("normalize-space(cbc:ID) = 'S'", "= 'Z'").
    void keyValue(Expr &operand, std::size_t start, std::size_t end, bool namesVariable)
    {
        if (operand.kind == Expr::Kind::literal || operand.kind == Expr::Kind::variable ||
            operand.kind == Expr::Kind::contextItem || end <= start || namesVariable ||
            usesPosition(operand)) {
            return;
        }
        operand.valueKey = internEnclosed('{', m_text.substr(start, end - start), '}');
    }

    ExprPtr parseComparison()
    {
        // The start position and the reference count are captured before the left operand, so the
        // operand can later be keyed by its exact text and checked for variable use.
        const std::size_t start = peek().start;
        const std::uint32_t referencesBefore = m_references;
        ExprPtr left = parseRange();
        const Token &next = peek();
        if (next.type == Token::Type::symbol) {
            std::optional<Op> op;
            if (is(symbol("="))) {
                op = Op::eq;
            } else if (is(symbol("!="))) {
                op = Op::ne;
            } else if (is(symbol("<"))) {
                op = Op::lt;
            } else if (is(symbol("<="))) {
                op = Op::le;
            } else if (is(symbol(">"))) {
                op = Op::gt;
            } else if (is(symbol(">="))) {
                op = Op::ge;
            }
            if (op) {
                // The left operand is keyed before the operator is consumed, while lastEnd still
                // gives the end of the operand's last token.
                keyValue(*left, start, lastEnd(), m_references != referencesBefore);
                ++m_at;
                const std::size_t rightStart = peek().start;
                const std::uint32_t rightBefore = m_references;
                ExprPtr right = parseRange();
                keyValue(*right, rightStart, lastEnd(), m_references != rightBefore);
                // Only one comparison is read: in "a = b = c" the second "=" is left unread, and
                // parseAll throws on it.
                return binary(*op, std::move(left), std::move(right));
            }
        } else if (next.type == Token::Type::name && next.text.size() == 2) {
            static constexpr std::array<std::pair<std::string_view, Op>, 6> value = {
                {{"eq", Op::veq},
                 {"ne", Op::vne},
                 {"lt", Op::vlt},
                 {"le", Op::vle},
                 {"gt", Op::vgt},
                 {"ge", Op::vge}}};
            for (const auto &[word, op] : value) {
                if (next.text == word) {
                    ++m_at;
                    return binary(op, std::move(left), parseRange());
                }
            }
        }
        return left;
    }

    ExprPtr parseRange()
    {
        ExprPtr left = parseAdditive();
        // A range takes one "to" only, with additive expressions on both sides, as in "1 to 3".
        if (is(word("to"))) {
            ++m_at;
            return binary(Op::to, std::move(left), parseAdditive());
        }
        return left;
    }

    ExprPtr parseAdditive()
    {
        ExprPtr left = parseMultiplicative();
        // The loop makes these operators left-associative: "5 - 2 - 1" becomes (5 - 2) - 1, which
        // is 2.
        for (;;) {
            if (is(symbol("+"))) {
                ++m_at;
                left = binary(Op::add, std::move(left), parseMultiplicative());
            } else if (is(symbol("-"))) {
                ++m_at;
                left = binary(Op::subtract, std::move(left), parseMultiplicative());
            } else {
                return left;
            }
        }
    }

    ExprPtr parseMultiplicative()
    {
        ExprPtr left = parseUnion();
        for (;;) {
            Op op;
            // "*" here is multiplication, because an operand has just been read; at the start of a
            // step parseStep reads it as a wildcard instead.
            if (is(symbol("*"))) {
                op = Op::multiply;
            } else if (is(word("div"))) {
                op = Op::divide;
            } else if (is(word("idiv"))) {
                op = Op::idivide;
            } else if (is(word("mod"))) {
                op = Op::modulo;
            } else {
                return left;
            }
            ++m_at;
            left = binary(op, std::move(left), parseUnion());
        }
    }

    ExprPtr parseUnion()
    {
        ExprPtr left = parseCast();
        // "|" and the word union build the same node, folded to the left.
        while (is(symbol("|")) || is(word("union"))) {
            ++m_at;
            left = binary(Op::unionOp, std::move(left), parseCast());
        }
        return left;
    }

    ExprPtr parseCast()
    {
        ExprPtr operand = parseUnary();
        // cast is taken as an operator only when as follows, so an element named cast still parses
        // as a step.
        if (is(word("cast")) && is(word("as"), 1)) {
            m_at += 2;
            if (peek().type != Token::Type::name) {
                throw std::string("a type was expected");
            }
            ExprPtr cast = make(Expr::Kind::cast);
            static const std::set<std::string, std::less<>> types = {
                "xs:decimal", "xs:date", "xs:boolean", "xs:string", "xs:integer", "xs:double"};
            // Only these six type names are accepted; any other throws.
            const auto type = types.find(peek().text);
            if (type == types.end()) {
                throw "unknown type " + std::string(peek().text);
            }
            // The name is taken from the static set, whose strings last for the whole process.
            cast->name = *type;
            ++m_at;
            if (is(symbol("?"))) {
                ++m_at;
            }
            cast->children.push_back(std::move(operand));
            return cast;
        }
        return operand;
    }

    ExprPtr parseUnary()
    {
        const Nesting nesting(m_depth);
        int minus = 0;
        // Signs are counted, not nested: "-+-x" has two minus signs, so no negate node is made,
        // and "--3" gives 3.
        while (is(symbol("-")) || is(symbol("+"))) {
            minus += is(symbol("-")) ? 1 : 0;
            ++m_at;
        }
        ExprPtr operand = parsePath();
        if (minus % 2 == 1) {
            ExprPtr negate = make(Expr::Kind::negate);
            negate->children.push_back(std::move(operand));
            return negate;
        }
        return operand;
    }

    // Whether the next token begins a step (after a leading "/").
    bool startsStep() const
    {
        // If no step follows a leading "/", the path is the root alone, as in the expression "/".
        const Token &token = peek();
        if (token.type == Token::Type::name || token.type == Token::Type::variable ||
            token.type == Token::Type::string || token.type == Token::Type::number) {
            return true;
        }
        return is(symbol("@")) || is(symbol(".")) || is(symbol("..")) || is(symbol("(")) ||
               is(symbol("*"));
    }

    ExprPtr descendantOrSelfStep()
    {
        ExprPtr step = make(Expr::Kind::step);
        // A "//" is read as a descendant-or-self::node() step placed between its neighbours.
        step->axis = Axis::descendantOrSelf;
        step->anyNode = true;
        return step;
    }

    // A path's value depends on the document and its start only, as long as it names no
    // variable: each prefix of it gets its text as the key under which an Evaluator keeps
    // its value (with the start node for a relative path).
    // `references`: the count of variable references after each part of the path;
    // `referencesBefore` before its first.
    void keyPrefixes(Expr &path, std::size_t start, std::span<const std::size_t> ends,
                     std::span<const std::uint32_t> references, std::uint32_t referencesBefore)
    {
        if (path.children.empty()) {
            return;
        }
        // prefixKeys gets one entry for each child, in the same order; entries that are never set
        // keep the value resize gave them.
        path.prefixKeys.resize(path.children.size());
        // The root part alone is never keyed, so an absolute path starts keying at its first step.
        const bool absolute = path.children.front()->kind == Expr::Kind::root;
        for (std::size_t i = absolute ? 1 : 0; i < path.children.size(); ++i) {
            // The first part whose reading increased the reference count stops the keying, and
            // every later prefix contains that part: in "/a/b[$x]/c" only "/a" is keyed.
            if (references[i] != (i == 0 ? referencesBefore : references[i - 1])) {
                break;
            }
            const Expr &step = *path.children[i];
            // "//" alone would stand for every node of the document: not worth keeping.
            if (step.kind != Expr::Kind::step || step.axis != Axis::descendantOrSelf) {
                // Each key is the text from the path's start to the end of part i. "cac:X/cbc:Y"
                // gives "cac:X" and then "cac:X/cbc:Y", and the same text anywhere in a rule set
                // gets the same number.
                path.prefixKeys[i] = internPrefix(m_text.substr(start, ends[i] - start));
            }
        }
    }

    ExprPtr parsePath()
    {
        const std::size_t start = peek().start;
        const std::uint32_t referencesBefore = m_references;
        // Per part of the path: where its text ends, and the count of variable references
        // after it, on top of the stacks of the paths being read.
        const std::size_t base = m_ends.size();
        ExprPtr path = parsePathSteps();
        // Paths nested in predicates push their entries above base and trim them back before
        // returning, so the entries from base on belong only to this path.
        const std::span<const std::size_t> ends(m_ends.data() + base, m_ends.size() - base);
        const std::span<const std::uint32_t> references(m_referencesAfter.data() + base,
                                                        m_referencesAfter.size() - base);
        // A lone step or primary pushes one entry but is not a path node, so only real paths are
        // keyed; the size check confirms that every part has its entry.
        if (path->kind == Expr::Kind::path && ends.size() == path->children.size()) {
            keyPrefixes(*path, start, ends, references, referencesBefore);
            // A path that names a variable but uses no position gets its whole text, from start to
            // the end of its last part, as a key in angle brackets.
            if (m_references != referencesBefore && !usesPosition(*path) && !ends.empty() &&
                ends.back() > start) {
                path->boundKey =
                    internEnclosed('<', m_text.substr(start, ends.back() - start), '>');
            }
        }
        // The stacks are trimmed back to what the enclosing paths had pushed.
        m_ends.resize(base);
        m_referencesAfter.resize(base);
        return path;
    }

    // This is the end of the last consumed token, or 0 before any token has been consumed.
    std::size_t lastEnd() const { return m_at > 0 ? m_tokens[m_at - 1].end : 0; }

    ExprPtr parsePathSteps()
    {
        ExprPtr path; // made once there are two parts: a single step or primary stands alone
        // Each part records the end of its text and the reference count at that moment, side by
        // side with its child, for parsePath to read.
        auto add = [&](ExprPtr part, std::size_t end) {
            if (!path) {
                path = make(Expr::Kind::path);
                path->children.reserve(4);
            }
            path->children.push_back(std::move(part));
            m_ends.push_back(end);
            m_referencesAfter.push_back(m_references);
        };
        if (is(symbol("/"))) {
            ++m_at;
            // A leading "/" adds a root part whose text ends at the slash.
            add(make(Expr::Kind::root), lastEnd());
            if (!startsStep()) {
                return path;
            }
        } else if (is(symbol("//"))) {
            ++m_at;
            // A leading "//" adds a root part and a descendant-or-self step, both ending at the
            // "//" token.
            add(make(Expr::Kind::root), lastEnd());
            add(descendantOrSelfStep(), lastEnd());
        }
        ExprPtr first = parseStep();
        // With no leading slash and none after the first step, no path node is made, but one entry
        // is still pushed, so the stacks keep one entry per part read.
        if (!path && !is(symbol("/")) && !is(symbol("//"))) {
            m_ends.push_back(lastEnd());
            m_referencesAfter.push_back(m_references);
            return first;
        }
        add(std::move(first), lastEnd());
        while (is(symbol("/")) || is(symbol("//"))) {
            if (is(symbol("//"))) {
                // A "//" between steps adds its descendant-or-self step, ending at the "//" token
                // itself, before the token is consumed.
                add(descendantOrSelfStep(), m_tokens[m_at].end);
            }
            ++m_at;
            ExprPtr step = parseStep();
            add(std::move(step), lastEnd());
        }
        return path;
    }

    void parsePredicates(Expr &owner)
    {
        while (is(symbol("["))) {
            ++m_at;
            const std::size_t start = peek().start;
            const std::uint32_t referencesBefore = m_references;
            ExprPtr predicate = parseExpr();
            // The end is taken before the "]" is consumed, so the key wraps only the condition's
            // own text: "[cbc:ID = 'S']" is keyed by that same bracketed text.
            const std::size_t end = lastEnd();
            expectSymbol("]");
            const bool positional = mayBePosition(*predicate);
            // A condition that names no variable and no position depends on its node alone.
            owner.predicateKeys.push_back(
                positional || m_references != referencesBefore
                    ? 0
                    : internEnclosed('[', m_text.substr(start, end - start), ']'));
            // positional and children are pushed together, so the two vectors stay aligned.
            owner.positional.push_back(positional);
            owner.children.push_back(std::move(predicate));
        }
    }

    void parseNameTest(Expr &step, std::string_view name)
    {
        // "*" matches any name in any namespace.
        if (name == "*") {
            step.anyName = true;
            step.anyNamespace = true;
            return;
        }
        const std::size_t colon = name.find(':');
        std::string_view uri;
        std::string_view local = name; // no prefix: no namespace
        if (colon != std::string_view::npos) {
            const std::string_view prefix = name.substr(0, colon);
            const auto found = m_namespaces.find(prefix);
            if (found == m_namespaces.end()) {
                // Every prefix used must be in the namespace map; an unknown prefix fails the
                // parse.
                throw "unknown prefix " + std::string(prefix);
            }
            uri = found->second;
            local = name.substr(colon + 1);
        }
        // "prefix:*" matches any local name, but only in that namespace; nameKey then holds the
        // namespace's number.
        if (local == "*") {
            step.anyName = true;
            const Interned namespaceUri = internedUri(uri);
            step.setNamespace(namespaceUri.text);
            step.nameKey = namespaceUri.number;
            return;
        }
        // The expanded name is interned once, so equal names in the same namespace always get the
        // same nameKey.
        const Interned expanded = internedName(internedUri(uri).text, local);
        // The second argument is the namespace's length, which is where the line feed sits in the
        // expanded text.
        step.setName(expanded.text, uri.size());
        step.nameKey = expanded.number;
    }

    // The interned copy of a namespace URI of the map, from the thread's last few: a rule
    // set has a handful of namespaces and thousands of name tests. The copy is checked
    // against the text, as another map may have taken the place of one that is gone.
    struct Interned
    {
        std::string_view text;
        std::uint32_t number = 0;
    };
    static Interned internedUri(std::string_view uri)
    {
        struct Seen
        {
            const char *source = nullptr;
            Interned interned;
        };
        // Eight entries per thread are replaced in a round: the ninth new namespace overwrites the
        // slot filled first.
        thread_local std::array<Seen, 8> seen;
        thread_local std::size_t next = 0;
        for (const Seen &entry : seen) {
            // Both the pointer and the text must match, so reused storage holding a different text
            // is not taken as a hit.
            if (entry.source == uri.data() && entry.interned.text == uri) {
                return entry.interned;
            }
        }
        const auto [text, number] = internNumberedName(uri);
        const Interned interned{text, number};
        seen[next] = Seen{uri.data(), interned};
        next = (next + 1) % seen.size();
        return interned;
    }

    // The interned expanded name (namespace, line feed, local name) of `local` in the
    // interned namespace `uri`, from the thread's table of those it has seen: hashing the
    // local name and the namespace's address costs a fraction of hashing the whole text.
    static Interned internedName(std::string_view uri, std::string_view local)
    {
        struct Key
        {
            const char *uri;
            std::string_view local;
            bool operator==(const Key &) const = default;
        };
        struct KeyHash
        {
            std::size_t operator()(const Key &key) const
            {
                // The local name's hash is combined with the namespace's address times a constant,
                // so equal local names in different namespaces land in different buckets.
                return std::hash<std::string_view>{}(key.local) ^
                       (reinterpret_cast<std::uintptr_t>(key.uri) * 0x9E3779B97F4A7C15ULL);
            }
        };
        // Each thread has its own table, so lookups here take no lock; only a miss reaches the
        // locked shared table.
        thread_local std::unordered_map<Key, Interned, KeyHash> names = [] {
            std::unordered_map<Key, Interned, KeyHash> table;
            table.reserve(1024); // about what both rule sets name
            return table;
        }();
        // The lookup may use the caller's local view, since only stored keys have to outlive the
        // expression text.
        if (const auto found = names.find(Key{uri.data(), local}); found != names.end()) {
            return found->second;
        }
        // The expanded text is the namespace, a line feed and the local name; the namespace U with
        // the local name ID gives "U\nID".
        std::string expanded;
        expanded.reserve(uri.size() + 1 + local.size());
        expanded += uri;
        expanded += '\n';
        expanded += local;
        const auto [text, number] = internNumberedName(expanded);
        // The key's local name is the interned text's, which stays.
        names.emplace(Key{uri.data(), text.substr(uri.size() + 1)}, Interned{text, number});
        return Interned{text, number};
    }

    ExprPtr parseStep()
    {
        // The tests run in a fixed order; ".." becomes parent::node().
        if (is(symbol(".."))) {
            ++m_at;
            ExprPtr step = make(Expr::Kind::step);
            step->axis = Axis::parent;
            step->anyNode = true;
            return step;
        }
        // "@" must be followed by a name token, which becomes a name test on the attribute axis.
        if (is(symbol("@"))) {
            ++m_at;
            ExprPtr step = make(Expr::Kind::step);
            step->axis = Axis::attribute;
            if (peek().type != Token::Type::name) {
                throw std::string("an attribute name was expected");
            }
            parseNameTest(*step, peek().text);
            ++m_at;
            parsePredicates(*step);
            return step;
        }
        // An axis is a name followed by "::"; names not in the table fail the parse.
        if (peek().type == Token::Type::name && is(symbol("::"), 1)) {
            static const std::map<std::string, Axis, std::less<>> axes = {
                {"child", Axis::child},
                {"descendant", Axis::descendant},
                {"descendant-or-self", Axis::descendantOrSelf},
                {"parent", Axis::parent},
                {"ancestor", Axis::ancestor},
                {"self", Axis::self},
                {"preceding", Axis::preceding},
                {"attribute", Axis::attribute}};
            const auto axis = axes.find(peek().text);
            if (axis == axes.end()) {
                throw "unsupported axis " + std::string(peek().text);
            }
            // This skips both the axis name and the "::".
            m_at += 2;
            ExprPtr step = make(Expr::Kind::step);
            step->axis = axis->second;
            parseNodeTest(*step);
            parsePredicates(*step);
            return step;
        }
        // A name without "(" after it is a child step; with "(" it is node() or a function call,
        // handled below.
        if (peek().type == Token::Type::name && !is(symbol("("), 1)) {
            ExprPtr step = make(Expr::Kind::step);
            parseNameTest(*step, peek().text);
            ++m_at;
            parsePredicates(*step);
            return step;
        }
        if (is(symbol("*"))) {
            ++m_at;
            ExprPtr step = make(Expr::Kind::step);
            step->anyName = true;
            step->anyNamespace = true;
            parsePredicates(*step);
            return step;
        }
        // node() on its own is a child step that matches any node.
        if (is(word("node")) && is(symbol("("), 1) && is(symbol(")"), 2)) {
            m_at += 3;
            ExprPtr step = make(Expr::Kind::step);
            step->anyNode = true;
            parsePredicates(*step);
            return step;
        }
        // Anything else is a primary; predicates after it turn it into a filter.
        ExprPtr primary = parsePrimary();
        if (!is(symbol("["))) {
            return primary;
        }
        ExprPtr filter = make(Expr::Kind::filter);
        filter->children.push_back(std::move(primary));
        // The filter pushes false for its primary, so positional lines up with children, whose
        // first entry is the primary.
        filter->positional.push_back(false);
        parsePredicates(*filter);
        return filter;
    }

    void parseNodeTest(Expr &step)
    {
        // parseNodeTest reads the test after an explicit axis: node(), "*", or a name.
        if (is(word("node")) && is(symbol("("), 1) && is(symbol(")"), 2)) {
            m_at += 3;
            step.anyNode = true;
            return;
        }
        if (is(symbol("*"))) {
            ++m_at;
            step.anyName = true;
            step.anyNamespace = true;
            return;
        }
        if (peek().type != Token::Type::name) {
            throw std::string("a name test was expected");
        }
        parseNameTest(step, peek().text);
        ++m_at;
    }

    ExprPtr parsePrimary()
    {
        const Token &token = peek();
        if (token.type == Token::Type::string) {
            ExprPtr literal = make(Expr::Kind::literal);
            // The token's text is already unquoted, with doubled quotes made single by the
            // tokenizer.
            literal->setValue(Item::ofString(token.text));
            ++m_at;
            return literal;
        }
        if (token.type == Token::Type::number) {
            ExprPtr literal = make(Expr::Kind::literal);
            // The text picks the type: an exponent gives a double, otherwise a dot gives a
            // decimal, and otherwise the value is an integer. So "2" is an integer, "2.0" a
            // decimal and "2e0" a double.
            if (token.text.find_first_of("eE") != std::string_view::npos) {
                double value = 0;
                const char *end = token.text.data() + token.text.size();
                const auto [stop, error] = std::from_chars(token.text.data(), end, value);
                // The whole token must convert; "1e" leaves bytes unconsumed and is rejected.
                if (stop != end ||
                    (error != std::errc() && error != std::errc::result_out_of_range)) {
                    throw "bad number " + std::string(token.text);
                }
                // from_chars leaves the value untouched when the result is out of range, so it is
                // set here: "1e999" becomes infinity and "1e-999" becomes 0.
                if (error == std::errc::result_out_of_range) {
                    // Beyond the doubles: infinity, or zero for a tiny one, as a cast gives.
                    const bool tiny = token.text.find("e-") != std::string_view::npos ||
                                      token.text.find("E-") != std::string_view::npos;
                    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
                }
                literal->setValue(Item::ofDouble(value));
            } else if (token.text.find('.') != std::string_view::npos) {
                const std::optional<Number> number = Number::parseDecimal(token.text);
                if (!number) {
                    throw "bad number " + std::string(token.text);
                }
                literal->setValue(Item::ofNumber(*number, ItemType::decimal));
            } else {
                const std::optional<Number> number = Number::parseInteger(token.text);
                if (!number) {
                    throw "bad number " + std::string(token.text);
                }
                literal->setValue(Item::ofNumber(*number, ItemType::integer));
            }
            ++m_at;
            return literal;
        }
        if (token.type == Token::Type::variable) {
            // Every variable reference increases the count that parsePath, parsePredicates and
            // parseComparison compare against.
            ++m_references;
            ExprPtr variable = make(Expr::Kind::variable);
            variable->name = internName(token.text);
            ++m_at;
            return variable;
        }
        if (is(symbol("."))) {
            ++m_at;
            return make(Expr::Kind::contextItem);
        }
        if (is(symbol("("))) {
            ++m_at;
            // "()" is the empty sequence; any other parenthesized expression is wrapped below.
            if (is(symbol(")"))) {
                ++m_at;
                return make(Expr::Kind::sequence);
            }
            ExprPtr inner = parseExpr();
            expectSymbol(")");
            // Kept as a sequence of one, so that "(a/b)[1]" filters the whole path.
            ExprPtr group = make(Expr::Kind::sequence);
            group->children.push_back(std::move(inner));
            return group;
        }
        if (token.type == Token::Type::name && is(symbol("("), 1)) {
            std::string_view name = token.text;
            // Only the "fn:" prefix is removed; any other prefix is looked up as part of the name.
            if (name.starts_with("fn:")) {
                name.remove_prefix(3);
            }
            const std::optional<FunctionSignature> signature = functionSignature(name);
            if (!signature) {
                throw "unknown function " + std::string(name);
            }
            m_at += 2;
            ExprPtr call = make(Expr::Kind::call);
            call->name = signature->name;
            call->function = signature->function;
            if (!is(symbol(")"))) {
                // Arguments are single expressions, so the commas between them separate arguments
                // instead of forming a sequence.
                call->children.push_back(parseSingle());
                while (is(symbol(","))) {
                    ++m_at;
                    call->children.push_back(parseSingle());
                }
            }
            expectSymbol(")");
            const int count = static_cast<int>(call->children.size());
            // The argument count is checked against the signature only after every argument has
            // been read.
            if (count < signature->minArguments || count > signature->maxArguments) {
                throw "wrong number of arguments to " + std::string(name);
            }
            // The word list is split into a set only when it is a literal, which is known at parse
            // time.
            if (name == "contains" && call->children[0]->kind == Expr::Kind::literal) {
                const Expr &probe = *call->children[1];
                if (probe.kind == Expr::Kind::call && probe.name == "concat" &&
                    probe.children.size() == 3 && probe.children[0]->kind == Expr::Kind::literal &&
                    probe.children[0]->value().type == ItemType::string &&
                    probe.children[0]->value().text == " " &&
                    probe.children[2]->kind == Expr::Kind::literal &&
                    probe.children[2]->value().type == ItemType::string &&
                    probe.children[2]->value().text == " ") {
                    // contains(' A B C ', concat(' ', x, ' ')): x is one of the words.
                    // The literal's text stays where it is: its node is never moved.
                    call->words =
                        std::make_unique<const WordSet>(call->children[0]->value().text.view());
                }
            }
            // A literal pattern is compiled once here, so a bad pattern fails the parse.
            if (name == "matches" && call->children[1]->kind == Expr::Kind::literal) {
                compileRegex(*call, call->children[1]->value().text.view());
            }
            return call;
        }
        throw "unexpected '" + std::string(token.text) + "'";
    }

    static void compileRegex(Expr &call, std::string_view pattern)
    {
        std::optional<XPathRegex> regex = XPathRegex::compile(pattern);
        if (!regex) {
            throw "bad pattern " + std::string(pattern);
        }
        call.regex = std::make_unique<const XPathRegex>(std::move(*regex));
    }

    std::string_view m_text;
    Tokenizer m_tokenizer; // what the tokens refer to
    // The buffers of the thread's parser, kept from one expression to the next: a parse
    // does not start another.
    static thread_local std::vector<Token> t_tokens;
    static thread_local std::vector<std::size_t> t_ends;
    static thread_local std::vector<std::uint32_t> t_referencesAfter;
    std::vector<Token> &m_tokens = t_tokens;
    std::vector<std::size_t> &m_ends = t_ends; // see parsePath
    std::vector<std::uint32_t> &m_referencesAfter = t_referencesAfter;
    // m_at is the index of the next unread token in m_tokens.
    std::size_t m_at = 0;
    int m_depth = 0;
    // The variable references read so far: an expression names a variable when the count
    // grew while it was read (cheaper than looking through it, at every level, afterwards).
    std::uint32_t m_references = 0;
    // The namespace map is referenced, not copied; parseNameTest reads it while name tests are
    // parsed.
    const Namespaces &m_namespaces;
    std::pmr::memory_resource &m_arena; // the expression's nodes'
};

thread_local std::vector<Token> Parser::t_tokens;
thread_local std::vector<std::size_t> Parser::t_ends;
thread_local std::vector<std::uint32_t> Parser::t_referencesAfter;

} // namespace

// The node's vectors all allocate from the same arena as the node itself.
Expr::Expr(Kind k, std::pmr::memory_resource *arena)
    : kind(k), children(arena), positional(arena), predicateKeys(arena), prefixKeys(arena)
{
    if (kind == Kind::step) {
        // The increment is atomic, so parsers on different threads never hand out the same
        // stepIndex.
        stepIndex = steps++;
    }
}

WordSet::WordSet(std::string_view list)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < list.size();) {
        // std::min turns npos into the text's size, so the last word ends at the end of the text;
        // double spaces and spaces at either end give empty pieces, which are not counted.
        const std::size_t end = std::min(list.find(' ', at), list.size());
        count += end > at ? 1 : 0;
        at = end + 1;
    }
    // The slot count is a power of two, at least 16 and at least twice the number of words. For '
    // A B C ', 3 words give 16 slots; 20 words give 64.
    std::size_t size = 16;
    while (size < count * 2) {
        size *= 2;
    }
    m_slots.resize(size);
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = std::min(list.find(' ', at), list.size());
        if (end > at) {
            const std::string_view word = list.substr(at, end - at);
            std::size_t slot = std::hash<std::string_view>{}(word) & (size - 1);
            // Linear probing: a duplicate word stops at its own slot and is stored only once.
            while (!m_slots[slot].empty() && m_slots[slot] != word) {
                slot = (slot + 1) & (size - 1);
            }
            m_slots[slot] = word;
        }
        at = end + 1;
    }
}

bool WordSet::contains(std::string_view word) const
{
    // An empty word is never present, because an empty slot marks a free slot.
    if (word.empty()) {
        return false;
    }
    const std::size_t mask = m_slots.size() - 1;
    // Probing stops at the first empty slot, and one always exists because the slots outnumber the
    // words.
    for (std::size_t slot = std::hash<std::string_view>{}(word)&mask; !m_slots[slot].empty();
         slot = (slot + 1) & mask) {
        if (m_slots[slot] == word) {
            return true;
        }
    }
    return false;
}

Expr::~Expr()
{
    if (m_value) {
        // Only the Item's destructor runs; its memory stays in the arena until the arena is freed.
        m_value->~Item();
    }
}

void Expr::setValue(Item value)
{
    if (m_value) {
        *m_value = std::move(value);
        return;
    }
    // The Item is taken from the memory resource the children use, which is the arena the node
    // lives in.
    void *place = children.get_allocator().resource()->allocate(sizeof(Item), alignof(Item));
    m_value = new (place) Item(std::move(value));
}

void ExprDestroy::operator()(Expr *expr) const noexcept
{
    // Only the destructor runs; the node's memory belongs to the arena.
    expr->~Expr();
}

std::pair<std::string_view, std::uint32_t> internNumberedName(std::string_view name)
{
    // Names have their own table, separate from internPrefix's, with their own numbering from 1.
    static TextTable names(1024);
    return names.intern(name);
}

std::string_view internName(std::string_view name)
{
    return internNumberedName(name).first;
}

XPath::XPath(std::unique_ptr<std::pmr::monotonic_buffer_resource> arena, ExprPtr expression)
    : m_arena(std::move(arena)), m_expression(std::move(expression))
{}
XPath::XPath(XPath &&) noexcept = default;
XPath &XPath::operator=(XPath &&) noexcept = default;
XPath::~XPath() = default;

std::variant<XPath, std::string> XPath::parse(std::string_view text, const Namespaces &namespaces)
{
    // About what the nodes of an expression of this length take, so that most take one
    // block.
    auto arena = std::make_unique<std::pmr::monotonic_buffer_resource>(
        std::max<std::size_t>(1024, text.size() * 8));
    // The first arena block is 8 bytes per character of text, with a floor of 1024: a
    // 300-character rule starts with 2400 bytes.
    try {
        Parser parser(text, namespaces, *arena);
        ExprPtr expression = parser.parseAll();
        markNameOnly(*expression);
        // The XPath keeps the arena alive for as long as the tree whose nodes live in it.
        return XPath(std::move(arena), std::move(expression));
    } catch (const std::string &error) {
        return error;
    }
}

} // namespace vellora::rules
