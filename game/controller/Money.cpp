/*
 * Connects the controller's balance and experience with the arithmetic of Money and repaints the
 * balance labels. AddMoney is the full path for income: it applies moneyBoost, passes the count on
 * to AddXp, which also refreshes the upgrade buttons, and then repaints. The AddCoinFunc,
 * AddXpFunc and RemoveCoinFunc methods change the stored amounts alone and leave labels and
 * buttons to their callers.
 */
#include "game/controller/Controller.h"

#include "game/money/Money.h"
#include "game/money/MoneyText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"

namespace game {

void Controller::AddMoney(std::int64_t count, int spot) {
    Money::AddMoney(money, count, spot, moneyBoost);
    // Experience receives the bare count without spot or boost: 5 at spot 2 passes on 5. Counts
    // below 1 give none.
    if (count >= 1) {
        AddXp(count);
    }
    PaintMoneyLabels();
}

void Controller::AddMoney(MoneyAmount amount) { AddMoney(amount.value, amount.spot); }

void Controller::AddCoinFunc(std::int64_t num, int spot) { money.Add(num, spot); }

void Controller::AddXpFunc(std::int64_t num, int spot) { xp.Add(num, spot); }

void Controller::RemoveCoinFunc(std::int64_t num, int spot) { money.Remove(num, spot); }

bool Controller::IsMoreThenMoney(MoneyAmount amount) const { return Money::IsMoreThenMoney(money, amount); }

MoneyAmount Controller::GetMultipliedMoney(MoneyAmount amount, std::int32_t multiplier) {
    return Money::GetMultipliedMoney(amount.value, amount.spot, multiplier);
}

void Controller::PaintMoneyLabels() {
    const MoneyLabelTexts labels = MoneyText::MoneyLabels(money);
    if (views.moneyLargeText != nullptr) {
        views.moneyLargeText->SetText(labels.large);
    }
    if (views.moneySmallText != nullptr) {
        // Without a small part, the label's object is hidden below and its old text stays unseen.
        if (labels.small) {
            views.moneySmallText->SetText(*labels.small);
        }
        views.moneySmallText->GetGameObject()->SetActive(labels.small.has_value());
    }
    if (views.moneyLargeAnimation != nullptr) {
        views.moneyLargeAnimation->Play(ViewNames::MONEY_CHANGED);
    }
}

}  // namespace game
