// The pages an import asks on: the header data a file does not carry, which
// spectra go into windows and which regions of a depth profile are read.
// The dialogs subsystem owns these pages and sets them here at start-up
// (dialogs/events.cpp); a page not set is not shown, and the reader goes on
// with what the model holds.
#pragma once

namespace sorvan {

struct ImportPages {
  // Page 25x: stores the typed excitation energy in DefaultExcitationEnergy.
  void (*excitationEnergyPage)() = nullptr;
  // Page 26x: shows and edits ImportedHeader[header] in the layout that
  // LineBuffer selects; w is the reader's window.
  void (*headerPage)(int w, int header) = nullptr;
  // Page 6x: the excitation energy and the name of imported spectrum 1.
  void (*parametersPage)(int w) = nullptr;
  // Page 31x: the regions of a depth profile to read (ChosenDepthBlocks);
  // DialogResult 1 after OK or "all blocks".
  void (*blockChoicePage)(int w) = nullptr;
  // Page 2x: the spectra read that go into windows (ChosenBlocks,
  // ChosenBlockCount); DialogResult 1 after OK or "all".
  void (*spectrumChoicePage)() = nullptr;
};
ImportPages& ImportPageHooks();

}  // namespace sorvan
