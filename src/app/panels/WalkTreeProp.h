#pragma once

#include "app/panels/DynamicControls.h"

#include <QWidget>

namespace corvantia {

class CObjectPropertiesDlg;

/// The page of a walk's run parameters: stitch length, retrace and its offset.
class CWalkTreeProp : public QWidget, public CDynamicControls {
public:
    static constexpr const char* kPageName = "Walk";

    CWalkTreeProp(CObjectPropertiesDlg& sheet, QWidget* parent);

    void BuildControls() override;
    void OnValueChanged(const std::string& key) override;

private:
    CObjectPropertiesDlg& m_sheet;
};

} // namespace corvantia
