// The results page of each bundled example rendered by a real browser: headless
// Chromium through tools/render-page.sh (the helper that also makes
// docs/report.png) to a PNG of the first A4 page at 150 dpi. The page renders
// without a console message, to an image of the size asked for that is not
// blank and shows the blue of the actor shares. Slow (a browser per example):
// the suite runs under the CTest label "browser".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "../report/page/PageFiles.h"
#include "../report/page/PhoneLayout.h"
#include "../report/page/PngImage.h"
#include "PageReading.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;
using page::testing::CommandResult;
using page::testing::PngImage;
using page::testing::Rgb;

constexpr const char* kChromium = "/usr/bin/chromium";
constexpr std::uint32_t kWidth = 1240;
constexpr std::uint32_t kHeight = 1754;
constexpr Rgb kActorBlue{0x00, 0x72, 0xB2};  // Okabe-Ito blue

class ResultsPageOfExampleInBrowser : public ::testing::TestWithParam<std::string> {};

TEST_P(ResultsPageOfExampleInBrowser, RendersWithoutConsoleMessages) {
  if (!page::testing::isExecutable(kChromium)) GTEST_SKIP() << "no " << kChromium;
  const ExamplePage run = runExampleWithPage(GetParam());
  ASSERT_EQ(run.status, 0) << run.errors;
  const fs::path png = run.folder / "page.png";
  const CommandResult rendered =
      page::testing::runCommand(std::string(KOLVAN_SOURCE_DIR) + "/tools/render-page.sh '" +
                                    (run.folder / "page.html").string() + "' '" + png.string() +
                                    "' " + std::to_string(kWidth) + " " + std::to_string(kHeight),
                                (run.folder / "render.out").string());
  // Status 3 is a console message of the page (the script prints the lines).
  ASSERT_EQ(rendered.exitStatus, 0) << rendered.output;
  const std::string log = readWholeFile(png.string() + ".log");
  EXPECT_EQ(log.find("Uncaught"), std::string::npos) << log;
  EXPECT_EQ(log.find(":CONSOLE"), std::string::npos) << log;

  const std::optional<PngImage> image = page::testing::readPng(png.string());
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, kWidth);
  EXPECT_EQ(image->height, kHeight);
  if (page::testing::kCanDecodePixels) {
    const auto pixels = page::testing::decodePixels(*image);
    ASSERT_TRUE(pixels.has_value());
    const auto white = std::count(pixels->begin(), pixels->end(), Rgb{255, 255, 255});
    EXPECT_GT(pixels->size() - static_cast<std::size_t>(white), pixels->size() / 50);
    // Every example has actor shares on its first page (the partitioning chart or the
    // actor variance chart of the groups).
    EXPECT_GT(std::count(pixels->begin(), pixels->end(), kActorBlue), 200);
  } else {
    // Without zlib: a drawn page compresses to far more than a blank one.
    EXPECT_GT(image->compressed.size(), 20000u);
  }
  fs::remove_all(run.folder);
}

// On a phone of 390 px no text is below 11 px and only the charts' and tables' own frames
// scroll sideways.
TEST_P(ResultsPageOfExampleInBrowser, ReadableOnAPhoneScreen) {
  if (!page::testing::isExecutable(kChromium)) GTEST_SKIP() << "no " << kChromium;
  const ExamplePage run = runExampleWithPage(GetParam());
  ASSERT_EQ(run.status, 0) << run.errors;
  page::testing::TemporaryFolder folder;
  ASSERT_TRUE(folder.made());
  std::string output;
  const auto layout = page::testing::phoneLayout(run.html, kChromium, folder, "page", output);
  ASSERT_TRUE(layout.has_value()) << output;
  EXPECT_GE(layout->smallestText, 10.99)
      << "text of " << layout->smallestText << " px: " << layout->smallestWhere;
  EXPECT_LE(layout->pageWidth, 390) << "the page is wider than the screen";
  fs::remove_all(run.folder);
}

INSTANTIATE_TEST_SUITE_P(Bundled, ResultsPageOfExampleInBrowser,
                         ::testing::ValuesIn(exampleNames()), [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace kolvan::testing
