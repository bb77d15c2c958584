// Feeds arbitrary bytes to the tokenizer in each of its modes; a token must
// never hold more bytes than the input, and the scan must end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "quor/util/GTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  GString input;
  input.append(reinterpret_cast<const char*>(data), static_cast<int>(size));

  GArray<GString> operators(8, -3);
  for (const char* op : {"&&", "||", "==", "!=", "<=", ">="})
    operators.add(new GString(op), true);

  for (int mode = 0; mode < 4; mode++) {
    std::unique_ptr<GTokenizer> made;
    if (mode == 0)
      made = std::make_unique<GTokenizer>(input, false);
    else if (mode == 1)
      made = std::make_unique<GTokenizer>(input, true);
    else if (mode == 2)
      made = std::make_unique<GTokenizer>(input, " \t\r\n", GString::Empty, true);
    else
      made = std::make_unique<GTokenizer>(input, "+-*/^%=!()[]<>&|~", false);
    GTokenizer& tokenizer = *made;
    if (mode == 3)
      tokenizer.setMultiCharSeparators(operators);
    // Every call consumes at least one byte until the end, so this bounds the scan.
    for (size_t calls = 0; calls <= size + 1; calls++) {
      const GToken& token = tokenizer.getNextToken();
      if (token.getLength() < 0 || static_cast<size_t>(token.getLength()) > size)
        std::abort();
      if (token.isEmpty())
        break;
    }
    if (!tokenizer.getNextToken().isEmpty())
      std::abort();
  }
  return 0;
}
