// Numbered messages and information boxes: the text is composed from the
// language texts and the fields of a window, then shown in the platform's
// modal message box. Where a language text is empty (no language file read
// yet, or a file that ended early) a built-in English wording stands in, so
// that no box is ever shown without words.
#include "core/messages.h"

#include <cmath>
#include <map>
#include <utility>

#include "core/background_kinds.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/program_exit.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace sorvan {

namespace {

// Every line break built in this file is this one carriage return. Two in a row (br2, or
// std::string(2, kLineBreak)) leave an empty line between paragraphs of a box.
constexpr char kLineBreak = '\r';

// English wordings used while a language text is empty.
const std::map<int, const char*> kCaptionFallback = {
    {2, "Do you really want to quit?"},
    {3, "Maximum"},
    {4, "Minimum"},
    {5, "at binding energy"},
    {6, "Iterations"},
    {7, "No free window:"},
    {8, "at most"},
    {9, "windows can be open"},
    {10, "Close a window first."},
    {11, "Not enough free disk space for the export."},
    {12, "Unexpected data format."},
    {13, "The file (or the spectrum) does not have the expected form."},
    {17, "These regions of the file were left out:"},
};
// Keys are indexes into G.MessageTexts. They cover the words that ProcessingSummary,
// AcquisitionText, the description box, the energy-correction box and ReportRunFailure ask for.
const std::map<int, const char*> kMessageFallback = {
    {8, "Derivative"},         {9, "Smoothing"},     {10, "Satellite removal"},
    {12, "Excitation energy"}, {17, "Scale"},        {19, "Shift"},
    {81, "Name"},              {96, "Comment"},      {97, "Date"},
    {98, "Energy from"},       {99, "Energy to"},    {100, "Dwell time"},
    {101, "Scans"},            {102, "Energy step"}, {103, "Pass energy"},
    {116, "Points"},           {117, "Energy shift"}, {118, "Technique"},
    {119, "Source"},
    {128, "The run stopped at this step:"},
};
// Keys are indexes into G.LabelTexts and need not be in order, since the map sorts them. Entries
// 6, 39 and 43 serve FitFailureText; 126 and 127 form the better-fit question.
const std::map<int, const char*> kLabelFallback = {
    {14, "at kinetic energy"},
    {22, "The operation cannot be carried out."},
    {33, "Series of windows"},
    {34, "Partial region"},
    {35, "Negated"},
    {36, "Satellites removed on a temporary background"},
    {37, "Peak fit"},
    {38, "Series finished."},
    {69, "The file could not be written."},
    {72, "The line file does not exist."},
    {6, "The fit cannot tell its free parameters apart: peaks or partners lie on one another or outside the fit region."},
    {39, "The fit region holds no more points than the fit has free parameters."},
    {43, "The fit region lies outside the spectrum or the peak table does not match the fit."},
    {61, "Error estimate: profile of parameter"},
    {94, "Inconsistent input: please check the values."},
    {100, "Error estimation failed (negative variance)."},
    {126, "The profile analysis found a better fit."},
    {127, "Take over the better parameters?"},
    {147, "The chosen windows do not match."},
};

// Generic over the text table, so the same lookup serves captions, messages, labels and menu
// texts. The table's own text wins when it is non-empty. Otherwise the fallback map's wording is
// used, and an index in neither gives an empty string. For example, Label(147) with an empty
// language text gives "The chosen windows do not match."
template <typename TextTable>
std::string Pick(const TextTable& table, int index, const std::map<int, const char*>& fallback) {
  // A copy, so that the fallback can replace it without touching the language table.
  std::string text = table[index];
  if (text.empty()) {
    auto it = fallback.find(index);
    if (it != fallback.end()) text = it->second;
  }
  return text;
}

// Each accessor ties one language table to its own fallback map. The same index means different
// words in each: Caption(6) is "Iterations", Message(8) is "Derivative", and Label(6) is the
// singular-fit text.
std::string Caption(int i) { return Pick(G.CaptionTexts, i, kCaptionFallback); }
std::string Message(int i) { return Pick(G.MessageTexts, i, kMessageFallback); }
std::string Label(int i) { return Pick(G.LabelTexts, i, kLabelFallback); }

// The words of message 2 for a disk or folder that refused the write. They
// stand in a slot of the menu texts that no menu item uses.
std::string WriteProtectedText() {
  // Built once, on the first call; it only supplies slot 7 when the menu texts leave it empty.
  static const std::map<int, const char*> fallback = {
      {7, "The file could not be written: the disk or folder is write-protected."}};
  return Pick(G.MenuTexts, 7, fallback);
}

// Accepts 0 through kMaxWindows, both ends included. It is the bound checked before Win is indexed
// in SourceTitle and ComposeInfoBox.
bool IsWindowNumber(int w) { return w >= 0 && w <= kMaxWindows; }

// The source path of window w, as the user reads it, as a box title; a
// number outside the window tables (the main window's 101) gives the default
// title.
std::string SourceTitle(int w) { return IsWindowNumber(w) ? plat::ShownPath(Win[w].SourcePath) : std::string(); }

// A number as shown after a blank or a colon: the program's number text
// without its sign blank, so that no double blank appears.
std::string Num(double v) { return plat::Trim(plat::NumberToText(v)); }

// The processing summary of the current window (message 5).
std::string ProcessingSummary() {
  // The heading "Series of windows" comes first. Every step line below is added with a break in
  // front, so the heading keeps the first line even when no step follows.
  std::string text = Label(33) + kLineBreak;
  const int w = G.CurrentWindow;
  // Here the lowest window accepted is 1, not 0 as in IsWindowNumber. Any window outside
  // 1..kMaxWindows gets the heading alone.
  if (w < 1 || w > kMaxWindows) return text;
  const auto& win = Win[w];
  // Puts the break before the text, so the summary never ends with an empty line.
  auto line = [&](const std::string& s) { text += kLineBreak + s; };
  if (win.RegionPartial == 1) line(Label(34));
  // The window's own background, which the series repeats; the name of the
  // background computed last for a window that keeps no recipe.
  if (win.BackgroundState == BackgroundSubtracted || win.BackgroundState == BackgroundDefined)
    line(BackgroundKindOf(win.BackgroundRecipe.Kind) != nullptr ? BackgroundKindName(win.BackgroundRecipe.Kind)
                                                                : G.BackgroundName);
  // Satellite removal is listed after the background, matching the order of the checks below.
  if (win.SatelliteState == SatellitesRemoved) line(Message(10));
  // The temporary-background note appears in two cases. One is when no background was taken but
  // satellites are in any state other than none. The other is a fitted background together with
  // removed satellites.
  if ((win.BackgroundState == BackgroundNone && win.SatelliteState != SatellitesNone) ||
      (win.BackgroundState == BackgroundFitted && win.SatelliteState == SatellitesRemoved))
    line(Label(36));
  // The count is printed through Num, so two derivatives read "Derivative 2x". The same pattern
  // gives the smoothing line.
  if (win.DerivativeCount > 0) line(Message(8) + " " + Num(win.DerivativeCount) + "x");
  if (win.SpectrumNegated > 0) line(Label(35));
  if (win.SmoothCount > 0) line(Message(9) + " " + Num(win.SmoothCount) + "x");
  // ScaleMode holds one value, so at most one of the Shift and Scale lines can appear.
  if (win.ScaleMode == ScaleShifted) line(Message(19));
  if (win.ScaleMode == ScaleByTypedValue || win.ScaleMode == ScaleByPickedPoint) line(Message(17));
  // The operation name comes from the global G.ArithmeticOperationName, not from the window. It
  // names whichever arithmetic was done last.
  if (win.ArithmeticDone != 0) line(G.ArithmeticOperationName);
  // Label 37 closes the list whenever the window holds a fit.
  if (win.HasFit != 0) line(Label(37));
  return text;
}

// Half up to 0.001 eV, as the acquisition box shows binding energies.
double RoundToMilli(double v) { return std::floor(v * 1000.0 + 0.5) / 1000.0; }

// The header keeps kinetic energies. In axis mode 0 both ends become binding energies, excitation
// minus kinetic, rounded to 0.001 eV. For example, an excitation of 1486.6 and an EndEnergy of
// 1386.6 give "Energy from 100 eV". EndEnergy always fills the "from" line and StartEnergy the
// "to" line.
std::string AcquisitionText(int w) {
  const auto& h = Win[w].SpectrumHeader;
  double e1 = h.EndEnergy;
  double e2 = h.StartEnergy;
  // Only mode 0 converts. Any other mode shows the header's kinetic values unchanged.
  if (G.EnergyAxisMode == 0) {
    e1 = RoundToMilli(h.ExcitationEnergy - h.EndEnergy);
    e2 = RoundToMilli(h.ExcitationEnergy - h.StartEnergy);
  }
  // Lines of one pair are split by one break and pairs by two. The result is five paragraphs:
  // excitation/source, range, points/step, scans/dwell, technique/pass energy.
  const std::string br(1, kLineBreak);
  const std::string br2 = br + br;
  return Message(12) + ": " + Num(h.ExcitationEnergy) + " eV" + br + Message(119) + " " + h.SourceInfo +
         br2 + Message(98) + " " + Num(e1) + " eV" + br + Message(99) + " " + Num(e2) + " eV" +
         br2 + Message(116) + " " + Num(h.PointCount) + br + Message(102) + " " + Num(h.EnergyStep) + " eV" +
         br2 + Message(101) + " " + Num(h.ScanCount) + br + Message(100) + " " + Num(h.DwellTime) + " s" +
         br2 + Message(118) + " " + h.Technique + br + Message(103) + " " + Num(h.PassEnergy) + " eV";
}

// The window stores the energies of its maximum and minimum as binding energies. Only axis mode 1
// converts them to kinetic, by subtracting from the excitation energy, and swaps the wording to
// Label 14. Any other mode keeps the binding values with Caption 5.
std::string ExtremesText(int w) {
  const auto& win = Win[w];
  // The intensity unit follows G.CpsMode: 1 gives cps, and every other value gives Counts.
  const std::string unit = G.CpsMode == 1 ? " cps" : " Counts";
  const std::string br(1, kLineBreak);
  std::string energyWord = Caption(5);
  double atMax = win.MaxBindingEnergy;
  double atMin = win.MinBindingEnergy;
  if (G.EnergyAxisMode == 1) {
    energyWord = Label(14);
    atMax = win.SpectrumHeader.ExcitationEnergy - win.MaxBindingEnergy;
    atMin = win.SpectrumHeader.ExcitationEnergy - win.MinBindingEnergy;
  }
  return Caption(3) + " = " + plat::Left(Num(win.IntensityMax), 10) + unit + br +
         energyWord + " " + Num(atMax) + " eV" + br +
         Caption(4) + " = " + plat::Left(Num(win.IntensityMin), 10) + unit + br +
         energyWord + " " + Num(atMin) + " eV";
}

// Shows the box and returns the answer: 1 OK, 2 Cancel.
int Ask(const BoxContent& box) {
  // okCancel picks the platform's button set. An empty title leaves the platform's default title.
  return plat::MessageBox(box.text, box.okCancel ? plat::kMessageOkCancel : plat::kMessageOk, box.title);
}

// Fixed texts of the file messages, by language (0 German, 1 English, 2 Spanish).
struct FileWords {
  const char* cannotRead;
  const char* goesOn;
};
// Only index 0 (German) and 2 (Spanish) have their own words. Every other index falls to English.
// These words are built in, so they show even before any language file is read.
FileWords FileMessageWords(int languageIndex) {
  switch (languageIndex) {
    case 0:
      return {"Diese Datei konnte nicht vollst\u00E4ndig gelesen werden:",
              "Das Programm arbeitet mit Voreinstellungen weiter."};
    case 2:
      return {"No se pudo leer completamente este archivo:",
              "El programa contin\u00FA" "a con valores predeterminados."};
    default:
      return {"This file could not be read completely:", "The program goes on with default values."};
  }
}

// A box that ComposeMessage left unshown is skipped, and no answer is stored. Only the summary and
// the windows-differ questions write their answer to G.MessageAnswer. Other messages leave
// whatever answer it held before.
void Show(int code, const BoxContent& box) {
  if (!box.shown) return;
  const int answer = Ask(box);
  if (code == MessageProcessingSummary || code == MessageWindowsDiffer)
    G.MessageAnswer = static_cast<std::int16_t>(answer);
}

}  // namespace

// The box starts shown, and only the default branch clears that. Any code without a case yields a
// hidden box, and Show then displays nothing.
BoxContent ComposeMessage(int code, int window) {
  BoxContent box;
  box.shown = true;
  const std::string br(1, kLineBreak);
  switch (code) {
    case MessageNoFreeWindow:
      // One line holds Caption 7, Caption 8, the window limit, Caption 9 and "!". Caption 10
      // follows on the next line.
      box.text = Caption(7) + " " + Caption(8) + " " + std::to_string(kMaxWindows) + " " + Caption(9) + "!" + br +
                 Caption(10);
      break;
    case MessageNotWritten: box.text = Caption(11); break;
    case MessageUnexpectedData: box.text = Caption(12) + br + Caption(13); break;
    case MessageNotPossible: box.text = Label(22); break;
    // The only message with a title and OK/Cancel together. The title is the window's source path,
    // and Show keeps the answer in G.MessageAnswer.
    case MessageProcessingSummary:
      box.text = ProcessingSummary();
      box.title = SourceTitle(window);
      box.okCancel = true;
      break;
    case MessageSeriesFinished:
      box.text = Label(38);
      box.title = SourceTitle(window);
      break;
    // OK/Cancel with no title; the answer likewise goes to G.MessageAnswer.
    case MessageWindowsDiffer:
      box.text = Label(147);
      box.okCancel = true;
      break;
    case MessageFileMissing: box.text = Label(72); break;
    case MessageInconsistent: box.text = Label(94); break;
    case MessageEstimationFailed: box.text = Label(100); break;
    default: box.shown = false; break;
  }
  return box;
}

BoxContent ComposeInfoBox(int code, int window) {
  BoxContent box;
  const std::string br(1, kLineBreak);
  // These five commands share the bounds check and take the spectrum name as the box title. The
  // other info boxes carry no title.
  const bool describesWindow = code == CmdShowDescription || code == CmdShowAcquisition ||
                               code == CmdShowExtremes || code == CmdShowSourceFile ||
                               code == CmdShowEnergyCorrection;
  if (describesWindow) {
    // A window number outside the tables describes nothing; show nothing
    // rather than read outside them.
    if (!IsWindowNumber(window)) return box;
    // Window 0 passes IsWindowNumber, so its table entry is read like any other.
    const auto& win = Win[window];
    box.shown = true;
    box.title = win.SpectrumHeader.Name;
    switch (code) {
      case CmdShowDescription:
        box.text = Message(81) + " " + win.SpectrumHeader.Name + br + Message(96) + " " +
                   win.SpectrumHeader.Comment + br + Message(97) + " " + win.SpectrumHeader.Date;
        break;
      case CmdShowAcquisition: box.text = AcquisitionText(window); break;
      case CmdShowExtremes: box.text = ExtremesText(window); break;
      case CmdShowSourceFile: box.text = plat::ShownPath(win.SourcePath); break;
      case CmdShowEnergyCorrection:
        // The shift shown is the window's own shift plus the global offset. For example, 0.3 and
        // -0.1 together give 0.2 eV.
        box.text = Message(117) + " " + Num(win.EnergyShift + G.GlobalEnergyOffset) + " eV";
        break;
    }
    return box;
  }
  // Only the About box and the two questions are composed here. Any other code yields a box that
  // Show and ShowInfoBox skip.
  switch (code) {
    case CmdAbout:
      box.shown = true;
      box.text = AboutText(G.LanguageIndex);
      break;
    case kExitQuestion:
      box.shown = true;
      box.text = Caption(2);
      box.okCancel = true;
      break;
    case kBetterFitQuestion:
      box.shown = true;
      // The two label texts form the question on two lines.
      box.text = Label(126) + br + Label(127);
      box.okCancel = true;
      break;
    default: break;
  }
  return box;
}

// Indexes 1, 3 and 4 share the English text. Any index beyond 0 to 4 gives an empty string.
std::string AboutText(int languageIndex) {
  const std::string br(1, kLineBreak);
  switch (languageIndex) {
    case 0:
      return "Sorvan: Programm zur Bearbeitung und Auswertung von Photoelektronenspektren" + br +
             "Version 2006" + br + "Autor: das Sorvan-Projekt" + br +
             "Alle Rechte vorbehalten, Sorvan-Projekt, 2006" + br + "Kontakt: die Seite des Sorvan-Projekts";
    case 1:
    case 3:
    case 4:
      return "Sorvan: processing and analysis of photoelectron spectra" + br + "Version 2006" + br +
             "Author: the Sorvan project" + br + "All rights reserved, the Sorvan project, 2006" + br +
             "Contact: the Sorvan project page";
    case 2:
      return "Sorvan: procesamiento y an\u00E1lisis de espectros de fotoelectrones" + br + "Versi\u00F3n 2006" + br +
             "Autor: el proyecto Sorvan" + br + "Todos los derechos reservados, el proyecto Sorvan, 2006" + br +
             "Contacto: la p\u00E1gina del proyecto Sorvan";
    default: return std::string();
  }
}

// Composition and display are split so that the naming and failure variants can extend the text
// before Show.
void ShowMessage(int code, int window) { Show(code, ComposeMessage(code, window)); }

// Writes the message code into G.CommandId first, so the command id already holds it while the box
// is open.
void ShowMessageNoted(int code, int window) {
  G.CommandId = static_cast<std::int16_t>(code);
  ShowMessage(code, window);
}

// The path, as the user reads it, goes on its own line under the message. For a code that composes
// no box, nothing is shown.
void ShowMessageNaming(int code, int window, const std::string& path) {
  BoxContent box = ComposeMessage(code, window);
  box.text += std::string(1, kLineBreak) + plat::ShownPath(path);
  Show(code, box);
}

void ShowMessageNamingNoted(int code, int window, const std::string& path) {
  G.CommandId = static_cast<std::int16_t>(code);
  ShowMessageNaming(code, window, path);
}

// Saves the earlier flag, turns collection on and drops any failure left from before. The
// destructor puts back only the flag. A nested collector therefore restores the outer setting, and
// a collected failure survives until ReportRunFailure or ClearRunFailure.
RunFailureCollector::RunFailureCollector() : previous_(G.CollectRunFailures) {
  G.CollectRunFailures = 1;
  ClearRunFailure();
}

RunFailureCollector::~RunFailureCollector() { G.CollectRunFailures = previous_; }

// Step failures are held back only while collecting and in automatic batch mode. Then just the
// first failure's code and detail are kept and later ones are dropped, with no box. In every other
// case the message is shown at once, with any detail on an extra line.
void ShowStepFailure(int code, int window, const std::string& detail) {
  if (G.CollectRunFailures != 0 && G.BatchMode == BatchAutomatic) {
    if (G.RunFailureCode == 0) {
      G.RunFailureCode = static_cast<Int16>(code);
      G.RunFailureDetail = detail;
    }
    return;
  }
  BoxContent box = ComposeMessage(code, window);
  if (!detail.empty()) box.text += std::string(1, kLineBreak) + detail;
  Show(code, box);
}

// Each FitFailure maps to one label text. The final return covers values outside the three named
// ones.
std::string FitFailureText(FitFailure what) {
  switch (what) {
    case FitFailure::Singular: return Label(6);
    case FitFailure::TooFewPoints: return Label(39);
    case FitFailure::RegionOutside: return Label(43);
  }
  return std::string();
}

// For example, entry 3 gives "Error estimate: profile of parameter 3".
std::string ProfileStepText(int entry) { return Label(61) + " " + std::to_string(entry); }

bool RunFailed() { return G.RunFailureCode != 0; }

void ClearRunFailure() {
  G.RunFailureCode = 0;
  G.RunFailureDetail.clear();
}

// Shows the collected failure once. The text is the message of the stored code, then Message 128
// and the step, then any detail, each on its own line. The record is cleared before the box opens,
// so a second call shows nothing. With no failure, nothing at all happens.
void ReportRunFailure(int window, const std::string& step) {
  if (!RunFailed()) return;
  const std::string br(1, kLineBreak);
  const int code = G.RunFailureCode;
  BoxContent box = ComposeMessage(code, window);
  box.text += br + Message(128) + br + step;
  if (!G.RunFailureDetail.empty()) box.text += br + G.RunFailureDetail;
  ClearRunFailure();
  Show(code, box);
}

// Formatted like Num, with the program's number text and its sign blank trimmed.
std::string IterationCaption(double iteration) {
  return Caption(6) + ": " + plat::Trim(plat::NumberToText(iteration));
}

// Only the exit and better-fit questions store their answer, in G.InfoBoxAnswer. OK (1) to the
// exit question ends the program through ShutdownProgram; Cancel just returns.
void ShowInfoBox(int code, int window) {
  const BoxContent box = ComposeInfoBox(code, window);
  if (!box.shown) return;
  const int answer = Ask(box);
  if (code == kExitQuestion || code == kBetterFitQuestion) G.InfoBoxAnswer = answer;
  if (code == kExitQuestion && answer == 1) ShutdownProgram();
}

// One entry for ShowUnreadFilesMessage: the shown path, with the fault on a second line when one
// is given.
std::string UnreadFileLine(const std::string& shownPath, const std::string& fault) {
  return fault.empty() ? shownPath : shownPath + kLineBreak + fault;
}

// An empty list shows nothing. Otherwise the box holds the heading, one line per entry, an empty
// line and the sentence about default values. It uses built-in words and no title.
void ShowUnreadFilesMessage(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  const FileWords words = FileMessageWords(G.LanguageIndex);
  std::string text = words.cannotRead;
  for (const std::string& p : paths) text += kLineBreak + p;
  text += std::string(2, kLineBreak) + words.goesOn;
  // The fields in this order are shown, text, title and okCancel, here an untitled OK box.
  BoxContent box{true, text, std::string(), false};
  Ask(box);
}

namespace {

// Starts from the not-written message, Caption 11 about disk space, and sets G.CommandId to it. No
// space keeps that text unless the caller supplies its own. Write protection and any other failure
// each get their own wording. The path is always added on a last line.
void ShowNotWritten(const plat::FileError& error, const std::string& diskFull) {
  G.CommandId = MessageNotWritten;
  BoxContent box = ComposeMessage(MessageNotWritten, G.CurrentWindow);
  switch (error.failure()) {
    case plat::FileFailure::NoSpace:
      if (!diskFull.empty()) box.text = diskFull;
      break;
    case plat::FileFailure::WriteProtected: box.text = WriteProtectedText(); break;
    case plat::FileFailure::Other: box.text = Label(69); break;
  }
  box.text += std::string(1, kLineBreak) + plat::ShownPath(error.path());
  Show(MessageNotWritten, box);
}

}  // namespace

// The export passes no disk-full text, so a full disk shows Caption 11.
void ShowFileNotWrittenMessage(const plat::FileError& error) { ShowNotWritten(error, ""); }

// Saving a project replaces the disk-full wording with its own. Language indexes other than 0 and
// 2 get English.
void ShowProjectNotSavedMessage(const plat::FileError& error) {
  switch (G.LanguageIndex) {
    case 0: ShowNotWritten(error, "Nicht genug freier Speicherplatz f\u00FCr das Projekt."); break;
    case 2: ShowNotWritten(error, "No hay espacio libre suficiente para el proyecto."); break;
    default: ShowNotWritten(error, "Not enough free disk space for the project."); break;
  }
}

namespace {

// The program's own words of a box, given in German, English and Spanish:
// those of the language of `LanguageIndex` (English for any other slot).
const char* InTheLanguage(const char* const (&words)[3]) {
  // Index 0 picks German, 2 Spanish, and every other value, including 1, English.
  return words[G.LanguageIndex == 0 ? 0 : G.LanguageIndex == 2 ? 2 : 1];
}

// A box of the program's own words about a project file, naming it.
void ShowProjectWords(const char* const (&words)[3], const std::string& path) {
  // A box of the words, a break and the shown path, with OK only and no title.
  Ask(BoxContent{true, std::string(InTheLanguage(words)) + kLineBreak + plat::ShownPath(path), std::string(), false});
}

}  // namespace

void ShowProjectNameRefusedMessage(const std::string& path) {
  static const char* const kWords[3] = {
      "Der Name eines Projekts muss vor seiner Endung mehr als Punkte enthalten.",
      "A project's name must hold more than points before its extension.",
      "El nombre de un proyecto debe contener algo m\u00E1s que puntos antes de su extensi\u00F3n."};
  ShowProjectWords(kWords, path);
}

void ShowProjectBusyMessage(const std::string& path) {
  static const char* const kWords[3] = {
      "Ein anderes Programm speichert gerade dieses Projekt. Versuchen Sie es erneut, wenn es fertig ist.",
      "Another program is saving this project. Try again when it has finished.",
      "Otro programa est\u00E1 guardando este proyecto. Vuelva a intentarlo cuando haya terminado."};
  ShowProjectWords(kWords, path);
}

// The reason is added as a third line, below the shown path.
void ShowFileNotOpenedMessage(const std::string& path, const std::string& reason) {
  static const char* const kWords[3] = {"Diese Datei konnte nicht ge\u00F6ffnet werden:",
                                        "This file could not be opened:", "No se pudo abrir este archivo:"};
  Ask(BoxContent{true, std::string(InTheLanguage(kWords)) + kLineBreak + plat::ShownPath(path) + kLineBreak + reason,
                 std::string(), false});
}

void ShowLinkRefusedMessage(const std::string& path) {
  static const char* const kWords[3] = {
      "An dieser Stelle des Projekts liegt eine Verkn\u00FCpfung (ein symbolischer Link), der das Programm nicht "
      "folgt.",
      "This place of the project holds a link (a symbolic link), which the program does not follow.",
      "En este lugar del proyecto hay un enlace (un enlace simb\u00F3lico), que el programa no sigue."};
  ShowProjectWords(kWords, path);
}

void ShowProjectFolderGoneMessage(const std::string& folder) {
  static const char* const kWords[3] = {
      "Der Ordner dieses Projekts ist nicht mehr da (umbenannt, verschoben oder entfernt), seit es ge\u00F6ffnet "
      "wurde. Nichts wurde gespeichert.",
      "The folder of this project is gone (renamed, moved or removed) since it was opened. Nothing was saved.",
      "La carpeta de este proyecto ya no est\u00E1 (renombrada, movida o eliminada) desde que se abri\u00F3. No se "
      "guard\u00F3 nada."};
  ShowProjectWords(kWords, folder);
}

void ShowProjectChangedElsewhereMessage(const std::string& path) {
  static const char* const kWords[3] = {
      "Ein anderes Programm hatte dieses Projekt ge\u00E4ndert, seit es hier ge\u00F6ffnet oder gespeichert wurde. "
      "Das Projekt h\u00E4lt jetzt die Fenster dieses Programms; die Kopien, die ein laufendes Programm noch "
      "liest, blieben erhalten.",
      "Another program had changed this project since it was opened or saved here. The project now holds "
      "the windows of this program; the copies a running program still reads were kept.",
      "Otro programa hab\u00EDa modificado este proyecto desde que se abri\u00F3 o guard\u00F3 aqu\u00ED. "
      "El proyecto contiene ahora las ventanas de este programa; las copias que un programa en marcha a\u00FAn "
      "lee se conservaron."};
  ShowProjectWords(kWords, path);
}

// Only BackslashInName gets the renaming advice. Every other reason gets the no-plain-file text.
std::string UnusableFileText(plat::UnusableName why) {
  const bool backslash = why == plat::UnusableName::BackslashInName;
  switch (G.LanguageIndex) {
    case 0:
      return backslash ? "Eine Datei, deren Name \"\\\" enth\u00E4lt, kann nicht verwendet werden: das Programm liest "
                         "\"\\\" als Trennzeichen von Ordnern. Bitte benennen Sie die Datei um."
                       : "Dies ist keine gew\u00F6hnliche Datei (eine benannte Pipe, ein Ger\u00E4t oder ein "
                         "Ordner) und kann nicht gelesen werden.";
    case 2:
      return backslash ? "No se puede usar un archivo cuyo nombre contiene \"\\\": el programa lee \"\\\" como "
                         "separador de carpetas. Cambie el nombre del archivo."
                       : "No es un archivo normal (una tuber\u00EDa con nombre, un dispositivo o una carpeta) y "
                         "no se puede leer.";
    default:
      return backslash ? "A file whose name holds \"\\\" cannot be used: the program reads \"\\\" as a folder "
                         "separator. Please rename the file."
                       : "This is no plain file (a named pipe, a device or a folder) and cannot be read.";
  }
}

// The name is shown as passed, not through ShownPath. G.CommandId records MessageFileMissing.
void ShowUnusableFileMessage(plat::UnusableName why, const std::string& nativeName) {
  G.CommandId = MessageFileMissing;
  Ask(BoxContent{true, UnusableFileText(why) + kLineBreak + nativeName, std::string(), false});
}

// The checks run in this order: no path, an existing file, a folder or special file, and otherwise
// missing. An empty path gives the missing-file message with no path line. A file that exists but
// was not read counts as unexpected data.
void ShowFileNotReadMessage(int window, const std::string& path) {
  if (path.empty()) {
    ShowMessageNoted(MessageFileMissing, window);
  } else if (plat::FileExists(path)) {
    ShowMessageNamingNoted(MessageUnexpectedData, window, path);
  } else if (plat::FolderExists(path) || plat::IsSpecialFile(path)) {
    ShowUnusableFileMessage(plat::UnusableName::NoPlainFile, plat::NativePath(path));
  } else {
    ShowMessageNamingNoted(MessageFileMissing, window, path);
  }
}

namespace {

// A file held more regions or blocks than one import read: the words in
// German, English and Spanish, with "%1" for how many the file holds, "%2"
// for how many were read and "%3" for how many at its end were left out,
// shown in the language of `LanguageIndex`.
void ShowLeftAtTheEnd(const char* const (&words)[3], int read, int inFile) {
  // Only the first occurrence of each mark is replaced. For example, 12 in the file with 8 read
  // turns %1 into 12, %2 into 8 and %3 into 4.
  std::string text = InTheLanguage(words);
  const int numbers[3] = {inFile, read, inFile - read};
  for (int k = 0; k < 3; ++k) {
    const std::string mark = "%" + std::to_string(k + 1);
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), std::to_string(numbers[k]));
  }
  Ask(BoxContent{true, text, std::string(), false});
}

}  // namespace

// The caller gives how many were left out, so the count read is derived from it. With 3 left out
// of 10, %2 becomes 7 and %3 becomes 3.
void ShowRegionsLeftOutMessage(int leftOut, int inFile) {
  static const char* const kWords[3] = {
      "Die Datei enth\u00E4lt %1 Bereiche; die freien Fenster fassen %2.\r%3 Bereiche am Ende der Datei wurden "
      "nicht gelesen.",
      "The file holds %1 regions; the free windows take %2.\r%3 regions at the end of the file were not read.",
      "El archivo contiene %1 regiones; las ventanas libres admiten %2.\rNo se leyeron %3 regiones del final del "
      "archivo."};
  ShowLeftAtTheEnd(kWords, inFile - leftOut, inFile);
}

// Here the caller gives the count read directly, and %3 becomes the file's count minus that.
void ShowBlocksLeftOutMessage(int read, int inFile) {
  static const char* const kWords[3] = {
      "Die Datei enth\u00E4lt %1 Bl\u00F6cke; ein Import liest die ersten %2.\r%3 Bl\u00F6cke am Ende der Datei "
      "wurden nicht gelesen.",
      "The file holds %1 blocks; an import reads the first %2.\r%3 blocks at the end of the file were not read.",
      "El archivo contiene %1 bloques; una importaci\u00F3n lee los primeros %2.\rNo se leyeron %3 bloques del "
      "final del archivo."};
  ShowLeftAtTheEnd(kWords, read, inFile);
}

// At most 20 region names are listed. With 25 regions, the first 20 appear and then a line "...".
// The shown path is added only when one is given.
void ShowRegionsNotReadMessage(int window, const std::vector<std::string>& regions, const std::string& path) {
  constexpr std::size_t kMostNamed = 20;
  const std::string br(1, kLineBreak);
  G.CommandId = MessageUnexpectedData;
  BoxContent box = ComposeMessage(MessageUnexpectedData, window);
  if (!path.empty()) box.text += br + plat::ShownPath(path);
  box.text += br + Caption(17);
  for (std::size_t i = 0; i < regions.size() && i < kMostNamed; ++i) box.text += br + regions[i];
  if (regions.size() > kMostNamed) box.text += br + "...";
  Show(3, box);
}

// Always English, built into the code: this box is shown when the program's settings cannot be
// found. The path is shown exactly as passed.
void ShowStartupFileMessage(const std::string& path) {
  const std::string br(1, kLineBreak);
  BoxContent box{true,
                 "The start-up file that names the program folder could not be read:" + br + path + br + br +
                     "Sorvan cannot find its settings and ends. Run the install step (tools/install.sh) to write it.",
                 std::string(), false};
  Ask(box);
}

}  // namespace sorvan
