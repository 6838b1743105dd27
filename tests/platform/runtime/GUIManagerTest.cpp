#include <gtest/gtest.h>

#include "platform/com/Error.h"
#include "tests/support/StandIns.h"

using namespace standins;

namespace {

TEST(GUIManager, RegistryKeepsTopLevelAndNestedPagesApart) {
    Fixture f;
    EXPECT_FALSE(f.guis().HasOpenGUIs());
    auto top = f.page("F");
    auto nested = f.page("F.1$", false);
    auto second = f.page("G");
    EXPECT_TRUE(f.guis().HasOpenGUIs());
    EXPECT_EQ(f.guis().OpenGUIs(), (std::vector<std::string>{"F", "G"}));
    EXPECT_EQ(f.guis().GetGUI("F.1$"), nested);
    EXPECT_EQ(f.guis().GetGUI("H"), nullptr);
    EXPECT_FALSE(f.guis().RegisterGUI("", top, true));
    EXPECT_FALSE(f.guis().RegisterGUI("X", nullptr, true));

    f.guis().ActivateGUI("G");
    EXPECT_EQ(f.guis().ActiveGUI(), "G");
    EXPECT_TRUE(f.guis().UnregisterGUI("G"));
    EXPECT_FALSE(f.guis().UnregisterGUI("G"));
    EXPECT_EQ(f.guis().ActiveGUI(), "");
    f.guis().UnregisterGUI("F");
    EXPECT_TRUE(f.guis().OpenGUIs().empty());
    EXPECT_TRUE(f.guis().HasOpenGUIs());  // the nested page is still there
}

TEST(GUIManager, RegistryDoesNotKeepADroppedPage) {
    Fixture f;
    auto a = element("A");
    for (const char* id : {"F", "G"}) f.guis().RegisterGUI(id, std::make_shared<Page>(id, f.log), true);
    // Both pages are gone without unregistering: nobody is called, nothing counts as open.
    f.guis().ParameterChanged(a, "");
    EXPECT_TRUE(f.log.empty());
    EXPECT_FALSE(f.guis().HasOpenGUIs());
    EXPECT_TRUE(f.guis().OpenGUIs().empty());
}

TEST(GUIManager, FanOutReachesEveryPageInRegistrationOrder) {
    Fixture f;
    f.page("F");
    f.page("F.1$", false);
    f.page("G");
    auto a = element("A");
    f.guis().ParameterChanged(a, "tag");
    f.guis().ParameterSetChanged();
    f.guis().ValidateParameters();
    f.guis().LockStateChanged(true);
    EXPECT_EQ(f.log, (std::vector<std::string>{"F changed A", "F.1$ changed A", "G changed A", "F set changed",
                                               "F.1$ set changed", "G set changed", "F validate", "F.1$ validate",
                                               "G validate", "F locked", "F.1$ locked", "G locked"}));
}

TEST(GUIManager, PageClosedDuringFanOutIsNotCalledAnyMore) {
    Fixture f;
    auto first = f.page("F");
    auto second = f.page("G");
    auto replaced = f.page("H");
    first->onChanged = [&] {
        f.guis().UnregisterGUI("G");
        f.guis().RegisterGUI("H", f.pages.emplace_back(std::make_shared<Page>("H2", f.log)), true);
        f.page("K");
    };
    f.guis().ParameterChanged(element("A"), "");
    // G left and H was replaced: neither the old G nor the old H is called, nor the page added
    // meanwhile.
    EXPECT_EQ(f.log, std::vector<std::string>{"F changed A"});
}

TEST(GUIManager, FailingPageDoesNotKeepTheOthersUninformed) {
    Fixture f;
    auto bad = f.page("F");
    f.page("G");
    bad->onChanged = [] { throw com::Error(com::err::ObjectRequired, "page"); };
    EXPECT_THROW(f.guis().ParameterChanged(element("A"), ""), com::Error);
    EXPECT_EQ(f.log, (std::vector<std::string>{"F changed A", "G changed A"}));
}

TEST(GUIManager, CloseAllReportsARefusalAndKeepsThatPage) {
    Fixture f;
    auto host = f.page("F");
    f.page("F.1$", false);
    auto stubborn = f.page("G");
    f.page("H");
    // The host releases its nested page itself, as pages do in PrepareToRelease.
    host->onClose = [&] {
        f.guis().UnregisterGUI("F.1$");
        f.guis().UnregisterGUI("F");
    };
    stubborn->closeResult = false;
    EXPECT_FALSE(f.guis().CloseAllGUIs());
    EXPECT_EQ(f.log, (std::vector<std::string>{"F close", "G close", "H close"}));
    EXPECT_EQ(f.guis().OpenGUIs(), std::vector<std::string>{"G"});

    stubborn->closeResult = true;
    f.log.clear();
    EXPECT_TRUE(f.guis().CloseAllGUIs());
    EXPECT_FALSE(f.guis().HasOpenGUIs());
}

TEST(GUIManager, CloseAllAlsoClosesANestedPageItsHostLeftBehind) {
    Fixture f;
    f.page("F");
    f.page("F.1$", false);
    EXPECT_TRUE(f.guis().CloseAllGUIs());
    EXPECT_EQ(f.log, (std::vector<std::string>{"F close", "F.1$ close"}));
    EXPECT_FALSE(f.guis().HasOpenGUIs());
}

TEST(GUIManager, LanguageGoesToTheModelFirstThenToEveryPage) {
    Fixture f;
    f.model->log = &f.log;
    f.page("F");
    f.page("F.1$", false);
    EXPECT_EQ(f.guis().Language(), 1033);
    f.guis().SetLanguage(1031);
    EXPECT_EQ(f.guis().Language(), 1031);
    EXPECT_EQ(f.model->languages, std::vector<int32_t>{1031});
    EXPECT_EQ(f.log, (std::vector<std::string>{"F language 1031", "F.1$ language 1031"}));
    f.guis().SetLanguage(0);
    EXPECT_EQ(f.guis().Language(), 1031);
}

}  // namespace
