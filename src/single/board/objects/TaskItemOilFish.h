#pragma once

#include "single/board/objects/AbstractTaskItemOil.h"

namespace dromly {

// Oil that has swallowed a jewel of one colour. Its last hit frees the
// jewel, which flies to the jewel goal, and the blob itself then counts as
// plain oil. With more lives than one it stays, jewel and all, until its last.
class TaskItemOilFish : public AbstractTaskItemOil {
public:
    // The jewel's picture while it sits in the oil.
    static inline const std::string JEWEL_LABEL = "state2";

    // A jewel of a colour drawn from the board's source.
    TaskItemOilFish();
    explicit TaskItemOilFish(int32_t jewelColor);

    int32_t jewelColor() const { return _jewelColor; }
    void createChildren() override;

    bool wantBeDisposed() const override { return checkMaxMatchCount(); }
    bool addToDirtyOnDispose() const override { return true; }
    int32_t createObjectType() override;

protected:
    int32_t preWinObjectType() const override;
    void incMatchCount() override;

private:
    int32_t _jewelColor;
};

}  // namespace dromly
