#include "assets/library.h"

namespace ls {

void registerCatalog(AssetLibrary&) {}

}  // namespace ls
