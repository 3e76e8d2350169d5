// The page rendered by a real browser: headless Chromium through tools/render-page.sh,
// the helper that also makes the README's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PageFiles.h"
#include "PageFixtures.h"
#include "PhoneLayout.h"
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

// No text below 11 px on a phone, and nothing but a chart's or a table's own frame scrolls
// sideways.
TEST_F(ResultsPageRendering, ReadableOnAPhoneScreen) {
  const std::vector<std::pair<std::string, ResultsPage>> pages{
      {"two-variables", testing::identifiedPage()},
      {"missing-ratings", testing::namedPersonsPage()}};
  for (const auto& [name, page] : pages) {
    SCOPED_TRACE(name);
    std::string output;
    const std::optional<testing::PhoneLayout> layout =
        testing::phoneLayout(writeResultsPage(page), kChromium, folder, name, output);
    ASSERT_TRUE(layout.has_value()) << output;
    EXPECT_GE(layout->smallestText, 10.99)
        << "text of " << layout->smallestText << " px: " << layout->smallestWhere;
    EXPECT_LE(layout->pageWidth, 390) << "the page is wider than the screen";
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
