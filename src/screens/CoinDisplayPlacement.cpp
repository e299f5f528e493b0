#include "screens/CoinDisplayPlacement.h"

#include "engine/ui/RectTransform.h"
#include "screens/StateManager.h"

void CoinDisplayPlacement::Place()
{
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (!rect || !StateManager::IsInstanceValid()) return;
    const bool overLevel = StateManager::instance()->CurrentStateName() == "Game";
    rect->SetAnchoredPosition(overLevel ? belowHud : atTop);
}
