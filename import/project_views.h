// The records of the windows that show no single spectrum: the chemical
// state plot (its list entries) and the multi-spectrum views (their members'
// curves over the region).
#pragma once
#include <string>
#include <vector>

#include "import/project_format.h"
#include "import/project_labels.h"

namespace sorvan::project_records {

struct ChemicalRecord {
  LabelSets labels;
  int count = 0;
  std::string listName;
  std::vector<std::string> entries;
};

struct MultiRecord {
  std::string sourcePath;
  LabelSets labels;
  double energyTotal = 0;
  int regionStart = 0, regionEnd = 0;
  std::string multiSource;
  double pointCount = 0, startEnergy = 0, endEnergy = 0, energyStep = 0, passEnergy = 0,
         excitation = 0, scans = 0, dwell = 0;
  std::string technique, comment, date, sourceInfo;
  double firstEnergy = 0, xLeft = 0, lastEnergy = 0, xRight = 0, yTop = 0, yBottom = 0, xSpan = 0;
  std::string memberAxisTitle;
  std::vector<std::string> names, labelsOfMembers;
  std::vector<std::vector<double>> curves;
};

void WriteChemicalStatePlot(Lines& out, int w);
void WriteMultiSpectrum(Lines& out, int w, const std::string& source);
ChemicalRecord ReadChemicalStatePlot(Rows& in, bool titles);
MultiRecord ReadMultiSpectrum(Rows& in, bool titles);
void RecreateChemicalStatePlot(int w, const ChemicalRecord& r);
// `singleBefore` is the single spectrum this load made last before view w,
// 0 when none: the view takes its source copy as its caption.
void RecreateMultiSpectrum(int w, int kind, const MultiRecord& r, int singleBefore);
// After the load has drawn view w: its axis ends are those of the scale
// shown, computed again by the drawing. The file's are kept with what the
// window holds now, and the save writes the file's again while the window
// still holds those.
void KeepViewAxis(int w, const MultiRecord& r);

}  // namespace sorvan::project_records
