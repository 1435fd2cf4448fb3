// Internal contract between the parts of the window texts page (page 22x):
// the page's state and entry fields, the windows the all-windows option
// reaches, and the layout, store and defaults of each mode. Included only by
// dialogs/window_texts_*.cpp; other code sees dialogs/window_texts_page.h.
#pragma once

#include <limits>
#include <string>

#include "core/model.h"
#include "dialogs/window_texts_page.h"

namespace sorvan::window_texts {

inline constexpr int kPage = kWindowTextsPage;
inline constexpr const char* kField = "ed221";  // the numbered entry fields
inline constexpr int kNoWindow = 255;           // no label waits for a click
// A count with no limit of its own is stored as typed (up to the largest
// finite number); the drawing holds it to the tick tables.
inline constexpr double kNoTickLimit = std::numeric_limits<double>::max();

// What the page keeps while it is shown (window_texts_page.cpp).
struct PageState {
  int mode = 0;
  int fields = 0;            // entry fields of a label mode
  bool labelAdded = false;   // a label mode added its new label
  bool allWindows = false;   // the all-windows option, kept between showings
};
PageState& State();

inline bool IsMultiView(int kind) { return kind >= ColourMap && kind <= MirroredWaterfall; }
inline bool IsWaterfall(int kind) { return kind == Waterfall || kind == MirroredWaterfall; }

// ---- Reading and writing the page's entries (window_texts_fields.cpp) ----

std::string Num(double v);
std::string WithoutMnemonic(const std::string& text);
std::string Field(int k);
double FieldValue(int k);
// Whether field k holds a number (a text such as "NaN" would read as 0).
bool FieldIsNumber(int k);
bool Checked(const char* name);
// A check box's value, or `keep` when the page does not show that box.
Byte CheckOr(const char* name, Byte keep);
// A count typed into field k, whole and held to 1..cap; the field shows the
// count kept.
double TickCountField(int k, double cap);

// ---- The windows the all-windows option reaches (window_texts_all_windows.cpp) ----

// Open windows of w's family on the same measurement grid, w excluded.
bool SameGridAs(int w, int v);
void RedrawOpenWindows();

// ---- The Cancel copy of the axis and member modes (window_texts_cancel_copy.cpp) ----

void TakeCancelCopy(int w);
void PutBackCancelCopy(int w);

// ---- Annotation and title labels (window_texts_labels.cpp) ----

bool IsLabelMode(int mode);
// Adds the mode's new empty label to w (refused with a message when w holds
// 100) and counts the fields the page shows.
void AddModeLabel(int w);
void BuildLabelPage(int w);
void StoreLabels(int w);
// Cancel: deletes the label the mode added, if it did.
void DropAddedLabel(int w);

// ---- Member labels and member axis (window_texts_members.cpp) ----

bool IsMemberMode(int mode);
void CountMemberColumns(int fieldCount, int& columns, int& rows);
void BuildMemberLabelsPage(int w);
void BuildMemberAxisPage(int w);
void StoreMembers(int w);
void MemberDefaults(WindowRecord& win, Byte grid);

// ---- Energy axis (window_texts_energy_axis.cpp) ----

void BuildEnergyAxisPage(int w);
bool StoreEnergyAxis(int w);
void EnergyDefaults(WindowRecord& win);

// ---- Intensity axis (window_texts_intensity_axis.cpp) ----

void BuildIntensityAxisPage(int w);
bool StoreIntensityAxis(int w);
void IntensityDefaults(WindowRecord& win);

}  // namespace sorvan::window_texts
