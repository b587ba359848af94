// What assistive technologies see of a top-level window of the program: a
// window (a frame on AT-SPI) with its title as name, not an anonymous pane.
#pragma once

namespace mf {

// Makes the toolkit give every TForm the window role.
void InstallFormAccessibility();

}  // namespace mf
