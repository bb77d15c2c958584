/*
 * Records the message only; the error code passed on is 0.
 */
#include "quor/exceptions/GSystemErrorLevelException.h"

GSystemErrorLevelException::GSystemErrorLevelException(const char* message) : GException(message, 0) {}

GSystemErrorLevelException::~GSystemErrorLevelException() {}
