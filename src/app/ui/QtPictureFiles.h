#pragma once

namespace corvantia {

/// Lets the engine read picture files through the desktop's image codecs.
void InstallQtPictureFileReader();

} // namespace corvantia
