// VAMAS files that an import cannot take whole, through the File menu: a
// well-formed file of more blocks than one import reads says how many were
// left out, and nothing when a window's source is read again; a file cut
// short names itself and the blocks left out, at the import and whenever a
// project that holds it is opened.
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "core/messages.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/text.h"
#include "project_fixture.h"

namespace projecttest {
namespace {

// A VAMAS file of `blocks` blocks b1, b2, ... of species S1, S2, ...
std::string ManyBlocks(int blocks) {
  importtest::FileSpec f;
  f.blocks.clear();
  for (int k = 1; k <= blocks; ++k) {
    importtest::BlockSpec b;
    b.id = "b" + std::to_string(k);
    b.species = "S" + std::to_string(k);
    b.values = {1.0 * k, 2.0 * k, 3.0 * k};
    f.blocks.push_back(b);
  }
  return importtest::MakeVamas(f);
}

class VamasBlocksLeftOut : public ProjectTest {
 protected:
  // File > Import > VAMAS of `relative`, block `block` (0 the first) into a
  // window; every message answered with OK. The messages shown.
  std::vector<std::string> ImportBlock(const std::string& relative, int block) {
    const std::size_t shown = plat::MessagesShown().size();
    script::AnswerFile(Program(relative));
    script::AnswerMessage(1);
    script::SelectItems("lib21", -1, {block});
    script::Click("cmdOk21");
    driver::ChooseMenu(CmdImportVamas);
    return MessagesSince(shown);
  }
  static std::vector<std::string> MessagesSince(std::size_t shown) {
    std::vector<std::string> texts;
    for (std::size_t i = shown; i < plat::MessagesShown().size(); ++i) texts.push_back(plat::MessagesShown()[i].text);
    return texts;
  }
  // Message 3 naming the file and the blocks left out.
  static std::string CutShortText(const std::string& program, const std::string& blocks) {
    return G.CaptionTexts[12] + "\r" + G.CaptionTexts[13] + "\r" + plat::ShownPath(program) + "\r" +
           G.CaptionTexts[17] + "\r" + blocks;
  }
};

// 150 well-formed blocks: the import reads the first 100 and says that the
// other 50 were left out, without message 3 (it used to say "Unexpected data
// format" of a well-formed file). Revert and a project holding the file
// read it again without a message.
TEST_F(VamasBlocksLeftOut, AFileOfMoreBlocksThanAnImportReadsSaysHowManyWereLeftOut) {
  folder_->Write("data/many.vms", ManyBlocks(150));
  G.CommandId = 0;
  const std::vector<std::string> shown = ImportBlock("data/many.vms", 99);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("150"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("50"), std::string::npos) << shown[0];
  EXPECT_EQ(shown[0].find(G.CaptionTexts[12]), std::string::npos) << "no message 3: " << shown[0];
  EXPECT_NE(G.CommandId, MessageUnexpectedData);
  ASSERT_EQ(OpenWindowCount(), 1);
  EXPECT_EQ(Win[1].SpectrumHeader.Name, "S1001s");
  EXPECT_EQ(G.SpectraReadCount, 100);
  // In each language, with the numbers.
  const int language = G.LanguageIndex;
  for (int l : {0, 1, 2}) {
    G.LanguageIndex = static_cast<decltype(G.LanguageIndex)>(l);
    script::AnswerMessage(1);
    ShowBlocksLeftOutMessage(100, 150);
    const std::string& text = plat::MessagesShown().back().text;
    EXPECT_NE(text.find("150"), std::string::npos) << text;
    EXPECT_NE(text.find("100"), std::string::npos) << text;
    EXPECT_NE(text.find("50 "), std::string::npos) << text;
  }
  G.LanguageIndex = language;
  driver::ClearRecords();

  driver::ChooseMenu(CmdRevertSpectrum);
  Save("projects/p.svr");
  CloseAllWindows();
  Open("projects/p.svr");
  ASSERT_EQ(OpenWindowCount(), 1);
  driver::ChooseMenu(CmdRevertSpectrum);
  EXPECT_TRUE(plat::MessagesShown().empty()) << plat::MessagesShown().front().text;
  EXPECT_EQ(SlotData[1](3, 1), 300);
}

// A file that ends inside its eighth of twelve blocks: the import offers
// the seven blocks read and says with message 3 which file it was and which
// blocks were left out. Saved into a project, the file is read again at
// every Open, and each time the message names the project's copy of it (it
// used to give message 3 alone, naming nothing).
TEST_F(VamasBlocksLeftOut, AFileCutShortNamesItselfAndTheBlocksLeftOut) {
  std::string text = ManyBlocks(12);
  text.resize(text.find("\r\nb8\r\n") + 30);
  folder_->Write("data/cut.vms", text);
  WriteSpectrumFile("data/other.vms");
  const std::vector<std::string> shown = ImportBlock("data/cut.vms", 1);
  EXPECT_EQ(shown, std::vector<std::string>{CutShortText(Program("data/cut.vms"), "8 - 12")});
  EXPECT_EQ(G.CommandId, MessageUnexpectedData);
  EXPECT_EQ(G.SpectraReadCount, 7);
  ASSERT_EQ(OpenWindowCount(), 1);
  EXPECT_EQ(Win[1].SpectrumHeader.Name, "S21s");
  Save("projects/p.svr");
  CloseAllWindows();
  driver::ClearRecords();

  const std::string copy = Program("projects/p/cut.vms");
  for (int open = 1; open <= 2; ++open) {
    SCOPED_TRACE(open);
    const std::size_t before = plat::MessagesShown().size();
    script::AnswerFile(Program("projects/p.svr"));
    script::AnswerMessage(1);
    driver::ChooseMenu(CmdOpenProject);
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{CutShortText(copy, "8 - 12")});
    ASSERT_EQ(OpenWindowCount(), 1);
    EXPECT_EQ(SlotData[1](3, 1), 6);
    CloseAllWindows();
    // Another file in the store meanwhile, so that the next Open reads the
    // project's copy again.
    Import("data/other.vms");
    CloseAllWindows();
  }
}

// A file whose block count is 0 holds no spectrum: the import says so with
// message 3 naming the file, whatever its mode, offers no block and opens
// no window (it used to end without a word).
TEST_F(VamasBlocksLeftOut, AFileOfNoBlocksNamesItself) {
  for (const char* mode : {"NORM", "MAP", "SDP"}) {
    SCOPED_TRACE(mode);
    importtest::FileSpec f;
    f.mode = mode;
    f.blocks.clear();
    const std::string relative = std::string("data/none-") + mode + ".vms";
    folder_->Write(relative, importtest::MakeVamas(f));
    G.CommandId = 0;
    const std::size_t shown = plat::MessagesShown().size();
    script::AnswerFile(Program(relative));
    script::AnswerMessage(1);
    driver::ChooseMenu(CmdImportVamas);
    EXPECT_EQ(driver::StepsLeft(), 0u) << "not asked: " << driver::DescribeSteps();
    driver::Finish();
    const std::vector<std::string> texts = MessagesSince(shown);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(G.CaptionTexts[12]), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find(plat::ShownPath(Program(relative))), std::string::npos) << texts[0];
    EXPECT_EQ(G.CommandId, MessageUnexpectedData);
    EXPECT_EQ(OpenWindowCount(), 0);
    EXPECT_TRUE(plat::OpenDialogWindows().empty());
  }
}

}  // namespace
}  // namespace projecttest
