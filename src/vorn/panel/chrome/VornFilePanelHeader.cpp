/*
 * Shows where a file panel is: a bar with the path between a drive button on the left and the up
 * and root buttons on the right, coloured by whether the panel is current and inside a nested file
 * system. It keeps no copy of the panel's state but asks the panel through the frame, which works
 * only once the frame is built; layout, height and painting check for that first. layout computes
 * textRect, and onPaint draws the path into it. The buttons look up their command for the left or
 * right side at the time of use, because panels can change sides.
 */
#include "vorn/panel/chrome/VornFilePanelHeader.h"

#include <algorithm>

#include "quor/GProgram.h"
#include "quor/gui/GBorder.h"
#include "quor/gui/GGraphics.h"
#include "quor/primitives/GStringl.h"
#include "quor/vfs/GFile.h"
#include "vorn/panel/VornDynaFileSearch.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/chrome/VornFilePanelFrame.h"
#include "vorn/app/VornOptions.h"

namespace {

const GColor Grey(127, 127, 127);
const GColor Black(0, 0, 0);

// The side's command when the panel is the left one at the time of use.
GString SideCommand(const VornFilePanel& panel, const char* left, const char* right)
{
  return GString(panel.isLeftPanel() ? left : right);
}

}  // namespace

// --- 1. Buttons ----------------------------------------------------------------------

VornFilePanelHeader::Button::Button(VornFilePanelHeader& header, const GString& iconID)
    : GToolbarButton(GString::Empty, GString::Empty, header, GString::Empty, GString::Empty, iconID, GString::Empty,
                     IP_CENTER, WS_VISIBLE),
      header(header)
{
  setInsets(GInsets(1, 2, 1, 2));
  setBorder(new GLineBorder(GLineBorder::INNER), true);
}

VornFilePanelHeader::Button::~Button() {}

int VornFilePanelHeader::Button::getPreferredWidth() const
{
  return GToolbarButton::getPreferredWidth() + 4;
}

void VornFilePanelHeader::Button::setCommandID(const GString& id)
{
  // Buttons are built with an empty command id; updateCommandID fills it in through here and may
  // replace it later, when the panel has changed sides.
  getCommand().setIDString(id);
}

void VornFilePanelHeader::Button::performAction()
{
  // The panel may have changed sides since the id was last set, so it is renewed just before the
  // toolkit acts on it.
  updateCommandID();
  GToolbarButton::performAction();
}

bool VornFilePanelHeader::Button::onButton1Down(int x, int y, const GWindowMessage::InputFlags& flags)
{
  // A disabled button still tells which panel the user means.
  if (!isEnabled())
    header.frameWin.activatePanel();
  return GToolbarButton::onButton1Down(x, y, flags);
}

GString VornFilePanelHeader::Button::keyTextFor(const GString& fallbackID) const
{
  // Asking for the key is const for the toolkit, yet the id must be current before it is looked
  // up, hence the cast.
  const_cast<Button*>(this)->updateCommandID();
  GString key = getKeyboardShortcutKeyTextForID(getCommandID());
  // The fallback is the command without a side. If cmdLeftWalkDirectoryUp has no key, the current
  // panel's button shows the key of cmdWalkDirectoryUp, while the button of the other panel shows
  // none.
  if (key.isEmpty() && !fallbackID.isEmpty() && header.getPanel().isCurrentPanel())
    key = getKeyboardShortcutKeyTextForID(fallbackID);
  return key;
}

GString VornFilePanelHeader::Button::tooltipFor(const GString& keyText) const
{
  // The text is looked up under the id with a percent sign in front, such as
  // "%cmdLeftChooseDrive". The id is used as it stands, so callers must renew it first.
  GString key = "%" + getCommandID();
  return keyText + GStringl::LoadText(key.cstring(), 1, 0);
}

VornFilePanelHeader::DriveButton::DriveButton(VornFilePanelHeader& header) : Button(header, GString::Empty) {}

VornFilePanelHeader::DriveButton::~DriveButton() {}

GString VornFilePanelHeader::DriveButton::getText() const
{
  VornFilePanel& panel = header.getPanel();
  // A panel with nothing on its stack has no root to ask, so the button stays without text.
  if (panel.vfsStack.isEmpty())
    return GString::Empty;
  // The drive comes from the root of the stack, so it remains on show while the panel is inside a
  // nested file system.
  return panel.vfsStack.getRootVfs().getCurrentDriveStr();
}

GString VornFilePanelHeader::DriveButton::getTooltipText() const
{
  // This button has no fallback key and does not go through keyTextFor, so it renews the id
  // itself.
  const_cast<DriveButton*>(this)->updateCommandID();
  return tooltipFor(getKeyboardShortcutKeyTextForID(getCommandID()));
}

void VornFilePanelHeader::DriveButton::updateCommandID()
{
  setCommandID(SideCommand(header.getPanel(), "cmdLeftChooseDrive", "cmdRightChooseDrive"));
}

VornFilePanelHeader::UpDirButton::UpDirButton(VornFilePanelHeader& header) : Button(header, "IDP_DIRUP") {}

VornFilePanelHeader::UpDirButton::~UpDirButton() {}

GString VornFilePanelHeader::UpDirButton::getKeyboardShortcutKeyText() const
{
  return keyTextFor("cmdWalkDirectoryUp");
}

GString VornFilePanelHeader::UpDirButton::getTooltipText() const
{
  // The argument is evaluated before the call, and keyTextFor renews the id on the way; tooltipFor
  // then reads the right one.
  return tooltipFor(getKeyboardShortcutKeyText());
}

void VornFilePanelHeader::UpDirButton::updateCommandID()
{
  setCommandID(SideCommand(header.getPanel(), "cmdLeftWalkDirectoryUp", "cmdRightWalkDirectoryUp"));
}

VornFilePanelHeader::RootButton::RootButton(VornFilePanelHeader& header) : Button(header, "IDP_DIRROOT") {}

VornFilePanelHeader::RootButton::~RootButton() {}

GString VornFilePanelHeader::RootButton::getKeyboardShortcutKeyText() const
{
  return keyTextFor("cmdWalkRootDirectory");
}

GString VornFilePanelHeader::RootButton::getTooltipText() const
{
  // As with the up button, fetching the key text first is what brings the id up to date.
  return tooltipFor(getKeyboardShortcutKeyText());
}

void VornFilePanelHeader::RootButton::updateCommandID()
{
  setCommandID(SideCommand(header.getPanel(), "cmdLeftWalkRootDirectory", "cmdRightWalkRootDirectory"));
}

// --- 2. The header -------------------------------------------------------------------

VornFilePanelHeader::VornFilePanelHeader(VornFilePanelFrame& frame, const GString& constraints)
    : GAbstractToolbarWindow("Header", constraints, frame, true, WS_VISIBLE, OPT_NATIVE_Y | OPT_PROFILE_1),
      frameWin(frame)
{
  setInsets(GInsets(1, 0, 2, 0));
  // Only the bottom side has a line, on the window's outer edge.
  setBorder(new GLineBorder(GLineBorder::NONE, GLineBorder::OUTER, GLineBorder::NONE, GLineBorder::NONE), true);
  setFlatButtons(true);
  // The options may not exist yet; the bar then keeps the font it has.
  if (const VornOptions* opt = VornOptions::FindOptions())
    setFontNameSize(opt->defaultFontHeaderbar);
  driveButton = static_cast<DriveButton*>(addButton(new DriveButton(*this), true));
  upDirButton = static_cast<UpDirButton*>(addButton(new UpDirButton(*this), true));
  rootButton = static_cast<RootButton*>(addButton(new RootButton(*this), true));
  dynaSearch = new VornDynaFileSearch(*this);
}

VornFilePanelHeader::~VornFilePanelHeader()
{
  // The search window belongs to the header. The pointer is cleared because the other methods test
  // it for null before use.
  delete dynaSearch;
  dynaSearch = nullptr;
}

VornFilePanel& VornFilePanelHeader::getPanel() const
{
  return frameWin.getPanel();
}

void VornFilePanelHeader::invalidateContent()
{
  // The inner rectangle leaves out the border, which does not change with the panel's state.
  GRectangle inner = getInnerRect();
  invalidateRect(&inner);
}

bool VornFilePanelHeader::isInsideVfsColors() const
{
  const VornFilePanel& panel = getPanel();
  // Info mode shows a title instead of a path, so it keeps the ordinary colours even inside a
  // nested file system.
  return !panel.vfsStack.isRootVfsOnly() && panel.viewOptions.mode != VornFilePanelViewOptions::VIEWMODE_INFO;
}

// Returns a reference into the panel's colour options, picked by two questions: current or not,
// nested or not. Painting reads through it and onBackgroundColorChanged writes through it, so both
// work on the same entry.
GColor& VornFilePanelHeader::applicableBackground() const
{
  VornFilePanelColorOptions& c = getPanel().colorOptions;
  bool current = getPanel().isCurrentPanel();
  if (isInsideVfsColors())
    return current ? c.headerActiveBckWhenInsideVfs : c.headerInactiveBckWhenInsideVfs;
  return current ? c.headerActiveBck : c.headerInactiveBck;
}

// Makes the same choice for the text colour, again as a reference that onForegroundColorChanged
// can write to.
GColor& VornFilePanelHeader::applicableText() const
{
  VornFilePanelColorOptions& c = getPanel().colorOptions;
  bool current = getPanel().isCurrentPanel();
  if (isInsideVfsColors())
    return current ? c.headerActiveTxtWhenInsideVfs : c.headerInactiveTxtWhenInsideVfs;
  return current ? c.headerActiveTxt : c.headerInactiveTxt;
}

GColor VornFilePanelHeader::getApplicableBackground() const
{
  return applicableBackground();
}

GColor VornFilePanelHeader::getApplicableText() const
{
  return applicableText();
}

bool VornFilePanelHeader::isDynamicSearchActive() const
{
  return dynaSearch != nullptr && dynaSearch->isVisible();
}

void VornFilePanelHeader::dismissDynamicSearch()
{
  if (dynaSearch == nullptr)
    return;
  // The search window is just hidden, ready to be shown again; the destructor is what deletes it.
  dynaSearch->setVisible(false);
  VornDynaFileSearch::EnsureMainWindowFocus();
}

GString VornFilePanelHeader::getDisplayText() const
{
  const VornFilePanel& panel = getPanel();
  if (panel.viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO)
    return GStringl("%Txt_FPInfoMode_TitleInHeader");
  GString text = panel.vfsStack.getFullVirtualPath();
  // With the drive on its button, the path leaves it out: "C:\Work" becomes "\Work". The test for
  // a drive protects paths without one from losing their first two characters.
  if (panel.viewOptions.showDriveButton && GFile::ContainsDrive(text))
    text.removeFirstChar().removeFirstChar();
  return text;
}

int VornFilePanelHeader::getPreferredHeight() const
{
  // Must come before the first use of getPanel, since the toolkit can ask for the height while the
  // panel is still to be built.
  if (!frameWin.isBuilt())
    return 0;
  if (!getPanel().viewOptions.showHeaderbar)
    return 0;
  // The bar is as high as the text plus 7 or as its tallest button. A text height of 16 gives 23,
  // and a button of 26 raises that to 26. Buttons count here even when layout gives them no width.
  int h = getHeightOfString("X") + 7;
  for (const Button* b : {static_cast<const Button*>(driveButton), static_cast<const Button*>(upDirButton),
                          static_cast<const Button*>(rootButton)}) {
    if (b != nullptr)
      h = std::max(h, b->getPreferredHeight());
  }
  return h;
}

void VornFilePanelHeader::layout()
{
  // The toolkit lays the bar out as it is built, before the panel exists.
  if (!frameWin.isBuilt())
    return;
  const GRectangle inner = getInnerRect();
  const VornFilePanelViewOptions& view = getPanel().viewOptions;
  const bool info = view.mode == VornFilePanelViewOptions::VIEWMODE_INFO;
  // Info mode takes the width from the three buttons whatever the view options say, which leaves
  // the whole bar to the title.
  const bool showDrive = driveButton != nullptr && view.showDriveButton && !info;
  const bool showUp = upDirButton != nullptr && view.showUpDirButton && !info;
  const bool showRoot = rootButton != nullptr && view.showRootDirButton && !info;
  const int wDrive = showDrive ? driveButton->getPreferredWidth() : 0;
  const int wUp = showUp ? upDirButton->getPreferredWidth() : 0;
  const int wRoot = showRoot ? rootButton->getPreferredWidth() : 0;
  // A button that is not shown keeps its place with width 0; it is never
  // hidden as a window.
  if (driveButton != nullptr)
    driveButton->setWindowBounds(inner.x, inner.y, wDrive, inner.height);
  textRect.x = inner.x + wDrive;
  textRect.y = inner.y;
  // The text gets what lies between the buttons. With inner.x 0, an inner width of 300, a drive
  // button of 40 and two buttons of 20, it starts at 40 and is 220 wide; the up button follows at
  // 260 and the root button at 280.
  textRect.width = inner.width - wRoot - wUp - textRect.x;
  textRect.height = inner.height;
  // Where no button adjoins the text, one pixel is left free at that end. Moving x and taking one
  // off the width keeps the right edge in place.
  if (!showDrive) {
    textRect.x += 1;
    textRect.width -= 1;
  }
  if (!showUp && !showRoot)
    textRect.width -= 1;
  // In a very narrow window the buttons need more than there is, and the width would turn
  // negative.
  textRect.width = std::max(0, textRect.width);
  if (upDirButton != nullptr)
    upDirButton->setWindowBounds(inner.width - wRoot - wUp, inner.y, wUp, inner.height);
  if (rootButton != nullptr)
    rootButton->setWindowBounds(inner.width - wRoot, inner.y, wRoot, inner.height);
  if (dynaSearch != nullptr)
    dynaSearch->setWindowBounds(inner.x, inner.y, inner.width, inner.height);
}

bool VornFilePanelHeader::onPaint(GGraphics& g, const GRectangle& /*area*/)
{
  if (!frameWin.isBuilt())
    return false;
  // Worked on as a copy, because textRect must stay as layout left it for the next paint.
  GRectangle r = textRect;
  g.setColor(Grey);
  g.drawRectangle(r);
  // Shrinks the rectangle by one pixel on each side, so that the fill does not overwrite the grey
  // outline.
  r.x += 1;
  r.y += 1;
  r.width = std::max(0, r.width - 2);
  r.height = std::max(0, r.height - 2);
  g.drawFilledRectangle(r, applicableBackground());
  VornFilePanel& panel = getPanel();
  GString text = getDisplayText();
  int x;
  int y;
  if (panel.viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO) {
    GDimension dim = g.getTextDim(text);
    // The info title is centred in both directions; a path starts two pixels from the left
    // instead.
    x = r.x + r.width / 2 - dim.width / 2;
    y = r.y + r.height / 2 - dim.height / 2;
  } else {
    r.x += 2;
    r.width = std::max(0, r.width - 2);
    x = r.x;
    y = r.y + r.height / 2 - g.getHeightOfString(text) / 2;
  }
  // The beginning of the path is what tells where the panel is.
  if (g.getWidthOfString(text) > r.width)
    text = g.getShortenedText(text, r.width, true, "...");
  const GColor shadow = panel.isCurrentPanel() ? Black : Grey;
  g.setColor(shadow);
  // The shadow goes first, one pixel off, and the text is drawn over it. It is black for the
  // current panel and grey for the other.
  g.drawText(x + 1, y - 1, text);
  g.setColor(applicableText());
  g.drawText(x, y, text);
  return true;
}

bool VornFilePanelHeader::onButton1Down(int /*x*/, int /*y*/, const GWindowMessage::InputFlags& /*flags*/)
{
  getTopLevelWindow().setActive();
  // A click on the path makes this panel current, after the main window has been made active.
  frameWin.activatePanel();
  return true;
}

bool VornFilePanelHeader::onForegroundColorChanged(const GColor& color)
{
  // The colour goes into the entry that applies at this moment: for the current panel inside a
  // nested file system that is headerActiveTxtWhenInsideVfs, and the other three text colours stay
  // as they are.
  applicableText() = color;
  invalidateContent();
  return true;
}

bool VornFilePanelHeader::onBackgroundColorChanged(const GColor& color)
{
  // Sets the one background entry now in use, in this panel's options; the repaint then picks it
  // up.
  applicableBackground() = color;
  invalidateContent();
  return true;
}
