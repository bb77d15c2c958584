#ifndef GABSTRACTTOOLBARWINDOW_H
#define GABSTRACTTOOLBARWINDOW_H

#include "quor/gui/GToolbarElement.h"
#include "quor/gui/GWindow.h"
#include "quor/util/GArray.h"

class GToolbarButton;

// The base of every strip of tool-bar elements (buttons and separators laid
// out side by side): the frame's tool bar, the key bar and the application's
// bars. It holds the elements and the flags they consult. The bar and its
// elements measure y from the bottom.
class GAbstractToolbarWindow : public GWindow
{
public:
  static const GString PrfItemName_Visible;
  static const GString PrfItemName_FlatButtons;
  static const GString PrfItemName_ShowTooltip;

private:
  bool visible = true;
  bool flatButtons = true;
  bool showTooltip = true;
  // Tooltips open below the bar, or above it; not kept in the settings.
  bool tooltipBelow = true;
  // In the order of adding, which is the order of layout.
  GArray<GToolbarElement> elements;

public:
  GAbstractToolbarWindow(const GString& name, const GString& constraints, GWindow& parent, bool clipChildren,
                         long winStyle, int options);
  virtual ~GAbstractToolbarWindow() override;

  GToolbarElement* addElement(GToolbarElement* element, bool autoDelete);
  // An element that the caller keeps.
  void addElement(GToolbarElement& element);
  GToolbarButton* addButton(GToolbarButton* button, bool autoDelete);
  GToolbarElement* addSeparator(const GString& constraints);

  int getElementCount() const { return elements.getCount(); }
  GToolbarElement& getElement(int index) const { return elements.get(index); }
  // An element that dies leaves the bar's list; it stays a child window.
  void removeElement(GToolbarElement& element);

  void setFontNameSizeOfElements(const GString& fontNameSize);

  // Whether the owner gives the bar room: a hidden bar prefers the size 0.
  // The flag alone; the owner lays itself out again, and the system window
  // keeps its own visibility.
  bool isVisibleFlag() const { return visible; }
  void setVisibleFlag(bool flag) { visible = flag; }
  bool isFlatButtons() const { return flatButtons; }
  // A change repaints the bar with all its elements.
  void setFlatButtons(bool flag);
  bool isShowTooltip() const { return showTooltip; }
  void setShowTooltip(bool flag) { showTooltip = flag; }
  bool isTooltipBelow() const { return tooltipBelow; }
  void setTooltipBelow(bool flag) { tooltipBelow = flag; }

  virtual void queryProfile(const GString& section) override;
  virtual void writeProfile(const GString& section, bool force) override;

protected:
  virtual bool onBackgroundColorChanged(const GColor& color) override;
  virtual bool onForegroundColorChanged(const GColor& color) override;
  virtual bool onPaintBackground(GGraphics& g, const GRectangle& area) override;
};

#endif
