// The privacy policy and the support mail go out through the link opener only, as safe links.
#include <gtest/gtest.h>

#include "ads/PolicyController.h"
#include "engine/device/LinkOpener.h"
#include "harness/HeadlessEngine.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace {

using AFramework::Ads::PolicyController;

class Policy : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        engine::LinkOpener::SetHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        engine::LinkOpener::SetHandler(nullptr);
        HeadlessEngineTest::TearDown();
    }
    void Settings(const std::string& json) { ASSERT_TRUE(engine::Files::Write(engine::DataFolder::File("services.json"), json)); }
    std::vector<std::string> opened;
};

TEST_F(Policy, AWebPolicyOpensWithItsSpacesEscaped)
{
    auto* policy = scene().CreateGameObject("Policy")->AddComponent<PolicyController>();
    policy->Url = "https://studio.example/privacy policy.html";
    EXPECT_TRUE(policy->ShowPolicy());
    EXPECT_EQ(opened, std::vector<std::string>{"https://studio.example/privacy%20policy.html"});
    EXPECT_EQ(PolicyController::WebLink("file:///etc/passwd"), std::nullopt);
}

TEST_F(Policy, ALocalOrUnsafePolicyIsNeverOpened)
{
    auto* policy = scene().CreateGameObject("Policy")->AddComponent<PolicyController>();
    for (const char* url : {"policy.html", "../../secret.html", "javascript:alert(1)"}) {
        policy->Url = url;
        EXPECT_FALSE(policy->ShowPolicy()) << url;
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(PolicyController::CopyLocalPage("../../x.html"), std::nullopt);
}

TEST_F(Policy, TheSupportMailIsAnEscapedMailtoLinkToAPlainAddress)
{
    Settings(R"({"app":{"supportMail":"help@studio.example"}})");
    auto* policy = scene().CreateGameObject("Policy")->AddComponent<PolicyController>();
    EXPECT_TRUE(policy->SendEmail());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("mailto:help@studio.example?subject=Duomira%203D%20feedback&body=%0A%0A%0A%0A%0AApp%20name%3A%20Duomira%203D%0AVersion%3A%20", 0), 0u)
        << opened[0];
    EXPECT_TRUE(engine::LinkOpener::IsSafeLink(opened[0]));

    EXPECT_EQ(PolicyController::MailLink("a@b.c?cc=x@y.z", "1", "en", "m"), std::nullopt);
    Settings(R"({"app":{"supportMail":"not an address"}})");
    EXPECT_FALSE(policy->SendEmail());
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
