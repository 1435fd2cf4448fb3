// What the tests of several programs on one project share: the other
// programs are this test program started again (support/child_process.h),
// told what to do by variables, and the programs wait for each other
// through marker files in the test's folder.
#pragma once
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialogs.h"
#include "project_fixture.h"
#include "support/child_process.h"

namespace projecttest {

// The words that begin the message of a save that found the project file
// changed by another program.
inline constexpr const char* kChangedElsewhere = "Another program had changed this project";
// And of one that found the other program saving longer than it waits.
inline constexpr const char* kBusy = "Another program is saving this project";

// What a save may say while another program saves too: that the other
// changed the project meanwhile, or (on a machine so busy that the other's
// save outlasts the wait) that the other is saving. "" when it said only
// that.
inline std::string UnexpectedWhileBothSave() {
  for (const plat::MessageRecord& m : plat::MessagesShown())
    if (m.text.rfind(kChangedElsewhere, 0) != 0 && m.text.rfind(kBusy, 0) != 0) return m.text;
  return "";
}

// Waits until the native file `path` exists; false when it did not come
// within `seconds` (the other program failed or hangs).
inline bool AwaitFile(const std::string& path, int seconds = 600) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

inline void Mark(const std::string& path) { std::ofstream(path) << "1"; }

// How many saves each side makes at once ($SORVAN_TEST_SAVES, else `usual`).
inline int SavesOfEachSide(int usual = 25) {
  const std::string saves = testsupport::Variable("SORVAN_TEST_SAVES");
  return saves.empty() ? usual : std::atoi(saves.c_str());
}

// Every message a command shows answered with OK.
inline void AnswerEveryMessage() {
  driver::SetScriptRefill([](const std::string& kind, int) {
    if (kind == "message") script::AnswerMessage(1);
  });
}

inline std::vector<std::string> MessagesSince(std::size_t shown) {
  std::vector<std::string> texts;
  for (std::size_t k = shown; k < plat::MessagesShown().size(); ++k) texts.push_back(plat::MessagesShown()[k].text);
  return texts;
}

// `command` (Save project or Save project as, whose dialog is answered
// with `programPath`) through the menu, every message answered: what it
// said.
inline std::vector<std::string> SaveSaying(int command = CmdSaveProject, const std::string& programPath = "") {
  AnswerEveryMessage();
  const std::size_t shown = plat::MessagesShown().size();
  if (!programPath.empty()) script::AnswerFile(programPath);
  driver::ChooseMenu(command);
  return MessagesSince(shown);
}

// True when `said` is one message, beginning with `words`.
inline ::testing::AssertionResult SaidOnly(const std::vector<std::string>& said, const std::string& words) {
  if (said.size() == 1 && said[0].rfind(words, 0) == 0) return ::testing::AssertionSuccess();
  std::string all;
  for (const std::string& t : said) all += "\n  " + t;
  return ::testing::AssertionFailure() << "said " << said.size() << " messages:" << all;
}

// The open windows whose source (the copy they read again) is not there.
inline std::string WindowsWithoutTheirSource() {
  std::string missing;
  for (int w = 1; w <= kMaxWindows; ++w)
    if (Win[w].WindowOpen && Win[w].WindowKind == SingleSpectrum && !plat::FileExists(Win[w].SourcePath))
      missing += "window " + std::to_string(w) + ": " + Win[w].SourcePath + "\n";
  return missing;
}

}  // namespace projecttest
