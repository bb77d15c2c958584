// Feeds arbitrary bytes to the tokenizer in each of its modes; a token must
// never hold more bytes than the input, and the scan must end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "quor/util/GTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  GString input;
  input.append(reinterpret_cast<const char*>(data), static_cast<int>(size));

  GArray<GString> operators(8, -3);
  for (const char* op : {"&&", "||", "==", "!=", "<=", ">="})
    operators.add(new GString(op), true);

  // Without quotes the blank-separated mode with escapes off promises the
  // words as they stand: together they are the input without its blanks.
  bool plain = true;
  std::string words;
  for (size_t i = 0; i < size; i++) {
    char c = static_cast<char>(data[i]);
    if (c == '"' || c == '\'' || c == '\0')
      plain = false;
    else if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
      words += c;
  }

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
    std::string rebuilt;
    // Every call consumes at least one byte until the end, so this bounds the scan.
    for (size_t calls = 0; calls <= size + 1; calls++) {
      const GToken& token = tokenizer.getNextToken();
      if (token.getLength() < 0 || static_cast<size_t>(token.getLength()) > size)
        std::abort();
      if (token.isEmpty())
        break;
      rebuilt.append(token.getString().cstring(), static_cast<size_t>(token.getString().length()));
    }
    if (mode == 2 && plain && rebuilt != words)
      std::abort();
    if (!tokenizer.getNextToken().isEmpty())
      std::abort();
  }
  return 0;
}
