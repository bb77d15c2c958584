/*
 * Gives GException the message and a fixed error code of 0.
 */
#include "quor/exceptions/GIllegalStateException.h"

GIllegalStateException::GIllegalStateException(const char* message) : GException(message, 0) {}

GIllegalStateException::~GIllegalStateException() {}
