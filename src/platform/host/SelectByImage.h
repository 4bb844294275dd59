#pragma once

#include "platform/graphics/ColorRef.h"
#include "platform/graphics/Picture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

/// What a picture selection shows: one picture and one name per item, in the same order, on a background colour.
struct SelectByImageRequest {
    std::vector<Picture> pictures;
    int pictureWidth = 0;
    int pictureHeight = 0;
    ColorRef background = 0xFFFFFF;
    std::vector<std::string> names;
    std::string title;
};

/// A dialog that lets the user choose one item by its picture or its name and mark items for deletion.
class CSelectByImageDlgInterface {
public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    virtual ~CSelectByImageDlgInterface() = default;
    /// The chosen row; -1 before the dialog ran.
    virtual int GetSelection() const = 0;
    /// Runs the dialog; `kOk` or `kCancel`.
    virtual int DoModal() = 0;
    /// One mark per item, non-zero for an item marked for deletion; empty when nothing was ever marked.
    virtual const std::vector<int>& DeleteMarks() const = 0;
};

using SelectByImageCreator = std::function<std::unique_ptr<CSelectByImageDlgInterface>(const SelectByImageRequest&)>;

/// The desktop installs how its picture selection is made; without one there is none.
void SetSelectByImageCreator(SelectByImageCreator creator);
/// A picture selection for the request, not yet shown; null where the desktop offers none.
std::unique_ptr<CSelectByImageDlgInterface> CreateSelectByImageDlg(const SelectByImageRequest& request);

} // namespace corvantia
