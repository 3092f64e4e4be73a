#include "tools/databuilder/Producers.h"

namespace databuilder {

// Not written yet: adds nothing, so that `restool check` lists its items as missing.
void AddSpeech(BuildContext& /*context*/, ModuleData& /*module4*/) {}

}  // namespace databuilder
