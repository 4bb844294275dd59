#pragma once

#include <memory>
#include <string>

namespace corvantia {

class CGPColorComboData;

/// Publishes a garment preparation that the program saved: every view in every colour combination as a JPEG, the
/// product data and the view data as UTF-16 XML files. Results are 1 for success and 0 for failure.
class CGPInterface {
public:
    CGPInterface();
    virtual ~CGPInterface();
    CGPInterface(const CGPInterface&) = delete;
    CGPInterface& operator=(const CGPInterface&) = delete;

    /// Reads the garment preparation file; 0 when it cannot be opened.
    int Open(const std::u16string& path);
    void Close();
    /// Writes every view in every combination as "<folder>/<prefix>_<colours>_<view>.jpg"; 1.
    int SaveAllJpegs(const std::u16string& folder, const std::u16string& prefix);
    /// How many pictures SaveAllJpegs writes; 0 without a garment and its product.
    int GetNumSaveJpegs();
    int OutputProductDataXML(const std::u16string& path);
    int OutputViewDataXML(const std::u16string& path);

    /// The selected garment stored with the preparation.
    int GarmentSelection() const { return m_garmentSelection; }
    const CGPColorComboData* Garment() const { return m_garment.get(); }

private:
    std::unique_ptr<CGPColorComboData> m_garment;
    int m_garmentSelection = 0;
};

} // namespace corvantia
