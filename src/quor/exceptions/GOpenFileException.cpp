/*
 * Passes error code 0 to GIOException, whose isExpected() keeps answering true.
 */
#include "quor/exceptions/GOpenFileException.h"

GOpenFileException::GOpenFileException(const char* message) : GIOException(message, 0) {}

GOpenFileException::~GOpenFileException() {}
