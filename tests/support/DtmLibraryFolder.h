#pragma once
// Library folders of their own for a test. TestLibraryFolder: an empty folder with Resources and
// XMLData, set as the library folder on construction and dropped after. DtmLibraryFolder: the
// same for a DTM under test, with the settings file, the device information, a two-language
// dictionary, the function list and the documentation template, and a registry file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/os/Files.h"
#include "platform/os/LibraryFolder.h"

namespace testsupport {

inline constexpr const char* kInformation = R"xml(<?xml version="1.0"?>
<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">
  <DtmInfo title="$(dtm_title)" icon="PathToDeviceIcon" gsd="PathToGSDFile">
    <DtmDeviceTypes>
      <fdt:DtmDeviceType manufacturerId="69" deviceTypeId="7" subDeviceType="" descriptor="Coriolis PA">
        <fdt:VersionInformation name="QDV730" vendor="Maker" version="1.0.0" date="2024-01-31"/>
      </fdt:DtmDeviceType>
    </DtmDeviceTypes>
  </DtmInfo>
</FDT>)xml";

inline constexpr const char* kDictionary = R"xml(<DTMDictionary>
  <language id="1033" name="English">
    <section name="keys">
      <entry key="dtm_title" text="QDV730 device"/>
      <entry key="doc_title" text="Documentation"/>
      <entry key="devtype_not_supported" text="Type %1/%2/%3 is not supported."/>
      <entry key="devicetype_not_supported" text="Device %1 '%2' is not supported. "/>
      <entry key="devicetype_expected" text="Expected %1 %2. Cancel the connection?"/>
    </section>
  </language>
  <language id="1031" name="Deutsch">
    <section name="keys">
      <entry key="dtm_title" text="QDV730 Gerät"/>
    </section>
  </language>
</DTMDictionary>)xml";

inline constexpr const char* kFunctions = R"xml(<DTMFunctions>
  <function name="OfflineParam" id="10" text="Offline"/>
  <function name="OnlineParam" id="20" text="Online"/>
  <function name="Measure" id="31" text="Measure"/>
  <function name="FunctionBlockOutput" id="32" text="Outputs"/>
  <function name="Trend" id="33" text="Trend"/>
  <function name="Alarm" id="34" text="Alarm"/>
  <function name="Simulation" id="40" text="Simulation"/>
  <function name="Diagnosis" id="50" text="Diagnosis"/>
  <function name="ChannelAssignment" id="65" text="Channels"/>
  <function name="DTM_TR_Monitor" id="80" text="Monitor"/>
</DTMFunctions>)xml";

inline constexpr const char* kDocTemplate = R"xml(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">
  <DtmDocumentation title="$(doc_title)"><fdt:DocumentVariables/></DtmDocumentation>
</FDT>)xml";

// The library folder the build installs (QDV_LIBRARY_DIR, else the working folder).
inline std::string builtLibraryDir() {
    const char* dir = std::getenv("QDV_LIBRARY_DIR");
    return dir ? dir : ".";
}

class TestLibraryFolder {
  public:
    // The folder is named after prefix and the running test, so that parallel tests never meet.
    explicit TestLibraryFolder(const std::string& prefix = "qdv-lib") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = prefix + "-" + std::string(info ? info->test_suite_name() : "x") + "-" +
                           (info ? info->name() : "y") + "-" + std::to_string(::getpid());
        for (char& c : name)
            if (c == '/') c = '_';
        folder_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "Resources");
        std::filesystem::create_directories(folder_ / "XMLData");
        os::setLibraryFolder(folder_.string());
    }
    ~TestLibraryFolder() {
        os::setLibraryFolder("");
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    TestLibraryFolder(const TestLibraryFolder&) = delete;
    TestLibraryFolder& operator=(const TestLibraryFolder&) = delete;

    const std::filesystem::path& root() const { return folder_; }
    std::string path(const std::string& rel) const { return (folder_ / rel).string(); }
    bool write(const std::string& rel, const std::string& text) const { return os::writeFile(path(rel), text); }
    std::string read(const std::string& rel) const { return os::readFile(path(rel)).value_or(""); }
    // Puts the file the build installs at rel in place of this folder's; False when the build
    // has none.
    bool copyFromBuild(const std::string& rel) const {
        const auto shipped = os::readFile(builtLibraryDir() + "/" + rel);
        return shipped && write(rel, *shipped);
    }

  private:
    std::filesystem::path folder_;
};

class DtmLibraryFolder : public TestLibraryFolder {
  public:
    DtmLibraryFolder() : TestLibraryFolder("qdv-dtm-folder") {
        setenv("QDV_REGISTRY", path("registry.txt").c_str(), 1);
        write("Resources/DTM.ini", "");
        write("XMLData/DTMInformation.xml", kInformation);
        write("XMLData/DTMDictionary.xml", kDictionary);
        write("XMLData/DTMFunctions.xml", kFunctions);
        write("XMLData/DTMDocQDV730.xml", kDocTemplate);
    }
    ~DtmLibraryFolder() { unsetenv("QDV_REGISTRY"); }
};

}  // namespace testsupport
