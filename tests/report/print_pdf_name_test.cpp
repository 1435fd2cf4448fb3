// A printout into a PDF file whose name on this system holds a backslash:
// the program's paths take "\" for the folder separator, so the name would
// lead to another file. Given headless or in the print dialog, it is refused
// before anything is written, with the words the file dialogs use, and only
// those.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/messages.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "report/print_page.h"
#include "report_fixture.h"

namespace {

using namespace sorvan;
using namespace reporttest;
namespace script = plat::script;
namespace fs = std::filesystem;

// Every file and folder below `folder`, as paths relative to it.
std::set<std::string> Tree(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    names.insert(fs::relative(e.path(), folder).string());
  return names;
}

// A folder "a" holding the user's "b.pdf", and the PDF name "a\b.pdf" in the
// same parent folder, which the program's paths would read as that file.
class PrintToABackslashName : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    GiveFit(1, 2);
    UpdateMenuState(1);
    parent_ = fs::path(TempNative("a/b.pdf")).parent_path().parent_path().string();
    user_ = parent_ + "/a/b.pdf";
    testsupport::WriteFile(user_, kUserData);
    named_ = parent_ + "/a\\b.pdf";
    tree_ = Tree(parent_);
    ASSERT_EQ(tree_, (std::set<std::string>{"a", "a/b.pdf"}));
  }

  // The refusal was the one message shown since `shown`, naming the file as
  // this system writes it; the user's file and everything beside it stayed.
  void ExpectRefused(std::size_t shown) {
    ASSERT_EQ(plat::MessagesShown().size(), shown + 1) << "one message, the refusal";
    EXPECT_EQ(plat::MessagesShown().back().text,
              UnusableFileText(plat::UnusableName::BackslashInName) + "\r" + named_);
    EXPECT_EQ(testsupport::ReadFile(user_), kUserData) << "the user's file was written over";
    EXPECT_EQ(Tree(parent_), tree_) << "a file was made or removed";
    EXPECT_FALSE(plat::DocumentOpen());
  }

  static constexpr const char* kUserData = "USER DATA";
  std::string parent_, user_, named_;
  std::set<std::string> tree_;
};

TEST_F(PrintToABackslashName, HeadlessPrintoutsOfThePageAndTheReportAreRefused) {
  plat::SetPrintToPdf(named_);
  std::size_t shown = plat::MessagesShown().size();
  script::Click("cmdOk91");
  script::AnswerMessage(1);
  plat::driver::ChooseMenu(CmdPrintWindow);
  ExpectRefused(shown);

  shown = plat::MessagesShown().size();
  script::Click("cmd203");
  script::Click("cmdOk201");
  script::AnswerMessage(1);
  plat::driver::ChooseMenu(CmdPrintFitReport);
  ExpectRefused(shown);
}

TEST_F(PrintToABackslashName, TheNameGivenInThePrintDialogIsRefused) {
  const std::size_t shown = plat::MessagesShown().size();
  script::Click("cmdOk91");
  script::AnswerDialog("print", named_);
  script::AnswerMessage(1);
  plat::driver::ChooseMenu(CmdPrintWindow);
  ExpectRefused(shown);
}

// The printout draws nothing and is not printed.
TEST_F(PrintToABackslashName, APrintedDocumentDrawsNothing) {
  plat::SetPrintToPdf(named_);
  const std::size_t shown = plat::MessagesShown().size();
  bool drawn = false;
  script::AnswerMessage(1);
  const PrintOutcome outcome = PrintDocument("SORVAN", [&](plat::Canvas&) { drawn = true; });
  EXPECT_NE(outcome, PrintOutcome::Printed);
  EXPECT_FALSE(drawn);
  ExpectRefused(shown);
}

// A document started without the print dialog is refused the same way.
TEST_F(PrintToABackslashName, ADocumentStartedDirectlyIsRefused) {
  plat::SetPrintToPdf(named_);
  const std::size_t shown = plat::MessagesShown().size();
  script::AnswerMessage(1);
  EXPECT_FALSE(plat::StartDocument("SORVAN"));
  ExpectRefused(shown);
  // Ending or dropping the document that never started writes nothing.
  plat::EndDocument();
  plat::AbortDocument();
  EXPECT_EQ(testsupport::ReadFile(user_), kUserData);
  EXPECT_EQ(Tree(parent_), tree_);
}

// A name without a backslash in the same folder still prints.
TEST_F(PrintToABackslashName, ANameWithoutABackslashStillPrints) {
  plat::SetPrintToPdf(user_);
  const std::size_t shown = plat::MessagesShown().size();
  script::Click("cmdOk91");
  plat::driver::ChooseMenu(CmdPrintWindow);
  EXPECT_EQ(plat::MessagesShown().size(), shown);
  EXPECT_EQ(testsupport::ReadFile(user_).substr(0, 4), "%PDF");
  EXPECT_EQ(Tree(parent_), tree_);
}

}  // namespace
