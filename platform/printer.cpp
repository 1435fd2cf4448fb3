// The program's one printer (A4, 600 dots per inch), its dialogs, the
// document with its painter, and headless printing to a PDF file.
#include "platform/printer.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/dialogs.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "platform/painter_canvas.h"
#include "platform/qt_internal.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"

namespace plat {

namespace {

constexpr int kPrinterResolution = 600;

std::unique_ptr<QPrinter> g_printer;
std::unique_ptr<QPainter> g_painter;
std::unique_ptr<detail::QPainterCanvas> g_canvas;
std::string g_pdfSetting;
RecordingCanvas* g_recording = nullptr;
bool g_recordingDocumentOpen = false;
// The PDF file the printer writes to now ("" = its own output).
std::string g_pdfApplied;
// While a document goes to a PDF file: that file (native), and the
// temporary file the printer writes into meanwhile. The file itself is
// replaced only once the document is complete.
std::string g_pdfTarget;
std::unique_ptr<NamedTemporaryFile> g_pdfTemporary;

void SetResolutionAndPaper(QPrinter& printer) {
  printer.setResolution(kPrinterResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  // The paintable area is the page: its top-left corner is the origin of the
  // printer canvas and its size is PageWidth() x PageHeight(). The layouts
  // keep their own margins inside it.
  printer.setFullPage(false);
}

void PrintToFile(QPrinter& printer, const std::string& nativePath) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromUtf8(nativePath));
  SetResolutionAndPaper(printer);
  g_pdfApplied = nativePath;
}

QPrinter& Printer() {
  if (!g_printer) {
    g_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    SetResolutionAndPaper(*g_printer);
    // The printer must go before the application object does; a document
    // still open at the end is finished so its file is complete.
    qAddPostRoutine([] {
      try {
        EndDocument();
      } catch (const FileError&) {
        // The program ends; nothing is left to tell the user with.
      }
      g_canvas.reset();
      g_printer.reset();
      g_pdfApplied.clear();
    });
  }
  // Follow the PDF setting, but never switch the output under an open page.
  if (!g_painter) {
    std::string target = PrintToPdfTarget();
    if (!target.empty() && target != g_pdfApplied) PrintToFile(*g_printer, target);
  }
  return *g_printer;
}

// The PDF file a document was printed into: its name ("" when none was
// open) and the temporary file beside it that the printer wrote into,
// removed when the struct goes.
struct ReleasedPdf {
  std::string target;
  std::unique_ptr<NamedTemporaryFile> temporary;
};

// Points the printer at the PDF file again once its document is done with
// (put in place, refused or dropped) and hands over its temporary file.
ReleasedPdf ReleasePdfTarget() {
  ReleasedPdf released{g_pdfTarget, std::move(g_pdfTemporary)};
  g_pdfTarget.clear();
  if (!released.target.empty()) Printer().setOutputFileName(QString::fromStdString(released.target));
  return released;
}

// The answer a test script gives for a printer dialog: "" is Cancel; for the
// print dialog a path ending in ".pdf" accepts and prints into that file.
bool Scripted(const std::string& kind, bool& accepted) {
  std::string answer;
  if (!detail::ScriptedAnswer(kind, answer)) return false;
  accepted = !answer.empty();
  if (accepted && answer.size() > 4 && LowerCase(Right(answer, 4)) == ".pdf")
    PrintToFile(Printer(), answer);
  return true;
}

// The PDF file the printer writes a document to (native), "" when it prints
// on its own output.
std::string PdfOutputName(const QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::PdfFormat) return "";
  return printer.outputFileName().toStdString();
}

// A PDF file whose name holds a backslash is refused, saying so as the file
// dialogs do: its temporary file and its replacement go through the
// program's paths, where "\" separates folders, so they would be another
// file (a\b.pdf would write over b.pdf in the folder a).
bool RefusedPdfName(const QPrinter& printer) { return RefusedBackslashName(PdfOutputName(printer)); }

// Whether a PDF file's bytes end with its end-of-file mark, blanks and line
// ends after it.
bool EndsWithEndOfFileMark(const std::string& bytes) {
  static const std::string kMark = "%%EOF";
  std::size_t end = bytes.size();
  while (end > 0 && std::isspace(static_cast<unsigned char>(bytes[end - 1]))) --end;
  return end >= kMark.size() && bytes.compare(end - kMark.size(), kMark.size(), kMark) == 0;
}

}  // namespace

void SetPrintToPdf(const std::string& nativePath) {
  g_pdfSetting = nativePath;
  if (g_printer && !g_painter && nativePath.empty() && !g_pdfApplied.empty()) {
    // Back to the printer's own output.
    g_printer->setOutputFileName(QString());
    g_printer->setOutputFormat(QPrinter::NativeFormat);
    SetResolutionAndPaper(*g_printer);
    g_pdfApplied.clear();
  }
}

std::string PrintToPdfTarget() {
  if (!g_pdfSetting.empty()) return g_pdfSetting;
  const char* env = std::getenv("SORVAN_PRINT_TO_PDF");
  return env ? std::string(env) : std::string();
}

bool ShowPrinterSetup() {
  QPrinter& printer = Printer();
  if (!PrintToPdfTarget().empty()) return true;
  bool accepted = false;
  if (Scripted("printsetup", accepted)) return accepted;
  // The print dialog chooses the printer and its settings; they are taken
  // over only on OK.
  QPrintDialog dialog(&printer, detail::MainWindowWidget());
  dialog.setWindowTitle(QObject::tr("Printer setup"));
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  return dialog.exec() == QDialog::Accepted;
}

bool ShowPrintDialog() {
  QPrinter& printer = Printer();
  bool accepted = !PrintToPdfTarget().empty();
  if (!accepted && !Scripted("print", accepted)) {
    QPrintDialog dialog(&printer, detail::MainWindowWidget());
    accepted = dialog.exec() == QDialog::Accepted;
  }
  // A PDF file the program cannot name is refused here, as Cancel, so that
  // the refusal is the one message the print command shows. A recording
  // printer writes no file.
  return accepted && (g_recording || !RefusedPdfName(printer));
}

bool StartDocument(const std::string& name) {
  if (DocumentOpen()) {
    try {
      EndDocument();
    } catch (const FileError&) {
      // That document is lost; the new one starts all the same.
    }
  }
  if (g_recording) {
    g_recording->RecordDocumentEvent(DrawCall::Kind::StartDocument, name);
    g_recordingDocumentOpen = true;
    return true;
  }
  QPrinter& printer = Printer();
  // Refused before anything is made, also for a document started without
  // the print dialog.
  if (RefusedPdfName(printer)) return false;
  printer.setDocName(QString::fromStdString(ValidUtf8(name)));
  const bool toPdf = !PdfOutputName(printer).empty();
  if (toPdf) {
    // Made by the file layer beside the file, so that a folder that cannot
    // take the file refuses the document before anything is drawn; Qt's
    // printer writes into it by name.
    auto temporary = std::make_unique<NamedTemporaryFile>(ProgramPath(printer.outputFileName().toStdString()));
    g_pdfTarget = printer.outputFileName().toStdString();
    g_pdfTemporary = std::move(temporary);
    printer.setOutputFileName(QString::fromStdString(NativePath(g_pdfTemporary->Name())));
  }
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(&printer)) {
    ReleasePdfTarget();
    return false;
  }
  g_painter = std::move(painter);
  return true;
}

void NewPage() {
  if (g_recording) {
    if (g_recordingDocumentOpen) g_recording->RecordDocumentEvent(DrawCall::Kind::NewPage);
    return;
  }
  if (g_painter) Printer().newPage();
}

void EndDocument() {
  if (g_recording) {
    if (g_recordingDocumentOpen) g_recording->RecordDocumentEvent(DrawCall::Kind::EndDocument);
    g_recordingDocumentOpen = false;
    return;
  }
  if (!g_painter) return;
  g_painter->end();
  g_painter.reset();
  const auto [target, temporary] = ReleasePdfTarget();
  if (target.empty()) return;
  // The printer reports no write error: a complete PDF file ends with its
  // end-of-file mark, a file cut short by a full disk does not.
  // Read back through the file layer, as every file the program reads; a
  // file that cannot be read counts as one not written completely.
  std::string bytes;
  try {
    bytes = ReadWholeFile(temporary->Name());
  } catch (const FileError&) {
    bytes.clear();
  }
  if (!EndsWithEndOfFileMark(bytes)) {
    // The printer's PDF stream stays failed after a failed write: the next
    // document gets a printer of its own.
    g_printer.reset();
    g_pdfApplied.clear();
    throw FileError("the PDF file could not be written completely", ProgramPath(target),
                    temporary->AppendError());
  }
  ReplaceFileWithBytes(ProgramPath(target), bytes);
}

void AbortDocument() {
  if (g_recording) {
    g_recordingDocumentOpen = false;
    return;
  }
  if (!g_painter) return;
  if (g_pdfTarget.empty()) Printer().abort();
  g_painter->end();
  g_painter.reset();
  ReleasePdfTarget();
}

bool DocumentOpen() { return g_recording ? g_recordingDocumentOpen : g_painter != nullptr; }

double PageWidth() { return g_recording ? g_recording->Width() : Printer().width(); }

double PageHeight() { return g_recording ? g_recording->Height() : Printer().height(); }

void SetRecordingPrinter(RecordingCanvas* canvas) {
  g_recording = canvas;
  g_recordingDocumentOpen = false;
}

Canvas& PrinterCanvas() {
  if (g_recording) return *g_recording;
  if (!g_canvas) {
    g_canvas = std::make_unique<detail::QPainterCanvas>(
        []() -> QPaintDevice* { return nullptr; },  // never a painter of its own
        []() -> QPainter* { return g_painter.get(); }, std::function<void()>{},
        std::function<void()>{}, []() -> QPaintDevice* { return &Printer(); });
  }
  return *g_canvas;
}

}  // namespace plat
