#ifndef VORNINFOPANEL_H
#define VORNINFOPANEL_H

#include <functional>

#include "quor/gui/GColor.h"
#include "quor/gui/GRectangle.h"
#include "quor/util/GArray.h"

class GGraphics;
class VornFilePanel;

// What a panel in the info view shows about the other panel (its current
// item, directory and drive) and about the machine (memory, processes,
// threads, uptime, swap). It is no window: it paints into its panel's item
// area. Each line belongs to an update group, which says which refresh call
// reads it again.
class VornInfoPanel : public GObject
{
public:
  enum GROUP : unsigned char {
    GROUP_FIXED = 0,
    GROUP_TIMER = 1,
    GROUP_LIST = 2,
    GROUP_FILES = 3,
    GROUP_CURRENT_FILE = 4
  };

  // One line of up to four texts, each in its own colour, centred in the
  // item area.
  class AbstractItem : public GObject
  {
  public:
    int y = 0;
    GROUP group;
    GColor valueColor = GColor(0, 0, 0);
    GColor emphasisColor = GColor(127, 0, 0);
    VornInfoPanel* panel;
    GString texts[4];
    GColor colors[4];

    AbstractItem(VornInfoPanel& panel, GROUP group);
    virtual ~AbstractItem() override;
    int getHeight() const;
    int calcLineWidth() const;
    void drawLine(GGraphics& g) const;
    // Draws the line now, outside a paint message.
    void repaint();
    virtual void paint(GGraphics& g) { drawLine(g); }
    // True when the texts may have changed.
    virtual bool update() { return false; }
    virtual int getWidth() const { return calcLineWidth(); }
    // The line for the command line's INFO command; empty lines are left
    // out, a line without a line feed continues on the next.
    virtual GString getText() { return GString::Empty; }
  };

  // A line whose value is read by a function: always reports a change, or
  // only when the value text differs from the last one.
  class ValueItem : public AbstractItem
  {
  public:
    std::function<GString()> read;
    int valueIndex;
    bool onChangeOnly;
    bool lineFeed;
    bool forInfo;

    ValueItem(VornInfoPanel& panel, GROUP group, int valueIndex, bool onChangeOnly, bool forInfo, bool lineFeed);
    virtual bool update() override;
    virtual GString getText() override;
  };

  VornFilePanel& owner;
  GArray<AbstractItem> items;
  int hScrollPos = 0;
  int vScrollPos = 0;

  explicit VornInfoPanel(VornFilePanel& owner);
  virtual ~VornInfoPanel() override;

  // The panel whose data the lines show.
  VornFilePanel* getDataPanel() const;
  bool isShown() const;
  void layout();
  void paint(GGraphics& g);
  int calcWidth() const;
  int calcHeight() const;
  void updateOnTimer();
  // As updateOnTimer, with the machine's figures read first: the timer reads
  // them only while a view or the status bar shows them.
  void updateOnShow();
  void updateListItems();
  void updateFileItems();
  void updateCurrentFileItems();
  // The lines joined as the INFO command prints them, numbered "%02d: ".
  GString getInfoText();

  // Formats shared with the tests.
  static GString FormatFileSize(unsigned long long size);
  static GString FormatUptime(int days, int hours, int minutes, int seconds, const GString& sep);
  static GString FormatSerial(unsigned int serial);
  // Free swap less the reserve, never below 0.
  static unsigned long long FreeSwapLessReserve(unsigned long long freeBytes, unsigned long long reserveKB);

private:
  void refresh(int firstGroup, int lastGroup);
  ValueItem& add(GROUP group, const char* label, bool labelFirst, std::function<GString()> read, bool onChange,
                 bool forInfo = true, bool lineFeed = true);
};

#endif
