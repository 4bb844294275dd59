#pragma once

#include <functional>
#include <string>
#include <vector>

namespace corvantia {

class CDesign;
class COutlines;
class COru4DocInterface;

/// A writer that design objects are handed to, list by list, by the design writer.
class CBaseSave {
public:
    virtual ~CBaseSave() = default;
    /// Writes the objects in sewing order; false stops the design writer.
    virtual bool WriteObjects(const std::vector<COutlines*>& objects) = 0;
    /// Moves the output to a file of the given name beside the current one.
    virtual bool OpenNextFile(const std::string& name) = 0;
};

/// The profile section and defaults of the two output settings that every document copies.
inline constexpr int kDefaultConnectorStitchLength = 45;

/// What the design writer is asked to do.
struct CSaveParams {
    COru4DocInterface* document = nullptr;
    /// Ends the output with a return to the design origin after the last sewn object.
    bool returnToOrigin = true;
    /// Stitch length of the connections it makes, in 0.1 mm.
    int connectorStitchLength = kDefaultConnectorStitchLength;
    bool connectNames = true;
    /// Everything goes to one file or array: names that would go to files of their own are repeated instead.
    bool singleOutput = false;
    /// 1 puts a design marker after the colour change between names.
    int markerBetweenNames = 0;
    /// The lettering sewn once for each of its selected names, with those names as its output mode shows them,
    /// how they are output (the kinds of `CGroupNamesParams::OutputKind`) and how a name becomes its text, the
    /// design being brought up to date. No lettering, or no names, writes every design once.
    struct NamesList {
        COutlines* lettering = nullptr;
        std::vector<std::string> names;
        int outputType = 0;
        std::function<void(const std::string&)> showName;
    } namesList;
    /// Every name goes to a file of its own, whatever its output kind.
    bool perNameFiles = false;
};

/// Walks the designs for a saver: adds a temporary return to origin after the last sewn object when asked, hands
/// every stitch design's children to the saver in order (artwork layers are not sewn), and leaves the designs as
/// it found them. Null params take the defaults. Answers the result of the last write.
bool WriteDesignObjects(CBaseSave& saver, const std::vector<CDesign*>& designs, const CSaveParams* params);

/// Hands each design's non-empty child list to the saver, stopping at the first that fails.
bool WriteDesignChildren(CBaseSave& saver, const std::vector<CDesign*>& designs);

} // namespace corvantia
