// Drawing into real spectrum windows and answering the printer dialogs from a
// test script.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>

#include "platform/driver.h"
#include "platform/forms.h"
#include "platform/loop.h"
#include "platform/painter_canvas.h"
#include "platform/printer.h"
#include "platform/qt_internal.h"
#include "platform/surfaces.h"
#include "support/test_support.h"

namespace {

// Packs a pixel as red + 256·green + 65536·blue, so pure red reads back as 0x0000FF and pure blue
// as 0xFF0000, in the same layout the tests pass to SetColour.
int ColourAt(const QImage& image, int x, int y) {
  QColor c = image.pixelColor(x, y);
  return c.red() + 256 * c.green() + 65536 * c.blue();
}

// Each test starts from a reset driver. Teardown points drawing back at the main window, clears
// the PDF print target and resets again, so windows and targets opened by one test do not reach
// the next.
class WindowDrawing : public ::testing::Test {
 protected:
  void SetUp() override { plat::driver::Reset(); }
  void TearDown() override {
    plat::SetDrawingMainWindow();
    plat::SetPrintToPdf("");
    plat::driver::Reset();
  }
};

TEST_F(WindowDrawing, DrawsIntoTheBackingImageOfTheWindow) {
  plat::OpenSpectrumWindow(3, 0, 0, 400, 300, "window 3");
  ASSERT_TRUE(plat::SpectrumWindowOpen(3));
  plat::SetDrawingWindow(3);
  plat::Canvas& canvas = plat::Surface();
  EXPECT_EQ(canvas.Width(), plat::ClientWidth(3));
  EXPECT_EQ(canvas.Height(), plat::ClientHeight(3));
  canvas.SetColour(0x0000FF);
  // Corners from -1,-1 to Width,Height reach past every edge, so the whole client area takes the
  // background colour.
  canvas.FilledBox(-1, -1, canvas.Width(), canvas.Height());
  canvas.SetColour(0xFF0000);
  canvas.Line(5, 20, 100, 20);
  plat::FlushSurface();
  QImage* image = plat::detail::BackingImage(3);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(ColourAt(*image, 0, 0), 0x0000FF);
  EXPECT_EQ(ColourAt(*image, 50, 20), 0xFF0000);
  // The row just below the line keeps the background, so a default pen draws the line one pixel
  // thick.
  EXPECT_EQ(ColourAt(*image, 50, 21), 0x0000FF);
}

TEST_F(WindowDrawing, FollowsTheImageAcrossAResize) {
  plat::OpenSpectrumWindow(4, 0, 0, 300, 200, "window 4");
  plat::SetDrawingWindow(4);
  double before = plat::Surface().Width();
  plat::driver::ResizeWindow(4, 500, 400);
  EXPECT_GT(plat::Surface().Width(), before);
  EXPECT_EQ(plat::Surface().Width(), plat::ClientWidth(4));
  plat::Surface().SetColour(0x00FF00);
  plat::Surface().FilledBox(0, 0, plat::Surface().Width() - 1, plat::Surface().Height() - 1);
  QImage* image = plat::detail::BackingImage(4);
  ASSERT_NE(image, nullptr);
  // Reaching the far corner of the resized image shows that the surface now draws into the new,
  // larger image rather than the old one.
  EXPECT_EQ(ColourAt(*image, image->width() - 1, image->height() - 1), 0x00FF00);
}

TEST_F(WindowDrawing, AClosedWindowDrawsNothingAndStillMeasures) {
  plat::OpenSpectrumWindow(5, 0, 0, 300, 200, "window 5");
  plat::DestroySpectrumWindow(5);
  plat::SetDrawingWindow(5);
  plat::Surface().Line(0, 0, 10, 10);
  EXPECT_EQ(plat::Surface().Width(), 0);
  // Text is still measured without any image to draw on.
  EXPECT_GT(plat::Surface().TextWidth("XPS"), 0);
}

TEST_F(WindowDrawing, BitmapRedirectLeavesTheWindowAlone) {
  plat::OpenSpectrumWindow(6, 0, 0, 300, 200, "window 6");
  plat::SetDrawingWindow(6);
  plat::Surface().SetColour(0xFFFFFF);
  plat::Surface().FilledBox(-1, -1, plat::Surface().Width(), plat::Surface().Height());
  int width = plat::ClientWidth(6), height = plat::ClientHeight(6);
  // While the bitmap is open, choosing window 6 draws into the bitmap at four times the client
  // size and leaves the window image white.
  plat::BeginBitmap(4 * width, 4 * height, 6);
  plat::SetDrawingWindow(6);
  EXPECT_EQ(plat::Surface().Width(), 4 * width);
  plat::Surface().SetColour(0x0000FF);
  plat::Surface().FilledBox(-1, -1, plat::Surface().Width(), plat::Surface().Height());
  plat::EndBitmap();
  QImage* image = plat::detail::BackingImage(6);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(ColourAt(*image, 10, 10), 0xFFFFFF);
  EXPECT_EQ(plat::Surface().Width(), width);  // window 6 is itself again
}

// A window that no other window lets the screen show holds what is drawn
// on it until its picture is read; it holds at most kMaxHeldCalls
// primitives, past which it draws what it holds at once.
TEST_F(WindowDrawing, ACoveredWindowDrawsWhenItsPictureIsReadOrItHoldsTooMuch) {
  plat::OpenSpectrumWindow(7, 0, 0, 300, 200, "window 7");
  plat::OpenSpectrumWindow(8, 0, 0, 300, 200, "window 8");  // over window 7
  plat::SetDrawingWindow(7);
  plat::Canvas& canvas = plat::Surface();
  canvas.SetColour(0x0000FF);
  canvas.FilledBox(-1, -1, canvas.Width(), canvas.Height());
  // The fill already shows in the backing image before any flush.
  ASSERT_EQ(ColourAt(*plat::detail::BackingImage(7), 50, 20), 0x0000FF);
  canvas.SetColour(0xFF0000);
  canvas.Line(5, 20, 100, 20);
  plat::FlushSurface();
  plat::DoEvents();
  // After the flush and the event pass, the covered window still holds the red line.
  EXPECT_EQ(ColourAt(*plat::detail::DrawingImage(7), 50, 20), 0x0000FF) << "drawn although covered";
  // Reading the backing image draws what the window held. The drawing image must be checked before
  // this line, or the hold would already be gone.
  EXPECT_EQ(ColourAt(*plat::detail::BackingImage(7), 50, 20), 0xFF0000);
  EXPECT_EQ(ColourAt(*plat::detail::DrawingImage(7), 50, 20), 0xFF0000);
  canvas.SetColour(0x00FF00);
  // Drawing kMaxHeldCalls + 1 lines goes past the limit, so the window draws what it holds without
  // its picture being read.
  for (std::size_t k = 0; k <= plat::detail::kMaxHeldCalls; ++k) canvas.Line(5, 20, 100, 20);
  EXPECT_EQ(ColourAt(*plat::detail::DrawingImage(7), 50, 20), 0x00FF00) << "held past the limit";
  plat::driver::ResizeWindow(7, 200, 150);
  // After a resize the window has a new white image, and nothing held earlier is drawn on it.
  EXPECT_EQ(ColourAt(*plat::detail::BackingImage(7), 50, 20), 0xFFFFFF) << "a new image starts white";
}

TEST_F(WindowDrawing, ScriptedPrinterDialogs) {
  std::string folder = testsupport::MakeTempFolder("printer_script");
  // The CI may print everything to a PDF file; the script is asked only
  // when no such target is in force.
  if (std::getenv("SORVAN_PRINT_TO_PDF")) GTEST_SKIP() << "printing forced to PDF";
  // An empty answer cancels a dialog. "ok" accepts the setup dialog, and a file path accepts the
  // print dialog and names the PDF file it prints to.
  struct Case {
    const char* kind;
    std::string answer;
    bool accepted;
  } cases[] = {{"printsetup", "", false},
               {"printsetup", "ok", true},
               {"print", "", false},
               {"print", folder + "/scripted.pdf", true}};
  for (const Case& c : cases) {
    plat::script::AnswerDialog(c.kind, c.answer);
    // Each answer is set before its dialog opens, so every dialog gets its own answer in the order
    // of the cases.
    bool accepted = std::string(c.kind) == "print" ? plat::ShowPrintDialog() : plat::ShowPrinterSetup();
    EXPECT_EQ(accepted, c.accepted) << c.kind << " '" << c.answer << "'";
  }
  plat::driver::Finish();
  // The last answer chose a PDF file: the document goes there.
  ASSERT_TRUE(plat::StartDocument("SORVAN"));
  plat::PrinterCanvas().Text(100, 100, "scripted");
  plat::EndDocument();
  // A non-empty file shows that the document went to the path given in the last answer.
  EXPECT_FALSE(testsupport::ReadFile(folder + "/scripted.pdf").empty());
}

}  // namespace
