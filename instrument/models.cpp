/*
 * Searches the constant table kModels by name or by ceiling; results point into it, so callers
 * never free them.
 */
#include "instrument/models.h"

#include "instrument/text.h"

#include <iterator>
#include <string>

namespace instrument {

const Model* modelNamedIn(std::string_view identification) {
    // Walking backwards lets the later entry win.
    for (auto m = std::rbegin(kModels); m != std::rend(kModels); ++m)
        if (rq7310::findNoCase(identification.data(), identification.size(), m->name) != std::string::npos) return &*m;
    return nullptr;
}

const Model& modelWithCeiling(double maxFrequency) {
    // Compared exactly: 50000000.0 finds RQ7320, but 49999999.0 falls through to RQ7310.
    for (const Model& m : kModels)
        if (m.maxFrequency == maxFrequency) return m;
    return kModels[0];
}

}   // namespace instrument
