// The model, the event registry and the test driver for the readers of the
// text formats, with a temporary folder for the files a test writes and
// language texts that name their index (so that messages and pages show).
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/model.h"
#include "core/store.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/language_layout.h"
#include "support/test_support.h"

namespace importtest {

class TextReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::driver::Reset();
    sorvan::InitialiseModel();
    sorvan::BuildEventRegistry();
    using sorvan::G;
    G.CharWidth = 7;
    G.CharHeight = 15;
    G.DialogFontName = "DejaVu Sans";
    G.DialogFontSize = 8;
    languagelayout::NameEachText(G.ButtonTexts, "B");
    languagelayout::NameEachText(G.MessageTexts, "M");
    languagelayout::NameEachText(G.LabelTexts, "L");
    languagelayout::NameEachText(G.CaptionTexts, "C");
    folder_ = testsupport::MakeTempFolder("textimport");
  }
  void TearDown() override {
    plat::driver::Finish();
    plat::CloseAll();
  }

  // Writes `lines` (each ended by CRLF) and returns the program-form path.
  std::string Write(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return WriteText(name, text);
  }
  std::string WriteText(const std::string& name, const std::string& text) {
    const std::string native = folder_ + "/" + name;
    testsupport::WriteFile(native, text);
    return plat::ProgramPath(native);
  }

  // A message box is expected: it is answered, and CommandId names it.
  static void AnswerMessage() { plat::script::AnswerMessage(1); }

  std::string folder_;
};

// Text of `value` in a field of `width` characters, right-aligned.
inline std::string Field(double value, int width, int decimals = 4) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, value);
  return buf;
}

// `text` padded with blanks to `width` characters.
inline std::string Pad(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// An INF header file of one region of three points: region "Qx7" at
// binding energy 368 in steps of 0.5 eV, hv 1486.6 eV.
inline std::string OneRegionInfHeader() {
  std::vector<std::string> lines = {"IDENTIFICATION:", "a", "b", "c", "d",
                                    std::string(31, ' ') + "01.02.2026",
                                    "comment",
                                    std::string(32, ' ') + "Analyser",
                                    "Mag 2" + std::string(27, ' ') + "Input lens",
                                    "Area",
                                    "1486.6" + std::string(26, ' ') + "ESCA",
                                    "1" + std::string(31, ' ') + "Number of acquisition regions",
                                    "1",
                                    "REGION INFORMATION:", "x", "y"};
  for (int j = 1; j <= 38; ++j) {
    std::string item = "item";
    if (j == 3) item = "Qx7";
    if (j == 6) item = "368";
    if (j == 10) item = "0.5";
    if (j == 11) item = "3";
    if (j == 38) item = "20" + std::string(30, ' ') + "Time";
    lines.push_back(item);
  }
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

}  // namespace importtest
