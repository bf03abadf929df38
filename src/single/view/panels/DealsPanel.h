#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/display/Point.h"
#include "single/view/panels/OfferPanel.h"

namespace dromly {

// The running deal: more coins than the package that started it, and lives,
// for as long as its countdown runs. It closes when the countdown reaches 0,
// and once its product was bought and the lives were read again.
class DealsPanel : public OfferPanel {
public:
    static inline const std::string LAYOUT_KEY = "SpecialSalePanel";
    static inline const std::string HOLDER_TEXTURE = "panels/specialSaleHolder";
    static inline const std::string COINS_TEXTURE = "panels/specialSaleCoins";
    static inline const std::string LIVES_TEXTURE = "panels/specialSaleLives";
    static inline const std::string TAG_TEXTURE = "panels/specialSaleTag";

    // Where the first deals panel of a run zooms from; none before it.
    static inline std::optional<platform::Point> startPos;
    // Set when the opener says it opened the panel by itself; nothing reads it.
    static inline bool shownAutomatically = false;

    DealsPanel();

    platform::TextField* txtBody() const { return _txtBody.get(); }
    platform::TextField* txtFooter() const { return _txtFooter.get(); }
    platform::TextField* txtTimer() const { return _txtTimer.get(); }
    platform::Image* tag() const { return _tag.get(); }
    platform::TextField* tagPercent() const { return _tagPercent.get(); }

    void dispose() override;

protected:
    void createChildren() override;
    double paymentTimeout() const override;
    void onPaymentSuccess(const ProductEvent& event) override;

private:
    void zoomFromStartPos();
    void createSaleHolders();
    void createTag();
    void listenToSale(bool add);
    void onSaleTick(platform::Event& event);
    void showCountdown();
    void closeAfterLives();

    std::shared_ptr<platform::TextField> _txtBody;
    std::shared_ptr<platform::TextField> _txtFooter;
    std::shared_ptr<platform::TextField> _txtTimer;
    std::shared_ptr<platform::Image> _tag;
    std::shared_ptr<platform::TextField> _tagPercent;
    bool _listeningToSale = false;
};

}  // namespace dromly
