/*
 * Registers the server classes environment with GoogleTest before any test runs.
 */
#include "tests/support/ServerClasses.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new testsupport::ServerClassesEnvironment);

}  // namespace
