/*
 * Holds a resource's ID, which stays empty until one is given.
 */
#include "quor/resource/GAbstractResource.h"

GAbstractResource::GAbstractResource() {}

GAbstractResource::GAbstractResource(const GString& id) : id(id) {}

GAbstractResource::~GAbstractResource() {}
