#pragma once
// The results page as a phone of 390 CSS pixels shows it: headless Chromium lays the page
// out in a frame that wide, and a script of the test (the page has none) measures every
// text as drawn (an SVG text with the scale its chart is drawn at) and the width of the
// whole page.
#include <optional>
#include <string>

#include "PageFiles.h"

namespace kolvan::page::testing {

struct PhoneLayout {
  double smallestText = 0.0;  // px
  std::string smallestWhere;  // the beginning of that text
  int pageWidth = 0;          // px; more than 390 when the page itself scrolls sideways
};

inline std::string attributeText(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '"': escaped += "&quot;"; break;
      case '<': escaped += "&lt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

inline constexpr const char* kMeasurePhoneLayout = R"js(
const frame = document.getElementById('page');
frame.addEventListener('load', () => {
  const d = frame.contentDocument, w = d.defaultView;
  let smallest = Infinity, where = '';
  const walker = d.createTreeWalker(d.body, NodeFilter.SHOW_TEXT);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    const element = n.parentElement;
    if (!n.textContent.trim() || element.closest('title')) continue;
    let size = parseFloat(w.getComputedStyle(element).fontSize);
    const drawn = element.closest('text');
    if (drawn) { const m = drawn.getScreenCTM(); size *= Math.hypot(m.a, m.b); }
    if (size < smallest) { smallest = size; where = n.textContent.trim().slice(0, 40); }
  }
  document.body.setAttribute('data-layout', smallest.toFixed(2) + '|' +
      d.documentElement.scrollWidth + '|' + where);
});
)js";

// The layout of `html` on the phone, with Chromium at `chromium`; files go to `folder` under
// `name`. Empty when Chromium fails or the measure does not run (`output` says why).
inline std::optional<PhoneLayout> phoneLayout(const std::string& html, const std::string& chromium,
                                              const TemporaryFolder& folder,
                                              const std::string& name, std::string& output) {
  const std::string harness =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>phone</title>"
      "</head><body style=\"margin:0\"><iframe id=\"page\" style=\"width:390px;height:844px;"
      "border:0\" srcdoc=\"" +
      attributeText(html) + "\"></iframe><script>" + kMeasurePhoneLayout +
      "</script></body></html>\n";
  writeFile(folder.file(name + "-phone.html"), harness);
  const CommandResult result = runCommand(
      "timeout 120 " + chromium +
          " --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking "
          "--user-data-dir=" + folder.file("profile-" + name) +
          " --virtual-time-budget=10000 --window-size=800,900 --dump-dom file://" +
          folder.file(name + "-phone.html"),
      folder.file(name + "-phone.out"));
  output = result.output.substr(0, 2000);
  const std::size_t at = result.output.find("data-layout=\"");
  if (result.exitStatus != 0 || at == std::string::npos) return std::nullopt;
  const std::string layout =
      result.output.substr(at + 13, result.output.find('"', at + 13) - at - 13);
  const std::size_t first = layout.find('|');
  const std::size_t second = layout.find('|', first + 1);
  if (first == std::string::npos || second == std::string::npos) return std::nullopt;
  return PhoneLayout{std::stod(layout.substr(0, first)), layout.substr(second + 1),
                     std::stoi(layout.substr(first + 1, second - first - 1))};
}

}  // namespace kolvan::page::testing
