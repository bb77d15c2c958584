/*
 * Forwards the offending text as the message, with error code 0.
 */
#include "quor/exceptions/GNumberFormatException.h"

GNumberFormatException::GNumberFormatException(const char* message) : GException(message, 0) {}

GNumberFormatException::~GNumberFormatException() {}
