#pragma once
// A context whose XML helper points at a fresh temporary data folder, for the document services.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/IXmlHelper.h"
#include "tests/support/StandIns.h"

namespace runtimetest {

struct DataFolder : standins::Fixture {
    std::filesystem::path dir;

    DataFolder() {
        static int n = 0;
        dir = std::filesystem::temp_directory_path() /
              ("qdv-runtime-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        std::filesystem::create_directories(dir);
        ctx->XmlHelper()->DataPath(dir.string());
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
};

}  // namespace runtimetest
