#pragma once

// Waits on the X server, the window manager, the tray and child processes are sized for a
// loaded 2-core machine under ASan; what they wait for is a state, so a fast machine does not
// wait this long.
inline constexpr int kStateWaitMs = 60000;
