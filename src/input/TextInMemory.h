#pragma once
// Lines from a text already in memory (the setup cards and data records that a
// table run makes), read like a file: LF ends a line, a CR before it is not
// part of it, a last line without a line end is still a line.
#include <string>
#include <string_view>

#include "input/TextInput.h"

namespace kolvan {

class TextInMemory : public TextInput {
 public:
  // The text must outlive the input. `name` stands for the file in messages,
  // `role` in the listing ("SETUP FILE").
  TextInMemory(std::string_view text, std::string name, std::string role);
  bool nextLine(std::string& line) override;

 private:
  std::string_view text_;
  std::size_t next_ = 0;
};

}  // namespace kolvan
