// The privacy policy and the support mail. Both leave the game through the platform's link opener
// (never a shell): the policy page as a web link, the mail as a mailto: link. The page address and
// the support address are settings ("app" section of services.json: "policyUrl", "supportMail").
//
// A policy shipped with the game as an .html file is copied (with its .jpg and .js) into the data
// folder, as a web view would need; the link opener takes only web and mail links, so such a page
// is not opened and the reason is logged.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace AFramework::Ads {

class PolicyController : public engine::Component {
public:
    static constexpr const char* MAIL_SUBJECT = "Duomira 3D feedback";
    static constexpr const char* PRODUCT_NAME = "Duomira 3D";

    /// Authored; empty: the "policyUrl" setting.
    std::string Url;

    /// Opens the policy page; false (logged) when there is none to open.
    bool ShowPolicy();
    void HidePolicy() {}
    /// Opens the mail application with the support mail; false (logged) without a usable address.
    bool SendEmail();

    /// The web link for `url` (spaces as %20), or nothing when it is not a web address.
    static std::optional<std::string> WebLink(const std::string& url);
    /// The support mail's link, or nothing for an address that is not a plain mail address.
    static std::optional<std::string> MailLink(const std::string& address, const std::string& version,
                                               const std::string& language, const std::string& model);
    /// The shipped page and its companions copied into the data folder, in the order .jpg, .js,
    /// .html; answers the copied page's path, or nothing when the name is unsafe or the page missing.
    static std::optional<std::string> CopyLocalPage(const std::string& url);
    static std::string EscapeURL(const std::string& text);
};

}  // namespace AFramework::Ads
