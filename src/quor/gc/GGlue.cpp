/*
 * Brings the collector up in order (start-up, baseline count, thread) and takes it down by
 * stopping the thread first, then collecting once more, then shutting down; a failed thread start
 * shuts the collector down before rethrowing.
 */
#include "quor/gc/GGlue.h"

#include <exception>

#include "quor/gc/GCImpl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

GGlue::GGlue(HeapManager& heapManager)
{
  GCImpl::Startup(heapManager);
  GCImpl::SetBaselineCount();
  try {
    GCImpl::StartCollectorThread();
  } catch (...) {
    // No destructor runs for a glue that was never built.
    GCImpl::Shutdown();
    throw;
  }
}

GGlue::~GGlue()
{
  try {
    GCImpl::StopCollectorThread();
    GCImpl::Collect(false);
    GCImpl::Shutdown();
  } catch (const std::exception& e) {
    if (GLog::Filter(GLog::PROD))
      GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GGlue::~GGlue()",
                GString("The garbage collector did not shut down cleanly: %s", GVArgs(e.what())));
  }
}
