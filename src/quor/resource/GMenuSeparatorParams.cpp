/*
 * Reads a separator through loadSettings, which skips the ID and text checks for its type.
 */
#include "quor/resource/GMenuSeparatorParams.h"

GMenuSeparatorParams::GMenuSeparatorParams() : GMenuItemParams(TYPE_SEPARATOR) {}

GMenuSeparatorParams::~GMenuSeparatorParams() {}

void GMenuSeparatorParams::loadFromScript(GRcTokenizer& tokenizer, GResourceTable*)
{
  loadSettings(tokenizer);
}
