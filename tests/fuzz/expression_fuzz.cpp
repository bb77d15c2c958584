// Evaluates arbitrary texts as expressions: the only failure allowed is a
// GSyntaxErrorException, and evaluation must end. Every result is also asked
// for all its conversions, which may fail only in the same way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "quor/exceptions/GSyntaxErrorException.h"
#include "quor/util/GExpressionParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  GString input;
  input.append(reinterpret_cast<const char*>(data), static_cast<int>(size));
  try {
    aptr<GExpressionParser::RValue> value = GExpressionParser::GetParsedExpression(input);
    if (value.get() == nullptr)
      std::abort();
    (void)value->getTypeName();
    (void)value->getStringValue();
    (void)value->getBoolValue();
    (void)value->isFloatingPoint();
    aptr<GExpressionParser::RValue> copy = value->clone();
    try {
      (void)value->getIntValue();
      (void)value->getDoubleValue();
    } catch (const GSyntaxErrorException&) {}
  } catch (const GSyntaxErrorException&) {
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
