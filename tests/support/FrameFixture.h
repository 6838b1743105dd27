#pragma once
// The scripted frame over the DTM library of the build: a library folder of its own, a virtual
// clock, message boxes answered from a script, and a simulated device to connect to.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/Trace.h"
#include "host/FrameApplication.h"
#include "host/PromptScript.h"
#include "host/SimulatedDevice.h"
#include "platform/com/Dispatch.h"
#include "platform/fdt/IDtm.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/ui/Scheduler.h"
#include "tests/support/Documents.h"
#include "tests/support/DtmLibraryFolder.h"
#include "tests/support/LinkedServer.h"

namespace testsupport {

class FrameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The server stays linked in from test to test, so it keeps what a fresh load would read
        // again: the trace switches of an earlier test's settings.
        QDV730DTM::ResetTraceSwitches();
        host::FrameApplication::Options options;
        options.libraryPath = builtLibraryDir() + "/libQDV730DTM.so";
        options.linkedServer = &LinkedServer();
        options.registryFile = folder.path("registry.txt");
        options.projectFile = folder.path("project.qdv");
        frame = std::make_shared<host::FrameApplication>(options, prompt, loop);
        frame->loadLibrary();
    }

    // The runtime context of an instance, reached through its late-bound member.
    static PXKRT02::IDTMContextPtr context(const std::shared_ptr<FDT::IDtm>& dtm) {
        return com::query<PXKRT02::IDTMContext>(com::getProperty(dtm, "DTMContext").asObject());
    }

    DtmLibraryFolder folder;
    ui::Scheduler loop{ui::Scheduler::ClockKind::Virtual};
    ui::Scheduler::Install installLoop{loop};
    std::shared_ptr<host::PromptScript> prompt = std::make_shared<host::PromptScript>();
    std::shared_ptr<host::FrameApplication> frame;
    std::shared_ptr<host::SimulatedDevice> device = std::make_shared<host::SimulatedDevice>();
};

}  // namespace testsupport
