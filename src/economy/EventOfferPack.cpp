/*
 * Switches an offer pack between its locked, active and done looks by showing and hiding its
 * parts. The Show methods set a look at once, after ResetUI has stopped running tweens and put the
 * images back to their resting values, while the DoAnim methods change to the next look and may
 * animate it. No separate state is stored: the queries read it from which parts are active.
 */
#include "economy/EventOfferPack.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

using namespace engine::tween;

namespace {
void SetShown(engine::GameObject* o, bool shown)
{
    if (o) o->SetActive(shown);
}
void SetAlpha(engine::ui::Image* image, float a)
{
    if (!image) return;
    engine::Color c = image->color();
    c.a = a;
    image->SetColor(c);
}
}  // namespace

void EventOfferPack::ResetUI()
{
    // Fades run on the image and scaling on its transform, so both are stopped; a tween left
    // running would overwrite the values set below.
    for (engine::ui::Image* image : {ImageLock, ImageDone1, ImageCheck})
        if (image) {
            DOKill(*image);
            DOKill(image->transform());
        }
    SetAlpha(ImageCheck, 1);
    if (ImageCheck) ImageCheck->transform().SetLocalScale({1, 1, 1});
    SetAlpha(ImageDone1, DONE_ALPHA);
    SetAlpha(ImageLock, 1);
}

void EventOfferPack::ShowLockPart()
{
    ResetUI();
    SetShown(LockPart, true);
    SetShown(ActivePart, true);
    SetShown(DonePart, false);
    SetShown(PurchaseButton, true);
}

void EventOfferPack::ShowActivePart()
{
    ResetUI();
    SetShown(LockPart, false);
    SetShown(ActivePart, true);
    SetShown(DonePart, false);
    SetShown(PurchaseButton, true);
}

void EventOfferPack::ShowDonePart()
{
    ResetUI();
    SetShown(LockPart, false);
    SetShown(ActivePart, true);
    SetShown(DonePart, true);
    SetShown(PurchaseButton, false);
}

void EventOfferPack::DoAnimActive()
{
    SetShown(PurchaseButton, true);
    SetShown(ActivePart, true);
    SetShown(LockPart, false);
}

void EventOfferPack::DoAnimDone()
{
    SetShown(PurchaseButton, false);
    SetShown(DonePart, true);
    if (ImageDone1) {
        // Made invisible at once, since the fade starts only after its delay.
        SetAlpha(ImageDone1, 0);
        DOFade(*ImageDone1, DONE_ALPHA, DONE_SECONDS).SetDelay(DONE_DELAY);
    }
    if (ImageCheck) {
        SetAlpha(ImageCheck, 0);
        // The check mark shrinks from double size to 1 while fading in, and OutBack carries it
        // slightly past 1 before it settles.
        ImageCheck->transform().SetLocalScale({2, 2, 2});
        DOFade(*ImageCheck, 1, DONE_SECONDS).SetDelay(DONE_DELAY);
        DOScale(ImageCheck->transform(), 1.0f, DONE_SECONDS).SetDelay(DONE_DELAY).SetEase(Ease::OutBack);
    }
}

bool EventOfferPack::IsLocked() const { return LockPart && LockPart->activeSelf(); }
bool EventOfferPack::IsDone() const { return DonePart && DonePart->activeSelf(); }
// The button is also shown on a locked pack, so its being active is not enough.
bool EventOfferPack::CanBuy() const { return PurchaseButton && PurchaseButton->activeSelf() && !IsLocked(); }
