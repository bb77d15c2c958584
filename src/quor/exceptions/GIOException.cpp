/*
 * Passes both message and error code on to GException unchanged.
 */
#include "quor/exceptions/GIOException.h"

GIOException::GIOException(const char* message, int errorCode) : GException(message, errorCode) {}

GIOException::~GIOException() {}
