/*
 * Tests DeviceImage, a text image of slot and index records with rate, option, state and factory
 * lines. parse fills an optional LoadReport with the count of entries and the numbers of skipped
 * lines, and toText, save and load must round-trip to an equal image. Failures come as com::Error:
 * a missing file, a path that is not a regular file, and an option or state name with a space. The
 * tests also check qdv730::defaultImage against the parameter table and check that stamp follows
 * content, not identity.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

#include "host/DeviceImage.h"
#include "host/Qdv730Parameters.h"
#include "platform/com/Error.h"

using namespace host;

TEST(DeviceImage, GarbageLinesAreSkippedAndCounted) {
    DeviceImage::LoadReport report;
    DeviceImage image = DeviceImage::parse(
        "# header\n"
        "0 17 000C   # PHYS/ST_REV\n"
        "\n"
        "  9\t29 01\r\n"
        "hello world\n"
        "0 300 00\n"
        "0 18 0G\n"
        "0 18 ABC\n"
        "1 2 3 4\n"
        "\x01\x02\xff\n"
        "5 16\n"
        "0 17 0010\n",
        &report);
    EXPECT_EQ(report.entries, 4u);
    // Skipped lines, counted from 1: a word that is no number, index 300 that no byte holds, a
    // non-hex digit, an odd count of hex digits, a fourth field, and raw control bytes.
    EXPECT_EQ(report.skippedLines, (std::vector<size_t>{5, 6, 7, 8, 9, 10}));
    // Four entries give only three records, because both 0 17 lines name the same slot and index.
    ASSERT_EQ(image.size(), 3u);
    EXPECT_EQ(*image.find(0, 17), (std::vector<uint8_t>{0x00, 0x10})) << "a later line replaces an earlier one";
    EXPECT_EQ(*image.find(9, 29), (std::vector<uint8_t>{0x01}));
    // A line with a slot and an index but no data keeps an empty record instead of being skipped.
    EXPECT_TRUE(image.find(5, 16)->empty());
}

TEST(DeviceImage, RateAndOptionLines) {
    DeviceImage::LoadReport report;
    DeviceImage image = DeviceImage::parse(
        "4 26 4690000080\n"
        "rate 4 26 0.25\n"
        "rate 9 37 -0.001 60  # swings\n"
        "rate 9 41 0\n"
        "option zero-point-adjust hang\n"
        "rate 9 37 1 0\n"
        "rate 9 37 1 nan\n"
        "rate 9 300 1\n"
        "rate 9 37\n"
        "option lonely\n"
        "option a b c\n",
        &report);
    // Only the plain data line is an entry; accepted rate and option lines are not counted.
    EXPECT_EQ(report.entries, 1u);
    // Skipped: an explicit fourth field of 0, a nan rate, index 300, a rate line with no rate, and
    // option lines with one word or with three.
    EXPECT_EQ(report.skippedLines, (std::vector<size_t>{6, 7, 8, 9, 10, 11}));
    ASSERT_NE(image.rate(4, 26), nullptr);
    // A rate line without a fourth field stores 0 there.
    EXPECT_EQ(*image.rate(4, 26), (DeviceImage::Rate{0.25, 0}));
    EXPECT_EQ(*image.rate(9, 37), (DeviceImage::Rate{-0.001, 60}));
    EXPECT_EQ(image.rate(9, 41), nullptr) << "a rate of 0 is no rate";
    EXPECT_EQ(image.option("zero-point-adjust"), "hang");
    EXPECT_EQ(image.option("other"), "");

    const std::string text = image.toText();
    EXPECT_NE(text.find("rate 9 37 -0.001 60\n"), std::string::npos);
    EXPECT_NE(text.find("option zero-point-adjust hang\n"), std::string::npos);
    // toText writes rates and options back in the form parse reads, so the round trip gives an
    // equal image.
    EXPECT_EQ(DeviceImage::parse(text), image);
    EXPECT_THROW(image.setOption("two words", "x"), com::Error);
}

TEST(DeviceImage, StateAndFactoryLines) {
    DeviceImage::LoadReport report;
    DeviceImage image = DeviceImage::parse(
        "0 18 41\n"
        "state clock 38000\n"
        "factory 0 18 4243\n"
        "factory 9 28 -\n"
        "factory 5 16\n"
        "state lonely\n"
        "factory 0 300 00\n"
        "factory 0 18 0G\n",
        &report);
    // Skipped: a state line with no value, index 300 and a non-hex digit.
    EXPECT_EQ(report.skippedLines, (std::vector<size_t>{6, 7, 8}));
    EXPECT_EQ(image.state("clock"), "38000");
    // A dash records nullopt, which differs from a factory line with no data; that one records an
    // empty byte vector.
    EXPECT_EQ(image.factoryChanges(), (DeviceImage::FactoryChanges{{{0, 18}, std::vector<uint8_t>{0x42, 0x43}},
                                                                   {{9, 28}, std::nullopt},
                                                                   {{5, 16}, std::vector<uint8_t>{}}}));
    EXPECT_EQ(DeviceImage::parse(image.toText()), image);
    EXPECT_THROW(image.setState("a b", "1"), com::Error);
}

TEST(DeviceImage, SavedImageLoadsBackUnchanged) {
    DeviceImage image = qdv730::defaultImage();
    std::string path = ::testing::TempDir() + "h7_image.txt";
    // The callback names each record, giving an empty name where no parameter sits at that slot
    // and index; the load below must still skip no line.
    image.save(path, [](uint8_t s, uint8_t i) {
        auto* p = qdv730::parameterAt(s, i);
        return p ? p->name : std::string();
    });
    DeviceImage::LoadReport report;
    EXPECT_EQ(DeviceImage::load(path, &report), image);
    EXPECT_TRUE(report.skippedLines.empty());
    std::remove(path.c_str());

    try {
        DeviceImage::load(path);
        FAIL() << "a missing file loaded";
    } catch (const com::Error& e) {
        // Loading the file just removed must throw FileNotFound instead of giving an empty image.
        EXPECT_EQ(e.number(), com::err::FileNotFound);
    }
}

TEST(DeviceImage, ADeviceOrFolderIsNoImageAndASavedImageKeepsItsPermissions) {
    // Read whole, a device such as /dev/zero would never end.
    for (const char* path : {"/dev/zero", "/"}) {
        try {
            DeviceImage::load(path);
            FAIL() << path << " loaded";
        } catch (const com::Error& e) {
            EXPECT_NE(e.description().find("is not a regular file"), std::string::npos) << e.description();
        }
    }
    DeviceImage image;
    image.set(0, 17, {0x00, 0x0C});
    const std::string path = ::testing::TempDir() + "h7_kept.txt";
    image.save(path);
    // Permissions are set between two saves, so the check shows that the second save keeps an
    // existing file's mode.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    image.set(0, 18, {0x41});
    image.save(path);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type from st_mode.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(DeviceImage::load(path), image);
    std::remove(path.c_str());
}

TEST(DeviceImage, DefaultImageHoldsEveryParameterWithItsRecordLength) {
    DeviceImage image = qdv730::defaultImage();
    for (const auto& p : qdv730::parameters()) {
        SCOPED_TRACE(p.name);
        // A parameter may be missing from the image only where viewAt finds it at that slot and
        // index.
        EXPECT_TRUE(image.contains(p.slot, p.index) || qdv730::viewAt(p.slot, p.index));
    }
    struct Length {
        uint8_t slot, index;
        size_t bytes;
    } lengths[] = {
        {0, 16, 20},  // PHYS/BLK_OBJ/
        {0, 18, 32},  // PHYS/TAG_DESC
        {0, 72, 9},   // PHYS/MANU/SERVICE_PASSWORD
        {0, 76, 6},   // PHYS/MANU/OPERATION_HOUR/
        {0, 90, 11},  // PHYS/MANU/_current_output/
        {0, 99, 16},  // PHYS/MANU/_display/
        {9, 37, 5},   // TRANS/1/FlowCori/MASS_FLOW/
        {9, 226, 7},  // TRANS/1/FlowCori/MANU/_density_calibration/
        {1, 28, 11},  // FUNC/1/AI/OUT_SCALE/
        {3, 50, 6},   // FUNC/3/AI/SIMULATE/
        {4, 26, 5},   // FUNC/4/TOT/TOTAL/
        {8, 41, 16},  // FUNC/8/TOT/LO_LO_ALM/
    };
    for (const auto& l : lengths) {
        SCOPED_TRACE(qdv730::parameterAt(l.slot, l.index)->name);
        EXPECT_EQ(image.find(l.slot, l.index)->size(), l.bytes);
    }
    // Realistic values, as the bus carries them.
    EXPECT_EQ(*image.find(0, 26), (std::vector<uint8_t>{0x00, 0x45}));              // manufacturer 69
    EXPECT_EQ(*image.find(9, 40), (std::vector<uint8_t>{0x3E, 0xAA, 0xAA, 0xAA}));  // 0.3333333 kg/s
    EXPECT_EQ(*image.find(4, 27), (std::vector<uint8_t>{0x04, 0x40}));              // totals in kg
    EXPECT_EQ(qdv730::parameterAt(9, 29)->name, "TRANS/1/FlowCori/ZERO_POINT_ADJUST");
    EXPECT_EQ(qdv730::parameterAt(9, 224)->name, "TRANS/1/FlowCori/MANU/_resets");
}

// The device skips work on an image whose stamp it has seen: one stamp must mean one content.
TEST(DeviceImage, OneStampHoldsOneContent) {
    DeviceImage image = DeviceImage::parse("0 17 000C\n");
    const DeviceImage copy = image;
    // A copy carries the stamp along with the content.
    EXPECT_EQ(copy.stamp(), image.stamp());
    const uint64_t before = image.stamp();
    for (const auto& change : std::vector<std::function<void(DeviceImage&)>>{
             [](DeviceImage& i) {
                 i.set(0, 17, {0x00, 0x0D});
             },
             [](DeviceImage& i) { i.erase(0, 17); },
             [](DeviceImage& i) { i.setRate(4, 26, {0.5}); },
             [](DeviceImage& i) { i.setOption("zero-point-adjust", "hang"); },
             [](DeviceImage& i) { i.setState("clock", "10"); },
         }) {
        // Each change starts from a fresh copy, so one edit cannot hide the effect of another.
        DeviceImage changed = copy;
        change(changed);
        // Every kind of edit must give a new stamp: a data change, an erase, a rate, an option or
        // a state.
        EXPECT_NE(changed.stamp(), before);
        EXPECT_NE(changed, copy);
    }
    DeviceImage moved = std::move(image);
    EXPECT_EQ(moved.stamp(), before);
    EXPECT_NE(image.stamp(), before) << "what is left after a move is no longer the content";
    EXPECT_EQ(moved, copy) << "the stamp is not part of the content";
}
