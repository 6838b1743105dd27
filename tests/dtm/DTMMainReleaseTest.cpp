// The release sequence, with and without active communication.

#include "tests/support/DTMMainFixture.h"

namespace dtmmaintest {
namespace {

TEST_F(DTMMainTest, PrepareToDeleteOnlyWhenNothingIsOpenOrConnected) {
    newInstance();
    auto communication = scriptCommunication();
    auto parameters = dtm->Context()->Parameters();
    parameters->DataSetState(2);

    communication->active = true;
    EXPECT_FALSE(dtm->PrepareToDelete());
    communication->active = false;
    auto page = openPage("1");
    EXPECT_FALSE(dtm->PrepareToDelete());
    EXPECT_EQ(parameters->DataSetState(), 2);

    dtm->Context()->GUIs()->UnregisterGUI("1");
    EXPECT_TRUE(dtm->PrepareToDelete());
    EXPECT_EQ(parameters->DataSetState(), PXKRT02::DataSetReleased);
}

TEST_F(DTMMainTest, ReleaseWithoutCommunicationEndsAtOnce) {
    newInstance();
    auto communication = scriptCommunication();
    auto bus = std::make_shared<com::Collection>();
    ASSERT_TRUE(dtm->SetCommunication(bus));
    auto page = openPage("1");
    page->log.clear();

    EXPECT_TRUE(dtm->PrepareToReleaseCommunication());
    EXPECT_EQ(communication->frame, nullptr);
    EXPECT_EQ(frame->count("OnPreparedToReleaseCommunication PA_FT_101"), 1u);
    EXPECT_TRUE(page->log.empty());  // the state is not re-announced on this way

    EXPECT_TRUE(dtm->ReleaseCommunication());
    EXPECT_EQ(communication->calls, std::vector<std::string>{"Release"});
    EXPECT_TRUE(dtm->ReleaseCommunication());  // released once only
    EXPECT_EQ(communication->calls, std::vector<std::string>{"Release"});
}

TEST_F(DTMMainTest, ReleaseWithActiveCommunicationWaitsForTheDisconnect) {
    newInstance();
    auto communication = scriptCommunication();
    ASSERT_TRUE(dtm->SetCommunication(std::make_shared<com::Collection>()));
    communication->active = true;
    auto page = openPage("1");
    page->log.clear();

    EXPECT_FALSE(dtm->ReleaseCommunication());
    EXPECT_NE(communication->frame, nullptr);

    ASSERT_TRUE(dtm->PrepareToReleaseCommunication());
    const std::string id = dtm->DisconnectProcessId();
    ASSERT_EQ(id.size(), 36u);  // a GUID without braces
    EXPECT_EQ(communication->disconnectId, id);
    EXPECT_EQ(frame->count("OnPreparedToReleaseCommunication PA_FT_101"), 0u);

    // Another process, or none, changes nothing.
    dtm->OnProcessFinished("other", 0);
    dtm->OnProcessFinished("", 0);
    EXPECT_EQ(dtm->DisconnectProcessId(), id);

    // The runtime failed to disconnect: the DTM ends the communication by force.
    ASSERT_NE(communication->callback.lock(), nullptr);
    communication->callback.lock()->OnProcessFinished(com::lcase(id), 3);
    EXPECT_EQ(frame->errors, std::vector<std::string>{"Error shutting down communication"});
    EXPECT_EQ(communication->calls, (std::vector<std::string>{"StartDisconnect", "Terminate"}));
    EXPECT_EQ(communication->frame, nullptr);
    EXPECT_EQ(dtm->DisconnectProcessId(), "");
    EXPECT_EQ(page->log, std::vector<std::string>{"Changed ~/DataStatus"});
    EXPECT_EQ(frame->count("OnPreparedToReleaseCommunication PA_FT_101"), 1u);
}

TEST_F(DTMMainTest, ADisconnectThatCannotStartIsReported) {
    newInstance();
    auto communication = scriptCommunication();
    communication->active = true;
    communication->disconnects = false;
    EXPECT_FALSE(dtm->PrepareToReleaseCommunication());
    EXPECT_EQ(dtm->DisconnectProcessId(), "");
    EXPECT_EQ(frame->errors, std::vector<std::string>{"Cannot shut down communication."});
}

TEST_F(DTMMainTest, PrepareToReleaseClosesPagesEndsCommunicationAndOffersTheSave) {
    struct Case {
        int32_t lockState;
        bool deletedBefore;
        bool asksToSave;
    };
    const Case cases[] = {
        {PXKRT02::lockstate::LockedHere, false, true},
        {PXKRT02::lockstate::LockedHere, true, false},
        {PXKRT02::lockstate::Unlocked, false, false},
        {PXKRT02::lockstate::LockedElsewhere, false, false},
    };
    for (const auto& c : cases) {
        frame->events.clear();
        newInstance();
        auto communication = scriptCommunication();
        ASSERT_TRUE(dtm->SetCommunication(std::make_shared<com::Collection>()));
        if (c.deletedBefore) {
            ASSERT_TRUE(dtm->PrepareToDelete());
        }
        openPage("1");
        communication->active = true;
        dtm->Context()->Parameters()->LockState(c.lockState);

        EXPECT_TRUE(dtm->PrepareToRelease());
        EXPECT_FALSE(dtm->Context()->GUIs()->HasOpenGUIs());
        EXPECT_EQ(communication->calls, (std::vector<std::string>{"Terminate", "Release"}));
        EXPECT_EQ(frame->count("SaveRequest PA_FT_101"), c.asksToSave ? 1u : 0u) << c.lockState;
        EXPECT_EQ(frame->count("OnPreparedToRelease PA_FT_101"), 1u);
        EXPECT_EQ(dtm->Context()->Parameters()->DataSetState(), PXKRT02::DataSetReleased);
        // A second release never asks again.
        EXPECT_TRUE(dtm->PrepareToRelease());
        EXPECT_EQ(frame->count("SaveRequest PA_FT_101"), c.asksToSave ? 1u : 0u);
    }
}

TEST_F(DTMMainTest, PrepareToReleaseStopsAtTheFirstRefusal) {
    newInstance();
    auto communication = scriptCommunication();
    communication->active = true;
    auto page = openPage("1");
    page->closes = false;
    EXPECT_FALSE(dtm->PrepareToRelease());
    EXPECT_EQ(frame->errors, std::vector<std::string>{"Error closing user interaces."});
    EXPECT_TRUE(communication->calls.empty());

    page->closes = true;
    communication->terminates = false;
    EXPECT_FALSE(dtm->PrepareToRelease());
    EXPECT_EQ(frame->errors.back(), "Error terminating communication.");
    EXPECT_EQ(frame->count("OnPreparedToRelease PA_FT_101"), 0u);
    EXPECT_NE(dtm->Context()->Parameters()->DataSetState(), PXKRT02::DataSetReleased);
}

}  // namespace
}  // namespace dtmmaintest
