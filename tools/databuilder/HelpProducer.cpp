#include "tools/databuilder/Producers.h"

namespace databuilder {

// Not written yet: writes no help file.
void WriteHelpFile(BuildContext& /*context*/) {}

}  // namespace databuilder
