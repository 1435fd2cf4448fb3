// Internal contract between the parts of the Qt back end of the platform
// layer (windows and controls on one side, drawing and printing on the
// other). Included by platform/*.cpp and the platform layer's own tests;
// program code never sees it.
#pragma once
#include <string>

class QImage;
class QWidget;

namespace plat::detail {

// Windows side (forms): the backing image of spectrum window w (1..100), which
// holds its picture while it is covered, with everything drawn that its
// canvas held back (DrawHeldPicture); nullptr when the window is not open.
// Everything that shows or reads the picture takes it from here.
QImage* BackingImage(int window);
// The same image as it is, for the canvas that draws on it.
QImage* DrawingImage(int window);
// Shows what was drawn into window w's backing image now (synchronous
// repaint); a window the screen has not painted since it was opened, and
// any window while windows are resized or arranged, is painted when Qt
// next paints (forms.cpp).
void FlushWindow(int window);
// Drawing side (surfaces): closes the painter window w's canvas keeps open
// during a redraw and forgets the primitives it holds for the image; called
// before the backing image is replaced or dropped.
void ReleaseWindowImage(int window);
// Draws what window w's canvas holds back onto its backing image, before
// anything shows or reads the image (the canvas holds a picture until then,
// so that a window no one sees costs no pixels).
void DrawHeldPicture(int window);
// A new backing image of window w (its pixels not yet set) becomes white.
void HoldWhiteImage(int window);
// The main window (101) as owner of dialogs; nullptr before it is opened.
QWidget* MainWindowWidget();

// Test driver side: while a test script runs, the next scripted answer for a
// dialog of the given kind ("print", "printsetup", ...). Returns false when no
// script is active (the real dialog is shown then). When a script is active
// but its next step is not of this kind, the driver fails the test.
bool ScriptedAnswer(const std::string& kind, std::string& answer);

}  // namespace plat::detail
