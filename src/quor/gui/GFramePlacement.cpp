#include "quor/gui/GFramePlacement.h"

#include <algorithm>

#include "quor/primitives/GInteger.h"
#include "quor/util/GTokenizer.h"

namespace {

// A size beyond any screen; bounds the size when the screen's is unknown.
constexpr int MaxExtent = 32767;

}  // namespace

bool GFramePlacement::Parse(const GString& text, GFramePlacement& placement)
{
  GTokenizer tokenizer(text, " \t\r\n", GString::Empty, true);
  int numbers[5];
  for (int& n : numbers) {
    const GString token = tokenizer.getNextToken().toString();
    if (token.isEmpty() || !GInteger::IsValidInteger(token))
      return false;
    // In the base the test took it in: "0x10" is valid and sixteen.
    n = GInteger::ParseInt(token, 0);
  }
  if (numbers[2] < 1 || numbers[3] < 1)
    return false;
  placement.x = numbers[0];
  placement.y = numbers[1];
  placement.width = numbers[2];
  placement.height = numbers[3];
  placement.state = numbers[4];
  return true;
}

bool GFramePlacement::fitToScreen(int screenWidth, int screenHeight, int titleBarHeight)
{
  if (screenWidth <= 0 || screenHeight <= 0) {
    width = std::min(width, MaxExtent);
    height = std::min(height, MaxExtent);
    x = std::clamp(x, -MaxExtent, MaxExtent);
    y = std::clamp(y, -MaxExtent, MaxExtent);
    return true;
  }
  // 64 bits: the edges of a huge rectangle overflow an int.
  const long long right = static_cast<long long>(x) + width;
  const long long top = static_cast<long long>(y) + height;
  if (right <= 0 || top <= 0 || x >= screenWidth || y >= screenHeight)
    return false;
  width = std::min(width, screenWidth);
  height = std::min(height, screenHeight);
  const int title = std::clamp(titleBarHeight, 0, height);
  const int third = std::max(1, width / 3);
  x = static_cast<int>(std::clamp<long long>(x, third - width, screenWidth - third));
  // The top edge stays on the screen and at least a title bar above its
  // bottom edge.
  const long long topEdge = std::clamp<long long>(top, title, screenHeight);
  y = static_cast<int>(topEdge - height);
  return true;
}
