// The menu commands that open a page on an open fitted window, each with how
// a user leaves its first page. One table for the tests that must cover
// every such command: tests/shell/all_commands_test.cpp chooses each from
// the menu and leaves its page, and tests/shell/closed_window_commands_test.cpp
// needs a row for each that closes the window at its page. A command that
// comes to open a page is added here, and both tests then ask for it.
#pragma once
#include <vector>

#include "core/menu_commands.h"

namespace shelltest {

// How the first page of a command is left.
enum class PageLeft {
  Esc,           // its cancel button
  Enter,         // its OK: the page has no cancel button
  CountThenEsc,  // OK on the count page of a new fit, then Esc on the limits page after it
};

struct PageCommand {
  int command;
  PageLeft left;
};

inline const std::vector<PageCommand>& PageCommands() {
  using namespace sorvan;
  static const std::vector<PageCommand> commands = {
      // File
      {CmdExportSpectrumTable, PageLeft::Esc},
      {CmdPrintWindow, PageLeft::Esc},
      {CmdPrintFitReport, PageLeft::Esc},
      // Processing
      {CmdBackgroundConstant, PageLeft::Esc},
      {CmdBackgroundLinear, PageLeft::Esc},
      {CmdBackgroundShirley, PageLeft::Esc},
      {CmdBackgroundTougaard, PageLeft::Esc},
      {CmdBackgroundPolyShirley, PageLeft::Esc},
      {CmdRemoveSatellites, PageLeft::Esc},
      {CmdDifferentiate, PageLeft::Esc},
      {CmdSmooth, PageLeft::Esc},
      {CmdShiftSpectrum, PageLeft::Esc},
      {CmdScaleSpectrum, PageLeft::Esc},
      {CmdNormaliseSpectrum, PageLeft::Esc},
      {CmdAddWindow, PageLeft::Esc},
      {CmdSubtractWindow, PageLeft::Esc},
      {CmdMultiplyWindow, PageLeft::Esc},
      {CmdDivideWindow, PageLeft::Esc},
      {CmdCorrectEnergy, PageLeft::Enter},
      // Fit and errors
      {CmdNewFitSinglets, PageLeft::CountThenEsc},
      {CmdNewFitDoublets, PageLeft::CountThenEsc},
      {CmdEditPeakLimits, PageLeft::Esc},
      {CmdEditStartValues, PageLeft::Esc},
      {CmdEditFitBackground, PageLeft::Esc},
      {CmdEstimateErrors, PageLeft::Enter},
      // Series and views
      {CmdProcessSeries, PageLeft::Esc},
      {CmdExportFitTable, PageLeft::Esc},
      {CmdExportFitErrorTable, PageLeft::Esc},
      {CmdPrintFitErrorReport, PageLeft::Esc},
      {CmdStackedView, PageLeft::Esc},
      {CmdWaterfallView, PageLeft::Esc},
      {CmdMirroredWaterfallView, PageLeft::Esc},
      {CmdColourMapView, PageLeft::Esc},
      {CmdCorrectEnergyAll, PageLeft::Enter},
      // Quantification, information, labels
      {CmdQuantify, PageLeft::Esc},
      {CmdIdentifyLines, PageLeft::Esc},
      {CmdAlSatellites, PageLeft::Esc},
      {CmdMgSatellites, PageLeft::Esc},
      {CmdTransmissionFromLines, PageLeft::Esc},
      {CmdEditTitleLabels, PageLeft::Esc},
      {CmdEditAnnotations, PageLeft::Esc},
      {CmdEditEnergyAxis, PageLeft::Esc},
      {CmdEditIntensityAxis, PageLeft::Esc},
      // Options
      {CmdAveragingPoints, PageLeft::Enter},
      {CmdScreenLineStyles, PageLeft::Esc},
      {CmdPrinterLineStyles, PageLeft::Esc},
      {CmdScreenFonts, PageLeft::Esc},
      {CmdPrinterFonts, PageLeft::Esc},
  };
  return commands;
}

}  // namespace shelltest
