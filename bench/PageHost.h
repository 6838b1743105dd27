#pragma once
// Pages of the loaded library opened as the frame's page command opens them: the ProgID from
// the DTM's own table, the object from the control factory or the frame, Initialize, Init with
// the instance, Show, and at the end PrepareToRelease. Everything the page asks of the device on
// the way is answered on the bench's virtual clock.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchFrame.h"
#include "platform/com/Object.h"
#include "platform/fdt/IDtm.h"
#include "platform/fdt/IDtmActiveXControl.h"
#include "platform/ui/UserControl.h"

namespace bench {

class PageHost {
  public:
    PageHost(BenchFrame& bench, std::shared_ptr<FDT::IDtm> dtm, std::string systemTag);

    struct Page {
        com::ObjectPtr object;
        std::shared_ptr<FDT::IDtmActiveXControl> control;
        std::shared_ptr<ui::UserControl> view;
        explicit operator bool() const { return control != nullptr; }
    };

    // Whether the DTM lists the function (a function its settings switch off is not listed).
    bool offered(int32_t functionId) const;
    // The page opened and shown, its start requests answered; raises std::runtime_error when the
    // DTM has no page for the function or the page refuses to open.
    Page open(int32_t functionId);
    // PrepareToRelease and what it posts; the object goes with page.
    void release(Page& page);
    // Whether the instance's GUI manager holds any page, nested ones included.
    bool anyRegistered() const;

    const std::shared_ptr<FDT::IDtm>& dtm() const { return dtm_; }

  private:
    BenchFrame& bench_;
    std::shared_ptr<FDT::IDtm> dtm_;
    std::string systemTag_;
    int64_t opened_ = 0;
};

// A library folder of the bench's own, beside the built one, whose settings offer the developer
// functions (the transaction monitor); the DTM reads its settings from here while this lives.
// The library itself stays the one loaded from the out folder.
class DeveloperLibraryFolder {
  public:
    DeveloperLibraryFolder();
    ~DeveloperLibraryFolder();
    DeveloperLibraryFolder(const DeveloperLibraryFolder&) = delete;
    DeveloperLibraryFolder& operator=(const DeveloperLibraryFolder&) = delete;

  private:
    std::filesystem::path folder_;
};

}  // namespace bench
