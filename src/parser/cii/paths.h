// SPDX-License-Identifier: MIT
// The CII reader's value primitives, each read along a chain of child steps from the
// record's element. For the units of the CII reader only.
#pragma once

#include "parser/xmldocument.h"

#include "model/ubldocumentinfo.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::parser::cii {

// Every read is a chain of child steps from the record's element. CII repeats element names
// at line and header level (IDs, referenced documents, allowances, a party's URIIDs), and
// the line items come before the header, so "the first match anywhere below" would find a
// line's element, the profile's ID or the contact's e-mail instead of the header's value.
using Path = std::initializer_list<std::string_view>;

// The elements at `path` below `context`, in document order.
std::vector<XmlNode> all(const XmlNode &context, Path path);

// The first element at `path` below `context` in document order.
std::optional<XmlNode> first(const XmlNode &context, Path path);

// The trimmed text of the element, of the first element at `path`; nullopt without one.
std::optional<std::string> text(const std::optional<XmlNode> &element);
std::optional<std::string> text(const XmlNode &context, Path path);

// The text of the first of two paths that exists.
std::optional<std::string> textEither(const XmlNode &context, Path preferred, Path otherwise);

// The decimal the text reads as (see model::Decimal::parse); nullopt without an element and
// for an empty text.
std::optional<model::Decimal> decimal(const std::optional<XmlNode> &element);
std::optional<model::Decimal> decimal(const XmlNode &context, Path path);

// The attribute `name` of the first element at `path`, as written.
std::optional<std::string> attribute(const XmlNode &context, Path path, std::string_view name);

// The currency beside an amount: CII writes no currencyID on amounts, the invoice currency
// stands for all of them. Only where the amount is there.
std::optional<std::string> currencyIfPresent(const XmlNode &context, Path path,
                                             const std::optional<std::string> &currency);

// True exactly for "true" and "1", whatever the case, as for a UBL indicator.
std::optional<bool> indicator(const XmlNode &context, Path path);

// A date element's day: its DateTimeString (DateString for the tax point) in format 102,
// YYYYMMDD, a real calendar day. Any other form is no date.
std::optional<model::Date> date(const XmlNode &context, Path path);

} // namespace vellora::parser::cii
