#pragma once
// A line layout: a FORMAT text parsed once, filled with values to make lines.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layout/Format.h"

namespace kolvan {

// One value of a write list: an integer, a real or a text.
struct Value {
  enum class Kind { Integer, Real, Text };
  Kind kind;
  long long integer = 0;
  double real = 0.0;
  std::string_view text;

  Value(int v) : kind(Kind::Integer), integer(v) {}
  Value(long long v) : kind(Kind::Integer), integer(v) {}
  Value(float v) : kind(Kind::Real), real(v) {}
  Value(double v) : kind(Kind::Real), real(v) {}
  Value(std::string_view v) : kind(Kind::Text), text(v) {}
  Value(const std::string& v) : kind(Kind::Text), text(v) {}
  Value(const char* v) : kind(Kind::Text), text(v) {}
};

class Layout {
 public:
  explicit Layout(std::string_view text) : format_(parseFormat(text, FormatUse::Output)) {}
  const Format& format() const { return format_; }

 private:
  Format format_;
};

// Receives the finished lines of a layout, in order.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void line(std::string_view text) = 0;
};

// Fills the layout with the values and hands every line it makes to the sink.
void render(const Layout& layout, std::span<const Value> values, LineSink& sink);

// Collects lines in memory (tests, the console).
class LineCollector : public LineSink {
 public:
  std::vector<std::string> lines;
  void line(std::string_view text) override { lines.emplace_back(text); }
};

std::vector<std::string> renderLines(const Layout& layout, std::initializer_list<Value> values);

}  // namespace kolvan
