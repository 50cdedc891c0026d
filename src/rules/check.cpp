// SPDX-License-Identifier: MIT
#include "check.h"

#include "embeddedrules.h"
#include "schematron.h"

#include <memory>

namespace vellora::rules {

namespace {

const Schematron &rulesOf(RuleSet set)
{
    static const std::unique_ptr<Schematron> ubl = Schematron::read(detail::embeddedRules("ubl"));
    static const std::unique_ptr<Schematron> cii = Schematron::read(detail::embeddedRules("cii"));
    return set == RuleSet::ubl ? *ubl : *cii;
}

} // namespace

std::vector<Finding> check(const _xmlNode &root, RuleSet set) { return rulesOf(set).check(root); }

RuleSetInfo describe(RuleSet set) { return rulesOf(set).info(); }

} // namespace vellora::rules
