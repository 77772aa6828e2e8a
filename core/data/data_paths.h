#pragma once

// Where the data files live. Every data path is the data folder followed by one of the
// category profile's file literals ("\DatosAux\PrefProf.txt"), "\" being the separator.
// The literals spell the same folder both "DatosAux" and "datosaux", so names are matched
// without regard to letter case even on a file system that distinguishes it.

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvelo {

// `literal` resolved against `appFolder`. The literal is split at "\" (and "/"); empty
// components, such as the doubled separator of a folder at the root of a drive, are
// skipped. Each component that exists in the folder reached so far is taken with its real
// spelling: the exact spelling when present, otherwise the first entry, in name order,
// equal to it under ASCII case folding. From the first component that does not exist on,
// the literal's spelling is kept, so a file that is about to be created goes into the
// existing folder under the literal's name. Never fails; touches nothing.
[[nodiscard]] std::filesystem::path ResolveDataPath(const std::filesystem::path& appFolder,
                                                    std::string_view literal);

// A path as text for messages (UTF-8 where the platform knows the encoding, the native
// bytes otherwise).
[[nodiscard]] std::string PathText(const std::filesystem::path& path);

}  // namespace tarvelo
