// Text and number conversions shared by the whole program.
// Program texts are std::string holding UTF-8, so that a name or a label may
// hold any character the keyboard or the file system gives. Files of
// Windows-1252 formats are converted where they are read and written (the
// file channels, platform/files.h); Qt sees texts only through this layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The one number-to-text conversion: a blank before a non-negative number,
// '-' before a negative one, plain decimal with a point, at most 15
// significant digits, exponent form ("1.5E-07") only for very small or very
// large magnitudes.
std::string NumberToText(double value);

// The one text-to-number conversion (leading-number rule): leading blanks are
// skipped, then the longest leading part that reads as a decimal number
// (optional sign, digits, at most one point, optional exponent) is taken and
// the rest ignored. A text that does not begin with a number gives 0.
double TextToNumber(const std::string& text);

// Reads `text` whole as a plain decimal number: an optional '-', at most 15
// digits with at most one point among them, nothing else. Such a number is a
// whole number below 2^53 divided by a power of ten up to 10^15, both held
// exactly, so the one division gives the correctly rounded value, the same
// as strtod's. False for any other text (the caller takes the general rule).
// Fast for the many numbers of a large file.
bool ExactPlainDecimal(std::string_view text, double& value);

// Nearest integer, halves to the even neighbour; the conversion of every real
// to an integer field. Values beyond the range of long long are clamped.
long long RoundHalfEven(double value);

// Windows-1252 bytes <-> UTF-8.
std::string Cp1252ToUtf8(const std::string& text);
// Characters with no Windows-1252 form become '?'.
std::string Utf8ToCp1252(const std::string& text);
// True when every character of the UTF-8 text has a Windows-1252 form.
bool Utf8FitsCp1252(const std::string& text);
// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view bytes);
// The text itself when it is UTF-8, else each well-formed UTF-8 sequence as
// it is and every other byte taken as its Windows-1252 character: a program
// text from bytes of unknown origin, such as a path joined from a name in
// Windows-1252 bytes and one in UTF-8.
std::string ValidUtf8(std::string_view bytes);
// A text as the screen shows it (titles, captions, labels, list items,
// messages, texts drawn): UTF-8 as ValidUtf8 makes it, without control
// characters, which a file from elsewhere may hold anywhere (the C0 bytes
// such as ESC or BEL, DEL, and the C1 controls U+0080..U+009F); a tab shows
// as a blank. Line breaks (CR, LF, CR LF) stay where `keepLineBreaks` (a
// message or a label of several lines), else each shows as one blank. The
// program keeps its own text as it was: only what is shown changes.
std::string ShownText(std::string_view text, bool keepLineBreaks = false);

// The edge of the files of Windows-1252 formats. Read: every line that is
// UTF-8 is taken as it is, every other line as Windows-1252, so that old
// files with accents read as before and lines written as UTF-8 read back.
// Line ends stay as they are.
std::string TextOfFileBytes(std::string_view bytes);
// Write: the Windows-1252 bytes of one line when every character has one and
// those bytes read back as the same text; otherwise the UTF-8 text itself,
// which reads back unchanged. A line never comes back changed. A text that
// is not UTF-8 is written as ValidUtf8 makes it (bytes without a UTF-8
// sequence among them so stay as they are) and reads back as that.
std::string FileBytesOfLine(const std::string& text);

// Small text helpers with the meaning the program's procedures give them.
// They count characters (Unicode code points; a byte that is not part of a
// well-formed UTF-8 sequence counts as one character) and never cut one.
std::string Trim(const std::string& text);        // blanks and tabs at both ends
std::string UpperCase(const std::string& text);    // ASCII letters only
std::string LowerCase(const std::string& text);
// Characters from 1-based position `start`, at most `count` of them (clipped).
std::string Mid(const std::string& text, long long start, long long count = -1);
std::string Left(const std::string& text, long long count);
std::string Right(const std::string& text, long long count);
// The number of characters.
std::size_t CharacterCount(std::string_view text);
// The byte offsets at which the text may be cut without splitting what is
// drawn as one character: before every code point but a combining mark, a
// variation selector or one joined by a zero-width joiner. Holds 0 and
// text.size() (just 0 for an empty text).
std::vector<std::size_t> CutPoints(std::string_view text);

}  // namespace plat
