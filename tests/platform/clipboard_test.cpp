// The clipboard's typed flavours: several in one item, a flavour of the same type replaced, a
// clear, text put as a flavour read as text, and the size limit of a reader.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(ClipboardFlavours, SeveralFlavoursLiveInOneItem) {
    platform::clearClipboard();
    EXPECT_TRUE(platform::clipboardFlavours().empty());
    const std::string binary("\0\1\2\xff", 4);
    ASSERT_TRUE(platform::putClipboardFlavour("application/x-test.a", binary));
    ASSERT_TRUE(platform::putClipboardFlavour(platform::kMimeText, "row\tcell"));
    ASSERT_TRUE(platform::putClipboardFlavour("application/x-test.a", binary + "x")); // replaced
    const std::vector<std::string> names = platform::clipboardFlavours();
    EXPECT_NE(std::find(names.begin(), names.end(), "application/x-test.a"), names.end());
    EXPECT_EQ(platform::clipboardText(), "row\tcell");
    std::string got;
    ASSERT_TRUE(platform::clipboardFlavourData("application/x-test.a", 100, &got));
    EXPECT_EQ(got, binary + "x");
    EXPECT_FALSE(platform::clipboardFlavourData("application/x-test.a", 4, &got)) << "longer than asked";
    EXPECT_FALSE(platform::clipboardFlavourData("application/x-test.b", 100, &got));
    platform::setClipboardText("only text");
    EXPECT_FALSE(platform::clipboardFlavourData("application/x-test.a", 100, &got));
    platform::clearClipboard();
    EXPECT_TRUE(platform::clipboardFlavours().empty());
    EXPECT_EQ(platform::clipboardText(), "");
}

} // namespace
