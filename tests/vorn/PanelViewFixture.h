// A file panel on the headless display over a private drive W:, with a
// recording of what it asks to repaint and scroll.
#ifndef TESTS_VORN_PANELVIEWFIXTURE_H
#define TESTS_VORN_PANELVIEWFIXTURE_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quor/gui/DialogFixture.h"
#include "support/TempDir.h"
#include "vorn/panel/VornFilePanel.h"

namespace panelview {

// Records "item N", "column N", "all", "hscroll D", "vscroll D" and "area DX,DY" in order.
class RecordingPanel : public VornFilePanel
{
public:
  std::vector<std::string> log;

  RecordingPanel(GWindow& parent, const VornOptions* options) : VornFilePanel(parent, GString::Empty, options) {}

  virtual void drawItem(int index) override { log.push_back("item " + std::to_string(index)); }
  virtual void drawColumn(int column) override { log.push_back("column " + std::to_string(column)); }
  virtual void repaintAll() override { log.push_back("all"); }
  virtual void scrollItemsHorizontally(int dx) override { log.push_back("hscroll " + std::to_string(dx)); }
  virtual void scrollItemsVertically(int dy, const GRectangle&) override
  {
    log.push_back("vscroll " + std::to_string(dy));
  }
  virtual void scrollArea(int dx, int dy, const GRectangle&) override
  {
    log.push_back("area " + std::to_string(dx) + "," + std::to_string(dy));
  }

  // Sets the geometry the strategies work on, without a font.
  void setGeometry(VornFilePanelViewOptions::VIEWMODE mode, int width, int rows, int rowHeight)
  {
    viewOptions.mode = mode;
    itemsRect = GRectangle(0, 0, width, rows * rowHeight);
    itemHeight = rowHeight;
    itemsPerColumn = rows;
    calcAllColumns();
    firstVisibleItem = 0;
    curItem = 0;
    log.clear();
  }
};

class PanelViewTest : public dialogtest::DialogTest
{
protected:
  std::filesystem::path root;
  GString savedDir;
  VornOptions options;

  void SetUp() override
  {
    dialogtest::DialogTest::SetUp();
    root = support::MakeTempDir("panelview");
    ASSERT_FALSE(root.empty());
    ASSERT_EQ(NO_ERROR, LxMapDrive('W', root.c_str()));
    savedDir = GFile::GetCurrentDir(0);
  }

  void TearDown() override
  {
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir("W:\\"));
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    EXPECT_EQ(NO_ERROR, LxMapDrive('W', nullptr));
    support::RemoveTree(root);
    dialogtest::DialogTest::TearDown();
  }

  // Files "f000" ... in a directory "d" below the root: the panel lists
  // ".." first, then the files in name order.
  void makeFiles(int count, const std::string& dir = "d")
  {
    std::filesystem::create_directories(root / dir);
    for (int i = 0; i < count; i++) {
      char name[16];
      std::snprintf(name, sizeof name, "f%03d", i);
      std::ofstream(root / dir / name) << std::string(static_cast<size_t>(i), 'x');
    }
  }
};

// The tagged names of a panel in alphabetical order, whatever the sort,
// separated by blanks.
inline std::string TaggedNames(const VornFilePanel& panel)
{
  std::vector<std::string> names;
  for (int i = 0; i < panel.items.getItemCount(); i++)
    if (panel.items.getItem(i).isTagged())
      names.push_back(panel.items.getItem(i).getFileName().cstring());
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : " ") + name;
  return text;
}

}  // namespace panelview

#endif
