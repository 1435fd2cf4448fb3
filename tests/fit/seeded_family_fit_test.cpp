// Seeded families of peak fits judged at their ends by an independent solver:
// tools/fit_ends_judge.py writes the cases (counts, start, scales, limits in
// the fit-vector layout; Doniach-Sunjic fits with the background fitted,
// doublets, peaks relative to the first and relative doublets of both
// shapes), runs this test on them and polishes every end the fit writes with
// a bounded solver from that end. Each case is fitted from the menu as a
// user fits it (menu_fit_fixture.h), two rounds of up to 200 trials; then Fit
// again is pressed three times on the finished page. The ends are read from
// the window's table, with the limits its pages took. The CTest tests
// fit_ends_judged* run families so; run alone, without the script's files,
// this test has nothing to do.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/model.h"
#include "menu_fit_fixture.h"

namespace sorvan {
namespace {

constexpr int kPresses = 3;

using menufit::FamilyCase;

bool ReadCase(std::istream& in, FamilyCase* c) {
  std::string word;
  if (!(in >> word) || word != "case") return false;
  int relative = 0, doublet = 0, background = 0, tail = 0;
  in >> c->number >> c->shape >> relative >> doublet >> background >> tail >> c->peaks >> c->points >> c->step;
  c->relative = relative, c->doublet = doublet, c->background = background, c->tail = tail;
  const int N = 10 * c->peaks, P = N + 6;
  auto read = [&in](std::vector<double>& v, int count) {
    v.assign(count + 1, 0.0);
    for (int i = 1; i <= count; ++i) in >> v[i];
  };
  read(c->counts, c->points);
  read(c->p, P);
  read(c->scale, P);
  read(c->lower, N);
  read(c->upper, N);
  return static_cast<bool>(in);
}

void WriteEnd(std::FILE* out, int number, int press, double chi2, const std::vector<double>& p) {
  std::fprintf(out, "end %d %d %.17g", number, press, chi2);
  for (std::size_t k = 1; k < p.size(); ++k) std::fprintf(out, " %.17g", p[k]);
  std::fprintf(out, "\n");
  std::fflush(out);
}

class SeededFitFamily : public menufit::MenuFitTest {};

TEST_F(SeededFitFamily, FitsEachCaseAndPressesFitAgainWritingTheEnds) {
  const char* casesPath = std::getenv("SORVAN_FIT_CASES");
  const char* endsPath = std::getenv("SORVAN_FIT_ENDS");
  if (casesPath == nullptr || endsPath == nullptr) {
    GTEST_SKIP() << "run by tools/fit_ends_judge.py, which writes the cases and judges the ends";
  }
  std::ifstream in(casesPath);
  ASSERT_TRUE(in) << casesPath;
  std::FILE* out = std::fopen(endsPath, "w");
  ASSERT_NE(out, nullptr) << endsPath;
  FamilyCase c;
  int cases = 0;
  while (ReadCase(in, &c)) {
    ++cases;
    SCOPED_TRACE("case " + std::to_string(c.number));
    FitFromTheMenu(c, kPresses, [this, &c, out](int w, int press) {
      if (press == 0) {
        const auto [lower, upper] = LimitsOf(w, c);
        std::fprintf(out, "limits %d", c.number);
        for (const auto* v : {&lower, &upper}) {
          for (std::size_t k = 1; k < v->size(); ++k) std::fprintf(out, " %.17g", (*v)[k]);
        }
        std::fprintf(out, "\n");
      }
      WriteEnd(out, c.number, press, Win[w].FitChi2, EndOf(w, c));
    });
    if (HasFatalFailure()) break;
  }
  std::fclose(out);
  EXPECT_GT(cases, 0);
}

}  // namespace
}  // namespace sorvan
