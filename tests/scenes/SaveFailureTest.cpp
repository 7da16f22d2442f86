// A disk that fails the game: the file-size limit of a full disk, which cuts a write off part
// way, and a data folder that cannot exist. The game goes on through the real scenes, the
// last good save stays whole and loadable, and the player is told once, in one plain line,
// that the game could not be saved.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "GameFixture.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/ui/UiDriver.h"
#include "player/LocalSaveStorage.h"
#include "player/Player.h"
#include "popup/PopupManager.h"

namespace GameTest {
namespace {

const std::string kSaveFailed = "The game could not be saved.";

// While alive, no file of this process may grow beyond `bytes`: writes past it fail with
// EFBIG (SIGXFSZ ignored, as the game does), as on a disk that has just filled up.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

class SaveFailure : public GameScene {
protected:
    bool SmallPopupSays(const std::string& text) const {
        auto* popups = Popup::PopupManager::Instance();
        if (popups == nullptr || !popups->smallPopup || !popups->IsBusy(Popup::PopupType::SMALL))
            return false;
        for (const auto& item : popups->smallPopup->popupCreateInfo().Content)
            if (item.Text == text)
                return true;
        return false;
    }

    // The line slides in beside the calendar; the player reads it and closes it.
    void AcknowledgeSaveFailure() {
        if (!SmallPopupSays(kSaveFailed))
            return;
        ++failureLines;
        driver.AdvanceSeconds(Popup::PopupManager::ANIMATION_DURATION + 0.2);
        // The line stands clear of the buttons kept in the corner above it.
        const auto line = Engine::UI::UiDriver::ScreenRect(
            Popup::PopupManager::Instance()->smallPopup->gameObject());
        ASSERT_TRUE(line.has_value());
        for (const char* button : {"PauseButton", "PracticeDeskButton"}) {
            const Engine::SceneObject* b = Engine::UI::UiDriver::Find(button);
            ASSERT_NE(b, nullptr) << button;
            const auto r = Engine::UI::UiDriver::ScreenRect(*b);
            ASSERT_TRUE(r.has_value()) << button;
            EXPECT_TRUE(r->YMax() <= line->YMin() + 1.0f || r->YMin() >= line->YMax() - 1.0f ||
                        r->XMax() <= line->XMin() + 1.0f || r->XMin() >= line->XMax() - 1.0f)
                << button << " lies over the small popup";
        }
        ASSERT_TRUE(
            ui.Click(Popup::PopupManager::Instance()->smallPopup->rightButton->gameObject()));
        driver.AdvanceSeconds(Popup::PopupManager::ANIMATION_DURATION + 0.2);
        ASSERT_FALSE(SmallPopupSays(kSaveFailed));
    }

    // Pays the next bill (skipping extras and acknowledging what comes between) and returns
    // to the calendar; counts the save-failure lines that showed meanwhile.
    void PayNextBill() {
        for (int guard = 0; guard < 40; ++guard) {
            const std::string title = WaitForLargePopup();
            AcknowledgeSaveFailure();
            ASSERT_FALSE(title.empty());
            auto& popup = *Popup::PopupManager::Instance()->largePopup;
            const auto kind = Calendar().CurrentMonth().Days[TodayIndex()].PaymentEventType;
            if (!popup.leftButton->gameObject().ActiveInHierarchy() ||
                kind == PaymentEvents::Type::NO_EVENT || PaymentEvents::IsOptionalKind(kind)) {
                PressLarge(true);
                continue;
            }
            StartEventAndWaitForPay();
            PayAtLeast(Payments().CostInCents());
            PressPay();
            ASSERT_FALSE(WaitForLargePopup().empty());
            PressLarge(true, false);
            ASSERT_TRUE(driver.AdvanceUntil([this] { return !Payments().IsBusy(); },
                                            FRAMES_PER_SECOND * 3));
            driver.AdvanceSeconds(Popup::PopupManager::ANIMATION_DURATION + 0.2);
            AcknowledgeSaveFailure();
            return;
        }
        FAIL() << "no bill came";
    }

    int failureLines = 0;
};

TEST_F(SaveFailure, AFullDiskKeepsTheLastSaveAndSaysSoOnceAndPlayGoesOn) {
    StartNewGame();
    PayNextBill();
    ASSERT_FALSE(HasFatalFailure());
    const std::string good = TestSupport::ReadFile(LocalSaveStorage::SaveFilePath());
    ASSERT_TRUE(LocalSaveStorage::Load());
    ASSERT_EQ(failureLines, 0);
    {
        // Half the last save fits: the next write stops part way.
        FileSizeLimit full(good.size() / 2);
        Engine::LogCapture log;
        PayNextBill();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(log.HasContaining(Engine::LogLevel::Error, "Failed to write offline save"));
        EXPECT_EQ(failureLines, 1);
        // The file is the last good save, whole; nothing half written lies beside it.
        EXPECT_EQ(TestSupport::ReadFile(LocalSaveStorage::SaveFilePath()), good);
        EXPECT_TRUE(LocalSaveStorage::Load());
        for (const auto& entry : std::filesystem::directory_iterator(Engine::Files::DataFolder()))
            EXPECT_EQ(entry.path().filename().string().find(".offline-save.json."),
                      std::string::npos)
                << entry.path();

        // Still full: the player was told already.
        PayNextBill();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(failureLines, 1);
    }
    // Space again: the next payment is saved, the one after a new failure would say so again.
    const int cash = Cash();
    PayNextBill();
    ASSERT_FALSE(HasFatalFailure());
    const auto saved = LocalSaveStorage::Load();
    ASSERT_TRUE(saved);
    EXPECT_LT(Cash(), cash);
    EXPECT_EQ(saved->CurrentDay, TodayIndex());
    EXPECT_EQ(failureLines, 1);
}

TEST_F(SaveFailure, ADataFolderThatCannotExistLetsTheGamePlayWithoutSaving) {
    TestSupport::WriteFile(temp / "a-file", "");
    Engine::Files::SetDataDir(temp / "a-file" / "data");
    StartNewGame();
    PayNextBill();
    ASSERT_FALSE(HasFatalFailure());
    PayNextBill();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(failureLines, 1);
    EXPECT_FALSE(LocalSaveStorage::SaveExists());
    EXPECT_GT(Calendar().CurrentDayOfMonth(), 0);
}

}  // namespace
}  // namespace GameTest
