// The page rendered by a real browser: headless Chromium through tools/render-page.sh,
// the helper that also makes the README's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PageFiles.h"
#include "PageFixtures.h"
#include "PngImage.h"
#include "report/page/ResultsPage.h"

namespace kolvan::page {
namespace {

using testing::PngImage;
using testing::Rgb;
using testing::TemporaryFolder;

constexpr const char* kChromium = "/usr/bin/chromium";
const std::string kRenderScript = std::string(KOLVAN_TEST_DATA) + "/../../tools/render-page.sh";
constexpr std::uint32_t kWidth = 1240;  // A4 at 150 dpi
constexpr std::uint32_t kHeight = 1754;

const std::string kBlankPage =
    "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>blank</title></head>"
    "<body></body></html>\n";

class ResultsPageRendering : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::isExecutable(kChromium)) {
      GTEST_SKIP() << "no " << kChromium << " (Debian package chromium)";
    }
    ASSERT_TRUE(folder.made());
  }

  // Renders `html` and returns the script's exit status and output.
  testing::CommandResult render(const std::string& name, const std::string& html) {
    testing::writeFile(folder.file(name + ".html"), html);
    return testing::runCommand(kRenderScript + " " + folder.file(name + ".html") + " " +
                                   folder.file(name + ".png") + " " + std::to_string(kWidth) + " " +
                                   std::to_string(kHeight),
                               folder.file(name + ".out"));
  }

  std::optional<PngImage> screenshot(const std::string& name) {
    return testing::readPng(folder.file(name + ".png"));
  }

  TemporaryFolder folder;
};

std::size_t countPixels(const std::vector<Rgb>& pixels, Rgb colour) {
  return static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), colour));
}

std::size_t countNotWhite(const std::vector<Rgb>& pixels) {
  return pixels.size() - countPixels(pixels, Rgb{255, 255, 255});
}

struct RenderedPage {
  std::string name;
  ResultsPage page;
  std::vector<Rgb> coloursDrawn;  // solid areas of the charts, in the first screen
};

TEST_F(ResultsPageRendering, PagesRenderWithoutConsoleMessagesAndShowTheirCharts) {
  ASSERT_EQ(render("blank", kBlankPage).exitStatus, 0);
  const std::optional<PngImage> blank = screenshot("blank");
  ASSERT_TRUE(blank.has_value());

  const std::vector<RenderedPage> pages{
      {"two-variables",
       testing::twoVariablePage(),
       {{0x00, 0x72, 0xB2},
        {0xE6, 0x9F, 0x00},
        {0x00, 0x9E, 0x73}}},  // actor, partner, relationship
      {"missing-ratings",
       testing::missingRatingsPage(),
       {{0xE6, 0x9F, 0x00}, {0x00, 0x72, 0xB2}, {0xDD, 0xDD, 0xDD}}},  // imputed, removed, observed
  };
  for (const RenderedPage& rendered : pages) {
    const testing::CommandResult result = render(rendered.name, writeResultsPage(rendered.page));
    // Status 3 would be a console message (the script prints the lines).
    ASSERT_EQ(result.exitStatus, 0) << rendered.name << ": " << result.output;
    const std::string log = testing::readFile(folder.file(rendered.name + ".png.log"));
    EXPECT_EQ(log.find("Uncaught"), std::string::npos) << rendered.name;
    EXPECT_EQ(log.find(":CONSOLE"), std::string::npos) << rendered.name;

    const std::optional<PngImage> image = screenshot(rendered.name);
    ASSERT_TRUE(image.has_value()) << rendered.name;
    EXPECT_EQ(image->width, kWidth) << rendered.name;
    EXPECT_EQ(image->height, kHeight) << rendered.name;

    if (!testing::kCanDecodePixels) {
      // Without zlib: a blank screenshot compresses to a fraction of a drawn one.
      EXPECT_GT(image->compressed.size(), 4 * blank->compressed.size()) << rendered.name;
      continue;
    }
    const auto blankPixels = testing::decodePixels(*blank);
    const auto pixels = testing::decodePixels(*image);
    ASSERT_TRUE(blankPixels.has_value() && pixels.has_value()) << rendered.name;
    EXPECT_EQ(countNotWhite(*blankPixels), 0u);  // the measure sees a blank page as blank
    EXPECT_GT(countNotWhite(*pixels), pixels->size() / 50) << rendered.name;
    for (const Rgb& colour : rendered.coloursDrawn) {
      EXPECT_GT(countPixels(*pixels, colour), 200u)
          << rendered.name << ": colour " << int(colour.red) << "," << int(colour.green) << ","
          << int(colour.blue) << " is not drawn";
    }
  }
}

// The page as a phone of 390 CSS pixels shows it: Chromium lays it out in a frame that wide
// and a script of the test (the page has none) measures every text as drawn, an SVG text with
// the scale its chart is drawn at, and the width of the whole page. No text is below 11 px, and
// nothing but a chart's or a table's own frame scrolls sideways.
struct PhoneLayout {
  double smallestText = 0.0;
  std::string smallestWhere;
  int pageWidth = 0;
};

std::string attributeText(const std::string& text) {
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

constexpr const char* kMeasure = R"js(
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

TEST_F(ResultsPageRendering, ReadableOnAPhoneScreen) {
  const std::vector<std::pair<std::string, ResultsPage>> pages{
      {"two-variables", testing::identifiedPage()},
      {"missing-ratings", testing::namedPersonsPage()}};
  for (const auto& [name, page] : pages) {
    SCOPED_TRACE(name);
    const std::string harness =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>phone</title>"
        "</head><body style=\"margin:0\"><iframe id=\"page\" style=\"width:390px;height:844px;"
        "border:0\" srcdoc=\"" +
        attributeText(writeResultsPage(page)) + "\"></iframe><script>" + kMeasure +
        "</script></body></html>\n";
    testing::writeFile(folder.file(name + "-phone.html"), harness);
    const testing::CommandResult result = testing::runCommand(
        std::string("timeout 120 ") + kChromium +
            " --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking "
            "--user-data-dir=" + folder.file("profile-" + name) +
            " --virtual-time-budget=10000 --window-size=800,900 --dump-dom file://" +
            folder.file(name + "-phone.html"),
        folder.file(name + "-phone.out"));
    ASSERT_EQ(result.exitStatus, 0) << result.output.substr(0, 2000);
    const std::size_t at = result.output.find("data-layout=\"");
    ASSERT_NE(at, std::string::npos) << "the measure did not run";
    const std::string layout =
        result.output.substr(at + 13, result.output.find('"', at + 13) - at - 13);
    const std::size_t first = layout.find('|');
    const std::size_t second = layout.find('|', first + 1);
    const double smallest = std::stod(layout.substr(0, first));
    const int width = std::stoi(layout.substr(first + 1, second - first - 1));
    EXPECT_GE(smallest, 10.99) << "text of " << smallest << " px: " << layout.substr(second + 1);
    EXPECT_LE(width, 390) << "the page is wider than the screen";
  }
}

TEST_F(ResultsPageRendering, AConsoleMessageIsCaught) {
  // The page never has scripts; this one proves that the check would see an error.
  const std::string faulty =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>faulty</title>"
      "</head><body><script>notDefinedAnywhere();</script></body></html>\n";
  const testing::CommandResult result = render("faulty", faulty);
  EXPECT_EQ(result.exitStatus, 3) << result.output;
  EXPECT_NE(result.output.find("Uncaught ReferenceError"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace kolvan::page
