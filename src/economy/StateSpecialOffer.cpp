/*
 * Stamps the automatic offer's day on opening and uses up the one-time request to skip the
 * animation.
 */
#include "economy/StateSpecialOffer.h"

#include "economy/TimeFromEventHelper.h"
#include "screens/StateHome.h"

void StateSpecialOffer::OnEnter(bool isAnim)
{
    TimeFromEventHelper::OnEventExecute(StateHome::AutoShowSpecialOffer);
    const bool animate = isAnim && !ShouldShowWithoutAnim;
    ShouldShowWithoutAnim = false;
    PlainPopup::OnEnter(animate);
}
