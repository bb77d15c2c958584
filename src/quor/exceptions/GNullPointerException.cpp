/*
 * Forwards the message to GException; the error code stays 0.
 */
#include "quor/exceptions/GNullPointerException.h"

GNullPointerException::GNullPointerException(const char* message) : GException(message, 0) {}

GNullPointerException::~GNullPointerException() {}
