// The records of the game's standard messages. Every text is a dictionary key that is also
// the English text; amounts are written in the culture's general number format with the euro
// sign right behind them.
#include "engine/core/Culture.h"
#include "localisation/LocalisationManager.h"
#include "player/Player.h"
#include "popup/PopupManager.h"

namespace Popup {

namespace {

using Corvex::Localisation::LocalisationManager;

constexpr const char* NEWLINE = "\n";

// Nothing here rounds to cents: the amount is written as the general format gives it, and the
// culture picks the decimal sign.
std::string Euro(float amount) {
    return Engine::Culture::Current().FormatGeneral(amount) + "€";
}

// Shared base of the large messages: one Continue button on the right and a blocked background.
// The title is translated here, so callers pass the key itself and then fill in only Content.
PopupCreateInfo StandardFrame(std::string_view titleKey) {
    PopupCreateInfo info;
    info.PopupType = PopupType::LARGE;
    info.Title = LocalisationManager::T(titleKey);
    info.LeftButtonCreateInfo.IsUsed = false;
    info.RightButtonCreateInfo.IsUsed = true;
    info.RightButtonCreateInfo.Text = LocalisationManager::T("Continue");
    info.BlockBackground = true;
    return info;
}

// With no PopupManager instance the literal sprite name stands in, so the null pointer is not
// followed and the record can still be built.
PopupContent CongratulationsImage() {
    PopupManager* manager = PopupManager::Instance();
    return PopupContent::MakeImage(manager != nullptr ? manager->congratulationsSprite
                                                      : std::string("congratulation"));
}

PopupContent TextKey(std::string_view key) {
    return PopupContent::MakeText(LocalisationManager::T(key));
}

}  // namespace

PopupCreateInfo PopupManager::GetCongratulationsInfo() {
    PopupCreateInfo info = StandardFrame("Congratulations!");
    info.Content = {CongratulationsImage(), TextKey("You did great!")};
    return info;
}

PopupCreateInfo PopupManager::GetPerfectPaymentInfo() {
    PopupCreateInfo info = StandardFrame("Congratulations!");
    info.Content = {CongratulationsImage(), TextKey("You made a perfect payment!")};
    return info;
}

// The amount is shown as it is passed in; working out the change is up to the caller.
PopupCreateInfo PopupManager::GetOverpaidInfo(float changeAmount) {
    PopupCreateInfo info = StandardFrame("Congratulations!");
    info.Content = {
        CongratulationsImage(), TextKey("You paid enough money!"),
        PopupContent::MakeText(LocalisationManager::T("You change is: ") + Euro(changeAmount))};
    return info;
}

PopupCreateInfo PopupManager::GetUnderpaidInfo() {
    PopupCreateInfo info = StandardFrame("Try Again");
    info.Content = {TextKey("Not enough money!")};
    return info;
}

// The figures are read from Player::LastMonthEconomics at the moment of the call and become
// finished text. A record built earlier does not follow later changes to the month.
PopupCreateInfo PopupManager::GetMonthEconomicsInfo() {
    const MonthEconomics& month = Player::LastMonthEconomics;
    std::string text = LocalisationManager::T("This month you spent");
    text += NEWLINE;
    // The trailing space is part of the key and keeps the English label apart from the amount.
    // Trimming it here would look up a different key.
    text += LocalisationManager::T("Obligatory spending: ") + Euro(month.GetObligatorySpending());
    text += NEWLINE;
    text += LocalisationManager::T("Optional spending: ") + Euro(month.GetOptionalSpending());
    text += NEWLINE;
    // The total comes from its own getter and is not added up from the two lines above.
    text += LocalisationManager::T("Total: ") + Euro(month.GetAmountSpent());
    PopupCreateInfo info = StandardFrame("Well Done");
    info.Content = {PopupContent::MakeText(std::move(text))};
    return info;
}

PopupCreateInfo PopupManager::GetMonthStartInfo() {
    // The salary is fixed here rather than read from the calendar, which pays the same.
    std::string text = LocalisationManager::T("A new month starts");
    text += NEWLINE;
    // A change of salary has to be made here as well as in the calendar, or the message would
    // announce a different sum from the one paid.
    text += LocalisationManager::T("You get paid : ") + Euro(800.0f);
    PopupCreateInfo info = StandardFrame("New Month");
    info.Content = {PopupContent::MakeText(std::move(text))};
    return info;
}

PopupCreateInfo PopupManager::GetInsufficientFundsInfo() {
    PopupCreateInfo info = StandardFrame("Insufficient Funds");
    // Two text entries rather than one text with a line break, so that each sentence is looked up
    // under its own key.
    info.Content = {TextKey("You dont have enough money for this payment"),
                    TextKey("Keep better track of your budget")};
    return info;
}

// Built without StandardFrame: this message is small, has no title and leaves the background
// unblocked. Title and LeftButtonCreateInfo are not set here and keep the defaults of
// PopupCreateInfo.
PopupCreateInfo PopupManager::GetSaveFailedInfo() {
    PopupCreateInfo info;
    info.PopupType = PopupType::SMALL;
    info.Content = {TextKey("The game could not be saved.")};
    info.RightButtonCreateInfo.IsUsed = true;
    info.RightButtonCreateInfo.Text = LocalisationManager::T("Continue");
    info.BlockBackground = false;
    return info;
}

}  // namespace Popup
