#include "sdk/store/Store.h"

#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "sdk/common/ServiceSettings.h"
#include "sdk/common/ServiceThread.h"

using engine::Log;

namespace sdk::store {
namespace {

std::mutex g_lock;
std::vector<Product> g_products;
Store::Confirmation g_confirmation;

ServiceThread& Thread()
{
    static ServiceThread thread("store");
    return thread;
}

nlohmann::json Settings() { return ServiceSettings::Section("store"); }
double Delay() { return ServiceSettings::Seconds(Settings(), "delaySeconds", 0.05); }

PurchaseOutcome ConfiguredOutcome()
{
    const std::string name = ServiceSettings::String(Settings(), "outcome", "purchased");
    if (name == "purchased") return PurchaseOutcome::Purchased;
    if (name == "cancelled") return PurchaseOutcome::Cancelled;
    if (name == "failed") return PurchaseOutcome::Failed;
    if (name == "pending") return PurchaseOutcome::Pending;
    Log::Warning("Store stand-in: unknown outcome \"" + name + "\", purchases complete");
    return PurchaseOutcome::Purchased;
}

std::string OwnedFile() { return engine::DataFolder::File("store/owned.json"); }

// Store thread only.
std::vector<std::string> ReadOwned()
{
    std::vector<std::string> owned;
    const auto text = engine::Files::Read(OwnedFile());
    if (!text) return owned;
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_array()) {
        Log::Warning("Store stand-in: " + OwnedFile() + " is not a list, nothing is owned");
        return owned;
    }
    for (const auto& id : json)
        if (id.is_string()) owned.push_back(id.get<std::string>());
    return owned;
}

void AddOwned(const std::string& id)
{
    auto owned = ReadOwned();
    for (const auto& o : owned)
        if (o == id) return;
    owned.push_back(id);
    if (!engine::Files::Write(OwnedFile(), nlohmann::json(owned).dump()))
        Log::Warning("Store stand-in: could not record " + id + " as owned");
}

bool IsOwned(const std::string& id)
{
    for (const auto& o : ReadOwned())
        if (o == id) return true;
    return false;
}

}  // namespace

std::string Product::PriceText() const
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "$%.2f", price);
    return buf;
}

const char* OutcomeName(PurchaseOutcome outcome)
{
    switch (outcome) {
    case PurchaseOutcome::Purchased: return "purchased";
    case PurchaseOutcome::Cancelled: return "cancelled";
    case PurchaseOutcome::Failed: return "failed";
    case PurchaseOutcome::Pending: return "pending";
    }
    return "failed";
}

void Store::Initialize(std::vector<Product> products)
{
    std::lock_guard lock(g_lock);
    g_products = std::move(products);
}

std::vector<Product> Store::Products()
{
    std::lock_guard lock(g_lock);
    return g_products;
}

Product Store::Find(const std::string& productId)
{
    std::lock_guard lock(g_lock);
    for (const auto& p : g_products)
        if (p.id == productId) return p;
    return {};
}

void Store::SetConfirmation(Confirmation confirmation)
{
    std::lock_guard lock(g_lock);
    g_confirmation = std::move(confirmation);
}

void Store::Purchase(const std::string& productId, PurchaseDone done)
{
    const double delay = Delay();
    Thread().Post(
        [productId, done = std::move(done), delay] {
            auto finish = [productId, done](PurchaseOutcome outcome) {
                Log::Info(std::string("Store stand-in: ") + productId + " " + OutcomeName(outcome));
                if (done) done(productId, outcome);
            };
            const Product product = Find(productId);
            if (product.id.empty()) {
                Log::Warning("Store stand-in: unknown product \"" + productId + "\"");
                finish(PurchaseOutcome::Failed);
                return;
            }
            if (!product.consumable && IsOwned(product.id)) {
                finish(PurchaseOutcome::Purchased);
                return;
            }
            Confirmation confirm;
            {
                std::lock_guard lock(g_lock);
                confirm = g_confirmation;
            }
            if (!confirm) {
                Log::Warning("Store stand-in: no confirmation to ask, the purchase is cancelled");
                finish(PurchaseOutcome::Cancelled);
                return;
            }
            confirm(product, [product, finish, delay](bool confirmed) {
                Thread().Post(
                    [product, finish, confirmed] {
                        if (!confirmed) return finish(PurchaseOutcome::Cancelled);
                        const PurchaseOutcome outcome = ConfiguredOutcome();
                        if (outcome == PurchaseOutcome::Purchased && !product.consumable) AddOwned(product.id);
                        finish(outcome);
                    },
                    delay);
            });
        },
        delay);
}

void Store::Restore(std::function<void(std::vector<std::string>)> done)
{
    Thread().Post(
        [done = std::move(done)] {
            if (done) done(ReadOwned());
        },
        Delay());
}

void Store::Flush() { Thread().WaitIdle(); }

void Store::Reset()
{
    Flush();
    std::lock_guard lock(g_lock);
    g_products.clear();
    g_confirmation = nullptr;
}

}  // namespace sdk::store
