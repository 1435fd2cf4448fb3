// The event handlers of this subsystem, entered into the event registry, and
// the parts of a project load that the fit carries out.
#include "core/events.h"
#include "fit/chi_square.h"
#include "fit/transmission_editor.h"
#include "fit/window_fit.h"
#include "import/project_load_steps.h"

namespace sorvan {

void RegisterFitEvents() {
  // A project load evaluates a window's stored peaks, or the transmission
  // function it shows, once and shows the statistics of the fit that was
  // saved.
  ProjectLoadSteps& load = ProjectLoadHooks();
  load.runFitSequence = RunFitSequence;
  load.showFitStatistics = ShowFitStatistics;
  load.showTransmissionFit = ShowStoredTransmissionFit;
}

}  // namespace sorvan
