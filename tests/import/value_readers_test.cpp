// The value readers that most import readers share: lines or fields, the
// lines dropped after each value, reversed order, and a file that ends early.
#include <gtest/gtest.h>

#include "core/count_rate.h"
#include "import/reader_support.h"
#include "tests/import/vamas_fixture.h"

using namespace sorvan;

namespace {

class ValueReadersTest : public importtest::ImportTest {
 protected:
  void Open(const std::string& text) { plat::OpenInput(1, WriteVamas(text, "values.txt")); }
  // VamasVariableCount is global and the cases below set it, so it is reset here to keep one
  // test's count out of the next.
  void TearDown() override {
    VamasVariableCount = 0;
    importtest::ImportTest::TearDown();
  }
};

struct ReadCase {
  const char* what;
  int k;
  double variables;
  const char* text;
  int points;
  std::vector<double> expected;  // points 1..n
};

TEST_F(ValueReadersTest, ReadsLinesOrFieldsAsTheSpectrumNumberSays) {
  // Spectrum 3 reads the whole line '12.5,7' as 12.5 and the next line as 8, while spectrum 7
  // takes the second field, 7; with three variables each value is followed by two dropped lines.
  const ReadCase cases[] = {
      {"spectra 1-4 take a whole line", 3, 0, "12.5,7\r\n8\r\n", 2, {12.5, 8}},
      {"spectra 5 on take a field", 7, 0, "12.5,7\r\n8\r\n", 2, {12.5, 7}},
      {"three variables drop two lines", 1, 3, "1\r\nx\r\ny\r\n2\r\nx\r\ny\r\n", 2, {1, 2}},
      {"one variable drops nothing", 1, 1, "1\r\n2\r\n", 2, {1, 2}},
      {"text that is no number", 1, 0, "abc\r\n5\r\n", 2, {0, 5}},
      {"file ends early", 1, 0, "4\r\n", 3, {4, 0, 0}},
      {"no points", 1, 0, "4\r\n", 0, {}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.text);
    // The reader takes the point count from the spectrum's header slot, not from the text: with 3
    // points and one line, 'file ends early' gets 4, 0, 0.
    ImportedHeader[HeaderIndexOfSpectrum(c.k)].PointCount = static_cast<Int16>(c.points);
    VamasVariableCount = c.variables;
    ReadImportedValues(c.k);
    ASSERT_EQ(ImportedValues[c.k].Upper(), c.points);
    // Point 0 stays 0; the values are numbered from 1 up to Upper().
    EXPECT_EQ(ImportedValues[c.k][0], 0);
    for (int i = 1; i <= c.points; ++i) EXPECT_EQ(ImportedValues[c.k][i], c.expected[i - 1]) << i;
    plat::Close(1);
  }
}

TEST_F(ValueReadersTest, CountsPerSecondDivisorNeverZero) {
  // The divisor is scans times dwell, 10 × 0.2 = 2; a zero on either side gives 1 instead of a
  // product of 0.
  EXPECT_EQ(CountsPerSecondDivisor(10, 0.2), 2);
  EXPECT_EQ(CountsPerSecondDivisor(0, 0.2), 1);
  EXPECT_EQ(CountsPerSecondDivisor(10, 0), 1);
}

}  // namespace
