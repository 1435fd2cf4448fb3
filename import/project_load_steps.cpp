// The parts of a project load that other subsystems carry out (see
// project_load_steps.h).
#include "import/project_load_steps.h"

namespace sorvan {

ProjectLoadSteps& ProjectLoadHooks() {
  static ProjectLoadSteps steps;
  return steps;
}

}  // namespace sorvan
