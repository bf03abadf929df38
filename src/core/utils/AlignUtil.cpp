#include "core/utils/AlignUtil.h"

#include "core/utils/ValueConvert.h"

namespace dromly {

void AlignUtil::setStageSize(double width, double height) {
    STAGE_WIDTH = ValueConvert::toInt32(width);
    STAGE_HEIGHT = ValueConvert::toInt32(height);
}

platform::Point AlignUtil::screenCenter() {
    return {static_cast<float>(STAGE_WIDTH / 2.0), static_cast<float>(STAGE_HEIGHT / 2.0)};
}

platform::Point AlignUtil::screenSize() {
    return {static_cast<float>(STAGE_WIDTH), static_cast<float>(STAGE_HEIGHT)};
}

platform::Rectangle AlignUtil::stageRect() {
    return {0, 0, static_cast<float>(STAGE_WIDTH), static_cast<float>(STAGE_HEIGHT)};
}

}  // namespace dromly
