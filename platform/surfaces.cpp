// The current drawing surface and the canvases behind it: one per spectrum
// window (drawing into the window's backing image), the main window (draws
// nothing), the printer and a hidden bitmap.
#include "platform/surfaces.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/files.h"
#include "platform/painter_canvas.h"
#include "platform/printer.h"
#include "platform/qt_internal.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"

namespace plat {

namespace {

constexpr int kMaxWindow = 100;

int g_surface = kMainWindowSurface;
std::array<std::unique_ptr<detail::QPainterCanvas>, kMaxWindow + 1> g_windowCanvases;
std::array<RecordingCanvas*, kMaxWindow + 1> g_recording{};
std::array<Canvas*, kMaxWindow + 1> g_detours{};
std::unique_ptr<detail::QPainterCanvas> g_mainCanvas;

std::unique_ptr<QImage> g_bitmap;
std::unique_ptr<detail::QPainterCanvas> g_bitmapCanvas;
int g_bitmapWindow = 0;

// Windows drawn into since they were last shown. They are shown together
// when control returns to the event loop, so that a curve of many lines
// costs one repaint, not one per line.
std::set<int> g_dirtyWindows;
bool g_flushScheduled = false;

bool ValidWindow(int window) { return window >= 1 && window <= kMaxWindow; }

void FlushDirtyWindows() {
  g_flushScheduled = false;
  std::set<int> dirty = std::move(g_dirtyWindows);
  g_dirtyWindows.clear();
  for (int window : dirty)
    if (detail::DrawingImage(window)) detail::FlushWindow(window);
}

void MarkDrawn(int window) {
  g_dirtyWindows.insert(window);
  if (!g_flushScheduled && QCoreApplication::instance()) {
    g_flushScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { FlushDirtyWindows(); });
  }
}

detail::QPainterCanvas& MainCanvas() {
  if (!g_mainCanvas)
    g_mainCanvas = std::make_unique<detail::QPainterCanvas>([]() -> QPaintDevice* { return nullptr; });
  return *g_mainCanvas;
}

detail::QPainterCanvas& OwnWindowCanvas(int window) {
  auto& slot = g_windowCanvases[window];
  if (!slot) {
    slot = std::make_unique<detail::QPainterCanvas>(
        [window]() -> QPaintDevice* { return detail::DrawingImage(window); },
        std::function<QPainter*()>{}, [window] { MarkDrawn(window); },
        [window] {
          g_dirtyWindows.erase(window);
          if (detail::DrawingImage(window)) detail::FlushWindow(window);
        });
    // Drawn when the window shows it (its paint) or something reads it.
    slot->HoldUntilShown();
  }
  return *slot;
}

void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The two headers of a BMP file (BITMAPFILEHEADER and BITMAPINFOHEADER,
// little-endian, rows bottom first) for a picture of `bits` a pixel with
// `colours` palette entries following the headers and `dataSize` bytes of
// pixel data after them.
std::string BmpHeaders(int width, int height, int bits, int compression, std::uint32_t dataSize,
                       std::uint32_t colours, int dotsPerMetre) {
  const std::uint32_t offset = 14 + 40 + 4 * colours;
  std::string out;
  out.reserve(offset + dataSize);
  out += "BM";
  Put32(out, offset + dataSize);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<unsigned>(bits));
  Put32(out, static_cast<std::uint32_t>(compression));
  Put32(out, dataSize);
  Put32(out, static_cast<std::uint32_t>(dotsPerMetre));
  Put32(out, static_cast<std::uint32_t>(dotsPerMetre));
  Put32(out, colours);
  Put32(out, 0);
  return out;
}

// Two pixels of the same colour: the same red, green and blue bytes.
bool SameColour(QRgb a, QRgb b) { return ((a ^ b) & 0xFFFFFF) == 0; }

// The colours of a picture met while its rows are encoded bottom first, each
// with a number in the order they are met and the place where it first
// occurs reading the rows from the top, each from the left (the lowest row
// it stands in and its first pixel there); at most 256. A plot is mostly runs
// of one colour, so a colour is looked up only where it changes.
class MetColours {
 public:
  // The number of the pixel at (x, y), or -1 for a 257th colour. Rows come
  // from the bottom, each from the left.
  int NumberOf(QRgb pixel, int x, int y) {
    if (!any_ || !SameColour(pixel, last_)) {
      const QRgb colour = pixel & 0xFFFFFF;
      auto found = numberOf_.find(colour);
      if (found == numberOf_.end()) {
        if (colours_.size() == 256) return -1;
        found = numberOf_.emplace(colour, static_cast<int>(colours_.size())).first;
        colours_.push_back({colour, y + 1, 0});
      }
      last_ = pixel;
      lastNumber_ = found->second;
      any_ = true;
    }
    Colour& c = colours_[static_cast<std::size_t>(lastNumber_)];
    if (c.row != y) {
      c.row = y;
      c.column = x;
    }
    return lastNumber_;
  }
  // The palette in the order the colours first occur from the top, and for
  // each number its index in it.
  std::vector<QRgb> Palette(std::array<uchar, 256>& indexOfNumber) const {
    std::vector<int> order(colours_.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      const Colour &ca = colours_[static_cast<std::size_t>(a)], &cb = colours_[static_cast<std::size_t>(b)];
      return ca.row != cb.row ? ca.row < cb.row : ca.column < cb.column;
    });
    std::vector<QRgb> palette;
    for (std::size_t k = 0; k < order.size(); ++k) {
      indexOfNumber[static_cast<std::size_t>(order[k])] = static_cast<uchar>(k);
      palette.push_back(colours_[static_cast<std::size_t>(order[k])].colour);
    }
    return palette;
  }

 private:
  struct Colour {
    QRgb colour;
    int row, column;
  };
  std::unordered_map<QRgb, int> numberOf_;
  std::vector<Colour> colours_;
  QRgb last_ = 0;
  int lastNumber_ = 0;
  bool any_ = false;
};

// A BMP file of an 8-bit palette picture of exactly its colours, in the order
// they first occur, its rows run-length encoded (BI_RLE8, bottom row first):
// runs of one index as (count, index) pairs, stretches of differing indices
// in absolute mode, each row ended by 0 0 and the picture by 0 1. A plot is
// mostly runs of one colour, so a picture of 6400 x 3768 pixels takes some
// hundred kilobytes instead of 72 MB. The pixels are read once: the rows are
// encoded with the colours numbered as they are met, and the numbers are
// turned into palette indices in the encoded bytes afterwards. Empty when the
// picture holds more than 256 colours.
std::string EncodeRle8Bmp(const QImage& picture, int dotsPerMetre) {
  const int width = picture.width(), height = picture.height();
  MetColours colours;
  std::string data;
  data.reserve(static_cast<std::size_t>(height) * 64);
  // A row takes at most two bytes a pixel and its end.
  std::vector<char> bytes(2 * static_cast<std::size_t>(width) + 2);
  for (int y = height - 1; y >= 0; --y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    char* out = bytes.data();
    auto put = [&](int x) {
      const int number = colours.NumberOf(row[x], x, y);
      *out++ = static_cast<char>(number);
      return number >= 0;
    };
    int x = 0;
    while (x < width) {
      int run = 1;
      while (x + run < width && run < 255 && SameColour(row[x + run], row[x])) ++run;
      if (run >= 2) {
        *out++ = static_cast<char>(run);
        if (!put(x)) return {};
        x += run;
        continue;
      }
      // A stretch of pixels none of which starts a run of two.
      int n = 1;
      while (x + n < width && n < 255 && !(x + n + 1 < width && SameColour(row[x + n], row[x + n + 1]))) ++n;
      if (n < 3) {
        for (int i = 0; i < n; ++i) {
          *out++ = static_cast<char>(1);
          if (!put(x + i)) return {};
        }
      } else {
        *out++ = static_cast<char>(0);
        *out++ = static_cast<char>(n);
        for (int i = 0; i < n; ++i)
          if (!put(x + i)) return {};
        if (n % 2 != 0) *out++ = static_cast<char>(0);
      }
      x += n;
    }
    *out++ = static_cast<char>(0);
    *out++ = static_cast<char>(y == 0 ? 1 : 0);
    data.append(bytes.data(), static_cast<std::size_t>(out - bytes.data()));
  }
  std::array<uchar, 256> indexOfNumber{};
  const std::vector<QRgb> palette = colours.Palette(indexOfNumber);
  // The numbers in the encoded rows become indices: the second byte of a
  // run, the bytes of an absolute stretch (0, n >= 3, n bytes, a pad byte
  // after an odd n); 0 0 and 0 1 end a row and the picture.
  auto* d = reinterpret_cast<uchar*>(data.data());
  for (std::size_t i = 0; i < data.size();) {
    if (d[i] != 0) {
      d[i + 1] = indexOfNumber[d[i + 1]];
      i += 2;
    } else if (d[i + 1] <= 1) {
      i += 2;
    } else {
      const std::size_t n = d[i + 1];
      for (std::size_t k = 0; k < n; ++k) d[i + 2 + k] = indexOfNumber[d[i + 2 + k]];
      i += 2 + n + n % 2;
    }
  }
  const auto count = static_cast<std::uint32_t>(palette.size());
  std::string out = BmpHeaders(width, height, 8, 1 /* BI_RLE8 */, static_cast<std::uint32_t>(data.size()), count,
                               dotsPerMetre);
  for (QRgb c : palette) {
    out += static_cast<char>(qBlue(c));
    out += static_cast<char>(qGreen(c));
    out += static_cast<char>(qRed(c));
    out += static_cast<char>(0);
  }
  out += data;
  return out;
}

// A BMP file of 24 bits a pixel, uncompressed (BI_RGB): blue, green, red
// bytes, bottom row first, each row padded to a multiple of four bytes.
std::string Encode24Bmp(const QImage& picture, int dotsPerMetre) {
  const int width = picture.width(), height = picture.height();
  const std::size_t stride = (3 * static_cast<std::size_t>(width) + 3) / 4 * 4;
  std::string out = BmpHeaders(width, height, 24, 0 /* BI_RGB */,
                               static_cast<std::uint32_t>(stride * height), 0, dotsPerMetre);
  const std::size_t start = out.size();
  out.resize(start + stride * height, '\0');
  for (int y = height - 1, line = 0; y >= 0; --y, ++line) {
    const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    char* to = out.data() + start + line * stride;
    for (int x = 0; x < width; ++x) {
      *to++ = static_cast<char>(qBlue(row[x]));
      *to++ = static_cast<char>(qGreen(row[x]));
      *to++ = static_cast<char>(qRed(row[x]));
    }
  }
  return out;
}

}  // namespace

namespace detail {
void ReleaseWindowImage(int window) {
  if (!ValidWindow(window) || !g_windowCanvases[window]) return;
  g_windowCanvases[window]->ReleasePainter();
  g_windowCanvases[window]->DropHeld();
}

void HoldWhiteImage(int window) {
  if (ValidWindow(window)) OwnWindowCanvas(window).HoldWhite();
}

void DrawHeldPicture(int window) {
  if (ValidWindow(window) && g_windowCanvases[window]) g_windowCanvases[window]->DrawHeld();
}
}  // namespace detail

Canvas& WindowCanvas(int window) {
  if (ValidWindow(window) && g_detours[window]) return *g_detours[window];
  return WindowCanvasBeneathDetour(window);
}

Canvas& WindowCanvasBeneathDetour(int window) {
  if (!ValidWindow(window)) return MainCanvas();
  if (g_recording[window]) return *g_recording[window];
  if (g_bitmapCanvas && g_bitmapWindow == window) return *g_bitmapCanvas;
  return OwnWindowCanvas(window);
}

Canvas& Surface() {
  if (ValidWindow(g_surface)) return WindowCanvas(g_surface);
  if (g_surface == kPrinterSurface) return PrinterCanvas();
  if (g_surface == kBitmapSurface && g_bitmapCanvas) return *g_bitmapCanvas;
  return MainCanvas();
}

void SetDrawingWindow(int window) {
  g_surface = ValidWindow(window) ? window : kMainWindowSurface;
}

void SetDrawingPrinter() { g_surface = kPrinterSurface; }

void SetDrawingMainWindow() { g_surface = kMainWindowSurface; }

int SurfaceKind() { return g_surface; }

void FlushSurface() { Surface().Flush(); }

void BeginBitmap(int width, int height, int window) {
  width = std::max(1, width);
  height = std::max(1, height);
  g_bitmapCanvas.reset();  // before its picture goes
  g_bitmap = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
  g_bitmap->setDotsPerMeterX(3780);  // 96 dots per inch, as a screen window
  g_bitmap->setDotsPerMeterY(3780);
  g_bitmap->fill(Qt::white);
  g_bitmapCanvas = std::make_unique<detail::QPainterCanvas>(
      []() -> QPaintDevice* { return g_bitmap.get(); });
  g_bitmapWindow = ValidWindow(window) ? window : 0;
}

void SetDrawingBitmap() {
  if (g_bitmapCanvas) g_surface = kBitmapSurface;
}

bool BitmapActive() { return g_bitmap != nullptr; }

bool SaveBitmap(const std::string& path) {
  if (!g_bitmap) return false;
  // Encoded in memory, then written through a temporary file renamed over
  // the old one: a failed write leaves an old picture whole.
  // The picture keeps the colours drawn: a palette of exactly its colours
  // when they are at most 256, else 24 bits a pixel.
  const QImage picture = g_bitmap->convertToFormat(QImage::Format_RGB32);
  if (picture.isNull()) return false;
  const int dotsPerMetre = picture.dotsPerMeterX();
  std::string bytes = EncodeRle8Bmp(picture, dotsPerMetre);
  if (bytes.empty()) bytes = Encode24Bmp(picture, dotsPerMetre);
  ReplaceFileWithBytes(path, bytes);
  return true;
}

void EndBitmap() {
  if (g_surface == kBitmapSurface) g_surface = kMainWindowSurface;
  g_bitmapCanvas.reset();
  g_bitmap.reset();
  g_bitmapWindow = 0;
}

void SetDrawingDetour(int window, Canvas* canvas) {
  if (ValidWindow(window)) g_detours[window] = canvas;
}

void SetRecordingCanvas(int window, RecordingCanvas* canvas) {
  if (ValidWindow(window)) g_recording[window] = canvas;
}

}  // namespace plat
