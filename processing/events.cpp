// The event handlers of this subsystem, entered into the event registry.
#include "core/events.h"
#include "import/formats.h"
#include "processing/pages/arithmetic_page.h"
#include "processing/pages/background_page.h"
#include "processing/pages/calibration_page.h"
#include "processing/poly_background.h"
#include "processing/revert.h"
#include "processing/satellite_removal.h"
#include "processing/pages/scale_page.h"
#include "processing/smoothing.h"

namespace sorvan {

void RegisterProcessingEvents() {
  RegisterBackgroundPageEvents();
  RegisterScalePageEvents();
  RegisterArithmeticPageEvents();
  RegisterCalibrationPageEvents();
  RegisterConfirmPageEvents();
  RegisterSatellitePageEvents();
  // Revert and reload read a window's source file again through the import.
  SourceReaderHook() = ReadSourceAgain;
}

}  // namespace sorvan
