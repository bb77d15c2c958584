/*
 * Fixes the error code at 0; only the message varies.
 */
#include "quor/exceptions/GExecuteDialogException.h"

GExecuteDialogException::GExecuteDialogException(const char* message) : GException(message, 0) {}

GExecuteDialogException::~GExecuteDialogException() {}
