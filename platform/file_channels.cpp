// The numbered file channels. An input file is read into memory whole and
// consumed field by field or line by line; both LF and CRLF line ends are
// accepted. An output channel writes into a temporary file that Close puts
// in the old file's place; its lines end with CRLF. The channels are the
// edge of the Windows-1252 file formats: lines are decoded as they are read
// in and encoded as they are written (TextOfFileBytes / FileBytesOfLine).
#include <array>
#include <memory>
#include <string>

#include "platform/file_internal.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "platform/text.h"

namespace plat {

namespace {

using detail::StagedFile;

struct Channel {
  bool input = false;
  std::string path;      // program form
  std::string data;      // whole input file
  size_t pos = 0;
  bool trailingEmptyField = false;  // the file ended with a comma: one empty field remains
  std::unique_ptr<StagedFile> out;
  bool failed = false;   // a write failed and was reported
};

std::array<std::unique_ptr<Channel>, 256> g_channels;

// The position after the line end at `i` of `d`: a carriage return, a line
// feed, or both in that order.
size_t PastLineEnd(const std::string& d, size_t i) {
  return d[i] == '\r' && i + 1 < d.size() && d[i + 1] == '\n' ? i + 2 : i + 1;
}

Channel& Checked(int channel, bool wantInput) {
  if (channel < 1 || channel > 255 || !g_channels[channel])
    throw FileError("file channel " + std::to_string(channel) + " is not open", "");
  Channel& c = *g_channels[channel];
  if (c.input != wantInput)
    throw FileError(std::string("file channel is not open for ") + (wantInput ? "input" : "output"), c.path);
  return c;
}

void CheckChannelNumber(int channel, const std::string& path) {
  if (channel < 1 || channel > 255) throw FileError("bad file channel " + std::to_string(channel), path);
}

}  // namespace

void OpenInput(int channel, const std::string& path) {
  CheckChannelNumber(channel, path);
  Close(channel);
  std::string bytes;
  ReadWholeFile(path, bytes);
  auto c = std::make_unique<Channel>();
  c->input = true;
  c->path = path;
  detail::DropByteOrderMark(bytes);
  c->data = TextOfFileBytes(bytes);
  g_channels[channel] = std::move(c);
}

void OpenOutput(int channel, const std::string& path) {
  CheckChannelNumber(channel, path);
  Discard(channel);
  auto c = std::make_unique<Channel>();
  c->path = path;
  c->out = std::make_unique<StagedFile>(path);
  g_channels[channel] = std::move(c);
}

void Close(int channel) {
  if (channel < 1 || channel > 255 || !g_channels[channel]) return;
  auto c = std::move(g_channels[channel]);
  if (c->input || c->failed) return;  // a failed output is dropped with its temporary file
  c->out->Finish();
  c->out->PutInPlace();
  detail::SyncFolderEntries(c->out->Destination().parent_path());
}

void Discard(int channel) {
  if (channel < 1 || channel > 255) return;
  g_channels[channel].reset();
}

void CloseAll() {
  for (int i = 1; i < 256; ++i) Discard(i);
}

bool IsOpen(int channel) { return channel >= 1 && channel <= 255 && g_channels[channel] != nullptr; }

std::string ReadField(int channel) {
  Channel& c = Checked(channel, true);
  if (c.trailingEmptyField) {
    c.trailingEmptyField = false;
    return {};
  }
  if (c.pos >= c.data.size()) throw FileError("read past the end of the file", c.path);
  size_t i = c.pos;
  const std::string& d = c.data;
  while (i < d.size() && d[i] != ',' && d[i] != '\n' && d[i] != '\r') ++i;
  std::string field = d.substr(c.pos, i - c.pos);
  if (i < d.size()) {
    if (d[i] == ',') {
      // A comma just before a line end leaves that line end for the next
      // read, which then gives an empty field; at the end of the file the
      // empty field is remembered.
      ++i;
      if (i == d.size()) c.trailingEmptyField = true;
    } else {
      i = PastLineEnd(d, i);
    }
  }
  c.pos = i;
  return field;
}

std::string ReadLine(int channel) {
  Channel& c = Checked(channel, true);
  if (c.trailingEmptyField) {
    c.trailingEmptyField = false;
    return {};
  }
  if (c.pos >= c.data.size()) throw FileError("read past the end of the file", c.path);
  const std::string& d = c.data;
  size_t i = c.pos;
  while (i < d.size() && d[i] != '\n' && d[i] != '\r') ++i;
  std::string line = d.substr(c.pos, i - c.pos);
  if (i < d.size()) i = PastLineEnd(d, i);
  c.pos = i;
  return line;
}

bool AtEnd(int channel) {
  Channel& c = Checked(channel, true);
  return c.pos >= c.data.size() && !c.trailingEmptyField;
}

void WriteLine(int channel, const std::string& text) {
  Channel& c = Checked(channel, false);
  if (c.failed) throw FileError("cannot write the file", c.path);
  try {
    c.out->Write(FileBytesOfLine(text));
    c.out->Write(detail::kLineEnd, 2);
  } catch (const FileError&) {
    c.failed = true;
    throw;
  }
}

}  // namespace plat
