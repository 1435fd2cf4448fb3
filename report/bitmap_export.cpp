// Saving a window as a picture at four times its size (see bitmap_export.h).
#include "report/bitmap_export.h"

#include <algorithm>
#include <cmath>

#include "core/file_dialogs.h"
#include "core/menu_commands.h"
#include "core/messages.h"
#include "core/model.h"
#include "display/redraw.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/surfaces.h"
#include "report/export_table.h"

namespace sorvan {

namespace {

constexpr int kScale = 4;

// The folder of the last saved picture, where the next save dialog starts.
std::string& LastBitmapFolder() {
  static std::string folder;
  return folder;
}

Int16 Times(Int16 value, double factor) {
  const double v = std::nearbyint(value * factor);
  return static_cast<Int16>(std::clamp(v, -32768.0, 32767.0));
}

// The screen fonts (classes 0..3) and the screen curve and line widths
// (kinds 0..9) scaled for the enlarged drawing; the printer entries are not
// touched. The originals are kept and put back exactly.
class EnlargedDrawing {
 public:
  EnlargedDrawing() {
    for (int f = 0; f <= 3; ++f) {
      fontSize_[f] = G.FontSize[f];
      charWidth_[f] = G.FontCharWidth[f];
      lineHeight_[f] = G.FontLineHeight[f];
      G.FontSize[f] = fontSize_[f] * kScale;
      G.FontCharWidth[f] = Times(charWidth_[f], kScale);
      G.FontLineHeight[f] = Times(lineHeight_[f], kScale);
    }
    for (int k = 0; k <= 9; ++k) {
      curveWidth_[k] = G.CurveWidths[k];
      lineWidth_[k] = G.LineWidths[k];
      G.CurveWidths[k] = curveWidth_[k] * kScale;
      G.LineWidths[k] = lineWidth_[k] * kScale;
    }
  }
  ~EnlargedDrawing() {
    for (int f = 0; f <= 3; ++f) {
      G.FontSize[f] = fontSize_[f];
      G.FontCharWidth[f] = charWidth_[f];
      G.FontLineHeight[f] = lineHeight_[f];
    }
    for (int k = 0; k <= 9; ++k) {
      G.CurveWidths[k] = curveWidth_[k];
      G.LineWidths[k] = lineWidth_[k];
    }
  }
  EnlargedDrawing(const EnlargedDrawing&) = delete;
  EnlargedDrawing& operator=(const EnlargedDrawing&) = delete;

 private:
  Float32 fontSize_[4];
  Int16 charWidth_[4], lineHeight_[4];
  double curveWidth_[10], lineWidth_[10];
};

// What the export's drawing at four times the size lays out anew, kept and
// put back: the window's record (the layout kept with it for the mouse, its
// plot height, the members drawn) and the global geometry of the plot drawn
// last, its tick tables and label positions. Put back, they are those of the
// picture on the screen, which then needs no redraw. (The pixel tables of
// the curve being drawn are filled afresh by every drawing.)
class KeptLayout {
 public:
  explicit KeptLayout(int w)
      : w_(w),
        window_(Win[w]),
        xTickPixel_(G.XTickPixel),
        yTickPixel_(G.YTickPixel),
        xTickText_(G.XTickText),
        yTickText_(G.YTickText),
        thirdTickText_(G.ThirdTickText),
        annotationPixelX_(G.AnnotationPixelX),
        annotationPixelY_(G.AnnotationPixelY),
        titleLabelPixelX_(G.TitleLabelPixelX),
        titleLabelPixelY_(G.TitleLabelPixelY),
        plotLeft_(G.PlotLeft),
        plotRight_(G.PlotRight),
        plotWidth_(G.PlotWidth),
        plotHeight_(G.PlotHeight),
        axisY_(G.AxisY),
        firstPointX_(G.FirstPointX),
        pixelsPerEnergy_(G.PixelsPerEnergy),
        pixelsPerIntensity_(G.PixelsPerIntensity),
        spacingUnit_(G.SpacingUnit),
        residualTop_(G.ResidualTop),
        residualBottom_(G.ResidualBottom),
        residualScale_(G.ResidualScale),
        lineX1_(G.LineX1),
        lineY1_(G.LineY1),
        lineX2_(G.LineX2),
        lineY2_(G.LineY2),
        layoutHeight_(G.LayoutHeight),
        frameColour_(G.FrameColour) {}
  ~KeptLayout() {
    Win[w_] = window_;
    G.XTickPixel = xTickPixel_;
    G.YTickPixel = yTickPixel_;
    G.XTickText = xTickText_;
    G.YTickText = yTickText_;
    G.ThirdTickText = thirdTickText_;
    G.AnnotationPixelX = annotationPixelX_;
    G.AnnotationPixelY = annotationPixelY_;
    G.TitleLabelPixelX = titleLabelPixelX_;
    G.TitleLabelPixelY = titleLabelPixelY_;
    G.PlotLeft = plotLeft_;
    G.PlotRight = plotRight_;
    G.PlotWidth = plotWidth_;
    G.PlotHeight = plotHeight_;
    G.AxisY = axisY_;
    G.FirstPointX = firstPointX_;
    G.PixelsPerEnergy = pixelsPerEnergy_;
    G.PixelsPerIntensity = pixelsPerIntensity_;
    G.SpacingUnit = spacingUnit_;
    G.ResidualTop = residualTop_;
    G.ResidualBottom = residualBottom_;
    G.ResidualScale = residualScale_;
    G.LineX1 = lineX1_;
    G.LineY1 = lineY1_;
    G.LineX2 = lineX2_;
    G.LineY2 = lineY2_;
    G.LayoutHeight = layoutHeight_;
    G.FrameColour = frameColour_;
  }
  KeptLayout(const KeptLayout&) = delete;
  KeptLayout& operator=(const KeptLayout&) = delete;

 private:
  int w_;
  WindowRecord window_;
  decltype(G.XTickPixel) xTickPixel_, yTickPixel_;
  decltype(G.XTickText) xTickText_, yTickText_, thirdTickText_;
  decltype(G.AnnotationPixelX) annotationPixelX_, annotationPixelY_, titleLabelPixelX_, titleLabelPixelY_;
  Int16 plotLeft_, plotRight_, plotWidth_, plotHeight_, axisY_;
  double firstPointX_, pixelsPerEnergy_, pixelsPerIntensity_;
  Int16 spacingUnit_, residualTop_, residualBottom_;
  double residualScale_;
  Int16 lineX1_, lineY1_, lineX2_, lineY2_, layoutHeight_;
  Int32 frameColour_;
};

}  // namespace

bool SaveWindowBitmap(int w, const std::string& path) {
  if (!IsSpectrumWindow(w) || !Win[w].WindowOpen) return false;
  const KeptLayout kept(w);
  bool saved = false;
  // The drawing paints the window's labels into the picture (on the screen
  // they are label controls over the drawing) while the export command runs.
  const Int16 command = G.CommandId;
  G.CommandId = CmdExportBitmap;
  struct RestoreCommand {
    Int16 id;
    ~RestoreCommand() { G.CommandId = id; }
  } restore{command};
  {
    EnlargedDrawing enlarged;
    plat::BeginBitmap(kScale * plat::ClientWidth(w), kScale * plat::ClientHeight(w), w);
    try {
      RedrawWindow(w);
      saved = plat::SaveBitmap(path);
    } catch (...) {
      plat::EndBitmap();
      throw;
    }
    plat::EndBitmap();
  }
  return saved;
}

void ExportWindowBitmap() {
  const int w = G.CurrentWindow;
  if (!IsSpectrumWindow(w) || !Win[w].WindowOpen) return;
  const std::string path =
      ChooseFileToSave({G.LabelTexts[77], "*.bmp", G.CaptionTexts[14], "*.*"}, "*.bmp", "bmp",
                       LastBitmapFolder(), G.MessageTexts[94]);
  if (!path.empty()) {
    const std::size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos) LastBitmapFolder() = path.substr(0, slash);
    RemoveWhatAKilledExportLeft(path);
    G.CommandId = kNoCommand;
    try {
      SaveWindowBitmap(w, path);
    } catch (const plat::FileError& e) {
      ShowFileNotWrittenMessage(e);
    }
  }
  // The window on the screen is as it was: the export put back every value
  // its drawing changed.
}

}  // namespace sorvan
