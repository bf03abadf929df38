#pragma once

#include <string>

namespace platform {

// The store's own prompt for rating the game.
class StoreRating {
public:
    virtual ~StoreRating() = default;

    virtual bool supported() const = 0;
    // The store's id of this application, which the prompt rates.
    virtual void setApplicationId(const std::string& id) = 0;
    virtual const std::string& applicationId() const = 0;
    // False when no prompt could be put up; the store alone decides whether
    // the player sees one, and says nothing of the rating given.
    virtual bool requestReview() = 0;
};

}  // namespace platform
