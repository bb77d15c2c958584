/*
 * Quotes the name through setMessage in the constructor's body; a null name is treated as an empty
 * one.
 */
#include "quor/exceptions/GNoSuchComponentException.h"

#include "quor/primitives/GVArgs.h"

GNoSuchComponentException::GNoSuchComponentException(const char* componentName) : GException("", 0)
{
  setMessage(GString("\"%s\"", GVArgs(componentName != nullptr ? componentName : "")));
}

GNoSuchComponentException::~GNoSuchComponentException() {}
