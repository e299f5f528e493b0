#include "economy/RewardElementOpenChest.h"

#include "board/LightEffectNoLoop.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/ExtensionMethods.h"

namespace {
// The glow grows out of the picture and settles a little larger than it.
constexpr float GLOW_PUNCH = 0.35f;
constexpr float GLOW_SECONDS = 0.6f;
}  // namespace

void RewardElementOpenChest::ChangeTextValue(std::string text)
{
    if (amountText) amountText->SetText(std::move(text));
}

void RewardElementOpenChest::ChangeTextColor(engine::Color color)
{
    if (amountText) amountText->SetColor(color);
}

void RewardElementOpenChest::TurnOnEffect()
{
    if (!doubleEffect) return;
    doubleEffect->SetActive(true);
    engine::Transform& glow = doubleEffect->transform();
    engine::tween::DOKill(glow);
    glow.SetLocalScale({1, 1, 1});
    engine::tween::DOPunchScale(glow, {GLOW_PUNCH, GLOW_PUNCH, 0}, GLOW_SECONDS, 6, 0.6f);
    for (LightEffectNoLoop* glint : glints)
        if (glint) glint->DoAnim();
}

void RewardElementOpenChest::TurnOffEffect()
{
    if (!doubleEffect) return;
    engine::tween::DOKill(doubleEffect->transform());
    doubleEffect->transform().SetLocalScale({1, 1, 1});
    doubleEffect->SetActive(false);
}

bool RewardElementOpenChest::IsEffectOn() const { return doubleEffect && doubleEffect->activeSelf(); }
