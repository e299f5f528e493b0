#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/LinkOpener.h"

namespace {

using engine::LinkOpener;

TEST(LinkOpener, OnlyPlainMailAndWebLinksPass)
{
    struct Case { const char* url; bool safe; };
    for (auto [url, safe] : {Case{"mailto:help@example.com?subject=Hi%20there", true},
                             {"https://play.google.com/store/apps/details?id=com.example.game", true},
                             {"http://example.com/a", true},
                             {"file:///etc/passwd", false},
                             {"javascript:alert(1)", false},
                             {"mailto:a@b.c?subject=two words", false},
                             {"https://example.com/\"; rm -rf ~", false},
                             {"https://example.com/\nx", false},
                             {"https://example.com/`x`", false},
                             {"", false}})
        EXPECT_EQ(LinkOpener::IsSafeLink(url), safe) << url;
}

TEST(LinkOpener, ALinkGoesToTheInstalledOpenerOnlyWhenSafe)
{
    std::vector<std::string> opened;
    EXPECT_FALSE(LinkOpener::Open("https://example.com/")) << "nothing installed opens links";
    LinkOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(LinkOpener::Open("https://example.com/"));
    EXPECT_FALSE(LinkOpener::Open("https://example.com/ x"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/"}));
    LinkOpener::SetHandler([](const std::string&) { return false; });
    EXPECT_FALSE(LinkOpener::Open("https://example.com/")) << "the platform could not open it";
    LinkOpener::SetHandler(nullptr);
    EXPECT_FALSE(LinkOpener::HasHandler());
}

}  // namespace
