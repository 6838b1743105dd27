#pragma once
// A library folder of its own for a DTM under test: the settings file, the device information,
// a two-language dictionary, the function list and the documentation template beside it, and
// a registry file. The folder and the registry are set up on construction and dropped after.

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

class DtmLibraryFolder {
  public:
    DtmLibraryFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("qdv-dtm-folder-" + std::string(info ? info->test_suite_name() : "x") + "-" +
                   (info ? info->name() : "y") + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "Resources");
        std::filesystem::create_directories(folder_ / "XMLData");
        os::setLibraryFolder(folder_.string());
        setenv("QDV_REGISTRY", path("registry.txt").c_str(), 1);
        write("Resources/DTM.ini", "");
        write("XMLData/DTMInformation.xml", kInformation);
        write("XMLData/DTMDictionary.xml", kDictionary);
        write("XMLData/DTMFunctions.xml", kFunctions);
        write("XMLData/DTMDocQDV730.xml", kDocTemplate);
    }
    ~DtmLibraryFolder() {
        os::setLibraryFolder("");
        unsetenv("QDV_REGISTRY");
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    DtmLibraryFolder(const DtmLibraryFolder&) = delete;
    DtmLibraryFolder& operator=(const DtmLibraryFolder&) = delete;

    std::string path(const std::string& rel) const { return (folder_ / rel).string(); }
    bool write(const std::string& rel, const std::string& text) const {
        return os::writeFile(path(rel), text);
    }
    std::string read(const std::string& rel) const { return os::readFile(path(rel)).value_or(""); }

  private:
    std::filesystem::path folder_;
};

}  // namespace testsupport
