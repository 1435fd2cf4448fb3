// The peak type a window's stored type name stands for: the names of the
// current language, a name of another language, and a language whose two
// names are alike (none loaded), where every question must get one answer.
#include <gtest/gtest.h>

#include <string>

#include "core/model.h"
#include "core/peak_type.h"

namespace sorvan {
namespace {

TEST(PeakType, EachNameStandsForOneType) {
  const struct {
    const char* singletText;
    const char* doubletText;
    const char* name;
    PeakTypeCode type;
  } cases[] = {
      {"Peak", "Doublet", "Peak", PeakTypeSinglet},
      {"Peak", "Doublet", "Doublet", PeakTypeDoublet},
      {"Peak", "Doublet", "Einzelpeak", PeakTypeNeither},
      {"Peak", "Doublet", "", PeakTypeNeither},
      {"Peak", "Doublet", "doublet", PeakTypeNeither},
      // No language loaded: a new fit's empty name is single peaks, for the
      // fit as for its pages.
      {"", "", "", PeakTypeSinglet},
  };
  for (const auto& c : cases) {
    InitialiseModel();
    G.MessageTexts[PeakTypeSinglet] = c.singletText;
    G.MessageTexts[PeakTypeDoublet] = c.doubletText;
    EXPECT_EQ(PeakTypeOf(c.name), c.type) << "'" << c.name << "' with '" << c.singletText << "'";
  }
}

// A type name read from a file written in any language: a doublet name is
// the doublet of the language now loaded, every other name stays as written.
TEST(PeakType, AStoredNameBeginningWithDIsTheDoubletOfTheLanguageLoaded) {
  const struct {
    const char* stored;
    const char* kept;
  } cases[] = {
      {"Doublet", "Dublett"},
      {"Dublett", "Dublett"},
      {"Peak", "Peak"},
      {"Single peaks", "Single peaks"},
      {"doublet", "doublet"},
      {"", ""},
  };
  for (const auto& c : cases) {
    InitialiseModel();
    G.MessageTexts[PeakTypeSinglet] = "Einzelpeak";
    G.MessageTexts[PeakTypeDoublet] = "Dublett";
    EXPECT_EQ(PeakTypeNameOfStored(c.stored), c.kept) << "'" << c.stored << "'";
  }
}

}  // namespace
}  // namespace sorvan
