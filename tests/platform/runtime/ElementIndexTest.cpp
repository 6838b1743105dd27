#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/ElementIndex.h"
#include "tests/support/FakeDataElement.h"

namespace {

using PXKRT02::ElementIndex;
using testsupport::FakeDataElement;

// Full tables probe past their end and back to the start: every element is found with the number
// it was first given, a second insert keeps that number, and one never given is not found.
TEST(ElementIndex, KeepsTheFirstNumberOfEveryElementWhateverTheTableHolds) {
    for (const size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{1000}}) {
        SCOPED_TRACE(count);
        std::vector<FakeDataElement> elements(count + 1);
        ElementIndex index;
        index.reset(count);
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(index.insert(&elements[i], i), std::pair(i, true));
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(index.insert(&elements[i], count + i), std::pair(i, false));
            EXPECT_EQ(index.find(&elements[i]), i);
        }
        EXPECT_EQ(index.find(&elements[count]), std::nullopt);
        index.clear();
        EXPECT_EQ(index.find(elements.data()), std::nullopt);
    }
}

}  // namespace
