// SPDX-License-Identifier: MIT
// Every business group and business term of EN 16931, and those of the German extension
// (sub-invoice lines, third-party payments): one table, for readers, labels and checks.
#pragma once

#include <span>
#include <string_view>

namespace vellora::terms {

// The kind of value a business term holds.
enum class DataType
{
    group, // a business group: holds terms, no value of its own
    text,
    code,
    identifier,
    amount,
    unitPriceAmount,
    quantity,
    percentage,
    date,
    documentReference,
    binaryObject,
};

struct TermInfo
{
    std::string_view id;   // "BT-9", "BG-25", "BG-DEX-01", "BT-DEX-002"
    std::string_view name; // the business term's name in the standard, e.g. "Payment due date"
    DataType type;
    int minOccurs;           // 0 or 1
    bool repeatable;         // cardinality 0..n / 1..n
    std::string_view parent; // the enclosing group's ID; "" for the invoice itself
};

// The groups of an invoice line (BG-25) and those of a sub-invoice line (BG-DEX-01, the
// German extension), which hold the same terms (BT-126 …).
struct LineGroupIds
{
    std::string_view line, period, allowance, charge, price, vat, item, attribute;
};
inline constexpr LineGroupIds invoiceLineGroupIds = {"BG-25", "BG-26", "BG-27", "BG-28",
                                                     "BG-29", "BG-30", "BG-31", "BG-32"};
inline constexpr LineGroupIds subInvoiceLineGroupIds = {"BG-DEX-01", "BG-DEX-03", "BG-DEX-04",
                                                        "BG-DEX-05", "BG-DEX-07", "BG-DEX-06",
                                                        "BG-DEX-02", "BG-DEX-08"};

// The whole table, groups and terms, in the standard's order.
std::span<const TermInfo> catalogue();

// The entry of `id`; nullptr for an ID that is not in the table.
const TermInfo *findTerm(std::string_view id);

} // namespace vellora::terms
