#include "economy/StatePiggyBank.h"

#include "economy/PiggyBankController.h"
#include "economy/TimeFromEventHelper.h"
#include "screens/StateHome.h"

void StatePiggyBank::OnEnter(bool isAnim)
{
    if (PiggyBankController::CanBuy()) TimeFromEventHelper::OnEventExecute(StateHome::AutoShowPiggyBank);
    PlainPopup::OnEnter(isAnim && !ShouldShowWithoutAnim);
}
