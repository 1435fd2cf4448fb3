// The event handlers of this subsystem, entered into the event registry.
#include "core/events.h"
#include "import/project_load_steps.h"
#include "processing/pages/arithmetic_page.h"
#include "processing/pages/background_page.h"
#include "processing/pages/calibration_page.h"
#include "processing/poly_background.h"
#include "processing/revert.h"
#include "processing/satellite_removal.h"
#include "processing/pages/scale_page.h"
#include "processing/smoothing.h"
#include "processing/snapshot.h"

namespace sorvan {

void RegisterProcessingEvents() {
  RegisterBackgroundPageEvents();
  RegisterScalePageEvents();
  RegisterArithmeticPageEvents();
  RegisterCalibrationPageEvents();
  RegisterConfirmPageEvents();
  RegisterSatellitePageEvents();
  // A project load opens its re-created windows as a paste does and reads
  // the source of its last single spectrum into the store.
  ProjectLoadSteps& load = ProjectLoadHooks();
  load.openRestoredSpectrum = OpenRestoredSpectrum;
  load.reloadSourceData = ReloadSourceData;
}

}  // namespace sorvan
