/*
 * Logs a warning naming the popup, then continues with the ordinary GameState entry.
 */
#include "screens/PlainPopup.h"

#include "engine/core/Log.h"

void PlainPopup::OnEnter(bool isAnim)
{
    engine::Log::Warning(engine::Log::Format("Popup \"", StateName(),
                                          "\" opened as a plain popup: its own content is not built yet"));
    GameState::OnEnter(isAnim);
}
