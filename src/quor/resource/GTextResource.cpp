/*
 * Reads one text definition in parentheses into the fields of the object. A keyword takes the
 * value after its equals sign and makes its field the current one, and quoted pieces are appended
 * to that field, at first the main text. Broken syntax, duplicates and a missing main text end in
 * a GRcException.
 */
#include "quor/resource/GTextResource.h"

#include "quor/exceptions/GRcException.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcTokenizer.h"
#include "quor/resource/GResourceTable.h"

GTextResource::GTextResource(const GString& id) : GAbstractResource(id) {}

GTextResource::~GTextResource() {}

void GTextResource::loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table)
{
  const GRcToken* token = &tokenizer.nextPreCompiledToken(false);
  if (*token != GRcCompiler::LeftParen)
    gthrow_(GRcException(tokenizer, 14, GVArgs(token->getText())));
  // Quoted pieces are appended, so text left from an earlier load would otherwise stay in front of
  // them.
  for (GString& field : fields)
    field.clear();
  bool given[FieldCount] = {};
  int current = TEXT;
  for (;;) {
    token = &tokenizer.nextPreCompiledToken(false);
    if (token->isQuoted()) {
      // Several quoted pieces make one long text.
      fields[current] += token->getText();
      // This makes a later text keyword a duplicate, refused with code 48.
      if (current == TEXT)
        given[TEXT] = true;
      continue;
    }
    int keyword = -1;
    if (*token == GRcCompiler::KwText)
      keyword = TEXT;
    else if (*token == GRcCompiler::KwHint)
      keyword = HINT;
    else if (*token == GRcCompiler::RightParen)
      break;
    else if (GResourceTable::IsTextReference(token->getText())) {
      const GTextResource* other = (table != nullptr) ? table->getTextResource(token->getText()) : nullptr;
      if (other != nullptr) {
        for (int f : {TEXT, HINT, ALT1, ALT2, ALT3})
          fields[f] = other->fields[f];
      } else {
        fields[TEXT] = token->getText();
      }
      continue;
    } else if (*token == GRcCompiler::Comma)
      continue;
    else {
      for (int n = 0; n < 9; n++) {
        if (*token == GRcCompiler::KwAlt[n]) {
          // KwAlt[0] gives ALT1 and KwAlt[8] gives ALT9.
          keyword = ALT1 + n;
          break;
        }
      }
      if (keyword < 0)
        gthrow_(GRcException(tokenizer, 9, GVArgs(token->getText())));
    }
    if (given[keyword]) {
      // Each alternative has its own code: ALT1 gives 84, ALT3 gives 86.
      int code = (keyword == TEXT) ? 48 : (keyword == HINT) ? 52 : 84 + (keyword - ALT1);
      gthrow_(GRcException(tokenizer, code));
    }
    fields[keyword] = tokenizer.nextTokenAfterEquals().getText();
    given[keyword] = true;
    current = keyword;
  }
  if (!given[TEXT])
    gthrow_(GRcException(tokenizer, 32));
}
