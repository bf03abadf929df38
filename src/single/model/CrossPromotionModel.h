#pragma once

namespace dromly {

// The games promoted in the slots of the cross-promotion panel.
class CrossPromotionModel {
public:
    // The automatic pop-ups offer cross-promotion only while this is on.
    static inline bool ENABLE_CROSS_PROMOTION = true;

    CrossPromotionModel() = default;
    CrossPromotionModel(const CrossPromotionModel&) = delete;
    CrossPromotionModel& operator=(const CrossPromotionModel&) = delete;
};

}  // namespace dromly
