/*
 * Lays out a row of cells around a main text and swaps the whole row for a hint. layout decides
 * which of them is visible, and it goes by the hint text alone: not empty means the hint cell,
 * empty means the rest. setHintText changes that text and normally leaves the switch to two
 * timers, which call layout through onTimer. Added cells are found by the name of their content
 * window, so that name must be unique among them.
 */
#include "quor/gui/GStatusbar.h"

#include <algorithm>

#include "quor/GProgram.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/gui/GBorder.h"
#include "quor/gui/GBorderLayout.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GSectionBag.h"

namespace {

const GString PrfItemName_Visible("Visible");
const GString TimerShowHint("ShowHint");
const GString TimerClearHint("ClearHint");

}  // namespace

// The cells -------------------------------------------------------------------------

GStatusbar::Cell::Cell(GStatusbar& statusbar, CellPos position, GWindow* window, bool autoDelete, int options)
    : GWindow(window->getName(), GString::Empty, &statusbar, &statusbar, GWindowClass::GENERIC, WS_VISIBLE,
              options | OPT_NATIVE_Y),
      statusbar(statusbar), position(position), window(window), autoDelete(autoDelete)
{
  setInsets(GInsets(2, 2, 2, 2));
  setBorder(new GLineBorder(GLineBorder::INNER), true);
  setLayoutManager(new GBorderLayout(), true);
  window->setParentWindow(this);
}

GStatusbar::Cell::~Cell()
{
  // The content must leave before this window goes, since it may live on: hintText and mainText
  // are declared ahead of their cells and so are destroyed after them.
  window->setParentWindow(&GetHiddenDummy());
  if (autoDelete)
    delete window;
}

// Construction ----------------------------------------------------------------------

GStatusbar::GStatusbar(const GString& name, const GString& constraints, GWindow& parent)
    : GWindow(name, constraints, &parent, &parent, GWindowClass::GENERIC, WS_VISIBLE,
              OPT_NATIVE_Y | OPT_FILL_BACKGROUND),
      cells(8, -3),
      hintText("HintText", GString::Empty, &GetHiddenDummy(), WS_VISIBLE, OPT_PROFILE_2, GStaticText::ADJUST_INDENT,
               false, false, GStaticText::LSTYLE_DEFAULT, false, GStaticText::VADJUST_CENTER),
      mainText("MainText", GString::Empty, &GetHiddenDummy(), WS_VISIBLE, OPT_PROFILE_2, GStaticText::ADJUST_INDENT,
               false, false, GStaticText::LSTYLE_DEFAULT, false, GStaticText::VADJUST_CENTER),
      hintCell(*this, LEFT, &hintText, false, OPT_NATIVE_Y), mainCell(*this, LEFT, &mainText, false, OPT_NATIVE_Y)
{
  setInsets(GInsets(2, 0, 0, 0));
  setBorder(new GLineBorder(GLineBorder::INNER), true);
  setBackgroundColor(parent.getBackgroundColor());
  hintText.setBackgroundColor(GColor(255, 255, 180));
  hintText.setForegroundColor(GColor::BLACK);
}

GStatusbar::~GStatusbar() {}

// Cells ------------------------------------------------------------------------------

GStatusbar::Cell& GStatusbar::addCell(GWindow* window, CellPos position, bool autoDelete)
{
  // Tested before a Cell exists, because its constructor already takes the window over. The names
  // of the hint and main texts are not in cells and do not count.
  if (getCellWindow(window->getName()) != nullptr)
    gthrow_(GIllegalArgumentException(
        GString("Name of specified window already in use in the statusbar: '%s'", GVArgs(window->getName()))));
  auto* cell = new Cell(*this, position, window, autoDelete, OPT_NATIVE_Y);
  cells.add(cell);
  layout();
  return *cell;
}

GStaticText& GStatusbar::addTextCell(const GString& cellID, double width, CellPos position)
{
  auto* text = new GStaticText(cellID, GString::Empty, &GetHiddenDummy(), WS_VISIBLE, OPT_PROFILE_1 | OPT_PROFILE_2,
                               GStaticText::ADJUST_CENTER, false, false, GStaticText::LSTYLE_DEFAULT, false,
                               GStaticText::VADJUST_CENTER);
  try {
    if (width > 0) {
      // Whole pixels: a sample of 50 characters 330 wide gives 6, and a width of 10.5 then makes
      // 63. The height stays 0 because layout gives each cell its height from the bar.
      const int average = getWidthOfString(SampleTextForAverageCharWidth) / SampleTextForAverageCharWidth.length();
      text->setPreferredSize(GDimension(static_cast<int>(average * width), 0));
    }
    text->setBackgroundColor(getBackgroundColor().getDarker(32, true));
    text->setForegroundColor(GColor::BLACK);
    (void)addCell(text, position, true);
  } catch (...) {
    // A name already in use throws before a cell takes the text, so it is still owned here.
    delete text;
    throw;
  }
  return *text;
}

GWindow* GStatusbar::getCellWindow(const GString& cellID) const
{
  for (int i = 0, n = cells.getCount(); i < n; i++) {
    GWindow& w = cells.get(i).getContentWindow();
    if (w.getName() == cellID)
      return &w;
  }
  return nullptr;
}

void GStatusbar::setCellValue(const GString& cellID, const GString& value)
{
  GWindow* window = getCellWindow(cellID);
  if (window == nullptr || window->queryValue() == value)
    return;
  // Only a changed width moves the neighbours; a text as wide as before needs no layout.
  const int before = window->getPreferredWidth();
  window->changeValue(value);
  if (window->getPreferredWidth() != before) {
    // The cell is repainted by the new layout, not before it.
    window->validateAll(true);
    postLayout();
  }
}

// Texts and hints ------------------------------------------------------------------------

GString GStatusbar::getHintText() const
{
  return hintText.getText();
}

GString GStatusbar::getMainText() const
{
  return mainText.getText();
}

void GStatusbar::setText(const GString& text)
{
  if (text == getMainText())
    return;
  mainText.setText(text);
  mainText.updateWindow();
}

void GStatusbar::setHintText(const GString& text)
{
  const GString current = getHintText();
  if (text.isEmpty()) {
    // With the show timer stopped, a hint still waiting is not brought up by it after being
    // withdrawn.
    if (isTimerStarted(TimerShowHint))
      stopTimer(TimerShowHint);
    if (current.isEmpty())
      return;
    if (clearHintImmediately) {
      hintText.setText(GString::Empty);
      layout();
      return;
    }
    // Not restarted by further empty texts, so the delay counts from the first one.
    if (!isTimerStarted(TimerClearHint))
      startTimer(TimerClearHint, HintDelayMillis);
    return;
  }
  // A new hint within the delay cancels the clearing, so one hint follows another without the
  // cells coming back between them.
  if (isTimerStarted(TimerClearHint))
    stopTimer(TimerClearHint);
  hintText.setText(text);
  // The text is replaced at once but the delay is not restarted: a hint at 0 ms and another at 300
  // ms bring up the second at 500 ms.
  if (!isTimerStarted(TimerShowHint))
    startTimer(TimerShowHint, HintDelayMillis);
}

bool GStatusbar::onTimer(const GString& timerID, GObject* userData)
{
  if (timerID == TimerShowHint) {
    // The timer keeps running while the hint is set; an empty hint stops it.
    layout();
    return true;
  }
  if (timerID == TimerClearHint) {
    // Clearing is done once, so the timer is stopped here and does not fire again.
    stopTimer(TimerClearHint);
    hintText.setText(GString::Empty);
    layout();
    return true;
  }
  return GWindow::onTimer(timerID, userData);
}

// Layout ---------------------------------------------------------------------------------

int GStatusbar::getPreferredHeight() const
{
  if (!isVisible())
    return 0;
  const GInsets& in = getInsets();
  return getHeightOfString("X") + in.top + in.bottom + 8;
}

void GStatusbar::layout()
{
  const GInsets& in = getInsets();
  const GRectangle r = getWindowRect();
  const int y0 = in.bottom;
  const int h = r.height - in.bottom - in.top;
  if (!getHintText().isEmpty()) {
    mainCell.setVisible(false);
    for (int i = cells.getCount() - 1; i >= 0; i--)
      cells.get(i).setVisible(false);
    hintCell.setWindowBounds(0, y0, r.width, h);
    hintCell.setVisible(true);
    hintCell.updateWindow();
    return;
  }
  int left = 0;
  int right = r.width;
  hintCell.setVisible(false);
  // Backwards, so on each side the cell with the highest index stands outermost. In a width of 400
  // with cells A (left, 50), B (right, 80) and C (right, 40), in that order, C gets x = 360, B 280
  // and A 0; the main text keeps 50 to 280.
  for (int i = cells.getCount() - 1; i >= 0; i--) {
    Cell& cell = cells.get(i);
    // The 4 matches the cell's own left and right insets of 2 each.
    const int w = std::max(0, cell.getContentWindow().getPreferredWidth() + 4);
    if (cell.getPosition() != LEFT) {
      right -= w;
      cell.setWindowBounds(right, y0, w, h);
    } else {
      cell.setWindowBounds(left, y0, w, h);
      left += w;
    }
    cell.setVisible(true);
    cell.updateWindow();
  }
  // The main text gets width 0 when the cells use up the whole bar or more.
  mainCell.setWindowBounds(left, y0, std::max(0, right - left), h);
  mainCell.setVisible(true);
  mainCell.updateWindow();
}

bool GStatusbar::onFontNameSizeChanged(const GString& font)
{
  for (int i = 0, n = cells.getCount(); i < n; i++)
    cells.get(i).getContentWindow().setFontNameSize(font);
  hintText.setFontNameSize(font);
  mainText.setFontNameSize(font);
  (void)GWindow::onFontNameSizeChanged(font);
  return true;
}

// The profile ------------------------------------------------------------------------------

void GStatusbar::queryProfile(const GString& section)
{
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  // The present state is the default, so a section without the entry changes nothing.
  setVisible(ini.getBool(section, PrfItemName_Visible, isVisible()));
  GWindow::queryProfile(section);
}

void GStatusbar::writeProfile(const GString& section, bool force)
{
  GProgram& program = GProgram::GetProgram();
  program.getIniProperties().putBool(section, PrfItemName_Visible, isVisible(),
                                     force || program.isAutoSaveVisibilityStateOptions());
  GWindow::writeProfile(section, force);
}
