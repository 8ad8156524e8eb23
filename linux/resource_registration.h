// The program's resources handed to the stand-in platform at start: strings, icon, menu bar
// and About dialog. (A Windows build carries the same resources in its executable.)
#pragma once

namespace quillo {

void registerAppResources();

}  // namespace quillo
