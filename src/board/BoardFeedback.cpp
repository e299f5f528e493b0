#include "board/BoardFeedback.h"

namespace {
BoardFeedback g_silent;
BoardFeedback* g_current = nullptr;
}  // namespace

BoardFeedback& BoardFeedback::Current() { return g_current ? *g_current : g_silent; }

void BoardFeedback::SetCurrent(BoardFeedback* feedback) { g_current = feedback; }
