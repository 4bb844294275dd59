#pragma once

#include <filesystem>

namespace corvantia {

class CGPColorComboData;

/// The two files a shop front end reads beside the view pictures: "<base>-view.xml" with the views and their
/// drop zones, and "<base>-productdata.xml" with the product, its sizes, colour combinations and items. Items are
/// rebuilt first. A file that cannot be written is left as it was.
void ExportProductXml(CGPColorComboData* garment, const std::filesystem::path& path);

/// The base that both files and the view pictures are named from: the path without its file name's extension.
std::string ExportBaseName(const std::filesystem::path& path);

} // namespace corvantia
