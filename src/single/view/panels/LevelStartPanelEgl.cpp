/*
 * Fits the level start panel to the end-game loop. The loop model draws the level while the data
 * is prepared, and the content then gets the loop's picture, thermometer and title. The loop model
 * is the shared state: its set-started flag is raised during preparation and lowered on closing,
 * and leaving for the game starts the loop's run before the common start code.
 */
#include "single/view/panels/LevelStartPanelEgl.h"

#include <utility>

#include "single/Context.h"
#include "single/model/EndGameLoopModel.h"
#include "single/view/components/egl/ThermometerEGL.h"
#include "single/view/panels/LoopPanelParts.h"

namespace dromly {

void LevelStartPanelEgl::prepareData() {
    EndGameLoopModel& loop = Context::endGameLoopModel();
    // The level is drawn first, because the number read next is the one just drawn.
    loop.generateLevel();
    _levelNo = loop.currentLevelNo();
    if (!initObj.is_object())
        initObj = platform::Value::object();
    initObj["levelNo"] = _levelNo;
    // Set before the stars' texts are made, so that they read the loop's thresholds.
    loop.setIsSetStarted(true);
}

void LevelStartPanelEgl::updateContent() {
    const int32_t position = Context::endGameLoopModel().currentLevel();
    _loopPicture = LoopPanelParts::replacePicture(*this, _highScores.get(), _picture.get(),
                                                  LoopPanelParts::START_PICTURE);
    // Added after the picture has been replaced, so it lies above it.
    _thermometer = LoopPanelParts::hangThermometer(*this);
    _thermometer->playLevelCompleteAnimation(position, false, false, true);
    LoopPanelParts::writeTitle(_txtLevel.get(), TITLE_KEY, position);
}

// The deadline may have passed while the panel stood open: then it only closes.
void LevelStartPanelEgl::gotoGameScreen() {
    EndGameLoopModel& loop = Context::endGameLoopModel();
    if (!loop.isAvailable())
        return;
    // The run begins before the base class changes the screen.
    loop.run();
    LevelStartPanel::gotoGameScreen();
}

void LevelStartPanelEgl::close(CloseCallback onClose) {
    Context::endGameLoopModel().setIsSetStarted(false);
    LevelStartPanel::close(std::move(onClose));
}

void LevelStartPanelEgl::onPlaced() {
    LoopPanelParts::keepOnTheStage(*this);
}

void LevelStartPanelEgl::dispose() {
    if (disposed())
        return;
    LevelStartPanel::dispose();
    _loopPicture.reset();
    _thermometer.reset();
}

}  // namespace dromly
