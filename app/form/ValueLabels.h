#pragma once

#include <array>

#include "WindowView.h"

namespace design {

// TForm1's nine value labels under their own names, whichever toolkit's
// controls they are, and found by the number the send cycle gives them.
template <typename Label>
struct ValueLabels {
    Label cxLabel1{};
    Label cxLabel2{};
    Label cxLabel3{};
    Label cxLabel4{};
    Label cxLabel5{};
    Label cxLabel6{};
    Label cxLabel7{};
    Label cxLabel8{};
    Label cxLabel9{};

    // The value label that the send cycle names; none for any other number.
    Label ValueLabel(cycle::ValueLabel label) const {
        const int index = static_cast<int>(label) - 1;
        return index >= 0 && index < static_cast<int>(kByNumber.size()) ? this->*kByNumber[index]
                                                                        : Label{};
    }

protected:
    Label& ValueLabelSlot(cycle::ValueLabel label) {
        return this->*kByNumber[static_cast<int>(label) - 1];
    }

private:
    static constexpr std::array<Label ValueLabels::*, 9> kByNumber{
        &ValueLabels::cxLabel1, &ValueLabels::cxLabel2, &ValueLabels::cxLabel3,
        &ValueLabels::cxLabel4, &ValueLabels::cxLabel5, &ValueLabels::cxLabel6,
        &ValueLabels::cxLabel7, &ValueLabels::cxLabel8, &ValueLabels::cxLabel9};
};

}  // namespace design
