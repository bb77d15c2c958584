/*
 * Hands the message to GException with error code 0, so getErrorCode() answers 0.
 */
#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"

GArrayIndexOutOfBoundsException::GArrayIndexOutOfBoundsException(const char* message) : GException(message, 0) {}

GArrayIndexOutOfBoundsException::~GArrayIndexOutOfBoundsException() {}
