#include <gtest/gtest.h>

#include "host/Summary.h"
#include "platform/ui/Driver.h"

namespace {

TEST(Summary, KeepsTheFirstFewAndCountsTheRest) {
    auto lines = [](size_t n) {
        std::vector<std::string> out;
        for (size_t k = 0; k < n; ++k) out.push_back("l" + std::to_string(k));
        return out;
    };
    auto rest = [](size_t more) { return std::to_string(more) + " more"; };
    const struct {
        size_t given;
        std::vector<std::string> shown;
    } cases[] = {
        {0, {}},
        {3, {"l0", "l1", "l2"}},
        {4, {"l0", "l1", "l2", "l3"}},  // a count of one would take the line it stands for
        {5, {"l0", "l1", "l2", "2 more"}},
        {100000, {"l0", "l1", "l2", "99997 more"}},
    };
    for (const auto& c : cases) EXPECT_EQ(host::summarised(lines(c.given), rest, 3), c.shown) << c.given;
}

// The frame alone escapes a text of the DTM, and one way: its words as every line's text, whatever
// they hold (a backslash that would begin an escape included), each echo as an echo, so a quote in
// a name never ends its echo and no text passes for escaped when it is not.
TEST(Summary, ADtmTextIsShownWithItsWordsEscapedAndItsEchoesEchoed) {
    using Text = PXKRT02::UserText;
    const struct {
        Text text;
        const char* shown;
    } cases[] = {
        {Text("Parameter ").echo("TAG'DESC").words(" not taken: unknown"),
         R"(Parameter 'TAG\'DESC' not taken: unknown)"},
        {Text("Parameter ").echo(R"(A\x0DB)").words(" not taken"), R"(Parameter 'A\\x0DB' not taken)"},
        {Text("Parameter ").echo("A\tB").words(" not taken"), R"(Parameter 'A\x09B' not taken)"},
        {Text(R"(words that look escaped: 'TAG\'DESC' \x0D)"), R"(words that look escaped: 'TAG\\'DESC' \\x0D)"},
        {Text("a line\r\nbreak and a byte \xFF"), R"(a line\x0D\x0Abreak and a byte \xFF)"},
        {Text("gives ").echo("N").words(" two values (the second as ").echo("it's").words(")"),
         R"(gives 'N' two values (the second as 'it\'s'))"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::shown(c.text), c.shown) << c.text.plain();
        EXPECT_EQ(host::shown(Text(c.text.plain())), ui::printable(c.text.plain())) << "in words alone";
    }
}

}  // namespace
