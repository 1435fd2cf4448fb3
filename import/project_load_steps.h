// The parts of a project load that the subsystems above the import carry out
// on a re-created window; each sets its own at start-up in its
// Register...Events (processing/, fit/, fiterrors/). A part not set is
// skipped.
#pragma once

namespace sorvan {

struct ProjectLoadSteps {
  // Opens window w on the spectrum and background read into the work
  // vectors, as a paste opens it (processing: OpenRestoredSpectrum).
  void (*openRestoredSpectrum)(int w) = nullptr;
  // Evaluates the stored peaks of w once under BatchMode 2 (fit:
  // RunFitSequence), then shows its statistics with the count of trials of
  // the fit that was saved (fit: ShowFitStatistics).
  void (*runFitSequence)(int w) = nullptr;
  void (*showFitStatistics)(int w, double trials) = nullptr;
  // The fit of the transmission function that w keeps, evaluated once with
  // the statistics of the fit that was saved (fit: ShowStoredTransmissionFit).
  void (*showTransmissionFit)(int w, double trials) = nullptr;
  // Builds w's error table from its stored errors (fiterrors: BuildErrorTable).
  void (*buildErrorTable)(int w) = nullptr;
  // Reads the source of w, the last single spectrum made, into the store
  // (processing: ReloadSourceData).
  bool (*reloadSourceData)(int w) = nullptr;
};
ProjectLoadSteps& ProjectLoadHooks();

}  // namespace sorvan
