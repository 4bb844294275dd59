#pragma once

#include <QComboBox>

#include <functional>

namespace corvantia {

/// A combo box that asks for its items just before its list opens.
class CDropDownCombo : public QComboBox {
public:
    using QComboBox::QComboBox;

    std::function<void()> onDropDown;

    void showPopup() override
    {
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }
};

} // namespace corvantia
