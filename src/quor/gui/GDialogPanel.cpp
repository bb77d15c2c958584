// GDialogPanel: construction from a dialog resource, adding components,
// character units and the panel's settings.
//
// Index:
//   1. Construction
//   2. Adding components
//   3. Units and size
//   4. Title, icon, wallpaper and profile
//   5. Menu, tool and status bars

#include "quor/gui/GDialogPanel.h"

#include <exception>
#include <memory>

#include "quor/GProgram.h"
#include "quor/exceptions/GAddComponentException.h"
#include "quor/exceptions/GException.h"
#include "quor/exceptions/GRcException.h"
#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GCommandPalette.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GGridLayout.h"
#include "quor/gui/GStatusbar.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GAccelResource.h"
#include "quor/resource/GComponentParams.h"
#include "quor/resource/GDialogResource.h"
#include "quor/resource/GIconResource.h"
#include "quor/resource/GMenuResource.h"
#include "quor/resource/GResourceTable.h"
#include "quor/resource/GToolbarResource.h"
#include "quor/resource/GWallPaperParams.h"
#include "quor/util/GLog.h"
#include "quor/util/GSectionBag.h"

// The text has 88 characters, 10 digits and 26 letters three times each, and init divides its
// width by that number. Any change to the text must change the divisor as well.
const char* const GDialogPanel::CharUnitSample = "0123456789AaaBbbCccDddEeeFffGggHhhIiiJjjKkkLllMmmNnnOooPppQqqRrrSssT"
                                                 "ttUuuVvvWwwXxxYyyZzz";

GDialogPanel::HotKeyItem::~HotKeyItem() {}

namespace {

// All three option sets use native Y coordinates. Of these sets, only the client area's asks for
// its background to be filled, and only the top-level panel's for default painting.
constexpr int TopLevelPanelOptions = GWindow::OPT_DEFAULT_PAINT | GWindow::OPT_NATIVE_Y;
constexpr int NestedPanelOptions = GWindow::OPT_NATIVE_Y;
constexpr int ClientAreaOptions = GWindow::OPT_NATIVE_Y | GWindow::OPT_FILL_BACKGROUND;

// A layout manager by the resource's name, or null for none.
GLayoutManager* NewLayoutByName(const GString& name)
{
  if (name.equalsIgnoreCase("border"))
    return new GBorderLayout();
  // The names "grid1" to "grid5" give a grid with that many columns, in any letter case. Another
  // name such as "grid6" gives null, and init then leaves the client area's layout manager as it
  // is.
  for (int columns = 1; columns <= 5; columns++)
    if (name.equalsIgnoreCase(GString("grid%d", GVArgs(columns))))
      return new GGridLayout(0, columns, 0, 0);
  return nullptr;
}

bool HasChildNamed(const GWindow& parent, const GString& name)
{
  // Only direct children are compared, and letter case counts.
  for (int i = 0; i < parent.getChildWindowCount(); i++)
    if (parent.getChildWindow(i).getName() == name)
      return true;
  return false;
}

}  // namespace

// --- 1. Construction -----------------------------------------------------------------

GDialogPanel::GDialogPanel(GDialogFrame& frame, const GString& name, const GString& constraints,
                           GDialogMessageHandler* handler, const GDialogResource& resource)
    : GWindow(name, constraints, &frame, &frame, GWindowClass::GENERIC, WS_VISIBLE | WS_CLIPCHILDREN,
              TopLevelPanelOptions),
      dialogFrame(&frame), ownerPanel(nullptr)
{
  // The frame learns of its panel before init runs, so it already knows the panel while components
  // are added. If init fails, destroyParts takes the registration back.
  frame.setTopLevelPanel(this);
  try {
    init(resource, handler);
  } catch (...) {
    // No destructor runs for a panel whose construction fails.
    destroyParts();
    throw;
  }
}

GDialogPanel::GDialogPanel(GDialogPanel& ownerPanel, GWindow& parent, const GString& name, const GString& constraints,
                           GDialogMessageHandler* handler, const GDialogResource& resource)
    : GWindow(name, constraints, &parent, &ownerPanel, GWindowClass::GENERIC,
              WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, NestedPanelOptions),
      dialogFrame(ownerPanel.dialogFrame), ownerPanel(&ownerPanel)
{
  try {
    init(resource, handler);
  } catch (...) {
    // The parts built so far are released as for a top-level panel, but the frame's registration
    // is left alone, since this panel never made one.
    destroyParts();
    throw;
  }
}

// Both constructors call this, so virtual calls made from here reach this class's versions and not
// those of a derived class. The order matters: client area, character units, bars, size, then
// components, each relying on what came before.
void GDialogPanel::init(const GDialogResource& resource, GDialogMessageHandler* handler)
{
  GTRACE_(GLog::DEBUG,
          GString("ownerDlg.dlgDismissWasCalled=%s", GVArgs(GString::ValueOf(dialogFrame->wasDismissCalled()))));
  (void)setDialogMessageHandler(handler);
  // The border layout gives the client area the "Center", with the command palette at "North" and
  // the status bar at "South" once they exist.
  setLayoutManager(new GBorderLayout(), true);
  clientArea = new GWindow("ClientArea", "Center", this, this, GWindowClass::GENERIC,
                           WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, ClientAreaOptions);

  // The units must be known before any size or position is converted. A sample 710 pixels wide and
  // 16 high gives a charWidth of 710 / 88 = 8, rounded down, and a charHeight of 19, which makes a
  // row of 25 pixels.
  const GDimension sample = getStringDimension(CharUnitSample);
  charWidth = sample.width / 88;
  GString font = getFontNameSize();
  if (font.toUpperCase().indexOf("WARPSANS") >= 0)
    charWidth += 1;
  charHeight = sample.height + 3;

  // Each part is optional: without a table, an ID or a matching resource, the panel is simply
  // built without it.
  GResourceTable* table = getResourceTable();
  if (table != nullptr) {
    if (!resource.getAccelTableID().isEmpty()) {
      if (GAccelResource* accel = table->getAccelResource(resource.getAccelTableID()))
        setAccelTable(accel);
    }
    if (!resource.getMenuID().isEmpty()) {
      if (GMenuResource* menu = table->getMenuResource(resource.getMenuID()))
        setMenubar(*menu, GProgram::GetProgram().isUseFancyMenubars(), nullptr, true);
    }
    if (!resource.getToolbarID().isEmpty()) {
      if (GToolbarResource* toolbar = table->getToolbarResource(resource.getToolbarID()))
        setToolbar(*toolbar, nullptr);
    }
    if (!resource.getIconID().isEmpty()) {
      if (GIconResource* res = table->getIconResource(resource.getIconID()))
        setIcon(*res);
    }
  }

  setText(resource.getText());
  // A nested panel keeps its text to itself; only the top-level one passes it to the frame.
  if (isTopLevelPanel())
    dialogFrame->setText(resource.getText());

  if (GLayoutManager* manager = NewLayoutByName(resource.getLayout()))
    clientArea->setLayoutManager(manager, true);

  // The size comes before the components, because placing them may read the client area's height.
  setDialogSize(resource.getSize());

  const GArray<GComponentParams>& components = resource.getComponents();
  for (int i = 0; i < components.getCount(); i++) {
    const GComponentParams& params = components.get(i);
    GString original;
    // A component that succeeds goes straight on to the next one. For a failure only the message
    // is kept, and one exception naming the dialog, the component's ID and its number from 1 is
    // thrown after the handlers. The first such failure ends the construction.
    try {
      (void)addComponent(params, GString::Empty);
      continue;
    } catch (GException& e) {
      original = e.getMessage();
    } catch (std::exception& e) {
      original = e.what();
    }
    GString text("Error adding Component ##%d in dialog '%s'. Component ID is '%s'. Original message is: ",
                 GVArgs(i + 1).add(getName()).add(params.getIDString()));
    text += original;
    gthrow_(GAddComponentException(text.cstring()));
  }
}

GDialogPanel::~GDialogPanel()
{
  destroyParts();
}

// This must cope with a half-built panel: without a client area the component count is 0, and
// deleting a null pointer does nothing.
void GDialogPanel::destroyParts()
{
  // The flag keeps removeComponent from laying out the panel after each removal, while it is being
  // taken apart.
  destroying = true;
  (void)setDialogMessageHandler(nullptr);
  setLayoutManager(nullptr, false);
  // Going from last to first keeps the remaining indexes valid. The components must go before the
  // hot key bag and the client area, since removeComponent uses both.
  for (int i = getComponentCount() - 1; i >= 0; i--)
    removeComponent(i);
  delete hotKeys;
  hotKeys = nullptr;
  delete wallPaper;
  wallPaper = nullptr;
  delete clientArea;
  clientArea = nullptr;
  delete commandPalette;
  commandPalette = nullptr;
  delete statusbar;
  statusbar = nullptr;
  // The frame must not keep a pointer to a panel that is going away.
  if (dialogFrame != nullptr && isTopLevelPanel())
    dialogFrame->setTopLevelPanel(nullptr);
}

// --- 2. Adding components ------------------------------------------------------------

GWindow& GDialogPanel::addComponent(const GComponentParams& params, const GString& constraints)
{
  GTRACE_(GLog::DEBUG, GString("params=%s, constraints=\"%s\"", GVArgs(params.toString()).add(constraints)));
  GString id = params.getIDString();
  // Only a given ID is checked for duplicates; components without one may occur several times. The
  // check matters because the panel's setters find a component by its ID alone.
  if (!id.isEmpty() && HasChildNamed(*clientArea, id))
    gthrow_(GAddComponentException(GString("Two or more Components share the same ID: '%s'", GVArgs(id)).cstring()));
  GString type = params.getTypeName();
  type.toLowerCase();
  // The new window stays in a unique_ptr until the dismiss check has passed, so the throw below
  // deletes it. After release it lives as a child of the client area, and removeComponent deletes
  // it.
  std::unique_ptr<GWindow> created(createComponent(type, params, id));
  if (dialogFrame->wasDismissCalled())
    gthrow_(
        GAddComponentException(GString("Something went wrong when adding a Component: '%s'", GVArgs(type)).cstring()));
  GWindow& c = *created.release();
  // The setters below look the component up by its window name, so the ID is read back from the
  // window and not taken from the record.
  id = c.getName();

  // A zero means that the record gives no size, and each direction falls back on its own: 12 by 0
  // keeps the width of 12 and takes the type's default height.
  const GComponentSize& size = params.getSize();
  const GComponentSize defaults = DefaultComponentSize(type);
  // The size is set before the position, because setComponentPos subtracts the component's height
  // when it mirrors the Y.
  setComponentSize(id, size.width != 0.0 ? size.width : defaults.width,
                   size.height != 0.0 ? size.height : defaults.height);
  c.setText(GStringl::LoadText(params.getText().cstring(), 0, 0));
  setComponentPos(id, params.getPos().x, params.getPos().y);
  c.setOily(params.isOily());
  c.setEnabled(!params.isDisabled(), true);
  c.setVisible(!params.isHidden());
  c.layout();
  // A component added to a panel that is already initialized is prepared here and the client area
  // is laid out again. During construction this step is passed over.
  if (isInitialized()) {
    (void)c.prepareForExecution(nullptr, nullptr);
    clientArea->layout();
  }
  return c;
}

GWindow& GDialogPanel::addComponent(const GString& definition, const GString& constraints)
{
  // The parameters are declared outside the try block so that they outlive it. Only a GRcException
  // from parsing the text is reworded; errors from adding the component pass through unchanged.
  std::unique_ptr<GComponentParams> params;
  try {
    params = std::make_unique<GComponentParams>(definition);
  } catch (GRcException& e) {
    gthrow_(GAddComponentException(
        GString("Syntax error in component script. Message is: %s", GVArgs(e.toString())).cstring()));
  }
  return addComponent(*params, constraints);
}

// --- 3. Units and size ---------------------------------------------------------------

int GDialogPanel::convertToPixelWidth(double width) const
{
  // Two pixels are taken off so that neighbours do not touch. With a charWidth of 8, a width of 10
  // gives 78 pixels; placed at x = 1 it ends at pixel 78, and a component at x = 11 starts at 80.
  return static_cast<int>(charWidth * width - 2);
}

int GDialogPanel::convertToPixelHeight(double height) const
{
  return static_cast<int>(getRowHeight() * height - 2);
}

GDimension GDialogPanel::convertToPixelDimension(double width, double height) const
{
  return GDimension(convertToPixelWidth(width), convertToPixelHeight(height));
}

GPoint GDialogPanel::convertToPixelPosition(double x, double y) const
{
  // Character positions start at 1, so x = 1, y = 1 is pixel 0, 0. With a charWidth of 8 and rows
  // of 25 pixels, x = 11, y = 3 gives 80, 50.
  return GPoint(static_cast<int>(charWidth * (x - 1)), static_cast<int>(getRowHeight() * (y - 1)));
}

GComponentSize GDialogPanel::convertToCharDimension(double pixelWidth, double pixelHeight) const
{
  // This reverses the pixel conversion by adding the two pixels back: (78 + 2) / 8 = 10. Fractions
  // cut off there are not recovered. A zero unit gives 0 instead of a division by zero.
  const double w = charWidth == 0 ? 0.0 : (pixelWidth + 2) / charWidth;
  const double h = getRowHeight() == 0 ? 0.0 : (pixelHeight + 2) / getRowHeight();
  return GComponentSize(w, h);
}

void GDialogPanel::setDialogSize(const GComponentSize& size)
{
  setDialogSize(size.width, size.height);
}

void GDialogPanel::setDialogSize(double width, double height)
{
  // The top-level panel passes the character units on to the frame, while a nested panel converts
  // them and sizes its own window.
  if (isTopLevelPanel()) {
    dialogFrame->setDialogSize(width, height);
  } else {
    const GDimension d = convertToPixelDimension(width, height);
    setWindowSize(d.width, d.height);
  }
}

GComponentSize GDialogPanel::getDialogSize() const
{
  // The resource's size holds until the frame runs and the top-level panel
  // has heard GM_INITDIALOG; the window has its size only after that.
  if (!dialogFrame->isExecuting() || (isTopLevelPanel() && isHandlingInitDialog()))
    return dialogFrame->getStoredDialogSize();
  const GDimension d = getWindowSize();
  return convertToCharDimension(d.width, d.height);
}

// --- 4. Title, icon, wallpaper and profile -------------------------------------------

void GDialogPanel::setTitleText(const GString& text)
{
  if (isTopLevelPanel())
    dialogFrame->setText(text);
}

void GDialogPanel::setIcon(GIconResource& res)
{
  // The panel only refers to the icon resource and never deletes it, so the resource must outlive
  // this use.
  icon = &res;
}

void GDialogPanel::setIcon(const GString& iconID)
{
  GResourceTable* table = getResourceTable();
  if (table == nullptr)
    return;
  // An unknown ID leaves the present icon in place.
  if (GIconResource* res = table->getIconResource(iconID))
    setIcon(*res);
}

GWallPaperParams& GDialogPanel::getWallPaperParams()
{
  // The parameters are created on first use, inactive and without a bitmap, so the reference is
  // valid even if no wallpaper was ever set. The panel owns them until destroyParts.
  if (wallPaper == nullptr)
    wallPaper = new GWallPaperParams(GString::Empty, false, GWallPaperParams::MODE_TILE);
  return *wallPaper;
}

void GDialogPanel::setWallPaper(const GWallPaperParams& params)
{
  // The values are copied into the panel's own object, so the caller keeps ownership of params.
  GWallPaperParams& own = getWallPaperParams();
  own.bitmap = params.bitmap;
  own.mode = params.mode;
  own.active = params.active;
  invalidateAll(true);
}

void GDialogPanel::queryProfileWallPaper(const GString& section, const GString& key)
{
  // The entry holds three words, the bitmap, on or off, and the mode, as in "sky.bmp, on, tile".
  // Commas and spaces both separate, so the bitmap's name can contain neither.
  const GString value = GProgram::GetProgram().getIniProperties().getString(section, key, GString::Empty);
  if (value.isEmpty())
    return;
  GString parts[3];
  int count = 0;
  GString token;
  // The loop runs one step past the end and treats that step as a comma, which completes the last
  // word without extra code after the loop.
  for (int i = 0; i <= value.length(); i++) {
    const char ch = i < value.length() ? value.charAt(i) : ',';
    if (ch != ',' && ch != ' ') {
      token += ch;
      continue;
    }
    // Separators in a row, such as a comma followed by a space, leave an empty word that is not
    // counted.
    if (token.isEmpty())
      continue;
    // Words after the third are dropped.
    if (count < 3)
      parts[count] = token;
    count++;
    token = GString::Empty;
  }
  // All three words are checked before anything is stored, so an incomplete or unknown entry
  // leaves the wallpaper settings as they were.
  if (parts[0].isEmpty() || parts[1].isEmpty() || parts[2].isEmpty())
    return;
  bool active;
  if (parts[1].equalsIgnoreCase("on"))
    active = true;
  else if (parts[1].equalsIgnoreCase("off"))
    active = false;
  else
    return;
  unsigned char mode;
  if (parts[2].equalsIgnoreCase("tile"))
    mode = GWallPaperParams::MODE_TILE;
  else if (parts[2].equalsIgnoreCase("stretch"))
    mode = GWallPaperParams::MODE_STRETCH;
  else if (parts[2].equalsIgnoreCase("center"))
    mode = GWallPaperParams::MODE_CENTER;
  else
    return;
  GWallPaperParams& own = getWallPaperParams();
  own.bitmap = parts[0];
  own.active = active;
  own.mode = mode;
}

void GDialogPanel::queryProfile(const GString& section)
{
  queryProfileWallPaper(section, "Wall");
  GWindow::queryProfile(section);
}

void GDialogPanel::writeProfile(const GString& section, bool force)
{
  GWindow::writeProfile(section, force);
}

void GDialogPanel::setFontNameSize(const GString& font)
{
  GWindow::setFontNameSize(font);
  // The client area is null until init creates it, and again after destroyParts.
  if (clientArea != nullptr)
    clientArea->setFontNameSize(font);
}

// --- 5. Menu, tool and status bars ---------------------------------------------------

void GDialogPanel::ensureCommandPalette()
{
  // The menu bar and the toolbar share this one palette, so whichever is set first creates it.
  if (commandPalette == nullptr)
    commandPalette = new GCommandPalette(*this, "CmdPalette", "North");
}

void GDialogPanel::setMenubar(GMenuResource& menu, bool useFancy, GResourceTable* table, bool autoMnemonics)
{
  ensureCommandPalette();
  commandPalette->setMenubar(menu, useFancy, table, autoMnemonics);
  // A new layout lets the client area make room for the changed palette.
  layout();
}

void GDialogPanel::setToolbar(GToolbarResource& toolbar, GResourceTable* table)
{
  ensureCommandPalette();
  commandPalette->setToolbar(toolbar, table);
  layout();
}

void GDialogPanel::setStatbarText(const GString& text)
{
  // An empty text never creates the bar.
  if (text.isEmpty()) {
    // An empty text still clears a bar that is already there.
    if (statusbar != nullptr)
      statusbar->setText(text);
    return;
  }
  if (statusbar == nullptr) {
    // The bar is created with the first text that is not empty, and the layout then makes room for
    // it at the bottom edge.
    statusbar = new GStatusbar("Statusbar", "South", *this);
    layout();
  }
  statusbar->setText(text);
}

bool GDialogPanel::isAlive() const
{
  return dialogFrame->isAlive();
}

bool GDialogPanel::isFocusCycleRoot() const
{
  // A top-level panel is always a focus cycle root, whatever the flag says. For a nested panel the
  // flag decides, and it starts as true.
  return isTopLevelPanel() || focusCycleRoot;
}
