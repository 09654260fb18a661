// The generator models: one list, the only place their figures are written.
#pragma once

#include <cstddef>
#include <string_view>

namespace instrument {

struct Model {
    const char* name;      // as the identification reply spells it
    double maxFrequency;   // Hz
    int channels;
};

inline constexpr Model kModels[] = {
    {"RQ7310", 25000000.0, 2},
    {"RQ7320", 50000000.0, 2},
};

// The model an identification reply names (without regard to case), nullptr for none. A reply that
// names several is taken for the last of the list.
const Model* modelNamedIn(std::string_view identification);
// The model whose ceiling is `maxFrequency`; the first of the list when none has it.
const Model& modelWithCeiling(double maxFrequency);

}   // namespace instrument
