#include "ads/PolicyController.h"

#include <cctype>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/LinkOpener.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "framework/AppVersion.h"
#include "sdk/common/ServiceSettings.h"

using engine::Log;

namespace AFramework::Ads {
namespace {

std::string Setting(const char* key)
{
    return sdk::ServiceSettings::String(sdk::ServiceSettings::Section("app"), key, "");
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool PlainAddress(const std::string& a)
{
    std::size_t at = a.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= a.size() || a.find('@', at + 1) != std::string::npos) return false;
    for (char c : a)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '@' || c == '.' || c == '_' || c == '-' || c == '+')) return false;
    return a.find('.', at) != std::string::npos;
}

}  // namespace

std::string PolicyController::EscapeURL(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;  // spaces come out as %20, never "+"
}

std::optional<std::string> PolicyController::WebLink(const std::string& url)
{
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return std::nullopt;
    std::string link;
    for (char c : url) link += c == ' ' ? std::string("%20") : std::string(1, c);
    return link;
}

std::optional<std::string> PolicyController::MailLink(const std::string& address, const std::string& version,
                                                      const std::string& language, const std::string& model)
{
    if (!PlainAddress(address)) return std::nullopt;
    std::string body = "\n\n\n\n\nApp name: " + std::string(PRODUCT_NAME) + "\nVersion: " + version + "\nLanguage: " + language +
                       "\nModel: " + model;
    return "mailto:" + address + "?subject=" + EscapeURL(MAIL_SUBJECT) + "&body=" + EscapeURL(body);
}

std::optional<std::string> PolicyController::CopyLocalPage(const std::string& url)
{
    // A shipped name only: no way out of the asset and data folders.
    if (!EndsWith(url, ".html") || url.find("..") != std::string::npos || url.front() == '/' || url.find('\\') != std::string::npos)
        return std::nullopt;
    const std::string stem = url.substr(0, url.size() - 5);
    std::optional<std::string> page;
    for (const char* ext : {".jpg", ".js", ".html"}) {
        const std::string name = stem + ext;
        std::optional<std::string> content = engine::Resources::LoadFile(name);
        if (!content) continue;  // the companions are optional
        const std::string target = engine::DataFolder::File(name);
        if (!engine::Files::Write(target, *content)) return std::nullopt;
        if (std::string(ext) == ".html") page = target;
    }
    return page;
}

bool PolicyController::ShowPolicy()
{
    Log::Info("ShowPolicy Subscription");
    const std::string url = Url.empty() ? Setting("policyUrl") : Url;
    if (url.empty()) {
        Log::Warning("PolicyController: no policy page is set (services.json, \"app\", \"policyUrl\")");
        return false;
    }
    if (std::optional<std::string> link = WebLink(url)) return engine::LinkOpener::Open(*link);
    std::optional<std::string> page = CopyLocalPage(url);
    if (!page) {
        Log::Warning("PolicyController: the policy page " + url + " is not shipped with the game");
        return false;
    }
    Log::Warning("PolicyController: the policy page was copied to " + *page +
                 " but only web and mail links can be opened; set a web address as the policy page");
    return false;
}

bool PolicyController::SendEmail()
{
    const std::string address = Setting("supportMail");
    std::optional<std::string> link = MailLink(address, std::string(APP_VERSION), engine::DeviceInfo::SystemLanguage(),
                                               engine::DeviceInfo::DeviceModel());
    if (!link) {
        Log::Warning("PolicyController: no plain support address is set (services.json, \"app\", \"supportMail\")");
        return false;
    }
    return engine::LinkOpener::Open(*link);
}

}  // namespace AFramework::Ads
