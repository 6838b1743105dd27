/*
 * Tests the Scale control created by ProgID through ControlFactory and driven only by dispatch
 * ids. Setting the actual range ends lays out labelled ticks across the control's width. Mirroring
 * reverses them, the user language changes how a fraction is written in its state, and invoking
 * Redraw counts one redraw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/Dispatch.h"
#include "platform/scale/Scale.h"
#include "platform/ui/ControlFactory.h"

namespace {

using Plovex20Lib::Scale;
using V = com::Variant;

std::vector<std::string> labels(const Scale& s) {
    std::vector<std::string> out;
    for (const auto& t : s.ticks()) out.push_back(t.label);
    return out;
}

TEST(Scale, MembersByDispatchIdAndTheAxisItDraws) {
    auto obj = ui::ControlFactory::create("Plovex20Lib.Scale");
    auto scale = std::dynamic_pointer_cast<Scale>(obj);
    ASSERT_NE(scale, nullptr);
    scale->move(0, 0, 1000, 300);
    int changes = 0;
    scale->Changed.connect([&] { ++changes; });

    com::putProperty(obj, Scale::kDispRangeMin, V(-5.0));
    EXPECT_EQ(changes, 0);  // a requested end alone draws nothing
    // Copies the requested minimum into the actual minimum through getProperty, so the -5.0 just
    // set must read back.
    com::putProperty(obj, Scale::kDispActualRangeMin, com::getProperty(obj, Scale::kDispRangeMin));
    com::putProperty(obj, Scale::kDispActualRangeMax, V(5.0));
    EXPECT_GT(changes, 0);
    EXPECT_EQ(labels(*scale), (std::vector<std::string>{"-5", "-4", "-3", "-2", "-1", "0", "1", "2", "3", "4", "5"}));
    // A range of -5 to 5 in a width of 1000 gives eleven ticks one unit apart, the last at
    // position 1000.
    EXPECT_EQ(scale->ticks().back().position, 1000);

    com::putProperty(obj, Scale::kDispMirrored, V(true));
    EXPECT_EQ(scale->ticks().front().label, "5");
    // Mirrored, the first tick is the maximum 5 and sits at position 0.
    EXPECT_EQ(scale->ticks().front().position, 0);

    com::putProperty(obj, Scale::kDispActualRangeMax, V(0.5));
    com::putProperty(obj, Scale::kDispUserLanguage, V(int16_t(7)));
    EXPECT_EQ(com::getProperty(obj, Scale::kDispUserLanguage).toInteger(), 7);
    // With user language 7 the state shows the new maximum 0.5 written as "0,5".
    EXPECT_NE(scale->state().find("0,5"), std::string::npos);

    com::putProperty(obj, Scale::kDispCaption, V("kg/s"));
    // The caption set by dispatch id reads back by its member name "Caption".
    EXPECT_EQ(com::getProperty(obj, "Caption").toString(), "kg/s");
    std::vector<V> args = {V(int32_t(13003)), V(true)};
    const int before = scale->redraws();
    com::invoke(obj, Scale::kDispRedraw, args);
    // One Redraw call through invoke with two arguments raises the redraw count by exactly one.
    EXPECT_EQ(scale->redraws(), before + 1);
}

}  // namespace
