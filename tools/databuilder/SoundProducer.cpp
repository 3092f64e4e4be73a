#include "tools/databuilder/Producers.h"

namespace databuilder {

// Not written yet: adds nothing, so that `restool check` lists its items as missing.
void AddSounds(BuildContext& /*context*/, ModuleData& /*module0*/, ModuleData& /*module4*/) {}

}  // namespace databuilder
