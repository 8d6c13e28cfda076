// Where a script's lines come from and where the lines of a transcript, a recording or a game's
// log go. Plain interfaces instead of the standard streams, which the browser's build would
// otherwise carry whole (with their locales) for a few lines of text.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace replay {

// A script, one line at a time.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its line end; false at the end of the input.
  virtual bool next(std::string& line) = 0;
  // The input broke off before its end (it could not be read): false at a plain end.
  virtual bool failed() const { return false; }
};

// Reads a script's text byte by byte and cuts it into lines: LF, CRLF and a lone CR all end a
// line, and a UTF-8 byte-order mark before the first line is not part of it. Never reads past
// the end of the line it returns, so a script fed through a pipe gets each line carried out as
// soon as it arrives. A text source supplies the bytes.
class LineReader : public LineSource {
 public:
  bool next(std::string& line) final;

 protected:
  // The next byte of the text; false at its end.
  virtual bool get(char& c) = 0;

 private:
  bool first_ = true;
  bool afterCr_ = false;  // a LF right after a CR ends nothing
};

// A whole script in memory. The text must outlive the reader.
class TextLines final : public LineReader {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}

 private:
  bool get(char& c) override;

  std::string_view text_;
  std::size_t at_ = 0;
};

// Where whole lines of text go, each without its line end. Returns false when the line could not
// be kept (a full disk): a game's log then stops there.
using LineSink = std::function<bool(std::string_view line)>;

// Appends each line to `text`, with a LF after it. The text must outlive the sink.
LineSink appendTo(std::string& text);

}  // namespace replay
