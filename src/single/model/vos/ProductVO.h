#pragma once

#include <string>

#include "core/vos/GenericVO.h"

namespace dromly {

// A product of the store catalogue.
class ProductVO : public GenericVO {
public:
    // The product id, sent as the package id of a payment.
    const std::string& id() const { return _id; }
    const std::string& currency() const { return _currency; }

    const Fields& fieldTable() const override;

private:
    std::string _id;
    std::string _currency;
};

}  // namespace dromly
