#pragma once
// A test program whose tests build the library's controls by ProgID without starting its
// server first installs the server's class table once, as the server does when it starts.

#include <gtest/gtest.h>

#include "server/Server.h"

namespace testsupport {

class ServerClassesEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { QDV730DTM::UseClassTable(QDV730DTM::ServerClasses()); }
};

}  // namespace testsupport
