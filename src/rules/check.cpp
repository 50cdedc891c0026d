// SPDX-License-Identifier: MIT
#include "check.h"

#include "embeddedrules.h"
#include "schematron.h"

#include <memory>

namespace vellora::rules {

namespace {

// Each rule set is read at its first use and lives as long as the process: taking its
// thousands of compiled expressions apart at exit would cost a short run a fifth of its time.
const Schematron &rulesOf(RuleSet set)
{
    if (set == RuleSet::ubl) {
        static const Schematron *const ubl = Schematron::read(detail::embeddedRules("ubl")).release();
        return *ubl;
    }
    static const Schematron *const cii = Schematron::read(detail::embeddedRules("cii")).release();
    return *cii;
}

} // namespace

std::vector<Finding> check(const _xmlNode &root, RuleSet set) { return rulesOf(set).check(root); }

RuleSetInfo describe(RuleSet set) { return rulesOf(set).info(); }

} // namespace vellora::rules
