/*
 * Checks the defaults of a reset manager, then marks one dog cured and cleaned and reads both
 * flags back, through the manager and through a second store on the same file.
 */
#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "game/app/GameManager.h"
#include "tests/engine/core/ScratchFolder.h"

namespace {

TEST(GameManager, FreshInstallAndPersistedProgress) {
  ScratchFolder scratch;
  // Opened before any flag is set, so that they land in the scratch file read back below.
  engine::Settings::instance().open(scratch / "settings.xml");
  GameManager* gm = GameManager::sharedGameManager();
  gm->resetForTesting();
  EXPECT_EQ(gm->getModelNo(), 2);
  EXPECT_EQ(gm->getModelName(), "Kuby");
  EXPECT_TRUE(gm->getIsFirstIntoBookroom());
  EXPECT_EQ(gm->getJumpType(), JumpNone);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_FALSE(gm->isThisDogCureDone(GameManager::modelName(n)));
    EXPECT_FALSE(gm->isThisDogCleanDone(GameManager::modelName(n)));
  }

  gm->cureThisDogDone("Vodod");
  gm->cleanThisDogDone("Vodod");
  EXPECT_TRUE(gm->isThisDogCureDone("Vodod"));
  EXPECT_TRUE(gm->isThisDogCleanDone("Vodod"));
  // Both are on disk at once: a store reading the file (a game killed now, started again) sees them.
  engine::Settings fromDisk(scratch / "settings.xml");
  // The cure flag's key is the bare name; the clean flag's puts isClean before it.
  EXPECT_TRUE(fromDisk.getBool("Vodod"));
  EXPECT_TRUE(fromDisk.getBool("isCleanVodod"));

  gm->storeDog("Vodod", nullptr);
  EXPECT_EQ(gm->restoreDog("Vodod"), nullptr);
  // Dogs count from 1, so 0 gives an empty name.
  EXPECT_EQ(GameManager::modelName(0), "");
  EXPECT_EQ(GameManager::modelName(6), "Rorer");
}

}  // namespace
