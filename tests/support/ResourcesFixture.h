#pragma once
// A DTM instance that runs on the files the build installs beside the library (dictionary,
// device information, settings, function list, documentation template), with its model built
// by InitNew through the real code.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Trace.h"
#include "datamodel/clsDataElement.h"
#include "datamodel/clsDataModel.h"
#include "dtm/DTMMain.h"
#include "platform/os/LibraryFolder.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IParameters.h"
#include "platform/ui/Scheduler.h"
#include "tests/support/RecordingFrame.h"

namespace resourcestest {

// The folder the build installs the library and its files into.
inline std::filesystem::path InstalledFolder() {
    if (const char* dir = std::getenv("QDV_LIBRARY_DIR"); dir && *dir) return dir;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// The repository, found from this file's place in it.
inline std::filesystem::path SourceFolder() { return QDV_SOURCE_DIR; }

// The device type the frame hands a new instance: the one the device information offers.
inline constexpr const char* kDeviceType =
    R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><fdt:DtmDeviceType manufacturerId="69" deviceTypeId="1"/></FDT>)";

inline constexpr int32_t kEnglish = 1033;
inline constexpr int32_t kGerman = 1031;

class InstalledDtm : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = InstalledFolder();
        ASSERT_TRUE(std::filesystem::exists(folder / "XMLData" / "DTMDictionary.xml")) << folder;
        os::setLibraryFolder(folder.string());
        QDV730DTM::ResetTraceSwitches();
        dtm = QDV730DTM::DTMMain::Create();
        ASSERT_TRUE(dtm->Environment("FT_101", frame));
        ASSERT_TRUE(dtm->InitNew(kDeviceType));
    }
    void TearDown() override {
        dtm.reset();
        os::setLibraryFolder("");
        QDV730DTM::ResetTraceSwitches();
    }

    const PXKRT02::IDTMContextPtr& context() const { return dtm->Context(); }
    std::shared_ptr<PXKRT02::ILanguageDictionary> dictionary() const { return context()->Dictionary(); }
    std::shared_ptr<QDV730DTM::clsDataModel> model() const {
        return std::dynamic_pointer_cast<QDV730DTM::clsDataModel>(context()->Parameters()->DataModel());
    }
    std::shared_ptr<QDV730DTM::clsDataElement> element(const std::string& path) const {
        return std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(context()->Parameters()->Item(path));
    }
    std::string keyText(const std::string& key) const {
        const com::Variant v = dictionary()->GetValue(com::Variant("keys"), key, "text");
        return v.isEmpty() ? std::string() : v.toString();
    }

    std::filesystem::path folder;
    ui::Scheduler loop{ui::Scheduler::ClockKind::Virtual};
    ui::Scheduler::Install installLoop{loop};
    std::shared_ptr<testsupport::RecordingFrame> frame = std::make_shared<testsupport::RecordingFrame>();
    std::shared_ptr<QDV730DTM::DTMMain> dtm;
};

}  // namespace resourcestest
