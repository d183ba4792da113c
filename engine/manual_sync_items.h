#pragma once

#include "platform/decoder_output.h"

namespace tolma::engine {

// The two Manual Sync menu items, usable only while a picture is made.
void EnableManualSync(platform::DecoderOutput& output, bool enabled);

}  // namespace tolma::engine
