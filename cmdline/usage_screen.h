// The banner line and the usage screen.
#pragma once

#include <vector>

#include "platform/shared/text.h"

// The line that begins every normal run and the usage screen.
const Text& BannerLine();

// The usage screen, one text per line.
const std::vector<Text>& UsageScreen();

// The lines that --help shows after the usage screen: the options of the
// host's own, one a line.
const std::vector<Text>& HostOptionLines();
