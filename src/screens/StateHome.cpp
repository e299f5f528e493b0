#include "screens/StateHome.h"

void StateHome::ShowTopRightFunctionButton()
{
    if (TRButton) TRButton->SetActive(true);
}

void StateHome::HideTopRightFunctionButton()
{
    if (TRButton) TRButton->SetActive(false);
}
