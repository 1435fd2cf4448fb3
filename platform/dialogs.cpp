// The message box and the common dialogs. Paths leave in program form; the
// folder a file dialog ended in becomes the current folder.
#include "platform/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

#include "platform/app.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/ui_qt.h"

namespace plat {

namespace {
std::vector<MessageRecord> g_messages;
std::string g_currentFolder;

// The folder part of a path in program form ("" when it has none).
std::string FolderOf(const std::string& path) {
  size_t cut = path.find_last_of('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

QStringList NameFilters(const FileDialogSpec& spec) {
  QStringList out;
  for (const auto& [description, mask] : spec.filters) {
    if (description.empty() && mask.empty()) break;
    QStringList patterns;
    for (const QString& p : ui::ToQt(mask).split(';', Qt::SkipEmptyParts)) {
      QString t = p.trimmed();
      // Masks match without regard to case, as on the system they came from.
      patterns << t;
      if (t.toLower() != t) patterns << t.toLower();
      if (t.toUpper() != t) patterns << t.toUpper();
    }
    out << ui::ToQt(description) + " (" + patterns.join(' ') + ")";
  }
  return out;
}

// A chosen name the program cannot use: "*" marks a mask throughout the
// program, so a file whose name holds one is refused with a message rather
// than taken for a dialog left without a choice.
bool RefusedName(const std::string& path) {
  if (path.find('*') == std::string::npos) return false;
  MessageBox("A file name holding \"*\" cannot be used:\r" + ShownPath(path), 0, "");
  return true;
}

UnusableNameHook g_unusableName;

// A chosen file as this system names it, in program form; "" when its name
// holds a backslash (RefusedBackslashName says so).
std::string ProgramPathOfChoice(const std::string& native) {
  return RefusedBackslashName(native) ? std::string() : ProgramPath(native);
}

// A file chosen to be opened that is no plain file (a named pipe or a
// device, which a received folder may hold under any name) is refused at
// once, naming it, as every reader would refuse it: the hook (or a box)
// says so.
bool RefusedSpecialFile(const std::string& path, bool save) {
  if (save || !IsSpecialFile(path)) return false;
  if (g_unusableName)
    g_unusableName(UnusableName::NoPlainFile, NativePath(path));
  else
    MessageBox("This is no file that can be read:\r" + ShownPath(path), 0, "");
  return true;
}

std::string FileDialog(const FileDialogSpec& spec, bool save) {
  if (TestMode()) {
    ui::driver_hooks::Answer a =
        ui::driver_hooks::TakeAnswer("file", (save ? "save: " : "open: ") + spec.title);
    if (a.cancel) return "";
    const std::string path = a.native ? ProgramPathOfChoice(a.text) : a.text;
    if (path.empty()) return "";
    g_currentFolder = FolderOf(path);
    if (RefusedName(path) || RefusedSpecialFile(path, save)) return "";
    if ((spec.flags & kFileMustExist) && !FileExists(path))
      throw DriverFailure("the file dialog requires an existing file, but the script gave " + a.text);
    return path;
  }
  QFileDialog dialog(ui::MainWindow(), ui::ToQt(spec.title));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile
                          : (spec.flags & kFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!(spec.flags & kFileOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  QStringList filters = NameFilters(spec);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!spec.defaultExtension.empty()) dialog.setDefaultSuffix(ui::ToQt(spec.defaultExtension));
  std::string folder = spec.initialFolder.empty() ? g_currentFolder : spec.initialFolder;
  if (!folder.empty()) dialog.setDirectory(QString::fromStdString(NativePath(folder)));
  if (!spec.fileName.empty() && spec.fileName.find('*') == std::string::npos)
    dialog.selectFile(ui::ToQt(spec.fileName));
  bool ok = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  g_currentFolder = ProgramPath(dialog.directory().absolutePath().toStdString());
  if (!ok) return "";
  // File-system names are UTF-8, as program texts are.
  std::string path = ProgramPathOfChoice(dialog.selectedFiles().first().toStdString());
  if (path.empty() || RefusedName(path) || RefusedSpecialFile(path, save)) return "";
  return path;
}
}  // namespace

namespace ui {
void ResetDialogRecords() { g_messages.clear(); }
}  // namespace ui

namespace {

// The boxes kept while a HeldMessages lives (text and title), and how many
// hold them.
struct HeldBoxes {
  int holders = 0;
  std::vector<std::pair<std::string, std::string>> boxes;
};
HeldBoxes& Held() {
  static HeldBoxes held;
  return held;
}

}  // namespace

HeldMessages::HeldMessages() { ++Held().holders; }

HeldMessages::~HeldMessages() {
  try {
    Show();
  } catch (...) {
    // A box that cannot be shown while the command unwinds is dropped.
  }
}

void HeldMessages::Show() {
  if (released_) return;
  released_ = true;
  if (--Held().holders > 0) return;
  const auto boxes = std::move(Held().boxes);
  Held().boxes.clear();
  for (const auto& [text, title] : boxes) MessageBox(text, kMessageOk, title);
}

int MessageBox(const std::string& text, int buttons, const std::string& title) {
  if (Held().holders > 0 && buttons == kMessageOk) {
    Held().boxes.emplace_back(text, title);
    return 1;
  }
  ui::RunBeforeWaitHook();
  // A message names windows, files and texts that came from elsewhere: it
  // shows them without control characters, its line breaks kept.
  const std::string shown = ShownText(text, true);
  MessageRecord record{shown, ShownText(title), buttons, 0};
  if (TestMode()) {
    // Recorded before the answer, so that a failing script still shows it.
    g_messages.push_back(record);
    ui::driver_hooks::Answer a = ui::driver_hooks::TakeAnswer("message", shown);
    int answer = a.number == 2 && buttons == kMessageOkCancel ? 2 : 1;
    g_messages.back().answer = answer;
    return answer;
  }
  QString body = QString::fromStdString(shown);
  body.replace("\r\n", "\n");
  body.replace('\r', '\n');
  QMessageBox box(ui::MainWindow());
  box.setText(body);
  box.setWindowTitle(title.empty() ? QApplication::applicationDisplayName() : ui::ShownQt(title));
  if (buttons == kMessageOkCancel) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
  }
  box.setDefaultButton(QMessageBox::Ok);
  int answer = box.exec() == QMessageBox::Ok ? 1 : (buttons == kMessageOkCancel ? 2 : 1);
  record.answer = answer;
  g_messages.push_back(record);
  return answer;
}

std::string OpenFileDialog(const FileDialogSpec& spec) { return FileDialog(spec, false); }
std::string SaveFileDialog(const FileDialogSpec& spec) { return FileDialog(spec, true); }
std::string CurrentFolder() { return g_currentFolder; }

bool FontDialog(FontSpec& font) {
  if (TestMode()) {
    ui::driver_hooks::Answer a = ui::driver_hooks::TakeAnswer("font", font.name);
    if (a.cancel) return false;
    font = a.font;
    return true;
  }
  bool ok = false;
  QFont chosen = QFontDialog::getFont(&ok, ui::ToQFont(font), ui::MainWindow());
  if (!ok) return false;
  font.name = ui::FromQt(chosen.family());
  font.size = chosen.pointSizeF();
  font.bold = chosen.bold();
  font.italic = chosen.italic();
  font.underline = chosen.underline();
  font.strikeout = chosen.strikeOut();
  return true;
}

int ColourDialog(int colour) {
  if (TestMode()) {
    ui::driver_hooks::Answer a = ui::driver_hooks::TakeAnswer("colour", std::to_string(colour));
    return a.cancel ? colour : a.number;
  }
  QColor c = QColorDialog::getColor(ui::ToQColor(colour), ui::MainWindow());
  if (!c.isValid()) return colour;
  return RgbColour(c.red(), c.green(), c.blue());
}

const std::vector<MessageRecord>& MessagesShown() { return g_messages; }

void SetUnusableNameHook(UnusableNameHook hook) { g_unusableName = std::move(hook); }

// The program's paths take "\" for the folder separator, so a name holding
// one would lead to another file. The hook (or a box) says so.
bool RefusedBackslashName(const std::string& nativeName) {
  if (nativeName.find('\\') == std::string::npos) return false;
  if (g_unusableName)
    g_unusableName(UnusableName::BackslashInName, nativeName);
  else
    MessageBox("A file name holding \"\\\" cannot be used:\r" + nativeName, 0, "");
  return true;
}

}  // namespace plat
