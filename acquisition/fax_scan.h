#pragma once

#include <optional>
#include <string>

#include "config/parameter_set.h"

namespace tolma::acquisition {

// The IOC that the first start tone of a fax recording tells (576 for
// 300 Hz, 288 for 675 Hz), heard against the band's own power within its
// first minutes; none without a start tone, or when the file cannot be read
// (the run then says why). The recording is an 11025 Hz WAV file with a
// 44-byte header, as the file run takes it.
std::optional<int> StartToneIoc(const std::string& path, const config::ParameterSet& parameters);

// Whether the recording holds fax phasing anywhere, or a picture whose lines
// repeat one another at a fax rate, as the automatic fax receiver would find
// them: without, there is nothing it could decode, and decode --auto says so
// before decoding.
bool HoldsFax(const std::string& path, const config::ParameterSet& parameters);

}  // namespace tolma::acquisition
